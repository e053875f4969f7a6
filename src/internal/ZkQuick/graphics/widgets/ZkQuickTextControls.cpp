#include "ZkQuickTextControls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <QtQuick/private/qquickevents_p_p.h>

#include "qtprivate/ZkQuickMouseEventShim.h"

namespace {

// Emits clicked, doubleClicked or tripleClicked for click numbers 1 to 3.
template <typename Control>
void emitClick(Control* control, int number, const QMouseEvent* event)
{
    if (number < 1 || number > 3)
        return;
    QQuickMouseEvent mouse;
    ZkQuickMouseEventShim::fill(mouse, event, event->position());
    if (number == 1)
        Q_EMIT control->clicked(&mouse);
    else if (number == 2)
        Q_EMIT control->doubleClicked(&mouse);
    else
        Q_EMIT control->tripleClicked(&mouse);
}

} // namespace

ZkQuickTextField::ZkQuickTextField(QQuickItem* parent)
    : QQuickTextField(parent)
{
}

void ZkQuickTextField::mouseReleaseEvent(QMouseEvent* event)
{
    QQuickTextField::mouseReleaseEvent(event);
    emitClick(this, _click.clickNumber(event, this), event);
}

ZkQuickTextArea::ZkQuickTextArea(QQuickItem* parent)
    : QQuickTextArea(parent)
{
}

void ZkQuickTextArea::settabChangesFocus(bool value)
{
    if (value == _tabChangesFocus)
        return;
    _tabChangesFocus = value;
    Q_EMIT tabChangesFocusChanged();
}

void ZkQuickTextArea::setindentWidth(qreal value)
{
    if (qFuzzyCompare(value, _indentWidth))
        return;
    _indentWidth = value;
    if (isComponentComplete())
        _updateDocumentIndentWidth();
    Q_EMIT indentWidthChanged();
}

void ZkQuickTextArea::componentComplete()
{
    QQuickTextArea::componentComplete();
    _updateDocumentIndentWidth();
}

void ZkQuickTextArea::_updateDocumentIndentWidth()
{
    QQuickTextDocument* quickDocument = textDocument();
    Q_ASSERT(quickDocument && quickDocument->textDocument());
    if (quickDocument && quickDocument->textDocument())
        quickDocument->textDocument()->setIndentWidth(_indentWidth);
}

void ZkQuickTextArea::mouseReleaseEvent(QMouseEvent* event)
{
    QQuickTextArea::mouseReleaseEvent(event);
    emitClick(this, _click.clickNumber(event, this), event);
}

bool ZkQuickTextArea::_isFocusTab(const QKeyEvent* event) const
{
    return _tabChangesFocus && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool ZkQuickTextArea::_isPlainPaste(const QKeyEvent* event)
{
    return event->key() == Qt::Key_V && (event->modifiers() & Qt::ShiftModifier) && (event->modifiers() & Qt::ControlModifier);
}

void ZkQuickTextArea::keyPressEvent(QKeyEvent* event)
{
    if (_isFocusTab(event)) {
        event->ignore();
        return;
    }
    if (_isPlainPaste(event)) {
        if (canPaste()) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            QTextDocument* document = textDocument() ? textDocument()->textDocument() : nullptr;
            Q_ASSERT(clipboard && document);
            if (clipboard && document) {
                QTextCursor cursor(document);
                if (selectionStart() != selectionEnd()) {
                    cursor.setPosition(selectionStart());
                    cursor.setPosition(selectionEnd(), QTextCursor::KeepAnchor);
                } else {
                    cursor.setPosition(cursorPosition());
                }
                cursor.beginEditBlock();
                cursor.insertText(clipboard->text());
                cursor.endEditBlock();
            }
        }
        event->ignore();
        return;
    }
    QQuickTextArea::keyPressEvent(event);
}

void ZkQuickTextArea::keyReleaseEvent(QKeyEvent* event)
{
    if (_isFocusTab(event) || _isPlainPaste(event)) {
        event->ignore();
        return;
    }
    QQuickTextArea::keyReleaseEvent(event);
}
