#pragma once

#include <QPointF>

#include "primitives/SketchShapePrimitive.h"

// The branch line of the branch tool: a horizontal run from the start, two quarter turns around a
// vertical run and a horizontal run to the end.
class BranchItem : public SketchShapePrimitive
{
    Q_OBJECT
    Q_PROPERTY(QPointF startPoint READ startPoint WRITE setstartPoint NOTIFY startPointChanged)
    Q_PROPERTY(QPointF endPoint READ endPoint WRITE setendPoint NOTIFY endPointChanged)
    Q_PROPERTY(double offset READ offset WRITE setoffset NOTIFY offsetChanged)
    Q_PROPERTY(double radius READ radius WRITE setradius NOTIFY radiusChanged)

public:
    explicit BranchItem(QQuickItem* parent = nullptr);

    QPointF startPoint() const { return _startPoint; }
    void setstartPoint(const QPointF& point);
    QPointF endPoint() const { return _endPoint; }
    void setendPoint(const QPointF& point);
    double offset() const { return _offset; }
    void setoffset(double value);
    double radius() const { return _radius; }
    void setradius(double value);

    static QPainterPath createPath(const QPointF& start, const QPointF& end, double offset, double radius);

Q_SIGNALS:
    void startPointChanged();
    void endPointChanged();
    void offsetChanged();
    void radiusChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;

private:
    QPointF _startPoint;
    QPointF _endPoint;
    double _offset = 0;
    double _radius = 0;
};
