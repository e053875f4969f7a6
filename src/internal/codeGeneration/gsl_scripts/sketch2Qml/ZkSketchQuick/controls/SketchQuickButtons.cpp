/*
 * Gives four Qt Quick Templates buttons the same two additions: they can take focus when pressed,
 * and they react to Return and Enter as they do to Space. Each class routes its key presses and
 * releases through one shared function, with a lambda that calls the base class handler. Since a
 * substituted Space makes the base class emit pressed as well, a press by key reaches _onPressed
 * just like a press by mouse. The classes share no state: each object has its own focus flag.
 */
#include "SketchQuickButtons.h"

#include <QKeyEvent>

void SketchButtonKeys::forward(QKeyEvent* event, const std::function<void(QKeyEvent*)>& handler)
{
    Q_ASSERT(event);
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        handler(event);
        return;
    }
    // The event type is copied, so a press stays a press and a release stays a release. The
    // substitute is marked as not auto-repeated even when the original comes from a key held down.
    QKeyEvent space(event->type(), Qt::Key_Space, event->modifiers(), QString(), false, 1);
    handler(&space);
    // The handler answers on the substitute, a separate object on the stack, so its acceptance has
    // to be carried over to the original.
    if (space.isAccepted())
        event->accept();
}

SketchQuickButton::SketchQuickButton(QQuickItem* parent) : QQuickButton(parent)
{
    connect(this, &QQuickAbstractButton::pressed, this, &SketchQuickButton::_onPressed);
}

SketchQuickButton::~SketchQuickButton()
{
    // Cut before the base destructors run, so that a pressed signal raised there can't call a slot
    // of the part already destroyed.
    disconnect(this, &QQuickAbstractButton::pressed, this, &SketchQuickButton::_onPressed);
}

void SketchQuickButton::setactiveFocusOnPress(bool value)
{
    // Staying silent on an equal value keeps two properties bound to each other from notifying
    // back and forth.
    if (value == _activeFocusOnPress)
        return;
    _activeFocusOnPress = value;
    Q_EMIT activeFocusOnPressChanged();
}

void SketchQuickButton::_onPressed()
{
    // forceActiveFocus also gives focus to the enclosing focus scopes, which setting the focus
    // property alone wouldn't do.
    if (_activeFocusOnPress)
        forceActiveFocus();
}

void SketchQuickButton::keyPressEvent(QKeyEvent* event)
{
    // The qualified call ends the chain: a plain keyPressEvent(e) would dispatch back to this
    // override and recurse without end.
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyPressEvent(e); });
}

void SketchQuickButton::keyReleaseEvent(QKeyEvent* event)
{
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyReleaseEvent(e); });
}

SketchQuickCheckBox::SketchQuickCheckBox(QQuickItem* parent) : QQuickCheckBox(parent)
{
    connect(this, &QQuickAbstractButton::pressed, this, &SketchQuickCheckBox::_onPressed);
}

SketchQuickCheckBox::~SketchQuickCheckBox()
{
    disconnect(this, &QQuickAbstractButton::pressed, this, &SketchQuickCheckBox::_onPressed);
}

void SketchQuickCheckBox::setactiveFocusOnPress(bool value)
{
    if (value == _activeFocusOnPress)
        return;
    _activeFocusOnPress = value;
    Q_EMIT activeFocusOnPressChanged();
}

void SketchQuickCheckBox::_onPressed()
{
    if (_activeFocusOnPress)
        forceActiveFocus();
}

void SketchQuickCheckBox::keyPressEvent(QKeyEvent* event)
{
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyPressEvent(e); });
}

void SketchQuickCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    // The template button clicks on release, so Return translated on the press alone would leave
    // the button held down.
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyReleaseEvent(e); });
}

SketchQuickRadioButton::SketchQuickRadioButton(QQuickItem* parent) : QQuickRadioButton(parent)
{
    connect(this, &QQuickAbstractButton::pressed, this, &SketchQuickRadioButton::_onPressed);
}

SketchQuickRadioButton::~SketchQuickRadioButton()
{
    disconnect(this, &QQuickAbstractButton::pressed, this, &SketchQuickRadioButton::_onPressed);
}

void SketchQuickRadioButton::setactiveFocusOnPress(bool value)
{
    if (value == _activeFocusOnPress)
        return;
    _activeFocusOnPress = value;
    Q_EMIT activeFocusOnPressChanged();
}

void SketchQuickRadioButton::_onPressed()
{
    if (_activeFocusOnPress)
        forceActiveFocus();
}

void SketchQuickRadioButton::keyPressEvent(QKeyEvent* event)
{
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyPressEvent(e); });
}

void SketchQuickRadioButton::keyReleaseEvent(QKeyEvent* event)
{
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyReleaseEvent(e); });
}

SketchQuickTabButton::SketchQuickTabButton(QQuickItem* parent) : QQuickTabButton(parent)
{
    connect(this, &QQuickAbstractButton::pressed, this, &SketchQuickTabButton::_onPressed);
}

SketchQuickTabButton::~SketchQuickTabButton()
{
    disconnect(this, &QQuickAbstractButton::pressed, this, &SketchQuickTabButton::_onPressed);
}

void SketchQuickTabButton::setactiveFocusOnPress(bool value)
{
    if (value == _activeFocusOnPress)
        return;
    _activeFocusOnPress = value;
    Q_EMIT activeFocusOnPressChanged();
}

void SketchQuickTabButton::_onPressed()
{
    // The flag is read at press time: a change counts from the next press on and doesn't take away
    // focus already held.
    if (_activeFocusOnPress)
        forceActiveFocus();
}

void SketchQuickTabButton::keyPressEvent(QKeyEvent* event)
{
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyPressEvent(e); });
}

void SketchQuickTabButton::keyReleaseEvent(QKeyEvent* event)
{
    SketchButtonKeys::forward(event, [this](QKeyEvent* e) { QQuickAbstractButton::keyReleaseEvent(e); });
}
