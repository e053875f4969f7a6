#include "document/system/cubicbezierutils.h"

#include <QMetaType>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>

namespace {
const int s_controlPointsMetaType = qRegisterMetaType<CubicBezierControlPoints>("CubicBezierControlPoints");
}

CubicBezierUtils::CubicBezierUtils(QObject* parent)
    : QObject(parent)
{
    Q_UNUSED(s_controlPointsMetaType)
}

QObject* CubicBezierUtils::qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine)
{
    Q_UNUSED(scriptEngine)
    return new CubicBezierUtils(engine);
}

CubicBezierControlPoints CubicBezierUtils::computeControlPoints(const QPointF& startPoint, const QPointF& endPoint,
                                                                bool horizontal)
{
    const double x1 = startPoint.x();
    const double y1 = startPoint.y();
    const double x2 = endPoint.x();
    const double y2 = endPoint.y();
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double ax = std::max(std::abs(dx) / 2, MINIMUM_CONTROL_DISTANCE);
    const double ay = std::max(std::abs(dy) / 2, MINIMUM_CONTROL_DISTANCE);
    // How far a backward curve reaches out beyond its ends: half the larger distance.
    const double m = std::max(ax, ay);
    if (horizontal) {
        if (dx >= 0)
            return {{x1 + ax, y1}, {x2 - ax, y2}};
        if (std::abs(dy) <= BACKWARD_THRESHOLD) {
            const double offset = dy > 0 ? LOOP_OFFSET : -LOOP_OFFSET;
            return {{x1 + m, y1 + offset}, {x2 - m, y2 + offset}};
        }
        const double sign = dy > 0 ? 1 : -1;
        return {{x1 + m, y1 + sign * ay}, {x2 - m, y2 - sign * ay}};
    }
    if (dy >= 0)
        return {{x1, y1 + ay}, {x2, y2 - ay}};
    if (std::abs(dx) <= BACKWARD_THRESHOLD) {
        const double offset = dx > 0 ? LOOP_OFFSET : -LOOP_OFFSET;
        return {{x1 + offset, y1 + m}, {x2 + offset, y2 - m}};
    }
    const double sign = dx > 0 ? 1 : -1;
    return {{x1 + sign * ax, y1 + m}, {x2 - sign * ax, y2 - m}};
}

namespace {
bool isLeftOrRightEdge(Qt::Edge edge)
{
    return edge == Qt::LeftEdge || edge == Qt::RightEdge;
}
} // namespace

CubicBezierControlPoints CubicBezierUtils::computeControlPoints(const QPointF& firstPoint, Qt::Edge firstEdge,
                                                                const QPointF& secondPoint, Qt::Edge secondEdge)
{
    const bool firstHorizontal = isLeftOrRightEdge(firstEdge);
    const bool secondHorizontal = isLeftOrRightEdge(secondEdge);
    if (firstHorizontal && secondHorizontal) {
        if (firstEdge == Qt::LeftEdge && secondEdge == Qt::RightEdge)
            return computeControlPoints(secondPoint, firstPoint, true);
        return computeControlPoints(firstPoint, secondPoint, true);
    }
    if (!firstHorizontal && !secondHorizontal) {
        if (firstEdge == Qt::TopEdge && secondEdge != Qt::TopEdge)
            return computeControlPoints(secondPoint, firstPoint, false);
        return computeControlPoints(firstPoint, secondPoint, false);
    }
    const double dx = std::abs(secondPoint.x() - firstPoint.x());
    const double dy = std::abs(secondPoint.y() - firstPoint.y());
    const auto push = [dx, dy](Qt::Edge edge) -> QPointF {
        switch (edge) {
        case Qt::LeftEdge:
            return {-dx, 0};
        case Qt::RightEdge:
            return {dx, 0};
        case Qt::TopEdge:
            return {0, -dy};
        case Qt::BottomEdge:
            return {0, dy};
        }
        return {0, 0};
    };
    return {firstPoint + push(firstEdge), secondPoint + push(secondEdge)};
}
