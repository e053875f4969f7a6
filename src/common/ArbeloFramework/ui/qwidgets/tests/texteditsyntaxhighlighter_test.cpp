// The code editor's highlighter: visible whitespace, the balanced brace search, visual
// indentation and the folding rules (region folds and indentation folds).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/qwidgets/texteditsyntaxhighlighter.h"

using SyntaxHighlighting::Definition;
using SyntaxHighlighting::Repository;
using SyntaxHighlighting::Theme;

namespace {

// Each test builds its own editor, so folds, tab width and highlighting never carry over from one
// test to another. Within a test the state does persist, so the order of fold and unfold calls
// matters.
struct Editor
{
    explicit Editor(const QString& text, const Definition& definition = javascript())
        : document(text)
        , highlighter(&document)
    {
        document.documentLayout(); // edits are announced (contentsChange) only to a laid-out document
        // The expected indentation columns in the tests rest on this width of 4.
        highlighter.settabWidth(4);
        highlighter.setTheme(Repository::instance()->theme(QStringLiteral("Arbelo Dark")));
        highlighter.setDefinition(definition);
        // Delivers whatever was queued during set-up, so the checks don't run ahead of work posted
        // to the event loop.
        QCoreApplication::processEvents();
    }
    static Definition javascript() { return Repository::instance()->definitionForName(QStringLiteral("JavaScript")); }
    static Definition indented()
    {
        // Parsed once and shared by later calls. It defines no fold regions, so folds can come
        // only from indentation, and its emptyLine pattern makes a line such as "  # note" count
        // as empty.
        static const Definition definition = Definition::fromXml(R"(<language name="Indented"><highlighting>
            <contexts><context name="Text" attribute="T" lineEndContext="#stay" /></contexts>
            <itemDatas><itemData name="T" defStyleNum="dsNormal" /></itemDatas></highlighting>
            <general><folding indentationsensitive="1" /><emptyLines><emptyLine regexpr="\s*#.*" /></emptyLines></general>
            </language>)",
                                                                 QString(), nullptr);
        return definition;
    }
    QTextBlock block(int number) const { return document.findBlockByNumber(number); }
    // "v" per visible block, "h" per hidden one.
    QString visibility() const
    {
        QString text;
        for (QTextBlock b = document.firstBlock(); b.isValid(); b = b.next())
            text += b.isVisible() ? QLatin1Char('v') : QLatin1Char('h');
        return text;
    }
    // Returns -1 when the search yields no valid block, which keeps it distinct from block 0.
    int endOf(int number) const
    {
        const QTextBlock end = highlighter.findFoldEnd(block(number));
        return end.isValid() ? end.blockNumber() : -1;
    }
    // Must stay declared before the highlighter: members are built in this order and the
    // highlighter's constructor takes the document's address. Destruction runs in reverse, so the
    // document also outlives it.
    QTextDocument document;
    TextEditSyntaxHighlighter highlighter;
};

} // namespace

TEST(TextEditHighlighter, BraceSearch)
{
    const struct
    {
        const char* text;
        int line;
        // A cursor position between characters: a forward search starts from the brace at this
        // column, a backward one from the brace just before it. In "(a, [b, {c}])" column 13
        // therefore means the ')' at index 12.
        int column;
        bool forward;
        // False covers two outcomes, told apart by the position: a brace of the wrong kind was met
        // (its position is given, 2 for "x(]"), or none was found (-1).
        bool matches;
        // Counted from the start of the document, not of the line. In the two-line string case the
        // closing brace is the first character of its line, yet its position is 17.
        int position;
    } cases[] = {
        {"f(a, 'b)', c)", 0, 1, true, true, 12},
        {"f(a, \"b)\", c)", 0, 1, true, true, 12},
        {"x(]", 0, 1, true, false, 2},
        {"x(", 0, 1, true, false, -1},
        {"{\n  s = \"}\n  }\";\n}", 0, 0, true, true, 17},   // a string over two lines hides its braces
        {"(a, [b, {c}])", 0, 13, false, true, 0},
        {"(a, \"(\" ]", 0, 9, false, false, 0},
        {"(\n)", 1, 0, false, false, -1},                     // column 0: nothing before the brace in its own line
        {"f(x)\nyz", 1, 0, false, true, 1},                 // column 0 starts at the end of the previous block
        {"a)", 0, 2, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Editor editor(QString::fromUtf8(c.text));
        // Both searches are static and get only a block, so what they know about quoted braces has
        // to be stored with the document. That is why a full editor is set up for each case.
        const auto [matches, position] = c.forward ? TextEditSyntaxHighlighter::findNextBrace(editor.block(c.line), c.column)
                                                   : TextEditSyntaxHighlighter::findPreviousBrace(editor.block(c.line), c.column);
        EXPECT_EQ(matches, c.matches);
        EXPECT_EQ(position, c.position);
    }
    EXPECT_EQ(TextEditSyntaxHighlighter::matchingBraces(QLatin1Char(']')), QLatin1Char('['));
    EXPECT_TRUE(TextEditSyntaxHighlighter::matchingBraces(QLatin1Char('x')).isNull());
    // The partner of 'x' is a null character, so merely comparing partners would accept this pair;
    // a character that is no brace must match nothing.
    EXPECT_FALSE(TextEditSyntaxHighlighter::checkMatchingBraces(QLatin1Char('x'), QChar()));
}

TEST(TextEditHighlighter, IndentationAndWhitespace)
{
    Editor editor(QStringLiteral("\t  x\n  \ty\n   \n"));
    int count = 0;
    // The tab reaches column 4 and two spaces make 6, while the count reports characters, here 3.
    EXPECT_EQ(editor.highlighter.leadingIndentation(QStringLiteral("\t  x"), &count), 6);
    EXPECT_EQ(count, 3);
    // A tab advances to the next stop rather than adding a full width: two spaces give 2, then the
    // tab goes to 4, not 6.
    EXPECT_EQ(editor.highlighter.leadingIndentation(QStringLiteral("  \tx")), 4);
    EXPECT_EQ(editor.highlighter.leadingIndentation(QStringLiteral("   ")), 3);
    // A width of zero is raised to 1. This comes after the measurements above because they need
    // the width of 4.
    editor.highlighter.settabWidth(0);
    EXPECT_EQ(editor.highlighter.tabWidth(), 1);
    // Whitespace takes the tab-marker colour.
    const QRgb marker = Repository::instance()->theme(QStringLiteral("Arbelo Dark")).editorColor(Theme::TabMarker);
    bool found = false;
    for (const QTextLayout::FormatRange& range : editor.block(0).layout()->formats()) {
        // The tab and both spaces must form a single range; separate ranges for each character
        // would not be found here.
        if (range.start == 0 && range.length == 3) {
            EXPECT_EQ(range.format.foreground().color().rgba(), marker);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(lineIsEmpty(QString(), {}));
    // Whitespace alone doesn't make a line empty; a pattern has to say so, as in the next check.
    EXPECT_FALSE(lineIsEmpty(QStringLiteral("  "), {}));
    EXPECT_TRUE(lineIsEmpty(QStringLiteral("  "), recompileAll({QStringLiteral("\\s+")})));
}

TEST(TextEditHighlighter, IndentationFolds)
{
    Editor editor(QStringLiteral("a\n\n  b\n  # note\nc\n  d\nc2\nlast\n  deep1\n    deep2\n\nend"), Editor::indented());
    const struct
    {
        int line;
        bool foldable;
        int end;
    } cases[] = {{0, true, 2}, {1, false, -1}, {2, false, -1}, {4, true, 5}, {6, false, -1},
                 {7, true, 9}, {8, true, 9}, {11, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(editor.highlighter.isFoldable(editor.block(c.line)), c.foldable);
        // The end is compared only for foldable lines; the -1 in the other rows is a filler.
        if (c.foldable) {
            EXPECT_EQ(editor.endOf(c.line), c.end);
        }
    }
    // Two folds that end on the same line: unfolding the outer shows the inner start and the
    // shared last line, and nothing after it.
    QTextBlock inner = editor.block(8);
    editor.highlighter.foldBlock(inner);
    QTextBlock outer = editor.block(7);
    editor.highlighter.foldBlock(outer);
    EXPECT_EQ(editor.visibility(), QStringLiteral("vvvvvvvvhhvv"));
    outer = editor.block(7);
    editor.highlighter.unfoldBlock(outer);
    EXPECT_EQ(editor.visibility(), QStringLiteral("vvvvvvvvvvvv"));
    EXPECT_TRUE(TextEditSyntaxHighlighter::isFolded(editor.block(8)));
}

TEST(TextEditHighlighter, RegionFoldsKeepTheLineThatOpensTheNext)
{
    Editor editor(QStringLiteral("if (a) {\n  x();\n} else {\n  if (b) {\n    y();\n  }\n}\nz();"));
    EXPECT_EQ(editor.endOf(0), 2);
    EXPECT_EQ(editor.endOf(2), 6);
    QTextBlock block = editor.block(0);
    editor.highlighter.foldBlock(block);
    EXPECT_EQ(block.blockNumber(), 2);
    EXPECT_EQ(editor.visibility(), QStringLiteral("vhvvvvvv"));
    // Nested: fold the inner, then the outer; unfolding the outer leaves the inner folded.
    QTextBlock inner = editor.block(3);
    editor.highlighter.foldBlock(inner);
    QTextBlock outer = editor.block(2);
    editor.highlighter.foldBlock(outer);
    EXPECT_EQ(editor.visibility(), QStringLiteral("vhvhhhhv"));
    const QString folded = editor.visibility();
    outer = editor.block(2);
    editor.highlighter.foldBlock(outer); // already folded: nothing
    EXPECT_EQ(editor.visibility(), folded);
    outer = editor.block(2);
    editor.highlighter.unfoldBlock(outer);
    EXPECT_EQ(editor.visibility(), QStringLiteral("vhvvhhvv"));
    QTextBlock plain = editor.block(7);
    editor.highlighter.unfoldBlock(plain); // not folded: nothing
    EXPECT_EQ(editor.visibility(), QStringLiteral("vhvvhhvv"));
    // The fold that contains a block.
    EXPECT_EQ(editor.highlighter.findFoldableBlock(editor.block(4)).blockNumber(), 3);
    EXPECT_FALSE(editor.highlighter.findFoldableBlock(editor.block(7)).isValid());
    // The closing line belongs to the fold, the line after it does not.
    EXPECT_TRUE(editor.highlighter.foldContains(editor.block(2), editor.block(6)));
    EXPECT_FALSE(editor.highlighter.foldContains(editor.block(2), editor.block(7)));
    // An unterminated fold hides everything after it, and unfolding shows it all again.
    Editor open(QStringLiteral("a\nf({\n  x\n  y"));
    QTextBlock start = open.block(1);
    open.highlighter.foldBlock(start);
    // No visible block follows the fold, so the argument ends up invalid and has to be fetched
    // again before unfolding.
    EXPECT_FALSE(start.isValid());
    EXPECT_EQ(open.visibility(), QStringLiteral("vvhh"));
    start = open.block(1);
    open.highlighter.unfoldBlock(start);
    EXPECT_EQ(open.visibility(), QStringLiteral("vvvv"));
}
