#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class WorkspaceDropArea;

// The infinite, zoomable and pannable surface of a system view. Items declared inside it move
// into its content item; panning moves the content item, zooming scales it about its top-left
// corner. The target origin and zoom are where the content is asked to go (possibly animated by
// behaviours of the QML on the content item's x, y and scale), the current ones where it is.
// Over the content item, filling the plane, lies the view's drop area (a WorkspaceDropArea named
// "workspaceDropArea", whose scene item is the content item), which the workspace's QML reaches
// among the plane's children.
class WorkspacePlane : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(double zoomIncrement READ zoomIncrement NOTIFY zoomIncrementChanged)
    Q_PROPERTY(double minimumZoom READ minimumZoom WRITE setminimumZoom NOTIFY minimumZoomChanged)
    Q_PROPERTY(double maximumZoom READ maximumZoom WRITE setmaximumZoom NOTIFY maximumZoomChanged)
    Q_PROPERTY(double targetZoom READ targetZoom WRITE settargetZoom NOTIFY targetZoomChanged)
    Q_PROPERTY(double targetOriginX READ targetOriginX WRITE settargetOriginX NOTIFY targetOriginXChanged)
    Q_PROPERTY(double targetOriginY READ targetOriginY WRITE settargetOriginY NOTIFY targetOriginYChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(double originX READ originX NOTIFY originXChanged)
    Q_PROPERTY(double originY READ originY NOTIFY originYChanged)
    Q_PROPERTY(QQuickItem* contentItem READ contentItem NOTIFY contentItemChanged)
    Q_PROPERTY(bool automaticallyComputeBounds READ automaticallyComputeBounds WRITE setautomaticallyComputeBounds
                   NOTIFY automaticallyComputeBoundsChanged)
    Q_PROPERTY(QRectF contentItemChildrenRect READ contentItemChildrenRect NOTIFY contentItemChildrenRectChanged)
    Q_PROPERTY(QRectF visibleArea READ visibleArea NOTIFY visibleAreaChanged)
    Q_PROPERTY(QRectF sceneBounds READ sceneBounds NOTIFY sceneBoundsChanged)
    Q_PROPERTY(bool ignoreCubicBezierCurvesInBoundingBoxCalculation READ ignoreCubicBezierCurvesInBoundingBoxCalculation
                   WRITE setignoreCubicBezierCurvesInBoundingBoxCalculation NOTIFY
                       ignoreCubicBezierCurvesInBoundingBoxCalculationChanged)
    Q_PROPERTY(bool ignoreNonVisibleItemsInBoundingBoxCalculation READ ignoreNonVisibleItemsInBoundingBoxCalculation
                   WRITE setignoreNonVisibleItemsInBoundingBoxCalculation NOTIFY
                       ignoreNonVisibleItemsInBoundingBoxCalculationChanged)
    // Kept free when fitting and when bringing an area into view (what lies over the plane's
    // edges); negative values count as 0.
    Q_PROPERTY(double fitAreaLeftMargin READ fitAreaLeftMargin WRITE setfitAreaLeftMargin NOTIFY fitAreaLeftMarginChanged)
    Q_PROPERTY(double fitAreaTopMargin READ fitAreaTopMargin WRITE setfitAreaTopMargin NOTIFY fitAreaTopMarginChanged)
    Q_PROPERTY(double fitAreaRightMargin READ fitAreaRightMargin WRITE setfitAreaRightMargin NOTIFY
                   fitAreaRightMarginChanged)
    Q_PROPERTY(double fitAreaBottomMargin READ fitAreaBottomMargin WRITE setfitAreaBottomMargin NOTIFY
                   fitAreaBottomMarginChanged)

public:
    explicit WorkspacePlane(QQuickItem* parent = nullptr);

    double zoomIncrement() const { return _zoomIncrement; }
    void setzoomIncrement(double value);
    double minimumZoom() const { return _minimumZoom; }
    void setminimumZoom(double value);
    double maximumZoom() const { return _maximumZoom; }
    void setmaximumZoom(double value);
    double targetZoom() const { return _targetZoom; }
    void settargetZoom(double value);
    double targetOriginX() const { return _targetOriginX; }
    void settargetOriginX(double value);
    double targetOriginY() const { return _targetOriginY; }
    void settargetOriginY(double value);
    double zoom() const { return _zoom; }
    double originX() const { return _originX; }
    double originY() const { return _originY; }
    QQuickItem* contentItem() const { return _contentItem; }
    QRectF visibleArea() const { return _visibleArea; }
    // The visible area is worked out before the next frame, once for all the moves and the zoom of
    // a change. This works it out now, for those who need it before they are drawn.
    void settleVisibleArea();
    QRectF contentItemChildrenRect() const { return _childrenRect; }
    // While automaticallyComputeBounds is set, the children rectangle and the scene bounds (the
    // visible area united with it) follow every change of the content's children; otherwise they
    // are computed when the view is fitted. Curve items (links) and, when asked, hidden children do
    // not count.
    bool automaticallyComputeBounds() const { return _automaticBounds; }
    void setautomaticallyComputeBounds(bool value);
    QRectF sceneBounds() const { return _sceneBounds; }
    bool ignoreCubicBezierCurvesInBoundingBoxCalculation() const { return _ignoreCurves; }
    void setignoreCubicBezierCurvesInBoundingBoxCalculation(bool value);
    bool ignoreNonVisibleItemsInBoundingBoxCalculation() const { return _ignoreHidden; }
    void setignoreNonVisibleItemsInBoundingBoxCalculation(bool value);
    double fitAreaLeftMargin() const { return _fitLeft; }
    void setfitAreaLeftMargin(double value);
    double fitAreaTopMargin() const { return _fitTop; }
    void setfitAreaTopMargin(double value);
    double fitAreaRightMargin() const { return _fitRight; }
    void setfitAreaRightMargin(double value);
    double fitAreaBottomMargin() const { return _fitBottom; }
    void setfitAreaBottomMargin(double value);

    Q_INVOKABLE QPointF mapToPlane(double x, double y) const;
    Q_INVOKABLE QPointF mapFromPlane(double x, double y) const;
    Q_INVOKABLE void translate(double dx, double dy, bool animated = false);
    Q_INVOKABLE void centerOnPosition(double x, double y, bool animated = false);
    Q_INVOKABLE void centerOnItem(QQuickItem* item, bool animated = false);
    Q_INVOKABLE void resetZoom(bool animated = false) { zoomTo(1.0, animated); }
    Q_INVOKABLE void zoomTo(double zoom, bool animated = false);
    Q_INVOKABLE void zoomIn(bool animated = false) { zoomBy(_zoomIncrement, animated); }
    Q_INVOKABLE void zoomOut(bool animated = false);
    Q_INVOKABLE void zoomBy(double deltaZoom, bool animated = false);
    Q_INVOKABLE void zoomOn(double deltaZoom, double x, double y, bool animated = false);
    Q_INVOKABLE void fitViewportToItems(bool animated = false);
    Q_INVOKABLE void fitViewportToArea(const QRectF& area, bool animated = false);
    // Centres the area (also one already in view) in the plane shifted by the left and top margins,
    // at the target zoom raised to minimumZoom when lower, within the zoom limits.
    Q_INVOKABLE void ensureAreaIsVisible(double minimumZoom, const QRectF& area, bool animated = false);
    // After a gesture or an animation that moved the content item itself: its actual position and
    // scale become the target origin and zoom.
    Q_INVOKABLE void interactionFinished();

Q_SIGNALS:
    void zoomIncrementChanged();
    void minimumZoomChanged();
    void maximumZoomChanged();
    void targetZoomChanged();
    void targetOriginXChanged();
    void targetOriginYChanged();
    void zoomChanged();
    void originXChanged();
    void originYChanged();
    void contentItemChanged();
    void visibleAreaChanged();
    void contentItemChildrenRectChanged();
    void automaticallyComputeBoundsChanged();
    void sceneBoundsChanged();
    void ignoreCubicBezierCurvesInBoundingBoxCalculationChanged();
    void ignoreNonVisibleItemsInBoundingBoxCalculationChanged();
    void fitAreaLeftMarginChanged();
    void fitAreaTopMarginChanged();
    void fitAreaRightMarginChanged();
    void fitAreaBottomMarginChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void componentComplete() override;
    void updatePolish() override;

protected Q_SLOTS:
    // The content item's children rectangle (while the bounds follow it), position and scale.
    void _onContentItemChildrenRectChanged();
    void _onContentItemXChanged();
    void _onContentItemYChanged();
    void _onContentItemScaleChanged();

private Q_SLOTS:
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _onzoomIncrementDestroyed(QObject*) {}
    void _onminimumZoomDestroyed(QObject*) {}
    void _onmaximumZoomDestroyed(QObject*) {}
    void _ontargetZoomDestroyed(QObject*) {}
    void _ontargetOriginXDestroyed(QObject*) {}
    void _ontargetOriginYDestroyed(QObject*) {}
    void _onzoomDestroyed(QObject*) {}
    void _onoriginXDestroyed(QObject*) {}
    void _onoriginYDestroyed(QObject*) {}
    void _oncontentItemDestroyed(QObject*);
    void _onautomaticallyComputeBoundsDestroyed(QObject*) {}
    void _oncontentItemChildrenRectDestroyed(QObject*) {}
    void _onvisibleAreaDestroyed(QObject*) {}
    void _onsceneBoundsDestroyed(QObject*) {}
    void _onignoreCubicBezierCurvesInBoundingBoxCalculationDestroyed(QObject*) {}
    void _onignoreNonVisibleItemsInBoundingBoxCalculationDestroyed(QObject*) {}
    void _onfitAreaLeftMarginDestroyed(QObject*) {}
    void _onfitAreaTopMarginDestroyed(QObject*) {}
    void _onfitAreaRightMarginDestroyed(QObject*) {}
    void _onfitAreaBottomMarginDestroyed(QObject*) {}

private:
    void _moveTo(double x, double y, bool animated);
    void _moveTo(double x, double y, double zoom, bool animated);
    void _zoomAbout(double zoom, const QPointF& planePoint, bool animated);
    void _recheckTargetZoom();
    // The visible area is to be worked out again before the next frame.
    void _needsUpdate();
    void _updateVisibleArea();
    void _updateChildrenRect();

    QPointer<QQuickItem> _contentItem;
    QPointer<WorkspaceDropArea> _dropArea;
    double _zoomIncrement = 1.2;
    double _minimumZoom = 0.12;
    double _maximumZoom = 4.0;
    double _targetZoom = 1.0;
    double _targetOriginX = 0;
    double _targetOriginY = 0;
    double _zoom = 1.0;
    double _originX = 0;
    double _originY = 0;
    QRectF _visibleArea;
    QRectF _childrenRect;
    QRectF _sceneBounds;
    bool _automaticBounds = false;
    bool _pendingUpdate = true;
    bool _ignoreCurves = true;
    bool _ignoreHidden = false;
    QMetaObject::Connection _childrenRectConnection;
    void _updateSceneBounds();
    bool _countsInBounds(const QQuickItem* item) const;
    double _fitLeft = 0;
    double _fitTop = 0;
    double _fitRight = 0;
    double _fitBottom = 0;
};
