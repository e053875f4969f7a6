#pragma once

#include <QtGlobal>

class QMouseEvent;
class QQuickItem;

// Counts a series of clicks (releases) on one item: 1 for a single click, 2 for a double, 3 for
// a triple and so on, following the platform's double-click interval and distance; a release
// outside the item ends the series (0).
class ZkQuickClick
{
public:
    ZkQuickClick();

    // Called on every mouse release, after the control's own handling.
    int clickNumber(const QMouseEvent* event, const QQuickItem* item);

    static int clickInterval() { return _CLICK_INTERVAL; }
    static int clickDistanceSquared() { return _CLICK_DISTANCE_SQUARED; }

private:
    static int _CLICK_INTERVAL;
    static int _CLICK_DISTANCE_SQUARED;

    int _count = 0;
    double _lastSceneX = 0;
    double _lastSceneY = 0;
    quint64 _lastTimestamp = 0;
};
