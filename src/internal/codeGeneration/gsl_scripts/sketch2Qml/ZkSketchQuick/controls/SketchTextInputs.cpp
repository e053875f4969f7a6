/*
 * Turns focus, text and key events into the editing behaviour of the two inputs. The key handlers
 * act first and then pass most events on to a Qt base class, so their order decides what QML
 * handlers see: the cancel flag goes up before focus is dropped, because handlers of the lost
 * focus read it. The field lowers its flag within the same key release, while the area keeps its
 * flag up until editingFinished or a write from QML.
 */
#include "SketchTextInputs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <QtQuick/private/qquicktextedit_p_p.h>

namespace {

// Defines the setter of one switch by pasting its name: escapeToCancel yields setescapeToCancel,
// which works on _escapeToCancel and emits escapeToCancelChanged. Writing the current value
// returns without a signal, so mutually bound QML properties settle.
#define SKETCH_TEXT_SWITCH(Class, name)                                                                                \
    void Class::set##name(bool value)                                                                                  \
    {                                                                                                                  \
        if (value == _##name)                                                                                          \
            return;                                                                                                    \
        _##name = value;                                                                                               \
        emit name##Changed();                                                                                          \
    }

bool isReturnOrEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isPlainPaste(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    return m.testFlag(Qt::ShiftModifier) && m.testFlag(Qt::ControlModifier) && event->key() == Qt::Key_V;
}

// The document stays owned by the edit, so callers must not delete it. The null checks are asserts
// and vanish in release builds.
QTextDocument* documentOf(QQuickTextEdit* edit)
{
    QQuickTextDocument* quickDocument = edit->textDocument();
    Q_ASSERT_X(quickDocument, "SketchTextArea", "qquickTextDocument");
    QTextDocument* document = quickDocument->textDocument();
    Q_ASSERT_X(document, "SketchTextArea", "textDocument");
    return document;
}

} // namespace

// ---- Field ----

SketchTextField::SketchTextField(QQuickItem* parent) : QQuickTextField(parent)
{
    connect(this, &QQuickItem::activeFocusChanged, this, &SketchTextField::_onActiveFocusChanged);
    connect(this, &QQuickTextInput::textChanged, this, &SketchTextField::_onTextChanged);
}

SketchTextField::~SketchTextField()
{
    // Disconnecting here keeps signals emitted during base class teardown from reaching slots of
    // the already destroyed derived part.
    disconnect(this, &QQuickItem::activeFocusChanged, this, &SketchTextField::_onActiveFocusChanged);
    disconnect(this, &QQuickTextInput::textChanged, this, &SketchTextField::_onTextChanged);
}

SKETCH_TEXT_SWITCH(SketchTextField, escapeToCancel)
SKETCH_TEXT_SWITCH(SketchTextField, loseFocusOnCanceledOrAccepted)
SKETCH_TEXT_SWITCH(SketchTextField, selectAllOnActiveFocus)
SKETCH_TEXT_SWITCH(SketchTextField, resetCursorPositionToStartOnFocusLost)

void SketchTextField::_setCanceled(bool value)
{
    if (value == _isCanceled)
        return;
    _isCanceled = value;
    emit isCanceledChanged();
}

void SketchTextField::_onActiveFocusChanged()
{
    if (hasActiveFocus()) {
        if (_selectAllOnActiveFocus)
            selectAll();
    } else if (_resetCursorPositionToStartOnFocusLost) {
        // Moving the cursor to 0 also clears the selection that selectAll() made when focus
        // arrived.
        setCursorPosition(0);
    }
}

// Covers text assigned while the field is not being edited, for example by a binding. The focus
// test keeps the cursor from jumping to 0 while the user types.
void SketchTextField::_onTextChanged()
{
    if (!hasActiveFocus() && _resetCursorPositionToStartOnFocusLost)
        setCursorPosition(0);
}

void SketchTextField::componentComplete()
{
    QQuickTextField::componentComplete();
    // Text set during creation gets the same cursor reset as a later change.
    _onTextChanged();
}

void SketchTextField::keyPressEvent(QKeyEvent* event)
{
    Q_ASSERT_X(event, "SketchTextField", "event");
    // Focus goes before the base class sees the key, so handlers of the focus loss run ahead of
    // those for accepted, which the base class emits for valid input.
    if (isReturnOrEnter(event) && _loseFocusOnCanceledOrAccepted)
        setFocus(false);
    QQuickTextInput::keyPressEvent(event);
}

void SketchTextField::keyReleaseEvent(QKeyEvent* event)
{
    Q_ASSERT_X(event, "SketchTextField", "event");
    if (_escapeToCancel && event->key() == Qt::Key_Escape) {
        // The flag is up only while focus is being dropped. Handlers called directly from
        // setFocus(false) read isCanceled as true; code that runs later, such as a queued call,
        // finds it false again. Without the focus switch, QML sees just the two change signals.
        _setCanceled(true);
        if (_loseFocusOnCanceledOrAccepted)
            setFocus(false);
        _setCanceled(false);
    }
    QQuickItem::keyReleaseEvent(event);
}

// ---- Area ----

SketchTextArea::SketchTextArea(QQuickItem* parent) : QQuickTextArea(parent)
{
    connect(this, &QQuickItem::activeFocusChanged, this, &SketchTextArea::_onActiveFocusChanged);
    connect(this, &QQuickTextEdit::editingFinished, this, &SketchTextArea::_resetCanceling);
}

SketchTextArea::~SketchTextArea()
{
    disconnect(this, &QQuickItem::activeFocusChanged, this, &SketchTextArea::_onActiveFocusChanged);
    disconnect(this, &QQuickTextEdit::editingFinished, this, &SketchTextArea::_resetCanceling);
}

SKETCH_TEXT_SWITCH(SketchTextArea, escapeToCancel)
SKETCH_TEXT_SWITCH(SketchTextArea, loseFocusOnCanceledOrAccepted)
SKETCH_TEXT_SWITCH(SketchTextArea, isCanceling)
SKETCH_TEXT_SWITCH(SketchTextArea, tabChangesFocus)
SKETCH_TEXT_SWITCH(SketchTextArea, selectAllOnActiveFocus)
#undef SKETCH_TEXT_SWITCH

void SketchTextArea::setindentWidth(double width)
{
    // The comparison is relative, so a rounding difference does not touch the document: 40.0 and
    // 40.00000000000001 count as equal.
    if (qFuzzyCompare(width, _indentWidth))
        return;
    _indentWidth = width;
    _updateDocumentIndentWidth();
    emit indentWidthChanged();
}

void SketchTextArea::_updateDocumentIndentWidth()
{
    // A width set during creation is only stored; componentComplete() calls this again and applies
    // it.
    if (!isComponentComplete())
        return;
    documentOf(this)->setIndentWidth(_indentWidth);
}

void SketchTextArea::componentComplete()
{
    QQuickTextArea::componentComplete();
    _updateDocumentIndentWidth();
}

void SketchTextArea::_onActiveFocusChanged()
{
    if (_selectAllOnActiveFocus && hasActiveFocus())
        selectAll();
}

// Ends the cancel phase once the edit has finished. It signals only if a cancel was under way, so
// an ordinary end of editing emits nothing.
void SketchTextArea::_resetCanceling()
{
    if (_isCanceling) {
        _isCanceling = false;
        emit isCancelingChanged();
    }
}

void SketchTextArea::refreshCursor(bool emitCursorRectangleChanged)
{
    // Handlers of the signal run before the cursor item is placed, so the geometry below is read
    // after their changes.
    if (emitCursorRectangleChanged)
        emit cursorRectangleChanged();
    // The item exists only while the edit has a cursor delegate instance; reaching it needs Qt's
    // private API. Its width is left to the delegate.
    QQuickItem* cursor = QQuickTextEditPrivate::get(this)->cursorItem;
    if (cursor == nullptr)
        return;
    const QRectF r = cursorRectangle();
    cursor->setX(r.x());
    cursor->setY(r.y());
    cursor->setHeight(r.height());
}

// Accepts Tab and Backtab, the key Qt reports for Shift+Tab. With Control or Alt held, or with
// tabChangesFocus off, the key stays an ordinary one for the base class.
bool SketchTextArea::_isFocusTab(const QKeyEvent* event) const
{
    const Qt::KeyboardModifiers m = event->modifiers();
    return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && !m.testFlag(Qt::ControlModifier)
           && !m.testFlag(Qt::AltModifier) && _tabChangesFocus;
}

void SketchTextArea::keyPressEvent(QKeyEvent* event)
{
    Q_ASSERT_X(event, "SketchTextArea", "event");
    if (_isFocusTab(event)) {
        // Left unaccepted, the key can reach Qt Quick's focus navigation; the base class would
        // insert a tab character instead.
        event->ignore();
        return;
    }
    if (isPlainPaste(event) && canPaste()) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        Q_ASSERT_X(clipboard, "SketchTextArea", "clipboard");
        QTextCursor cursor(documentOf(this));
        // The selection is rebuilt on a separate cursor because insertText() replaces what its
        // cursor has selected. With selection 2 to 5, the anchor is 2 and the position 5, so three
        // characters give way to the pasted text.
        if (selectionStart() != selectionEnd()) {
            cursor.setPosition(selectionStart());
            cursor.setPosition(selectionEnd(), QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(cursorPosition());
        }
        // The edit block makes removing the selection and inserting the text one undo step.
        cursor.beginEditBlock();
        cursor.insertText(clipboard->text());
        cursor.endEditBlock();
        event->ignore();
        return;
    }
    QQuickTextEdit::keyPressEvent(event);
}

void SketchTextArea::keyReleaseEvent(QKeyEvent* event)
{
    Q_ASSERT_X(event, "SketchTextArea", "event");
    // Releases of the keys handled on press are kept from the base class too.
    if (_isFocusTab(event) || isPlainPaste(event)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape && _escapeToCancel) {
        // The flag must be up before setFocus(false), whose editingFinished lowers it through
        // _resetCanceling(). If focus is kept, it stays up after canceled() until editing finishes
        // or QML writes it.
        if (!_isCanceling) {
            _isCanceling = true;
            emit isCancelingChanged();
        }
        if (_loseFocusOnCanceledOrAccepted)
            setFocus(false);
        emit canceled();
    }
    QQuickTextEdit::keyReleaseEvent(event);
}
