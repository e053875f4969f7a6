#pragma once

class QMouseEvent;
class QPointF;
class QQuickMouseEvent;

// Construction of Qt Quick's QML mouse event (QQuickMouseEvent, Qt 6.4): a default-constructed
// event filled by reset(x, y, button, buttons, modifiers, isClick, wasHeld, flags), which also
// sets the source to Qt::MouseEventNotSynthesized and accepted to true. Newer Qt builds the
// same event through other private setters.
namespace ZkQuickMouseEventShim {

// Fills `target` from `event` at `position` (item coordinates): not a click, not held, no flags.
void fill(QQuickMouseEvent& target, const QMouseEvent* event, const QPointF& position);

} // namespace ZkQuickMouseEventShim
