/*
 * Moves one instance from its group into another and back. The constructor records both groups by
 * uuid, with the position, z, index and content scale the instance leaves; redo and undo look the
 * objects up again and share moveInto. The first redo also notes which rectangles the move
 * changed, and undo needs that list to put them back.
 */
#include "undoredo/systemdocument/systemview/instancemovecommands.h"

#include <QtDebug>
#include <cmath>
#include <limits>

#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseresizablegroupinstance.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"
#include "undoredo/systemdocument/systemview/systemviewlookup.h"

namespace {

// Tested with std::isnan, since NaN equals nothing, itself included; 0.0 could not mean "no value"
// because it is a valid z.
constexpr double MOVE_NOT_SET = std::numeric_limits<double>::quiet_NaN();

// Takes the instance out of its group into `to`, its top left corner at `position` of to's
// content, with the z (none: as it is); the groups around grow to show it.
void moveInto(SystemViewBaseInstance* instance, SystemViewBaseGroupInstance* to, const QPointF& position, double z)
{
    if (SystemViewBaseGroupInstance* from = instance->parentGroup())
        from->removeInstance(instance, false);
    if (!std::isnan(z) && !SystemViewBaseInstance::fuzzyEqual(instance->z(), z))
        instance->setz(z);
    to->addInstanceAt(instance, to->mapFromContent(position));
}

} // namespace

MoveInstanceIntoGroupCommand::MoveInstanceIntoGroupCommand(SystemViewBaseInstance* instance,
                                                           SystemViewBaseGroupInstance* group, const QPointF& position,
                                                           double z, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _systemViewUuid(SystemViewCommandLookup::viewUuidOf(instance))
    , _instanceUuid(instance->uuid())
    , _fromUuid(SystemViewLookup::parentGroupUuid(instance))
    , _toUuid(qobject_cast<SystemViewRootInstance*>(group) ? QString() : group->uuid())
    , _fromPosition(instance->geometry().topLeft())
    , _toPosition(position)
    , _fromZ(instance->z())
    , _toZ(z)
    , _fromIndex(instance->parentGroup() ? instance->parentGroup()->instances().indexOf(instance) : -1)
    , _fromContentScale(instance->parentGroup() ? instance->parentGroup()->contentScale() : 1.0)
{
    Q_ASSERT_X(group, "MoveInstanceIntoGroupCommand", "group");
    // A group cannot end up inside itself or its own descendant, and a target that is already the
    // parent makes the command obsolete even when the position differs.
    if (group == instance->parentGroup() || group == instance || instance->isAncestorOf(group))
        setObsolete(true);
}

MoveInstanceIntoGroupCommand::~MoveInstanceIntoGroupCommand() = default;

void MoveInstanceIntoGroupCommand::_redo()
{
    SystemView* view = SystemViewCommandLookup::view(_systemViewUuid);
    SystemViewBaseInstance* instance = SystemViewLookup::instance(view, _instanceUuid);
    SystemViewBaseGroupInstance* to = SystemViewLookup::group(view, _toUuid);
    if (!instance || !to || to == instance || instance->isAncestorOf(to)) {
        _giveUp();
        return;
    }
    SystemViewCommandLookup::GeometrySnapshot snapshot;
    // Taken before the move and compared after it, on the first redo only: a group widened from
    // 100 to 140 is kept in _grown with its 100, and later redos leave that list alone.
    if (isFirstRedo())
        snapshot.take(to);
    moveInto(instance, to, _toPosition, _toZ);
    if (isFirstRedo())
        _grown = snapshot.changed();
}

void MoveInstanceIntoGroupCommand::_undo()
{
    SystemView* view = SystemViewCommandLookup::view(_systemViewUuid);
    SystemViewBaseInstance* instance = SystemViewLookup::instance(view, _instanceUuid);
    SystemViewBaseGroupInstance* from = SystemViewLookup::group(view, _fromUuid);
    if (!instance || !from) {
        _giveUp();
        return;
    }
    // Read before moveInto, after which parentGroup() is the former group.
    SystemViewBaseGroupInstance* to = instance->parentGroup();
    moveInto(instance, from, _fromPosition, _fromZ);
    // The index counts with the instance back in the list, so this follows moveInto: B of A, B, C
    // returns to 1, between A and C.
    from->moveInstanceToIndex(instance, _fromIndex);
    // (a group emptied by the move took its default content scale)
    if (!SystemViewBaseInstance::fuzzyEqual(from->contentScale(), _fromContentScale))
        from->_restoreSystemViewData(from->geometry(), MOVE_NOT_SET, _fromContentScale);
    SystemViewCommandLookup::restoreGeometries(view, _systemViewUuid, _grown);
    if (to)
        SystemViewCommandLookup::refreshEnclosingGroups({to});
}
