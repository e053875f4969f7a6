/*
 * Draws line numbers and fold markers beside the editor and turns mouse actions there into line
 * selections and folding. Painting takes block positions from the editor each time, so scrolling
 * needs no state here. Mouse moves store the hovered fold for the next paint, and a press in the
 * number column stores the anchor that later moves extend into a selection. The width of the fold
 * icons also sets where numbers end and where clicks count as folding, so updateIcons affects
 * layout and hit testing as well as looks.
 */
#include "ui/qwidgets/texteditlinenumberarea.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

#include "ui/qwidgets/textedit.h"
#include "ui/qwidgets/texteditsyntaxhighlighter.h"

TextEditLineNumberArea::TextEditLineNumberArea(TextEdit* textEdit)
    : QWidget(textEdit)
    , _textEdit(textEdit)
{
    Q_ASSERT(textEdit);
    // Without tracking, move events arrive only while a button is held, and hovering could not
    // light a fold.
    setMouseTracking(true);
    connect(_textEdit, &QObject::destroyed, this, &TextEditLineNumberArea::_onTextEditDestroyed);
}

TextEditLineNumberArea::~TextEditLineNumberArea()
{
    if (_textEdit)
        disconnect(_textEdit, &QObject::destroyed, this, &TextEditLineNumberArea::_onTextEditDestroyed);
}

void TextEditLineNumberArea::_onTextEditDestroyed()
{
    // Handlers that reach the editor test this pointer first, so clearing it turns them into
    // no-ops.
    _textEdit = nullptr;
}

// The extra statement runs after the field is stored and before the repaint and signal. The icon
// colour relies on this order: updateIcons reads the field while redrawing both pixmaps.
#define ARBELO_COLOR_SETTER(name, extra)                                                                              \
    void TextEditLineNumberArea::set##name(const QColor& value)                                                        \
    {                                                                                                                  \
        if (value == _##name)                                                                                          \
            return;                                                                                                    \
        _##name = value;                                                                                               \
        extra;                                                                                                         \
        update();                                                                                                      \
        Q_EMIT name##Changed();                                                                                        \
    }

// The palette must follow the field because paintEvent fills the background from the palette.
ARBELO_COLOR_SETTER(backgroundColor, {
    QPalette p = palette();
    p.setBrush(QPalette::All, backgroundRole(), QBrush(value));
    setPalette(p);
})
ARBELO_COLOR_SETTER(separatorColor, {})
ARBELO_COLOR_SETTER(codeFoldingBackgroundColor, {})
ARBELO_COLOR_SETTER(codeFoldingIconColor, updateIcons(_expandedFoldIcon.width()))
ARBELO_COLOR_SETTER(lineNumberColor, {})
ARBELO_COLOR_SETTER(currentLineNumberColor, {})
#undef ARBELO_COLOR_SETTER

void TextEditLineNumberArea::setseparatorWidth(int value)
{
    // Clamping comes before the comparison, so setting -3 when the width is already 0 emits
    // nothing.
    value = qMax(0, value);
    if (value == _separatorWidth)
        return;
    _separatorWidth = value;
    update();
    Q_EMIT separatorWidthChanged();
}

void TextEditLineNumberArea::updateIcons(int size)
{
    // A pixmap of size 0 is null and cannot be painted on, hence at least one pixel.
    const int s = qMax(size, 1);
    const auto draw = [this, s](const QList<QPointF>& points) {
        QPixmap pixmap(s, s);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(_codeFoldingIconColor);
        painter.setBrush(_codeFoldingIconColor);
        painter.drawPolygon(QPolygonF(points));
        return pixmap;
    };
    const double d = s;
    // For size 12 the expanded icon is (0,3), (11,3), (6,9), pointing down; the folded one is
    // (3,0), (3,11), (9,6), pointing right.
    _expandedFoldIcon = draw({QPointF(0, d / 4), QPointF(d - 1, d / 4), QPointF(d / 2, 3 * d / 4)});
    _foldedFoldIcon = draw({QPointF(d / 4, 0), QPointF(d / 4, d - 1), QPointF(3 * d / 4, d / 2)});
    update();
}

QSize TextEditLineNumberArea::sizeHint() const
{
    return QSize(_textEdit ? _textEdit->lineNumberAreaWidth() : 0, 0);
}

bool TextEditLineNumberArea::_inMarkerColumn(int x) const
{
    // With a width of 50 and an icon of 12, the column starts at x = 34.
    return x >= width() - _expandedFoldIcon.width() - 4;
}

void TextEditLineNumberArea::paintEvent(QPaintEvent* event)
{
    if (!_textEdit)
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().brush(backgroundRole()).color());
    if (_separatorWidth > 0)
        painter.fillRect(QRect(width() - _separatorWidth, area.top(), _separatorWidth, area.height()), _separatorColor);
    const QTextCursor cursor = _textEdit->textCursor();
    int firstCurrent = cursor.blockNumber();
    int lastCurrent = firstCurrent;
    // A selection marks its whole range of lines as current, including the line on which it ends,
    // even at that line's start.
    if (cursor.hasSelection()) {
        firstCurrent = _textEdit->document()->findBlock(cursor.selectionStart()).blockNumber();
        lastCurrent = _textEdit->document()->findBlock(cursor.selectionEnd()).blockNumber();
    }
    TextEditSyntaxHighlighter* highlighter = _textEdit->syntaxHighlighter();
    const QFontMetricsF metrics(font());
    const double zeroWidth = metrics.boundingRect(QStringLiteral("0")).width();
    const int iconWidth = _expandedFoldIcon.width();
    // Numbers are right-aligned in what the icon, the gaps and the separator leave: width 60, icon
    // 12, zero width 8 and separator 1 give 60 - (12 + 2 + 4 + 1) = 41.
    const QRectF numbers(0, 0, width() - (iconWidth + 2 + zeroWidth / 2 + _separatorWidth), metrics.height());
    // These protected editor calls work because TextEdit declares this class a friend. Adding
    // contentOffset turns document coordinates into viewport ones.
    QTextBlock block = _textEdit->firstVisibleBlock();
    double top = _textEdit->blockBoundingGeometry(block).translated(_textEdit->contentOffset()).top();
    double bottom = top + _textEdit->blockBoundingRect(block).height();
    while (block.isValid() && top <= area.bottom()) {
        // Lines hidden by folding are skipped but still walked; they have no height, so the next
        // visible line follows directly.
        if (block.isVisible()) {
            if (bottom >= area.top()) {
                const bool current = block.blockNumber() >= firstCurrent && block.blockNumber() <= lastCurrent;
                painter.setPen(current ? _currentLineNumberColor : _lineNumberColor);
                painter.drawText(numbers.translated(0, top), Qt::AlignRight | Qt::AlignTop,
                                 QString::number(block.blockNumber() + 1));
            }
            // This is not limited by the area.top() test above, since the band of a hovered fold
            // can reach down into the repainted area from a line above it.
            if (highlighter && highlighter->isFoldable(block)) {
                const bool folded = block.userState() > 0;
                if (block.blockNumber() == _hoveredFoldBlockNumber) {
                    double foldBottom = bottom;
                    // An expanded fold is shaded to the bottom of its last block, or of the
                    // document if no end is found. With 16-pixel lines, a fold from top 20 ending
                    // three lines below is shaded from 20 to 84. A folded one shades just its own
                    // line.
                    if (!folded) {
                        QTextBlock end = highlighter->findFoldEnd(block);
                        if (!end.isValid())
                            end = _textEdit->document()->lastBlock();
                        const QRectF geometry = _textEdit->blockBoundingGeometry(end);
                        foldBottom = geometry.top() + _textEdit->contentOffset().y() + geometry.height();
                    }
                    painter.fillRect(QRect(width() - iconWidth - _separatorWidth - 2, int(top), iconWidth + 2,
                                           int(foldBottom - top)),
                                     _codeFoldingBackgroundColor);
                }
                // Centring uses the height of one text row, so on a wrapped line the icon stays
                // beside the first row.
                painter.drawPixmap(width() - 1 - iconWidth - _separatorWidth,
                                   int(top + (metrics.height() - _expandedFoldIcon.height()) / 2),
                                   folded ? _foldedFoldIcon : _expandedFoldIcon);
            }
        }
        block = block.next();
        top = bottom;
        bottom = top + _textEdit->blockBoundingRect(block).height();
    }
}

void TextEditLineNumberArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!_textEdit)
        return;
    const QPoint point = event->position().toPoint();
    QTextCursor line = _textEdit->cursorForPosition(QPoint(0, point.y()));
    // Reset first, so that leaving the marker column or reaching a line without a fold clears the
    // old highlight.
    _hoveredFoldBlockNumber = -1;
    setCursor(Qt::ArrowCursor);
    TextEditSyntaxHighlighter* highlighter = _textEdit->syntaxHighlighter();
    if (_inMarkerColumn(point.x()) && line.block().isValid() && highlighter) {
        // A line that is not foldable itself falls back to findFoldableBlock. mousePressEvent
        // picks its target the same way, so a click acts on the highlighted fold.
        const QTextBlock start =
            highlighter->isFoldable(line.block()) ? line.block() : highlighter->findFoldableBlock(line.block());
        if (start.isValid()) {
            _hoveredFoldBlockNumber = start.blockNumber();
            setCursor(Qt::PointingHandCursor);
        }
    }
    update();
    // The anchor is non-negative only if the press began in the number column, so a drag begun on
    // a marker selects nothing.
    if ((event->buttons() & Qt::LeftButton) && _selectionAnchor >= 0) {
        const int p = line.position();
        QTextCursor selection(_textEdit->document());
        // Visual navigation makes NextBlock step over hidden lines, so a folded region is selected
        // as a whole.
        selection.setVisualNavigation(true);
        selection.setPosition(_selectionAnchor);
        if (p < _selectionAnchor) {
            selection.movePosition(QTextCursor::NextBlock);
            selection.setPosition(p, QTextCursor::KeepAnchor);
        } else {
            selection.setPosition(p, QTextCursor::KeepAnchor);
            selection.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        }
        _textEdit->setTextCursor(selection);
    } else if (!(event->buttons() & Qt::LeftButton)) {
        // The first move without the left button ends the drag.
        _selectionAnchor = -1;
    }
    QWidget::mouseMoveEvent(event);
}

void TextEditLineNumberArea::mousePressEvent(QMouseEvent* event)
{
    _selectionAnchor = -1;
    if (_textEdit && event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        QTextCursor line = _textEdit->cursorForPosition(QPoint(0, point.y()));
        TextEditSyntaxHighlighter* highlighter = _textEdit->syntaxHighlighter();
        if (!_inMarkerColumn(point.x())) {
            line.setVisualNavigation(true);
            // On a wrapped line the click may land on a later row, so the cursor returns to the
            // block start before the anchor is taken.
            line.movePosition(QTextCursor::StartOfBlock);
            _selectionAnchor = line.position();
            line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            _textEdit->setTextCursor(line);
        } else if (highlighter) {
            const QTextBlock target =
                highlighter->isFoldable(line.block()) ? line.block() : highlighter->findFoldableBlock(line.block());
            if (target.isValid()) {
                // A positive user state marks a folded block, as in paintEvent.
                if (target.userState() > 0)
                    _textEdit->unfoldBlock(target);
                else
                    _textEdit->foldBlock(target);
                _textEdit->viewport()->update();
                update();
                _textEdit->updateScrollBars();
                // Folding may hide the line holding the text cursor; it then moves to the fold's
                // first line, which also drops the selection.
                if (!_textEdit->textCursor().block().isVisible()) {
                    QTextCursor cursor = _textEdit->textCursor();
                    cursor.setPosition(target.position());
                    _textEdit->setTextCursor(cursor);
                }
                // Folding can shift the lines, so the row under the pointer is looked up again
                // before the hand cursor is kept.
                const QTextCursor again = _textEdit->cursorForPosition(QPoint(0, point.y()));
                if (!again.block().isValid() || !highlighter->isFoldable(again.block()))
                    setCursor(Qt::ArrowCursor);
            }
        }
    }
    QWidget::mousePressEvent(event);
    // The base handler ignores the event, so accepting must come after it to keep the press from
    // reaching the editor.
    if (event->button() == Qt::LeftButton)
        event->accept();
}

void TextEditLineNumberArea::wheelEvent(QWheelEvent* event)
{
    if (_textEdit)
        _textEdit->doWheelEvent(event);
}

void TextEditLineNumberArea::leaveEvent(QEvent* event)
{
    // No move event follows once the pointer is outside, so the highlight has to be cleared here.
    _hoveredFoldBlockNumber = -1;
    update();
    QWidget::leaveEvent(event);
}
