/*
 * Declares a line item whose state is its two end points, its stroke settings and two dirty flags
 * shared by the setters and updatePaintNode. Property changes on the GUI side only mark work as
 * pending; the scene graph node is touched in updatePaintNode alone.
 */
#pragma once

#include <QColor>
#include <QQuickItem>

// A straight segment from (x1, y1) to (x2, y2) in item coordinates, drawn as one thick
// polyline with a flat, square or round cap in one colour. Vertices are computed when painting.
class ZkLine : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QColor stroke READ stroke WRITE setstroke NOTIFY strokeChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setstrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(Qt::PenCapStyle strokeLineCap READ strokeLineCap WRITE setstrokeLineCap NOTIFY strokeLineCapChanged)
    Q_PROPERTY(double x1 READ x1 WRITE setx1 NOTIFY x1Changed)
    Q_PROPERTY(double y1 READ y1 WRITE sety1 NOTIFY y1Changed)
    Q_PROPERTY(double x2 READ x2 WRITE setx2 NOTIFY x2Changed)
    Q_PROPERTY(double y2 READ y2 WRITE sety2 NOTIFY y2Changed)

public:
    explicit ZkLine(QQuickItem* parent = nullptr);

    QColor stroke() const { return _stroke; }
    void setstroke(const QColor& color);
    double strokeWidth() const { return _strokeWidth; }
    void setstrokeWidth(double width);
    Qt::PenCapStyle strokeLineCap() const { return _strokeLineCap; }
    void setstrokeLineCap(Qt::PenCapStyle cap);
    double x1() const { return _x1; }
    void setx1(double v);
    double y1() const { return _y1; }
    void sety1(double v);
    double x2() const { return _x2; }
    void setx2(double v);
    double y2() const { return _y2; }
    void sety2(double v);

    void updateMaterials();
    void updateGeometryNodes();
    // Only marks the geometry for rebuilding; the item's own position and size are left as they
    // are.
    void _updateBoundingBox();

Q_SIGNALS:
    void strokeChanged();
    void strokeWidthChanged();
    void strokeLineCapChanged();
    void x1Changed();
    void y1Changed();
    void x2Changed();
    void y2Changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

    // Both flags start raised so that the first paint, or the first showing of an initially hidden
    // line, builds everything.
    bool _needToUpdateGeometryNodes = true;
    bool _needToUpdateMaterials = true;

private:
    // Stores the value and marks the geometry, returning true only on a change, so that the
    // calling setter knows whether to emit its own signal.
    bool _setCoordinate(double& stored, double value);

    QColor _stroke = Qt::black;
    double _strokeWidth = 2.0;
    Qt::PenCapStyle _strokeLineCap = Qt::FlatCap;
    // Both ends start at the origin, so a line has no length until at least one coordinate is set.
    double _x1 = 0, _y1 = 0, _x2 = 0, _y2 = 0;
};
