/*
 * Keeps one InstanceFrame for each instance listed in the viewport filter of a group content, and
 * passes changes of the view on to those frames. start() finds the filter among the content's
 * children, connects to its row signals and fills _frames, the hash from instance to frame that
 * the other methods share. Inserted rows lead to _make, rows about to go to _drop, and a reset,
 * move or new layout to _sync, which compares the whole hash with the filter. Zoom, cull area,
 * viewport, animation, drop target and palette changes go through _tell, while the visible area
 * and the content scale are set on the frames directly.
 */
#include "systemview/instanceframes.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QSet>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "systemview/instanceframe.h"
#include "systemview/instancerootitems.h"
#include "systemview/quickitemhelpers.h"
#include "systemview/systemviewmanager.h"
#include "systemview/systemviewscenestate.h"
#include "systemview/viewportfilters.h"

namespace {

const char* const FILTER_NAME = "frameInstances";
const char* const PARTS_URL = "qrc:/qml/Arbelo/SystemView/ResizableInstanceContainerItem.qml";
const char* const PARTS_NAME = "instanceFramesParts";
const char* const CONTENT_SCALE = "contentScaleToRoot";

} // namespace

// These connections are made before start(), when _frames is still empty, so a signal that comes
// early tells nobody. With `this` as the context object, they end when this object is destroyed.
InstanceFrames::InstanceFrames(BaseInstanceViewContentRootItem* content)
    : QObject(content)
    , _content(content)
{
    using Change = InstanceFrame::ViewChange;
    SystemViewSceneState* scene = SystemViewSceneState::instance();
    connect(scene, &SystemViewSceneState::zoomChanged, this, [this] { _tell(int(Change::Zoom)); });
    connect(scene, &SystemViewSceneState::cullAreaChanged, this, [this] { _tell(int(Change::CullArea)); });
    connect(SystemViewManager::instance(), &SystemViewManager::sceneViewportChanged, this,
            [this] { _tell(int(Change::Viewport)); });
    connect(scene, &SystemViewSceneState::animatingChanged, this, [this] { _tell(int(Change::Animation)); });
    connect(scene, &SystemViewSceneState::dropTargetGroupChanged, this, [this] { _tell(int(Change::DropTarget)); });
}

// Deletes at once rather than later. A frame that went earlier has left a null QPointer here, and
// deleting null does nothing.
InstanceFrames::~InstanceFrames()
{
    for (const QPointer<InstanceFrame>& frame : std::as_const(_frames))
        delete frame.data();
}

// Connects through the meta-object, by name, so it also works for properties declared in QML. The
// slot is given as its full signature, such as "_onPaletteChanged()", and must be known to moc for
// indexOfSlot to find it. A property that is missing or has no notify signal is left unconnected
// without a warning.
void InstanceFrames::_follow(const char* property, const char* slot)
{
    const QMetaObject* meta = _content->metaObject();
    const QMetaProperty followed = meta->property(meta->indexOfProperty(property));
    if (followed.isValid() && followed.hasNotifySignal())
        connect(_content, followed.notifySignal(), this, staticMetaObject.method(staticMetaObject.indexOfSlot(slot)));
}

SystemViewThemePalette* InstanceFrames::palette() const
{
    return qobject_cast<SystemViewThemePalette*>(_palette.data());
}

void InstanceFrames::_onPaletteChanged()
{
    QObject* palette = _content->property("themePalette").value<QObject*>();
    if (palette == _palette)
        return;
    // The old palette's connections go first, otherwise its later changes would still be told to
    // the frames.
    SystemViewQuick::disconnectAll(_paletteConnections);
    _palette = palette;
    _paletteConnections = SystemViewQuick::connectToEveryValue(palette, this, "_onPaletteValueChanged()");
    _tell(int(InstanceFrame::ViewChange::Palette));
}

void InstanceFrames::_onPaletteValueChanged()
{
    _tell(int(InstanceFrame::ViewChange::Palette));
}

void InstanceFrames::_onHeaderMinimumZoomChanged()
{
    bool ok = false;
    double zoom = _content->property("headerMinimumZoom").toDouble(&ok);
    // A property that is missing or not a number counts as 0, a limit no positive zoom lies below.
    if (!ok)
        zoom = 0;
    if (SystemViewQuick::fuzzyEqual(zoom, _headerMinimumZoom))
        return;
    _headerMinimumZoom = zoom;
    // Told as a zoom change because whether a frame is far out depends on the zoom and this limit
    // together.
    _tell(int(InstanceFrame::ViewChange::Zoom));
}

void InstanceFrames::_tell(int change)
{
    // (A frame told may make or drop its parts, not frames: the list stays as it is.)
    const QList<QPointer<InstanceFrame>> frames = _frames.values();
    // Goes over a copy of QPointers, so a frame deleted while another is being told is skipped.
    for (const QPointer<InstanceFrame>& frame : frames) {
        if (frame)
            frame->viewChanged(InstanceFrame::ViewChange(change));
    }
}

void InstanceFrames::start()
{
    if (_filter)
        return;
    // (The look of the frames, before any is made.)
    _follow("themePalette", "_onPaletteChanged()");
    _follow("headerMinimumZoom", "_onHeaderMinimumZoomChanged()");
    // Both handlers are called by hand once, since the notify signals report just later changes.
    _onPaletteChanged();
    _onHeaderMinimumZoomChanged();
    _filter = _content->findChild<QmlSortFilterInstancesInsideViewport*>(QLatin1String(FILTER_NAME),
                                                                           Qt::FindDirectChildrenOnly);
    if (!_filter)
        return;
    QQmlEngine* engine = qmlEngine(_content);
    if (!engine)
        return;
    // (One component of the parts per engine, for all its contents.)
    _parts = engine->findChild<QQmlComponent*>(QLatin1String(PARTS_NAME), Qt::FindDirectChildrenOnly);
    if (!_parts) {
        // The engine is the component's parent, so it outlives this content. The object name set
        // next is what lets the next content find it instead of loading the file again.
        _parts = new QQmlComponent(engine, QUrl(QLatin1String(PARTS_URL)), QQmlComponent::PreferSynchronous, engine);
        _parts->setObjectName(QLatin1String(PARTS_NAME));
        if (_parts->isError())
            qmlWarning(_content) << _parts->errorString();
    }

    connect(_filter, &QAbstractItemModel::rowsInserted, this, &InstanceFrames::_onRowsInserted);
    // Connected before the removal, not after it: _drop needs the instance, which can be read from
    // the row only while the row exists.
    connect(_filter, &QAbstractItemModel::rowsAboutToBeRemoved, this, &InstanceFrames::_onRowsAboutToBeRemoved);
    connect(_filter, &QAbstractItemModel::modelReset, this, &InstanceFrames::_sync);
    connect(_filter, &QAbstractItemModel::layoutChanged, this, &InstanceFrames::_sync);
    connect(_filter, &QAbstractItemModel::rowsMoved, this, &InstanceFrames::_sync);
    connect(_filter, &QmlSortFilterInstancesInsideViewport::localRawVisibleAreaChanged, this,
            &InstanceFrames::_onVisibleAreaChanged);
    _follow(CONTENT_SCALE, "_onContentScaleChanged()");
    // Rows already in the filter sent no signal to this object, so they get their frames here.
    _sync();
}

// Gives null for a row without an instance, which _make and _drop both accept.
SystemViewBaseInstance* InstanceFrames::_instanceAt(int row)
{
    if (!_filter)
        return nullptr;
    // (The filter's roles are its source's: known once it has one.)
    if (_objectRole < 0)
        _objectRole = _filter->roleNames().key("QtObject", -1);
    if (_objectRole < 0)
        return nullptr;
    return qobject_cast<SystemViewBaseInstance*>(_filter->data(_filter->index(row, 0), _objectRole).value<QObject*>());
}

double InstanceFrames::_contentScale() const
{
    bool ok = false;
    const double scale = _content->property(CONTENT_SCALE).toDouble(&ok);
    return ok ? scale : 1.0;
}

void InstanceFrames::_make(SystemViewBaseInstance* instance)
{
    if (!instance)
        return;
    if (InstanceFrame* held = _frames.value(instance)) {
        if (held->instance() == instance)
            return;
        // (a frame whose instance went, another one made where it lay)
        _drop(instance);
    }
    // The frame gets its content, areas and instance before start(), which may make its parts at
    // once from them. It is entered in _frames before that too.
    auto* frame = new InstanceFrame(_content);
    frame->setParentItem(_content);
    frame->setcontentLayer(_content);
    frame->setparentVisibleArea(_filter ? _filter->localRawVisibleArea() : QRectF());
    frame->setcontentScaleAbove(_contentScale());
    frame->setinstance(instance);
    _frames.insert(instance, frame);
    frame->start(_parts, qmlContext(_content));
}

// Uses the instance purely as a key and never reads it. Taking the entry out first means that
// _tell no longer reaches the frame, and hiding and unparenting it removes it from the scene
// before the deferred deletion runs.
void InstanceFrames::_drop(SystemViewBaseInstance* instance)
{
    InstanceFrame* frame = _frames.take(instance).data();
    if (!frame)
        return;
    // (Later: the frame may be in one of its own handlers.)
    frame->setVisible(false);
    frame->setParentItem(nullptr);
    frame->deleteLater();
}

void InstanceFrames::_onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Both ends are included: first 2 and last 4 make frames for three rows.
    for (int row = first; row <= last; ++row)
        _make(_instanceAt(row));
}

void InstanceFrames::_onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    for (int row = first; row <= last; ++row)
        _drop(_instanceAt(row));
}

// Brings the frames in line with the filter whatever changed. With frames for A and B and rows B
// and C, it drops A, leaves B's frame as it is and makes one for C. A mere change of order
// therefore remakes nothing.
void InstanceFrames::_sync()
{
    if (!_filter)
        return;
    // Looked up afresh, as a reset may have brought other roles than those cached.
    _objectRole = _filter->roleNames().key("QtObject", -1);
    QSet<SystemViewBaseInstance*> shown;
    const int rows = _filter->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (SystemViewBaseInstance* instance = _instanceAt(row))
            shown.insert(instance);
    }
    // A copy of the keys, because _drop removes entries from _frames during the loop.
    const QList<SystemViewBaseInstance*> held = _frames.keys();
    for (SystemViewBaseInstance* instance : held) {
        InstanceFrame* frame = _frames.value(instance);
        if (!shown.contains(instance) || !frame || frame->instance() != instance)
            _drop(instance);
    }
    for (int row = 0; row < rows; ++row)
        _make(_instanceAt(row));
}

void InstanceFrames::_onVisibleAreaChanged()
{
    const QRectF area = _filter ? _filter->localRawVisibleArea() : QRectF();
    for (const QPointer<InstanceFrame>& frame : std::as_const(_frames)) {
        if (frame)
            frame->setparentVisibleArea(area);
    }
}

void InstanceFrames::_onContentScaleChanged()
{
    const double scale = _contentScale();
    for (const QPointer<InstanceFrame>& frame : std::as_const(_frames)) {
        if (frame)
            frame->setcontentScaleAbove(scale);
    }
}
