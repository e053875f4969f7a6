/*
 * Implements a source-code editor on top of QPlainTextEdit, with a line number area, a mini-map,
 * two shadow strips and a syntax highlighter around one text document. Setters store a value, pass
 * it on to those helpers and then emit a change signal, while font, tab and margin changes meet in
 * the metrics functions. Key, mouse and cursor events end in one cursor update that marks braces
 * and keeps the cursor's line out of closed folds. Brace marks and live search results are kept in
 * separate lists and joined before they reach the base class. The highlighter can vanish during
 * the editor's life, so code that uses it tests the pointer first.
 */
#include "ui/qwidgets/textedit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>
#include <QtDebug>

#include <algorithm>
#include <cmath>

#include "ui/qwidgets/texteditlinenumberarea.h"
#include "ui/qwidgets/texteditminimap.h"
#include "ui/qwidgets/texteditsyntaxhighlighter.h"

using SyntaxHighlighting::Theme;

const QString TextEdit::DEFAULT_SYNTAXDEFINITION = QStringLiteral("RuvideviArbeloSnippet");
const QString TextEdit::DEFAULT_THEME = QStringLiteral("Arbelo Dark");
const QString TextEdit::PRINT_THEME = QStringLiteral("Printing");
const QString TextEdit::CODE_FOLDING_DEFAULT_ELISION_LABEL = QStringLiteral("...");
const QString TextEdit::CODE_FOLDING_BLOCK_ELISION_LABEL = QStringLiteral("...}");
const QString TextEdit::CODE_FOLDING_COMMENTS_ELISION_LABEL = QStringLiteral("...*/");
const QString TextEdit::TOOLTIP_ELISION_LABEL = QStringLiteral("...");
const QString TextEdit::COMMENT = QStringLiteral("//");

namespace {

// A theme background equal to one of these two colours is replaced in settheme by a slightly
// different shade.
const QColor MACOS_LIGHT_MODE_BACKGROUND_COLOR = QColor(255, 255, 255);
const QColor MACOS_DARK_MODE_BACKGROUND_COLOR = QColor::fromRgbF(0.0895094f, 0.0895094f, 0.0895094f);
const QRegularExpression REGEX_END_OF_MULTILINE_COMMENTS(
    QStringLiteral("^([^*]|[\\r\\n]|(\\*+([^*/]|[\\r\\n])))*\\*+/"));
// Matches a line with a "}" anywhere in it, since what stands before the first one is free.
const QRegularExpression REGEX_END_OF_BLOCK(QStringLiteral("^([^}]*)}"));
// Matches a line with a "{" anywhere in it; the Enter key uses it to choose one level more of
// indentation.
const QRegularExpression REGEX_START_OF_BLOCK(QStringLiteral("^([^{]*){"));
// Both limits are point sizes and hold for zooming; setdefaultFont does not apply them.
constexpr double MIN_FONT_SIZE = 8;
constexpr double MAX_FONT_SIZE = 96;
constexpr int MAX_TOOLTIP_LINES = 25;

} // namespace

TextEdit::TextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , _repository(SyntaxHighlighting::Repository::instance())
{
    Q_ASSERT(document());
    setAttribute(Qt::WA_MouseTracking);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    // The child widgets are made before any setter runs: setdefaultFont, settheme and
    // setsyntaxDefinition below all reach into the line number area or the mini-map.
    _lineNumberArea = new TextEditLineNumberArea(this);
    _miniMap = new TextEditMiniMap(this);
    _verticalScrollbar = new TextEditVerticalScrollbar(Qt::Vertical, this);
    setVerticalScrollBar(_verticalScrollbar);
    // The two scrollbars learn of each other, and the mini-map's bar starts with the range the
    // real one already has.
    _verticalScrollbar->setminimapScrollbar(_miniMap->scrollbar());
    _miniMap->scrollbar()->setrealScrollbar(_verticalScrollbar);
    _miniMap->scrollbar()->setRange(_verticalScrollbar->minimum(), _verticalScrollbar->maximum());
    // The animation drives the bar installed above, so it has to be created after that bar.
    _verticalScrollAnimation = new QPropertyAnimation(_verticalScrollbar, "value", this);
    _verticalScrollAnimation->setDuration(250);
    _topShadow = new TextEditShadow(true, this);
    _bottomShadow = new TextEditShadow(false, this);
    _topShadow->setcolor(_topShadowColor);
    _bottomShadow->setcolor(_bottomShadowColor);

    _syntaxHighlighter = new TextEditSyntaxHighlighter(document());
    _syntaxHighlighter->settabWidth(_tabWidth);
    // The highlighter works on the document and may be deleted by someone else. This connection
    // then clears the pointer, which the null tests throughout the class depend on.
    connect(_syntaxHighlighter, &QObject::destroyed, this, &TextEdit::_onsyntaxHighlighterDestroyed);

    QFont font(QStringLiteral("JetBrains Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(QFont().pointSizeF()); // the default size, as a size of its own
    setdefaultFont(font);
    QFont miniMapFont = font;
    // The mini-map draws the same font family at 3 points; zooming the editor leaves that size
    // alone.
    miniMapFont.setPointSizeF(3);
    _miniMap->setdefaultFont(miniMapFont);

    setWordWrapMode(QTextOption::NoWrap);
    setCursorWidth(2);
    // Definition and theme are set before the signals below are connected, so the slots do not run
    // on a half-built editor.
    setsyntaxDefinition(DEFAULT_SYNTAXDEFINITION);
    settheme(DEFAULT_THEME);
    QTextOption option = document()->defaultTextOption();
    // Reserves room for the separator at a line's end, so that a selection running over the line
    // break can be seen there.
    option.setFlags(option.flags() | QTextOption::AddSpaceForLineAndParagraphSeparators);
    document()->setDefaultTextOption(option);

    // The connections are kept in a list so that the destructor can cut exactly these.
    _connections = {
        connect(this, &QPlainTextEdit::blockCountChanged, this, &TextEdit::_onBlockCountChanged),
        connect(this, &QPlainTextEdit::updateRequest, this, &TextEdit::_onUpdateRequest),
        connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TextEdit::_updateCursor),
        connect(this, &QPlainTextEdit::selectionChanged, this, &TextEdit::_onSelectionChanged),
        connect(this, &QPlainTextEdit::textChanged, this, &TextEdit::_updateLiveSearch),
    };
    _updateMargins();
}

TextEdit::~TextEdit()
{
    // The base class is destroyed after this body and may still emit signals. Cut now, they cannot
    // reach slots whose members are gone.
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        disconnect(connection);
    // The mini-map mirrors the document no longer: the document may change while it goes.
    disconnect(document(), nullptr, _miniMap, nullptr);
    if (_syntaxHighlighter) {
        // Without this, the delete below would call the handler and announce the change a second
        // time.
        disconnect(_syntaxHighlighter, &QObject::destroyed, this, &TextEdit::_onsyntaxHighlighterDestroyed);
        TextEditSyntaxHighlighter* highlighter = _syntaxHighlighter;
        // The pointer is cleared before the signal, so a listener that asks for the highlighter
        // gets null and not an object about to be deleted.
        _syntaxHighlighter = nullptr;
        Q_EMIT syntaxHighlighterChanged();
        delete highlighter;
    }
}

void TextEdit::_onsyntaxHighlighterDestroyed(QObject*)
{
    _syntaxHighlighter = nullptr;
    Q_EMIT syntaxHighlighterChanged();
}

// --- Properties ---------------------------------------------------------------------------------

void TextEdit::setdefaultFont(const QFont& font)
{
    // Compares with the default font and not the font in use, so setting the same default again
    // does not undo a zoom; resetZoom does that.
    if (font == _defaultFont)
        return;
    // This is the unzoomed font, which resetZoom and printDocument go back to.
    _defaultFont = font;
    setFont(font);
    _updateTextMetrics();
    Q_EMIT defaultFontChanged();
}

void TextEdit::settheme(const QString& name)
{
    // An unknown theme only logs a warning: the palette and _theme stay as they were and no signal
    // goes out, though the refresh at the end still runs.
    Q_ASSERT(!name.isEmpty());
    if (name == _theme)
        return;
    const Theme theme = _repository->theme(name);
    if (!theme.isValid()) {
        qWarning() << "TextEdit: Theme" << name << "not found";
    } else {
        QColor background = QColor::fromRgba(theme.editorColor(Theme::BackgroundColor));
        // Pure white becomes 254, 254, 254. The dark constant goes through rgb() first, because it
        // is defined with fractions while the theme's colour comes from 8-bit parts, and the two
        // would otherwise not compare equal.
        if (background == MACOS_LIGHT_MODE_BACKGROUND_COLOR)
            background = QColor(254, 254, 254);
        else if (background == QColor(MACOS_DARK_MODE_BACKGROUND_COLOR.rgb()))
            background = QColor(22, 22, 22);
        const QColor text = QColor::fromRgba(theme.textColor(Theme::Normal));
        QPalette p = palette();
        p.setColor(QPalette::All, QPalette::Base, background);
        p.setColor(QPalette::All, QPalette::Text, text);
        p.setColor(QPalette::All, QPalette::Highlight, QColor::fromRgba(theme.editorColor(Theme::TextSelection)));
        // Without a brush for highlighted text, selected characters keep their syntax colours and
        // only the background changes.
        p.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(Qt::NoBrush));
        // The tooltip colours matter here because mouseMoveEvent hands this palette to QToolTip
        // for the folded text.
        p.setColor(QPalette::All, QPalette::ToolTipBase, background);
        p.setColor(QPalette::All, QPalette::ToolTipText, text);
        setPalette(p);
        const auto color = [&theme](Theme::EditorColorRole role) { return QColor::fromRgba(theme.editorColor(role)); };
        _indentationGuideColor = color(Theme::LineNumbers);
        _foldedBlockMarkerColor = color(Theme::LineNumbers);
        _currentLineColor = color(Theme::CurrentLine);
        _matchingBracesColor = color(Theme::BracketMatching);
        _mismatchingBracesColor = color(Theme::MarkError);
        _searchHighlightColor = color(Theme::SearchHighlight);
        _lineNumberArea->setbackgroundColor(color(Theme::IconBorder));
        _lineNumberArea->setseparatorColor(color(Theme::Separator));
        _lineNumberArea->setcodeFoldingBackgroundColor(color(Theme::CodeFolding));
        _lineNumberArea->setcodeFoldingIconColor(color(Theme::LineNumbers));
        _lineNumberArea->setlineNumberColor(color(Theme::LineNumbers));
        _lineNumberArea->setcurrentLineNumberColor(color(Theme::CurrentLineNumber));
        _miniMap->setTheme(theme);
        if (_syntaxHighlighter)
            _syntaxHighlighter->setTheme(theme);
        // Stored only once the theme has been found, so _theme names a theme that was really
        // applied.
        _theme = name;
        Q_EMIT themeChanged();
    }
    _updateTextMetrics();
    // Extra selections carry their colours inside their formats, so a palette change does not
    // reach them. Search marks are recoloured here, and the brace marks are built anew by
    // _updateCursor.
    _updateExtraSelectionColors();
    _updateCursor();
    viewport()->update();
}

void TextEdit::setsyntaxDefinition(const QString& name)
{
    Q_ASSERT(!name.isEmpty());
    if (name == _syntaxDefinition)
        return;
    const SyntaxHighlighting::Definition definition = _repository->definitionForName(name);
    // An unknown definition leaves the highlighter, the mini-map and the stored name untouched.
    if (!definition.isValid()) {
        qWarning() << "TextEdit: Syntax definition" << name << "not found";
        return;
    }
    if (_syntaxHighlighter)
        _syntaxHighlighter->setDefinition(definition);
    _miniMap->setDefinition(definition);
    _syntaxDefinition = name;
    Q_EMIT syntaxDefinitionChanged();
}

void TextEdit::settabWidth(int value)
{
    // At least 1, because the Tab key and the indentation guides divide by this value; 0 or a
    // negative width becomes 1.
    value = qMax(1, value);
    if (value == _tabWidth)
        return;
    _tabWidth = value;
    // The highlighter counts indentation columns itself and needs the same width as the tab stops,
    // or tabs would be measured differently from how they are drawn.
    if (_syntaxHighlighter)
        _syntaxHighlighter->settabWidth(value);
    _updateTabStops();
    Q_EMIT tabWidthChanged();
}

// Generates a setter that does nothing for an unchanged value. `extra` runs after the field is set
// and before the signal, and it can read `value`. A braced block may be passed, but a comma in it
// must stand inside parentheses, since the preprocessor splits arguments at bare commas.
#define ARBELO_BOOL_SETTER(name, extra)                                                                               \
    void TextEdit::set##name(bool value)                                                                               \
    {                                                                                                                  \
        if (value == _##name)                                                                                          \
            return;                                                                                                    \
        _##name = value;                                                                                               \
        extra;                                                                                                         \
        Q_EMIT name##Changed();                                                                                        \
    }

ARBELO_BOOL_SETTER(autoIndentation, {})
ARBELO_BOOL_SETTER(autoBraces, {})
ARBELO_BOOL_SETTER(matchBraces, _updateCursor())
ARBELO_BOOL_SETTER(highlightCurrentLine, viewport()->update())
ARBELO_BOOL_SETTER(showWhitespaces, {
    // The flag is changed on a copy of the document's option, so wrap mode, tab stops and the
    // other flags survive.
    QTextOption option = document()->defaultTextOption();
    option.setFlags(value ? option.flags() | QTextOption::ShowTabsAndSpaces
                          : option.flags() & ~QTextOption::ShowTabsAndSpaces);
    document()->setDefaultTextOption(option);
    if (_syntaxHighlighter)
        _syntaxHighlighter->rehighlight();
})
ARBELO_BOOL_SETTER(showIndentationGuides, viewport()->update())
ARBELO_BOOL_SETTER(showMiniMap, {
    // Empty mode wins: the mini-map stays hidden there, and setemptyMode(false) later shows it
    // according to the value stored here.
    _miniMap->setVisible(value && !_emptyMode);
    _updateMargins();
})
ARBELO_BOOL_SETTER(showTopShadow, _topShadow->setVisible(value))
ARBELO_BOOL_SETTER(showBottomShadow, _bottomShadow->setVisible(value))
#undef ARBELO_BOOL_SETTER

void TextEdit::setminiMapWidth(int value)
{
    // Negative widths count as 0, which leaves no right margin for the mini-map.
    value = qMax(0, value);
    if (value == _miniMapWidth)
        return;
    _miniMapWidth = value;
    _miniMap->resize(value, _miniMap->height());
    _updateMargins();
    Q_EMIT miniMapWidthChanged();
}

void TextEdit::setemptyMode(bool value)
{
    if (value == _emptyMode)
        return;
    _emptyMode = value;
    if (value) {
        setEnabled(false);
        // Entering empty mode discards the text; leaving it brings back the widgets but not the
        // content.
        setPlainText(QString());
        _lineNumberArea->hide();
        _miniMap->hide();
    } else {
        setEnabled(true);
        _lineNumberArea->show();
        _miniMap->setVisible(_showMiniMap);
    }
    // Runs after _emptyMode has changed, because _updateMargins reads it to choose between no
    // margins and the normal ones.
    _updateMargins();
    Q_EMIT emptyModeChanged();
}

void TextEdit::settopShadowHeight(int value)
{
    value = qMax(0, value);
    if (value == _topShadowHeight)
        return;
    _topShadowHeight = value;
    _topShadow->setGeometry(0, 0, width(), value);
    Q_EMIT topShadowHeightChanged();
}

void TextEdit::setbottomShadowHeight(int value)
{
    value = qMax(0, value);
    if (value == _bottomShadowHeight)
        return;
    _bottomShadowHeight = value;
    _bottomShadow->setGeometry(0, height() - value, width(), value);
    Q_EMIT bottomShadowHeightChanged();
}

void TextEdit::settopShadowColor(const QColor& value)
{
    if (value == _topShadowColor)
        return;
    _topShadowColor = value;
    _topShadow->setcolor(value);
    Q_EMIT topShadowColorChanged();
}

void TextEdit::setbottomShadowColor(const QColor& value)
{
    if (value == _bottomShadowColor)
        return;
    _bottomShadowColor = value;
    _bottomShadow->setcolor(value);
    Q_EMIT bottomShadowColorChanged();
}

// --- Theme lists --------------------------------------------------------------------------------

QStringList TextEdit::themes()
{
    // Filled on the first call and shared by all editors, so themes added to the repository later
    // do not show up. An empty result is not kept: the next call asks again.
    static QStringList s_themes;
    if (s_themes.isEmpty()) {
        for (const Theme& theme : SyntaxHighlighting::Repository::instance()->themes())
            s_themes.append(theme.translatedName());
        std::sort(s_themes.begin(), s_themes.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    return s_themes;
}

QStringList TextEdit::preferredThemes()
{
    static QStringList s_preferred;
    if (s_preferred.isEmpty()) {
        const QStringList all = themes();
        for (const char* candidate : {"Arbelo Dark", "Arbelo Light", "Atom One Dark", "Atom One Light", "gruvbox Dark",
                                      "gruvbox Light", "Solarized Dark", "Solarized Light"}) {
            // Names the repository does not offer are left out, so the result can be shorter than
            // this list.
            if (all.contains(QString::fromLatin1(candidate)))
                s_preferred.append(QString::fromLatin1(candidate));
        }
        // Ignoring case puts "gruvbox Dark" between "Atom One Light" and "Solarized Dark"; a plain
        // comparison would put it last.
        std::sort(s_preferred.begin(), s_preferred.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    return s_preferred;
}

// --- Metrics ------------------------------------------------------------------------------------

int TextEdit::lineNumberAreaWidth() const
{
    const QFontMetricsF metrics(font());
    // At least 1, so that the logarithm below is defined.
    const int blocks = qMax(1, blockCount());
    // Room for the number of digits plus some to spare: 250 lines give ceil(2.4) + 2 = 5 zeros,
    // 1000 lines give 3 + 2 = 5, and a single line gives 0 + 2 = 2.
    const int digits = int(std::ceil(std::log10(double(blocks)))) + 2;
    return int(std::ceil(_foldingIconSize + metrics.boundingRect(QString(digits, QLatin1Char('0'))).width() + 10));
}

void TextEdit::_updateMargins()
{
    if (_emptyMode) {
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    // The margins shrink the viewport and leave strips at the left and right, in which resizeEvent
    // places the line number area and the mini-map.
    setViewportMargins(lineNumberAreaWidth(), 0, _showMiniMap ? _miniMapWidth : 0, 0);
}

void TextEdit::_updateTabStops()
{
    QTextOption option = document()->defaultTextOption();
    // The distance is in pixels, as wide as _tabWidth spaces in the current font, so it has to be
    // worked out again after each change of font or tab width.
    option.setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(QString(_tabWidth, QLatin1Char(' '))));
    document()->setDefaultTextOption(option);
}

void TextEdit::_updateMiniMapHandle()
{
    // The first block's height serves as the line height. It can be 0, and then there is nothing
    // to divide by and the handle stays as it is.
    const double height = blockBoundingGeometry(document()->firstBlock()).height();
    if (std::abs(height) <= 1e-12)
        return;
    // The mini-map gets the number of lines that fit the view: 600 pixels with lines of 20 give
    // 30.
    _miniMap->adjustScrollbarHandleHeight(viewport()->height() / height);
}

void TextEdit::_updateTextMetrics()
{
    // Leaves early as long as the line number area does not exist, since all that follows depends
    // on it.
    if (!_lineNumberArea)
        return;
    const QFontMetricsF metrics(font());
    // One and a half times the width of an "x", but no taller than a line. It must be set before
    // _updateMargins, because lineNumberAreaWidth adds it to the width of the digits.
    _foldingIconSize = int(std::min(1.5 * metrics.boundingRect(QStringLiteral("x")).width(), metrics.height()));
    _lineNumberArea->updateIcons(_foldingIconSize);
    _updateMargins();
    _updateTabStops();
    _updateMiniMapHandle();
}

void TextEdit::_onBlockCountChanged()
{
    _updateMiniMapHandle();
    _updateMargins();
}

void TextEdit::_onUpdateRequest(const QRect& rect, int dy)
{
    // The mini-map follows the scrolling; it repaints the lines of its own changes itself.
    if (dy != 0)
        _miniMap->update();
    // When the text scrolls, the strip's pixels are moved by the same distance; otherwise just the
    // rows that changed in the text are repainted.
    if (dy != 0)
        _lineNumberArea->scroll(0, dy);
    else
        _lineNumberArea->update(0, rect.y(), _lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        _updateMargins();
}

void TextEdit::_onSelectionChanged()
{
    const QTextCursor cursor = textCursor();
    // Sent without a selection as well, so that the mini-map can drop the one it showed before.
    _miniMap->updateSelection(cursor.hasSelection(), cursor.selectionStart(), cursor.selectionEnd());
}

void TextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    _lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
    // QRect::right() is the last pixel inside, hence the + 1: with 800 pixels from 0 and a
    // mini-map of 120, x is 799 - 120 + 1 = 680 and the strip ends at 799. The bottom shadow uses
    // the same rule.
    _miniMap->setGeometry(QRect(cr.right() - _miniMapWidth + 1, cr.top(), _miniMapWidth, cr.height()));
    _topShadow->setGeometry(QRect(cr.left(), cr.top(), cr.width(), _topShadowHeight));
    _bottomShadow->setGeometry(QRect(cr.left(), cr.bottom() - _bottomShadowHeight + 1, cr.width(), _bottomShadowHeight));
    _updateMiniMapHandle();
}

void TextEdit::updateScrollBars()
{
    // An event with equal old and new size makes the base class compute the scrollbar ranges
    // again, and the children are placed anew. Folding needs this, as it changes how many lines
    // show without any real resize.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
}

void TextEdit::_relayout()
{
    updateScrollBars();
}

// --- Zoom ---------------------------------------------------------------------------------------

void TextEdit::_zoomBy(double step)
{
    if (std::abs(step) <= 1e-5)
        return;
    const double size = font().pointSizeF();
    // The step is cut so that the size lands on the limit: at 95.5 points a step of 2 becomes 0.5.
    if (size + step < MIN_FONT_SIZE)
        step = MIN_FONT_SIZE - size;
    else if (size + step > MAX_FONT_SIZE)
        step = MAX_FONT_SIZE - size;
    // At the limit the cut step is 0, and neither the font nor the metrics need touching.
    if (std::abs(step) <= 1e-5)
        return;
    // Changes the widget's font and not _defaultFont, so resetZoom can find its way back.
    zoomInF(float(step));
    _updateTextMetrics();
}

void TextEdit::zoomIn(float range)
{
    _zoomBy(range);
}

void TextEdit::zoomOut(float range)
{
    _zoomBy(-double(range));
}

void TextEdit::resetZoom()
{
    setFont(_defaultFont);
    _updateTextMetrics();
}

void TextEdit::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A usual wheel notch reports 120 units and so changes the size by one point; turning the
        // wheel the other way makes the step negative.
        _zoomBy(event->angleDelta().y() / 120.0);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void TextEdit::doWheelEvent(QWheelEvent* event)
{
    wheelEvent(event);
}

// --- Navigation ---------------------------------------------------------------------------------

int TextEdit::firstVisibleBlockNumber() const
{
    return firstVisibleBlock().blockNumber();
}

int TextEdit::firstVisibleLineNumber() const
{
    return firstVisibleBlock().firstLineNumber();
}

void TextEdit::setfirstVisibleLineNumber(int line)
{
    // The view scrolls no further than needed to show the cursor. Coming from the end it has to
    // scroll up, so the wanted line arrives at the top edge instead of the bottom. A line past the
    // end leaves the cursor at the end.
    moveCursor(QTextCursor::End);
    const QTextBlock block = document()->findBlockByLineNumber(qMax(line, 0));
    if (block.isValid()) {
        QTextCursor cursor(block);
        setTextCursor(cursor);
    }
}

void TextEdit::centerViewOnLineNumber(int line)
{
    // Numbers outside the document are ignored and leave a running animation alone.
    if (line < 0 || line >= blockCount())
        return;
    // A running animation is stopped first, so the new one starts from where the view stands at
    // this moment.
    if (_verticalScrollAnimation->state() == QAbstractAnimation::Running)
        _verticalScrollAnimation->stop();
    _verticalScrollAnimation->setStartValue(verticalScrollBar()->value());
    // The vertical scrollbar of a QPlainTextEdit counts in lines, not pixels, so the line number
    // itself is the target value.
    _verticalScrollAnimation->setEndValue(line);
    _verticalScrollAnimation->start();
}

void TextEdit::selectLineNumber(int line)
{
    line = qMax(line, 0);
    centerViewOnLineNumber(line);
    const QTextBlock block = document()->findBlockByNumber(line);
    // Puts the cursor at the start of the line without selecting its text. Negative numbers mean
    // the first line, and a number past the end changes nothing.
    if (block.isValid())
        setTextCursor(QTextCursor(block));
}

// --- Printing -----------------------------------------------------------------------------------

void TextEdit::printDocument(QPrinter* printer)
{
    Q_ASSERT(printer);
    // Font, theme, text option and wrap mode of the view are saved here and put back after
    // printing. The widget keeps its wrap mode apart from the document's option, so both are
    // needed.
    const QFont font = this->font();
    const QString theme = _theme;
    const QTextOption option = document()->defaultTextOption();
    const QTextOption::WrapMode wrap = wordWrapMode();
    // Lines still waiting for the highlighter would otherwise be printed without their colours.
    if (_syntaxHighlighter)
        _syntaxHighlighter->highlightPending();
    // Prints at the default size, whatever the zoom of the view.
    setFont(_defaultFont);
    _updateTextMetrics();
    // The theme is switched in the live editor, so listeners to themeChanged can see both this
    // change and the one back.
    settheme(PRINT_THEME);
    QTextOption printOption = option;
    printOption.setFlags(option.flags() & ~QTextOption::ShowTabsAndSpaces);
    document()->setDefaultTextOption(printOption);
    // Long lines are broken, if need be inside a word, since paper cannot be scrolled sideways.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    print(printer);
    setWordWrapMode(wrap);
    document()->setDefaultTextOption(option);
    settheme(theme);
    setFont(font);
    _updateTextMetrics();
}

// --- Folding and braces -------------------------------------------------------------------------

void TextEdit::foldBlock(QTextBlock block)
{
    // The mini-map keeps folds of its own and finds them by line number, so each fold is repeated
    // there. The scrollbars are not refreshed here: callers follow with _relayout when the view
    // has to adapt.
    _miniMap->foldBlockAtLine(block.firstLineNumber());
    if (_syntaxHighlighter) {
        _syntaxHighlighter->highlightPending(); // the fold's end may lie in lines still waiting
        _syntaxHighlighter->foldBlock(block);
    }
}

void TextEdit::unfoldBlock(QTextBlock block)
{
    _miniMap->unfoldBlockAtLine(block.firstLineNumber());
    if (_syntaxHighlighter)
        _syntaxHighlighter->unfoldBlock(block);
}

void TextEdit::foldAll()
{
    if (_syntaxHighlighter) {
        _syntaxHighlighter->highlightPending();
        // next() also steps through hidden lines, so folds nested in a fold already closed are
        // closed too.
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
            if (_syntaxHighlighter->isFoldable(block)) {
                _syntaxHighlighter->foldBlock(block);
                if (!block.isValid())
                    break;
            }
        }
    }
    QTextCursor cursor = textCursor();
    QTextBlock visible = cursor.block();
    // The cursor may now sit in a hidden line, and _updateCursor would open the fold again to show
    // it. It therefore goes to the nearest visible line above.
    while (visible.isValid() && !visible.isVisible())
        visible = visible.previous();
    if (visible.isValid()) {
        cursor.setPosition(visible.position());
        setTextCursor(cursor);
    }
    _miniMap->foldAll();
    viewport()->update();
    _lineNumberArea->update();
    _relayout();
    ensureCursorVisible();
}

void TextEdit::unfoldAll()
{
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        // User state -1 marks a line as not folded and 1 as folded, the same values _updateCursor
        // writes. Both the mark and the visibility must be reset, or a shown line would still draw
        // a fold marker above it.
        block.setUserState(-1);
        TextEditSyntaxHighlighter::showBlock(block);
    }
    _miniMap->unfoldAll();
    viewport()->update();
    _lineNumberArea->update();
    _relayout();
    ensureCursorVisible();
}

void TextEdit::_updateExtraSelections()
{
    // setExtraSelections replaces the whole list. A caller setting just one of the two kinds would
    // wipe out the other, so both go through here.
    setExtraSelections(_braceSelections + _liveSearchSelections);
}

// --- Search -------------------------------------------------------------------------------------

namespace {

// The document's search from the cursor; an empty occurrence exactly at the cursor (unless
// allowed) makes it search again one character further on.
template <typename Needle>
QTextCursor _searchText(const QTextDocument* document, const Needle& needle, const QTextCursor& cursor,
                        bool allowMatchAtCursor, QTextDocument::FindFlags flags)
{
    QTextCursor found = document->find(needle, cursor, flags);
    // When nothing is found the position is -1, which differs from a real cursor's, so the null
    // result is returned here.
    if (found.position() != cursor.position() || found.anchor() != cursor.anchor() || allowMatchAtCursor)
        return found;
    // At the end of the document there is no next character to move to, and the search ends with a
    // null cursor.
    if (found.atEnd())
        return QTextCursor();
    found.clearSelection();
    found.movePosition(QTextCursor::NextCharacter);
    return document->find(needle, found, flags);
}

} // namespace

QTextCursor TextEdit::searchText(const SearchQuery& query, const QTextCursor& cursor, bool allowMatchAtCursor,
                                 bool backward, QRegularExpressionMatch* match) const
{
    // A null cursor stands for an empty query, for an invalid expression and for no occurrence, so
    // callers need just one test.
    if (query.text.isEmpty())
        return QTextCursor();
    QTextDocument::FindFlags flags;
    if (query.caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (query.wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (!query.useRegularExpression)
        return _searchText(document(), query.text, cursor, allowMatchAtCursor, flags);
    // The document's search ignores its case flag for regular expressions, so the case rule has to
    // be part of the expression.
    const QRegularExpression expression(query.text, query.caseSensitive ? QRegularExpression::NoPatternOption
                                                                        : QRegularExpression::CaseInsensitiveOption);
    if (!expression.isValid())
        return QTextCursor();
    const QTextCursor found = _searchText(document(), expression, cursor, allowMatchAtCursor, flags);
    if (!found.isNull() && match) {
        // The match in place, in its line (an occurrence never spans lines), so that anchors and
        // look-behinds see what the search saw; the selected text alone only when that fails.
        const QTextBlock block = document()->findBlock(found.selectionStart());
        *match = expression.match(block.text(), found.selectionStart() - block.position(),
                                  QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        // The capture must be as long as what the search selected; a different length means the
        // match in place is not the one found.
        if (!match->hasMatch() || match->capturedLength() != found.selectionEnd() - found.selectionStart())
            *match = expression.match(found.selectedText());
    }
    return found;
}

void TextEdit::setLiveSearch(const SearchQuery& query)
{
    _liveSearchQuery = query;
    _updateLiveSearch();
}

void TextEdit::clearLiveSearch()
{
    _liveSearchQuery = SearchQuery();
    _updateLiveSearch();
}

void TextEdit::_updateLiveSearch()
{
    // Runs on each text change, so it leaves at once when nothing is searched or shown. With an
    // empty query but old marks it goes on, in order to remove them.
    if (_liveSearchQuery.text.isEmpty() && _liveSearchSelections.isEmpty())
        return;
    _liveSearchSelections.clear();
    if (!_liveSearchQuery.text.isEmpty()) {
        QTextCharFormat format;
        format.setBackground(_searchHighlightColor);
        // A match at the cursor is allowed for this first search, so an occurrence at the very
        // start of the document counts.
        QTextCursor found = searchText(_liveSearchQuery, QTextCursor(document()), true, false);
        while (!found.isNull()) {
            // An expression such as x* also finds empty places; there is nothing to colour, but
            // the search must continue past them.
            if (found.hasSelection()) {
                QTextEdit::ExtraSelection selection;
                selection.cursor = found;
                selection.format = format;
                _liveSearchSelections.append(selection);
            }
            // With matches at the cursor not allowed, each round moves on, and the loop ends even
            // for expressions that match nothing at all.
            found = searchText(_liveSearchQuery, found, false, false);
        }
    }
    _updateExtraSelections();
}

void TextEdit::_updateExtraSelectionColors()
{
    // A new colour leaves the occurrences valid, so they are recoloured without searching the
    // document again.
    for (QTextEdit::ExtraSelection& selection : _liveSearchSelections)
        selection.format.setBackground(_searchHighlightColor);
    _updateExtraSelections();
}

// --- Editing keys -------------------------------------------------------------------------------

QChar TextEdit::_charUnderCursor(int offset) const
{
    const QTextCursor cursor = textCursor();
    const QString text = cursor.block().text();
    // Offset 0 is the character right after the cursor and -1 the one before it. Outside the line
    // the result is a null QChar, which equals no brace.
    const int column = cursor.positionInBlock() + offset;
    return column >= 0 && column < text.size() ? text.at(column) : QChar();
}

QPair<QTextBlock, QTextBlock> TextEdit::_selectedLines(bool stopBeforeEmptyEnd) const
{
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    QTextBlock last = document()->findBlock(cursor.selectionEnd());
    if (stopBeforeEmptyEnd && cursor.selectionEnd() == last.position())
        last = last.previous();
    return {first, last};
}

void TextEdit::_replaceIndentation(QTextCursor& cursor, const QTextBlock& block, int width)
{
    // `count` is in characters and `width` in columns, which differ as soon as a tab is involved.
    // The old characters are replaced as a whole, so tabs in the indentation become spaces.
    int count = 0;
    if (_syntaxHighlighter)
        _syntaxHighlighter->leadingIndentation(block.text(), &count);
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + count, QTextCursor::KeepAnchor);
    cursor.insertText(QString(qMax(0, width), QLatin1Char(' ')));
}

void TextEdit::_shiftIndentation(const QTextBlock& first, const QTextBlock& last, int levels)
{
    if (!_syntaxHighlighter || !first.isValid() || !last.isValid() || last.blockNumber() < first.blockNumber())
        return;
    QTextCursor cursor = textCursor();
    // The edit block belongs to the whole document, so the edits made below through other cursors
    // join it and one undo takes back the shift of all lines.
    cursor.beginEditBlock();
    const int lastNumber = last.blockNumber();
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= lastNumber; block = block.next()) {
        // Empty lines are skipped, so indenting does not leave spaces in them.
        if (block.text().isEmpty())
            continue;
        const int width = _syntaxHighlighter->leadingIndentation(block.text());
        QTextCursor edit(document());
        // Just the sign of `levels` counts. With a tab width of 4, an indentation of 6 becomes 10
        // or 2, and one of 3 becomes 7 or 0.
        _replaceIndentation(edit, block, levels > 0 ? width + _tabWidth : (width > _tabWidth ? width - _tabWidth : 0));
    }
    cursor.endEditBlock();
}

void TextEdit::indentSelection()
{
    const auto [first, last] = _selectedLines(true);
    _shiftIndentation(first, last, 1);
}

void TextEdit::outdentSelection()
{
    const auto [first, last] = _selectedLines(true);
    _shiftIndentation(first, last, -1);
}

void TextEdit::toggleComment()
{
    if (isReadOnly())
        return;
    // Unlike indenting, this takes in the last line even if the selection ends at its start.
    const auto [first, last] = _selectedLines(false);
    const int lastNumber = last.blockNumber();
    // Comments are removed only if each line that is not blank starts with one. In a mixed
    // selection, commented lines get a second "//", so the next toggle restores them as they were.
    bool commented = true;
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= lastNumber; block = block.next()) {
        const QString trimmed = block.text().trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(COMMENT))
            commented = false;
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= lastNumber; block = block.next()) {
        const QString text = block.text();
        if (commented) {
            // The marker is looked for behind the indentation, so comments written there by hand
            // are removed too.
            int column = 0;
            while (column < text.size() && text.at(column).isSpace())
                ++column;
            if (text.mid(column, COMMENT.size()) != COMMENT)
                continue;
            cursor.setPosition(block.position() + column);
            // Exactly the two slashes go, and a space after them stays, just as none is inserted
            // below.
            cursor.setPosition(block.position() + column + int(COMMENT.size()), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else if (!text.trimmed().isEmpty()) {
            // The marker goes to column 0, in front of the indentation: "    x" becomes "//    x".
            // Blank lines get none.
            cursor.setPosition(block.position());
            cursor.insertText(COMMENT);
        }
    }
    cursor.endEditBlock();
}

namespace {
// The closing braces of the document that no opening brace before them closes (quoted text left
// out, as the brace searches do), leaving out the character at `skipped` (-1: none).
int s_unmatchedClosingBraces(const QTextDocument* document, int skipped)
{
    // Holds the braces still open and, on top, a quote that is being read. It is not cleared at
    // line ends, so braces and quotes can reach over lines.
    QList<QChar> stack;
    int unmatched = 0;
    int position = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        position = block.position();
        for (int i = 0; i < text.size(); ++i) {
            // The character is treated as if it were not in the text, which lets the caller
            // compare the document with and without a brace just typed.
            if (position + i == skipped)
                continue;
            const QChar c = text.at(i);
            // Inside quotes nothing but the same quote character counts, so braces in strings are
            // passed over.
            if (!stack.isEmpty() && TextEditSyntaxHighlighter::isQuote(stack.last())) {
                if (c == stack.last())
                    stack.removeLast();
            } else if (TextEditSyntaxHighlighter::isQuote(c) || TextEditSyntaxHighlighter::isOpenBrace(c)) {
                stack.append(c);
            } else if (TextEditSyntaxHighlighter::isCloseBrace(c)) {
                // A closing brace of the wrong kind counts as unmatched and leaves the opening one
                // on the stack: for "(]" the result is 1 and "(" is still open.
                if (!stack.isEmpty() && TextEditSyntaxHighlighter::checkMatchingBraces(stack.last(), c))
                    stack.removeLast();
                else
                    ++unmatched;
            }
        }
    }
    return unmatched;
}
} // namespace

void TextEdit::keyPressEvent(QKeyEvent* event)
{
    // The base class decides what keys do in a read-only text, but the cursor may still move, so
    // the brace marks are brought up to date.
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        _updateCursor();
        return;
    }
    const bool paragraph = event->matches(QKeySequence::InsertParagraphSeparator);
    const bool lineSeparator = !paragraph && event->matches(QKeySequence::InsertLineSeparator);
    if (paragraph || lineSeparator) {
        // Joins the new line and its indentation into one undo step.
        QTextCursor group = textCursor();
        group.beginEditBlock();
        if (lineSeparator) {
            // A new paragraph, never a line break inside the paragraph.
            QKeyEvent enter(event->type(), Qt::Key_Return, Qt::NoModifier, event->nativeScanCode(),
                            event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                            quint16(event->count()), event->device());
            QPlainTextEdit::keyPressEvent(&enter);
        } else {
            QPlainTextEdit::keyPressEvent(event);
        }
        if (_autoIndentation && _syntaxHighlighter) {
            QTextBlock above = textCursor().block().previous();
            // Takes the nearest line above that has characters; one holding nothing but spaces
            // counts and passes on its indentation.
            while (above.isValid() && above.text().isEmpty())
                above = above.previous();
            if (above.isValid()) {
                int count = 0;
                _syntaxHighlighter->leadingIndentation(above.text(), &count);
                QTextCursor cursor = textCursor();
                // Copies the indentation character by character, so tabs stay tabs. Below "    if
                // (x) {" with a tab width of 4, the new line gets these 4 spaces and then 4 more.
                cursor.insertText(above.text().left(count));
                // A line that opens a curly brace block gives one level more (also at column 0).
                if (_syntaxHighlighter->isFoldable(above) && REGEX_START_OF_BLOCK.match(above.text()).hasMatch())
                    cursor.insertText(QString(_tabWidth, QLatin1Char(' ')));
                setTextCursor(cursor);
            }
        }
        group.endEditBlock();
        _updateCursor();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        QPlainTextEdit::keyPressEvent(event);
        _updateCursor();
        return;
    case Qt::Key_Backtab:
        if (textCursor().hasSelection()) {
            outdentSelection();
        } else if (!textCursor().block().text().isEmpty() && _syntaxHighlighter) {
            const QTextBlock block = textCursor().block();
            const int width = _syntaxHighlighter->leadingIndentation(block.text());
            QTextCursor cursor = textCursor();
            cursor.beginEditBlock();
            // Goes back by one level and stops at column 0: with a tab width of 4, a width of 6
            // becomes 2 and a width of 3 becomes 0.
            _replaceIndentation(cursor, block, width > _tabWidth ? width - _tabWidth : 0);
            cursor.endEditBlock();
        }
        _updateCursor();
        return;
    case Qt::Key_Tab:
        if (textCursor().hasSelection()) {
            indentSelection();
        } else {
            QTextCursor cursor = textCursor();
            const QString before = cursor.block().text().left(cursor.positionInBlock());
            int width = 0;
            // Works out the column as seen on screen, where a tab jumps to the next stop. With a
            // width of 4, a tab and two letters end at column 6, so 2 spaces follow to reach 8; at
            // a stop a full level is inserted.
            for (const QChar c : before)
                width = c == QLatin1Char('\t') ? (width / _tabWidth + 1) * _tabWidth : width + 1;
            cursor.insertText(QString(_tabWidth - width % _tabWidth, QLatin1Char(' ')));
            setTextCursor(cursor);
        }
        _updateCursor();
        return;
    default:
        break;
    }
    // The character is inserted first, so from here on the typed brace stands just before the
    // cursor.
    QPlainTextEdit::keyPressEvent(event);
    const QString text = event->text();
    if (text.size() == 1) {
        const QChar ch = text.at(0);
        bool replaced = false;
        if (_autoBraces && TextEditSyntaxHighlighter::isOpenBrace(ch)) {
            QTextCursor cursor = textCursor();
            const QPair<bool, int> found =
                TextEditSyntaxHighlighter::findNextBrace(cursor.block(), cursor.positionInBlock() - 1);
            const QChar counterpart = TextEditSyntaxHighlighter::matchingBraces(ch);
            // The closing brace is left out when the typed one already has a partner further on,
            // as with "(" typed before "x)". If the next character is itself the counterpart, one
            // is added all the same: "(" typed inside "()" gives "(())".
            if (!(found.second >= 0 && found.first && _charUnderCursor() != counterpart)) {
                cursor.beginEditBlock();
                cursor.insertText(QString(counterpart));
                // Steps back, so that typing continues between the two braces.
                cursor.movePosition(QTextCursor::PreviousCharacter);
                cursor.endEditBlock();
                setTextCursor(cursor);
            }
        } else if (_autoBraces && TextEditSyntaxHighlighter::isCloseBrace(ch) && _charUnderCursor() == ch) {
            // Typing ")" inside "()" first gives "())". The last brace then has no partner, so the
            // typed one is removed again and the cursor steps over the existing one.
            QTextCursor cursor = textCursor();
            const QPair<bool, int> found =
                TextEditSyntaxHighlighter::findPreviousBrace(cursor.block(), cursor.positionInBlock() + 1);
            // The typed brace replaces the one after it when the text had no use for it: the one
            // after it then finds no counterpart, or the text holds more closing braces without
            // one than before (f(g()) with a brace typed inside: the outer pair still matches).
            if (found.second < 0 || !found.first
                || s_unmatchedClosingBraces(document(), -1)
                       > s_unmatchedClosingBraces(document(), cursor.position() - 1)) {
                cursor.beginEditBlock();
                cursor.deletePreviousChar();
                cursor.movePosition(QTextCursor::NextCharacter);
                cursor.endEditBlock();
                setTextCursor(cursor);
                replaced = true;
            }
        }
        // Aligns a "}" that is the first thing on its line with the line where its block starts. A
        // brace that was merely stepped over changes nothing in the text and is left out.
        if (!replaced && _autoIndentation && ch == QLatin1Char('}') && _syntaxHighlighter) {
            const QTextBlock block = textCursor().block();
            const QString before = block.text().left(textCursor().positionInBlock() - 1).simplified();
            if (before.isEmpty()) {
                const QTextBlock start = _syntaxHighlighter->findFoldableBlock(block);
                if (start.isValid()) {
                    const int wanted = _syntaxHighlighter->leadingIndentation(start.text());
                    // An edit is made only if the width differs, so no needless undo step appears.
                    if (wanted != _syntaxHighlighter->leadingIndentation(block.text())) {
                        QTextCursor cursor(document());
                        cursor.beginEditBlock();
                        _replaceIndentation(cursor, block, wanted);
                        cursor.endEditBlock();
                    }
                }
            }
        }
    }
    _updateCursor();
}

void TextEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (!event)
        return;
    // These keys are handled on release and not passed on; moveCursor is called without keeping
    // the anchor, so a selection ends here.
    if (event->matches(QKeySequence::MoveToStartOfLine)) {
        moveCursor(QTextCursor::StartOfLine);
        return;
    }
    if (event->matches(QKeySequence::MoveToEndOfLine)) {
        moveCursor(QTextCursor::EndOfLine);
        return;
    }
    if (event->matches(QKeySequence::Cancel)) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
        return;
    }
    QPlainTextEdit::keyReleaseEvent(event);
}

void TextEdit::_updateCursor()
{
    // Braces and folds are both looked after here, and without the highlighter neither can be
    // determined.
    if (!_syntaxHighlighter || !_lineNumberArea)
        return;
    _braceSelections.clear();
    if (_matchBraces) {
        QTextCursor cursor = textCursor();
        // Works on a copy without its selection, so that the mark made from it covers the brace
        // alone; the user's selection stays as it is.
        cursor.clearSelection();
        const QTextBlock block = cursor.block();
        const QString text = block.text();
        const int column = cursor.positionInBlock();
        const QChar before = column > 0 ? text.at(column - 1) : QChar();
        const QChar after = column < text.size() ? text.at(column) : QChar();
        QPair<bool, int> found{false, -1};
        bool searched = false;
        // An opening brace after the cursor goes before a closing one in front of it: with the
        // cursor in the middle of ")(", the "(" is matched.
        if (TextEditSyntaxHighlighter::isOpenBrace(after)) {
            found = TextEditSyntaxHighlighter::findNextBrace(block, column);
            searched = true;
        } else if (TextEditSyntaxHighlighter::isCloseBrace(before)) {
            found = TextEditSyntaxHighlighter::findPreviousBrace(block, column);
            // Moved in front of the closing brace, since the mark below covers the character after
            // this cursor.
            cursor.movePosition(QTextCursor::PreviousCharacter);
            searched = true;
        }
        // A negative position means there is no brace to pair with, and then nothing is marked. A
        // counterpart of the wrong kind is marked as well, in the colour for mismatches.
        if (searched && found.second >= 0) {
            QTextCharFormat format;
            format.setBackground(found.first ? _matchingBracesColor : _mismatchingBracesColor);
            QTextEdit::ExtraSelection atCursor;
            atCursor.format = format;
            atCursor.cursor = cursor;
            atCursor.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            QTextEdit::ExtraSelection counterpart;
            counterpart.format = format;
            counterpart.cursor = QTextCursor(document());
            counterpart.cursor.setPosition(found.second);
            counterpart.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            _braceSelections = {atCursor, counterpart};
        }
    }
    _updateExtraSelections();

    QTextBlock current = textCursor().block();
    // The cursor has entered a closed fold, for example through a search. Each fold around it is
    // opened, while others above it stay closed.
    if (!current.isVisible()) {
        QList<QTextBlock> containing;
        for (QTextBlock block = current.previous(); block.isValid(); block = block.previous()) {
            if (TextEditSyntaxHighlighter::isFolded(block) && _syntaxHighlighter->isFoldable(block)) {
                const QTextBlock end = _syntaxHighlighter->findFoldEnd(block);
                // A fold whose end is not found is taken to reach the end of the document, so it
                // contains the cursor too.
                if (!end.isValid() || end.position() >= current.position())
                    containing.append(block);
            }
        }
        // The list was filled going upwards, with the innermost fold first; reading it backwards
        // opens the outermost first.
        for (auto it = containing.crbegin(); it != containing.crend(); ++it)
            unfoldBlock(*it);
        // Shows the line even if no fold around it was found, so the cursor never remains in a
        // hidden line.
        TextEditSyntaxHighlighter::showBlock(current);
        _relayout();
    }
    QTextBlock previous = current.previous();
    // A line right below a folded one should be hidden. If the cursor is in it, the fold above has
    // to open, or, if that line no longer starts a fold, its old mark is removed.
    if (previous.isValid() && TextEditSyntaxHighlighter::isFolded(previous)) {
        if (_syntaxHighlighter->isFoldable(previous)) {
            unfoldBlock(previous);
            _relayout();
        } else {
            previous.setUserState(-1);
        }
    }
    const QTextBlock next = current.next();
    // Sets the mark from what can be seen: the line counts as folded exactly when the line after
    // it is hidden.
    current.setUserState(next.isValid() && !next.isVisible() ? 1 : -1);
    viewport()->update();
    _lineNumberArea->update();
}

QRect TextEdit::foldedBlockMarkerRect(const QTextBlock& block) const
{
    // A null rectangle stands for "no marker here"; painting and mouse handling both rely on it. A
    // block without layout lines has no text end to place the marker at.
    if (!block.isValid() || !block.isVisible() || !TextEditSyntaxHighlighter::isFolded(block) || !block.layout()
        || block.layout()->lineCount() < 1)
        return QRect();
    const QTextLine line = block.layout()->lineAt(0);
    const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
    const double advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('X'));
    // Starts one "X" after the end of the text and is six wide, enough for the longest label of
    // five characters.
    return QRect(int(std::ceil(geometry.left() + line.x() + line.naturalTextWidth() + std::ceil(advance))),
                 int(std::floor(geometry.top())), int(std::ceil(6 * advance)), int(std::ceil(line.height())));
}

QString TextEdit::foldedBlockMarkerLabel(const QTextBlock& block) const
{
    const QString end = _syntaxHighlighter ? _syntaxHighlighter->findFoldEnd(block).text().trimmed() : QString();
    if (REGEX_END_OF_MULTILINE_COMMENTS.match(end).hasMatch())
        return CODE_FOLDING_COMMENTS_ELISION_LABEL;
    if (REGEX_END_OF_BLOCK.match(end).hasMatch())
        return CODE_FOLDING_BLOCK_ELISION_LABEL;
    return CODE_FOLDING_DEFAULT_ELISION_LABEL;
}

// --- Painting and mouse -------------------------------------------------------------------------

void TextEdit::paintEvent(QPaintEvent* event)
{
    Q_ASSERT(event);
    if (_highlightCurrentLine) {
        // Painted before the base class draws, so the text lies on top of the colour. The painter
        // lives in its own block because it must be finished before the base class opens one on
        // the same viewport.
        QRectF line = blockBoundingGeometry(textCursor().block()).translated(contentOffset());
        line.setLeft(event->rect().left());
        line.setRight(event->rect().right());
        if (line.toAlignedRect().intersects(event->rect())) {
            QPainter painter(viewport());
            painter.fillRect(line, _currentLineColor);
        }
    }
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    const QFontMetricsF metrics(font());
    const double advance = metrics.horizontalAdvance(QLatin1Char('X'));
    if (_showIndentationGuides && _syntaxHighlighter) {
        painter.setPen(QPen(_indentationGuideColor, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const double tab = metrics.horizontalAdvance(QString(_tabWidth, QLatin1Char(' ')));
        const double x0 = contentOffset().x() + document()->documentMargin();
        const QTextCursor cursor = textCursor();
        // An empty line takes over the value of the line before it, so guides run through gaps in
        // a block without a break.
        int previousValue = 0;
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
            if (geometry.top() > viewport()->height())
                break;
            const QString text = block.text();
            int value = previousValue;
            if (!text.isEmpty()) {
                int count = 0;
                const int width = _syntaxHighlighter->leadingIndentation(text, &count);
                if (count < text.size())
                    value = width;
                else if (width != 0)
                    value = width + 1;
            }
            previousValue = value;
            // Hidden lines are not drawn, but their value has been recorded for an empty line
            // after them.
            if (!block.isVisible())
                continue;
            const int levels = (value + _tabWidth - 1) / _tabWidth;
            for (int i = 1; i < levels; ++i) {
                // The guide is left out where the text cursor stands, so that the two lines do not
                // run into each other.
                if (cursor.block() == block && cursor.positionInBlock() == i * _tabWidth)
                    continue;
                const double x = std::round(i * tab + x0 + 0.5);
                painter.drawLine(QPointF(x, std::floor(geometry.top())), QPointF(x, std::ceil(geometry.bottom())));
            }
        }
    }
    painter.setPen(QPen(_foldedBlockMarkerColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    Q_UNUSED(advance)
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(contentOffset()).top() >= viewport()->height())
            break;
        const QRect marker = foldedBlockMarkerRect(block);
        if (marker.isNull())
            continue;
        painter.drawRoundedRect(marker, 4, 4, Qt::AbsoluteSize);
        painter.drawText(marker, Qt::AlignCenter, foldedBlockMarkerLabel(block));
    }
}

void TextEdit::mouseMoveEvent(QMouseEvent* event)
{
    Q_ASSERT(event);
    // Starts afresh with each move; mousePressEvent opens whatever fold the last move left here.
    _hoveredFoldedBlock = QTextBlock();
    _hoverToolTip.clear();
    viewport()->setCursor(Qt::IBeamCursor);
    const QPoint point = event->position().toPoint();
    QTextBlock under;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        // Finds the line by height alone; whether the mouse is on the marker is tested below.
        if (blockBoundingGeometry(block).translated(contentOffset()).contains(QPointF(0, point.y()))) {
            under = block;
            break;
        }
        if (blockBoundingGeometry(block).translated(contentOffset()).top() > viewport()->height())
            break;
    }
    const QRect marker = foldedBlockMarkerRect(under);
    if (!marker.isNull() && marker.contains(point)) {
        _hoveredFoldedBlock = under;
        viewport()->setCursor(Qt::PointingHandCursor);
        QString text;
        for (QTextBlock block = under.next(); block.isValid() && !block.isVisible(); block = block.next()) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            // Up to 25 hidden lines are shown, and the 26th is replaced by the elision label, so a
            // long fold does not fill the screen.
            if (block.blockNumber() - under.blockNumber() > MAX_TOOLTIP_LINES) {
                text += TOOLTIP_ELISION_LABEL;
                break;
            }
            text += block.text();
        }
        _hoverToolTip = text;
        QToolTip::setFont(font());
        QToolTip::setPalette(palette());
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
    } else {
        QToolTip::hideText();
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void TextEdit::mousePressEvent(QMouseEvent* event)
{
    Q_ASSERT(event);
    if (_hoveredFoldedBlock.isValid() && event->button() == Qt::LeftButton) {
        unfoldBlock(_hoveredFoldedBlock);
        _hoveredFoldedBlock = QTextBlock();
        viewport()->setCursor(Qt::IBeamCursor);
        viewport()->update();
        _lineNumberArea->update();
        _relayout();
        // The click is used up by opening the fold: the base class does not see it, and the text
        // cursor stays where it was.
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TextEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusIn();
}

void TextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusOut();
}

// --- Shadow -------------------------------------------------------------------------------------

TextEditShadow::TextEditShadow(bool top, QWidget* parent)
    : QWidget(parent)
    , _top(top)
{
    // The strips lie over the text, so clicks and mouse moves have to go through them to what is
    // underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextEditShadow::setcolor(const QColor& color)
{
    if (color == _color)
        return;
    _color = color;
    update();
    Q_EMIT colorChanged();
}

void TextEditShadow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    // Fades to the same colour with no opacity rather than to transparent black, which would tint
    // the middle of the gradient.
    QColor transparent = _color;
    transparent.setAlpha(0);
    // The strong end lies at the outer edge, which is above for the top shadow and below for the
    // bottom one.
    gradient.setColorAt(0, _top ? _color : transparent);
    gradient.setColorAt(1, _top ? transparent : _color);
    painter.fillRect(event->rect(), gradient);
}
