// Soft halo around a rounded rectangle: a band of width `fuzzyRadius` outside the item's
// rectangle fading from `fuzzyColor` at the edge to transparent. The rectangle itself is not
// filled. Triangles with a colour per vertex, computed at polish and copied in updatePaintNode.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>

class SketchShadowRectanglePrimitive : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(double topLeftRadius READ topLeftRadius WRITE settopLeftRadius NOTIFY topLeftRadiusChanged)
    Q_PROPERTY(double topRightRadius READ topRightRadius WRITE settopRightRadius NOTIFY topRightRadiusChanged)
    Q_PROPERTY(double bottomLeftRadius READ bottomLeftRadius WRITE setbottomLeftRadius NOTIFY bottomLeftRadiusChanged)
    Q_PROPERTY(double bottomRightRadius READ bottomRightRadius WRITE setbottomRightRadius NOTIFY bottomRightRadiusChanged)
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)

public:
    // One vertex: its position and whether it lies on the halo's outer (transparent) edge.
    struct Vertex
    {
        QPointF point;
        bool transparent;
    };

    explicit SketchShadowRectanglePrimitive(QQuickItem* parent = nullptr);

    double topLeftRadius() const { return _topLeftRadius; }
    double topRightRadius() const { return _topRightRadius; }
    double bottomLeftRadius() const { return _bottomLeftRadius; }
    double bottomRightRadius() const { return _bottomRightRadius; }
    QColor fuzzyColor() const { return _fuzzyColor; }
    double fuzzyRadius() const { return _fuzzyRadius; }

    void settopLeftRadius(double value);
    void settopRightRadius(double value);
    void setbottomLeftRadius(double value);
    void setbottomRightRadius(double value);
    void setfuzzyColor(const QColor& value);
    void setfuzzyRadius(double value);

    void needToComputeVertices();
    void updateGeometryNodes();

    // The triangles as last computed (three entries each).
    const QList<Vertex>& vertices() const { return _vertices; }

signals:
    void topLeftRadiusChanged();
    void topRightRadiusChanged();
    void bottomLeftRadiusChanged();
    void bottomRightRadiusChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void updatePolish() override;

private:
    void _setRadius(double& stored, double value, void (SketchShadowRectanglePrimitive::*changed)());
    void _computeVertices();
    void _ring(const QPointF& centre, double radius, double from, double f, int steps);
    void _fan(const QPointF& centre, double from, double f, int steps);
    void _quad(const QPointF& o1, const QPointF& o2, const QPointF& t2, const QPointF& t1);

    double _topLeftRadius = 0.0;
    double _topRightRadius = 0.0;
    double _bottomLeftRadius = 0.0;
    double _bottomRightRadius = 0.0;
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    double _fuzzyRadius = 5.0;

    bool _verticesDirty = false;
    bool _geometryDirty = true;
    QList<Vertex> _vertices;
};
