/*
 * Builds the payload of a drag that starts in the classes list. With draggedSourceSelected set,
 * the elements come from the controller's selected rows, otherwise from the source object alone.
 * Both paths go through one helper that writes the element list and notes whether a package is
 * among them, which decides if a system view format is added.
 */
#include "dragndrop/classesdragndropitem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "classes.h"
#include "document/system/packageorelement.h"
#include "dragndrop/dragndroputils.h"

ClassesDragNDropItem::ClassesDragNDropItem(QQuickItem* parent)
    : BaseDragNDropItem(parent)
{
    // Every drop action: a move within the list, a copy into a system view.
    setsupportedActions(Qt::DropActions(0xff));
    setproposedAction(Qt::DropAction(0xff));
}

Classes* ClassesDragNDropItem::controller() const
{
    return _controller.data();
}

void ClassesDragNDropItem::setcontroller(Classes* value)
{
    if (_controller == value)
        return;
    // The connection below uses a lambda, so only the kept handle can undo it; on the first call
    // the handle is empty and this does nothing.
    disconnect(_controllerDestroyed);
    _controller = value;
    if (value)
        _controllerDestroyed = connect(value, &QObject::destroyed, this, [this] { Q_EMIT controllerChanged(); });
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
    if (!_controller || !source())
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
        // The set has no defined order, so neither has the resulting array.
        for (ClassesListItem* row : top)
            if (row->packageOrClass())
                add(row->packageOrClass());
        if (items.isEmpty())
            return nullptr;
    } else {
        auto* element = qobject_cast<PackageOrClass*>(source());
        Q_ASSERT(element);
        if (!element)
            return nullptr;
        add(element);
    }
    auto* mimeData = new QMimeData;
    mimeData->setData(DragNDropUtils::LIBRARY_CLASS_MIMETYPE, QJsonDocument(items).toJson(QJsonDocument::Compact));
    // One class gives the single format, two or more the plural one. A package dragged with three
    // classes sets packageMet, so only the list format is written.
    if (!packageMet && classUuids.size() == 1)
        DragNDropUtils::addMimeDataForSystemViewClassInstance(mimeData, classUuids.first(), QString(), false);
    else if (!packageMet && classUuids.size() > 1)
        DragNDropUtils::addMimeDataForSystemViewClassInstances(mimeData, classUuids, false);
    return mimeData;
}
