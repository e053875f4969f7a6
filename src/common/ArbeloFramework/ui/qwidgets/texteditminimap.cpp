/*
 * Shows a second copy of an editor's text beside it and scrolls the editor from there. The
 * mini-map keeps its own QTextDocument and applies to it the edits that the editor's document
 * reports through contentsChange; folding goes through the copy's own highlighter. A scroll bar
 * linked to a pseudo scroll bar pushes its range and value there, and a drag of the pseudo bar's
 * handle sets the real bar, not the handle. Each paint works out the scroll offset from the
 * editor's first visible block and the handle position, and clicks and partial repaints reuse that
 * offset.
 */
#include "ui/qwidgets/texteditminimap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QtDebug>

#include <cmath>

#include "ui/qwidgets/textedit.h"
#include "ui/qwidgets/texteditsyntaxhighlighter.h"

namespace {

// In the order default, hovered, pressed: the same colour with rising alpha, about 30, 50 and 60
// percent.
const QColor DARK_HANDLE[3] = {QColor(0, 0, 0, 77), QColor(0, 0, 0, 128), QColor(0, 0, 0, 153)};
const QColor LIGHT_HANDLE[3] = {QColor(255, 255, 255, 77), QColor(255, 255, 255, 128), QColor(255, 255, 255, 153)};
// Changes up to this many characters are compared piece by piece, longer ones as whole texts.
constexpr int PIECE_COMPARISON_LIMIT = 4096;

// The text comes with U+2029 between paragraphs instead of line feeds. That suits both uses here:
// two such texts compare like with like, and insertText starts a new block at each of them.
QString textOf(QTextDocument* document, int position, int length)
{
    // characterCount() includes the final paragraph separator, so the last cursor position is one
    // less. For "abc" the count is 4 and end is 3; position 2 with length 5 then selects only the
    // "c".
    const int end = document->characterCount() - 1;
    QTextCursor cursor(document);
    cursor.setPosition(qBound(0, position, end));
    cursor.setPosition(qBound(0, position + length, end), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

} // namespace

// --- Vertical scroll bar ------------------------------------------------------------------------

void TextEditVerticalScrollbar::setminimapScrollbar(TextEditMiniMapPseudoScrollbar* scrollbar)
{
    if (scrollbar == _minimapScrollbar)
        return;
    // Without this, the end of the former bar would clear the pointer to the new one. The bar is
    // only referred to, not owned.
    if (_minimapScrollbar)
        disconnect(_minimapScrollbar, &QObject::destroyed, this, &TextEditVerticalScrollbar::_onminimapScrollbarDestroyed);
    _minimapScrollbar = scrollbar;
    if (scrollbar)
        connect(scrollbar, &QObject::destroyed, this, &TextEditVerticalScrollbar::_onminimapScrollbarDestroyed);
    Q_EMIT minimapScrollbarChanged();
}

void TextEditVerticalScrollbar::_onminimapScrollbarDestroyed(QObject*)
{
    _minimapScrollbar = nullptr;
    Q_EMIT minimapScrollbarChanged();
}

void TextEditVerticalScrollbar::sliderChange(SliderChange change)
{
    // The base class comes first so that the real bar has handled the change itself. Other kinds
    // of change, such as steps or orientation, are not passed on.
    QScrollBar::sliderChange(change);
    if (!_minimapScrollbar)
        return;
    if (change == SliderValueChange)
        _minimapScrollbar->setvalue(value());
    else if (change == SliderRangeChange)
        _minimapScrollbar->setRange(minimum(), maximum());
}

// --- Pseudo scroll bar --------------------------------------------------------------------------

TextEditMiniMapPseudoScrollbar::TextEditMiniMapPseudoScrollbar(QWidget* parent)
    : QWidget(parent)
    , _handle(new QWidget(this))
{
    // Without tracking, moves arrive only while a button is held, and the hover colour would not
    // follow the pointer. The handle covers part of the bar, so it needs tracking as well.
    setMouseTracking(true);
    _handle->setMouseTracking(true);
    _handle->setCursor(Qt::PointingHandCursor);
    _handle->setAutoFillBackground(true); // the handle's own events go on to the bar
    useDarkTheme();
}

// Scales the value to pixels along the track: with a range of 0 to 50 and a track of 200, value 10
// puts the handle at 40. An empty range or track puts it at 0.
void TextEditMiniMapPseudoScrollbar::_placeHandle()
{
    const int track = _track();
    const int span = _maximum - _minimum;
    int position = 0;
    // The product is formed in double because value times track can exceed an int in a long text.
    if (track > 0 && span > 0)
        position = qBound(0, int(std::lround(double(_value) * track / span)), track);
    if (position != _handlePosition) {
        _handlePosition = position;
        Q_EMIT handlePositionChanged();
    }
    // Moved even when the position is the same, because the left margin may have changed.
    _handle->move(_handleLeftMargin, position);
}

void TextEditMiniMapPseudoScrollbar::setRange(int min, int max)
{
    // An inverted range collapses to its minimum: 5 to 3 becomes 5 to 5.
    if (max < min)
        max = min;
    if (min == _minimum && max == _maximum)
        return;
    // The range changes without a signal of its own.
    _minimum = min;
    _maximum = max;
    if (_value < min || _value > max) {
        _value = qBound(min, _value, max);
        // Placed before the signal, so that a listener already reads the new handle position.
        _placeHandle();
        Q_EMIT valueChanged();
    }
    // Needed for an unchanged value too, since the same value lies elsewhere in another range:
    // value 10 on a track of 200 moves from 40 to 20 when the maximum grows from 50 to 100.
    _placeHandle();
}

void TextEditMiniMapPseudoScrollbar::setvalue(int value)
{
    // Clamped before the comparison, so at value 50 of 50 a call with 80 changes nothing and emits
    // nothing. The real bar is not touched here, which keeps its own call from sliderChange from
    // looping back.
    value = qBound(_minimum, value, _maximum);
    if (value == _value)
        return;
    _value = value;
    _placeHandle();
    Q_EMIT valueChanged();
}

void TextEditMiniMapPseudoScrollbar::sethandleHeight(int height)
{
    height = qMax(0, height);
    if (height == _handleHeight)
        return;
    _handleHeight = height;
    _handle->resize(_handle->width(), height);
    _placeHandle();
    Q_EMIT handleHeightChanged();
}

void TextEditMiniMapPseudoScrollbar::sethandleLeftMargin(int margin)
{
    margin = qMax(0, margin);
    if (margin == _handleLeftMargin)
        return;
    _handleLeftMargin = margin;
    // The size stays the same, so Qt would send no resize event; calling the handler directly
    // gives the handle its new width and x position.
    QResizeEvent event(size(), size());
    resizeEvent(&event);
    Q_EMIT handleLeftMarginChanged();
}

void TextEditMiniMapPseudoScrollbar::setrealScrollbar(QScrollBar* scrollbar)
{
    if (scrollbar == _realScrollbar)
        return;
    if (_realScrollbar)
        disconnect(_realScrollbar, &QObject::destroyed, this, &TextEditMiniMapPseudoScrollbar::_onrealScrollbarDestroyed);
    _realScrollbar = scrollbar;
    if (scrollbar)
        connect(scrollbar, &QObject::destroyed, this, &TextEditMiniMapPseudoScrollbar::_onrealScrollbarDestroyed);
    Q_EMIT realScrollbarChanged();
}

void TextEditMiniMapPseudoScrollbar::_onrealScrollbarDestroyed(QObject*)
{
    // From here on a drag has nothing to move, and mouseMoveEvent returns early.
    _realScrollbar = nullptr;
    Q_EMIT realScrollbarChanged();
}

void TextEditMiniMapPseudoScrollbar::_recolor()
{
    // Pressed wins over hovered, so the handle keeps its pressed colour when a drag takes the
    // pointer off it.
    const QColor color = _pressed ? _handlePressedColor : _hovered ? _handleHoveredColor : _handleDefaultColor;
    QPalette palette = _handle->palette();
    // This is the role the handle's automatic background fill paints with; the handle has no
    // painting code of its own.
    palette.setBrush(QPalette::All, _handle->backgroundRole(), QBrush(color));
    _handle->setPalette(palette);
    _handle->update();
}

void TextEditMiniMapPseudoScrollbar::useDarkTheme()
{
    _handleDefaultColor = DARK_HANDLE[0];
    _handleHoveredColor = DARK_HANDLE[1];
    _handlePressedColor = DARK_HANDLE[2];
    _recolor();
}

void TextEditMiniMapPseudoScrollbar::useLightTheme()
{
    _handleDefaultColor = LIGHT_HANDLE[0];
    _handleHoveredColor = LIGHT_HANDLE[1];
    _handlePressedColor = LIGHT_HANDLE[2];
    _recolor();
}

void TextEditMiniMapPseudoScrollbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _handle->resize(width() - _handleLeftMargin, _handle->height());
    _placeHandle();
}

// Draws nothing, so that the map's text stays visible under the bar; all that shows of the bar is
// the handle, a child widget.
void TextEditMiniMapPseudoScrollbar::paintEvent(QPaintEvent*)
{
}

void TextEditMiniMapPseudoScrollbar::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!_handle->geometry().contains(point)) {
        event->ignore(); // the mini-map takes it
        return;
    }
    _pressed = true;
    // Remembers where in the handle it was gripped, so it does not jump to the pointer: handle at
    // 40, press at 45, offset 5.
    _pressOffset = point.y() - _handle->y();
    _recolor();
    event->accept();
}

void TextEditMiniMapPseudoScrollbar::mouseMoveEvent(QMouseEvent* event)
{
    // This check stands ahead of the hover colouring, so a real scroll bar has to be set before
    // the handle reacts to moves at all.
    if (!_realScrollbar) {
        qWarning() << "TextEditMiniMapPseudoScrollbar: drag-n-drop does not work when realScrollbar is null";
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    if (!_pressed) {
        _hovered = _handle->geometry().contains(point);
        _recolor();
        return;
    }
    // The wanted top of the handle. Gripped at offset 5 and dragged to 65, d is 60; on a track of
    // 200 with a range of 0 to 50 a step is 4 pixels, so the target is 15. Past either end of the
    // track the target is the end of the range.
    const int d = point.y() - _pressOffset;
    const int track = _track();
    int target;
    if (d < 0) {
        target = _minimum;
    } else if (d > track) {
        target = _maximum;
    } else {
        // No track or no range means nothing to scroll, and the divisions below would have a zero
        // divisor.
        if (track == 0 || _minimum >= _maximum)
            return;
        const double g = double(track) / (_maximum - _minimum);
        if (std::abs(g) <= 1e-12)
            return;
        target = int(std::lround(d / g));
    }
    // Only the real bar is set. The handle follows when that bar reports its new value through
    // setvalue, so both keep the same rounded value.
    _realScrollbar->setValue(target);
}

void TextEditMiniMapPseudoScrollbar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    _pressed = false;
    // Worked out afresh, because hovering is not tracked during a drag and the pointer may have
    // ended up elsewhere.
    _hovered = _handle->geometry().contains(event->position().toPoint());
    _recolor();
}

void TextEditMiniMapPseudoScrollbar::leaveEvent(QEvent* event)
{
    if (!_pressed)
        _hovered = false;
    _recolor();
    QWidget::leaveEvent(event);
}

// --- Mini-map -----------------------------------------------------------------------------------

TextEditMiniMap::TextEditMiniMap(TextEdit* textEdit)
    : QWidget(textEdit)
    , _textEdit(textEdit)
{
    Q_ASSERT(textEdit);
    // paintEvent fills the background itself.
    setAutoFillBackground(false);
    _scrollbar = new TextEditMiniMapPseudoScrollbar(this);
    // Keeps the handle off the separator stripe, which is drawn at the left edge.
    _scrollbar->sethandleLeftMargin(_separatorWidth);
    connect(_scrollbar, &QObject::destroyed, this, &TextEditMiniMap::_onscrollbarDestroyed);
    _document = new QTextDocument(this);
    // The plain layout lays out only the lines that are drawn; the overview places them itself.
    _document->setDocumentLayout(new QPlainTextDocumentLayout(_document));
    _document->setDocumentMargin(2);
    QTextOption option = _document->defaultTextOption();
    // Unwrapped, a visible block is one line whatever the width of the map, so line number times
    // line height gives its place before it is laid out.
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(option.flags() | QTextOption::AddSpaceForLineAndParagraphSeparators);
    _document->setDefaultTextOption(option);
    connect(_document, &QObject::destroyed, this, &TextEditMiniMap::_ondocumentDestroyed);
    _syntaxHighlighter = new TextEditSyntaxHighlighter(_document);
    _syntaxHighlighter->settabWidth(2);
    connect(_syntaxHighlighter, &QObject::destroyed, this, &TextEditMiniMap::_onsyntaxHighlighterDestroyed);
    connect(textEdit->document(), &QTextDocument::contentsChange, this, &TextEditMiniMap::_onDocumentContentsChanged);
    connect(_document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TextEditMiniMap::_onDocumentSizeChanged);
    connect(_document, &QTextDocument::contentsChange, this, &TextEditMiniMap::_onOwnContentsChanged);
}

TextEditMiniMap::~TextEditMiniMap()
{
    // The editor may be half destroyed here (its children go in its base destructor): it is not
    // asked anything; its document's connection ends with this object.
    if (_syntaxHighlighter) {
        // Disconnected first, or the delete would run the slot and emit a change signal from an
        // object that is being destroyed.
        disconnect(_syntaxHighlighter, &QObject::destroyed, this, &TextEditMiniMap::_onsyntaxHighlighterDestroyed);
        delete _syntaxHighlighter;
        _syntaxHighlighter = nullptr;
    }
}

// The scroll bar, the document and the highlighter may each go before the map. These slots clear
// the pointers that the other methods test before use.
void TextEditMiniMap::_onscrollbarDestroyed(QObject*)
{
    _scrollbar = nullptr;
    Q_EMIT scrollbarChanged();
}

void TextEditMiniMap::_ondocumentDestroyed(QObject*)
{
    _document = nullptr;
    Q_EMIT documentChanged();
}

void TextEditMiniMap::_onsyntaxHighlighterDestroyed(QObject*)
{
    _syntaxHighlighter = nullptr;
    Q_EMIT syntaxHighlighterChanged();
}

void TextEditMiniMap::setseparatorWidth(int width)
{
    width = qMax(0, width);
    if (width == _separatorWidth)
        return;
    _separatorWidth = width;
    if (_scrollbar)
        _scrollbar->sethandleLeftMargin(width);
    update();
    Q_EMIT separatorWidthChanged();
}

void TextEditMiniMap::setbackgroundColor(const QColor& color)
{
    if (color == _backgroundColor)
        return;
    _backgroundColor = color;
    // paintEvent reads the colour from the palette, and the palette change itself brings the
    // repaint, so no update() is called.
    QPalette p = palette();
    p.setBrush(QPalette::All, backgroundRole(), QBrush(color));
    setPalette(p);
    Q_EMIT backgroundColorChanged();
}

void TextEditMiniMap::setseparatorColor(const QColor& color)
{
    if (color == _separatorColor)
        return;
    _separatorColor = color;
    update();
    Q_EMIT separatorColorChanged();
}

void TextEditMiniMap::setselectionColor(const QColor& color)
{
    if (color == _selectionColor)
        return;
    _selectionColor = color;
    // Each selection carries its own format, made with the colour of that time, so the existing
    // ones have to be recoloured.
    for (QAbstractTextDocumentLayout::Selection& selection : _selections)
        selection.format.setBackground(QBrush(color));
    update();
    Q_EMIT selectionColorChanged();
}

void TextEditMiniMap::setdefaultFont(const QFont& font)
{
    if (font == _defaultFont)
        return;
    _defaultFont = font;
    setFont(font);
    if (_document) {
        _document->setDefaultFont(font);
        // The layout counts its height in lines, which a new font need not change, so its size
        // signal may not come. The pixel height does change and is computed here.
        _onDocumentSizeChanged(_document->documentLayout()->documentSize());
    }
    Q_EMIT defaultFontChanged();
}

void TextEditMiniMap::settabWidth(int width)
{
    width = qMax(1, width);
    if (width == _tabWidth)
        return;
    _tabWidth = width;
    if (_syntaxHighlighter)
        _syntaxHighlighter->settabWidth(width);
    Q_EMIT tabWidthChanged();
}

void TextEditMiniMap::setrealScrollbar(QScrollBar* scrollbar)
{
    if (_scrollbar)
        _scrollbar->setrealScrollbar(scrollbar);
}

void TextEditMiniMap::setTheme(const SyntaxHighlighting::Theme& theme)
{
    const auto color = [&theme](SyntaxHighlighting::Theme::EditorColorRole role) {
        return QColor::fromRgba(theme.editorColor(role));
    };
    setbackgroundColor(color(SyntaxHighlighting::Theme::BackgroundColor));
    setseparatorColor(color(SyntaxHighlighting::Theme::Separator));
    setselectionColor(color(SyntaxHighlighting::Theme::TextSelection));
    _textColor = QColor::fromRgba(theme.textColor(SyntaxHighlighting::Theme::Normal));
    if (_scrollbar) {
        // Relies on setbackgroundColor having run above. A light background gets the dark handle:
        // white has lightness 255, black 0, and the switch is at 128.
        if (_backgroundColor.toHsl().lightness() >= 128)
            _scrollbar->useDarkTheme();
        else
            _scrollbar->useLightTheme();
    }
    if (_syntaxHighlighter)
        _syntaxHighlighter->setTheme(theme);
    update();
}

void TextEditMiniMap::setDefinition(const SyntaxHighlighting::Definition& definition)
{
    if (_syntaxHighlighter)
        _syntaxHighlighter->setDefinition(definition);
}

// The one line height used for placing, painting and hit-testing; these must agree, or clicks
// would land on other lines than those drawn.
double TextEditMiniMap::lineHeight() const
{
    return QFontMetricsF(_document ? _document->defaultFont() : font()).height();
}

double TextEditMiniMap::blockTop(const QTextBlock& block) const
{
    return block.firstLineNumber() * lineHeight();
}

void TextEditMiniMap::_onDocumentContentsChanged(int position, int charsRemoved, int charsAdded)
{
    if (!_document || !_textEdit)
        return;
    if (_copyPending)
        return; // the whole text is copied soon
    QTextDocument* source = _textEdit->document();
    const int sourceLength = source->characterCount() - 1;
    // The highlighting of the editor reports its formats as changes of equal length: the text
    // stays the same then.
    if (charsRemoved == charsAdded && charsAdded > 0 && _document->characterCount() == source->characterCount()) {
        // Returning here matters: otherwise each recolouring in the editor would delete and
        // reinsert the same text in the copy. Replacing "a" with "b" also has equal lengths, but
        // the texts differ and the edit goes on.
        if (charsAdded <= PIECE_COMPARISON_LIMIT ? textOf(source, position, charsAdded) == textOf(_document, position, charsAdded)
                                                 : source->toPlainText() == _document->toPlainText())
            return;
    }
    // Emptying the editor also comes this way, as 0 added characters cover a length of 0. The flag
    // is set because syncText does nothing without it.
    if (position == 0 && charsAdded >= sourceLength) {
        // A new text (a script opened): copied whole, at once.
        _copyPending = true;
        syncText();
    } else {
        // The copy still holds the old text while the source holds the new one. Replacing "cat" at
        // 4 by "horse" removes 4 to 7 from the copy, then inserts the five characters read from
        // the source at 4. Removal must come first for the positions to fit.
        const int end = _document->characterCount() - 1;
        QTextCursor cursor(_document);
        cursor.setPosition(qBound(0, position, end));
        if (charsRemoved > 0) {
            cursor.setPosition(qBound(0, position + charsRemoved, end), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (charsAdded > 0)
            cursor.insertText(textOf(source, position, charsAdded));
        if (_document->characterCount() != source->characterCount())
            _document->setPlainText(source->toPlainText()); // out of step: copy it all
    }
}

void TextEditMiniMap::syncText()
{
    if (!_copyPending)
        return;
    // paintEvent draws no text while this is set. The copy below builds new blocks, so folds made
    // in the old ones do not carry over.
    _copyPending = false;
    if (_textEdit && _document)
        _document->setPlainText(_textEdit->document()->toPlainText());
    update();
}

void TextEditMiniMap::_onOwnContentsChanged(int position, int charsRemoved, int charsAdded)
{
    // Repaint the lines of the change (new text or new colours), down to the bottom when lines
    // came or went.
    const QTextBlock first = _document->findBlock(position);
    // A position past the end gives an invalid block, which differs from the first one and so
    // leads to the larger repaint.
    const QTextBlock last = _document->findBlock(position + qMax(charsRemoved, charsAdded));
    // Uses the offset of the last paint, since that is where the lines are on the screen now.
    const double top = blockTop(first) - _scrollOffset;
    const int blocks = _document->blockCount();
    // The signal carries only character counts, so the previous block count is kept to notice
    // added or removed lines.
    const bool linesMoved = blocks != _blockCount;
    _blockCount = blocks;
    if (linesMoved || first != last)
        update(QRect(0, int(std::floor(top)), width(), height()));
    else
        update(QRect(0, int(std::floor(top)), width(), int(std::ceil(lineHeight())) + 1));
}

void TextEditMiniMap::_onDocumentSizeChanged(const QSizeF& size)
{
    // The plain layout measures the document in lines.
    _documentHeight = int(std::ceil(size.height() * lineHeight()));
    _resizeScrollbar();
    update();
}

void TextEditMiniMap::_resizeScrollbar()
{
    if (!_scrollbar)
        return;
    _scrollbar->move(0, 0);
    // A short text gets a bar that ends with it, so the handle does not travel into the empty
    // space below, but the bar is at least as high as the handle: text 200, handle 250, bar 250.
    if (_documentHeight < height())
        _scrollbar->resize(width(), qMax(_documentHeight, _scrollbar->handleHeight()));
    else
        _scrollbar->resize(size());
}

void TextEditMiniMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _resizeScrollbar();
}

void TextEditMiniMap::adjustScrollbarHandleHeight(double visibleLines)
{
    if (!_scrollbar)
        return;
    // Lines visible in the editor become pixels in the map: 40 lines at 3.5 make a handle of 140.
    const int height = qMax(0, int(std::lround(visibleLines * lineHeight())));
    if (height != _scrollbar->handleHeight())
        _scrollbar->sethandleHeight(height);
    _resizeScrollbar();
}

void TextEditMiniMap::updateSelection(bool hasSelection, int start, int end)
{
    // Tested before the list is cleared, so that removing a selection repaints too, while going
    // from none to none costs nothing.
    if (!_selections.isEmpty() || hasSelection)
        update();
    _selections.clear();
    if (hasSelection && _document) {
        QAbstractTextDocumentLayout::Selection selection;
        // The cursor belongs to the copy, not to the editor's document; the positions carry over
        // because both hold the same text.
        selection.cursor = QTextCursor(_document);
        const int last = _document->characterCount() - 1;
        selection.cursor.setPosition(qBound(0, start, last));
        selection.cursor.setPosition(qBound(0, end, last), QTextCursor::KeepAnchor);
        selection.format.setBackground(QBrush(_selectionColor));
        _selections.append(selection);
    }
}

void TextEditMiniMap::_afterFolding()
{
    // Measured from the line count directly, without waiting for the layout to report a size.
    // Callers have already checked the document.
    _documentHeight = int(std::ceil(_document->lineCount() * lineHeight()));
    _resizeScrollbar();
    update();
}

void TextEditMiniMap::foldBlockAtLine(int line)
{
    _foldOrUnfoldBlockAtLine(line, true);
}

void TextEditMiniMap::unfoldBlockAtLine(int line)
{
    _foldOrUnfoldBlockAtLine(line, false);
}

void TextEditMiniMap::_foldOrUnfoldBlockAtLine(int line, bool fold)
{
    if (!_document || !_syntaxHighlighter)
        return;
    // Order matters: the text is brought up to date, then pending highlighting is finished, and
    // only then is the block looked up and folded.
    syncText();
    _syntaxHighlighter->highlightPending();
    QTextBlock block = _document->findBlockByLineNumber(line);
    if (block.isValid()) {
        if (fold)
            _syntaxHighlighter->foldBlock(block);
        else
            _syntaxHighlighter->unfoldBlock(block);
    }
    _afterFolding();
}

void TextEditMiniMap::foldAll()
{
    if (!_document || !_syntaxHighlighter)
        return;
    syncText();
    _syntaxHighlighter->highlightPending();
    // Goes through every block, hidden ones included, so that folds nested in a folded one are
    // reached as well.
    for (QTextBlock block = _document->firstBlock(); block.isValid(); block = block.next()) {
        if (_syntaxHighlighter->isFoldable(block)) {
            _syntaxHighlighter->foldBlock(block);
            if (!block.isValid())
                break;
        }
    }
    _afterFolding();
}

void TextEditMiniMap::unfoldAll()
{
    if (!_document)
        return;
    for (QTextBlock block = _document->firstBlock(); block.isValid(); block = block.next()) {
        // Resets each block instead of undoing fold by fold; -1 is the state of a block that was
        // never given one. No highlighter is needed for this.
        block.setUserState(-1);
        TextEditSyntaxHighlighter::showBlock(block);
    }
    _afterFolding();
}

double TextEditMiniMap::_computeScrollOffset() const
{
    if (!_textEdit || !_scrollbar || _documentHeight <= height())
        return 0;
    const QTextBlock block = _document->findBlockByNumber(_textEdit->firstVisibleBlockNumber());
    if (!block.isValid())
        return 0;
    return blockTop(block) - _scrollbar->handlePosition();
}

void TextEditMiniMap::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().brush(backgroundRole()).color());
    if (_document && !_copyPending) {
        // Stored for mousePressEvent and _onOwnContentsChanged, which have to work with what was
        // last drawn.
        _scrollOffset = _computeScrollOffset();
        const double line = lineHeight();
        QAbstractTextDocumentLayout* layout = _document->documentLayout();
        painter.setPen(_textColor.isValid() ? _textColor : palette().text().color());
        painter.setClipRect(area);
        const int firstLine = qMax(0, int(std::floor((area.top() + _scrollOffset) / line)));
        QTextBlock block = _document->findBlockByLineNumber(firstLine);
        for (; block.isValid(); block = block.next()) {
            if (!block.isVisible())
                continue;
            const double top = blockTop(block) - _scrollOffset;
            if (top > area.bottom())
                break;
            layout->blockBoundingRect(block); // lays the line out
            QTextLayout* textLayout = block.layout();
            if (!textLayout)
                continue;
            QList<QTextLayout::FormatRange> ranges;
            const int blockStart = block.position();
            const int blockEnd = blockStart + block.length();
            for (const QAbstractTextDocumentLayout::Selection& selection : std::as_const(_selections)) {
                // Cuts the selection to this block and makes it relative to the block's start:
                // selection 95 to 130 in a block from 100 to 120 becomes start 0, length 20.
                const int start = qMax(selection.cursor.selectionStart(), blockStart);
                const int end = qMin(selection.cursor.selectionEnd(), blockEnd);
                if (start < end)
                    ranges.append({start - blockStart, end - start, selection.format});
            }
            textLayout->draw(&painter, QPointF(0, top), ranges, area);
        }
    }
    // Painted last, so that no text covers the stripe.
    if (_separatorWidth > 0)
        painter.fillRect(QRect(0, area.top(), _separatorWidth, area.height()), _separatorColor);
}

void TextEditMiniMap::mousePressEvent(QMouseEvent* event)
{
    if (!_textEdit || !_document)
        return;
    const double y = std::lround(event->position().y()) + _scrollOffset;
    QTextBlock block = _document->findBlockByLineNumber(qMax(0, int(std::floor(y / lineHeight()))));
    if (!block.isValid())
        block = _document->lastBlock();
    _textEdit->centerViewOnLineNumber(block.blockNumber());
}

void TextEditMiniMap::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // An ignored event goes on to the parent widget, which is the editor given to the
        // constructor.
        event->ignore(); // the editor zooms
        return;
    }
    if (_textEdit)
        _textEdit->doWheelEvent(event);
}
