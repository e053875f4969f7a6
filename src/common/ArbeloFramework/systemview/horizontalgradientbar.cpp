/*
 * Draws a shifted, repeating colour ramp as a triangle strip with a colour per vertex. Property
 * and size changes only raise _rebuild and ask for a frame; updatePaintNode() then takes the
 * layout from columns(), writes the vertices and lowers the flag. columns() reads no item state,
 * so a layout can be worked out without an item.
 */
#include "systemview/horizontalgradientbar.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <cmath>

namespace {

// Six columns with a top and a bottom vertex each; if columns() returned more, the loop in
// updatePaintNode() would write past the buffer.
constexpr int GRADIENT_VERTEX_COUNT = 12;

// Halves away from zero.
float roundHalfAway(float value)
{
    return std::round(value);
}

// The material expects premultiplied colour, so each channel is scaled by the final alpha: red 200
// of an opaque colour at opacity 0.5 becomes 100, with alpha 128. Opacity must lie in 0 to 1 for
// the results to fit a byte.
QSGGeometry::ColoredPoint2D gradientVertex(float x, float y, const QColor& color, float opacity)
{
    QSGGeometry::ColoredPoint2D point;
    if (std::abs(opacity) <= 0.00001f) {
        point.set(x, y, 0, 0, 0, 0);
        return point;
    }
    const float alpha = float(color.alphaF()) * opacity;
    auto byte = [alpha](int channel) { return uchar(std::round(float(channel) * alpha)); };
    point.set(x, y, byte(color.red()), byte(color.green()), byte(color.blue()), byte(255));
    return point;
}

} // namespace

HorizontalGradientBar::HorizontalGradientBar(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

// While the item is hidden only the flag is raised; itemChange() asks for the frame once it is
// shown.
void HorizontalGradientBar::_changed()
{
    _rebuild = true;
    if (_isCompleted && isVisible())
        update();
}

void HorizontalGradientBar::setvalue(double value)
{
    // NaN equals nothing, not even itself, so if it were stored, setting it again would notify
    // again.
    if (std::isnan(value))
        value = 0;
    if (qFuzzyCompare(value, _value) || (value == 0 && _value == 0))
        return;
    _value = value;
    _changed();
    Q_EMIT valueChanged();
}

void HorizontalGradientBar::setvalueIsPixels(bool value)
{
    if (value == _valueIsPixels)
        return;
    _valueIsPixels = value;
    _changed();
    Q_EMIT valueIsPixelsChanged();
}

void HorizontalGradientBar::setblank(double value)
{
    value = value > 0 && std::isfinite(value) ? value : 0;
    if (qFuzzyCompare(value, _blank) || (value == 0 && _blank == 0))
        return;
    _blank = value;
    _changed();
    Q_EMIT blankChanged();
}

void HorizontalGradientBar::setcolor(const QColor& value)
{
    if (value == _color)
        return;
    _color = value;
    _changed();
    Q_EMIT colorChanged();
}

void HorizontalGradientBar::componentComplete()
{
    QQuickItem::componentComplete();
    _isCompleted = true;
    Q_EMIT isCompletedChanged();
}

void HorizontalGradientBar::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    if (!qFuzzyCompare(newGeometry.width(), oldGeometry.width())
        || !qFuzzyCompare(newGeometry.height(), oldGeometry.height())) {
        _rebuild = true;
        update();
    }
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

void HorizontalGradientBar::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemVisibleHasChanged && data.boolValue)
        update();
    QQuickItem::itemChange(change, data);
}

QList<HorizontalGradientBar::Column> HorizontalGradientBar::columns(float w, float b, double value, bool valueIsPixels)
{
    if (!(w > 0.00001f) || !std::isfinite(w))
        return {};
    // A blank or a shift that is no number counts as 0. The remainder is taken in doubles: a
    // value too large for an integer type still shows the pattern (shifted as its rounding gives).
    if (!std::isfinite(b))
        b = 0;
    const float period = w + b;
    // Period and shift are both rounded so that one whole period leaves remainder 0: a period of
    // 100.4 gives 100 for both, and value 1 looks like value 0.
    const float roundedPeriod = roundHalfAway(period);
    if (roundedPeriod == 0 || !std::isfinite(period))
        return {};
    float shift = valueIsPixels ? float(value) : float(value) * period;
    if (!std::isfinite(shift))
        shift = 0;
    float r = float(std::fmod(double(roundHalfAway(shift)), double(roundedPeriod)));
    // A shift backwards shows the ramp the pattern has there: the remainder is taken from 0 (with
    // the shift's sign it put the ramp outside the bar, with opacities above 1).
    if (r < 0)
        r += roundedPeriod;

    // The ramp peaks at x = r, then come the gap and the next ramp. With w = 100, b = 20 and value
    // 0.25, r is 30: opacity runs from 0.7 at 0 to 1 at 30, is 0 up to 50 and reaches 0.5 at 100.
    float t = 0, u = 0, at0 = 0, leftOfT = 0, atU = 0, atW = 0;
    if (r <= w) {
        t = r;
        at0 = (w - r) / w;
        leftOfT = 1;
        if (r + b < w) {
            u = r + b;
            atW = (w - r - b) / w;
        } else {
            u = w;
        }
    } else {
        // The peak is past the right edge and the bar starts in the gap: with w = 100 and r = 110,
        // opacity is 0 up to 10, then rises to 0.9 at 100. From r = 2 * w on, only the gap is in
        // view.
        t = r - w;
        u = w;
        if (r < 2 * w) {
            atU = (2 * w - r) / w;
            atW = atU;
        }
    }
    // Two columns at the same x make a hard edge, since the triangles between them have no width.
    return {{0, at0}, {t, leftOfT}, {t, 0}, {u, atU}, {u, atU}, {w, atW}};
}

QSGNode* HorizontalGradientBar::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    // A new node is filled whatever _rebuild says, because its geometry starts with no vertices.
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    } else if (!_rebuild) {
        return node;
    }
    QSGGeometry* geometry = node->geometry();
    const int previousCount = geometry->vertexCount();
    const float h = float(height());
    const QList<Column> strip = columns(float(width()), float(_blank), _value, _valueIsPixels);
    if (strip.isEmpty()) {
        if (previousCount != 0)
            geometry->allocate(0);
    } else {
        if (previousCount != GRADIENT_VERTEX_COUNT)
            geometry->allocate(GRADIENT_VERTEX_COUNT);
        // Fetched after allocate(), which may replace the buffer.
        QSGGeometry::ColoredPoint2D* vertices = geometry->vertexDataAsColoredPoint2D();
        for (int i = 0; i < strip.size(); ++i) {
            vertices[2 * i] = gradientVertex(strip[i].x, 0, _color, strip[i].opacity);
            vertices[2 * i + 1] = gradientVertex(strip[i].x, h, _color, strip[i].opacity);
        }
        if (previousCount == 0)
            node->markDirty(QSGNode::DirtyMaterial);
    }
    _rebuild = false;
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
