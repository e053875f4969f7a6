#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

#include "properties/ZkPropertyHelpers.h"

class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;
class SystemViewBaseIO;
class SystemViewBaseLink;
class ZkObjectAssociationQuery;

// The four points of a cubic Bezier curve along a point interval: evaluation and the part
// between two parameters (de Casteljau).
struct SystemViewCubicCurve
{
    QPointF p0, p1, p2, p3;
    QPointF pointAt(double t) const;
    SystemViewCubicCurve subRange(double t0, double t1) const;
};

// Where a curve that starts inside a rectangle at tMin leaves it (halving steps down to a 0.005
// parameter step or a 5-unit chord); the second walks backwards from the end at tMax.
double s_systemviewlinkgeometry_bezier_t0(const SystemViewCubicCurve& curve, const QPointF& start, double tMin,
                                          double tMax, const QRectF& rect);
double s_systemviewlinkgeometry_bezier_t1(const SystemViewCubicCurve& curve, const QPointF& end, double tMin,
                                          double tMax, const QRectF& rect);

// The curve of one link of a system view, in the content coordinates of one group
// (coordinateSystemInstance) shown by one Qt Quick item (coordinateSystemItem). The end points
// come from the connection-point items of the two IOs when they are on screen (the items that the
// object association registry names for them: sourceItem, destinationItem), otherwise from the
// instances' model geometry; links in front are cut at the nearest displayed group around a
// hidden end. Recomputed in the polish phase; the end points are written back into the link.
// The item takes the left presses that land on the drawn curve (see contains()).
class SystemViewLinkGeometry : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseLink* link READ link WRITE setlink NOTIFY linkChanged)
    Q_PROPERTY(SystemViewBaseGroupInstance* coordinateSystemInstance READ coordinateSystemInstance WRITE
                   setcoordinateSystemInstance NOTIFY coordinateSystemInstanceChanged)
    Q_PROPERTY(QQuickItem* coordinateSystemItem READ coordinateSystemItem WRITE setcoordinateSystemItem NOTIFY
                   coordinateSystemItemChanged)
    Q_PROPERTY(QQuickItem* sourceItem READ sourceItem NOTIFY sourceItemChanged)
    Q_PROPERTY(QQuickItem* destinationItem READ destinationItem NOTIFY destinationItemChanged)
    ZK_QML_READONLY_PROPERTY(bool, hasGeometry)
    ZK_QML_READONLY_PROPERTY(QPointF, sourcePoint)
    ZK_QML_READONLY_PROPERTY(QPointF, sourceControlPoint)
    ZK_QML_READONLY_PROPERTY(QPointF, destinationControlPoint)
    ZK_QML_READONLY_PROPERTY(QPointF, destinationPoint)
    ZK_QML_READONLY_PROPERTY(bool, sourcePointIsClipped)
    ZK_QML_READONLY_PROPERTY(bool, destinationPointIsClipped)
    ZK_QML_READONLY_PROPERTY(double, sourceCumulativeScale)
    ZK_QML_READONLY_PROPERTY(double, destinationCumulativeScale)

public:
    explicit SystemViewLinkGeometry(QQuickItem* parent = nullptr);

    SystemViewBaseLink* link() const { return _link; }
    void setlink(SystemViewBaseLink* link);
    SystemViewBaseGroupInstance* coordinateSystemInstance() const { return _coordinateSystemInstance; }
    void setcoordinateSystemInstance(SystemViewBaseGroupInstance* group);
    QQuickItem* coordinateSystemItem() const { return _coordinateSystemItem; }
    void setcoordinateSystemItem(QQuickItem* item);
    QQuickItem* sourceItem() const { return _sourceItem; }
    QQuickItem* destinationItem() const { return _destinationItem; }

    // The two control points between raw end points S and D: horizontal tangents half the
    // horizontal distance long (at least 25); a link going backwards loops 187.5 above or below
    // when the ends are within 125 of each other in height, else meets at mid height.
    static std::pair<QPointF, QPointF> controlPoints(const QPointF& source, const QPointF& destination);
    // Where a link meets an instance from the model alone: the middle of the left (input) or right
    // (output) edge, or the stored delta from that edge's top.
    static QPointF _relativePoint(SystemViewBaseInstance* instance, SystemViewBaseIO* io, const QPointF& delta);

    // Whether a point of this item lies within 6 units of the drawn curve (hit testing of the link
    // items).
    bool contains(const QPointF& point) const override;
    Q_INVOKABLE bool curveContains(const QPointF& point) const { return contains(point); }
    // The rectangle around the drawn curve (its four points), 6 units wider on each side.
    Q_INVOKABLE QRectF curveBounds() const;
    // Whether the drawn curve itself passes through the rectangle (not merely its bounds), and the
    // smallest rectangle holding the curve (this item's coordinates; empty without geometry).
    Q_INVOKABLE bool curveIntersects(const QRectF& rect) const;
    Q_INVOKABLE QRectF curvePathBounds() const;

Q_SIGNALS:
    void linkChanged();
    void coordinateSystemInstanceChanged();
    void coordinateSystemItemChanged();
    void sourceItemChanged();
    void destinationItemChanged();
    // A left press on the drawn curve, and the second press of a double click there (with the
    // keyboard modifiers held, Qt::KeyboardModifiers).
    void curvePressed(int modifiers);
    void curveDoubleClicked(int modifiers);

protected:
    void componentComplete() override;
    void updatePolish() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct End
    {
        bool valid = false;
        QPointF raw;
        bool clipped = false;
        QRectF clip;
        bool isExplicit = false;
    };

    void _schedule(bool points, bool sourceScale, bool destinationScale);
    void _runUpdates();
    void _updatePoints();
    void _updateScale(bool source);
    void _subscribe();
    void _unsubscribe();
    End _resolveEnd(bool source);
    void _dropGeometry();
    void _setItem(QPointer<QQuickItem>& member, QList<QMetaObject::Connection>& connections, QQuickItem* item);
    void setsourceItem(QQuickItem* item);
    void setdestinationItem(QQuickItem* item);
    void _assign(QPointF& member, const QPointF& value, void (SystemViewLinkGeometry::*signal)());
    // Written into the link after the polish (queued: the link's signals reach the document).
    void _updateLinkData(const QPointF& sourceRaw, const QPointF& destinationRaw);
    void _resetLinkData();

    QPointer<SystemViewBaseLink> _link;
    QPointer<SystemViewBaseGroupInstance> _coordinateSystemInstance;
    QPointer<QQuickItem> _coordinateSystemItem;
    QPointer<QQuickItem> _sourceItem;
    QPointer<QQuickItem> _destinationItem;
    // What the registry shows for the link's two IOs.
    ZkObjectAssociationQuery* _sourceQuery = nullptr;
    ZkObjectAssociationQuery* _destinationQuery = nullptr;
    QList<QMetaObject::Connection> _linkConnections;
    QList<QMetaObject::Connection> _instanceConnections;
    QList<QMetaObject::Connection> _coordinateItemConnections;
    QList<QMetaObject::Connection> _sourceItemConnections;
    QList<QMetaObject::Connection> _destinationItemConnections;
    QList<QPointer<SystemViewBaseGroupInstance>> _sourceAncestors;
    QList<QPointer<SystemViewBaseGroupInstance>> _destinationAncestors;
    bool _subscribed = false;
    bool _pointsDirty = false;
    bool _sourceScaleDirty = false;
    bool _destinationScaleDirty = false;
    QRectF _sourceClip;
    QRectF _destinationClip;
    bool _sourceExplicit = false;
    bool _destinationExplicit = false;
};
