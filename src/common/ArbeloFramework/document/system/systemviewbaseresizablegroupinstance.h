#pragma once

#include "document/system/systemviewbasegroupinstance.h"

// The group kind whose children live in a content space of their own, drawn scaled by the content
// scale inside the group's rectangle less four margins. It keeps its minimum size large enough to
// show all its children, its children viewport (the visible part of the content, in content
// units) in step with its size, grows and shrinks back while a child moves beyond the viewport
// during one gesture, and resizes by its handles: an edge reveals or hides content that stays in
// place on the screen, a corner zooms the content.
class SystemViewBaseResizableGroupInstance : public SystemViewBaseGroupInstance
{
    Q_OBJECT
    Q_PROPERTY(double contentTopMargin READ contentTopMargin NOTIFY contentTopMarginChanged)
    Q_PROPERTY(double contentBottomMargin READ contentBottomMargin NOTIFY contentBottomMarginChanged)
    Q_PROPERTY(double contentLeftMargin READ contentLeftMargin NOTIFY contentLeftMarginChanged)
    Q_PROPERTY(double contentRightMargin READ contentRightMargin NOTIFY contentRightMarginChanged)

public:
    static constexpr double DEFAULT_CONTENT_TOPMARGIN = 5;
    static const QString JSON_KEY_CHILDREN_VIEWPORT;
    static const QString JSON_KEY_CHILDREN_VIEWPORT_WIDTH;
    static const QString JSON_KEY_CHILDREN_VIEWPORT_HEIGHT;

    explicit SystemViewBaseResizableGroupInstance(const QString& uuid, QObject* parent = nullptr);
    ~SystemViewBaseResizableGroupInstance() override;

    bool isRoot() const override { return false; }
    double defaultContentScale() const override { return 0.5; }
    double contentScale() const override { return _contentScale; }
    double contentScaleRelativeCoefficient() const override { return _contentScaleRelativeCoefficient; }
    bool cornerResizingPreservesAspectRatio() const override;
    bool otherResizingPreservesAspectRatio() const override { return false; }
    virtual double defaultGroupMinimumWidth() const { return 80; }
    virtual double defaultGroupMinimumHeight() const { return 80; }

    // Margins between the group's rectangle and its content area (never negative).
    double contentTopMargin() const { return _contentTopMargin; }
    double contentBottomMargin() const { return _contentBottomMargin; }
    double contentLeftMargin() const { return _contentLeftMargin; }
    double contentRightMargin() const { return _contentRightMargin; }
    void setcontentTopMargin(double margin);
    void setcontentBottomMargin(double margin);
    void setcontentLeftMargin(double margin);
    void setcontentRightMargin(double margin);

    // The content scale is never above 1; the public setter updates the geometry data as well.
    void setcontentScale(double scale);
    bool _setcontentScale(double scale);

    // The smallest size whatever the content (never below the kind's default).
    double groupMinimumWidth() const { return _groupMinimumWidth; }
    double groupMinimumHeight() const { return _groupMinimumHeight; }
    void _setGroupMinimumWidth(double value);
    void _setGroupMinimumHeight(double value);
    bool _safeSetMinimumSize(double width, double height);
    bool _safeSetMinimumSize(const QSizeF& size) { return _safeSetMinimumSize(size.width(), size.height()); }

    // Aspect ratios (the ratio must be positive).
    void ensureAspectRatio(double aspectRatio);
    void ensureContentAspectRatio(double aspectRatio);
    QSizeF _fixSizeToPreserveContentAspectRatio(double width, double height, double aspectRatio, bool enlarge) const;

    // Content geometry.
    QRectF childrenViewport() const { return _childrenViewport; }
    QRectF instancesBoundingBoxInContent() const override { return _instancesBoundingBox; }
    QSizeF _getContentAreaSize() const { return _getContentAreaSizeForSize(width(), height()); }
    QSizeF _getContentAreaSizeForSize(double width, double height) const;
    QRectF _getContentAreaViewport() const;
    QSizeF _getContentAreaMinimumSize() const;
    QSizeF _getSizeForContentArea(double width, double height) const;
    QSizeF _getSizeForContentArea(const QSizeF& size) const { return _getSizeForContentArea(size.width(), size.height()); }
    double _getWidthForContentAreaWidth(double width) const;
    double _getHeightForContentAreaHeight(double height) const;
    QPointF mapFromContent(const QPointF& point) const override;
    QRectF mapFromContent(const QRectF& rect) const override;
    QPointF mapToContent(const QPointF& point) const override;
    QRectF mapToContent(const QRectF& rect) const override;

    // Children.
    bool addInstance(SystemViewBaseInstance* instance) override;
    bool addInstances(const QList<SystemViewBaseInstance*>& instances) override;
    bool addInstanceAt(SystemViewBaseInstance* instance, const QPointF& point) override;
    bool addInstancesAt(const QList<SystemViewBaseInstance*>& instances, const QPointF& point) override;
    bool removeInstance(SystemViewBaseInstance* instance, bool deleteIt) override;

    bool _restoreSystemViewData(const QRectF& rect, double z, double contentScale) override;
    QJsonObject exportToJsonObject(bool withChildren) const override;
    void initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path) override;

    // Geometry data: the minimum size from the content and the children viewport from the size.
    void _initGeometryData();
    void _updateGeometryData(bool notify);
    // The bounding box of the children: recomputed from all of them, or united with some.
    void _updateChildrenData(bool notify);
    void _updateChildrenData(const QList<SystemViewBaseInstance*>& children, bool notify);
    void _updateChildrenData(SystemViewBaseInstance* newChild, bool notify);

Q_SIGNALS:
    void contentTopMarginChanged();
    void contentBottomMarginChanged();
    void contentLeftMarginChanged();
    void contentRightMarginChanged();

protected:
    virtual void _updateMinimumHeight() { _updateGeometryData(true); }
    // Whether corners keep the aspect ratio depends on holding instances.
    void _onInstancesCountChanged() override { Q_EMIT cornerResizingPreservesAspectRatioChanged(); }
    void _transformToContent(QPainter& painter) const override;

    void _startResize(QQuickItem::TransformOrigin origin) override;
    void _resize(QQuickItem::TransformOrigin origin, double x, double y, double width, double height) override;
    void _finishResize(QQuickItem::TransformOrigin origin) override;
    bool _fitToContent() override;
    void _subscribeToInstance(SystemViewBaseInstance* instance) override;
    void _unsubscribeToInstance(SystemViewBaseInstance* instance) override;

private Q_SLOTS:
    void _onChildGeometryChangesStarted();
    void _onChildGeometryChanged(const QRectF& newGeometry);
    void _onChildGeometryChangesFinished();

private:
    bool _setMargin(double& field, double margin);
    void _storeContentScale(double scale);
    // The aspect rule of child changes: the size enlarged to the ratio at the start of the change.
    QSizeF _keepChildChangeAspectRatio(double width, double height) const;
    // Moves every child by direct store (xChanged / yChanged only, no geometry notification).
    void _moveChildrenBy(double dx, double dy);
    // Shrinks back along one axis after a growth of the same child change (grow branch).
    void _shrinkBackAxis(bool horizontal, const QRectF& boxOnEntry);
    void _notifyIfSizeChanged(bool changed);

    double _contentTopMargin = DEFAULT_CONTENT_TOPMARGIN;
    double _contentBottomMargin = 5;
    double _contentLeftMargin = 5;
    double _contentRightMargin = 5;
    double _contentScale = 0.5;
    double _contentScaleRelativeCoefficient = 1;
    double _groupMinimumWidth = 80;
    double _groupMinimumHeight = 80;
    // Corner resize state.
    bool _preservesContentAspectRatio = false;
    double _contentAspectRatio = 0;
    QSizeF _contentAreaSizeAtResizeStart{-1, -1};
    double _contentScaleAtResizeStart = 0;
    // Child change state.
    bool _changedDuringChildChange = false;
    QRectF _viewportAtChildChangeStart;
    QPointF _contentShiftDuringChildChange{0, 0};
    double _aspectRatioAtChildChangeStart = 0;
    bool _updatingChildren = false;
    QRectF _childrenViewport{0, 0, 0, 0};
    QRectF _instancesBoundingBox{0, 0, 0, 0};
};
