/*
 * Loads a caller-owned QML mouse event from a QMouseEvent, which must not be null, taking the
 * coordinates from `position` instead of the event.
 */
#include "ZkQuickMouseEventShim.h"

#include <QMouseEvent>
#include <QtQuick/private/qquickevents_p_p.h>

namespace ZkQuickMouseEventShim {

void fill(QQuickMouseEvent& target, const QMouseEvent* event, const QPointF& position)
{
    target.reset(position.x(), position.y(), event->button(), event->buttons(), event->modifiers(), false, false, {});
}

} // namespace ZkQuickMouseEventShim
