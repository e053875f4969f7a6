#include "systemview/instanceframe.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QThread>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>
#include <QtQuick/private/qsgcontext_p.h>

#include <algorithm>
#include <cmath>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewthemepalette.h"
#include "base/ZkEverySignal.h"
#include "graphics/misc/ZkObjectAssociation.h"
#include "systemview/instanceframes.h"
#include "systemview/instancerootitems.h"
#include "systemview/quickitemhelpers.h"
#include "systemview/systemviewmanager.h"
#include "systemview/systemviewscenestate.h"
#include "systemview/workspaceplane.h"

using SystemViewQuick::store;

namespace {


// The signal index (counted over the signals of the class and its bases, as Qt numbers them when
// emitting) of a signal of the instance.
template <typename Signal>
int signalIndex(Signal signal)
{
    const QMetaMethod method = QMetaMethod::fromSignal(signal);
    const QMetaObject* meta = method.enclosingMetaObject();
    int index = 0;
    for (int i = 0; i < method.methodIndex(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            ++index;
    }
    return index;
}

// The signals of an instance that a frame follows.
struct FrameFollowedSignals
{
    int x = signalIndex(&SystemViewBaseInstance::xChanged);
    int y = signalIndex(&SystemViewBaseInstance::yChanged);
    int z = signalIndex(&SystemViewBaseInstance::zChanged);
    int width = signalIndex(&SystemViewBaseInstance::widthChanged);
    int height = signalIndex(&SystemViewBaseInstance::heightChanged);
    int name = signalIndex(&SystemViewBaseInstance::nameChanged);
    int selected = signalIndex(&SystemViewBaseInstance::selectedChanged);
    int firstLevel = signalIndex(&SystemViewBaseInstance::isAtFirstLevelChanged);
};

const FrameFollowedSignals& frameFollowedSignals()
{
    static const FrameFollowedSignals indices;
    return indices;
}

} // namespace

InstanceFrame::InstanceFrame(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    _zoom = SystemViewSceneState::instance()->zoom();
    _screenScale = _zoom;
    connect(this, &InstanceFrame::raiseRequested, this, &InstanceFrame::_raiseIfCovered);
    connect(this, &InstanceFrame::raiseRequired, this, &InstanceFrame::_raiseAboveSiblings);
}

InstanceFrame::~InstanceFrame()
{
    // (The parts go first, while the frame they read is whole.)
    delete _parts.data();
    QObject::disconnect(_instanceConnection);
    if (_instance && _counted)
        _instance->decreaseSystemViewQmlItems();
}

void InstanceFrame::setinstance(SystemViewBaseInstance* instance)
{
    if (instance == _instance)
        return;
    QObject::disconnect(_instanceConnection);
    if (_instance && _counted)
        _instance->decreaseSystemViewQmlItems();
    _counted = false;
    _instance = instance;
    _isTool = instance && instance->metaObject()->indexOfProperty("toolUuid") >= 0;
    if (_instance) {
        // One connection to every signal of the instance.
        _instanceConnection = ZkEverySignal::connect(_instance, this, [this](int signal) {
            if (signal == ZkEverySignal::Destroyed)
                _onInstanceDestroyed();
            else if (signal < 0)
                _followInstance();
            else
                _onInstanceSignal(signal);
        });
        // While it holds the instance, the frame counts one display of it.
        _instance->increaseSystemViewQmlItems();
        _counted = true;
    }
    // The item that shows the instance, for those who look it up (links, the selection's scroll).
    if (auto* association = qobject_cast<ZkObjectAssociationAttachedProperty*>(
            qmlAttachedPropertiesObject<ZkObjectAssociationAttachedProperty>(this, true)))
        association->setassociatedObject(_instance);
    _followInstance();
    Q_EMIT instanceChanged();
}

void InstanceFrame::_followInstance()
{
    setObjectName(QStringLiteral("instance_") + (_instance ? _instance->name() : QString()));
    _updateGeometry();
    _updateSelected();
    _updateState();
}

void InstanceFrame::_onInstanceSignal(int signalIndex)
{
    const FrameFollowedSignals& followed = frameFollowedSignals();
    if (signalIndex == followed.x || signalIndex == followed.y || signalIndex == followed.width
        || signalIndex == followed.height || signalIndex == followed.z) {
        _updateGeometry();
        _updateState();
        if (signalIndex == followed.z && _instance)
            _noteZ(_instance->z());
    } else if (signalIndex == followed.selected) {
        _updateSelected();
        _updateState();
    } else if (signalIndex == followed.firstLevel) {
        _updateState();
    } else if (signalIndex == followed.name) {
        setObjectName(QStringLiteral("instance_") + _instance->name());
    }
}

void InstanceFrame::_onInstanceDestroyed()
{
    QObject::disconnect(_instanceConnection);
    _instance = nullptr;
    _counted = false;
    _isTool = false;
    _followInstance();
    Q_EMIT instanceChanged();
}

void InstanceFrame::setcontentLayer(QQuickItem* layer)
{
    if (layer == _contentLayer)
        return;
    _contentLayer = layer;
    update();
    Q_EMIT contentLayerChanged();
    _updateState();
}

void InstanceFrame::setparentVisibleArea(const QRectF& area)
{
    if (store(_parentVisibleArea, area))
        Q_EMIT parentVisibleAreaChanged();
}

void InstanceFrame::setcontentScaleAbove(double scale)
{
    if (SystemViewQuick::fuzzyEqual(scale, _contentScaleAbove))
        return;
    _contentScaleAbove = scale;
    Q_EMIT contentScaleAboveChanged();
    _updateState();
}

void InstanceFrame::_updateGeometry()
{
    if (!_instance) {
        setPosition(QPointF());
        setSize(QSizeF());
        setZ(0);
        return;
    }
    setPosition(QPointF(_instance->x(), _instance->y()));
    setSize(QSizeF(_instance->width(), _instance->height()));
    setZ(std::isnan(_instance->z()) ? 0 : _instance->z());
}

void InstanceFrame::_updateSelected()
{
    if (store(_isSelected, _instance != nullptr && _instance->selected()))
        Q_EMIT isSelectedChanged();
}

bool InstanceFrame::_liesIn(const QRectF& area) const
{
    if (!_instance || !_instance->isAtFirstLevel() || area.width() <= 0 || area.height() <= 0)
        return true;
    return _instance->x() < area.x() + area.width() && _instance->x() + _instance->width() > area.x()
           && _instance->y() < area.y() + area.height() && _instance->y() + _instance->height() > area.y();
}

void InstanceFrame::_updateScreenScale()
{
    const double zoom = SystemViewSceneState::instance()->zoom();
    const bool zoomChanged = !SystemViewQuick::fuzzyEqual(zoom, _zoom);
    _zoom = zoom;
    if (zoomChanged)
        Q_EMIT this->zoomChanged();
    const double scale = zoom * _contentScaleAbove;
    if (SystemViewQuick::fuzzyEqual(scale, _screenScale))
        return;
    _screenScale = scale;
    if (_drawsBlock())
        update();
    Q_EMIT screenScaleChanged();
}

void InstanceFrame::_updateState()
{
    SystemViewSceneState* scene = SystemViewSceneState::instance();
    _updateScreenScale();
    BaseInstanceViewContentRootItem* content = _content();
    const InstanceFrames* frames = content ? content->instanceFrames() : nullptr;
    const bool farOut = frames && scene->zoom() < frames->headerMinimumZoom() && !_isTool;
    const bool farOutChanged = store(_farOut, farOut);
    if (farOutChanged)
        update();
    // First-level instances far from the visible scene are not drawn.
    setVisible(_liesIn(scene->cullArea()));
    // Far out a class instance is a plain block: its item is not made (a view fitted whole shows
    // many instances, all of them far out). Zoomed in, it is made once the instance lies in the
    // visible part of the view; the parts keep it until the view is zoomed out again. A tool's item
    // is made at once.
    const bool drawsLook = _isTool || (!_farOut && isVisible() && _liesIn(SystemViewManager::instance()->sceneViewport()));
    const bool drawsLookChanged = store(_drawsLook, drawsLook);
    if (farOutChanged)
        Q_EMIT this->farOutChanged();
    if (drawsLookChanged)
        Q_EMIT this->drawsLookChanged();
    _updateParts();
}

void InstanceFrame::viewChanged(ViewChange change)
{
    switch (change) {
    case ViewChange::Palette:
        if (_drawsBlock())
            update();
        break;
    case ViewChange::DropTarget:
        _updateDropTarget();
        _updateParts();
        break;
    case ViewChange::Animation:
        _updateParts();
        break;
    case ViewChange::Zoom:
    case ViewChange::CullArea:
    case ViewChange::Viewport:
        _updateState();
        break;
    }
}

void InstanceFrame::start(QQmlComponent* partsComponent, QQmlContext* partsContext)
{
    _partsComponent = partsComponent;
    _partsContext = partsContext;
    _started = true;
    // An instance without z takes the content's next one, as it appears; the content learns of the
    // others' z.
    if (_instance && _contentLayer) {
        if (std::isnan(_instance->z())) {
            const double z = _nextZ();
            if (!std::isnan(z))
                SystemViewManager::instance()->initInstanceZ(_instance, z);
        } else {
            _noteZ(_instance->z());
        }
    }
    _updateDropTarget();
    _makingPartsNow = true;
    _updateState();
    _makingPartsNow = false;
}

void InstanceFrame::_updateDropTarget()
{
    SystemViewBaseInstance* target = SystemViewSceneState::instance()->dropTargetGroup();
    if (store(_isDropTarget, _instance != nullptr && target == _instance))
        Q_EMIT isDropTargetChanged();
}

double InstanceFrame::_nextZ() const
{
    QVariant z;
    if (!_contentLayer
        || !QMetaObject::invokeMethod(_contentLayer.data(), "nextZ", Qt::DirectConnection, Q_RETURN_ARG(QVariant, z)))
        return std::nan("");
    bool ok = false;
    const double value = z.toDouble(&ok);
    return ok ? value : std::nan("");
}

void InstanceFrame::_noteZ(double z) const
{
    if (_contentLayer && !std::isnan(z))
        QMetaObject::invokeMethod(_contentLayer.data(), "noteZ", Qt::DirectConnection, Q_ARG(QVariant, z));
}

void InstanceFrame::_raiseIfCovered()
{
    SystemViewManager* manager = SystemViewManager::instance();
    if (!_instance || !_contentLayer || _instance->locked() || !manager->isOverlappedBySiblings(_instance))
        return;
    const double z = _nextZ();
    if (!std::isnan(z))
        manager->raiseInstance(_instance, z);
}

void InstanceFrame::_raiseAboveSiblings()
{
    if (!_instance || !_contentLayer || _instance->locked())
        return;
    QVariant topmost;
    if (QMetaObject::invokeMethod(_contentLayer.data(), "isTopmost", Qt::DirectConnection,
                                  Q_RETURN_ARG(QVariant, topmost),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(_instance)))
        && topmost.toBool())
        return;
    const double z = _nextZ();
    if (!std::isnan(z))
        SystemViewManager::instance()->raiseInstance(_instance, z);
}

QPointF InstanceFrame::ioPosition(SystemViewBaseInstance* instance, SystemViewBaseIO* io) const
{
    if (!instance || !io)
        return {};
    return instance->getPaintPositionOfTriggerOrIO(io);
}

void InstanceFrame::_dropParts()
{
    // (Later: the parts may be in one of their own handlers.)
    _parts->setVisible(false);
    _parts->deleteLater();
    _parts = nullptr;
    update();
    Q_EMIT partsChanged();
}

void InstanceFrame::_updateParts()
{
    SystemViewSceneState* scene = SystemViewSceneState::instance();
    SystemViewBaseInstance* target = scene->dropTargetGroup();
    const bool always = _isTool || _isSelected || (target != nullptr && target == _instance);
    const bool needed = _instance != nullptr && _partsComponent && _started && (!_farOut || always);
    if (needed == (_parts != nullptr))
        return;
    if (!needed) {
        _dropParts();
        return;
    }
    // During an animation the frames that come into view keep their block: those the animation's
    // end drops make none.
    if (scene->animating() && !always)
        return;
    // A frame new in the view makes them at once. Otherwise they are made before the next frame
    // (and then at once with the instance's item), after what came with this change: a zoom also
    // moves the visible part of the view, which drops the frames that leave it (a view of many
    // instances zoomed in at once keeps few of them).
    // One frame makes its parts at a time: the frames in a group's parts, completed while those
    // are made, make theirs next (before the frame is drawn).
    static bool partsBeingMade = false;
    if (!_makingPartsNow || partsBeingMade) {
        polish();
        return;
    }
    QQmlComponent* component = _partsComponent;
    if (!component->isReady()) {
        if (component->isError())
            qmlWarning(this) << component->errorString();
        return;
    }
    partsBeingMade = true;
    const auto made = qScopeGuard([] { partsBeingMade = false; });
    // (In the content's context; the parts know the frame as their `frame`.)
    QQmlContext* context = _partsContext ? _partsContext.data() : qmlContext(_contentLayer.data());
    if (!context)
        return;
    QObject* object = component->beginCreate(context);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        return;
    }
    component->setInitialProperties(item, {{QStringLiteral("frame"), QVariant::fromValue<QObject*>(this)}});
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    item->setSize(size());
    component->completeCreate();
    _parts = item;
    update();
    Q_EMIT partsChanged();
}

void InstanceFrame::updatePolish()
{
    // (A frame dropped from its content is taken out of it, then deleted.)
    if (!parentItem())
        return;
    // The view's visible part, which a zoom also moves, is settled first: the frames that leave
    // it are dropped and make no parts (the view works it out before the frame too, maybe after
    // this frame's turn).
    QPointer<InstanceFrame> self(this);
    if (QQuickItem* scene = SystemViewManager::instance()->sceneItem()) {
        if (auto* plane = qobject_cast<WorkspacePlane*>(scene->parentItem()))
            plane->settleVisibleArea();
    }
    if (!self || !parentItem())
        return;
    _makingPartsNow = true;
    _updateParts();
    _makingPartsNow = false;
}

void InstanceFrame::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (_parts)
        _parts->setSize(newGeometry.size());
    if (newGeometry.size() != oldGeometry.size() && _drawsBlock())
        update();
}

bool InstanceFrame::_drawsBlock() const
{
    // (zoomed in, a class instance whose parts are not made yet)
    return !_isTool && (_farOut || !_parts);
}

BaseInstanceViewContentRootItem* InstanceFrame::_content() const
{
    if (auto* content = qobject_cast<BaseInstanceViewContentRootItem*>(_contentLayer.data()))
        return content;
    return qobject_cast<BaseInstanceViewContentRootItem*>(parentItem());
}

SystemViewThemePalette* InstanceFrame::_palette() const
{
    BaseInstanceViewContentRootItem* content = _content();
    const InstanceFrames* frames = content ? content->instanceFrames() : nullptr;
    return frames ? frames->palette() : nullptr;
}

QSGNode* InstanceFrame::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    SystemViewThemePalette* palette = _palette();
    if (!_drawsBlock() || !palette || width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    // The block is drawn as a QML Rectangle would draw it.
    auto* node = static_cast<QSGInternalRectangleNode*>(oldNode);
    if (!node)
        node = QQuickItemPrivate::get(this)->sceneGraphContext()->createInternalRectangleNode();
    const double unit = 1.0 / std::max(_screenScale, 0.01);
    // (Corners rounded by less than a pixel on screen are drawn square: a fraction of the
    // vertices.)
    const double radius = 5 * _screenScale >= 1 ? 5 : 0;
    node->setRect(QRectF(0, 0, width(), height()));
    // (the tools' fill on the window's colour: opaque)
    node->setColor(palette->toolBodyColor());
    const QColor border = palette->classBorderColor();
    const double penWidth = 2 * unit;
    if (border.alpha() != 0 && qRound(penWidth) >= 1) {
        const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        node->setPenColor(border);
        node->setPenWidth(qRound(penWidth * ratio) / ratio);
        node->setAligned(false);
    } else {
        node->setPenWidth(0);
    }
    node->setRadius(radius);
    node->setAntialiasing(radius != 0);
    node->setGradientStops({});
    node->update();
    return node;
}

void InstanceFrame::notePress()
{
    QPointer<InstanceFrame> self(this);
    forceActiveFocus(Qt::MouseFocusReason);
    if (self && (!_instance || !_instance->selected() || SystemViewManager::instance()->selectedInstancesCount() < 2))
        Q_EMIT raiseRequested();
}

void InstanceFrame::_setPressed(bool value)
{
    if (store(_pressed, value))
        Q_EMIT pressedChanged();
}

void InstanceFrame::_setMoving(bool value)
{
    if (store(_moving, value))
        Q_EMIT movingChanged();
}

void InstanceFrame::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    QPointer<InstanceFrame> self(this);
    if (_instance) {
        _multiple = event->modifiers().testFlag(Qt::ControlModifier);
        _pressedAt = event->scenePosition();
        _setMoving(false);
    }
    if (!self)
        return;
    _setPressed(true);
    notePress();
}

void InstanceFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!_pressed || !_instance)
        return;
    SystemViewManager* manager = SystemViewManager::instance();
    if (!_moving) {
        const QPointF p = event->scenePosition();
        // (a locked instance stays where it is)
        if (_instance->locked() || std::abs(p.x() - _pressedAt.x()) + std::abs(p.y() - _pressedAt.y()) < 2)
            return;
        _setMoving(true);
        QPointer<InstanceFrame> self(this);
        Q_EMIT raiseRequired();
        if (!self || !_instance)
            return;
        manager->startMoving(_instance, _pressedAt);
    }
    manager->moveTo(event->scenePosition());
}

void InstanceFrame::startMoving(const QPointF& pressedAt)
{
    if (!_instance || _instance->locked())
        return;
    QPointer<InstanceFrame> self(this);
    Q_EMIT raiseRequired();
    if (self && _instance)
        SystemViewManager::instance()->startMoving(_instance, pressedAt);
}

void InstanceFrame::moveTo(const QPointF& pointer)
{
    if (_instance && !_instance->locked())
        SystemViewManager::instance()->moveTo(pointer);
}

void InstanceFrame::endMoving()
{
    SystemViewManager::instance()->endMoving();
}

void InstanceFrame::mouseReleaseEvent(QMouseEvent*)
{
    if (!_pressed)
        return;
    QPointer<InstanceFrame> self(this);
    SystemViewManager* manager = SystemViewManager::instance();
    const bool tap = !_moving;
    if (_moving)
        manager->endMoving();
    else if (_instance)
        manager->switchInstanceSelection(_instance, _multiple);
    if (!self)
        return;
    _setMoving(false);
    _setPressed(false);
    if (tap)
        Q_EMIT raiseRequested();
}

void InstanceFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // (A kind of instance without a palette, such as most tools, takes the double click quietly.)
    if (_instance && _instance->canOpenPalette())
        SystemViewManager::instance()->openPalette(_instance);
}

void InstanceFrame::mouseUngrabEvent()
{
    if (_moving)
        SystemViewManager::instance()->endMoving();
    _setMoving(false);
    _setPressed(false);
}
