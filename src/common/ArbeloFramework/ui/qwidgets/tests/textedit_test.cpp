// The code editor as a person uses it, in a real window (under a private X server): typed text,
// brace highlights at the cursor, folding from the margin and from the marker after a folded line,
// line selection from the numbers, zoom limits, themes, the empty mode, navigation and printing
// to PDF. Screenshots and the printed page go to ARBELO_TEST_OUTPUT_DIR.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <functional>

#include "ui/qwidgets/syntax/syntaxhighlighting.h"
#include "ui/qwidgets/textedit.h"
#include "ui/qwidgets/texteditlinenumberarea.h"
#include "ui/qwidgets/texteditminimap.h"
#include "ui/qwidgets/texteditsyntaxhighlighter.h"

using SyntaxHighlighting::Repository;
using SyntaxHighlighting::Theme;

namespace {

const QString SAMPLE = QStringLiteral(
    "// Writes a + b whenever a or b is written\n"          // 0
    "let a = Omb.createInput(\"a\", IOValueType.DOUBLE, 0);\n"  // 1
    "function update(value) {\n"                           // 2
    "    if (value > 10) {\n"                              // 3
    "        log(\"big\", [value, 2]);\n"                  // 4
    "    }\n"                                              // 5
    "    return value * 2;\n"                              // 6
    "}\n"                                                  // 7
    "/* TODO: more\n"                                      // 8
    "   lines */\n"                                        // 9
    "a.written.connect(update);\n");                       // 10

QString outputPath(const QString& name)
{
    QDir().mkpath(QStringLiteral(ARBELO_TEST_OUTPUT_DIR));
    return QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/%1").arg(name);
}

struct Window
{
    Window()
    {
        // (The snippet code's definition, the editor's default, comes with the snippets plug-in.)
        editor.setsyntaxDefinition(QStringLiteral("JavaScript"));
        editor.resize(720, 360);
        editor.setPlainText(SAMPLE);
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        editor.setFocus();
        QTest::qWait(20);
    }
    QPoint pointOfLine(int line, QWidget* widget, int x) const
    {
        const QTextBlock block = editor.document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        const QRect rect = editor.cursorRect(cursor);
        return QPoint(x, widget->mapFromGlobal(editor.viewport()->mapToGlobal(rect.center())).y());
    }
    // A move of the mouse (no button held) over the widget.
    static void hover(QWidget* widget, const QPoint& point)
    {
        QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    void moveCursorTo(int line, int column)
    {
        QTextCursor cursor(editor.document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        editor.setTextCursor(cursor);
    }
    QString visibility() const
    {
        QString text;
        for (QTextBlock b = editor.document()->firstBlock(); b.isValid(); b = b.next())
            text += b.isVisible() ? QLatin1Char('v') : QLatin1Char('h');
        return text;
    }
    // How many pixels of the image have this colour (within a small tolerance).
    static int countColor(const QImage& image, const QColor& color)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - color.red()) < 8 && std::abs(pixel.green() - color.green()) < 8
                    && std::abs(pixel.blue() - color.blue()) < 8)
                    ++count;
            }
        }
        return count;
    }
    TextEdit editor;
};

} // namespace

// The editor's default definition, the snippet code's, comes with the snippets plug-in: without
// it the editor shows plain text until it is given a definition.
TEST(TextEditWindow, WithoutTheSnippetCodesDefinitionTheTextIsPlain)
{
    EXPECT_FALSE(SyntaxHighlighting::Repository::instance()->definitionForName(TextEdit::DEFAULT_SYNTAXDEFINITION).isValid());
    TextEdit editor;
    editor.setPlainText(QStringLiteral("function f() { return 1; } // done"));
    const QColor keyword = QColor::fromRgba(
        SyntaxHighlighting::Repository::instance()->theme(TextEdit::DEFAULT_THEME).textColor(SyntaxHighlighting::Theme::Keyword));
    // The colours given to the first word, and to the comment at the end.
    const auto colours = [&](int at) {
        QSet<QRgb> found;
        for (const QTextLayout::FormatRange& range : editor.document()->firstBlock().layout()->formats())
            if (range.start <= at && at < range.start + range.length && range.format.hasProperty(QTextFormat::ForegroundBrush))
                found.insert(range.format.foreground().color().rgba());
        return found;
    };
    EXPECT_FALSE(colours(0).contains(keyword.rgba()));
    EXPECT_TRUE(colours(30).isEmpty() || colours(30) == colours(9)) << "the comment is text like the rest";
    editor.setsyntaxDefinition(QStringLiteral("JavaScript"));
    EXPECT_EQ(editor.syntaxDefinition(), QStringLiteral("JavaScript"));
    EXPECT_TRUE(colours(0).contains(keyword.rgba()));
    EXPECT_NE(colours(30), colours(9));
}

TEST(TextEditWindow, TypedCodeIsHighlightedAndBracesMatch)
{
    Window window;
    TextEdit& editor = window.editor;
    editor.setautoBraces(false); // each brace as typed (the closing ones are tested with the keys)
    editor.clear();
    QTest::keyClicks(editor.viewport(), QStringLiteral("let x = f(1, [2, 3]);"));
    QTest::keyClick(editor.viewport(), Qt::Key_Return);
    QTest::keyClicks(editor.viewport(), QStringLiteral("if (x) { log(\"(\"); }"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("let x = f(1, [2, 3]);\nif (x) { log(\"(\"); }"));
    const Theme theme = Repository::instance()->theme(QStringLiteral("Arbelo Dark"));
    // The cursor is after the closing brace of the second line: it and the opening one light up.
    ASSERT_EQ(editor.braceSelections().size(), 2);
    EXPECT_EQ(editor.braceSelections().at(1).cursor.selectionStart(), editor.document()->findBlockByNumber(1).position() + 7);
    EXPECT_EQ(editor.braceSelections().at(0).format.background().color(),
              QColor::fromRgba(theme.editorColor(Theme::BracketMatching)));
    // Home then right arrows put the cursor before "(" of f(...): matched with its ")" over the [ ].
    QTest::keyClick(editor.viewport(), Qt::Key_Up);
    QTest::keyClick(editor.viewport(), Qt::Key_Home);
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(editor.viewport(), Qt::Key_Right);
    ASSERT_EQ(editor.braceSelections().size(), 2);
    EXPECT_EQ(editor.braceSelections().at(1).cursor.selectionStart(), 19);
    // A closing parenthesis that closes a square bracket gets the error colour on both.
    QTest::keyClick(editor.viewport(), Qt::Key_End);
    QTest::keyClick(editor.viewport(), Qt::Key_Return);
    QTest::keyClicks(editor.viewport(), QStringLiteral("[1)"));
    ASSERT_EQ(editor.braceSelections().size(), 2);
    EXPECT_EQ(editor.braceSelections().at(0).format.background().color(),
              QColor::fromRgba(theme.editorColor(Theme::MarkError)));
    // An opening brace never closed: nothing.
    QTest::keyClicks(editor.viewport(), QStringLiteral(" g"));
    QTest::keyClick(editor.viewport(), Qt::Key_Home);
    QTest::keyClicks(editor.viewport(), QStringLiteral("("));
    QTest::keyClick(editor.viewport(), Qt::Key_Left);
    EXPECT_TRUE(editor.braceSelections().isEmpty());

    editor.setPlainText(SAMPLE);
    editor.sethighlightCurrentLine(true);
    editor.setshowIndentationGuides(true);
    window.moveCursorTo(4, 12);
    QTest::qWait(20);
    const QImage image = editor.grab().toImage();
    ASSERT_TRUE(image.save(outputPath(QStringLiteral("textedit-dark.png"))));
    // The theme's background, its keyword colour and its line numbers are all on screen.
    EXPECT_GT(Window::countColor(image, QColor::fromRgba(theme.editorColor(Theme::BackgroundColor))), 50000);
    EXPECT_GT(Window::countColor(image, QColor::fromRgba(theme.textColor(Theme::Keyword))), 20);
    EXPECT_GT(Window::countColor(image, QColor::fromRgba(theme.textColor(Theme::String))), 5);
    EXPECT_GT(Window::countColor(image, QColor::fromRgba(theme.editorColor(Theme::CurrentLine))), 2000);
    EXPECT_GT(Window::countColor(image, QColor::fromRgba(theme.editorColor(Theme::IconBorder))), 2000);
}

TEST(TextEditWindow, FoldingFromTheMarginAndTheMarker)
{
    Window window;
    TextEdit& editor = window.editor;
    TextEditLineNumberArea* margin = editor.lineNumberArea();
    const int markerX = margin->width() - 6;
    // A click in the marker column of line 3 (inside the function) folds the if block.
    Window::hover(margin, window.pointOfLine(3, margin, markerX));
    EXPECT_EQ(margin->hoveredFoldBlockNumber(), 3);
    QTest::mouseClick(margin, Qt::LeftButton, {}, window.pointOfLine(3, margin, markerX));
    EXPECT_EQ(window.visibility(), QStringLiteral("vvvvhhvvvvvv"));
    // Pointing inside the folded if block's fold start highlights it; the marker of the
    // function's line folds the function.
    Window::hover(margin, window.pointOfLine(2, margin, markerX));
    EXPECT_EQ(margin->hoveredFoldBlockNumber(), 2);
    QTest::mouseClick(margin, Qt::LeftButton, {}, window.pointOfLine(2, margin, markerX));
    EXPECT_EQ(window.visibility(), QStringLiteral("vvvhhhhhvvvv"));
    QTest::qWait(20);
    ASSERT_TRUE(editor.grab().save(outputPath(QStringLiteral("textedit-folded.png"))));
    // The marker after the folded function line: "...}", a tooltip with the hidden lines.
    const QTextBlock function = editor.document()->findBlockByNumber(2);
    const QRect marker = editor.foldedBlockMarkerRect(function);
    ASSERT_FALSE(marker.isNull());
    EXPECT_EQ(editor.foldedBlockMarkerLabel(function), TextEdit::CODE_FOLDING_BLOCK_ELISION_LABEL);
    Window::hover(editor.viewport(), marker.center());
    EXPECT_EQ(editor.hoveredFoldedBlock(), function);
    EXPECT_EQ(editor.hoverToolTip(), QStringLiteral("    if (value > 10) {\n        log(\"big\", [value, 2]);\n    }\n"
                                                    "    return value * 2;\n}"));
    // A right click does nothing special; a left click opens the fold without moving the cursor.
    const int cursorBefore = editor.textCursor().position();
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, marker.center());
    EXPECT_EQ(editor.textCursor().position(), cursorBefore);
    EXPECT_EQ(window.visibility(), QStringLiteral("vvvvhhvvvvvv")); // the inner fold stays folded
    // A search that puts the cursor in a hidden line opens the folds around it.
    window.moveCursorTo(4, 3);
    EXPECT_EQ(window.visibility(), QStringLiteral("vvvvvvvvvvvv"));
    // Fold all, then unfold all.
    editor.foldAll();
    EXPECT_EQ(window.visibility(), QStringLiteral("vvvhhhhhvhvv"));
    EXPECT_TRUE(editor.textCursor().block().isVisible());
    EXPECT_EQ(editor.foldedBlockMarkerLabel(editor.document()->findBlockByNumber(8)),
              TextEdit::CODE_FOLDING_COMMENTS_ELISION_LABEL);
    editor.unfoldAll();
    EXPECT_EQ(window.visibility(), QStringLiteral("vvvvvvvvvvvv"));
}

TEST(TextEditWindow, NumbersSelectLines)
{
    Window window;
    TextEdit& editor = window.editor;
    TextEditLineNumberArea* margin = editor.lineNumberArea();
    QTest::mouseClick(margin, Qt::LeftButton, {}, window.pointOfLine(1, margin, 5));
    const QTextBlock line = editor.document()->findBlockByNumber(1);
    EXPECT_EQ(editor.textCursor().selectionStart(), line.position());
    EXPECT_EQ(editor.textCursor().selectionEnd(), line.next().position());
    // Dragging down to line 3 extends the selection to the start of line 4.
    QTest::mousePress(margin, Qt::LeftButton, {}, window.pointOfLine(1, margin, 5));
    QMouseEvent move(QEvent::MouseMove, window.pointOfLine(3, margin, 5), margin->mapToGlobal(window.pointOfLine(3, margin, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(margin, &move);
    QTest::mouseRelease(margin, Qt::LeftButton, {}, window.pointOfLine(3, margin, 5));
    EXPECT_EQ(editor.textCursor().selectionStart(), line.position());
    EXPECT_EQ(editor.textCursor().selectionEnd(), editor.document()->findBlockByNumber(4).position());
}

TEST(TextEditWindow, MetricsZoomThemesAndEmptyMode)
{
    Window window;
    TextEdit& editor = window.editor;
    const auto width = [&](int blocks) {
        QStringList lines;
        for (int i = 0; i < blocks; ++i)
            lines.append(QStringLiteral("x"));
        editor.setPlainText(lines.join(QLatin1Char('\n')));
        return editor.lineNumberAreaWidth();
    };
    const QFontMetricsF metrics(editor.font());
    const auto expected = [&](int zeros) {
        return int(std::ceil(int(std::min(1.5 * metrics.boundingRect(QStringLiteral("x")).width(), metrics.height()))
                             + metrics.boundingRect(QString(zeros, QLatin1Char('0'))).width() + 10));
    };
    EXPECT_EQ(width(1), expected(2));
    EXPECT_EQ(width(10), expected(3));
    EXPECT_EQ(width(11), expected(4));

    QFont font = editor.defaultFont();
    font.setPointSizeF(95.5);
    editor.setFont(font);
    editor.zoomIn();
    EXPECT_DOUBLE_EQ(editor.font().pointSizeF(), 96);
    editor.zoomIn();
    EXPECT_DOUBLE_EQ(editor.font().pointSizeF(), 96);
    font.setPointSizeF(12);
    editor.setFont(font);
    editor.zoomOut(100);
    EXPECT_DOUBLE_EQ(editor.font().pointSizeF(), 8);
    editor.resetZoom();
    EXPECT_DOUBLE_EQ(editor.font().pointSizeF(), editor.defaultFont().pointSizeF());
    // Control and the wheel zoom too.
    const double before = editor.font().pointSizeF();
    QWheelEvent wheel(QPointF(10, 10), editor.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.viewport(), &wheel);
    EXPECT_DOUBLE_EQ(editor.font().pointSizeF(), before + 2);

    QSignalSpy themes(&editor, &TextEdit::themeChanged);
    editor.settheme(QStringLiteral("Arbelo Dark"));
    editor.settheme(QStringLiteral("No Such Theme"));
    EXPECT_EQ(themes.count(), 0);
    EXPECT_EQ(editor.theme(), QStringLiteral("Arbelo Dark"));
    editor.settheme(QStringLiteral("Printing"));
    EXPECT_EQ(themes.count(), 1);
    EXPECT_EQ(editor.palette().color(QPalette::Base), QColor(254, 254, 254));
    editor.settheme(QStringLiteral("Arbelo Light"));
    EXPECT_EQ(editor.palette().color(QPalette::Base), QColor("#e4e4e4"));
    EXPECT_EQ(TextEdit::preferredThemes(), QStringList({"Arbelo Dark", "Arbelo Light"}));
    EXPECT_EQ(TextEdit::themes(), QStringList({"Arbelo Dark", "Arbelo Light", "Printing"}));

    editor.setPlainText(SAMPLE);
    editor.setemptyMode(true);
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    EXPECT_FALSE(editor.isEnabled());
    EXPECT_FALSE(editor.miniMap()->isVisible());
    editor.setshowMiniMap(false);
    editor.setshowMiniMap(true);
    EXPECT_FALSE(editor.miniMap()->isVisible());
    editor.setemptyMode(false);
    EXPECT_TRUE(editor.miniMap()->isVisible());
    EXPECT_TRUE(editor.toPlainText().isEmpty());

    editor.setPlainText(SAMPLE);
    const int scroll = editor.verticalScrollBar()->value();
    editor.centerViewOnLineNumber(editor.blockCount());
    QTest::qWait(300);
    EXPECT_EQ(editor.verticalScrollBar()->value(), scroll);
    editor.selectLineNumber(-4);
    EXPECT_EQ(editor.textCursor().blockNumber(), 0);
    editor.settopShadowHeight(-3);
    EXPECT_EQ(editor.topShadowHeight(), 0);
    editor.settabWidth(0);
    EXPECT_EQ(editor.tabWidth(), 1);
    EXPECT_EQ(editor.syntaxHighlighter()->tabWidth(), 1);
}

TEST(TextEditWindow, PrintsInThePrintingThemeAndComesBack)
{
    Window window;
    TextEdit& editor = window.editor;
    editor.zoomIn(6);
    editor.setshowWhitespaces(true);
    const QFont zoomed = editor.font();
    const QString pdf = outputPath(QStringLiteral("textedit-print.pdf"));
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    editor.printDocument(&printer);
    EXPECT_EQ(editor.theme(), QStringLiteral("Arbelo Dark"));
    EXPECT_EQ(editor.font(), zoomed);
    EXPECT_TRUE(editor.document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
    EXPECT_EQ(editor.wordWrapMode(), QTextOption::NoWrap);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString pngBase = outputPath(QStringLiteral("textedit-print"));
    QFile::remove(pngBase + QStringLiteral("-1.png"));
    const int status = QProcess::execute(QStringLiteral("pdftoppm"),
                                         {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, pngBase});
    ASSERT_EQ(status, 0);
    QImage page(pngBase + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    // White paper with dark text: the "Printing" theme, not the editor's dark one.
    const int white = Window::countColor(page, Qt::white);
    EXPECT_GT(white, page.width() * page.height() * 9 / 10);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 110 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
    EXPECT_LT(Window::countColor(page, QColor("#1c1d26")), page.width() * page.height() / 200);
}

namespace {

// Keys typed into a fresh editor holding the text, with the cursor at (line, column).
struct Typing
{
    const char* name;
    QString text;
    int line;
    int column;
    std::function<void(QWidget*)> keys;
    QString expected;
    int expectedColumn; // of the cursor afterwards, -1: not checked
};

} // namespace

TEST(TextEditWindow, EditingKeysIndentCloseBracesAndComment)
{
    Window window;
    TextEdit& editor = window.editor;
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](QWidget* w) { QTest::keyClick(w, k, m); };
    };
    const QList<Typing> cases = {
        {"tab at column 0", QStringLiteral("x"), 0, 0, key(Qt::Key_Tab), QStringLiteral("    x"), 4},
        {"tab at column 2", QStringLiteral("ab"), 0, 2, key(Qt::Key_Tab), QStringLiteral("ab  "), 4},
        {"tab after a tab character", QStringLiteral("\tb"), 0, 1, key(Qt::Key_Tab), QStringLiteral("\t    b"), 5},
        {"control+tab at column 2", QStringLiteral("ab"), 0, 2, key(Qt::Key_Tab, Qt::ControlModifier), QStringLiteral("ab  "), 4},
        {"alt+tab at column 0", QStringLiteral("x"), 0, 0, key(Qt::Key_Tab, Qt::AltModifier), QStringLiteral("    x"), 4},
        {"shift+tab from 6 spaces", QStringLiteral("      x"), 0, 7, key(Qt::Key_Backtab), QStringLiteral("  x"), -1},
        {"shift+tab from 3 spaces", QStringLiteral("   x"), 0, 4, key(Qt::Key_Backtab), QStringLiteral("x"), -1},
        {"enter after an opening block", QStringLiteral("    if (x) {\n    }"), 0, 12, key(Qt::Key_Return),
         QStringLiteral("    if (x) {\n        \n    }"), 8},
        {"enter after an indented line", QStringLiteral("    a;"), 0, 6, key(Qt::Key_Return),
         QStringLiteral("    a;\n    "), 4},
        {"shift+enter makes a paragraph", QStringLiteral("ab"), 0, 1, key(Qt::Key_Return, Qt::ShiftModifier),
         QStringLiteral("a\nb"), 0},
        {"an opening parenthesis closes itself", QString(), 0, 0,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("(")); }, QStringLiteral("()"), 1},
        {"the closing one types over it", QString(), 0, 0,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("(1)")); }, QStringLiteral("(1)"), 3},
        {"closing braces type over the inserted ones of nested calls", QString(), 0, 0,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("f(g(x))")); }, QStringLiteral("f(g(x))"), 7},
        {"so do brackets inside parentheses", QString(), 0, 0,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("a([b[1]])")); }, QStringLiteral("a([b[1]])"), 9},
        {"a closing brace the text needs is kept", QStringLiteral("((a)"), 0, 3,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral(")")); }, QStringLiteral("((a))"), 4},
        {"a brace before balanced text adds nothing", QStringLiteral("a)"), 0, 0,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("(")); }, QStringLiteral("(a)"), 1},
        {"a closing curly brace goes to the fold's indentation",
         QStringLiteral("    if (x) {\n        y;\n          "), 2, 10,
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("}")); },
         QStringLiteral("    if (x) {\n        y;\n    }"), 5},
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setPlainText(c.text);
        window.moveCursorTo(c.line, c.column);
        c.keys(editor.viewport());
        EXPECT_EQ(editor.toPlainText(), c.expected);
        if (c.expectedColumn >= 0) {
            EXPECT_EQ(editor.textCursor().positionInBlock(), c.expectedColumn);
        }
    }

    // Lines 2 to 4 selected from the start of line 2 to the start of line 4: indenting takes
    // lines 2 and 3, commenting lines 2 to 4; one undo takes each back.
    const QString lines = QStringLiteral("a\nb\n  c\n\nd\ne");
    editor.setPlainText(lines);
    QTextCursor selection(editor.document()->findBlockByNumber(1));
    selection.setPosition(editor.document()->findBlockByNumber(3).position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(selection);
    editor.indentSelection();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("a\n    b\n      c\n\nd\ne"));
    editor.undo();
    EXPECT_EQ(editor.toPlainText(), lines);
    selection.setPosition(editor.document()->findBlockByNumber(1).position());
    selection.setPosition(editor.document()->findBlockByNumber(4).position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(selection);
    editor.toggleComment();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("a\n//b\n//  c\n\n//d\ne"));
    editor.toggleComment();
    EXPECT_EQ(editor.toPlainText(), lines);
    editor.setReadOnly(true);
    editor.toggleComment();
    EXPECT_EQ(editor.toPlainText(), lines);
    editor.setReadOnly(false);
}

TEST(TextEditWindow, SearchAndLiveHighlights)
{
    Window window;
    TextEdit& editor = window.editor;
    editor.setPlainText(QStringLiteral("abab Ab\nab"));
    struct Case
    {
        const char* name;
        TextEdit::SearchQuery query;
        int highlights;
    };
    const QList<Case> cases = {
        {"plain text", {QStringLiteral("ab"), false, false, false}, 4},
        {"case sensitive", {QStringLiteral("ab"), true, false, false}, 3},
        {"whole words", {QStringLiteral("ab"), false, true, false}, 2},
        {"regular expression", {QStringLiteral("a.\\b"), false, false, true}, 3},
        {"regular expression with case", {QStringLiteral("A[b]"), true, false, true}, 1},
        {"an anchor alone matches only empty text", {QStringLiteral("^"), false, false, true}, 0},
        {"an invalid expression finds nothing", {QStringLiteral("(ab"), false, false, true}, 0},
        {"an empty text is no search", {QString(), true, true, true}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setLiveSearch(c.query);
        EXPECT_EQ(editor.liveSearchSelections().size(), c.highlights);
    }
    EXPECT_TRUE(editor.searchText({}, QTextCursor(editor.document()), true, false).isNull());
    // Backwards from the end, with the match of the expression in place.
    QRegularExpressionMatch match;
    QTextCursor end(editor.document());
    end.movePosition(QTextCursor::End);
    const QTextCursor found =
        editor.searchText({QStringLiteral("(?<=b )(A)(b)"), true, false, true}, end, false, true, &match);
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.selectionStart(), 5);
    EXPECT_EQ(match.captured(2), QStringLiteral("b"));

    // The highlights follow typing, take the theme's colour and go with clearLiveSearch.
    editor.setLiveSearch({QStringLiteral("ab"), false, false, false});
    window.moveCursorTo(1, 2);
    QTest::keyClicks(editor.viewport(), QStringLiteral(" ab"));
    EXPECT_EQ(editor.liveSearchSelections().size(), 5);
    editor.settheme(QStringLiteral("Arbelo Light"));
    EXPECT_EQ(editor.liveSearchSelections().at(0).format.background().color(), QColor("#fdd1bc"));
    QTest::qWait(20);
    const QImage image = editor.grab().toImage();
    ASSERT_TRUE(image.save(outputPath(QStringLiteral("textedit-search.png"))));
    EXPECT_GT(Window::countColor(image, QColor("#fdd1bc")), 100);
    editor.clearLiveSearch();
    EXPECT_TRUE(editor.liveSearchSelections().isEmpty());
    EXPECT_EQ(editor.extraSelections().size(), editor.braceSelections().size());
}

TEST(TextEditWindow, MiniMapMirrorsScrollsAndFolds)
{
    Window window;
    TextEdit& editor = window.editor;
    TextEditMiniMap* map = editor.miniMap();
    TextEditMiniMapPseudoScrollbar* bar = map->scrollbar();
    // A new text is there at once. A short script fits: drawn from the top, the bar only as tall
    // as the text (or the handle).
    EXPECT_EQ(map->document()->toPlainText(), SAMPLE);
    EXPECT_LT(map->documentHeight(), map->height());
    EXPECT_EQ(bar->height(), qMax(map->documentHeight(), bar->handleHeight()));
    // Edits are mirrored: a deletion and a paste.
    window.moveCursorTo(1, 0);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(editor.viewport(), Qt::Key_Delete);
    editor.insertPlainText(QStringLiteral("const pasted = 1;\nlet "));
    EXPECT_EQ(map->document()->toPlainText(), editor.toPlainText());
    editor.undo();
    EXPECT_EQ(map->document()->toPlainText(), editor.toPlainText());

    // Folding from the margin hides the same lines in the mini-map.
    TextEditLineNumberArea* margin = editor.lineNumberArea();
    QTest::mouseClick(margin, Qt::LeftButton, {}, window.pointOfLine(2, margin, margin->width() - 6));
    QString hidden;
    for (QTextBlock b = map->document()->firstBlock(); b.isValid(); b = b.next())
        hidden += b.isVisible() ? QLatin1Char('v') : QLatin1Char('h');
    EXPECT_EQ(hidden, window.visibility());
    EXPECT_EQ(hidden, QStringLiteral("vvvhhhhhvvvv"));
    editor.unfoldAll();
    EXPECT_EQ(map->document()->lineCount(), editor.document()->blockCount());

    // A long script: the line the editor shows first is drawn at the top of the handle.
    QStringList lines;
    for (int i = 0; i < 600; ++i)
        lines << QStringLiteral("function f%1(a) { return a + %1; } // line %1").arg(i);
    editor.setPlainText(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(map->document()->toPlainText(), editor.toPlainText()) << "mirrored as it happens";
    QTest::qWait(20);
    EXPECT_GT(map->documentHeight(), map->height());
    EXPECT_EQ(bar->size(), map->size());
    editor.verticalScrollBar()->setValue(300);
    map->repaint();
    EXPECT_EQ(bar->value(), 300);
    const QTextBlock first = map->document()->findBlockByNumber(editor.firstVisibleBlockNumber());
    EXPECT_NEAR(map->blockTop(first) - map->scrollOffset(), bar->handlePosition(), 0.5);
    // The wheel over the mini-map scrolls the editor as over the text.
    const int before = editor.verticalScrollBar()->value();
    QWheelEvent wheel(QPointF(60, 10), map->mapToGlobal(QPointF(60, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &wheel);
    EXPECT_EQ(editor.verticalScrollBar()->value(), before + 3);
    // Dragging the handle above the bar's top and below its track.
    const QPoint handle = bar->handle()->geometry().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, handle);
    QMouseEvent up(QEvent::MouseMove, QPointF(handle.x(), -50), bar->mapToGlobal(QPointF(handle.x(), -50)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &up);
    EXPECT_EQ(editor.verticalScrollBar()->value(), editor.verticalScrollBar()->minimum());
    EXPECT_EQ(bar->handle()->palette().color(bar->handle()->backgroundRole()), QColor(255, 255, 255, 153));
    QMouseEvent down(QEvent::MouseMove, QPointF(handle.x(), bar->height() + 50),
                     bar->mapToGlobal(QPointF(handle.x(), bar->height() + 50)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &down);
    EXPECT_EQ(editor.verticalScrollBar()->value(), editor.verticalScrollBar()->maximum());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(handle.x(), bar->height() - 2));
    // A click below the handle scrolls the editor to the line drawn there.
    editor.verticalScrollBar()->setValue(0);
    map->repaint();
    const int y = bar->handleHeight() + 40;
    const int line = int((y + map->scrollOffset()) / map->lineHeight());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(70, y));
    // (the scroll is animated)
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.verticalScrollBar()->value() == line; }, 3000))
        << "at " << editor.verticalScrollBar()->value() << ", not line " << line;
    QTest::qWait(20);
    const QImage image = editor.grab().toImage();
    ASSERT_TRUE(image.save(outputPath(QStringLiteral("textedit-minimap.png"))));
    // The overview shows the theme's keyword colour in its strip.
    const QImage strip = image.copy(map->geometry());
    int orange = 0; // the keyword colour, blended with the background by the tiny glyphs
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            const QColor pixel = strip.pixelColor(x, y);
            orange += pixel.red() > pixel.green() + 30 && pixel.green() > pixel.blue() + 30 ? 1 : 0;
        }
    }
    EXPECT_GT(orange, 100);

    // A light background gives the dark handle.
    editor.settheme(QStringLiteral("Arbelo Light"));
    EXPECT_EQ(bar->handleDefaultColor(), QColor(0, 0, 0, 77));
    EXPECT_EQ(bar->handleHoveredColor(), QColor(0, 0, 0, 128));
    // The range rule of the pseudo scroll bar: the range changes without a signal, the value
    // moved into it with one.
    TextEditMiniMapPseudoScrollbar loose(nullptr);
    QSignalSpy values(&loose, &TextEditMiniMapPseudoScrollbar::valueChanged);
    QSignalSpy minimums(&loose, &TextEditMiniMapPseudoScrollbar::minimumChanged);
    QSignalSpy maximums(&loose, &TextEditMiniMapPseudoScrollbar::maximumChanged);
    loose.setRange(10, 5);
    EXPECT_EQ(loose.minimum(), 10);
    EXPECT_EQ(loose.maximum(), 10);
    EXPECT_EQ(loose.value(), 10);
    EXPECT_EQ(values.count(), 1);
    loose.setRange(0, 200);
    EXPECT_EQ(loose.maximum(), 200);
    EXPECT_EQ(values.count(), 1);
    EXPECT_EQ(minimums.count(), 0);
    EXPECT_EQ(maximums.count(), 0);
}

TEST(TextEditWindow, LongScriptIsHighlightedFromTheTopAndThenInTheBackground)
{
    Window window;
    TextEdit& editor = window.editor;
    QStringList lines;
    for (int i = 0; i < 1200; ++i)
        lines << QStringLiteral("let v%1 = \"text\"; // %1").arg(i);
    editor.setPlainText(lines.join(QLatin1Char('\n')));
    const Theme theme = Repository::instance()->theme(QStringLiteral("Arbelo Dark"));
    // The colour of the text at the start of the line (none when it has no format).
    const auto colorAt = [&](int line) {
        QColor color;
        for (const QTextLayout::FormatRange& range : editor.document()->findBlockByNumber(line).layout()->formats()) {
            if (range.start == 0)
                color = range.format.foreground().color();
        }
        return color;
    };
    const QColor keyword = QColor::fromRgba(theme.textColor(Theme::Keyword));
    const auto formatted = [&](int line) { return colorAt(line) == keyword; };
    // The first lines at once, the far ones later.
    EXPECT_TRUE(formatted(0));
    EXPECT_TRUE(formatted(50));
    EXPECT_FALSE(formatted(1100));
    EXPECT_TRUE(editor.syntaxHighlighter()->hasPendingBlocks());
    // (The background pass gets slices of the event loop: on two loaded cores it takes seconds.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.syntaxHighlighter()->hasPendingBlocks(); }, 30000));
    EXPECT_TRUE(formatted(1100));
    // A comment opened on the first line reaches the last one in the background too.
    window.moveCursorTo(0, 0);
    QTest::keyClicks(editor.viewport(), QStringLiteral("/*"));
    const QColor comment = QColor::fromRgba(theme.textColor(Theme::Comment));
    const auto commentAt = [&](int line) { return colorAt(line) == comment; };
    EXPECT_TRUE(QTest::qWaitFor([&] { return commentAt(1199); }, 30000));
    EXPECT_TRUE(commentAt(800));
}

TEST(TextEditWindow, CodeIsShapedByItsFaceAndTheScrollBarShowsWhereTheViewIs)
{
    // The editor's face as the application loads it, at the default size, shaped as any text:
    // "->" or "!=" take the face's joined glyphs.
    ASSERT_NE(QFontDatabase::addApplicationFont(QStringLiteral(":/resources/fonts/jetbrainsmono/JetBrainsMono-Regular.ttf")), -1);
    Window window;
    TextEdit& editor = window.editor;
    editor.setFont(editor.defaultFont());
    ASSERT_EQ(QFontInfo(editor.font()).family(), QStringLiteral("JetBrains Mono"));
    EXPECT_EQ(editor.defaultFont().pointSizeF(), QFont().pointSizeF());
    const auto glyphs = [](const QFont& font, const QString& text) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<quint32> indexes;
        for (const QGlyphRun& run : layout.glyphRuns())
            indexes += run.glyphIndexes();
        return indexes;
    };
    for (const char* text : {"===", "!==", "->", "<=", "!="}) {
        SCOPED_TRACE(text);
        QList<quint32> oneByOne;
        for (const QChar c : QString::fromLatin1(text))
            oneByOne += glyphs(editor.font(), QString(c));
        EXPECT_NE(glyphs(editor.font(), QString::fromLatin1(text)), oneByOne) << "shaped with the face's ligatures";
    }

    // A line longer than the view: after End the handle is at the right end of the horizontal
    // scroll bar, after Home at its left end.
    editor.setPlainText(QStringLiteral("let out = Omb.createOutput(\"speed\", IOValueType.INTEGER); ").repeated(4));
    QScrollBar* bar = editor.horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->maximum() > 0; }));
    EXPECT_TRUE(bar->styleSheet().isEmpty()) << "the platform's scroll bars";
    QTest::keyClick(editor.viewport(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    ASSERT_TRUE(editor.grab().save(outputPath(QStringLiteral("textedit-long-line-end.png"))));
    QTest::keyClick(editor.viewport(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    ASSERT_TRUE(editor.grab().save(outputPath(QStringLiteral("textedit-long-line-home.png"))));
}

// Every attribute of the editor and its companions has its destruction slot in the meta-object,
// as for every class of the framework: the one of an object attribute forgets the object, the
// others are there to be found.
TEST(TextEditMetaObjects, EachAttributeHasItsDestructionSlot)
{
    const struct
    {
        const QMetaObject* meta;
        QStringList attributes;
    } rows[] = {
        {&TextEdit::staticMetaObject,
         {"defaultFont", "theme", "syntaxDefinition", "tabWidth", "autoIndentation", "autoBraces", "matchBraces",
          "highlightCurrentLine", "showWhitespaces", "showIndentationGuides", "showMiniMap", "miniMapWidth",
          "emptyMode", "syntaxHighlighter", "showTopShadow", "topShadowHeight", "topShadowColor", "showBottomShadow",
          "bottomShadowHeight", "bottomShadowColor"}},
        {&TextEditLineNumberArea::staticMetaObject,
         {"separatorWidth", "backgroundColor", "separatorColor", "codeFoldingBackgroundColor", "codeFoldingIconColor",
          "lineNumberColor", "currentLineNumberColor"}},
        {&TextEditMiniMap::staticMetaObject,
         {"separatorWidth", "backgroundColor", "separatorColor", "selectionColor", "defaultFont", "tabWidth",
          "scrollbar", "document", "syntaxHighlighter"}},
        {&TextEditMiniMapPseudoScrollbar::staticMetaObject,
         {"minimum", "maximum", "value", "handleDefaultColor", "handleHoveredColor", "handlePressedColor",
          "handlePosition", "handleHeight", "handleLeftMargin", "realScrollbar"}},
        {&TextEditVerticalScrollbar::staticMetaObject, {"minimapScrollbar"}},
        {&TextEditShadow::staticMetaObject, {"color"}},
    };
    for (const auto& row : rows) {
        for (const QString& attribute : row.attributes) {
            const QByteArray slot = "_on" + attribute.toLatin1() + "Destroyed(QObject*)";
            const int index = row.meta->indexOfSlot(slot);
            EXPECT_GE(index, row.meta->methodOffset()) << row.meta->className() << "::" << slot.constData();
            if (index >= 0) {
                EXPECT_EQ(row.meta->method(index).access(), QMetaMethod::Private) << slot.constData();
            }
            const QByteArray signal = attribute.toLatin1() + "Changed()";
            EXPECT_GE(row.meta->indexOfSignal(signal), 0) << row.meta->className() << "::" << signal.constData();
        }
    }
}
