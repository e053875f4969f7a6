/*
 * Turns point lists, band vertices and triangulations into scene-graph triangles. The write
 * functions of ZkSGWriter each size one node's buffer, fill it and mark the node dirty.
 * zkPaintFlatShape runs them over the children of a ZkQSGFuzzyNode, where child order decides what
 * covers what; zkPaintSmoothShape packs its layers into one vertex-coloured node, where buffer
 * order does so. Both create the node on the first call, return it unchanged when no flag is set,
 * and clear the flags they handled.
 */
#include "ZkShapeNodes.h"

#include <QtGui/private/qtriangulator_p.h>
#include <QtMath>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The child is a member of the parent node, so OwnedByParent is cleared; with the flag set, the
// parent's destructor would call delete on a member.
void initChild(QSGNode& parent, QSGGeometryNode& child, bool coloured)
{
    ZkSGWriter::initGeometryNode(child, coloured);
    child.setFlag(QSGNode::OwnedByParent, false);
    parent.appendChildNode(&child);
}

// Reallocates the geometry when its vertex count changes; returns the previous count.
int prepare(QSGGeometryNode& node, int count)
{
    QSGGeometry* g = node.geometry();
    const int previous = g->vertexCount();
    if (previous != count || g->indexCount() != 0)
        g->allocate(count, 0);
    return previous;
}

// Call it after the vertices are written, with the count that prepare returned. With coloured set,
// going from 0 to 24 vertices marks geometry and material; going from 24 to 30 marks the geometry
// alone.
void finish(QSGGeometryNode& node, int previous, int count, bool coloured)
{
    QSGNode::DirtyState state = QSGNode::DirtyGeometry;
    if (coloured && previous == 0 && count > 0)
        state |= QSGNode::DirtyMaterial;
    node.markDirty(state);
}

inline void setColoured(QSGGeometry::ColoredPoint2D& v, const QPointF& p, const std::array<uchar, 4>& c)
{
    v.set(float(p.x()), float(p.y()), c[0], c[1], c[2], c[3]);
}

// Counts a null band as empty, just as writeBands skips it. The two must agree, since this sum
// sizes the buffer that writeBands fills without a bounds check.
qsizetype bandSize(std::initializer_list<const ZkBandVertices*> bands)
{
    qsizetype n = 0;
    for (const ZkBandVertices* b : bands)
        n += b ? b->size() : 0;
    return n;
}

} // namespace

ZkQSGAntialiasedNode::ZkQSGAntialiasedNode()
{
    // Each call appends, so the order of these four lines is the paint order. The bands are
    // vertex-coloured because they fade from colour to transparent within a triangle.
    initChild(*this, _fillNode, false);
    initChild(*this, _fillAntialiasingNode, true);
    initChild(*this, _borderNode, false);
    initChild(*this, _borderAntialiasingNode, true);
}

ZkQSGAntialiasedNode::~ZkQSGAntialiasedNode()
{
    // The children are members: take them out before they are destroyed.
    removeAllChildNodes();
}

ZkQSGFuzzyNode::ZkQSGFuzzyNode()
{
    ZkSGWriter::initGeometryNode(_fuzzyNode, true);
    _fuzzyNode.setFlag(QSGNode::OwnedByParent, false);
    // Placed first to match the initial true of _fuzzyContourIsBelowFill. The setter returns early
    // on an equal value, so a mismatch here would persist.
    prependChildNode(&_fuzzyNode);
}

ZkQSGFuzzyNode::~ZkQSGFuzzyNode()
{
    // Takes out the base class's four children too. It has to happen here because _fuzzyNode is
    // destroyed before the base destructor runs.
    removeAllChildNodes();
}

void ZkQSGFuzzyNode::setFuzzyContourIsBelowFill(bool belowFill)
{
    if (belowFill == _fuzzyContourIsBelowFill)
        return;
    _fuzzyContourIsBelowFill = belowFill;
    removeChildNode(&_fuzzyNode);
    if (belowFill)
        prependChildNode(&_fuzzyNode);
    else
        appendChildNode(&_fuzzyNode);
}

// Scales red, green and blue by alpha and leaves alpha as it is: (200, 100, 50, 128) has an alpha
// of about 0.502 and gives {100, 50, 25, 128}.
std::array<uchar, 4> ZkSGWriter::premultiplied(const QColor& color)
{
    // An invalid QColor still reports full alpha, so without this test it would be drawn as opaque
    // black.
    if (!color.isValid())
        return {0, 0, 0, 0};
    const float alpha = color.alphaF();
    return {uchar(qRound(color.redF() * 255.0f * alpha)), uchar(qRound(color.greenF() * 255.0f * alpha)),
            uchar(qRound(color.blueF() * 255.0f * alpha)), uchar(color.alpha())};
}

// The value of coloured fixes both vertex layout and material, and the write functions cast the
// vertex data without checking. A node must therefore keep to the writers of its kind.
void ZkSGWriter::initGeometryNode(QSGGeometryNode& node, bool coloured)
{
    auto* geometry = new QSGGeometry(coloured ? QSGGeometry::defaultAttributes_ColoredPoint2D()
                                              : QSGGeometry::defaultAttributes_Point2D(),
                                     0, 0, QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node.setGeometry(geometry);
    if (coloured)
        node.setMaterial(new QSGVertexColorMaterial);
    else
        node.setMaterial(new QSGFlatColorMaterial);
    // With these flags the node deletes its geometry and material, also when setGeometry later
    // swaps in another geometry.
    node.setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
}

void ZkSGWriter::writePositions(QSGGeometryNode& node, const QList<QPointF>& vertices, bool shown)
{
    const int count = shown ? int(vertices.size()) : 0;
    const int previous = prepare(node, count);
    QSGGeometry::Point2D* v = node.geometry()->vertexDataAsPoint2D();
    for (int i = 0; i < count; ++i)
        v[i].set(float(vertices[i].x()), float(vertices[i].y()));
    finish(node, previous, count, false);
}

void ZkSGWriter::writeFan(QSGGeometryNode& node, const QList<QPointF>& contour, const QPointF& centre, bool shown)
{
    const int n = int(contour.size());
    const int count = shown ? 3 * n : 0;
    const int previous = prepare(node, count);
    QSGGeometry::Point2D* v = node.geometry()->vertexDataAsPoint2D();
    const float cx = float(centre.x()), cy = float(centre.y());
    // The closing pair (P[n-1], P[0]) comes up first but goes to the last slot. With n = 4 there
    // are 12 vertices: j = 0 gives t = 3 and fills 9 to 11, j = 1 gives t = 0 and fills 0 to 2.
    // The count test stops the loop when the buffer is empty.
    for (int j = 0; j < n && count > 0; ++j) {
        const QPointF& a = contour[j == 0 ? n - 1 : j - 1];
        const QPointF& b = contour[j];
        // triangles (P[j-1], centre, P[j]) for j = 1 .. n-1, then the closing (P[n-1], centre, P[0])
        const int t = j == 0 ? n - 1 : j - 1;
        v[3 * t].set(float(a.x()), float(a.y()));
        v[3 * t + 1].set(cx, cy);
        v[3 * t + 2].set(float(b.x()), float(b.y()));
    }
    finish(node, previous, count, false);
}

void ZkSGWriter::writeBands(QSGGeometryNode& node, std::initializer_list<const ZkBandVertices*> bands,
                            const QColor& color, bool shown)
{
    const int count = shown ? int(bandSize(bands)) : 0;
    const int previous = prepare(node, count);
    if (count > 0) {
        const std::array<uchar, 4> near = premultiplied(color);
        const std::array<uchar, 4> far = {0, 0, 0, 0};
        QSGGeometry::ColoredPoint2D* v = node.geometry()->vertexDataAsColoredPoint2D();
        for (const ZkBandVertices* band : bands) {
            if (!band)
                continue;
            for (const ZkBandVertex& p : *band)
                setColoured(*v++, p.first, p.second ? far : near);
        }
    }
    finish(node, previous, count, true);
}

int ZkSweptSection::vertex(double offset, const std::array<uchar, 4>& colour)
{
    // Offsets and colours are compared exactly. One offset in two colours stays as two vertices,
    // which allows a sharp colour change at that place.
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (vertices[i].offset == offset && vertices[i].colour == colour)
            return int(i);
    }
    vertices.push_back({offset, colour});
    return int(vertices.size() - 1);
}

// Layers share vertices through vertex(). With one colour, a layer (-2, 2) followed by a layer
// (-2, 3) leaves three vertices at -2, 2 and 3, and parts {0, 1} and {0, 2}.
void ZkSweptSection::addLayer(std::initializer_list<std::pair<Vertex, Vertex>> parts)
{
    std::vector<Part> layer;
    for (const auto& [a, b] : parts)
        layer.push_back({vertex(a.offset, a.colour), vertex(b.offset, b.colour)});
    layers.push_back(std::move(layer));
}

namespace {

template <typename Index>
void writeSweptIndices(Index* out, qsizetype samples, int perSample, const ZkSweptSection& section)
{
    // Layers form the outer loop so that a later layer covers an earlier one along the whole line,
    // even where the line crosses itself. With two vertices per sample and part {0, 1}, the first
    // segment gives 0, 1, 2 and 2, 3, 1.
    for (const std::vector<ZkSweptSection::Part>& layer : section.layers) {
        for (qsizetype s = 1; s < samples; ++s) {
            const qsizetype previous = (s - 1) * perSample, current = s * perSample;
            for (const ZkSweptSection::Part& part : layer) {
                *out++ = Index(previous + part.a);
                *out++ = Index(previous + part.b);
                *out++ = Index(current + part.a);
                *out++ = Index(current + part.a);
                *out++ = Index(current + part.b);
                *out++ = Index(previous + part.b);
            }
        }
    }
}

} // namespace

void ZkSGWriter::writeSweptSection(QSGGeometryNode& node, const QList<QPointF>& samples,
                                   const ZkSweptSection& section, bool shown)
{
    const qsizetype count = samples.size() / 2;
    const int perSample = int(section.vertices.size());
    qint64 parts = 0;
    for (const std::vector<ZkSweptSection::Part>& layer : section.layers)
        parts += qint64(layer.size());
    // Counts are kept in 64 bits so that the range test below sees the true number. Five samples
    // of a section with 4 vertices and 3 parts make 20 vertices and 4 * 3 * 6 = 72 indices.
    const qint64 vertices = shown && count >= 2 && parts > 0 ? qint64(count) * perSample : 0;
    const qint64 indices = vertices > 0 ? qint64(count - 1) * parts * 6 : 0;
    // Too many indices for an int: the section is drawn as nothing. The nested call has shown
    // false, so its index count is 0 and it can't recurse again.
    if (indices > std::numeric_limits<int>::max())
        return writeSweptSection(node, samples, section, false);
    const bool wide = vertices > 65535;
    const int indexType = wide ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType;
    QSGGeometry* g = node.geometry();
    const int previous = g->vertexCount();
    // The index type is fixed when a QSGGeometry is constructed, so a change of width needs a new
    // object, while a change of count only needs allocate.
    if (g->indexType() != indexType) {
        g = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), int(vertices), int(indices), indexType);
        g->setDrawingMode(QSGGeometry::DrawTriangles);
        node.setGeometry(g);
        node.setFlag(QSGNode::OwnsGeometry, true);
    } else if (g->vertexCount() != int(vertices) || g->indexCount() != int(indices)) {
        g->allocate(int(vertices), int(indices));
    }
    if (vertices > 0) {
        QSGGeometry::ColoredPoint2D* v = g->vertexDataAsColoredPoint2D();
        for (qsizetype s = 0; s < count; ++s) {
            const QPointF& p = samples[2 * s];
            const QPointF& n = samples[2 * s + 1];
            for (const ZkSweptSection::Vertex& x : section.vertices)
                setColoured(*v++, p + x.offset * n, x.colour);
        }
        if (wide)
            writeSweptIndices(g->indexDataAsUInt(), count, perSample, section);
        else
            writeSweptIndices(g->indexDataAsUShort(), count, perSample, section);
    }
    finish(node, previous, int(vertices), true);
}

void ZkSGWriter::writeTriangleSet(QSGGeometryNode& node, const QTriangleSet& set, double scale, bool alwaysWide,
                                  bool shown, const std::function<std::array<uchar, 4>(const QPointF&)>& colourAt)
{
    const int vertexCount = shown ? int(set.vertices.size() / 2) : 0;
    const int indexCount = shown ? set.indices.size() : 0;
    const bool wide = alwaysWide || vertexCount > 65536;
    const int indexType = wide ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType;
    QSGGeometry* g = node.geometry();
    if (g->indexType() != indexType) {
        // colourAt chooses the layout, so it must be given for a node set up as coloured and left
        // out for a flat one.
        g = new QSGGeometry(colourAt ? QSGGeometry::defaultAttributes_ColoredPoint2D()
                                     : QSGGeometry::defaultAttributes_Point2D(),
                            vertexCount, indexCount, indexType);
        g->setDrawingMode(QSGGeometry::DrawTriangles);
        node.setGeometry(g);
        node.setFlag(QSGNode::OwnsGeometry, true);
    } else if (g->vertexCount() != vertexCount || g->indexCount() != indexCount) {
        g->allocate(vertexCount, indexCount);
    }
    const bool unscaled = qFuzzyCompare(scale, 1.0);
    // scale must not be 0. With scale 4, a stored (40, 20) becomes (10, 5), and colourAt receives
    // that scaled-down position.
    const double inverse = 1.0 / scale;
    for (int i = 0; i < vertexCount; ++i) {
        QPointF p(set.vertices[2 * i], set.vertices[2 * i + 1]);
        if (!unscaled)
            p *= inverse;
        if (colourAt)
            setColoured(g->vertexDataAsColoredPoint2D()[i], p, colourAt(p));
        else
            g->vertexDataAsPoint2D()[i].set(float(p.x()), float(p.y()));
    }
    // The triangulation has its own index width. Equal widths allow a plain byte copy; otherwise
    // the loop converts each index, and narrowing loses nothing because at most 65536 vertices are
    // in use.
    const bool sourceWide = set.indices.type() == QVertexIndexVector::UnsignedInt;
    if (indexCount > 0 && sourceWide == wide) {
        memcpy(g->indexData(), set.indices.data(), size_t(indexCount) * (wide ? 4 : 2));
    } else {
        for (int i = 0; i < indexCount; ++i) {
            const quint32 index = sourceWide ? static_cast<const quint32*>(set.indices.data())[i]
                                             : static_cast<const quint16*>(set.indices.data())[i];
            if (wide)
                g->indexDataAsUInt()[i] = index;
            else
                g->indexDataAsUShort()[i] = quint16(index);
        }
    }
    node.markDirty(QSGNode::DirtyGeometry);
}

QSGNode* zkPaintFlatShape(QSGNode* oldNode, bool& needToUpdateMaterials, bool& needToUpdateGeometryNodes,
                          const ZkFlatShapePaint& paint)
{
    // oldNode must be null or a node made by this function, as the cast isn't checked.
    auto* node = static_cast<ZkQSGFuzzyNode*>(oldNode);
    if (!node) {
        node = new ZkQSGFuzzyNode;
        needToUpdateMaterials = true;
        needToUpdateGeometryNodes = true;
    } else if (!needToUpdateMaterials && !needToUpdateGeometryNodes) {
        return node;
    }

    if (needToUpdateMaterials) {
        static_cast<QSGFlatColorMaterial*>(node->_fillNode.material())->setColor(paint.color);
        node->_fillNode.markDirty(QSGNode::DirtyMaterial);
        if (paint.hasBorder) {
            static_cast<QSGFlatColorMaterial*>(node->_borderNode.material())->setColor(paint.borderColor);
            node->_borderNode.markDirty(QSGNode::DirtyMaterial);
        }
        needToUpdateMaterials = false;
        needToUpdateGeometryNodes = true; // band colours live in the vertices
    }

    if (needToUpdateGeometryNodes) {
        const bool fillShown = paint.drawTransparent || paint.color.alpha() != 0;
        const bool borderShown = paint.hasBorder && paint.borderColor.alpha() != 0;
        const bool fuzzyShown = paint.drawTransparent || paint.fuzzyColor.alpha() != 0;
        if (paint.fanContour)
            ZkSGWriter::writeFan(node->_fillNode, *paint.fanContour, paint.fanCentre, fillShown);
        else
            ZkSGWriter::writePositions(node->_fillNode, paint.fillTriangles ? *paint.fillTriangles : QList<QPointF>(),
                                       fillShown);
        ZkSGWriter::writeBands(node->_fillAntialiasingNode, {paint.fillBand}, paint.color,
                               fillShown && paint.antialiasing);
        QList<QPointF> border;
        if (borderShown && paint.border) {
            border.reserve(paint.border->size());
            for (const ZkBandVertex& v : *paint.border)
                border.append(v.first);
        }
        ZkSGWriter::writePositions(node->_borderNode, border, borderShown);
        ZkSGWriter::writeBands(node->_borderAntialiasingNode, {paint.borderBand}, paint.borderColor,
                               borderShown && paint.antialiasing);
        // A radius of 0 or more puts the soft band outside the outline, under the fill. A negative
        // one puts it inside, where the fill would hide it, so it goes on top.
        node->setFuzzyContourIsBelowFill(paint.fuzzyRadius >= 0);
        // The antialiasing band lies beyond the outline, where an inner soft band doesn't reach.
        // Repeating it in the fuzzy colour keeps the fill's own colour from showing as a thin rim.
        const bool repeatFillBand =
            paint.antialiasing && paint.fuzzyRadius < 0 && paint.fuzzy && !paint.fuzzy->isEmpty();
        ZkSGWriter::writeBands(node->_fuzzyNode, {paint.fuzzy, repeatFillBand ? paint.fillBand : nullptr},
                               paint.fuzzyColor, fuzzyShown);
        needToUpdateGeometryNodes = false;
    }
    return node;
}

QSGNode* zkPaintSmoothShape(QSGNode* oldNode, bool& needToUpdateGeometryNodes, const ZkSmoothShapePaint& paint)
{
    auto* node = static_cast<QSGGeometryNode*>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        ZkSGWriter::initGeometryNode(*node, true);
        needToUpdateGeometryNodes = true;
    } else if (!needToUpdateGeometryNodes) {
        return node;
    }

    static const ZkBandVertices none;
    const ZkBandVertices& fuzzy = paint.fuzzy ? *paint.fuzzy : none;
    const ZkBandVertices& band = paint.fillBand ? *paint.fillBand : none;
    const QList<QPointF> noPoints;
    const QList<QPointF>& fan = paint.fanContour ? *paint.fanContour : noPoints;
    const QList<QPointF>& triangles = paint.fillTriangles ? *paint.fillTriangles : noPoints;
    const qsizetype fillCount = paint.fanContour ? 3 * fan.size() : triangles.size();
    const bool inner = paint.fuzzyRadius < 0 && !fuzzy.isEmpty();
    // Must equal the number of put calls below, which write without a bounds check. A fan of 4
    // points with an inner fuzzy list of 24 and a fill band of 24, antialiased, needs 24 + 12 + 24
    // + 24 = 84 vertices.
    const qsizetype count = fuzzy.size() + fillCount
                            + (paint.antialiasing ? band.size() + (inner ? band.size() : 0) : 0);

    QSGGeometry* g = node->geometry();
    const int previous = g->vertexCount();
    if (previous != int(count))
        g->allocate(int(count), 0);
    QSGGeometry::ColoredPoint2D* v = g->vertexDataAsColoredPoint2D();
    const std::array<uchar, 4> far = {0, 0, 0, 0};
    const std::array<uchar, 4> fuzzyNear = ZkSGWriter::premultiplied(paint.fuzzyColor);
    auto put = [&v](const QPointF& p, const std::array<uchar, 4>& c) { setColoured(*v++, p, c); };
    auto putOwnColour = [&](const QPointF& p) { put(p, ZkSGWriter::premultiplied(paint.colorAt(p))); };
    auto writeFuzzy = [&] {
        for (const ZkBandVertex& p : fuzzy)
            put(p.first, p.second ? far : fuzzyNear);
    };

    // Within one geometry later triangles cover earlier ones, so an outer soft band is written
    // before the fill and an inner one after it.
    if (paint.fuzzyRadius >= 0 && !fuzzy.isEmpty())
        writeFuzzy();
    if (paint.fanContour) {
        const qsizetype n = fan.size();
        const std::array<uchar, 4> centre = ZkSGWriter::premultiplied(paint.centreColor);
        for (qsizetype j = 1; j <= n && n > 0; ++j) {
            const QPointF& a = fan[j - 1];
            const QPointF& b = fan[j == n ? 0 : j];
            putOwnColour(a);
            put(paint.fanCentre, centre);
            putOwnColour(b);
        }
    } else {
        for (const QPointF& p : triangles)
            putOwnColour(p);
    }
    if (paint.antialiasing) {
        // The near edge takes the fill's colour at the same point, so no seam shows between fill
        // and band.
        for (const ZkBandVertex& p : band) {
            if (p.second)
                put(p.first, far);
            else
                putOwnColour(p.first);
        }
    }
    if (inner) {
        writeFuzzy();
        if (paint.antialiasing) {
            for (const ZkBandVertex& p : band)
                put(p.first, p.second ? far : fuzzyNear);
        }
    }

    QSGNode::DirtyState state = QSGNode::DirtyGeometry;
    if (previous == 0 && count > 0)
        state |= QSGNode::DirtyMaterial;
    node->markDirty(state);
    needToUpdateGeometryNodes = false;
    return node;
}
