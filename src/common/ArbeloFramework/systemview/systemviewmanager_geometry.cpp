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

QList<SystemViewManager::GeometryRecord> SystemViewManager::s_viewGeometry(SystemViewBaseInstance* instance)
{
    // The top of the instance's tree: the view's root instance.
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

void SystemViewManager::s_recordGeometryChanges(const QList<GeometryRecord>& former)
{
    // Children before their groups: a child put back first would make its group grow again after
    // the group's own size had been put back.
    QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>> changed;
    for (auto it = former.crbegin(); it != former.crend(); ++it) {
        const GeometryRecord& record = *it;
        if (!record.instance)
            continue;
        if (record.instance->geometry() != record.geometry
            || !SystemViewBaseInstance::fuzzyEqual(record.instance->contentScale(), record.contentScale))
            changed.append({record.instance.data(), {record.geometry, record.contentScale}});
    }
    if (!changed.isEmpty())
        SystemDocumentHandler::instance()->updateMultipleInstancesGeometryAndContentScale(changed, false);
}

void SystemViewManager::startResizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin)
{
    if (!instance) {
        qWarning() << "startResizeInstance: no instance given";
        return;
    }
    if (origin < QQuickItem::TopLeft || origin > QQuickItem::BottomRight || origin == QQuickItem::Center) {
        qWarning() << "startResizeInstance: no handle" << origin;
        return;
    }
    if (_resizing)
        finishResizeInstance(_resizing.data(), QQuickItem::TransformOrigin(_resizingOrigin));
    _geometryBeforeResizing = s_viewGeometry(instance);
    _resizing = instance;
    _resizingOrigin = origin;
    instance->startResize(origin);
}

void SystemViewManager::resizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin, double x,
                                       double y, double width, double height)
{
    if (!instance || instance != _resizing || origin != _resizingOrigin) {
        qWarning() << "resizeInstance: not the instance and handle being resized";
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
        return;
    instance->resize(origin, x, y, width, height);
}

void SystemViewManager::finishResizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin)
{
    if (instance != _resizing || origin != _resizingOrigin)
        qWarning() << "finishResizeInstance: not the instance and handle being resized";
    if (_resizing)
        _resizing->finishResize(QQuickItem::TransformOrigin(_resizingOrigin));
    _resizing = nullptr;
    const QList<GeometryRecord> former = std::exchange(_geometryBeforeResizing, {});
    s_recordGeometryChanges(former);
}

void SystemViewManager::fitInstanceToContent(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "fitInstanceToContent: no instance given";
        return;
    }
    const QList<GeometryRecord> former = s_viewGeometry(instance);
    instance->fitToContent();
    s_recordGeometryChanges(former);
}
