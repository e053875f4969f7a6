#include "ZkQSGQPainterPathGeometryNode.h"

#include "ZkShapeNodes.h"

#include <QPainterPathStroker>
#include <QtGui/private/qtriangulator_p.h>
#include <algorithm>
#include <cstring>

namespace {

QSGGeometry* newGeometry(bool coloured, bool wide)
{
    auto* g = new QSGGeometry(coloured ? QSGGeometry::defaultAttributes_ColoredPoint2D()
                                       : QSGGeometry::defaultAttributes_Point2D(),
                              0, 0, wide ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType);
    g->setDrawingMode(QSGGeometry::DrawTriangles);
    return g;
}

} // namespace

ZkQSGQPainterPathGeometryNode::ZkQSGQPainterPathGeometryNode(bool useUnsignedIntIndices)
    : _mainGeometry(newGeometry(false, useUnsignedIntIndices))
    , _antialiasingGeometry(newGeometry(true, useUnsignedIntIndices))
    , _useUnsignedIntIndices(useUnsignedIntIndices)
{
    _mainGeometryNode.setGeometry(_mainGeometry);
    _mainGeometryNode.setMaterial(&_mainMaterial);
    _mainGeometryNode.setFlag(QSGNode::OwnedByParent, false);
    _antialiasingGeometryNode.setGeometry(_antialiasingGeometry);
    _antialiasingGeometryNode.setMaterial(&_antialiasingMaterial);
    _antialiasingGeometryNode.setFlag(QSGNode::OwnedByParent, false);
    appendChildNode(&_mainGeometryNode);
}

ZkQSGQPainterPathGeometryNode::~ZkQSGQPainterPathGeometryNode()
{
    removeAllChildNodes();
    _mainGeometryNode.setGeometry(nullptr);
    _antialiasingGeometryNode.setGeometry(nullptr);
    delete _mainGeometry;
    delete _antialiasingGeometry;
}

void ZkQSGQPainterPathGeometryNode::_triangulateInto(QSGGeometryNode& node, QSGGeometry*& geometry,
                                                     const QPainterPath& path, double s,
                                                     const QPainterPath* inside)
{
    const QTriangleSet set = qTriangulate(path, QTransform::fromScale(s, s), 1.0, true);
    const int vertexCount = int(set.vertices.size() / 2);
    const int indexCount = set.indices.size();
    const bool wide = _useUnsignedIntIndices || vertexCount > 65536;
    const int indexType = wide ? QSGGeometry::UnsignedIntType : QSGGeometry::UnsignedShortType;
    if (geometry->indexType() != indexType) {
        QSGGeometry* replacement = newGeometry(inside != nullptr, wide);
        node.setGeometry(replacement);
        delete geometry;
        geometry = replacement;
    }
    geometry->allocate(vertexCount, indexCount);
    const bool unscaled = qFuzzyCompare(s, 1.0);
    const double inverse = 1.0 / s;
    auto position = [&](int i) {
        const QPointF p(set.vertices[2 * i], set.vertices[2 * i + 1]);
        return unscaled ? p : p * inverse;
    };
    if (inside) {
        const std::array<uchar, 4> colour = ZkSGWriter::premultiplied(_mainMaterial.color());
        QSGGeometry::ColoredPoint2D* v = geometry->vertexDataAsColoredPoint2D();
        for (int i = 0; i < vertexCount; ++i) {
            const QPointF p = position(i);
            if (inside->contains(p))
                v[i].set(float(p.x()), float(p.y()), colour[0], colour[1], colour[2], colour[3]);
            else
                v[i].set(float(p.x()), float(p.y()), 0, 0, 0, 0);
        }
    } else {
        QSGGeometry::Point2D* v = geometry->vertexDataAsPoint2D();
        for (int i = 0; i < vertexCount; ++i) {
            const QPointF p = position(i);
            v[i].set(float(p.x()), float(p.y()));
        }
    }
    const bool sourceWide = set.indices.type() == QVertexIndexVector::UnsignedInt;
    if (sourceWide == wide) {
        if (indexCount > 0)
            memcpy(geometry->indexData(), set.indices.data(), size_t(indexCount) * (wide ? 4 : 2));
    } else {
        for (int i = 0; i < indexCount; ++i) {
            const quint32 index = sourceWide ? static_cast<const quint32*>(set.indices.data())[i]
                                             : static_cast<const quint16*>(set.indices.data())[i];
            if (wide)
                geometry->indexDataAsUInt()[i] = index;
            else
                geometry->indexDataAsUShort()[i] = quint16(index);
        }
    }
    node.markDirty(QSGNode::DirtyGeometry);
}

void ZkQSGQPainterPathGeometryNode::_setMainGeometry(const QPainterPath& path, double scaleFactor)
{
    if (path.isEmpty()) {
        _mainGeometry->allocate(0, 0);
        _mainGeometryNode.markDirty(QSGNode::DirtyGeometry);
        return;
    }
    _triangulateInto(_mainGeometryNode, _mainGeometry, path, scaleFactor, nullptr);
}

void ZkQSGQPainterPathGeometryNode::setGeometryFromPath(const QPainterPath& path, double scaleFactor,
                                                        bool antialiasing, double antialiasingRadius)
{
    double s = std::max(scaleFactor, 0.0);
    if (s <= 1e-12)
        s = 1.0;
    if (path.isEmpty()) {
        _mainGeometry->allocate(0, 0);
        _antialiasingGeometry->allocate(0, 0);
        _mainGeometryNode.markDirty(QSGNode::DirtyGeometry);
        _antialiasingGeometryNode.markDirty(QSGNode::DirtyGeometry);
        return;
    }
    const double r = std::max(antialiasingRadius, 0.0);
    if (antialiasing && r > 1e-12) {
        QPainterPathStroker stroker;
        stroker.setWidth(r);
        const QPainterPath band = stroker.createStroke(path);
        const QPainterPath inner = path.subtracted(band);
        const QRectF box = inner.boundingRect();
        if (!inner.isEmpty() && box.width() > 0 && box.height() > 0) {
            if (!_antialiasingNodeIsAttached) {
                appendChildNode(&_antialiasingGeometryNode);
                _antialiasingNodeIsAttached = true;
            }
            _setMainGeometry(inner, s);
            _triangulateInto(_antialiasingGeometryNode, _antialiasingGeometry, band, s, &path);
            return;
        }
    }
    if (_antialiasingNodeIsAttached) {
        _antialiasingGeometry->allocate(0, 0);
        _antialiasingGeometryNode.markDirty(QSGNode::DirtyGeometry);
        removeChildNode(&_antialiasingGeometryNode);
        _antialiasingNodeIsAttached = false;
    }
    _setMainGeometry(path, s);
}

void ZkQSGQPainterPathGeometryNode::setColor(const QColor& color, bool updateAntialiasingColors)
{
    _mainMaterial.setColor(color);
    _mainGeometryNode.markDirty(QSGNode::DirtyMaterial);
    if (!updateAntialiasingColors || !_antialiasingNodeIsAttached)
        return;
    const std::array<uchar, 4> c = ZkSGWriter::premultiplied(color);
    QSGGeometry::ColoredPoint2D* v = _antialiasingGeometry->vertexDataAsColoredPoint2D();
    for (int i = 0; i < _antialiasingGeometry->vertexCount(); ++i) {
        if (v[i].a != 0) {
            v[i].r = c[0];
            v[i].g = c[1];
            v[i].b = c[2];
            v[i].a = c[3];
        }
    }
    _antialiasingGeometryNode.markDirty(QSGNode::DirtyGeometry);
}
