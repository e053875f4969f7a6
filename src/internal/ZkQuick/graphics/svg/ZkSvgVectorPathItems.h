/*
 * Declares two fillable shapes whose outline comes from SVG text or from drawing calls, one for
 * full paths and one for lists of points. Both hold the outline as text for the property and as a
 * painter path in SVG coordinates, with a frozen flag that covers runs of edits. What gets drawn
 * is a third form, the base class's _fillPath, which the _updateFillPath overrides supply when the
 * base class polishes the item or computeGeometry() is called. Stroke, length and hit tests work
 * from that third form.
 */
#pragma once

#include "graphics/svg/ZkSvgVectorShapeItem.h"

// SVG path and polyline/polygon items. Their geometry is given as SVG text (path, points) or
// built call by call from QML; every building call updates both the painter path in SVG
// coordinates and the text, which reads back as SVG data for that geometry. Freezing lets a run
// of calls rebuild and signal once. In SVG geometry the item sits on the bounding rectangle of its
// path; otherwise the path is scaled into the item's rectangle.

class ZkSvgVectorPathItem : public ZkSvgVectorFillableShapeItem
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setpath NOTIFY pathChanged)
    Q_PROPERTY(bool useSvgGeometry READ useSvgGeometry WRITE setuseSvgGeometry NOTIFY useSvgGeometryChanged)
    Q_PROPERTY(bool keepAspectRatio READ keepAspectRatio WRITE setkeepAspectRatio NOTIFY keepAspectRatioChanged)

public:
    explicit ZkSvgVectorPathItem(QQuickItem* parent = nullptr);

    QString path() const { return _path; }
    void setpath(const QString& path);
    bool useSvgGeometry() const { return _useSvgGeometry; }
    void setuseSvgGeometry(bool value);
    bool keepAspectRatio() const { return _keepAspectRatio; }
    void setkeepAspectRatio(bool value);
    // Returned by value, so a caller that edits the result does not change the item. length() and
    // pointAt() in the base class measure _fillPath instead, so their numbers can differ from this
    // path by the scale.
    QPainterPath sourcePath() const { return _sourcePath; }

    // From here through arcTo, isAbsolute defaults to true, so QML that leaves the argument out
    // passes absolute coordinates.
    Q_INVOKABLE void moveTo(qreal x, qreal y, bool isAbsolute = true);
    Q_INVOKABLE void lineTo(qreal x, qreal y, bool isAbsolute = true);
    Q_INVOKABLE void horizontalLineTo(qreal x, bool isAbsolute = true);
    Q_INVOKABLE void verticalLineTo(qreal y, bool isAbsolute = true);
    Q_INVOKABLE void bezierCurveTo(qreal x1, qreal y1, qreal x2, qreal y2, qreal x, qreal y, bool isAbsolute = true);
    Q_INVOKABLE void smoothBezierCurveTo(qreal x2, qreal y2, qreal x, qreal y, bool isAbsolute = true);
    Q_INVOKABLE void quadraticCurveTo(qreal x1, qreal y1, qreal x, qreal y, bool isAbsolute = true);
    Q_INVOKABLE void smoothQuadraticCurveTo(qreal x, qreal y, bool isAbsolute = true);
    Q_INVOKABLE void arcTo(qreal rx, qreal ry, qreal xAxisRotation, bool largeArcFlag, bool sweepFlag, qreal x, qreal y,
                           bool isAbsolute = true);
    Q_INVOKABLE void closePath();
    Q_INVOKABLE void clearPath();
    Q_INVOKABLE void addPath(const QString& svgPath);
    Q_INVOKABLE void freezePath();
    Q_INVOKABLE void unfreezePath();

Q_SIGNALS:
    void pathChanged();
    void useSvgGeometryChanged();
    void keepAspectRatioChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    // Called by the base class while the fill path is marked stale. The outline has to end up in
    // _fillPath in item coordinates; the base class then marks the stroke and the hit-test paths
    // that depend on it.
    void _updateFillPath() override;
    static QString _realToString(double value);
    void _innerSetPath(const QString& path);

private:
    // The current point, or (0, 0) for an empty path.
    QPointF _currentPoint() const;
    bool _requireStart(const char* where, const char* message);

    QString _path;
    bool _useSvgGeometry = false;
    bool _keepAspectRatio = true;
    // Holds SVG coordinates, before any placing or scaling, and is kept apart from _fillPath,
    // which holds item coordinates.
    QPainterPath _sourcePath;
    // A plain flag and not a counter: it cannot record how many freezePath() calls are
    // outstanding, so nested freezes are not told apart.
    bool _isFrozen = false;
};

class ZkSvgVectorPolylineItem : public ZkSvgVectorFillableShapeItem
{
    Q_OBJECT
    Q_PROPERTY(QString points READ points WRITE setpoints NOTIFY pointsChanged)
    Q_PROPERTY(bool isClosed READ isClosed WRITE setisClosed NOTIFY isClosedChanged)
    Q_PROPERTY(bool useSvgGeometry READ useSvgGeometry WRITE setuseSvgGeometry NOTIFY useSvgGeometryChanged)
    Q_PROPERTY(bool keepAspectRatio READ keepAspectRatio WRITE setkeepAspectRatio NOTIFY keepAspectRatioChanged)

public:
    explicit ZkSvgVectorPolylineItem(QQuickItem* parent = nullptr);

    QString points() const { return _points; }
    void setpoints(const QString& points);
    bool isClosed() const { return _isClosed; }
    void setisClosed(bool value);
    bool useSvgGeometry() const { return _useSvgGeometry; }
    void setuseSvgGeometry(bool value);
    bool keepAspectRatio() const { return _keepAspectRatio; }
    void setkeepAspectRatio(bool value);
    QPainterPath sourcePath() const { return _sourcePath; }

    Q_INVOKABLE void addPoints(const QString& points);
    Q_INVOKABLE void addPoint(qreal x, qreal y);
    Q_INVOKABLE void setPointAt(int index, qreal x, qreal y);
    Q_INVOKABLE void clearPoints();
    Q_INVOKABLE void freezePoints();
    Q_INVOKABLE void unfreezePoints();

Q_SIGNALS:
    void pointsChanged();
    void isClosedChanged();
    void useSvgGeometryChanged();
    void keepAspectRatioChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void _updateFillPath() override;
    static QString _realToString(double value);
    static QString _pathToString(const QPainterPath& path);
    void _innerSetPoints(const QString& points);

private:
    QString _points;
    // Off by default, which matches an SVG polyline; the closed form is the polygon.
    bool _isClosed = false;
    bool _useSvgGeometry = false;
    bool _keepAspectRatio = true;
    QPainterPath _sourcePath;
    // Holds only on or off, so as in the path item a second freezePoints() leaves no trace of its
    // own.
    bool _isFrozen = false;
};
