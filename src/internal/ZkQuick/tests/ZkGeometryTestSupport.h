#pragma once

// Geometry checks shared by the toolkit's shape and triangulation tests.
#include <QList>
#include <QPointF>
#include <cmath>
#include <utility>

namespace zkgeom {

inline double crossAt(const QPointF& a, const QPointF& b, const QPointF& p)
{
    return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
}

// Whether p lies inside (or on) the triangle a, b, c, whatever its winding. A triangle without
// area covers nothing.
inline bool inTriangle(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& p)
{
    if (std::abs(crossAt(a, b, c)) < 1e-9)
        return false;
    const double d1 = crossAt(a, b, p), d2 = crossAt(b, c, p), d3 = crossAt(c, a, p);
    const bool negative = d1 < -1e-9 || d2 < -1e-9 || d3 < -1e-9;
    const bool positive = d1 > 1e-9 || d2 > 1e-9 || d3 > 1e-9;
    return !(negative && positive);
}

// Whether a triangle list (three entries per triangle) covers p.
inline bool covers(const QList<QPointF>& triangles, const QPointF& p)
{
    for (qsizetype i = 0; i + 2 < triangles.size(); i += 3) {
        if (inTriangle(triangles[i], triangles[i + 1], triangles[i + 2], p))
            return true;
    }
    return false;
}

inline QList<QPointF> positions(const QList<std::pair<QPointF, bool>>& pairs)
{
    QList<QPointF> out;
    out.reserve(pairs.size());
    for (const auto& p : pairs)
        out.append(p.first);
    return out;
}

// Triangles of a strip as a plain triangle list.
inline QList<QPointF> stripToTriangles(const QList<QPointF>& strip)
{
    QList<QPointF> out;
    for (qsizetype i = 0; i + 2 < strip.size(); ++i)
        out << strip[i] << strip[i + 1] << strip[i + 2];
    return out;
}

inline bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace zkgeom
