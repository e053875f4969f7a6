#pragma once

#include <QList>
#include <QPointF>

#include "graphics/shapes/ZkRectangle.h"

// A filled rectangle whose border is two square brackets facing each other: the left and right
// sides with their corners, and a segment of `horizontalSegmentsLength` at each end of the top
// and bottom edges. Fill, corner radii, antialiasing fringe and fuzzy shadow are the toolkit
// rectangle's. The inner radius of a border arc is limited to 0 (a border wider than a corner
// radius fills the corner instead of folding over the arc's centre).
class BracketFrame : public ZkRectangle
{
    Q_OBJECT
    Q_PROPERTY(double horizontalSegmentsLength READ horizontalSegmentsLength WRITE sethorizontalSegmentsLength NOTIFY
                   horizontalSegmentsLengthChanged)

public:
    explicit BracketFrame(QQuickItem* parent = nullptr);

    double horizontalSegmentsLength() const { return _horizontalSegmentsLength; }
    void sethorizontalSegmentsLength(double value);

    // The lists of the last computation (item coordinates).
    const QList<QPointF>& fillContour() const { return _contour; }
    const ZkBandVertices& borderVertices() const { return _borderVertices; }
    const ZkBandVertices& fillAntialiasingVertices() const { return _fillAntialiasingVertices; }
    const ZkBandVertices& fuzzyVertices() const { return _fuzzyVertices; }
    const QPainterPath& path() const { return _path; }

Q_SIGNALS:
    void horizontalSegmentsLengthChanged();

protected:
    void _computeVertices() override;

private:
    double _horizontalSegmentsLength = 0;
};
