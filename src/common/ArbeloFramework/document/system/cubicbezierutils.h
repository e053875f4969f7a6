#pragma once

#include <QObject>
#include <QPointF>

class QJSEngine;
class QQmlEngine;

// The two control points of a cubic Bezier curve: first next to the start point, second next to
// the end point.
class CubicBezierControlPoints
{
    Q_GADGET
    Q_PROPERTY(QPointF first READ first CONSTANT)
    Q_PROPERTY(QPointF second READ second CONSTANT)

public:
    CubicBezierControlPoints() = default;
    CubicBezierControlPoints(const QPointF& first, const QPointF& second)
        : _first(first)
        , _second(second)
    {
    }
    QPointF first() const { return _first; }
    QPointF second() const { return _second; }
    bool operator==(const CubicBezierControlPoints& other) const
    {
        return _first == other._first && _second == other._second;
    }
    bool operator!=(const CubicBezierControlPoints& other) const { return !(*this == other); }

private:
    QPointF _first{0, 0};
    QPointF _second{0, 0};
};
Q_DECLARE_METATYPE(CubicBezierControlPoints)

// The one rule that shapes link curves, shared by the live view, link painting and the extent of
// the drawing. A horizontal link leaves its start to the right and reaches its end from the left;
// a backward link loops out around both ends.
class CubicBezierUtils : public QObject
{
    Q_OBJECT

public:
    static constexpr double MINIMUM_CONTROL_DISTANCE = 25;
    static constexpr double BACKWARD_THRESHOLD = 125;
    static constexpr double LOOP_OFFSET = 187.5;

    explicit CubicBezierUtils(QObject* parent = nullptr);
    // The QML singleton's provider: a new object for each engine that asks, which owns it.
    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    static CubicBezierControlPoints computeControlPoints(const QPointF& startPoint, const QPointF& endPoint,
                                                         bool horizontal);
    // The control points of a curve between two points that sit on the given edges of their
    // shapes. Two left/right edges follow the horizontal rule, two top/bottom edges (or values that
    // are no single edge) the vertical rule; a link that enters its start's side runs backwards,
    // so then `first` belongs to secondPoint. One horizontal and one vertical edge push each point
    // straight out of its side by the full distance along that axis.
    static CubicBezierControlPoints computeControlPoints(const QPointF& firstPoint, Qt::Edge firstEdge,
                                                         const QPointF& secondPoint, Qt::Edge secondEdge);
    Q_INVOKABLE CubicBezierControlPoints controlPoints(const QPointF& startPoint, const QPointF& endPoint,
                                                       bool horizontal = true) const
    {
        return computeControlPoints(startPoint, endPoint, horizontal);
    }
};
