#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQuick/private/qquickitemchangelistener_p.h>

#include "graphics/misc/ZkObjectAssociation.h"
#include "graphics/shapes/ZkCubicBezierCurves.h"
#include "properties/ZkPropertyHelpers.h"

class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;
class SystemViewBaseIO;
class SystemViewBaseLink;
class SystemViewThemePalette;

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

// The drawn curve of one link of a system view, in the content coordinates of one group
// (coordinateSystemInstance) shown by one Qt Quick item (coordinateSystemItem). The end points
// come from the connection-point items of the two IOs when they are on screen (the items that the
// object association registry names for them: sourceItem, destinationItem), otherwise from the
// instances' model geometry; links in front are cut at the nearest displayed group around a
// hidden end. Recomputed in the polish phase; the end points are written back into the link.
// The item takes the left presses that land on the drawn curve (see contains()): a press switches
// the link's selection (with Control: added to the selection), a double click selects its chain.
//
// One item per link and no binding: it follows the link, the two instances and the groups between
// them and the coordinate system each through one connection to all their signals, the IO
// items through item change listeners, and takes what all links of a content share (the
// coordinate system, the palette, the sampling scale, whether links are shown and the culled
// area) from the SystemViewLinkLayer it lies in. Its colour is the palette's selection colour
// while selected, else that of the value type its source carries, brighter while highlighted.
class SystemViewLinkGeometry : public ZkTwoStrokesCubicBezierCurve,
                               public QQuickItemChangeListener,
                               public ZkObjectAssociationWatcher
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseLink* link READ link WRITE setlink NOTIFY linkChanged)
    Q_PROPERTY(SystemViewBaseGroupInstance* coordinateSystemInstance READ coordinateSystemInstance WRITE
                   setcoordinateSystemInstance NOTIFY coordinateSystemInstanceChanged)
    Q_PROPERTY(QQuickItem* coordinateSystemItem READ coordinateSystemItem WRITE setcoordinateSystemItem NOTIFY
                   coordinateSystemItemChanged)
    // The connection-point items of the two IOs: those the registry names for them, or others given.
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
    // (output) edge, or the stored delta from that edge's top.
    static QPointF _relativePoint(SystemViewBaseInstance* instance, SystemViewBaseIO* io, const QPointF& delta);
    // The colour of a link carrying a value type (IOValueType), highlighted or not.
    static QColor linkColor(const SystemViewThemePalette& palette, int valueType, bool highlighted);

    // Whether a point of this item lies within 6 units of the drawn curve (hit testing of the link
    // items).
    bool contains(const QPointF& point) const override;
    Q_INVOKABLE bool curveContains(const QPointF& point) const { return contains(point); }
    // The rectangle around the drawn curve (its four points), 6 units wider on each side.
    Q_INVOKABLE QRectF curveBounds() const;
    // Whether the drawn curve itself passes through the rectangle (not merely its bounds).
    Q_INVOKABLE bool curveIntersects(const QRectF& rect) const;

    // What the layer hands down (see SystemViewLinkLayer).
    void _setLayerState(SystemViewThemePalette* palette, const QColor& outline, bool shown, bool isRootLevel,
                        const QRectF& cullArea);
    void _contentScaleChanged() { needToUpdateEverything(); }

    // (Item change listener of the IO items.)
    void itemGeometryChanged(QQuickItem* item, QQuickGeometryChange change, const QRectF& oldGeometry) override;
    void itemDestroyed(QQuickItem* item) override;
    // (Association watcher of the two IOs.)
    void associatedItemChanged(QObject* object, QQuickItem* item) override;

Q_SIGNALS:
    void linkChanged();
    void coordinateSystemInstanceChanged();
    void coordinateSystemItemChanged();
    void sourceItemChanged();
    void destinationItemChanged();
    // The computed points go into the link, and a link without geometry has its points cleared,
    // later in the event loop (queued: the link's signals reach the document outside the polish).
    void updateLinkData(QPointF sourceRawPoint, QPointF destinationRawPoint);
    void resetLinkData();

protected:
    void componentComplete() override;
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private Q_SLOTS:
    // What the item holds goes: its property becomes null and is told (the IO items' and the
    // coordinate item's going also asks for the curve again).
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
    // What a connection to all the signals of an object follows.
    enum class Followed { Link, SourceInstance, DestinationInstance, SourceAncestor, DestinationAncestor, System };

    struct End
    {
        bool valid = false;
        QPointF raw;
        bool clipped = false;
        QRectF clip;
        bool isExplicit = false;
    };

    void _follow(QObject* object, Followed followed);
    void _onFollowedSignal(Followed followed, int signal);
    void _onLinkEndsChanged();
    void _watchIOs();
    void _unwatchIOs();
    void _schedule(bool points, bool sourceScale, bool destinationScale);
    void _runUpdates();
    void _updatePoints();
    void _updateSourceScale();
    void _updateDestinationScale();
    void _updateScale(bool source);
    void _updateColour();
    void _updateShown();
    void _followSourceIO();
    void _subscribe();
    void _unsubscribe();
    End _resolveEnd(bool source);
    void _dropGeometry();
    void _setCurve();
    void _setItem(QPointer<QQuickItem>& member, QMetaObject::Connection& windowWait, QQuickItem* item);
    // Handlers of updateLinkData and resetLinkData.
    void _updateLinkData(const QPointF& sourceRaw, const QPointF& destinationRaw);
    void _resetLinkData();

    QPointer<SystemViewBaseLink> _link;
    QPointer<SystemViewBaseGroupInstance> _coordinateSystemInstance;
    QPointer<QQuickItem> _coordinateSystemItem;
    QPointer<QQuickItem> _sourceItem;
    QPointer<QQuickItem> _destinationItem;
    // The IOs whose items the registry is asked for.
    QObject* _watchedSourceIO = nullptr;
    QObject* _watchedDestinationIO = nullptr;
    // Names this item as the one showing the link (the rubber band asks the registry).
    ZkObjectAssociationAttachedProperty* _association = nullptr;
    QMetaObject::Connection _linkConnection;
    QMetaObject::Connection _coordinateSystemInstanceConnection;
    QMetaObject::Connection _sourceIOConnection;
    QList<QMetaObject::Connection> _instanceConnections;
    // Made only while the coordinate item is not an ancestor of this one (outside a layer).
    QList<QMetaObject::Connection> _coordinateItemConnections;
    // Made only while an IO item has no window yet.
    QMetaObject::Connection _sourceWindowWait;
    QMetaObject::Connection _destinationWindowWait;
    QList<QPointer<SystemViewBaseGroupInstance>> _sourceAncestors;
    QList<QPointer<SystemViewBaseGroupInstance>> _destinationAncestors;
    QPointer<SystemViewThemePalette> _palette;
    QRectF _cullArea;
    bool _inLayer = false;
    bool _shown = true;
    bool _isRootLevel = false;
    bool _subscribed = false;
    bool _pointsDirty = false;
    bool _sourceScaleDirty = false;
    bool _destinationScaleDirty = false;
    QRectF _sourceClip;
    QRectF _destinationClip;
    bool _sourceExplicit = false;
    bool _destinationExplicit = false;
};

// The parent of the drawn links of one group content: what they share, set once here (bound in
// QML) and handed to each link it holds, instead of a binding or a connection per link. It follows
// the content scale of the coordinate system for them.
class SystemViewLinkLayer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseGroupInstance* coordinateSystemInstance READ coordinateSystemInstance WRITE
                   setcoordinateSystemInstance NOTIFY coordinateSystemInstanceChanged)
    Q_PROPERTY(QQuickItem* coordinateSystemItem READ coordinateSystemItem WRITE setcoordinateSystemItem NOTIFY
                   coordinateSystemItemChanged)
    // Whether the content is the view's first level: its links far from the cull area are hidden.
    ZK_QML_CUSTOM_PROPERTY(bool, isRootLevel)
    // How many pixels a unit of the content measures on screen, in steps (the curves' sampling).
    ZK_QML_CUSTOM_PROPERTY(double, triangulationScale)
    ZK_QML_CUSTOM_PROPERTY(SystemViewThemePalette*, palette)
    ZK_QML_CUSTOM_PROPERTY(QColor, outlineColor)
    ZK_QML_CUSTOM_PROPERTY(bool, showLinks)
    ZK_QML_CUSTOM_PROPERTY(QRectF, cullArea)

public:
    explicit SystemViewLinkLayer(QQuickItem* parent = nullptr);

    SystemViewBaseGroupInstance* coordinateSystemInstance() const { return _coordinateSystemInstance; }
    void setcoordinateSystemInstance(SystemViewBaseGroupInstance* group);
    QQuickItem* coordinateSystemItem() const { return _coordinateSystemItem; }
    void setcoordinateSystemItem(QQuickItem* item);

Q_SIGNALS:
    void coordinateSystemInstanceChanged();
    void coordinateSystemItemChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Hands everything to one link, or (null) to all.
    void _handDown(SystemViewLinkGeometry* link = nullptr);
    void _handDownState();
    template <typename F>
    void _forEachLink(F f) const;

    QPointer<SystemViewBaseGroupInstance> _coordinateSystemInstance;
    QPointer<QQuickItem> _coordinateSystemItem;
    QMetaObject::Connection _scaleConnection;
};
