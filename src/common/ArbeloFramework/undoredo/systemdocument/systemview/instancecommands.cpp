/*
 * Makes edits of instances in a system view undoable: single properties, tool data, geometry, z
 * and content scale. The commands store uuids, not pointers, and look the view and the instances
 * up again on each undo and redo, giving up when the target is gone. Their constructors work out
 * the old and the new value and mark a command that would change nothing obsolete. A change of one
 * instance can move or resize others around it, so the first redo records the earlier rectangles
 * of those that changed, and undo sets its own values first and puts those rectangles back
 * afterwards. Enclosing groups are refreshed from the innermost outwards once the new values are
 * in place.
 */
#include "undoredo/systemdocument/systemview/instancecommands.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewbaseresizablegroupinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"

namespace Lookup = SystemViewCommandLookup;

namespace {
// Passed to _restoreSystemViewData in place of a z or content scale the caller has no value for.
// NaN is unequal even to itself, so test for it with std::isnan or instSameNumber, not with ==.
constexpr double instanceNotSet = std::numeric_limits<double>::quiet_NaN();

// z values and content scales: equal under Qt's fuzzy comparison, NaN (never set) equal to NaN.
bool instSameNumber(double a, double b)
{
    // Without this branch two values that were never set would count as different, because NaN ==
    // NaN is false, and a command that changes nothing would stay on the undo stack.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // The tolerance is relative to the smaller operand, about one part in 10^12: 1000 and 1000 +
    // 1e-10 are equal, but 0 equals only 0, since 0 against 1e-15 leaves no tolerance at all.
    return qFuzzyCompare(a, b);
}

} // namespace

// --- Lookups --------------------------------------------------------------------------------------

SystemDocument* SystemViewCommandLookup::document()
{
    // This is whichever document is current at the time of the call; a command keeps no reference
    // to the one it was made for. Null is logged here and passed on, so callers need no message of
    // their own.
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (!document)
        qWarning() << "No current document";
    return document;
}

// An empty uuid counts as not found and the document is not asked. With no document it returns
// quietly, since document() has already logged that, so one failure gives one warning.
SystemView* SystemViewCommandLookup::view(const QString& viewUuid)
{
    SystemDocument* document = SystemViewCommandLookup::document();
    if (!document)
        return nullptr;
    SystemView* view = viewUuid.isEmpty() ? nullptr : document->getSystemViewForUUID(viewUuid);
    if (!view)
        qWarning() << "SystemView" << viewUuid << "does not exist";
    return view;
}

// A null view is accepted and gives null without a second warning, which lets callers chain view()
// and instance() and test only the final result. The view's uuid serves the message alone.
SystemViewBaseInstance* SystemViewCommandLookup::instance(SystemView* view, const QString& viewUuid,
                                                          const QString& instanceUuid)
{
    if (!view)
        return nullptr;
    SystemViewBaseInstance* instance = instanceUuid.isEmpty() ? nullptr : view->getInstanceByUuid(instanceUuid);
    if (!instance)
        qWarning() << "Instance" << instanceUuid << "does not exist in SystemView" << viewUuid;
    return instance;
}

// Climbs from the instance through its parent groups and returns the first view it meets. The
// result is null for a null instance and for a tree that has not been added to a view.
SystemView* SystemViewCommandLookup::viewOf(const SystemViewBaseInstance* instance)
{
    // Instances added to a view know it through the root of their tree.
    for (const SystemViewBaseInstance* current = instance; current; current = current->parentGroup()) {
        if (current->systemView())
            return current->systemView();
    }
    return nullptr;
}

// Gives an empty string when there is no view. view() treats that as not found, so a command built
// from an instance outside a view gives up when it runs.
QString SystemViewCommandLookup::viewUuidOf(const SystemViewBaseInstance* instance)
{
    SystemView* view = viewOf(instance);
    return view ? view->uuid() : QString();
}

// Must run before the change: it stores the present rectangle of each instance that
// computeCandidateInstancesToUpdateGeometry names for this one, and changed() later compares
// against those. Entries of an earlier call are dropped.
void SystemViewCommandLookup::GeometrySnapshot::take(SystemViewBaseInstance* instance)
{
    _entries.clear();
    QList<SystemViewBaseInstance*> candidates;
    SystemView::computeCandidateInstancesToUpdateGeometry(candidates, instance, nullptr);
    for (SystemViewBaseInstance* candidate : candidates) {
        if (candidate)
            _entries.append({candidate, candidate->geometry()});
    }
}

void SystemViewCommandLookup::GeometrySnapshot::take(const QList<SystemViewBaseInstance*>& instances)
{
    _entries.clear();
    QList<SystemViewBaseInstance*> candidates;
    QList<SystemViewBaseInstance*> present;
    // Nulls are filtered out first, because the multi-instance commands pass lists that hold null
    // for each instance that no longer exists.
    for (SystemViewBaseInstance* instance : instances) {
        if (instance)
            present.append(instance);
    }
    SystemView::computeCandidateInstancesToUpdateGeometry(candidates, present);
    for (SystemViewBaseInstance* candidate : candidates) {
        if (candidate)
            _entries.append({candidate, candidate->geometry()});
    }
}

// Returns the old rectangles from take(), not the current ones, so the result can go straight to
// restoreGeometries() on undo. Uuids replace the pointers here because the result outlives this
// redo, and the instances may not.
QList<std::pair<QString, QRectF>> SystemViewCommandLookup::GeometrySnapshot::changed() const
{
    QList<std::pair<QString, QRectF>> result;
    for (const auto& [candidate, rect] : _entries) {
        if (candidate && candidate->geometry() != rect)
            result.append({candidate->uuid(), rect});
    }
    return result;
}

void SystemViewCommandLookup::restoreGeometries(SystemView* view, const QString& viewUuid,
                                                const QList<std::pair<QString, QRectF>>& geometries)
{
    QList<SystemViewBaseInstance*> restored;
    // An instance that is gone is logged by the lookup and skipped; the others are still restored.
    for (const auto& [uuid, rect] : geometries) {
        SystemViewBaseInstance* instance = Lookup::instance(view, viewUuid, uuid);
        // Instances that already have the right rectangle are neither written nor listed, so they
        // cause no refresh of their groups.
        if (instance && instance->geometry() != rect) {
            instance->_restoreSystemViewData(rect, instanceNotSet, instanceNotSet);
            restored.append(instance);
        }
    }
    // Done once after the loop, so that the groups are updated from the final rectangles of their
    // children and not from a half-restored set.
    refreshEnclosingGroups(restored);
}

// Updates the resizable groups around the given instances, each group once and inner groups before
// outer ones, so that an outer group is updated after the groups inside it have taken their new
// size. Null instances are skipped.
void SystemViewCommandLookup::refreshEnclosingGroups(const QList<SystemViewBaseInstance*>& instances)
{
    // Each group with its depth, then the deepest first.
    QList<std::pair<int, QPointer<SystemViewBaseResizableGroupInstance>>> groups;
    for (SystemViewBaseInstance* instance : instances) {
        if (!instance)
            continue;
        QList<SystemViewBaseResizableGroupInstance*> chain;
        // Climbs through all parent groups but collects only the resizable ones, innermost first;
        // a group of another kind is passed over without ending the climb.
        for (SystemViewBaseGroupInstance* group = instance->parentGroup(); group; group = group->parentGroup()) {
            if (auto* resizable = qobject_cast<SystemViewBaseResizableGroupInstance*>(group))
                chain.append(resizable);
        }
        for (qsizetype i = 0; i < chain.size(); ++i) {
            // Depth counts the group itself and the resizable groups around it. For an instance in
            // C, within B, within A, the chain is C, B, A and the depths are 3, 2, 1, so C is
            // updated first and A last.
            const int depth = int(chain.size() - i);
            // Siblings share their ancestors, so a group may turn up several times. Its depth is
            // the same whichever instance led to it, and the first entry is enough.
            const bool known = std::any_of(groups.cbegin(), groups.cend(),
                                           [&](const auto& entry) { return entry.second == chain.at(i); });
            if (!known)
                groups.append({depth, chain.at(i)});
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The entries are QPointers, so a group deleted while another one was being updated reads as
    // null here and is skipped.
    for (const auto& [depth, group] : groups) {
        if (group)
            group->_updateChildrenData(true);
    }
}

// Runs `apply` between a snapshot and a comparison and remembers which other instances changed as
// a result. `instances` may contain null. The order matters: a snapshot taken after `apply` would
// find no difference, and a comparison made before the group refresh would leave out the groups
// that grow in it.
void SystemViewCommandLookup::FollowingGeometries::redo(const QList<SystemViewBaseInstance*>& instances,
                                                        bool firstRedo, const std::function<void()>& apply)
{
    GeometrySnapshot snapshot;
    if (firstRedo)
        snapshot.take(instances);
    // The command stores the old values of its own instances itself, so their uuids are collected
    // here to keep them out of _followed.
    QStringList own;
    for (SystemViewBaseInstance* instance : instances) {
        if (instance)
            own.append(instance->uuid());
    }
    apply();
    // The instances themselves announce nothing; their groups grow to show them.
    refreshEnclosingGroups(instances);
    // _followed keeps what the first redo found; later redos only apply the values and refresh the
    // groups.
    if (!firstRedo)
        return;
    // Example: a child is moved and its group grows from 100 to 150 wide. Both differ from the
    // snapshot, but only the group's 100 wide rectangle is kept, as the child's uuid is in `own`.
    _followed.clear();
    for (const auto& entry : snapshot.changed()) {
        const bool isOwn = own.contains(entry.first);
        if (!isOwn)
            _followed.append(entry);
    }
}

// The command's own values go back first and the followers second, so that the recorded rectangles
// overwrite whatever the first step did to them. The last refresh covers the groups around the
// instances even when no follower was recorded.
void SystemViewCommandLookup::FollowingGeometries::undo(SystemView* view, const QString& viewUuid,
                                                        const QList<SystemViewBaseInstance*>& instances,
                                                        const std::function<void()>& apply) const
{
    apply();
    restoreGeometries(view, viewUuid, _followed);
    refreshEnclosingGroups(instances);
}

// --- One property of one instance -----------------------------------------------------------------

BaseUpdateInstanceUndoCommand::BaseUpdateInstanceUndoCommand(SystemViewBaseInstance* instance, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    // The asserts do nothing in builds with QT_NO_DEBUG, so it is up to the caller to pass a
    // non-null instance that is in a view. Derived constructors also read the instance in their
    // initialisers, which run after this body.
    Q_ASSERT_X(instance, "BaseUpdateInstanceUndoCommand", "instance");
    Q_ASSERT_X(Lookup::viewOf(instance), "BaseUpdateInstanceUndoCommand", "systemView");
    _systemViewUuid = Lookup::viewUuidOf(instance);
    _instanceUuid = instance->uuid();
}

// Does the whole failure handling for commands that apply to class instances only: it warns and
// gives the command up, so a caller just returns on null. `what` names the property in the
// warning.
SystemViewClassInstance* BaseUpdateInstanceUndoCommand::_classInstanceOrGiveUp(SystemViewBaseInstance* instance,
                                                                              const char* what)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance) {
        // The text is passed on as const char* because QDebug would put quotes around a
        // QByteArray. The temporary lives until the end of the full statement, so the pointer
        // stays valid while it is written.
        qWarning() << "Instance" << _instanceUuid
                   << (QByteArray("is not a class instance - can not set ") + what).constData();
        _giveUp();
    }
    return classInstance;
}

// Common path of undo and redo for the one-property commands: finds the instance afresh and hands
// it to _customAction, which therefore never receives null. The single test is enough for a
// missing view too, since Lookup::instance() returns null for a null view.
void BaseUpdateInstanceUndoCommand::_action(bool isUndo)
{
    SystemView* view = Lookup::view(_systemViewUuid);
    SystemViewBaseInstance* instance = Lookup::instance(view, _systemViewUuid, _instanceUuid);
    if (!instance) {
        _giveUp();
        return;
    }
    _customAction(instance, isUndo);
}

UpdateInstanceNameCommand::UpdateInstanceNameCommand(SystemViewBaseInstance* instance, const QString& name,
                                                     QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _previousName(instance->name())
    , _newName(name)
{
    // QUndoStack drops obsolete commands, so renaming an instance to the name it already has
    // leaves no undo step behind.
    if (_previousName == _newName)
        setObsolete(true);
}

void UpdateInstanceNameCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    instance->setname(isUndo ? _previousName : _newName);
}

UpdateInstanceLockedCommand::UpdateInstanceLockedCommand(SystemViewBaseInstance* instance, bool locked,
                                                         QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _newLocked(locked)
{
    // Two cases change nothing: the instance is already in the wanted state, or it is to be locked
    // and can not be. Unlocking does not depend on canBeLocked().
    if (locked == instance->locked() || (locked && !instance->canBeLocked()))
        setObsolete(true);
}

void UpdateInstanceLockedCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    // Only the new state is stored, because the constructor lets just real changes through and the
    // old state is then its opposite. With _newLocked true, redo locks and undo unlocks; with
    // false it is the other way round.
    if (isUndo ? !_newLocked : _newLocked)
        instance->lock();
    else
        instance->unlock();
}

UpdateInstanceZCommand::UpdateInstanceZCommand(SystemViewBaseInstance* instance, double z, QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _previousZ(instance->z())
    , _newZ(z)
{
    if (instSameNumber(_previousZ, _newZ))
        setObsolete(true);
}

void UpdateInstanceZCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    // _previousZ may be NaN when z was never set. Undo then passes that NaN to setz(), and
    // instSameNumber() keeps the call from being made when z is NaN already.
    const double z = isUndo ? _previousZ : _newZ;
    if (!instSameNumber(z, instance->z()))
        instance->setz(z);
}

UpdateInstanceCommentCommand::UpdateInstanceCommentCommand(SystemViewBaseInstance* instance, const QString& comment,
                                                           QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _newComment(comment)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (classInstance)
        _previousComment = classInstance->comment();
    // Instances that are not class instances have no comment to edit, so the command becomes
    // obsolete instead of failing at its first redo.
    if (!classInstance || _previousComment == _newComment)
        setObsolete(true);
}

void UpdateInstanceCommentCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    auto* classInstance = _classInstanceOrGiveUp(instance, "comment");
    if (!classInstance)
        return;
    classInstance->setcomment(isUndo ? _previousComment : _newComment);
}

UpdateInstanceColorCommand::UpdateInstanceColorCommand(SystemViewBaseInstance* instance,
                                                       SystemDocumentColor::Value color, QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _newColor(color)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (classInstance) {
        _previousColor = classInstance->color();
        _previousColorIsExplicit = classInstance->colorIsExplicit();
    }
    // An equal color alone does not make the command obsolete. If the instance shows blue without
    // having it set explicitly, setting blue still changes something, because the color is
    // explicit from then on.
    if (!classInstance || (_previousColorIsExplicit && _previousColor == color))
        setObsolete(true);
}

void UpdateInstanceColorCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    auto* classInstance = _classInstanceOrGiveUp(instance, "color");
    if (!classInstance)
        return;
    // A color that was not explicit is taken back with resetcolor(). Setting _previousColor
    // instead would bring back the same shade but as an explicit choice.
    if (isUndo && !_previousColorIsExplicit)
        classInstance->resetcolor();
    else
        classInstance->setcolor(isUndo ? _previousColor : _newColor);
}

UpdateInstanceIconCommand::UpdateInstanceIconCommand(SystemViewBaseInstance* instance, SystemDocumentIcon::Value icon,
                                                     QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _newIcon(icon)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (classInstance) {
        _previousIcon = classInstance->icon();
        _previousIconIsExplicit = classInstance->iconIsExplicit();
    }
    // The same rule as for the color: choosing the icon that is already shown counts as a change
    // as long as that icon was not set explicitly.
    if (!classInstance || (_previousIconIsExplicit && _previousIcon == icon))
        setObsolete(true);
}

void UpdateInstanceIconCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    auto* classInstance = _classInstanceOrGiveUp(instance, "icon");
    if (!classInstance)
        return;
    // With an icon that was not explicit before, undo resets it and leaves _previousIcon unused;
    // in the other cases the stored value is set.
    if (isUndo && !_previousIconIsExplicit)
        classInstance->reseticon();
    else
        classInstance->seticon(isUndo ? _previousIcon : _newIcon);
}

UpdateInstanceIsAgentCommand::UpdateInstanceIsAgentCommand(SystemViewBaseInstance* instance, bool isAgent,
                                                           QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _newIsAgent(isAgent)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    // The old value is not stored: past this test it is certain to be the opposite of _newIsAgent,
    // and undo relies on that.
    if (!classInstance || classInstance->isAgent() == isAgent)
        setObsolete(true);
}

void UpdateInstanceIsAgentCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    auto* classInstance = _classInstanceOrGiveUp(instance, "isAgent");
    if (!classInstance)
        return;
    classInstance->setisAgent(isUndo ? !_newIsAgent : _newIsAgent);
}

UpdateInstanceSimulationDurationCommand::UpdateInstanceSimulationDurationCommand(SystemViewBaseInstance* instance,
                                                                                 int duration, QUndoCommand* parent)
    : BaseUpdateInstanceUndoCommand(instance, parent)
    , _newSimulationDuration(duration)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (classInstance)
        _previousSimulationDuration = classInstance->simulationDuration();
    // For an instance of another kind _previousSimulationDuration is not read from it, which does
    // no harm since the command is obsolete.
    if (!classInstance || _previousSimulationDuration == _newSimulationDuration)
        setObsolete(true);
}

void UpdateInstanceSimulationDurationCommand::_customAction(SystemViewBaseInstance* instance, bool isUndo)
{
    auto* classInstance = _classInstanceOrGiveUp(instance, "simulationDuration");
    if (!classInstance)
        return;
    classInstance->setsimulationDuration(isUndo ? _previousSimulationDuration : _newSimulationDuration);
}

// --- Actions that may resize the instances around -------------------------------------------------

BaseInstanceGeometryWillChangeCommand::BaseInstanceGeometryWillChangeCommand(SystemViewBaseInstance* instance,
                                                                             QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    Q_ASSERT_X(instance, "BaseInstanceGeometryWillChangeCommand", "instance");
    Q_ASSERT_X(Lookup::viewOf(instance), "BaseInstanceGeometryWillChangeCommand", "systemView");
    _systemViewUuid = Lookup::viewUuidOf(instance);
    _instanceUuid = instance->uuid();
}

// Wraps the derived class's action in a before and after comparison. Unlike FollowingGeometries it
// leaves no uuid out, so the old rectangle of the instance itself is recorded as well if the
// action resized it and it was among the candidates.
void BaseInstanceGeometryWillChangeCommand::_redo()
{
    SystemView* view = Lookup::view(_systemViewUuid);
    SystemViewBaseInstance* instance = Lookup::instance(view, _systemViewUuid, _instanceUuid);
    if (!instance) {
        _giveUp();
        return;
    }
    // Later redos move the same instances again by themselves: the record of the first one stays.
    Lookup::GeometrySnapshot snapshot;
    if (isFirstRedo())
        snapshot.take(instance);
    _performRedoAction(view, instance);
    if (isFirstRedo())
        _previousGeometries = snapshot.changed();
}

// The action is undone first, since it may resize instances by itself; the rectangles recorded by
// the first redo are written afterwards and so have the last word.
void BaseInstanceGeometryWillChangeCommand::_undo()
{
    SystemView* view = Lookup::view(_systemViewUuid);
    SystemViewBaseInstance* instance = Lookup::instance(view, _systemViewUuid, _instanceUuid);
    if (!instance) {
        _giveUp();
        return;
    }
    _performUndoAction(view, instance);
    Lookup::restoreGeometries(view, _systemViewUuid, _previousGeometries);
}

// valueIsNew tells which side of the change `isExpanded` is. True means it is the state to reach;
// false means the tool has already changed and this is its earlier state.
UpdateInstanceIsExpandedCommand::UpdateInstanceIsExpandedCommand(SystemViewBaseInstance* instance, bool isExpanded,
                                                                 bool valueIsNew, QUndoCommand* parent)
    : BaseInstanceGeometryWillChangeCommand(instance, parent)
{
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    if (!tool) {
        setObsolete(true);
        return;
    }
    const bool current = tool->isExpanded();
    // Example: the tool is expanded now and the call passes false with valueIsNew false. Then
    // previous is false and new is true, the first redo finds the tool already expanded, and undo
    // collapses it.
    _previousIsExpanded = valueIsNew ? current : isExpanded;
    _newIsExpanded = valueIsNew ? isExpanded : current;
    if (isExpanded == current)
        setObsolete(true);
}

void UpdateInstanceIsExpandedCommand::_performUndoAction(SystemView*, SystemViewBaseInstance* instance)
{
    _set(instance, _previousIsExpanded);
}

void UpdateInstanceIsExpandedCommand::_performRedoAction(SystemView*, SystemViewBaseInstance* instance)
{
    _set(instance, _newIsExpanded);
}

void UpdateInstanceIsExpandedCommand::_set(SystemViewBaseInstance* instance, bool isExpanded)
{
    // Another kind of instance gets only a warning here; the command is not given up.
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    if (!tool) {
        qWarning() << "Instance" << _instanceUuid << "is not a tool instance - can not set data";
        return;
    }
    if (tool->isExpanded() != isExpanded)
        tool->setisExpanded(isExpanded, true);
}

UpdateInstanceDataCommand::UpdateInstanceDataCommand(SystemViewBaseInstance* instance, const QJsonObject& data,
                                                     bool valueIsNew, QUndoCommand* parent)
    : BaseInstanceGeometryWillChangeCommand(instance, parent)
{
    QJsonObject current;
    // Tool instances and group tool instances are separate casts, each with its own data(). An
    // instance that is neither has no data to change, so the command becomes obsolete.
    if (auto* tool = qobject_cast<SystemViewToolInstance*>(instance))
        current = tool->data();
    else if (auto* groupTool = qobject_cast<SystemViewGroupToolInstance*>(instance))
        current = groupTool->data();
    else {
        setObsolete(true);
        return;
    }
    // As with the expanded state, valueIsNew false means that the tool already holds the new data
    // and `data` is what it held before.
    _previousData = valueIsNew ? current : data;
    _newData = valueIsNew ? data : current;
    if (_previousData == _newData) {
        setObsolete(true);
        return;
    }
    _listen(instance);
}

// Takes both sides from the caller and does not look at the tool's present data, so `previousData`
// has to be what undo should bring back.
UpdateInstanceDataCommand::UpdateInstanceDataCommand(SystemViewBaseInstance* instance, const QJsonObject& previousData,
                                                     const QJsonObject& newData, QUndoCommand* parent)
    : BaseInstanceGeometryWillChangeCommand(instance, parent)
{
    if (!instance->isTool()) {
        setObsolete(true);
        return;
    }
    _previousData = previousData;
    _newData = newData;
    if (_previousData == _newData) {
        setObsolete(true);
        return;
    }
    _listen(instance);
}

// The lambda made in _listen() captures this command. Without the disconnect, a later signal from
// the tool would call setObsolete() on a destroyed object.
UpdateInstanceDataCommand::~UpdateInstanceDataCommand()
{
    // The tool may outlive the command (history cleared or trimmed by the limit).
    if (_dataIsObsoleteConnection)
        QObject::disconnect(_dataIsObsoleteConnection);
}

// Lets the tool declare the stored data outdated, after which the command is obsolete and the
// stack drops it instead of writing that data back. The tool is also the context object, so the
// connection ends with it, and it ends after the first signal too. Group tools are not listened
// to.
void UpdateInstanceDataCommand::_listen(SystemViewBaseInstance* instance)
{
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    if (!tool)
        return;
    _dataIsObsoleteConnection = QObject::connect(
        tool, &SystemViewToolInstance::undoRedoDataIsObsolete, tool, [this] { setObsolete(true); },
        Qt::SingleShotConnection);
}

void UpdateInstanceDataCommand::_performUndoAction(SystemView*, SystemViewBaseInstance* instance)
{
    _setData(instance, _previousData);
}

void UpdateInstanceDataCommand::_performRedoAction(SystemView*, SystemViewBaseInstance* instance)
{
    _setData(instance, _newData);
}

void UpdateInstanceDataCommand::_setData(SystemViewBaseInstance* instance, const QJsonObject& data)
{
    Q_ASSERT_X(instance, "_setData", "instance");
    if (auto* tool = qobject_cast<SystemViewToolInstance*>(instance))
        tool->setdata(data, true);
    else if (auto* groupTool = qobject_cast<SystemViewGroupToolInstance*>(instance))
        groupTool->setdata(data, true);
    else
        qWarning() << "Instance" << _instanceUuid << "is not a tool instance - can not set data";
}

// The old data is read from the tool here, so the command has to be created before the tool's data
// is changed for the new name. The initialisers test `io` because they run ahead of the assert; a
// null `io` makes the command give up.
RenameToolInstanceSystemViewIO::RenameToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewBaseIO* io,
                                                               const QString& name, const QJsonObject& data,
                                                               QUndoCommand* parent)
    : BaseInstanceGeometryWillChangeCommand(instance, parent)
    , _ioSubType(io ? io->subType() : SystemViewIOSubType::UNKNOWN)
    , _previousName(io ? io->name() : QString())
    , _newName(name)
    , _previousData(instance->data())
    , _newData(data)
{
    Q_ASSERT_X(io, "RenameToolInstanceSystemViewIO", "io");
    if (!io)
        _giveUp();
}

// Undo is the same action with the names swapped: the IO is looked up under its new name, because
// that is what it is called after the redo.
void RenameToolInstanceSystemViewIO::_performUndoAction(SystemView* view, SystemViewBaseInstance* instance)
{
    _performAction(view, instance, _newName, _previousName, _previousData);
}

void RenameToolInstanceSystemViewIO::_performRedoAction(SystemView* view, SystemViewBaseInstance* instance)
{
    _performAction(view, instance, _previousName, _newName, _newData);
}

void RenameToolInstanceSystemViewIO::_performAction(SystemView*, SystemViewBaseInstance* instance,
                                                    const QString& fromName, const QString& toName,
                                                    const QJsonObject& data)
{
    Q_ASSERT_X(instance, "_performAction", "instance");
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    if (!tool) {
        qWarning() << "Instance" << _instanceUuid << "is not a tool instance in SystemView" << _systemViewUuid;
        return;
    }
    // Both the sub type and the name are needed to find the IO, and the name is the one it has
    // before this step.
    SystemViewBaseIO* io = tool->getIO(_ioSubType, fromName, false);
    if (!io) {
        qWarning() << "Instance" << _instanceUuid << "doesn't have a system view io named" << fromName
                   << " in SystemView" << _systemViewUuid;
        return;
    }
    // Name and data change together or not at all: the failing paths above return before the first
    // write.
    io->setname(toName);
    tool->setdata(data, true);
}

// --- Geometry -------------------------------------------------------------------------------------

namespace {
// Finds the instance of a geometry command; null (the command gives up) when it is gone.
SystemViewBaseInstance* instGeometryTarget(const QString& viewUuid, const QString& instanceUuid)
{
    return Lookup::instance(Lookup::view(viewUuid), viewUuid, instanceUuid);
}

// Writes a rectangle together with either z or content scale, and passes NaN for the other one.
// With valueIsZ true and value 3 the call receives (geometry, 3, NaN); with false it receives
// (geometry, NaN, 3). Nothing is called when both parts already match.
void instApplyGeometryAndValue(SystemViewBaseInstance* instance, const QRectF& geometry, double value, bool valueIsZ)
{
    const double current = valueIsZ ? instance->z() : instance->contentScale();
    if (instance->geometry() == geometry && instSameNumber(current, value))
        return;
    instance->_restoreSystemViewData(geometry, valueIsZ ? value : instanceNotSet, valueIsZ ? instanceNotSet : value);
}

// The instances of a multi-instance geometry command, in the order of its records (null for one that is
// gone); empty when the view is gone.
template <typename Records>
std::optional<QList<SystemViewBaseInstance*>> instGeometryTargets(const QString& viewUuid, const Records& records)
{
    SystemView* view = Lookup::view(viewUuid);
    if (!view)
        return std::nullopt;
    QList<SystemViewBaseInstance*> instances;
    // Nulls stay in the list on purpose: the callers use the same index for the instance and for
    // its record, and leaving one out would give the later instances the values of their
    // neighbours.
    for (const auto& record : records)
        instances.append(Lookup::instance(view, viewUuid, record.first));
    return instances;
}

// Sets the values of a geometry command's instances (`apply`): a redo lets the groups around follow,
// an undo puts back what they did.
void instSetFollowed(Lookup::FollowingGeometries& following, const QString& viewUuid,
                     const QList<SystemViewBaseInstance*>& instances, bool isUndo, bool firstRedo,
                     const std::function<void()>& apply)
{
    // Undo needs the view because the followers are known by uuid only. Redo works from the
    // instance pointers and does without it.
    if (isUndo)
        following.undo(Lookup::view(viewUuid), viewUuid, instances, apply);
    else
        following.redo(instances, firstRedo, apply);
}
} // namespace

UpdateInstanceGeometryCommand::UpdateInstanceGeometryCommand(SystemViewBaseInstance* instance, const QRectF& geometry,
                                                             bool valueIsNew, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    Q_ASSERT_X(instance, "UpdateInstanceGeometryCommand", "instance");
    Q_ASSERT_X(Lookup::viewOf(instance), "UpdateInstanceGeometryCommand", "systemView");
    _systemViewUuid = Lookup::viewUuidOf(instance);
    _instanceUuid = instance->uuid();
    // valueIsNew false suits a change that has already happened, such as a drag. If the instance
    // went from x = 10 to x = 40 and the rectangle at 10 is passed in, previous is 10 and new is
    // 40.
    _previousGeometry = valueIsNew ? instance->geometry() : geometry;
    _newGeometry = valueIsNew ? geometry : instance->geometry();
    if (_previousGeometry == _newGeometry)
        setObsolete(true);
}

// Undo and redo both end here, with the rectangle to set already chosen by the caller.
void UpdateInstanceGeometryCommand::_setGeometry(const QRectF& geometry, bool isUndo)
{
    SystemViewBaseInstance* instance = instGeometryTarget(_systemViewUuid, _instanceUuid);
    if (!instance) {
        _giveUp();
        return;
    }
    // The lambda captures by reference, which holds because `apply` is run before
    // instSetFollowed() returns and is not kept.
    instSetFollowed(_following, _systemViewUuid, {instance}, isUndo, isFirstRedo(), [&] {
        if (instance->geometry() != geometry)
            instance->_restoreSystemViewData(geometry, instanceNotSet, instanceNotSet);
    });
}

UpdateInstanceGeometryAndZCommand::UpdateInstanceGeometryAndZCommand(SystemViewBaseInstance* instance,
                                                                     const QRectF& geometry, double z, bool valueIsNew,
                                                                     QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    Q_ASSERT_X(instance, "UpdateInstanceGeometryAndZCommand", "instance");
    Q_ASSERT_X(Lookup::viewOf(instance), "UpdateInstanceGeometryAndZCommand", "systemView");
    _systemViewUuid = Lookup::viewUuidOf(instance);
    _instanceUuid = instance->uuid();
    _previousGeometry = valueIsNew ? instance->geometry() : geometry;
    _newGeometry = valueIsNew ? geometry : instance->geometry();
    // z follows the same rule as the geometry, so both given values belong to the same side of the
    // change.
    _previousZ = valueIsNew ? instance->z() : z;
    _newZ = valueIsNew ? z : instance->z();
    // Both parts must be unchanged for the command to be obsolete; moving an instance to another z
    // in the same place is still a step of its own.
    if (_previousGeometry == _newGeometry && instSameNumber(_previousZ, _newZ))
        setObsolete(true);
}

void UpdateInstanceGeometryAndZCommand::_setGeometryAndZ(const QRectF& geometry, double z, bool isUndo)
{
    SystemViewBaseInstance* instance = instGeometryTarget(_systemViewUuid, _instanceUuid);
    if (!instance) {
        _giveUp();
        return;
    }
    // The whole work is done in one call, so that geometry and z reach the instance together; the
    // `true` selects z as the second value.
    instSetFollowed(_following, _systemViewUuid, {instance}, isUndo, isFirstRedo(),
                    [&] { instApplyGeometryAndValue(instance, geometry, z, true); });
}

UpdateInstanceGeometryAndContentScaleCommand::UpdateInstanceGeometryAndContentScaleCommand(
    SystemViewBaseInstance* instance, const QRectF& geometry, double contentScale, bool valueIsNew,
    QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    Q_ASSERT_X(instance, "UpdateInstanceGeometryAndContentScaleCommand", "instance");
    Q_ASSERT_X(Lookup::viewOf(instance), "UpdateInstanceGeometryAndContentScaleCommand", "systemView");
    _systemViewUuid = Lookup::viewUuidOf(instance);
    _instanceUuid = instance->uuid();
    _previousGeometry = valueIsNew ? instance->geometry() : geometry;
    _newGeometry = valueIsNew ? geometry : instance->geometry();
    _previousContentScale = valueIsNew ? instance->contentScale() : contentScale;
    _newContentScale = valueIsNew ? contentScale : instance->contentScale();
    // A changed content scale is enough to keep the command even if the rectangle stays the same.
    if (_previousGeometry == _newGeometry && instSameNumber(_previousContentScale, _newContentScale))
        setObsolete(true);
}

void UpdateInstanceGeometryAndContentScaleCommand::_setGeometryAndContentScale(const QRectF& geometry,
                                                                               double contentScale, bool isUndo)
{
    SystemViewBaseInstance* instance = instGeometryTarget(_systemViewUuid, _instanceUuid);
    if (!instance) {
        _giveUp();
        return;
    }
    // The final `false` makes the helper treat the second value as a content scale and leave z as
    // NaN.
    instSetFollowed(_following, _systemViewUuid, {instance}, isUndo, isFirstRedo(),
                    [&] { instApplyGeometryAndValue(instance, geometry, contentScale, false); });
}

UpdateMultipleInstancesGeometryCommand::UpdateMultipleInstancesGeometryCommand(
    const QList<std::pair<SystemViewBaseInstance*, QRectF>>& geometries, bool valueIsNew, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    if (!geometries.isEmpty()) {
        // The view is taken from the first entry and used for all of them, so the entries must
        // belong to one view and the first must not be null.
        SystemViewBaseInstance* first = geometries.first().first;
        Q_ASSERT_X(first, "UpdateMultipleInstancesGeometryCommand", "firstInstance");
        Q_ASSERT_X(Lookup::viewOf(first), "UpdateMultipleInstancesGeometryCommand", "systemView");
        _systemViewUuid = Lookup::viewUuidOf(first);
    }
    for (const auto& [instance, geometry] : geometries) {
        // Null and unchanged entries get no record, so _geometries may be shorter than the list
        // passed in.
        if (!instance || instance->geometry() == geometry)
            continue;
        // Each record is the uuid with a pair of previous and new rectangle, in that order
        // whatever valueIsNew says; _performAction relies on it.
        _geometries.append({instance->uuid(), valueIsNew ? std::pair(instance->geometry(), geometry)
                                                         : std::pair(geometry, instance->geometry())});
    }
    // An empty input also ends here, with no view uuid set.
    if (_geometries.isEmpty())
        setObsolete(true);
}

void UpdateMultipleInstancesGeometryCommand::_performAction(bool isUndo)
{
    const auto targets = instGeometryTargets(_systemViewUuid, _geometries);
    // Only a missing view makes the command give up. If single instances are gone, the others
    // still get their values.
    if (!targets) {
        _giveUp();
        return;
    }
    const QList<SystemViewBaseInstance*>& instances = *targets;
    instSetFollowed(_following, _systemViewUuid, instances, isUndo, isFirstRedo(), [&] {
        for (qsizetype i = 0; i < _geometries.size(); ++i) {
            SystemViewBaseInstance* instance = instances.at(i);
            // Undo takes the first rectangle of the pair, redo the second.
            const QRectF& geometry = isUndo ? _geometries.at(i).second.first : _geometries.at(i).second.second;
            if (instance && instance->geometry() != geometry)
                instance->_restoreSystemViewData(geometry, instanceNotSet, instanceNotSet);
        }
    });
}

// Shared by the commands that set geometry with z and geometry with content scale; _valueIsZ is
// fixed at construction and decides which of the two the second number of each record means.
BaseUpdateMultipleInstancesGeometryAndValueCommand::BaseUpdateMultipleInstancesGeometryAndValueCommand(
    const Values& values, bool valueIsNew, bool valueIsZ, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _valueIsZ(valueIsZ)
{
    if (!values.isEmpty()) {
        SystemViewBaseInstance* first = values.first().first;
        Q_ASSERT_X(first, "UpdateMultipleInstancesGeometryCommand", "firstInstance");
        Q_ASSERT_X(Lookup::viewOf(first), "UpdateMultipleInstancesGeometryCommand", "systemView");
        _systemViewUuid = Lookup::viewUuidOf(first);
    }
    for (const auto& [instance, given] : values) {
        if (!instance)
            continue;
        const QRectF geometry = instance->geometry();
        const double current = valueIsZ ? instance->z() : instance->contentScale();
        // An entry is left out only if both the rectangle and the value match, so a change of z
        // alone still gets a record.
        if (geometry == given.first && instSameNumber(current, given.second))
            continue;
        // Both pairs of a record are stored as previous, then new. For an instance with z 1 and a
        // given z of 5, valueIsNew true stores {1, 5}; false means that 1 is already the result
        // and stores {5, 1}.
        if (valueIsNew)
            _geometries.append({instance->uuid(), {{geometry, given.first}, {current, given.second}}});
        else
            _geometries.append({instance->uuid(), {{given.first, geometry}, {given.second, current}}});
    }
    if (_geometries.isEmpty())
        setObsolete(true);
}

// Works like the geometry-only command for several instances: all values are set in one `apply`,
// so the surrounding groups are refreshed once for the whole set and not once per instance.
void BaseUpdateMultipleInstancesGeometryAndValueCommand::_performAction(bool isUndo)
{
    const auto targets = instGeometryTargets(_systemViewUuid, _geometries);
    if (!targets) {
        _giveUp();
        return;
    }
    const QList<SystemViewBaseInstance*>& instances = *targets;
    instSetFollowed(_following, _systemViewUuid, instances, isUndo, isFirstRedo(), [&] {
        for (qsizetype i = 0; i < _geometries.size(); ++i) {
            SystemViewBaseInstance* instance = instances.at(i);
            const auto& record = _geometries.at(i).second;
            // `record.first` holds the two rectangles and `record.second` the two values; in each,
            // undo picks the first and redo the second. Null marks an instance that is gone, and
            // its record is passed over.
            if (instance)
                instApplyGeometryAndValue(instance, isUndo ? record.first.first : record.first.second,
                                          isUndo ? record.second.first : record.second.second, _valueIsZ);
        }
    });
}
