/*
 * Turns an outline supplied by a subclass into stroke and fill paths, hit-test paths and scene
 * graph nodes, redoing only the stages that are stale. Setters raise flags through _mark, which
 * asks Qt for a polish, a repaint or both. Polish then works down the chain: fill path, fill rule,
 * hit-test paths and stroke path, where each stage flags the ones that depend on it.
 * updatePaintNode finally applies the remaining flags for opacity, colour and triangles to the
 * nodes. The order of the stages matters, because a flag raised late would wait for another pass.
 */
#include "ZkSvgVectorShapeItem.h"

#include <algorithm>
#include <cmath>

#include "graphics/ZkGraphicsHelpers.h"
#include "graphics/shapes/ZkAbstractShape.h"
#include "graphics/svg/ZkSvgUtils.h"

namespace {

// An invalid colour counts as invisible, just like one with alpha 0.
bool visibleColour(const QColor& colour)
{
    return colour.isValid() && colour.alpha() > 0;
}

} // namespace

ZkSvgVectorShapeItem::ZkSvgVectorShapeItem(QQuickItem* parent)
    : QQuickItem(parent)
    , _stroke(ZkSvgUtils::DEFAULT_STROKE)
    , _strokeDashArray(ZkSvgUtils::DEFAULT_STROKE_DASHARRAY)
{
    // Without this flag Qt Quick does not call updatePaintNode and nothing is drawn.
    setFlag(QQuickItem::ItemHasContents, true);
    _clipConnection = connect(this, &QQuickItem::clipChanged, this, &ZkSvgVectorShapeItem::_onClipChanged);
}

ZkSvgVectorShapeItem::~ZkSvgVectorShapeItem()
{
    // Cut before the QQuickItem part is destroyed, so that a late clipChanged cannot call into an
    // object that is already partly gone.
    disconnect(_clipConnection);
}

void ZkSvgVectorShapeItem::_mark(bool& flag, bool polishItem, bool repaint)
{
    // Set before the test, so a change made while updates are not useful is remembered. The polish
    // requested on completion or on becoming visible then does the work.
    flag = true;
    if (!updateIsUseful())
        return;
    if (polishItem)
        polish();
    if (repaint)
        update();
}

void ZkSvgVectorShapeItem::updateFillPath()
{
    // Raised directly because the call below already asks for the polish that serves both flags.
    _needToUpdateFillHitTestPath = true;
    _mark(_needToUpdateFillPath, true, true);
}

void ZkSvgVectorShapeItem::updateFillHitTestPath()
{
    // Hit-test paths are not drawn, so a polish without a repaint is enough.
    _mark(_needToUpdateFillHitTestPath, true, false);
}

void ZkSvgVectorShapeItem::updateStrokePath()
{
    _needToUpdateStrokeHitTestPath = true;
    _mark(_needToUpdateStrokePath, true, true);
}

void ZkSvgVectorShapeItem::updateStrokeHitTestPath()
{
    _mark(_needToUpdateStrokeHitTestPath, true, false);
}

void ZkSvgVectorShapeItem::updateStrokeGeometryNodes()
{
    // The triangles are made in updatePaintNode from a stroke path that is still valid, so no
    // polish is needed.
    _mark(_needToUpdateStrokeGeometryNodes, false, true);
}

void ZkSvgVectorShapeItem::updateStrokeMaterials()
{
    _mark(_needToUpdateStrokeMaterials, false, true);
}

void ZkSvgVectorShapeItem::updateStrokeOpacity()
{
    _mark(_needToUpdateStrokeOpacity, false, true);
}

void ZkSvgVectorShapeItem::updateAntialiasing()
{
    // Smoothed edges are part of the generated geometry, so a change of antialiasing means new
    // triangles while the path stays.
    _mark(_needToUpdateStrokeGeometryNodes, false, true);
}

void ZkSvgVectorShapeItem::_onClipChanged()
{
    if (!updateIsUseful())
        return;
    _needToUpdateFillHitTestPath = true;
    // Turning clip on makes contains() consult the detailed paths, so both are rebuilt for the new
    // setting.
    _mark(_needToUpdateStrokeHitTestPath, true, false);
}

void ZkSvgVectorShapeItem::setstroke(const QColor& value)
{
    if (value == _stroke)
        return;
    const bool wasInvisible = !visibleColour(_stroke);
    _stroke = value;
    // While the stroke was invisible, _updateStrokePath left an empty path, which has to be built
    // now. The opposite change needs no new path, because updatePaintNode checks isStroked().
    if (wasInvisible)
        updateStrokePath();
    updateStrokeMaterials();
    Q_EMIT strokeChanged();
}

void ZkSvgVectorShapeItem::setstrokeOpacity(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (qFuzzyCompare(value, _strokeOpacity))
        return;
    const bool wasZero = std::abs(_strokeOpacity) <= 1e-12;
    _strokeOpacity = value;
    // An opacity of 0 also leaves the stroke path empty, so leaving 0 rebuilds it. Between two
    // non-zero values only the node's opacity changes.
    if (wasZero)
        updateStrokePath();
    updateStrokeOpacity();
    Q_EMIT strokeOpacityChanged();
}

void ZkSvgVectorShapeItem::setstrokeWidth(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _strokeWidth))
        return;
    _strokeWidth = value;
    // The width shapes the stroke outline and also scales the dashes, so new triangles alone would
    // not do.
    updateStrokePath();
    Q_EMIT strokeWidthChanged();
}

void ZkSvgVectorShapeItem::setstrokeLineCap(Qt::PenCapStyle value)
{
    if (value == _strokeLineCap)
        return;
    _strokeLineCap = value;
    updateStrokePath();
    Q_EMIT strokeLineCapChanged();
}

void ZkSvgVectorShapeItem::setstrokeLineJoin(Qt::PenJoinStyle value)
{
    if (value == _strokeLineJoin)
        return;
    _strokeLineJoin = value;
    updateStrokePath();
    Q_EMIT strokeLineJoinChanged();
}

void ZkSvgVectorShapeItem::setstrokeMiterLimit(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _strokeMiterLimit))
        return;
    _strokeMiterLimit = value;
    updateStrokePath();
    Q_EMIT strokeMiterLimitChanged();
}

void ZkSvgVectorShapeItem::setstrokeDashArray(const QString& value)
{
    if (value == _strokeDashArray)
        return;
    _strokeDashArray = value;
    // The text is stored as given and parsed when the stroker is configured.
    updateStrokePath();
    Q_EMIT strokeDashArrayChanged();
}

void ZkSvgVectorShapeItem::setstrokeDashOffset(double value)
{
    if (qFuzzyCompare(value, _strokeDashOffset))
        return;
    _strokeDashOffset = value;
    updateStrokePath();
    Q_EMIT strokeDashOffsetChanged();
}

void ZkSvgVectorShapeItem::setstrokeTriangulationScaleFactor(double value)
{
    // The floor of 0.1 keeps a zero or negative factor away from the triangulation.
    value = std::max(value, 0.1);
    if (qFuzzyCompare(value, _strokeTriangulationScaleFactor))
        return;
    _strokeTriangulationScaleFactor = value;
    updateStrokeGeometryNodes();
    Q_EMIT strokeTriangulationScaleFactorChanged();
}

void ZkSvgVectorShapeItem::setuseAdvancedContains(bool value)
{
    if (value == _useAdvancedContains)
        return;
    _useAdvancedContains = value;
    // The margin-widened hit-test paths exist only under fine-grained hit testing: rebuild them.
    _needToUpdateFillHitTestPath = true;
    _mark(_needToUpdateStrokeHitTestPath, true, false);
    Q_EMIT useAdvancedContainsChanged();
}

void ZkSvgVectorShapeItem::sethitTestAreaMargin(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _hitTestAreaMargin))
        return;
    _hitTestAreaMargin = value;
    // The margin widens the fill and the stroke test areas but nothing visible, hence no repaint.
    _needToUpdateFillHitTestPath = true;
    _mark(_needToUpdateStrokeHitTestPath, true, false);
    Q_EMIT hitTestAreaMarginChanged();
}

double ZkSvgVectorShapeItem::length() const
{
    // Measures the outline as last built. After a property change the old length is returned until
    // polish or computeGeometry() has run; lengthChanged then tells bindings to read again.
    return ZkMeasurablePath(_fillPath).length();
}

QPointF ZkSvgVectorShapeItem::pointAt(double percent, QVariant) const
{
    if (_fillPath.isEmpty())
        return QPointF();
    const double t = std::clamp(percent, 0.0, 1.0);
    const ZkMeasurablePath measured(_fillPath);
    // The argument is a fraction of the length, which is not the same as Qt's path percentage on
    // curves, so it is converted. On a path 200 long, 0.25 becomes length 50 and then the
    // percentage at that length. Values outside 0 to 1 give the nearest end.
    return measured.pointAtPercent(measured.percentAtLength(t * measured.length()));
}

void ZkSvgVectorShapeItem::computeGeometry()
{
    // Brings the outline up to date at once, for callers that cannot wait for polish. The stroke
    // and hit-test paths are only flagged here and follow at the next polish.
    if (!_needToUpdateFillPath)
        return;
    _updateFillPath();
    _postUpdateFillPath();
}

bool ZkSvgVectorShapeItem::isStroked() const
{
    return visibleColour(_stroke) && std::abs(_strokeOpacity) > 1e-12 && std::abs(_strokeWidth) > 1e-12;
}

bool ZkSvgVectorShapeItem::contains(const QPointF& point) const
{
    // By default the whole item rectangle is hit, as for an ordinary QQuickItem.
    if (!clip() && !_useAdvancedContains)
        return QQuickItem::contains(point);
    // Clipping limits hits to the item's rectangle, while advanced testing also reaches the
    // overhanging stroke and margin. Either way the box is only a cheap first test before the path
    // decides.
    if ((clip() && QQuickItem::contains(point)) || (_useAdvancedContains && _isInsideExtendedBoundingBox(point)))
        return _advancedContains(point);
    return false;
}

bool ZkSvgVectorShapeItem::advancedContains(const QPointF& point) const
{
    return _isInsideExtendedBoundingBox(point) && _advancedContains(point);
}

bool ZkSvgVectorShapeItem::_isInsideExtendedBoundingBox(const QPointF& point) const
{
    // Half of the stroke lies outside the outline. With stroke width 4 and margin 3, e is 5, so an
    // item 100 wide accepts x from -5 to 105.
    const double e = _strokeWidth * 0.5 + _hitTestAreaMargin;
    return point.x() >= -e && point.x() <= width() + e && point.y() >= -e && point.y() <= height() + e;
}

bool ZkSvgVectorShapeItem::_advancedContains(const QPointF& point) const
{
    // The hit-test path can be non-empty with an invisible stroke, because a margin widens it
    // regardless of colour; isStroked() rules that case out.
    if (_strokeHitTestPath.isEmpty() || !isStroked())
        return false;
    return _strokeHitTestPath.contains(point);
}

void ZkSvgVectorShapeItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == QQuickItem::ItemAntialiasingHasChanged) {
        updateAntialiasing();
    } else if (change == QQuickItem::ItemVisibleHasChanged && value.boolValue) {
        // Picks up flags that were raised while _mark did not schedule anything.
        polish();
        update();
    }
}

void ZkSvgVectorShapeItem::componentComplete()
{
    QQuickItem::componentComplete();
    // Starts the first build, covering properties set while the component was still being created.
    polish();
}

void ZkSvgVectorShapeItem::updatePolish()
{
    _updatePolish();
    QQuickItem::updatePolish();
}

void ZkSvgVectorShapeItem::_updatePolish()
{
    // Each step can raise the flag tested by the next: a new fill path makes the stroke stale, and
    // a new stroke makes its hit-test path stale. In this order one pass settles them all.
    if (_needToUpdateFillPath) {
        _updateFillPath();
        _postUpdateFillPath();
    }
    if (_needToUpdateStrokePath)
        _updateStrokePath();
    if (_needToUpdateStrokeHitTestPath)
        _updateStrokeHitTestPath();
}

void ZkSvgVectorShapeItem::_postUpdateFillPath()
{
    _needToUpdateFillPath = false;
    // The stroke is derived from the fill path, so it cannot outlive it.
    _needToUpdateStrokePath = true;
    Q_EMIT lengthChanged();
    Q_EMIT updatePointAtChanged();
}

void ZkSvgVectorShapeItem::_configureStroker(QPainterPathStroker& stroker, double width) const
{
    stroker.setWidth(width);
    stroker.setCapStyle(_strokeLineCap);
    stroker.setJoinStyle(_strokeLineJoin);
    // The miter limit has no effect on other joins, so it is passed on only for these two.
    if (_strokeLineJoin == Qt::MiterJoin || _strokeLineJoin == Qt::SvgMiterJoin)
        stroker.setMiterLimit(_strokeMiterLimit);
    if (!_strokeDashArray.isEmpty()) {
        QList<double> dashes = ZkGraphicsHelpers::parseNumbersList(_strokeDashArray);
        if (!dashes.isEmpty()) {
            // Qt counts dashes in stroke widths, SVG in lengths. With width 4, "8 4" becomes 2 and
            // 1. The divisor is the width passed in, so a widened hit-test stroke keeps the same
            // dash lengths. The width must not be 0.
            for (double& dash : dashes)
                dash /= width;
            // An odd list is repeated to get pairs of dash and gap, as SVG requires: 5 3 2 becomes
            // 5 3 2 5 3 2. The copy keeps the list from being appended to itself while it grows.
            if (dashes.size() % 2 != 0)
                dashes += QList<double>(dashes);
            stroker.setDashPattern(QList<qreal>(dashes.cbegin(), dashes.cend()));
            stroker.setDashOffset(ZkGraphicsHelpers::finiteDashOffset(_strokeDashOffset / width));
        }
    }
}

void ZkSvgVectorShapeItem::_updateStrokePath()
{
    // isStroked() also guarantees a non-zero width, which the dash division in _configureStroker
    // relies on.
    if (_fillPath.isEmpty() || !isStroked()) {
        _strokePath = QPainterPath();
    } else {
        QPainterPathStroker stroker;
        _configureStroker(stroker, _strokeWidth);
        _strokePath = stroker.createStroke(_fillPath);
    }
    _needToUpdateStrokePath = false;
    // Both results below derive from this path. _updatePolish tests the hit-test flag right after
    // this call, and updatePaintNode reads the geometry flag later.
    _needToUpdateStrokeHitTestPath = true;
    _needToUpdateStrokeGeometryNodes = true;
}

void ZkSvgVectorShapeItem::_updateStrokeHitTestPath()
{
    if (!_fillPath.isEmpty() && std::abs(_hitTestAreaMargin) > 1e-12 && _needToComputeFineGrainedHitTestPaths()) {
        // The stroker spreads the width evenly over both sides, so the margin counts twice. Width
        // 2 and margin 3 give 8, which is 4 per side: 1 of stroke and 3 of margin.
        double w = std::max(_strokeWidth + 2.0 * _hitTestAreaMargin, 0.0);
        // Keeps the width away from 0, because _configureStroker divides by it.
        if (w <= 1e-12)
            w = 0.01;
        QPainterPathStroker stroker;
        _configureStroker(stroker, w);
        _strokeHitTestPath = stroker.createStroke(_fillPath);
    } else {
        // Without a margin the painted stroke is itself the test area, and QPainterPath shares its
        // data on copy.
        _strokeHitTestPath = _strokePath;
    }
    _needToUpdateStrokeHitTestPath = false;
}

QSGNode* ZkSvgVectorShapeItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (_strokePath.isEmpty() || !isStroked()) {
        // Qt leaves the old node to this function: returning null without deleting it would leak
        // it. Flags may stay raised, as a node made later sets them all again.
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<ZkQSGQPainterPathGeometryNode*>(oldNode);
    if (!node) {
        node = new ZkQSGQPainterPathGeometryNode(false);
        // A new node has none of this item's state, so all three parts are applied whichever flags
        // were up.
        _needToUpdateStrokeGeometryNodes = true;
        _needToUpdateStrokeMaterials = true;
        _needToUpdateStrokeOpacity = true;
    } else if (!_needToUpdateStrokeGeometryNodes && !_needToUpdateStrokeMaterials && !_needToUpdateStrokeOpacity) {
        return node;
    }
    if (_needToUpdateStrokeOpacity) {
        node->setOpacity(_strokeOpacity);
        node->markDirty(QSGNode::DirtyOpacity);
        _needToUpdateStrokeOpacity = false;
    }
    if (_needToUpdateStrokeMaterials) {
        // Recolouring the smoothed edges is skipped when the geometry is stale, because the block
        // below regenerates it in the same call. This block therefore has to come before that one.
        node->setColor(_stroke, !_needToUpdateStrokeGeometryNodes);
        _needToUpdateStrokeMaterials = false;
    }
    if (_needToUpdateStrokeGeometryNodes) {
        node->setGeometryFromPath(_strokePath, _strokeTriangulationScaleFactor, antialiasing(),
                                  ZkAbstractShape::ANTIALIASING_RADIUS);
        _needToUpdateStrokeGeometryNodes = false;
    }
    return node;
}

ZkSvgVectorFillableShapeItem::ZkSvgVectorFillableShapeItem(QQuickItem* parent)
    : ZkSvgVectorShapeItem(parent)
    , _fill(ZkSvgUtils::DEFAULT_FILL)
{
}

void ZkSvgVectorFillableShapeItem::setfill(const QColor& value)
{
    if (value == _fill)
        return;
    _fill = value;
    // No path is rebuilt even if the old colour was invisible: unlike the stroke path, the fill
    // path is built whether or not it is painted.
    updateFillMaterials();
    Q_EMIT fillChanged();
}

void ZkSvgVectorFillableShapeItem::setfillOpacity(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (qFuzzyCompare(value, _fillOpacity))
        return;
    _fillOpacity = value;
    updateFillOpacity();
    Q_EMIT fillOpacityChanged();
}

void ZkSvgVectorFillableShapeItem::setfillRule(Qt::FillRule value)
{
    if (value == _fillRule)
        return;
    _fillRule = value;
    updateFillRule();
    Q_EMIT fillRuleChanged();
}

void ZkSvgVectorFillableShapeItem::setfillTriangulationScaleFactor(double value)
{
    value = std::max(value, 0.1);
    if (qFuzzyCompare(value, _fillTriangulationScaleFactor))
        return;
    _fillTriangulationScaleFactor = value;
    updateFillGeometryNodes();
    Q_EMIT fillTriangulationScaleFactorChanged();
}

void ZkSvgVectorFillableShapeItem::updateFillRule()
{
    // Needs a polish as well as a repaint, because the rule is written into _fillPath there before
    // the triangles are made from it.
    _mark(_needToUpdateFillRule, true, true);
}

void ZkSvgVectorFillableShapeItem::updateFillGeometryNodes()
{
    _mark(_needToUpdateFillGeometryNodes, false, true);
}

void ZkSvgVectorFillableShapeItem::updateFillMaterials()
{
    _mark(_needToUpdateFillMaterials, false, true);
}

void ZkSvgVectorFillableShapeItem::updateFillOpacity()
{
    _mark(_needToUpdateFillOpacity, false, true);
}

void ZkSvgVectorFillableShapeItem::updateAntialiasing()
{
    // Raised directly, as the base call below requests the repaint that serves both fill and
    // stroke.
    _needToUpdateFillGeometryNodes = true;
    ZkSvgVectorShapeItem::updateAntialiasing();
}

bool ZkSvgVectorFillableShapeItem::isFilled() const
{
    return visibleColour(_fill) && std::abs(_fillOpacity) > 1e-12;
}

void ZkSvgVectorFillableShapeItem::_updatePolish()
{
    if (_needToUpdateFillPath) {
        _updateFillPath();
        _postUpdateFillPath();
    }
    // A rebuild starts from a new QPainterPath with Qt's default odd-even rule, so the rule is
    // applied after the fill path and before the hit-test copy is taken.
    if (_needToUpdateFillRule) {
        _fillPath.setFillRule(_fillRule);
        _needToUpdateFillRule = false;
        // The triangles and the hit test follow the new rule.
        _needToUpdateFillGeometryNodes = true;
        _needToUpdateFillHitTestPath = true;
    }
    if (_needToUpdateFillHitTestPath)
        _updateFillHitTestPath();
    if (_needToUpdateStrokePath)
        _updateStrokePath();
    if (_needToUpdateStrokeHitTestPath)
        _updateStrokeHitTestPath();
}

void ZkSvgVectorFillableShapeItem::_updateFillHitTestPath()
{
    // With no margin, or when detailed testing is off, the plain outline serves and the costly
    // expansion is avoided.
    if (_fillPath.isEmpty() || std::abs(_hitTestAreaMargin) <= 1e-12 || !_needToComputeFineGrainedHitTestPaths())
        _fillHitTestPath = _fillPath;
    else
        _fillHitTestPath = ZkGraphicsHelpers::expandPath(_fillPath, _hitTestAreaMargin, Qt::RoundCap, Qt::RoundJoin);
    _needToUpdateFillHitTestPath = false;
}

void ZkSvgVectorFillableShapeItem::_postUpdateFillPath()
{
    _needToUpdateFillPath = false;
    _needToUpdateFillHitTestPath = true;
    // The rebuilt path has lost its fill rule, and this flag makes _updatePolish put it back in
    // the same pass.
    _needToUpdateFillRule = true;
    _needToUpdateFillGeometryNodes = true;
    _needToUpdateStrokePath = true;
    Q_EMIT lengthChanged();
    Q_EMIT updatePointAtChanged();
}

bool ZkSvgVectorFillableShapeItem::_advancedContains(const QPointF& point) const
{
    if (_fillPath.isEmpty())
        return false;
    // The fill is tested first and the stroke only if that misses, so a shape with an invisible
    // fill is hit on its stroke alone.
    if (isFilled() && _fillHitTestPath.contains(point))
        return true;
    if (isStroked())
        return _strokeHitTestPath.contains(point);
    return false;
}

QSGNode* ZkSvgVectorFillableShapeItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // Only an empty outline drops the node. A shape with neither visible fill nor stroke keeps it,
    // with both children detached.
    if (_fillPath.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<ZkQSGSvgVectorShapeNode*>(oldNode);
    if (!node) {
        node = new ZkQSGSvgVectorShapeNode();
        _needToUpdateFillGeometryNodes = _needToUpdateFillMaterials = _needToUpdateFillOpacity = true;
        _needToUpdateStrokeGeometryNodes = _needToUpdateStrokeMaterials = _needToUpdateStrokeOpacity = true;
    } else if (!_needToUpdateFillGeometryNodes && !_needToUpdateFillMaterials && !_needToUpdateFillOpacity
               && !_needToUpdateStrokeGeometryNodes && !_needToUpdateStrokeMaterials && !_needToUpdateStrokeOpacity) {
        return node;
    }
    const double radius = ZkAbstractShape::ANTIALIASING_RADIUS;
    const bool filled = isFilled();
    // Comes first, so that a fill that has turned invisible is detached even though nothing below
    // runs for it.
    node->setFillEnabled(filled);
    if (filled) {
        // Flags are cleared only inside the visible branch. Changes made while the fill is
        // invisible stay pending and are applied when it shows again; the stroke branch works the
        // same way.
        if (_needToUpdateFillOpacity) {
            node->setFillOpacity(_fillOpacity);
            _needToUpdateFillOpacity = false;
        }
        if (_needToUpdateFillMaterials) {
            // Colour before geometry, as in the base class: the edge colours are left out when
            // setFillPath is about to rebuild them.
            node->setFill(_fill, !_needToUpdateFillGeometryNodes);
            _needToUpdateFillMaterials = false;
        }
        if (_needToUpdateFillGeometryNodes) {
            node->setFillPath(_fillPath, _fillTriangulationScaleFactor, antialiasing(), radius);
            _needToUpdateFillGeometryNodes = false;
        }
    }
    const bool stroked = isStroked();
    node->setStrokeEnabled(stroked);
    if (stroked) {
        if (_needToUpdateStrokeOpacity) {
            node->setStrokeOpacity(_strokeOpacity);
            _needToUpdateStrokeOpacity = false;
        }
        if (_needToUpdateStrokeMaterials) {
            node->setStroke(_stroke, !_needToUpdateStrokeGeometryNodes);
            _needToUpdateStrokeMaterials = false;
        }
        if (_needToUpdateStrokeGeometryNodes) {
            // Uses the path left by the last polish; _updateStrokePath raised the flag when it
            // replaced that path.
            node->setStrokePath(_strokePath, _strokeTriangulationScaleFactor, antialiasing(), radius);
            _needToUpdateStrokeGeometryNodes = false;
        }
    }
    return node;
}

ZkQSGSvgVectorShapeNode::ZkQSGSvgVectorShapeNode()
{
    // The child nodes are members of this object, so the scene graph must not delete them along
    // with their parent.
    _fillNode.setFlag(QSGNode::OwnedByParent, false);
    _strokeNode.setFlag(QSGNode::OwnedByParent, false);
    // Children are painted in order, so the stroke lies over the fill.
    appendChildNode(&_fillNode);
    appendChildNode(&_strokeNode);
}

ZkQSGSvgVectorShapeNode::~ZkQSGSvgVectorShapeNode()
{
    // Detaches the members while both nodes are still whole, before their own destructors run.
    removeAllChildNodes();
}

void ZkQSGSvgVectorShapeNode::_showFillNode()
{
    // A node may have only one parent and must not be added twice, so the flag has to match the
    // real attachment at all times.
    if (_fillNodeIsShown)
        return;
    // Prepended so that a fill shown again goes back underneath a stroke that is already attached.
    prependChildNode(&_fillNode);
    _fillNodeIsShown = true;
}

void ZkQSGSvgVectorShapeNode::_hideFillNode()
{
    if (!_fillNodeIsShown)
        return;
    removeChildNode(&_fillNode);
    _fillNodeIsShown = false;
}

void ZkQSGSvgVectorShapeNode::_showStokeNode()
{
    if (_strokeNodeIsShown)
        return;
    // Appended, which keeps the stroke above the fill whichever of the two is shown first.
    appendChildNode(&_strokeNode);
    _strokeNodeIsShown = true;
}

void ZkQSGSvgVectorShapeNode::_hideStrokeNode()
{
    if (!_strokeNodeIsShown)
        return;
    removeChildNode(&_strokeNode);
    _strokeNodeIsShown = false;
}

void ZkQSGSvgVectorShapeNode::setFillEnabled(bool enabled)
{
    enabled ? _showFillNode() : _hideFillNode();
}

void ZkQSGSvgVectorShapeNode::setStrokeEnabled(bool enabled)
{
    enabled ? _showStokeNode() : _hideStrokeNode();
}

void ZkQSGSvgVectorShapeNode::setFillOpacity(double opacity)
{
    // This and the other property setters attach the node they change, so updatePaintNode calls
    // them only for a part that is visible.
    _showFillNode();
    // An unchanged opacity is not marked dirty, which spares the renderer needless work.
    if (!qFuzzyCompare(_fillNode.opacity(), opacity)) {
        _fillNode.setOpacity(opacity);
        _fillNode.markDirty(QSGNode::DirtyOpacity);
    }
}

void ZkQSGSvgVectorShapeNode::setStrokeOpacity(double opacity)
{
    _showStokeNode();
    if (!qFuzzyCompare(_strokeNode.opacity(), opacity)) {
        _strokeNode.setOpacity(opacity);
        _strokeNode.markDirty(QSGNode::DirtyOpacity);
    }
}

void ZkQSGSvgVectorShapeNode::setFill(const QColor& color, bool updateAntialiasingColors)
{
    _showFillNode();
    _fillNode.setColor(color, updateAntialiasingColors);
}

void ZkQSGSvgVectorShapeNode::setStroke(const QColor& color, bool updateAntialiasingColors)
{
    _showStokeNode();
    _strokeNode.setColor(color, updateAntialiasingColors);
}

void ZkQSGSvgVectorShapeNode::setFillPath(const QPainterPath& path, double scaleFactor, bool antialiasing,
                                          double antialiasingRadius)
{
    _showFillNode();
    _fillNode.setGeometryFromPath(path, scaleFactor, antialiasing, antialiasingRadius);
}

void ZkQSGSvgVectorShapeNode::setStrokePath(const QPainterPath& path, double scaleFactor, bool antialiasing,
                                            double antialiasingRadius)
{
    _showStokeNode();
    _strokeNode.setGeometryFromPath(path, scaleFactor, antialiasing, antialiasingRadius);
}
