// SystemViewManager: resizing and fitting instances, each as one undo step.
#include <QtDebug>

#include <cmath>

#include <utility>

#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocumenthandler.h"
#include "systemview/systemviewmanager.h"

namespace {

void collectSubTree(const SystemViewBaseGroupInstance* group, QList<SystemViewBaseInstance*>& result)
{
    for (SystemViewBaseInstance* child : group->instances()) {
        if (!child)
            continue;
        result << child;
        if (auto* childGroup = qobject_cast<SystemViewBaseGroupInstance*>(child))
            collectSubTree(childGroup, result);
    }
}

} // namespace

// Every instance of the view: a move or a resize makes groups grow, and their growth reaches
// instances beyond the instance's children, ancestors and theirs, which the undo step must put
// back too.
QList<SystemViewManager::GeometryRecord> SystemViewManager::s_viewGeometry(SystemViewBaseInstance* instance)
{
    SystemViewBaseGroupInstance* top = instance->parentGroup();
    while (top && top->parentGroup())
        top = top->parentGroup();
    QList<SystemViewBaseInstance*> all;
    if (top)
        collectSubTree(top, all);
    else
        all << instance;
    QList<GeometryRecord> records;
    records.reserve(all.size());
    for (SystemViewBaseInstance* one : std::as_const(all))
        records << GeometryRecord{one, one->geometry(), one->contentScale()};
    return records;
}

// Children before their groups: a child put back first would make its group grow again after the
// group's own size had been put back.
void SystemViewManager::s_recordGeometryChanges(const QList<GeometryRecord>& former, bool withContentScale)
{
    QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>> changed;
    for (auto it = former.crbegin(); it != former.crend(); ++it) {
        const GeometryRecord& record = *it;
        if (!record.instance)
            continue;
        if (record.instance->geometry() != record.geometry
            || (withContentScale
                && !SystemViewBaseInstance::fuzzyEqual(record.instance->contentScale(), record.contentScale)))
            changed.append({record.instance.data(), {record.geometry, record.contentScale}});
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (changed.size() == 1) {
        const auto& [instance, previous] = changed.first();
        if (withContentScale)
            handler->updateInstanceGeometryAndContentScale(instance, previous.first, previous.second, false);
        else
            handler->updateInstanceGeometry(instance, previous.first, false);
    } else if (changed.size() > 1) {
        if (withContentScale) {
            handler->updateMultipleInstancesGeometryAndContentScale(changed, false);
        } else {
            QList<std::pair<SystemViewBaseInstance*, QRectF>> geometries;
            for (const auto& [instance, previous] : std::as_const(changed))
                geometries.append({instance, previous.first});
            handler->updateMultipleInstancesGeometry(geometries, false);
        }
    }
}

void SystemViewManager::startResizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin)
{
    if (!instance) {
        qWarning() << "startResizeInstance: no instance given";
        return;
    }
    // (a resize still open is discarded, its record with it)
    _geometryBeforeResizing = s_viewGeometry(instance);
    instance->startResize(origin);
}

void SystemViewManager::resizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin, double x,
                                       double y, double width, double height)
{
    if (!instance) {
        qWarning() << "resizeInstance: no instance given";
        return;
    }
    // A geometry that is not a number would be kept by the instance and saved.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
        return;
    instance->resize(origin, x, y, width, height);
}

void SystemViewManager::finishResizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin)
{
    if (!instance) {
        qWarning() << "finishResizeInstance: no instance given";
        return;
    }
    instance->finishResize(origin);
    const QList<GeometryRecord> former = std::exchange(_geometryBeforeResizing, {});
    s_recordGeometryChanges(former, true);
}

void SystemViewManager::fitInstanceToContent(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "fitInstanceToContent: no instance given";
        return;
    }
    // A group's children, then the group; another instance alone.
    QList<GeometryRecord> former;
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        for (SystemViewBaseInstance* child : group->instances()) {
            if (child)
                former << GeometryRecord{child, child->geometry(), child->contentScale()};
        }
    }
    former << GeometryRecord{instance, instance->geometry(), instance->contentScale()};
    instance->fitToContent();
    s_recordGeometryChanges(former, false);
}
