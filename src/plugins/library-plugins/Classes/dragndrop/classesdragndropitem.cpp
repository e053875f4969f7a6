#include "dragndrop/classesdragndropitem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "classes.h"
#include "document/system/packageorelement.h"
#include "dragndrop/dragndroputils.h"

ClassesDragNDropItem::ClassesDragNDropItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    setsupportedActions(Qt::DropActions(0xff));
    setproposedAction(Qt::DropAction(0xff));
    connect(DragNDropUtils::instance(), &DragNDropUtils::dragFinished, this, [this](Qt::DropAction action) {
        if (!_dragging)
            return;
        _dragging = false;
        Q_EMIT dragFinished(action);
    });
}

void ClassesDragNDropItem::setactive(bool value)
{
    if (_active == value)
        return;
    _active = value;
    Q_EMIT activeChanged();
    if (_active && !DragNDropUtils::instance()->dragInProgress() && !_dragging)
        _startDrag();
}

void ClassesDragNDropItem::_startDrag()
{
    QMimeData* mimeData = _getDragMimeData();
    if (!mimeData) {
        qWarning() << Q_FUNC_INFO << "no payload to drag";
        return;
    }
    _dragging = true;
    Q_EMIT dragStarted();
    DragNDropUtils::instance()->startDrag(_imageFromItem.data(), _source.data(), mimeData, _hotspot.toPoint(),
                                          _supportedActions, _proposedAction);
}

void ClassesDragNDropItem::setsource(QObject* value)
{
    if (_source == value)
        return;
    _source = value;
    Q_EMIT sourceChanged();
}

void ClassesDragNDropItem::setsupportedActions(Qt::DropActions value)
{
    if (_supportedActions == value)
        return;
    _supportedActions = value;
    Q_EMIT supportedActionsChanged();
}

void ClassesDragNDropItem::setproposedAction(Qt::DropAction value)
{
    if (_proposedAction == value)
        return;
    _proposedAction = value;
    Q_EMIT proposedActionChanged();
}

void ClassesDragNDropItem::sethotspot(QPointF value)
{
    if (_hotspot == value)
        return;
    _hotspot = value;
    Q_EMIT hotspotChanged();
}

void ClassesDragNDropItem::setimageFromItem(QQuickItem* value)
{
    if (_imageFromItem == value)
        return;
    _imageFromItem = value;
    Q_EMIT imageFromItemChanged();
}

Classes* ClassesDragNDropItem::controller() const
{
    return _controller.data();
}

void ClassesDragNDropItem::setcontroller(Classes* value)
{
    if (_controller == value)
        return;
    if (_controller)
        disconnect(_controller, &QObject::destroyed, this, nullptr);
    _controller = value;
    if (value)
        connect(value, &QObject::destroyed, this, [this] { Q_EMIT controllerChanged(); });
    Q_EMIT controllerChanged();
}

void ClassesDragNDropItem::setdraggedSourceSelected(bool value)
{
    if (_draggedSourceSelected == value)
        return;
    _draggedSourceSelected = value;
    Q_EMIT draggedSourceSelectedChanged();
}

QMimeData* ClassesDragNDropItem::_getDragMimeData() const
{
    if (!_controller || !_source)
        return nullptr;
    QJsonArray items;
    QStringList classUuids;
    bool packageMet = false;
    auto add = [&](const PackageOrClass* element) {
        items.append(QJsonObject{{DragNDropUtils::LIBRARY_CLASS_KEY_UUID, element->uuid()},
                                 {DragNDropUtils::LIBRARY_CLASS_KEY_ISPACKAGE, element->isPackage()}});
        if (element->isPackage())
            packageMet = true;
        else
            classUuids.append(element->uuid());
    };
    if (_draggedSourceSelected) {
        const QSet<ClassesListItem*> top = _controller->topMostSelectedClassesListItem();
        for (ClassesListItem* row : top)
            if (row->packageOrClass())
                add(row->packageOrClass());
        if (items.isEmpty())
            return nullptr;
    } else {
        auto* element = qobject_cast<PackageOrClass*>(_source.data());
        Q_ASSERT(element);
        if (!element)
            return nullptr;
        add(element);
    }
    auto* mimeData = new QMimeData;
    mimeData->setData(DragNDropUtils::LIBRARY_CLASS_MIMETYPE, QJsonDocument(items).toJson(QJsonDocument::Compact));
    if (!packageMet && classUuids.size() == 1)
        DragNDropUtils::addMimeDataForSystemViewClassInstance(mimeData, classUuids.first(), QString(), false);
    else if (!packageMet && classUuids.size() > 1)
        DragNDropUtils::addMimeDataForSystemViewClassInstances(mimeData, classUuids, false);
    return mimeData;
}
