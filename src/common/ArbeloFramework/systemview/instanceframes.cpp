#include "systemview/instanceframes.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QSet>

#include "document/system/systemviewbaseinstance.h"
#include "systemview/instanceframe.h"
#include "systemview/instancerootitems.h"
#include "systemview/viewportfilters.h"

namespace {

const char* const FILTER_NAME = "frameInstances";
const char* const PARTS_URL = "qrc:/qml/Arbelo/SystemView/ResizableInstanceContainerItem.qml";
const char* const CONTENT_SCALE = "contentScaleToRoot";

} // namespace

InstanceFrames::InstanceFrames(BaseInstanceViewContentRootItem* content)
    : QObject(content)
    , _content(content)
{
}

InstanceFrames::~InstanceFrames()
{
    for (const QPointer<InstanceFrame>& frame : std::as_const(_frames))
        delete frame.data();
}

void InstanceFrames::start()
{
    if (_filter)
        return;
    _filter = _content->findChild<QmlSortFilterInstancesInsideViewport*>(QLatin1String(FILTER_NAME),
                                                                           Qt::FindDirectChildrenOnly);
    if (!_filter)
        return;
    QQmlEngine* engine = qmlEngine(_content);
    if (!engine)
        return;
    _parts = new QQmlComponent(engine, QUrl(QLatin1String(PARTS_URL)), QQmlComponent::PreferSynchronous, this);
    if (_parts->isError())
        qmlWarning(_content) << _parts->errorString();

    connect(_filter, &QAbstractItemModel::rowsInserted, this, &InstanceFrames::_onRowsInserted);
    connect(_filter, &QAbstractItemModel::rowsAboutToBeRemoved, this, &InstanceFrames::_onRowsAboutToBeRemoved);
    connect(_filter, &QAbstractItemModel::modelReset, this, &InstanceFrames::_sync);
    connect(_filter, &QAbstractItemModel::layoutChanged, this, &InstanceFrames::_sync);
    connect(_filter, &QAbstractItemModel::rowsMoved, this, &InstanceFrames::_sync);
    connect(_filter, &QmlSortFilterInstancesInsideViewport::localRawVisibleAreaChanged, this,
            &InstanceFrames::_onVisibleAreaChanged);
    const QMetaObject* meta = _content->metaObject();
    const QMetaProperty scale = meta->property(meta->indexOfProperty(CONTENT_SCALE));
    if (scale.isValid() && scale.hasNotifySignal())
        connect(_content, scale.notifySignal(), this,
                staticMetaObject.method(staticMetaObject.indexOfSlot("_onContentScaleChanged()")));
    _sync();
}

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
    auto* frame = new InstanceFrame(_content);
    frame->setParentItem(_content);
    frame->setcontentLayer(_content);
    frame->setparentVisibleArea(_filter ? _filter->localRawVisibleArea() : QRectF());
    frame->setcontentScaleAbove(_contentScale());
    frame->setinstance(instance);
    _frames.insert(instance, frame);
    frame->start(_parts, qmlContext(_content));
}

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

void InstanceFrames::_sync()
{
    if (!_filter)
        return;
    _objectRole = _filter->roleNames().key("QtObject", -1);
    QSet<SystemViewBaseInstance*> shown;
    const int rows = _filter->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (SystemViewBaseInstance* instance = _instanceAt(row))
            shown.insert(instance);
    }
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
