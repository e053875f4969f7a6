#include "ZkQuickClick.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QStyleHints>

#include <cmath>

int ZkQuickClick::_CLICK_INTERVAL = 0;
int ZkQuickClick::_CLICK_DISTANCE_SQUARED = -1;

ZkQuickClick::ZkQuickClick()
{
    if (_CLICK_DISTANCE_SQUARED < 0) {
        QStyleHints* hints = QGuiApplication::styleHints();
        Q_ASSERT(hints);
        _CLICK_INTERVAL = hints->mouseDoubleClickInterval();
        const int distance = hints->mouseDoubleClickDistance();
        _CLICK_DISTANCE_SQUARED = distance * distance;
    }
}

int ZkQuickClick::clickNumber(const QMouseEvent* event, const QQuickItem* item)
{
    Q_ASSERT(event && item);
    if (!item->contains(event->position())) {
        _count = 0;
        return 0;
    }
    const QPointF scene = event->scenePosition();
    const float dx = float(scene.x() - _lastSceneX);
    const float dy = float(scene.y() - _lastSceneY);
    const long distanceSquared = std::lround(dx * dx + dy * dy);
    const bool continues = _count > 0 && event->timestamp() - _lastTimestamp < quint64(_CLICK_INTERVAL)
                        && distanceSquared < _CLICK_DISTANCE_SQUARED;
    _count = continues ? _count + 1 : 1;
    _lastSceneX = scene.x();
    _lastSceneY = scene.y();
    _lastTimestamp = event->timestamp();
    return _count;
}
