#pragma once

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QQuickItem>
#include <limits>

#include "graphics/ZkTriangulationHelpers.h"

// Setter helpers: store a value that differs from the stored one (doubles compared with
// qFuzzyCompare, after raising them to `minimum`); true when it was stored.
inline bool zkStore(double& stored, double value, double minimum = -std::numeric_limits<double>::infinity())
{
    value = std::max(value, minimum);
    if (qFuzzyCompare(stored, value))
        return false;
    stored = value;
    return true;
}
template <typename T>
inline bool zkStore(T& stored, const T& value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

class ZkAbstractShape;
// Stores a colour that is baked into vertices and asks for new geometry; true when it changed.
bool zkSetVertexColour(ZkAbstractShape* shape, QColor& stored, const QColor& value);
// Stores a flat colour: new materials, and new geometry too when the colour becomes or stops
// being fully transparent; true when it changed.
bool zkSetFlatColour(ZkAbstractShape* shape, QColor& stored, const QColor& value);

// The one fill colour of the flat-colour shapes (white by default).
#define ZK_SHAPE_FILL_COLOR                                                                                        \
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)                                         \
public:                                                                                                            \
    QColor color() const { return _color; }                                                                        \
    void setcolor(const QColor& color)                                                                             \
    {                                                                                                              \
        if (zkSetFlatColour(this, _color, color))                                                                  \
            Q_EMIT colorChanged();                                                                                 \
    }                                                                                                              \
Q_SIGNALS:                                                                                                         \
    void colorChanged();                                                                                           \
                                                                                                                   \
private:                                                                                                           \
    QColor _color = QColor::fromString("white");

// The four corner colours of the smooth-shading shapes, blended over the shape; white by
// default. Each change rewrites the vertex colours (no new outline).
#define ZK_SHAPE_CORNER_COLORS                                                                                     \
    Q_PROPERTY(QColor topLeftColor READ topLeftColor WRITE settopLeftColor NOTIFY topLeftColorChanged)             \
    Q_PROPERTY(QColor topRightColor READ topRightColor WRITE settopRightColor NOTIFY topRightColorChanged)         \
    Q_PROPERTY(QColor bottomRightColor READ bottomRightColor WRITE setbottomRightColor NOTIFY                      \
                   bottomRightColorChanged)                                                                        \
    Q_PROPERTY(QColor bottomLeftColor READ bottomLeftColor WRITE setbottomLeftColor NOTIFY bottomLeftColorChanged) \
public:                                                                                                            \
    QColor topLeftColor() const { return _topLeftColor; }                                                          \
    void settopLeftColor(const QColor& c)                                                                          \
    {                                                                                                              \
        if (zkStore(_topLeftColor, c)) {                                                                           \
            updateGeometryNodes();                                                                                 \
            Q_EMIT topLeftColorChanged();                                                                          \
        }                                                                                                          \
    }                                                                                                              \
    QColor topRightColor() const { return _topRightColor; }                                                        \
    void settopRightColor(const QColor& c)                                                                         \
    {                                                                                                              \
        if (zkStore(_topRightColor, c)) {                                                                          \
            updateGeometryNodes();                                                                                 \
            Q_EMIT topRightColorChanged();                                                                         \
        }                                                                                                          \
    }                                                                                                              \
    QColor bottomRightColor() const { return _bottomRightColor; }                                                  \
    void setbottomRightColor(const QColor& c)                                                                      \
    {                                                                                                              \
        if (zkStore(_bottomRightColor, c)) {                                                                       \
            updateGeometryNodes();                                                                                 \
            Q_EMIT bottomRightColorChanged();                                                                      \
        }                                                                                                          \
    }                                                                                                              \
    QColor bottomLeftColor() const { return _bottomLeftColor; }                                                    \
    void setbottomLeftColor(const QColor& c)                                                                       \
    {                                                                                                              \
        if (zkStore(_bottomLeftColor, c)) {                                                                        \
            updateGeometryNodes();                                                                                 \
            Q_EMIT bottomLeftColorChanged();                                                                       \
        }                                                                                                          \
    }                                                                                                              \
Q_SIGNALS:                                                                                                         \
    void topLeftColorChanged();                                                                                    \
    void topRightColorChanged();                                                                                   \
    void bottomRightColorChanged();                                                                                \
    void bottomLeftColorChanged();                                                                                 \
                                                                                                                   \
private:                                                                                                           \
    QColor _topLeftColor = QColor::fromString("white");                                                            \
    QColor _topRightColor = QColor::fromString("white");                                                           \
    QColor _bottomRightColor = QColor::fromString("white");                                                        \
    QColor _bottomLeftColor = QColor::fromString("white");

// The grouped `border` property of the shapes that have one (`border.width`, `border.color`).
class ZkBorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double width READ width WRITE setwidth NOTIFY widthChanged)
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)

public:
    explicit ZkBorder(QObject* parent = nullptr);

    double width() const { return _width; }
    void setwidth(double width);
    QColor color() const { return _color; }
    void setcolor(const QColor& color);
    // False when the colour is fully transparent or the width is 0.
    bool isValid() const;

Q_SIGNALS:
    void widthChanged();
    void colorChanged();
    // What a colour change asks of the owning shape: new flat colours only, or also new
    // geometry (the colour became or stopped being fully transparent).
    void updateMaterials();
    void updateMaterialsAndGeometryNodes();

private:
    double _width = 1.0;
    QColor _color = Qt::black;
};

// Base of the toolkit's scene-graph shapes. Property setters mark what must be redone; the
// vertices are recomputed on the GUI thread at polish time (_computeVertices) and copied into
// scene-graph geometry by the derived class's updatePaintNode on the render thread.
class ZkAbstractShape : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool useAdvancedContains READ useAdvancedContains WRITE setuseAdvancedContains NOTIFY
                   useAdvancedContainsChanged)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY isCompletedChanged)

public:
    static constexpr int NUMBER_OF_PIXELS_PER_SEGMENT_FOR_ARC = 4;
    static constexpr int MINIMUM_NUMBER_OF_SEGMENTS_FOR_ARC = 2;
    static constexpr double ANTIALIASING_RADIUS = 0.77;

    explicit ZkAbstractShape(QQuickItem* parent = nullptr);

    bool contains(const QPointF& point) const override;

    bool useAdvancedContains() const { return _useAdvancedContains; }
    void setuseAdvancedContains(bool value);
    bool isCompleted() const { return isComponentComplete(); }

    // Marks the vertices dirty; polishes and repaints when complete and visible.
    void needToComputeVertices();
    virtual void updateGeometryNodes();
    virtual void updateMaterials();
    virtual void updateMaterialsAndGeometryNodes();

    // Segments of an arc of the given length: one per 4 pixels, at least 2, at most the
    // toolkit's segment limit.
    static int arcSegments(double arcLength);

Q_SIGNALS:
    void useAdvancedContainsChanged();
    void isCompletedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;
    void updatePolish() override;

    // Recomputes every vertex list and _path from the properties and the current size.
    virtual void _computeVertices() = 0;

    void _requestUpdate();

    bool _useAdvancedContains = false;
    bool _needToComputeVertices = false;
    bool _needToUpdateGeometryNodes = true;
    bool _needToUpdateMaterials = true;
    // (A shape may make it when a containment test first reads it.)
    mutable QPainterPath _path;
};
