#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class BaseInstanceViewContentRootItem;
class QQmlComponent;
class QQmlContext;
class SystemViewBaseInstance;
class SystemViewBaseIO;
class SystemViewThemePalette;

// The frame of one instance in a group's content, at the instance's geometry and stacking (its x,
// y, z, width and height; an instance without z lies at the bottom): a focus scope that selects
// and moves its instance with the mouse, and draws a class instance seen from far out as a plain
// block (the window's colour tinted by the tools' fill, the class border). A press leaves the
// selection alone; a tap (a press released where it was) switches the instance's selection
// (SystemViewManager's switchInstanceSelection: an instance not selected becomes the selection,
// the only selected one is unselected, one of several stays alone selected; with Control a tap
// adds or removes it); a drag moves it under the pointer (SystemViewManager's moveTo), with the
// other selected instances when it is one of them, as one undo step, and leaves the selection as
// it was; a double click opens its palette. A press raises it over the siblings that cover it
// (raiseRequested), except when it is one of several selected instances, which a tap raises
// instead; a drag (and a resize by its handles) raises it above all its siblings when it starts
// (raiseRequired), unless it is the topmost already.
//
// The group content that shows the instances makes their frames itself (no QML type: see
// BaseInstanceViewContentRootItem), gives an instance without z the content's next one when its
// frame appears and learns of every z it sees; a raise asks the content for its next z (its
// nextZ(), noteZ() and isTopmost() functions), for an instance that is not locked.
//
// Everything else an instance shows (its own item, connection points, group content, selection
// frame and handles, buttons, the drop target highlight) lies in the frame's parts, made from the
// content's parts component (ResizableInstanceContainerItem, given the frame as its `frame`) only
// while they can show: zoomed in past the header zoom, for a tool
// (its item shows at every zoom), or while the instance is selected or is the group a drag would
// drop into. A view fitted whole shows many instances far out, each a frame alone. Parts that come
// with a change are made before the next frame, for the frames still there. While a pan or zoom
// animation of the view runs, frames make no new parts but for a tool, a selected instance or the
// drop target (the view makes and drops no frames then either): a class instance zoomed in without
// its parts shows its plain block until the animation is over.
//
// A first-level instance away from the visible scene (the cull area of SystemViewSceneState) is hidden;
// nested ones follow their group. The frame follows its instance through one connection to all of
// the instance's signals, and the view (zoom, visible part, drop target, palette) through the group
// content it lies in (contentLayer), which tells its frames. The parts and the items in them read
// the view's state from the frame (zoom, isDropTarget, ioPosition).
class InstanceFrame : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseInstance* instance READ instance WRITE setinstance NOTIFY instanceChanged)
    Q_PROPERTY(QQuickItem* contentLayer READ contentLayer WRITE setcontentLayer NOTIFY contentLayerChanged)
    // The visible part of the group content this frame lies in (in that content's coordinates).
    Q_PROPERTY(QRectF parentVisibleArea READ parentVisibleArea WRITE setparentVisibleArea NOTIFY
                   parentVisibleAreaChanged)
    // The product of the content scales of the groups this frame lies in (1 at the first level).
    Q_PROPERTY(double contentScaleAbove READ contentScaleAbove WRITE setcontentScaleAbove NOTIFY
                   contentScaleAboveChanged)
    // How much one unit of the frame measures on screen (the workspace's zoom times
    // contentScaleAbove): handles, frame and header keep their size on screen.
    Q_PROPERTY(double screenScale READ screenScale NOTIFY screenScaleChanged)
    // The workspace's zoom.
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    // The group a drag over the view would drop into is this frame's instance.
    Q_PROPERTY(bool isDropTarget READ isDropTarget NOTIFY isDropTargetChanged)
    // Zoomed out below the header zoom (its content's headerMinimumZoom), for an instance that is
    // not a tool.
    Q_PROPERTY(bool farOut READ farOut NOTIFY farOutChanged)
    Q_PROPERTY(bool isTool READ isTool NOTIFY instanceChanged)
    Q_PROPERTY(bool isSelected READ isSelected NOTIFY isSelectedChanged)
    // Whether the instance's own item is to be made: for a tool always, otherwise zoomed in and
    // while the instance lies in the visible part of the view (nested instances follow their group).
    Q_PROPERTY(bool drawsLook READ drawsLook NOTIFY drawsLookChanged)
    // Pressed, or moved, by the frame's own area (not by the parts' header).
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
    // The parts while they exist.
    Q_PROPERTY(QQuickItem* parts READ parts NOTIFY partsChanged)

public:
    explicit InstanceFrame(QQuickItem* parent = nullptr);
    ~InstanceFrame() override;

    SystemViewBaseInstance* instance() const { return _instance; }
    void setinstance(SystemViewBaseInstance* instance);
    QQuickItem* contentLayer() const { return _contentLayer; }
    void setcontentLayer(QQuickItem* layer);
    QRectF parentVisibleArea() const { return _parentVisibleArea; }
    void setparentVisibleArea(const QRectF& area);
    double contentScaleAbove() const { return _contentScaleAbove; }
    void setcontentScaleAbove(double scale);
    double screenScale() const { return _screenScale; }
    double zoom() const { return _zoom; }
    bool isDropTarget() const { return _isDropTarget; }
    bool farOut() const { return _farOut; }
    bool isTool() const { return _isTool; }
    bool isSelected() const { return _isSelected; }
    bool drawsLook() const { return _drawsLook; }
    bool pressed() const { return _pressed; }
    bool moving() const { return _moving; }
    QQuickItem* parts() const { return _parts; }

    // Once the frame has its instance, content and areas: what its parts are made from, in the
    // context given (the content's), the parts made at once when they can show.
    void start(QQmlComponent* partsComponent, QQmlContext* partsContext);

    // A press on the instance by one of its parts (the header): takes the focus and asks for
    // raising as a press on the frame does.
    Q_INVOKABLE void notePress();
    // The move of the instance by the mouse, for an area of the frame's parts (its draggable
    // header): started with the press's point of the window, then to each point of the pointer,
    // ended as one undo step (SystemViewManager's drag of the instance).
    Q_INVOKABLE void startMoving(const QPointF& pressedAt);
    Q_INVOKABLE void moveTo(const QPointF& pointer);
    Q_INVOKABLE void endMoving();
    // Where an IO's connection point sits on its instance (instance coordinates), as the export
    // paints it; (0, 0) for a null argument. For the connection points in the frame's parts.
    Q_INVOKABLE QPointF ioPosition(SystemViewBaseInstance* instance, SystemViewBaseIO* io) const;

    // Told by the group content the frame lies in.
    enum class ViewChange { Zoom, CullArea, Viewport, DropTarget, Palette, Animation };
    void viewChanged(ViewChange change);

Q_SIGNALS:
    void instanceChanged();
    void contentLayerChanged();
    void parentVisibleAreaChanged();
    void contentScaleAboveChanged();
    void screenScaleChanged();
    void zoomChanged();
    void isDropTargetChanged();
    void farOutChanged();
    void isSelectedChanged();
    void drawsLookChanged();
    void pressedChanged();
    void movingChanged();
    void partsChanged();
    // A press on the instance: the content it lies in raises it when a sibling covers it.
    void raiseRequested();
    // A drag or a resize of the instance starts: the content it lies in raises it unless it is
    // the topmost of its siblings already (emitted before the gesture's start is told to the
    // manager).
    void raiseRequired();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void _onInstanceSignal(int signalIndex);
    void _onInstanceDestroyed();
    void _followInstance();
    void _updateGeometry();
    void _updateSelected();
    void _updateScreenScale();
    void _updateState();
    void _updateParts();
    void _dropParts();
    void _setPressed(bool value);
    void _setMoving(bool value);
    void _updateDropTarget();
    // The content's stacking (its QML functions): the next z given out, and the z seen.
    double _nextZ() const;
    void _noteZ(double z) const;
    // A press: raised over the siblings that cover it; a drag or a resize: above all of them,
    // unless it is there already.
    void _raiseIfCovered();
    void _raiseAboveSiblings();
    bool _liesIn(const QRectF& area) const;
    // Whether the frame paints the instance's plain block: far out, or without its parts.
    bool _drawsBlock() const;
    SystemViewThemePalette* _palette() const;
    BaseInstanceViewContentRootItem* _content() const;

    SystemViewBaseInstance* _instance = nullptr;
    // The one connection to all the instance's signals.
    QMetaObject::Connection _instanceConnection;
    QPointer<QQuickItem> _contentLayer;
    QRectF _parentVisibleArea;
    QPointer<QQmlComponent> _partsComponent;
    QPointer<QQmlContext> _partsContext;
    QPointer<QQuickItem> _parts;
    double _contentScaleAbove = 1.0;
    double _screenScale = 1.0;
    double _zoom = 1.0;
    bool _isDropTarget = false;
    bool _started = false;
    bool _isTool = false;
    bool _farOut = false;
    bool _isSelected = false;
    bool _drawsLook = false;
    bool _pressed = false;
    bool _moving = false;
    bool _counted = false;
    // Parts asked for are made now (on completion, before a frame), not asked for the next frame.
    bool _makingPartsNow = false;
    // The press: Control held, where it was (window coordinates).
    bool _multiple = false;
    QPointF _pressedAt;
};
