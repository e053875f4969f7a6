// Base of the vector primitives of the design-generated screens. A subclass builds its outline
// (the fill path) from the item's size; the base strokes it into a border placed inside, centred
// on or outside the outline, triangulates it for the scene graph and offers a shape-accurate hit
// test. Work is cached per stage (dirty flags) and done in the polish step; updatePaintNode only
// copies the results into the nodes.
#pragma once

#include "styles/SketchLayerStyle.h"

#include <QColor>
#include <QPainterPath>
#include <QQuickItem>

// Abstract, because _updateFillPath() is pure: a concrete primitive must at least supply its
// outline. Cached paths and dirty flags are protected, so subclasses can write them directly; the
// border settings are private and reach subclasses only through the accessors.
class SketchShapePrimitive : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(double borderTriangulationScaleFactor READ borderTriangulationScaleFactor WRITE setborderTriangulationScaleFactor NOTIFY borderTriangulationScaleFactorChanged)
    Q_PROPERTY(SketchBorderPosition::Value borderPosition READ borderPosition WRITE setborderPosition NOTIFY borderPositionChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setborderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderOpacity READ borderOpacity WRITE setborderOpacity NOTIFY borderOpacityChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setborderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(Qt::PenCapStyle borderLineCap READ borderLineCap WRITE setborderLineCap NOTIFY borderLineCapChanged)
    Q_PROPERTY(Qt::PenJoinStyle borderLineJoin READ borderLineJoin WRITE setborderLineJoin NOTIFY borderLineJoinChanged)
    Q_PROPERTY(double borderMiterLimit READ borderMiterLimit WRITE setborderMiterLimit NOTIFY borderMiterLimitChanged)
    Q_PROPERTY(QString borderDashPattern READ borderDashPattern WRITE setborderDashPattern NOTIFY borderDashPatternChanged)
    Q_PROPERTY(double borderDashOffset READ borderDashOffset WRITE setborderDashOffset NOTIFY borderDashOffsetChanged)
    Q_PROPERTY(double length READ length NOTIFY lengthChanged)
    Q_PROPERTY(bool useAdvancedContains READ useAdvancedContains WRITE setuseAdvancedContains NOTIFY useAdvancedContainsChanged)
    Q_PROPERTY(double hitTestAreaMargin READ hitTestAreaMargin WRITE sethitTestAreaMargin NOTIFY hitTestAreaMarginChanged)

public:
    explicit SketchShapePrimitive(QQuickItem* parent = nullptr);
    ~SketchShapePrimitive() override;

    double borderTriangulationScaleFactor() const { return _borderTriangulationScaleFactor; }
    SketchBorderPosition::Value borderPosition() const { return _borderPosition; }
    QColor borderColor() const { return _borderColor; }
    double borderOpacity() const { return _borderOpacity; }
    double borderWidth() const { return _borderWidth; }
    Qt::PenCapStyle borderLineCap() const { return _borderLineCap; }
    Qt::PenJoinStyle borderLineJoin() const { return _borderLineJoin; }
    double borderMiterLimit() const { return _borderMiterLimit; }
    QString borderDashPattern() const { return _borderDashPattern; }
    double borderDashOffset() const { return _borderDashOffset; }
    // Measured on _fillPath as last built, so after a size change it gives the old outline's
    // length until the path is rebuilt. A new item still has an empty path and gives 0.
    double length() const { return _fillPath.length(); }
    bool useAdvancedContains() const { return _useAdvancedContains; }
    double hitTestAreaMargin() const { return _hitTestAreaMargin; }

    void setborderTriangulationScaleFactor(double value);
    void setborderPosition(SketchBorderPosition::Value value);
    void setborderColor(const QColor& value);
    void setborderOpacity(double value);
    void setborderWidth(double value);
    void setborderLineCap(Qt::PenCapStyle value);
    void setborderLineJoin(Qt::PenJoinStyle value);
    void setborderMiterLimit(double value);
    void setborderDashPattern(const QString& value);
    void setborderDashOffset(double value);
    void setuseAdvancedContains(bool value);
    void sethitTestAreaMargin(double value);

    // Qt Quick calls this with a point in item coordinates when it looks for the item under the
    // pointer. The method is const and the cached paths are not mutable, so a hit test cannot
    // rebuild a dirty path and sees the shape as of the last build.
    bool contains(const QPointF& point) const override;
    virtual bool advancedContains(const QPointF& point) const;

    bool isStroked() const;
    bool updateIsUseful() const;

    // Invalidation of one stage; polish and repaint are requested only when updateIsUseful().
    void updateFillPath();
    void updateStrokePath();
    void updateStrokeGeometryNodes();
    void updateStrokeMaterials();
    void updateStrokeOpacity();
    void updateFillHitTestPath();
    void updateStrokeHitTestPath();

    // Builds a dirty fill path now instead of at the next polish.
    void computeGeometry();

    // The paths as last built (for subclasses and tests).
    const QPainterPath& fillPath() const { return _fillPath; }
    // A reference to the member, not a snapshot: it shows the new path after a rebuild and dangles
    // once the item is gone. Copy it to compare before and after.
    const QPainterPath& strokePath() const { return _strokePath; }
    const QPainterPath& strokeHitTestPath() const { return _strokeHitTestPath; }

    // SVG number list ("4 2, 1e1"): reading stops at the first character that cannot begin a number.
    static QList<double> _parseNumbersList(const QString& text);

signals:
    void borderTriangulationScaleFactorChanged();
    void borderPositionChanged();
    void borderColorChanged();
    void borderOpacityChanged();
    void borderWidthChanged();
    void borderLineCapChanged();
    void borderLineJoinChanged();
    void borderMiterLimitChanged();
    void borderDashPatternChanged();
    void borderDashOffsetChanged();
    void useAdvancedContainsChanged();
    void hitTestAreaMarginChanged();
    // length has no setter, it follows the fill path. QML bindings on it are evaluated again only
    // on this signal.
    void lengthChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;
    // With the threaded render loop this runs on the render thread while the GUI thread is
    // blocked, which is why it may read the item's members without a lock. Qt passes the node
    // returned last time, or null when there is none yet.
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    // Qt calls this on the GUI thread before the scene graph sync, once for any number of polish()
    // requests in a frame, so several property changes can share one rebuild.
    void updatePolish() override;

    virtual bool _isInsideExtendedBoundingBox(const QPointF& point) const;
    virtual bool _advancedContains(const QPointF& point) const;
    virtual void _updatePolish();
    // Returns nothing, so the outline has to be left in _fillPath, the member that length() and
    // fillPath() read.
    virtual void _updateFillPath() = 0;
    virtual void _postUpdateFillPath();

    void _updateStrokePath();
    void _updateStrokeHitTestPath();
    bool _canApplyBorderPosition() const;
    bool _needToComputeFineGrainedHitTestPaths() const { return _useAdvancedContains; }
    static QPainterPath _expandPath(const QPainterPath& path, double margin);
    // Fuzzy comparison with zero handling, as the setters and size changes use it.
    static bool _fuzzyEqual(double a, double b);
    void _request(bool polish, bool repaint);

    // Dirty flags.
    bool _fillPathDirty = false;
    bool _fillHitTestPathDirty = false;
    bool _strokePathDirty = false;
    bool _strokeHitTestPathDirty = false;
    // The node flags start true, unlike the path flags, so geometry, material and opacity count as
    // out of date at the first paint even if no setter ever ran.
    bool _strokeGeometryDirty = true;
    bool _strokeMaterialDirty = true;
    bool _strokeOpacityDirty = true;

    QPainterPath _fillPath;
    QPainterPath _strokePath;
    QPainterPath _strokeHitTestPath;
    bool _useUnsignedIntIndices = false;

private:
    // Const and void, so its result is what it sets on the stroker passed in. The width is a
    // parameter, which lets a caller stroke with another width than _borderWidth.
    void _strokeWithPattern(QPainterPathStroker& stroker, double width) const;

    double _borderTriangulationScaleFactor = 2.0;
    // Center here, but Inside in SketchLayerStyle: a primitive left at its defaults and one bound
    // to a style that pins nothing place their border differently.
    SketchBorderPosition::Value _borderPosition = SketchBorderPosition::Center;
    QColor _borderColor = Qt::black;
    double _borderOpacity = 1.0;
    double _borderWidth = 1.0;
    Qt::PenCapStyle _borderLineCap = Qt::FlatCap;
    Qt::PenJoinStyle _borderLineJoin = Qt::SvgMiterJoin;
    // By the SVG rule a corner keeps its tip while 1 / sin(angle / 2) is at most the limit. With 4
    // that holds down to about 29 degrees; a 20 degree corner gives about 5.8 and is bevelled.
    double _borderMiterLimit = 4.0;
    QString _borderDashPattern;
    double _borderDashOffset = 0.0;
    bool _useAdvancedContains = false;
    double _hitTestAreaMargin = 0.0;
};

// Closed primitives: a fill (colour, opacity, fill rule) under the border.
class SketchFillableShapePrimitive : public SketchShapePrimitive
{
    Q_OBJECT
    Q_PROPERTY(double fillTriangulationScaleFactor READ fillTriangulationScaleFactor WRITE setfillTriangulationScaleFactor NOTIFY fillTriangulationScaleFactorChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setfillColor NOTIFY fillColorChanged)
    Q_PROPERTY(double fillOpacity READ fillOpacity WRITE setfillOpacity NOTIFY fillOpacityChanged)
    Q_PROPERTY(Qt::FillRule fillRule READ fillRule WRITE setfillRule NOTIFY fillRuleChanged)

public:
    explicit SketchFillableShapePrimitive(QQuickItem* parent = nullptr);

    double fillTriangulationScaleFactor() const { return _fillTriangulationScaleFactor; }
    QColor fillColor() const { return _fillColor; }
    double fillOpacity() const { return _fillOpacity; }
    Qt::FillRule fillRule() const { return _fillRule; }

    void setfillTriangulationScaleFactor(double value);
    void setfillColor(const QColor& value);
    void setfillOpacity(double value);
    void setfillRule(Qt::FillRule value);

    bool isFilled() const;

    void updateFillGeometryNodes();
    void updateFillMaterials();
    void updateFillOpacity();
    void updateFillRule();

    const QPainterPath& fillHitTestPath() const { return _fillHitTestPath; }

signals:
    void fillTriangulationScaleFactorChanged();
    void fillColorChanged();
    void fillOpacityChanged();
    void fillRuleChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    // The base versions of these overrides are not pure. An override replaces the base version
    // completely, so base work happens only where the override calls it by name.
    bool _advancedContains(const QPointF& point) const override;
    void _updatePolish() override;
    void _postUpdateFillPath() override;

    void _updateFillHitTestPath();

    bool _fillRuleDirty = false;
    bool _fillGeometryDirty = true;
    bool _fillMaterialDirty = true;
    bool _fillOpacityDirty = true;
    QPainterPath _fillHitTestPath;

private:
    double _fillTriangulationScaleFactor = 2.0;
    QColor _fillColor = Qt::white;
    double _fillOpacity = 1.0;
    // Also the rule of a newly made QPainterPath, so a path built afresh does not carry a
    // WindingFill setting until it is applied again. For two nested squares drawn in the same
    // direction, OddEvenFill leaves the inner one open (2 crossings, even), while WindingFill
    // fills it (count 2, not zero).
    Qt::FillRule _fillRule = Qt::OddEvenFill;
};
