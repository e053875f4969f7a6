#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGNode>
#include <QSGVertexColorMaterial>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "graphics/ZkTriangulationHelpers.h"

struct QTriangleSet;

// Node container of the flat-coloured shapes: a fill, its antialiasing band, a border and the
// border's antialiasing bands, drawn in that order. The four children are members (not owned
// by the parent); each owns its geometry and material.
class ZkQSGAntialiasedNode : public QSGNode
{
public:
    ZkQSGAntialiasedNode();
    ~ZkQSGAntialiasedNode() override;

    QSGGeometryNode _fillNode;
    QSGGeometryNode _fillAntialiasingNode;
    QSGGeometryNode _borderNode;
    QSGGeometryNode _borderAntialiasingNode;
};

// Adds a soft (fuzzy) band, drawn below everything else or above it.
class ZkQSGFuzzyNode : public ZkQSGAntialiasedNode
{
public:
    ZkQSGFuzzyNode();
    ~ZkQSGFuzzyNode() override;

    void setFuzzyContourIsBelowFill(bool belowFill);
    bool fuzzyContourIsBelowFill() const { return _fuzzyContourIsBelowFill; }

    QSGGeometryNode _fuzzyNode;

private:
    bool _fuzzyContourIsBelowFill = true;
};

// A cross-section across a stroked line, swept along the line's samples (see
// ZkSGWriter::writeSweptSection): its vertices, each at an offset along the normal in a colour
// (premultiplied), and its parts in layers drawn one over the other. A part joins two vertices of
// the section: between two samples it is the triangles (previous a, previous b, current a) and
// (current a, current b, previous b).
struct ZkSweptSection
{
    struct Vertex
    {
        double offset;
        std::array<uchar, 4> colour;
    };
    struct Part
    {
        int a, b;
    };

    // The vertex at `offset` in `colour`, added once.
    int vertex(double offset, const std::array<uchar, 4>& colour);
    // A layer over the ones before, of parts between the vertices of each pair.
    void addLayer(std::initializer_list<std::pair<Vertex, Vertex>> parts);

    std::vector<Vertex> vertices;
    std::vector<std::vector<Part>> layers;
};

// Writing shape vertices into scene-graph geometry. A geometry is reallocated only when its
// vertex count changes; a vertex-coloured node whose geometry goes from empty to non-empty has
// its material marked dirty as well; every written node is marked DirtyGeometry.
namespace ZkSGWriter {

// A band colour as the vertex colour material expects it (premultiplied RGB, plain alpha).
std::array<uchar, 4> premultiplied(const QColor& color);

void initGeometryNode(QSGGeometryNode& node, bool coloured);

// Flat positions: `count` vertices from the list (0 or the list's size).
void writePositions(QSGGeometryNode& node, const QList<QPointF>& vertices, bool shown);
// Fan of triangles (P[j-1], centre, P[j]) over a closed contour, closed by (P[n-1], centre, P[0]).
void writeFan(QSGGeometryNode& node, const QList<QPointF>& contour, const QPointF& centre, bool shown);
// Band lists one after the other, near vertices in `color`, far vertices transparent.
void writeBands(QSGGeometryNode& node, std::initializer_list<const ZkBandVertices*> bands, const QColor& color,
                bool shown);
// The section swept along a sampled line as one vertex-coloured geometry: `samples` holds each
// sample's point then its unit normal; each sample has the section's vertices at point + offset *
// normal; the triangles come layer by layer, in each layer segment by segment, in each segment
// part by part. 16-bit indices while the vertices fit, 32-bit beyond (the geometry replaced when
// the width changes). Nothing when not shown, with fewer than two samples or without parts.
void writeSweptSection(QSGGeometryNode& node, const QList<QPointF>& samples, const ZkSweptSection& section, bool shown);

// Copies a triangulation (coordinates divided by `scale`) with its indices into the node's
// geometry, 0 vertices when not shown. The indices are 16-bit when the vertices fit, 32-bit
// otherwise or when `alwaysWide`; a geometry of the other width is replaced (the node owns
// its geometry). With `colourAt` the geometry is vertex-coloured and each vertex takes the
// colour it returns for its position.
void writeTriangleSet(QSGGeometryNode& node, const QTriangleSet& set, double scale, bool alwaysWide, bool shown,
                      const std::function<std::array<uchar, 4>(const QPointF&)>& colourAt = {});

} // namespace ZkSGWriter

// Everything the flat-colour painting of a shape reads from the shape.
struct ZkFlatShapePaint
{
    QColor color;
    bool antialiasing = true;
    double fuzzyRadius = 0;
    QColor fuzzyColor;
    // Fill: a triangle list, or a fan over a closed contour around a centre.
    const QList<QPointF>* fillTriangles = nullptr;
    const QList<QPointF>* fanContour = nullptr;
    QPointF fanCentre;
    const ZkBandVertices* fillBand = nullptr;
    const ZkBandVertices* fuzzy = nullptr;
    // Border, when the shape has a border object.
    bool hasBorder = false;
    QColor borderColor;
    const ZkBandVertices* border = nullptr;
    const ZkBandVertices* borderBand = nullptr;
    // Whether a fully transparent colour still sends its vertices (drawn invisible).
    bool drawTransparent = false;
};

// Flat-colour painting into a ZkQSGFuzzyNode: creates the node when needed, updates the
// materials and the geometry as the flags ask, clears them. Returns the node.
QSGNode* zkPaintFlatShape(QSGNode* oldNode, bool& needToUpdateMaterials, bool& needToUpdateGeometryNodes,
                          const ZkFlatShapePaint& paint);

// Everything the smooth-shading painting of a shape reads from the shape.
struct ZkSmoothShapePaint
{
    bool antialiasing = true;
    double fuzzyRadius = 0;
    QColor fuzzyColor;
    const QList<QPointF>* fillTriangles = nullptr;
    const QList<QPointF>* fanContour = nullptr;
    QPointF fanCentre;
    QColor centreColor;
    const ZkBandVertices* fillBand = nullptr;
    const ZkBandVertices* fuzzy = nullptr;
    std::function<QColor(const QPointF&)> colorAt;
};

// Smooth-shading painting into one vertex-coloured geometry node: the outer fuzzy band, the
// fill with per-vertex colours, its antialiasing band, then the inner fuzzy band.
QSGNode* zkPaintSmoothShape(QSGNode* oldNode, bool& needToUpdateGeometryNodes, const ZkSmoothShapePaint& paint);
