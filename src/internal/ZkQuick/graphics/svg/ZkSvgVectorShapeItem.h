#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QQuickItem>
#include <QSGNode>
#include <QVariant>

#include "graphics/shapes/ZkQSGQPainterPathGeometryNode.h"

// The two hit-test settings that the vector item hands down to its shape and group items.
class ZkSvgVectorInterface
{
public:
    virtual ~ZkSvgVectorInterface() = default;
    virtual void setuseAdvancedContains(bool value) = 0;
    virtual void sethitTestAreaMargin(double value) = 0;
};
#define ZkSvgVectorInterface_iid "ZkSvgVectorInterface"
Q_DECLARE_INTERFACE(ZkSvgVectorInterface, ZkSvgVectorInterface_iid)

// Base of the SVG vector primitives. A subclass builds the primitive's outline in item
// coordinates (_fillPath) in _updateFillPath() and calls updateFillPath() when a geometry
// property changes. This base strokes that outline (QPainterPathStroker, with dashes), keeps the
// hit-test paths, and draws the stroke through a painter-path node. Work is split by dirty
// marks: paths are rebuilt at polish time on the GUI thread, nodes updated in updatePaintNode on
// the render thread while the GUI thread is blocked.
class ZkSvgVectorShapeItem : public QQuickItem, public ZkSvgVectorInterface
{
    Q_OBJECT
    Q_INTERFACES(ZkSvgVectorInterface)
    Q_PROPERTY(QColor stroke READ stroke WRITE setstroke NOTIFY strokeChanged)
    Q_PROPERTY(double strokeOpacity READ strokeOpacity WRITE setstrokeOpacity NOTIFY strokeOpacityChanged)
    Q_PROPERTY(double strokeWidth READ strokeWidth WRITE setstrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(Qt::PenCapStyle strokeLineCap READ strokeLineCap WRITE setstrokeLineCap NOTIFY strokeLineCapChanged)
    Q_PROPERTY(Qt::PenJoinStyle strokeLineJoin READ strokeLineJoin WRITE setstrokeLineJoin NOTIFY strokeLineJoinChanged)
    Q_PROPERTY(double strokeMiterLimit READ strokeMiterLimit WRITE setstrokeMiterLimit NOTIFY strokeMiterLimitChanged)
    Q_PROPERTY(QString strokeDashArray READ strokeDashArray WRITE setstrokeDashArray NOTIFY strokeDashArrayChanged)
    Q_PROPERTY(double strokeDashOffset READ strokeDashOffset WRITE setstrokeDashOffset NOTIFY strokeDashOffsetChanged)
    Q_PROPERTY(double strokeTriangulationScaleFactor READ strokeTriangulationScaleFactor WRITE
                   setstrokeTriangulationScaleFactor NOTIFY strokeTriangulationScaleFactorChanged)
    Q_PROPERTY(double length READ length NOTIFY lengthChanged)
    Q_PROPERTY(QVariant updatePointAt READ updatePointAt NOTIFY updatePointAtChanged)
    Q_PROPERTY(bool useAdvancedContains READ useAdvancedContains WRITE setuseAdvancedContains NOTIFY
                   useAdvancedContainsChanged)
    Q_PROPERTY(double hitTestAreaMargin READ hitTestAreaMargin WRITE sethitTestAreaMargin NOTIFY
                   hitTestAreaMarginChanged)

public:
    static constexpr double VECTOR_SHAPE_MINIMUM_IMPLICIT_WIDTH = 0.0001;
    static constexpr double VECTOR_SHAPE_MINIMUM_IMPLICIT_HEIGHT = 0.0001;

    explicit ZkSvgVectorShapeItem(QQuickItem* parent = nullptr);
    ~ZkSvgVectorShapeItem() override;

    QColor stroke() const { return _stroke; }
    void setstroke(const QColor& value);
    double strokeOpacity() const { return _strokeOpacity; }
    void setstrokeOpacity(double value);
    double strokeWidth() const { return _strokeWidth; }
    void setstrokeWidth(double value);
    Qt::PenCapStyle strokeLineCap() const { return _strokeLineCap; }
    void setstrokeLineCap(Qt::PenCapStyle value);
    Qt::PenJoinStyle strokeLineJoin() const { return _strokeLineJoin; }
    void setstrokeLineJoin(Qt::PenJoinStyle value);
    double strokeMiterLimit() const { return _strokeMiterLimit; }
    void setstrokeMiterLimit(double value);
    QString strokeDashArray() const { return _strokeDashArray; }
    void setstrokeDashArray(const QString& value);
    double strokeDashOffset() const { return _strokeDashOffset; }
    void setstrokeDashOffset(double value);
    double strokeTriangulationScaleFactor() const { return _strokeTriangulationScaleFactor; }
    void setstrokeTriangulationScaleFactor(double value);
    double length() const;
    QVariant updatePointAt() const { return _updatePointAt; }
    bool useAdvancedContains() const { return _useAdvancedContains; }
    void setuseAdvancedContains(bool value) override;
    double hitTestAreaMargin() const { return _hitTestAreaMargin; }
    void sethitTestAreaMargin(double value) override;

    // The point at `percent` (clamped to [0, 1]) of the outline's arc length; the second argument
    // is ignored (QML passes updatePointAt there to be evaluated again on geometry changes).
    Q_INVOKABLE QPointF pointAt(double percent, QVariant extraQmlArgumentToForceUpdates = QVariant()) const;

    void updateFillPath();
    void updateFillHitTestPath();
    void updateStrokePath();
    void updateStrokeHitTestPath();
    void updateStrokeGeometryNodes();
    void updateStrokeMaterials();
    void updateStrokeOpacity();
    virtual void updateAntialiasing();

    // Builds the outline now (outside the polish cycle) when it is marked.
    void computeGeometry();
    bool isStroked() const;
    bool updateIsUseful() const { return isComponentComplete() && isVisible(); }
    virtual bool advancedContains(const QPointF& point) const;
    bool contains(const QPointF& point) const override;

    QPainterPath fillPath() const { return _fillPath; }
    QPainterPath strokePath() const { return _strokePath; }
    QPainterPath strokeHitTestPath() const { return _strokeHitTestPath; }

Q_SIGNALS:
    void strokeChanged();
    void strokeOpacityChanged();
    void strokeWidthChanged();
    void strokeLineCapChanged();
    void strokeLineJoinChanged();
    void strokeMiterLimitChanged();
    void strokeDashArrayChanged();
    void strokeDashOffsetChanged();
    void strokeTriangulationScaleFactorChanged();
    void lengthChanged();
    void updatePointAtChanged();
    void useAdvancedContainsChanged();
    void hitTestAreaMarginChanged();

protected Q_SLOTS:
    void _onClipChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void updatePolish() override;

    virtual bool _isInsideExtendedBoundingBox(const QPointF& point) const;
    virtual bool _advancedContains(const QPointF& point) const;
    virtual void _updatePolish();
    virtual void _updateFillPath() = 0;
    virtual void _postUpdateFillPath();

    void _updateStrokePath();
    void _updateStrokeHitTestPath();
    bool _needToComputeFineGrainedHitTestPaths() const { return clip() || _useAdvancedContains; }
    // Sets a mark, then asks for a polish and/or a repaint when the item is useful.
    void _mark(bool& flag, bool polishItem, bool repaint);
    // Width, cap, join, miter limit and dashes of the stroke at width `width`.
    void _configureStroker(QPainterPathStroker& stroker, double width) const;

    QColor _stroke;
    double _strokeOpacity = 1.0;
    double _strokeWidth = 1.0;
    Qt::PenCapStyle _strokeLineCap = Qt::FlatCap;
    Qt::PenJoinStyle _strokeLineJoin = Qt::SvgMiterJoin;
    double _strokeMiterLimit = 4.0;
    QString _strokeDashArray;
    double _strokeDashOffset = 0.0;
    double _strokeTriangulationScaleFactor = 2.0;
    QVariant _updatePointAt;
    bool _useAdvancedContains = false;
    double _hitTestAreaMargin = 0.0;
    bool _needToUpdateFillPath = false;
    bool _needToUpdateFillHitTestPath = false;
    bool _needToUpdateStrokePath = false;
    bool _needToUpdateStrokeHitTestPath = false;
    bool _needToUpdateStrokeGeometryNodes = true;
    bool _needToUpdateStrokeMaterials = true;
    bool _needToUpdateStrokeOpacity = true;
    QPainterPath _fillPath;
    QPainterPath _strokePath;
    QPainterPath _strokeHitTestPath;

private:
    QMetaObject::Connection _clipConnection;
};

// Base of the fillable primitives: adds the fill, drawn below the stroke in one node.
class ZkSvgVectorFillableShapeItem : public ZkSvgVectorShapeItem
{
    Q_OBJECT
    Q_PROPERTY(QColor fill READ fill WRITE setfill NOTIFY fillChanged)
    Q_PROPERTY(double fillOpacity READ fillOpacity WRITE setfillOpacity NOTIFY fillOpacityChanged)
    Q_PROPERTY(Qt::FillRule fillRule READ fillRule WRITE setfillRule NOTIFY fillRuleChanged)
    Q_PROPERTY(double fillTriangulationScaleFactor READ fillTriangulationScaleFactor WRITE
                   setfillTriangulationScaleFactor NOTIFY fillTriangulationScaleFactorChanged)

public:
    explicit ZkSvgVectorFillableShapeItem(QQuickItem* parent = nullptr);

    QColor fill() const { return _fill; }
    void setfill(const QColor& value);
    double fillOpacity() const { return _fillOpacity; }
    void setfillOpacity(double value);
    Qt::FillRule fillRule() const { return _fillRule; }
    void setfillRule(Qt::FillRule value);
    double fillTriangulationScaleFactor() const { return _fillTriangulationScaleFactor; }
    void setfillTriangulationScaleFactor(double value);

    void updateFillRule();
    void updateFillGeometryNodes();
    void updateFillMaterials();
    void updateFillOpacity();
    void updateAntialiasing() override;
    bool isFilled() const;

    QPainterPath fillHitTestPath() const { return _fillHitTestPath; }

Q_SIGNALS:
    void fillChanged();
    void fillOpacityChanged();
    void fillRuleChanged();
    void fillTriangulationScaleFactorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    bool _advancedContains(const QPointF& point) const override;
    void _updatePolish() override;
    void _postUpdateFillPath() override;
    void _updateFillHitTestPath();

    QColor _fill;
    double _fillOpacity = 1.0;
    Qt::FillRule _fillRule = Qt::WindingFill;
    double _fillTriangulationScaleFactor = 2.0;
    bool _needToUpdateFillRule = false;
    bool _needToUpdateFillGeometryNodes = true;
    bool _needToUpdateFillMaterials = true;
    bool _needToUpdateFillOpacity = true;
    QPainterPath _fillHitTestPath;
};

// Paint node of the fillable primitives: a fill child and a stroke child drawn above it; a part
// that is not drawn is detached and keeps its geometry for when it comes back.
class ZkQSGSvgVectorShapeNode : public QSGNode
{
public:
    ZkQSGSvgVectorShapeNode();
    ~ZkQSGSvgVectorShapeNode() override;

    void setFillEnabled(bool enabled);
    void setStrokeEnabled(bool enabled);
    void setFillOpacity(double opacity);
    void setStrokeOpacity(double opacity);
    void setFill(const QColor& color, bool updateAntialiasingColors);
    void setStroke(const QColor& color, bool updateAntialiasingColors);
    void setFillPath(const QPainterPath& path, double scaleFactor, bool antialiasing, double antialiasingRadius);
    void setStrokePath(const QPainterPath& path, double scaleFactor, bool antialiasing, double antialiasingRadius);

    bool fillNodeIsShown() const { return _fillNodeIsShown; }
    bool strokeNodeIsShown() const { return _strokeNodeIsShown; }

    void _showFillNode();
    void _hideFillNode();
    void _showStokeNode();
    void _hideStrokeNode();

private:
    bool _fillNodeIsShown = true;
    ZkQSGQPainterPathGeometryNode _fillNode{false};
    bool _strokeNodeIsShown = true;
    ZkQSGQPainterPathGeometryNode _strokeNode{false};
};
