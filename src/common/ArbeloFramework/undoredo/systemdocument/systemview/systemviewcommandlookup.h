#pragma once

// How the commands on system views find their objects again at every undo and redo: the open
// document, one of its views by uuid, an instance of that view by uuid. Each lookup that finds
// nothing logs why and returns null.
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class SystemDocument;
class SystemView;
class SystemViewBaseInstance;

namespace SystemViewCommandLookup {

SystemDocument* document();
// The view of the open document ("No current document", "SystemView ... does not exist").
SystemView* view(const QString& viewUuid);
// The instance of the view ("Instance ... does not exist in SystemView ...").
SystemViewBaseInstance* instance(SystemView* view, const QString& viewUuid, const QString& instanceUuid);
// The view that holds the instance (its own, or its root's), or null; and its uuid.
SystemView* viewOf(const SystemViewBaseInstance* instance);
QString viewUuidOf(const SystemViewBaseInstance* instance);

// The rectangles of the instances that a change of one instance (or an addition into a group)
// may move or resize: the group's or instance's children, itself, then up to the first level.
// Kept before the change; `changed` gives those that the change moved, by uuid.
class GeometrySnapshot
{
public:
    void take(SystemViewBaseInstance* instance);
    // The same for several instances at once (each instance counted once).
    void take(const QList<SystemViewBaseInstance*>& instances);
    bool isEmpty() const { return _entries.isEmpty(); }
    QList<std::pair<QString, QRectF>> changed() const;

private:
    QList<std::pair<QPointer<SystemViewBaseInstance>, QRectF>> _entries;
};

// Puts each recorded instance back to its rectangle when it differs (a missing one is reported),
// then brings the content bounds of the groups around them up to date.
void restoreGeometries(SystemView* view, const QString& viewUuid, const QList<std::pair<QString, QRectF>>& geometries);

// After rectangles were put back without notification: the groups holding these instances
// recompute the bounds of their content (and so their minimum size), innermost first, so that a
// later change measures against the content they really hold.
void refreshEnclosingGroups(const QList<SystemViewBaseInstance*>& instances);

// The groups around the instances that a geometry command sets keep showing them: a group grows
// to show a child set beyond its content area, and its own group follows in turn. The first redo
// records the rectangles that this changed; every undo puts them back after the command's own
// instances, so the document gets back exactly the geometry it had.
class FollowingGeometries
{
public:
    // `apply` sets the command's values on `instances` without notification.
    void redo(const QList<SystemViewBaseInstance*>& instances, bool firstRedo, const std::function<void()>& apply);
    void undo(SystemView* view, const QString& viewUuid, const QList<SystemViewBaseInstance*>& instances,
              const std::function<void()>& apply) const;

private:
    QList<std::pair<QString, QRectF>> _followed;
};

} // namespace SystemViewCommandLookup
