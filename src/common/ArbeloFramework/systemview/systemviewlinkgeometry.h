#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <utility>

#include "properties/ZkPropertyHelpers.h"

class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;
class SystemViewBaseIO;
class SystemViewBaseLink;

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

// The curve of one link of a system view, computed (not drawn: the link items of the QML draw it
// from these points) in the content coordinates of one group (coordinateSystemInstance) shown by
// one Qt Quick item (coordinateSystemItem). The end points come from the connection-point items
// of the two IOs while they are on screen (sourceItem, destinationItem), otherwise from the
// instances' model geometry; links in front are cut at the nearest displayed group around a hidden
// end, and each end has the product of the content scales of the groups around it. Recomputed in
// the polish phase; the end points are written back into the link from the event loop.
class SystemViewLinkGeometry : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseLink* link READ link WRITE setlink NOTIFY linkChanged)
    Q_PROPERTY(SystemViewBaseGroupInstance* coordinateSystemInstance READ coordinateSystemInstance WRITE
                   setcoordinateSystemInstance NOTIFY coordinateSystemInstanceChanged)
    Q_PROPERTY(QQuickItem* coordinateSystemItem READ coordinateSystemItem WRITE setcoordinateSystemItem NOTIFY
                   coordinateSystemItemChanged)
    Q_PROPERTY(QQuickItem* sourceItem READ sourceItem WRITE setsourceItem NOTIFY sourceItemChanged)
    Q_PROPERTY(QQuickItem* destinationItem READ destinationItem WRITE setdestinationItem NOTIFY
                   destinationItemChanged)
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
    ~SystemViewLinkGeometry() override;

    SystemViewBaseLink* link() const { return _link; }
    void setlink(SystemViewBaseLink* link);
    SystemViewBaseGroupInstance* coordinateSystemInstance() const { return _coordinateSystemInstance; }
    void setcoordinateSystemInstance(SystemViewBaseGroupInstance* group);
    QQuickItem* coordinateSystemItem() const { return _coordinateSystemItem; }
    void setcoordinateSystemItem(QQuickItem* item);
    QQuickItem* sourceItem() const { return _sourceItem; }
    void setsourceItem(QQuickItem* item);
    QQuickItem* destinationItem() const { return _destinationItem; }
    void setdestinationItem(QQuickItem* item);

    // The two control points between raw end points S and D: horizontal tangents half the
    // horizontal distance long (at least 25); a link going backwards loops 187.5 above or below
    // when the ends are within 125 of each other in height, else meets at mid height.
    static std::pair<QPointF, QPointF> controlPoints(const QPointF& source, const QPointF& destination);
    // Where a link meets an instance from the model alone: the middle of the left (input) or right
    // (output) edge, or the stored delta from that edge's top. Both must be given.
    static QPointF _relativePoint(SystemViewBaseInstance* instance, SystemViewBaseIO* io, const QPointF& delta);

Q_SIGNALS:
    void linkChanged();
    void coordinateSystemInstanceChanged();
    void coordinateSystemItemChanged();
    void sourceItemChanged();
    void destinationItemChanged();
    // A computation's raw (unclipped) end points, and a geometry dropped: the link is told later in
    // the event loop (queued: the link's signals reach the document outside the polish).
    void updateLinkData(QPointF sourceRawPoint, QPointF destinationRawPoint);
    void resetLinkData();

protected:
    void componentComplete() override;
    void updatePolish() override;

private Q_SLOTS:
    // The handlers of updateLinkData and resetLinkData.
    void _updateLinkData(QPointF sourceRawPoint, QPointF destinationRawPoint);
    void _resetLinkData();
    // What the item holds goes: its property becomes null and is told (the items' going also asks
    // for the points again).
    void _onLinkDestroyed();
    void _onCoordinateSystemInstanceDestroyed();
    void _onCoordinateSystemItemDestroyed();
    void _onSourceItemDestroyed();
    void _onDestinationItemDestroyed();
    // What a change makes stale, recomputed at the next polish (many changes of one frame cost
    // one computation): the points, or the points and one or both ends' cumulative scales.
    void needToUpdatePoints();
    void needToUpdateEverything();
    void needToUpdatePointsAndSourceScale();
    void needToUpdatePointsAndDestinationScale();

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
    void _subscribe();
    void _unsubscribe();
    void _subscribeToEnd(bool source);
    void _unsubscribeFromEnd(SystemViewBaseInstance* instance, const QList<QPointer<SystemViewBaseGroupInstance>>& ancestors);
    void _forgetSubscriptions();
    void _setEndItem(bool source, QQuickItem* item);
    void _connectEndItem(QQuickItem* item, void (SystemViewLinkGeometry::*destroyed)());
    void _disconnectEndItem(QQuickItem* item, void (SystemViewLinkGeometry::*destroyed)());
    void _initialiseFromLink();
    End _resolveEnd(bool source);
    void _dropGeometry();
    void _updatePoints();
    void _updateSourceScale();
    void _updateDestinationScale();
    double _cumulativeScale(const QList<QPointer<SystemViewBaseGroupInstance>>& ancestors) const;

    QPointer<SystemViewBaseLink> _link;
    QPointer<SystemViewBaseGroupInstance> _coordinateSystemInstance;
    QPointer<QQuickItem> _coordinateSystemItem;
    QPointer<QQuickItem> _sourceItem;
    QPointer<QQuickItem> _destinationItem;
    // The instances subscribed to (the link's ends when the subscription was made).
    QPointer<SystemViewBaseInstance> _subscribedSource;
    QPointer<SystemViewBaseInstance> _subscribedDestination;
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
