#include "ui/quickitems/frames.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

bool isNullLength(double value)
{
    return std::abs(value) <= 1e-12;
}

// Radius of a corner sharing a side of length `side` with a neighbour of radius `other`: both
// shrink in proportion when they do not fit.
double sideLimit(double r, double other, double side)
{
    if (side >= r + other)
        return r;
    if (isNullLength(r + other))
        return 0;
    return side * r / (r + other);
}

QPointF unit(double angle)
{
    return {qFastCos(angle), qFastSin(angle)};
}

} // namespace

BracketFrame::BracketFrame(QQuickItem* parent)
    : ZkRectangle(parent)
{
}

void BracketFrame::sethorizontalSegmentsLength(double value)
{
    if (zkStore(_horizontalSegmentsLength, std::isnan(value) ? 0.0 : value, 0.0)) {
        needToComputeVertices();
        emit horizontalSegmentsLengthChanged();
    }
}

void BracketFrame::_computeVertices()
{
    // The fill contour, the hit-test path, the fringe and the shadow are the rectangle's; only
    // the border differs.
    ZkAbstractRectangle::_computeVertices();
    _borderVertices.clear();
    _borderAntialiasingVertices.clear();

    const double W = width();
    const double H = height();
    const double b = _effectiveBorderWidth(W, H);
    if (isNullLength(W) || isNullLength(H) || !(b > 0))
        return;

    const double TL = topLeftRadius(), TR = topRightRadius(), BL = bottomLeftRadius(), BR = bottomRightRadius();
    const double tl = std::min(sideLimit(TL, TR, W), sideLimit(TL, BL, H));
    const double tr = std::min(sideLimit(TR, TL, W), sideLimit(TR, BR, H));
    const double br = std::min(sideLimit(BR, BL, W), sideLimit(BR, TR, H));
    const double bl = std::min(sideLimit(BL, BR, W), sideLimit(BL, TL, H));
    const double hs = std::min(_horizontalSegmentsLength, W / 2);
    const bool hasSegments = !isNullLength(hs);

    const auto point = [this](const QPointF& p) { _borderVertices.append(ZkBandVertex{p, false}); };
    const auto quad = [&point](double x0, double x1, double y0, double y1) {
        for (const QPointF& p : {QPointF(x0, y0), QPointF(x1, y0), QPointF(x0, y1), QPointF(x0, y1), QPointF(x1, y0),
                                 QPointF(x1, y1)})
            point(p);
    };

    if (isNullLength(tl) && isNullLength(tr) && isNullLength(br) && isNullLength(bl)) {
        quad(0, b, 0, H);
        quad(W - b, W, 0, H);
        if (hasSegments) {
            const double L = std::max(0.0, std::min(hs, W / 2 - b));
            if (!isNullLength(L)) {
                quad(b, b + L, 0, b);
                quad(W - b - L, W - b, 0, b);
                quad(b, b + L, H - b, H);
                quad(W - b - L, W - b, H - b, H);
            }
        }
        return;
    }

    // Segments of a horizontal edge of straight length S between corners of radii r0 (left) and
    // r1 (right), in the band [y0, y0 + b].
    const auto segments = [&](double S, double r0, double r1, double y0) {
        if (!hasSegments)
            return;
        double L = S / 2 - (isNullLength(r0) ? b : 0) - (isNullLength(r1) ? b : 0);
        L = std::max(0.0, std::min(hs, L));
        if (isNullLength(L))
            return;
        const double x0 = isNullLength(r0) ? b : r0;
        const double x1 = isNullLength(r1) ? W - b : W - r1;
        quad(x0, x0 + L, y0, y0 + b);
        quad(x1 - L, x1, y0, y0 + b);
    };
    // A rounded corner's border arc, from the end of the preceding edge.
    const auto arc = [&](double r, QPointF c, double a0, QPointF c0) {
        if (isNullLength(r))
            return;
        const int n = arcSegments(r * M_PI / 2);
        const double step = M_PI / (2 * n);
        const double ri = std::max(0.0, r - b);
        QPointF previousOuter = c0;
        QPointF previousInner = c + ri * QPointF(std::round(std::cos(a0)), std::round(std::sin(a0)));
        double a = a0;
        for (int k = 1; k <= n; ++k) {
            a += step;
            const QPointF u = unit(a);
            const QPointF outer = c + r * u;
            const QPointF inner = c + ri * u;
            for (const QPointF& p : {previousOuter, previousInner, outer, outer, previousInner, inner})
                point(p);
            previousOuter = outer;
            previousInner = inner;
        }
    };

    if (!isNullLength(W - tl - tr))
        segments(W - tl - tr, tl, tr, 0);
    arc(tr, {W - tr, tr}, 3 * M_PI / 2, {W - tr, 0});
    if (!isNullLength(H - tr - br)) {
        const double y0 = tr, y1 = H - br;
        for (const QPointF& p : {QPointF(W, y0), QPointF(W, y1), QPointF(W - b, y1), QPointF(W - b, y1), QPointF(W, y0),
                                 QPointF(W - b, y0)})
            point(p);
    }
    arc(br, {W - br, H - br}, 0, {W, H - br});
    if (!isNullLength(W - br - bl))
        segments(W - br - bl, bl, br, H - b);
    arc(bl, {bl, H - bl}, M_PI / 2, {bl, H});
    if (!isNullLength(H - bl - tl)) {
        const double y1 = H - bl, y0 = tl;
        for (const QPointF& p : {QPointF(0, y1), QPointF(0, y0), QPointF(b, y0), QPointF(b, y0), QPointF(0, y1),
                                 QPointF(b, y1)})
            point(p);
    }
    arc(tl, {tl, tl}, M_PI, {0, tl});
}

// Lozenge

namespace {

class LozengeNode : public QSGNode
{
public:
    LozengeNode()
    {
        auto* shadowGeometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        shadow.setGeometry(shadowGeometry);
        shadow.setMaterial(new QSGVertexColorMaterial);
        shadow.setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        auto* fillGeometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4);
        fill.setGeometry(fillGeometry);
        fill.setMaterial(new QSGFlatColorMaterial);
        fill.setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        appendChildNode(&shadow);
        appendChildNode(&fill);
    }
    ~LozengeNode() override
    {
        removeChildNode(&fill);
        removeChildNode(&shadow);
    }
    QSGGeometryNode shadow;
    QSGGeometryNode fill;
};

} // namespace

Lozenge::Lozenge(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void Lozenge::_requestUpdate()
{
    if (isComponentComplete() && isVisible())
        update();
}

void Lozenge::setcolor(const QColor& value)
{
    if (value == _color)
        return;
    _color = value;
    _materialsDirty = true;
    _requestUpdate();
    emit colorChanged();
}

void Lozenge::setfuzzyColor(const QColor& value)
{
    if (value == _fuzzyColor)
        return;
    _fuzzyColor = value;
    if (_hasFuzzy()) {
        _shadowDirty = true;
        _requestUpdate();
    }
    emit fuzzyColorChanged();
}

void Lozenge::setfuzzyRadius(double value)
{
    if (zkStore(_fuzzyRadius, std::isnan(value) ? 0.0 : value, 0.0)) {
        _shadowDirty = true;
        _requestUpdate();
        emit fuzzyRadiusChanged();
    }
}

void Lozenge::setfuzzyHighRenderingQuality(bool value)
{
    if (value == _fuzzyHighRenderingQuality)
        return;
    _fuzzyHighRenderingQuality = value;
    if (_hasFuzzy()) {
        _shadowDirty = true;
        _requestUpdate();
    }
    emit fuzzyHighRenderingQualityChanged();
}

void Lozenge::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue) {
        _geometryDirty = true;
        _requestUpdate();
    }
}

void Lozenge::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-12 || qFuzzyCompare(a, b); };
    if (!same(newGeometry.width(), oldGeometry.width()) || !same(newGeometry.height(), oldGeometry.height())) {
        _geometryDirty = true;
        _requestUpdate();
    }
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

QList<QPair<QPointF, bool>> Lozenge::shadowVertices(float w, float h, float f, bool highQuality)
{
    QList<QPair<QPointF, bool>> result;
    if (std::abs(f) <= 1e-5f)
        return result;
    const float hw = w * 0.5f, hh = h * 0.5f;
    if (std::abs(w) <= 1e-5f && std::abs(h) <= 1e-5f) {
        result = {{{0, -f}, true}, {{0, 0}, false}, {{f, 0}, true}, {{0, 0}, false}, {{0, f}, true},
                  {{-f, 0}, true}, {{-f, 0}, true}, {{0, 0}, false}, {{0, -f}, true}};
        return result;
    }
    if (highQuality) {
        const QList<QPointF> outline = {{hw, 0}, {w, hh}, {hw, h}, {0, hh}, {hw, 0}};
        for (const ZkBandVertex& v : ZkTriangulationHelpers::computeVerticesForExteriorOffsetContour(outline, f, true))
            result.append({v.first, v.second});
        return result;
    }
    const float theta = std::atan2(hw, hh);
    const float ox = f * std::abs(std::cos(theta));
    const float oy = f * std::abs(std::sin(theta));
    result = {{{hw - ox, -oy}, true},      {{hw, -f}, true},          {{hw, 0}, false},          {{hw + ox, -oy}, true},
              {{w, hh}, false},            {{w + ox, hh - oy}, true}, {{w + ox, hh - oy}, true}, {{w + f, hh}, true},
              {{w, hh}, false},            {{w + ox, hh + oy}, true}, {{hw, h}, false},          {{hw + ox, h + oy}, true},
              {{hw, h + f}, true},         {{hw, h + f}, true},       {{hw, h}, false},          {{hw - ox, h + oy}, true},
              {{0, hh}, false},            {{-ox, hh + oy}, true},    {{-f, hh}, true},          {{-f, hh}, true},
              {{0, hh}, false},            {{-ox, hh - oy}, true},    {{hw, 0}, false},          {{hw - ox, -oy}, true}};
    return result;
}

QSGNode* Lozenge::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<LozengeNode*>(oldNode);
    if (node == nullptr) {
        node = new LozengeNode;
        _materialsDirty = _geometryDirty = true;
        _shadowDirty = _hasFuzzy();
    } else if (!_materialsDirty && !_geometryDirty && !_shadowDirty) {
        return node;
    }
    const float w = float(width()), h = float(height());
    if (_materialsDirty) {
        static_cast<QSGFlatColorMaterial*>(node->fill.material())->setColor(_color);
        node->fill.markDirty(QSGNode::DirtyMaterial);
        _materialsDirty = false;
    }
    if (_geometryDirty) {
        QSGGeometry::Point2D* p = node->fill.geometry()->vertexDataAsPoint2D();
        p[0].set(w * 0.5f, 0);
        p[1].set(w, h * 0.5f);
        p[2].set(0, h * 0.5f);
        p[3].set(w * 0.5f, h);
        node->fill.markDirty(QSGNode::DirtyGeometry);
        _geometryDirty = false;
        if (_hasFuzzy())
            _shadowDirty = true;
    }
    if (_shadowDirty) {
        const bool point = std::abs(w) <= 1e-5f && std::abs(h) <= 1e-5f;
        const bool highQuality = _fuzzyHighRenderingQuality && !point;
        const auto vertices = shadowVertices(w, h, float(_fuzzyRadius), _fuzzyHighRenderingQuality);
        QSGGeometry* geometry = node->shadow.geometry();
        geometry->allocate(int(vertices.size()));
        geometry->setDrawingMode(highQuality ? QSGGeometry::DrawTriangles : QSGGeometry::DrawTriangleStrip);
        const float a = float(_fuzzyColor.alphaF());
        const auto channel = [a](float c) { return uchar(std::lround(c * 255 * a)); };
        const uchar r = channel(float(_fuzzyColor.redF())), g = channel(float(_fuzzyColor.greenF())),
                    b = channel(float(_fuzzyColor.blueF())), alpha = uchar(_fuzzyColor.alpha());
        QSGGeometry::ColoredPoint2D* out = geometry->vertexDataAsColoredPoint2D();
        for (qsizetype i = 0; i < vertices.size(); ++i) {
            const QPointF& pt = vertices[i].first;
            if (vertices[i].second)
                out[i].set(float(pt.x()), float(pt.y()), 0, 0, 0, 0);
            else
                out[i].set(float(pt.x()), float(pt.y()), r, g, b, alpha);
        }
        node->shadow.markDirty(QSGNode::DirtyGeometry);
        _shadowDirty = false;
    }
    return node;
}
