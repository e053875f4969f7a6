/*
 * Shared base of the vector primitives: it takes an outline from a subclass, derives the stroke
 * and the hit test paths from it, and feeds them to scene graph nodes. Setters only mark what is
 * stale and call _request(); polishing then rebuilds the paths, and updatePaintNode() copies the
 * changed parts to the node. Finer dirty flags keep a colour or opacity change from rebuilding
 * geometry. The fillable variant adds a fill with its own flags and draws both parts through one
 * node.
 */
#include "SketchShapePrimitive.h"

#include "graphics/ZkGraphicsHelpers.h"
#include "graphics/ZkSketchShapeNodes.h"
#include "styles/SketchStyleChain.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace {

// An invalid colour counts as no paint at all, just like a fully transparent one.
bool visibleColour(const QColor& c)
{
    return c.isValid() && c.alpha() != 0;
}

} // namespace

SketchShapePrimitive::SketchShapePrimitive(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(QQuickItem::ItemHasContents, true);
}

SketchShapePrimitive::~SketchShapePrimitive() = default;

bool SketchShapePrimitive::_fuzzyEqual(double a, double b)
{
    return SketchStyleChain::fuzzyEqual(a, b);
}

// Path changes need `polish`, changes to the drawn result need `repaint`, and many need both. A
// request for a hidden or incomplete item is dropped, but the caller has already set its dirty
// flag, so the work is done once componentComplete() or itemChange() asks again.
void SketchShapePrimitive::_request(bool polish, bool repaint)
{
    if (!updateIsUseful())
        return;
    // Qualified because the parameter `polish` hides the method's name.
    if (polish)
        QQuickItem::polish();
    if (repaint)
        update();
}

bool SketchShapePrimitive::updateIsUseful() const
{
    return isComponentComplete() && isVisible();
}

// False if any one of colour, opacity or width makes the border invisible. _updateStrokePath()
// relies on this to avoid dividing dash lengths by a null width.
bool SketchShapePrimitive::isStroked() const
{
    return visibleColour(_borderColor) && !SketchStyleChain::isNull(_borderOpacity) && !SketchStyleChain::isNull(_borderWidth);
}

// ---- Setters ----

void SketchShapePrimitive::setborderTriangulationScaleFactor(double value)
{
    value = std::max(value, 0.1);
    if (_fuzzyEqual(value, _borderTriangulationScaleFactor))
        return;
    _borderTriangulationScaleFactor = value;
    // The factor is used only when the node turns the path into triangles, so the stroke path
    // itself stays valid.
    updateStrokeGeometryNodes();
    emit borderTriangulationScaleFactorChanged();
}

void SketchShapePrimitive::setborderPosition(SketchBorderPosition::Value value)
{
    if (value == _borderPosition)
        return;
    _borderPosition = value;
    updateStrokePath();
    emit borderPositionChanged();
}

void SketchShapePrimitive::setborderColor(const QColor& value)
{
    if (value == _borderColor)
        return;
    // _updateStrokePath() stores an empty path for an invisible border, so a border that becomes
    // visible needs its path built, not only its colour replaced.
    const bool wasInvisible = !visibleColour(_borderColor);
    _borderColor = value;
    if (wasInvisible)
        updateStrokePath();
    updateStrokeMaterials();
    emit borderColorChanged();
}

void SketchShapePrimitive::setborderOpacity(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (_fuzzyEqual(value, _borderOpacity))
        return;
    // As with the colour: the path may have been left empty while the opacity was zero.
    const bool wasZero = SketchStyleChain::isNull(_borderOpacity);
    _borderOpacity = value;
    if (wasZero)
        updateStrokePath();
    updateStrokeOpacity();
    emit borderOpacityChanged();
}

void SketchShapePrimitive::setborderWidth(double value)
{
    value = std::max(value, 0.0);
    if (_fuzzyEqual(value, _borderWidth))
        return;
    _borderWidth = value;
    updateStrokePath();
    emit borderWidthChanged();
}

void SketchShapePrimitive::setborderLineCap(Qt::PenCapStyle value)
{
    if (value == _borderLineCap)
        return;
    _borderLineCap = value;
    updateStrokePath();
    emit borderLineCapChanged();
}

void SketchShapePrimitive::setborderLineJoin(Qt::PenJoinStyle value)
{
    if (value == _borderLineJoin)
        return;
    _borderLineJoin = value;
    updateStrokePath();
    emit borderLineJoinChanged();
}

void SketchShapePrimitive::setborderMiterLimit(double value)
{
    value = std::max(value, 0.0);
    if (_fuzzyEqual(value, _borderMiterLimit))
        return;
    _borderMiterLimit = value;
    updateStrokePath();
    emit borderMiterLimitChanged();
}

void SketchShapePrimitive::setborderDashPattern(const QString& value)
{
    if (value == _borderDashPattern)
        return;
    _borderDashPattern = value;
    updateStrokePath();
    emit borderDashPatternChanged();
}

void SketchShapePrimitive::setborderDashOffset(double value)
{
    // Not clamped, so a negative offset is kept.
    if (_fuzzyEqual(value, _borderDashOffset))
        return;
    _borderDashOffset = value;
    updateStrokePath();
    emit borderDashOffsetChanged();
}

void SketchShapePrimitive::setuseAdvancedContains(bool value)
{
    if (value == _useAdvancedContains)
        return;
    _useAdvancedContains = value;
    emit useAdvancedContainsChanged();
}

void SketchShapePrimitive::sethitTestAreaMargin(double value)
{
    value = std::max(value, 0.0);
    if (_fuzzyEqual(value, _hitTestAreaMargin))
        return;
    _hitTestAreaMargin = value;
    _fillHitTestPathDirty = true;
    _strokeHitTestPathDirty = true;
    // The margin affects hit tests only, so the paths are polished without a repaint.
    _request(true, false);
    emit hitTestAreaMarginChanged();
}

// ---- Invalidation ----

void SketchShapePrimitive::updateFillPath()
{
    // The stroke is not marked here: _postUpdateFillPath() does that once the new outline exists.
    _fillPathDirty = true;
    _fillHitTestPathDirty = true;
    _request(true, true);
}

void SketchShapePrimitive::updateStrokePath()
{
    _strokePathDirty = true;
    _strokeHitTestPathDirty = true;
    _request(true, true);
}

void SketchShapePrimitive::updateStrokeGeometryNodes()
{
    // Repaint only: the existing stroke path is triangulated again.
    _strokeGeometryDirty = true;
    _request(false, true);
}

void SketchShapePrimitive::updateStrokeMaterials()
{
    _strokeMaterialDirty = true;
    _request(false, true);
}

void SketchShapePrimitive::updateStrokeOpacity()
{
    _strokeOpacityDirty = true;
    _request(false, true);
}

void SketchShapePrimitive::updateFillHitTestPath()
{
    _fillHitTestPathDirty = true;
    _request(true, false);
}

void SketchShapePrimitive::updateStrokeHitTestPath()
{
    _strokeHitTestPathDirty = true;
    _request(true, false);
}

// Brings the outline up to date at once, without waiting for a polish. The flag is cleared on the
// way, so the next polish does not build it again, but the stroke and hit test paths stay stale
// until then.
void SketchShapePrimitive::computeGeometry()
{
    if (_fillPathDirty) {
        _updateFillPath();
        _postUpdateFillPath();
    }
}

// ---- Item life ----

void SketchShapePrimitive::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Schedules whatever was marked stale while the item was hidden.
    if (change == ItemVisibleHasChanged && value.boolValue)
        _request(true, true);
}

void SketchShapePrimitive::componentComplete()
{
    QQuickItem::componentComplete();
    // Bypasses _request(), so an item that starts out hidden asks for its first polish as well.
    QQuickItem::polish();
}

void SketchShapePrimitive::updatePolish()
{
    _updatePolish();
    QQuickItem::updatePolish();
}

// The order matters: a new outline marks the stroke stale, and a new stroke marks its hit test
// path stale, so a single pass from top to bottom settles everything.
void SketchShapePrimitive::_updatePolish()
{
    if (_fillPathDirty) {
        _updateFillPath();
        _postUpdateFillPath();
    }
    if (_strokePathDirty)
        _updateStrokePath();
    if (_strokeHitTestPathDirty)
        _updateStrokeHitTestPath();
}

void SketchShapePrimitive::_postUpdateFillPath()
{
    _fillPathDirty = false;
    _strokePathDirty = true;
    emit lengthChanged();
}

// ---- Stroke ----

bool SketchShapePrimitive::_canApplyBorderPosition() const
{
    // An empty path has no elements to look at below.
    if (_fillPath.isEmpty())
        return false;
    const QPainterPath::Element first = _fillPath.elementAt(0);
    const QPainterPath::Element last = _fillPath.elementAt(_fillPath.elementCount() - 1);
    // Treats the outline as closed when its first and last points coincide. Inside and outside
    // mean something only then; an open line keeps its border centred.
    return _fuzzyEqual(first.x, last.x) && _fuzzyEqual(first.y, last.y);
}

// Dash lengths and offset are given in item units; the stroker counts in pen widths.
void SketchShapePrimitive::_strokeWithPattern(QPainterPathStroker& stroker, double width) const
{
    stroker.setWidth(width);
    stroker.setCapStyle(_borderLineCap);
    stroker.setJoinStyle(_borderLineJoin);
    // The limit applies to the two miter joins only; other joins ignore it.
    if (_borderLineJoin == Qt::MiterJoin || _borderLineJoin == Qt::SvgMiterJoin)
        stroker.setMiterLimit(_borderMiterLimit);
    if (_borderDashPattern.isEmpty())
        return;
    QList<double> dashes = _parseNumbersList(_borderDashPattern);
    if (dashes.isEmpty())
        return;
    // With a pen 2 wide, dashes of 4 and 2 units become 2 and 1. Under the doubled pen of an
    // inside or outside border they become 1 and 0.5, which is the same length on screen.
    for (double& d : dashes)
        d /= width;
    // Dashes and gaps must come in pairs, so an odd list is repeated as in SVG: 5, 3, 2 becomes 5,
    // 3, 2, 5, 3, 2. The copy keeps the source separate from the list being extended.
    if (dashes.size() % 2 == 1)
        dashes.append(QList<double>(dashes));
    stroker.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    stroker.setDashOffset(ZkGraphicsHelpers::finiteDashOffset(_borderDashOffset / width));
}

void SketchShapePrimitive::_updateStrokePath()
{
    if (_fillPath.isEmpty() || !isStroked()) {
        _strokePath = QPainterPath();
    } else {
        const bool closed = _canApplyBorderPosition();
        const bool placed = closed && _borderPosition != SketchBorderPosition::Center;
        // A stroke is centred on the outline, so an inside or outside border is drawn twice as
        // wide and half of it cut away. A width of 3 placed inside makes a stroke of 6, and the
        // intersection leaves the inner 3.
        const double w = placed ? 2.0 * _borderWidth : _borderWidth;
        QPainterPathStroker stroker;
        _strokeWithPattern(stroker, w);
        _strokePath = stroker.createStroke(_fillPath);
        if (placed) {
            if (_borderPosition == SketchBorderPosition::Inside)
                _strokePath = _strokePath.intersected(_fillPath);
            else
                _strokePath = _strokePath.subtracted(_fillPath);
        }
    }
    // Node geometry and hit test path both derive from the stroke and are marked even when it
    // became empty.
    _strokePathDirty = false;
    _strokeHitTestPathDirty = true;
    _strokeGeometryDirty = true;
}

void SketchShapePrimitive::_updateStrokeHitTestPath()
{
    // With a margin, the outline is stroked again with a wider pen: a margin of 4 and a border of
    // 2 give 10, that is 5 to each side. Otherwise the drawn stroke serves as the hit test path.
    if (!_fillPath.isEmpty() && !SketchStyleChain::isNull(_hitTestAreaMargin) && _needToComputeFineGrainedHitTestPaths()) {
        double w = std::max(0.0, 2.0 * _hitTestAreaMargin + _borderWidth);
        if (w == 0.0)
            w = 0.01;
        QPainterPathStroker stroker;
        _strokeWithPattern(stroker, w);
        _strokeHitTestPath = stroker.createStroke(_fillPath);
    } else {
        _strokeHitTestPath = _strokePath;
    }
    _strokeHitTestPathDirty = false;
}

QPainterPath SketchShapePrimitive::_expandPath(const QPainterPath& path, double margin)
{
    // Round caps and joins let the margin extend evenly around corners.
    return ZkGraphicsHelpers::expandPath(path, margin, Qt::RoundCap, Qt::RoundJoin);
}

// ---- Hit test ----

bool SketchShapePrimitive::contains(const QPointF& point) const
{
    if (!_useAdvancedContains)
        return QQuickItem::contains(point);
    // The cheap box test runs first, so the path test is skipped for points far from the shape.
    return _isInsideExtendedBoundingBox(point) && _advancedContains(point);
}

// The precise test regardless of `useAdvancedContains`, for callers that want it without changing
// how contains() behaves.
bool SketchShapePrimitive::advancedContains(const QPointF& point) const
{
    return _isInsideExtendedBoundingBox(point) && _advancedContains(point);
}

// The item's rectangle grown by the margin and by the part of the border that lies outside it: all
// of it for Outside, half for Center, none for Inside. A width of 100, a margin of 2 and a centred
// border of 4 accept x from -4 to 104.
bool SketchShapePrimitive::_isInsideExtendedBoundingBox(const QPointF& p) const
{
    double m = _hitTestAreaMargin;
    if (_borderPosition == SketchBorderPosition::Outside)
        m += _borderWidth;
    else if (_borderPosition == SketchBorderPosition::Center)
        m += _borderWidth / 2.0;
    return -m <= p.x() && p.x() <= width() + m && -m <= p.y() && p.y() <= height() + m;
}

// Without a fill only the border can be hit, and an invisible border cannot.
bool SketchShapePrimitive::_advancedContains(const QPointF& point) const
{
    if (_strokeHitTestPath.isEmpty() || !isStroked())
        return false;
    return _strokeHitTestPath.contains(point);
}

// ---- Number lists ----

// The toolkit's SVG number-list reader (reading stops at the first character that cannot begin a
// number; at most 255 characters per number).
QList<double> SketchShapePrimitive::_parseNumbersList(const QString& text)
{
    return ZkGraphicsHelpers::parseNumbersList(text);
}

// ---- Paint ----

QSGNode* SketchShapePrimitive::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // Returning null after deleting the old node is how an item tells Qt Quick that it has nothing
    // to draw.
    if (_strokePath.isEmpty() || !isStroked()) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<ZkSketchQPainterPathGeometryNode*>(oldNode);
    if (node == nullptr) {
        node = new ZkSketchQPainterPathGeometryNode(_useUnsignedIntIndices);
        // A fresh node knows nothing of the current values, so all three parts must be copied.
        _strokeGeometryDirty = _strokeMaterialDirty = _strokeOpacityDirty = true;
    } else if (!_strokeGeometryDirty && !_strokeMaterialDirty && !_strokeOpacityDirty) {
        return node;
    }
    // From here each part is copied only if marked, and its flag is cleared straight after.
    if (_strokeOpacityDirty) {
        node->setOpacity(_borderOpacity);
        node->markDirty(QSGNode::DirtyOpacity);
        _strokeOpacityDirty = false;
    }
    if (_strokeMaterialDirty) {
        node->setColor(_borderColor);
        _strokeMaterialDirty = false;
    }
    if (_strokeGeometryDirty) {
        node->setGeometryFromPath(_strokePath, _borderTriangulationScaleFactor);
        _strokeGeometryDirty = false;
    }
    return node;
}

// ---- Fillable ----

SketchFillableShapePrimitive::SketchFillableShapePrimitive(QQuickItem* parent) : SketchShapePrimitive(parent) {}

bool SketchFillableShapePrimitive::isFilled() const
{
    return visibleColour(_fillColor) && !SketchStyleChain::isNull(_fillOpacity);
}

void SketchFillableShapePrimitive::setfillTriangulationScaleFactor(double value)
{
    value = std::max(value, 0.1);
    if (_fuzzyEqual(value, _fillTriangulationScaleFactor))
        return;
    _fillTriangulationScaleFactor = value;
    updateFillGeometryNodes();
    emit fillTriangulationScaleFactorChanged();
}

void SketchFillableShapePrimitive::setfillColor(const QColor& value)
{
    if (value == _fillColor)
        return;
    _fillColor = value;
    // No path update, unlike for the border colour: the outline is built whether or not the fill
    // is visible.
    updateFillMaterials();
    emit fillColorChanged();
}

void SketchFillableShapePrimitive::setfillOpacity(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (_fuzzyEqual(value, _fillOpacity))
        return;
    _fillOpacity = value;
    updateFillOpacity();
    emit fillOpacityChanged();
}

void SketchFillableShapePrimitive::setfillRule(Qt::FillRule value)
{
    if (value == _fillRule)
        return;
    _fillRule = value;
    updateFillRule();
    emit fillRuleChanged();
}

void SketchFillableShapePrimitive::updateFillGeometryNodes()
{
    _fillGeometryDirty = true;
    _request(false, true);
}

void SketchFillableShapePrimitive::updateFillMaterials()
{
    _fillMaterialDirty = true;
    _request(false, true);
}

void SketchFillableShapePrimitive::updateFillOpacity()
{
    _fillOpacityDirty = true;
    _request(false, true);
}

void SketchFillableShapePrimitive::updateFillRule()
{
    _fillRuleDirty = true;
    // The rule is stored inside `_fillPath`, so it needs a polish to be applied and a repaint to
    // show.
    _request(true, true);
}

// Marks everything that depends on the outline. The rule is included because an outline builder
// need not set it, so it has to be applied again to each new path.
void SketchFillableShapePrimitive::_postUpdateFillPath()
{
    _fillPathDirty = false;
    _fillHitTestPathDirty = true;
    _fillRuleDirty = true;
    _fillGeometryDirty = true;
    _strokePathDirty = true;
    emit lengthChanged();
}

// Each step may mark a later one stale, never an earlier one, so the sequence must be kept. The
// fill rule comes before the hit test path, which takes it over from `_fillPath`.
void SketchFillableShapePrimitive::_updatePolish()
{
    if (_fillPathDirty) {
        _updateFillPath();
        _postUpdateFillPath();
    }
    if (_fillRuleDirty) {
        _fillPath.setFillRule(_fillRule);
        _fillRuleDirty = false;
        _fillGeometryDirty = true;
        _fillHitTestPathDirty = true;
    }
    if (_fillHitTestPathDirty)
        _updateFillHitTestPath();
    if (_strokePathDirty)
        _updateStrokePath();
    if (_strokeHitTestPathDirty)
        _updateStrokeHitTestPath();
}

void SketchFillableShapePrimitive::_updateFillHitTestPath()
{
    // Without a margin, the outline itself answers hit tests.
    if (_fillPath.isEmpty() || SketchStyleChain::isNull(hitTestAreaMargin()) || !_needToComputeFineGrainedHitTestPaths())
        _fillHitTestPath = _fillPath;
    else
        _fillHitTestPath = _expandPath(_fillPath, hitTestAreaMargin());
    _fillHitTestPathDirty = false;
}

// The fill is asked first and the border second. A shape without a visible fill is hollow: a point
// in its middle misses unless the border's hit test path covers it.
bool SketchFillableShapePrimitive::_advancedContains(const QPointF& point) const
{
    if (_fillPath.isEmpty())
        return false;
    if (isFilled() && _fillHitTestPath.contains(point))
        return true;
    if (isStroked())
        return _strokeHitTestPath.contains(point);
    return false;
}

QSGNode* SketchFillableShapePrimitive::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    // Only an empty outline removes the node; an invisible fill or border merely disables its part
    // below.
    if (_fillPath.isEmpty()) {
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<ZkSketchShapeNode*>(oldNode);
    if (node == nullptr) {
        node = new ZkSketchShapeNode();
        _fillGeometryDirty = _fillMaterialDirty = _fillOpacityDirty = true;
        _strokeGeometryDirty = _strokeMaterialDirty = _strokeOpacityDirty = true;
    } else if (!_fillGeometryDirty && !_fillMaterialDirty && !_fillOpacityDirty && !_strokeGeometryDirty
               && !_strokeMaterialDirty && !_strokeOpacityDirty) {
        return node;
    }
    const bool filled = isFilled();
    node->setFillEnabled(filled);
    // While the fill is disabled its flags stay set, so changes made in the meantime are copied
    // when it is enabled again.
    if (filled) {
        if (_fillOpacityDirty) {
            node->setFillOpacity(_fillOpacity);
            _fillOpacityDirty = false;
        }
        if (_fillMaterialDirty) {
            node->setFill(_fillColor);
            _fillMaterialDirty = false;
        }
        if (_fillGeometryDirty) {
            node->setFillPath(_fillPath, _fillTriangulationScaleFactor);
            _fillGeometryDirty = false;
        }
    }
    const bool stroked = isStroked();
    node->setStrokeEnabled(stroked);
    // The same holds for the stroke: its flags are cleared only when the values are really handed
    // over.
    if (stroked) {
        if (_strokeOpacityDirty) {
            node->setStrokeOpacity(borderOpacity());
            _strokeOpacityDirty = false;
        }
        if (_strokeMaterialDirty) {
            node->setStroke(borderColor());
            _strokeMaterialDirty = false;
        }
        if (_strokeGeometryDirty) {
            node->setStrokePath(_strokePath, borderTriangulationScaleFactor());
            _strokeGeometryDirty = false;
        }
    }
    return node;
}
