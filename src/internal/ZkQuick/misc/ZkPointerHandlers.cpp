/*
 * Changes which events Qt's tap and wheel handlers want by overriding wantsPointerEvent; the hover
 * handler adds no behaviour.
 */
#include "ZkPointerHandlers.h"

#include <QWheelEvent>

#include "qtprivate/ZkQuickSinglePointHandlerShim.h"

ZkTapHandler::ZkTapHandler(QQuickItem* parent)
    : QQuickTapHandler(parent)
{
}

void ZkTapHandler::setautofix(bool value)
{
    if (value == _autofix)
        return;
    _autofix = value;
    Q_EMIT autofixChanged();
}

bool ZkTapHandler::wantsPointerEvent(QPointerEvent* event)
{
    // An event that fails this general check leaves the tracked point alone.
    if (!QQuickPointerDeviceHandler::wantsPointerEvent(event))
        return false;
    const int tracked = ZkQuickSinglePointHandlerShim::trackedPointId(this);
    // An id of -1 means no point is tracked. If point 3 is tracked and the event carries only
    // point 4, the handler is reset and then judges the event afresh.
    if (_autofix && tracked != -1) {
        bool present = false;
        for (const QEventPoint& point : event->points())
            present = present || point.id() == tracked;
        if (!present)
            ZkQuickSinglePointHandlerShim::reset(this);
    }
    return QQuickTapHandler::wantsPointerEvent(event);
}

ZkWheelHandler::ZkWheelHandler(QQuickItem* parent)
    : QQuickWheelHandler(parent)
{
}

bool ZkWheelHandler::wantsPointerEvent(QPointerEvent* event)
{
    if (!event || event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!acceptedDevices().testFlag(QInputDevice::DeviceType::TouchPad) && wheel->source() != Qt::MouseEventNotSynthesized)
        return false;
    // An active handler still needs events without movement, such as the one that ends a scroll.
    if (!active() && wheel->angleDelta().isNull() && wheel->pixelDelta().isNull())
        return false;
    if (event->pointCount() < 1)
        return false;
    const QEventPoint& point = event->point(0);
    // Calls the device handler's check directly, because QQuickWheelHandler's own version would
    // apply the orientation test.
    if (QQuickPointerDeviceHandler::wantsPointerEvent(event) && wantsEventPoint(event, point) && parentContains(point)) {
        setPointId(point.id());
        return true;
    }
    return false;
}

ZkHoverHandler::ZkHoverHandler(QQuickItem* parent)
    : QQuickHoverHandler(parent)
{
}
