/*
 * Takes instances out of a system view, turns a class instance into a container, and removes an
 * input or output from a tool instance, each as an undoable command. The constructors record uuids
 * and copies of state rather than keeping the objects, since an undo or redo replaces these with
 * new ones; _redo and _undo then look up document, view and instance afresh and give up when a
 * needed one is gone. Deletion and conversion share one way back: deletionRestore rebuilds the
 * tree from its JSON snapshot, and InstancePlace puts back the z, creation index and sibling order
 * recorded beforehand.
 */
#include "undoredo/systemdocument/systemview/instancedeletioncommands.h"

#include <QHash>
#include <QJsonArray>
#include <QtDebug>
#include <cmath>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/systemdocument/systemview/systemviewlookup.h"

namespace {
// The commands keep this uuid instead of a view pointer. Without a view, a build with asserts
// stops here, while a release build carries on with an empty uuid.
QString deletionViewUuidOf(SystemViewBaseInstance* instance)
{
    SystemView* view = SystemViewLookup::viewOf(instance);
    Q_ASSERT(view);
    return view ? view->uuid() : QString();
}

// Re-creates an instance (with its descendants) from its JSON, at its saved z, in its parent group,
// each at its former place; the agents they remember are bound to the document's hosts again.
bool deletionRestore(SystemDocument* document, SystemView* view, SystemViewBaseGroupInstance* parent,
                     const QJsonObject& snapshot, double z, const QList<InstancePlace>& places)
{
    SystemViewBaseInstance* instance = view->createInstanceFromJson(document, snapshot, nullptr, QString());
    // Nothing has been added to the view yet, so the caller can simply give up on false.
    if (!instance) {
        qWarning() << "Failed to create instance from JSON in SystemView" << view->uuid();
        return false;
    }
    if (!SystemViewBaseInstance::fuzzyEqual(instance->z(), z))
        instance->setz(z);
    // Places are restored only after a successful add, because moving an instance among its
    // siblings needs the parent that the add gives it. A refused add does not change the result:
    // true means that the instance could be made from its JSON.
    if (view->addInstance(instance, parent))
        InstancePlace::restore(instance, places);
    s_systemdocumenthelpers_systemviewinstance_recursivepostprocessing(document, instance);
    return true;
}
} // namespace

// --- Deletion -----------------------------------------------------------------------------------

DeleteInstanceCommand::DeleteInstanceCommand(SystemViewBaseInstance* instance, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _systemViewUuid(deletionViewUuidOf(instance))
    , _parentUuid(SystemViewLookup::parentGroupUuid(instance))
    , _instanceUuid(instance->uuid())
    , _z(instance->z())
    , _snapshot(instance->exportToJsonObject(true))
    , _places(InstancePlace::of(instance))
{
}

DeleteInstanceCommand::~DeleteInstanceCommand() = default;

void DeleteInstanceCommand::_redo()
{
    SystemDocument* document = SystemViewLookup::document(false);
    SystemView* view = SystemViewLookup::view(document, _systemViewUuid);
    SystemViewBaseInstance* instance = SystemViewLookup::instance(view, _instanceUuid);
    // Only the last lookup is tested before the view is used, which relies on no instance being
    // found without a view.
    if (!instance || !view->deleteInstance(instance))
        _giveUp();
}

// Brings back the state captured by the constructor; a redo does not refresh the snapshot. The
// command therefore has to be constructed when the instance is already in the state that undo
// should return to.
void DeleteInstanceCommand::_undo()
{
    SystemDocument* document = SystemViewLookup::document(false);
    SystemView* view = SystemViewLookup::view(document, _systemViewUuid);
    SystemViewBaseGroupInstance* parent = SystemViewLookup::group(view, _parentUuid);
    if (!parent || !deletionRestore(document, view, parent, _snapshot, _z, _places))
        _giveUp();
}

// --- Conversion into a container ----------------------------------------------------------------

ConvertInstanceIntoContainerCommand::ConvertInstanceIntoContainerCommand(SystemViewBaseInstance* instance,
                                                                         QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _systemViewUuid(deletionViewUuidOf(instance))
    , _parentUuid(SystemViewLookup::parentGroupUuid(instance))
    , _instanceUuid(instance->uuid())
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    // Only class instances can be converted. For another kind the remaining fields stay unset, and
    // the obsolete flag makes a QUndoStack discard the command instead of keeping it.
    if (!classInstance) {
        setObsolete(true);
        return;
    }
    Class* systemClass = classInstance->classObject();
    _name = classInstance->name();
    // The instance's own name wins; an unnamed instance passes on the name of its class, so an
    // unnamed instance of a class "Pump" gives a container "Pump".
    if (_name.isEmpty() && systemClass)
        _name = systemClass->name();
    // An explicit colour of the instance goes before the class's colour. With neither, _fillColor
    // keeps its initial value.
    if (classInstance->colorIsExplicit())
        _fillColor = classInstance->color();
    else if (systemClass)
        _fillColor = systemClass->color();
    // An instance without a parent group uuid gets the fainter fill, 0.08; one nested in a group
    // gets 0.15.
    _fillOpacity = _parentUuid.isEmpty() ? 0.08 : 0.15;
    _size = classInstance->size();
    _z = classInstance->z();
    _contentScale = classInstance->contentScale();
    _snapshot = classInstance->exportToJsonObject(true);
    _places = InstancePlace::of(classInstance);
    _hasChildren = classInstance->hasInstances();
    auto* parentGroup = qobject_cast<SystemViewBaseGroupInstance*>(classInstance->parent());
    const QPointF position(classInstance->x(), classInstance->y());
    // x and y are relative to the parent's content, so they are mapped out of it here, ready for
    // placing the container in _redo. Without a parent group they are kept as they are.
    _position = parentGroup ? parentGroup->mapFromContent(position) : position;
    if (_hasChildren) {
        const QRectF box = classInstance->instancesBoundingBoxInContent();
        const double scale = classInstance->contentScale();
        // The children's origin is the top left of their bounding box, lowered by the top margin
        // less 5. Dividing by the scale turns that distance into content units: with a margin of
        // 25, a scale of 0.5 and a box at y 100, the origin is at y 100 + 20 / 0.5 = 140. A scale
        // of practically zero would make the division blow up, so the plain top left is used then.
        _childrenOrigin = std::abs(scale) <= 1e-12
                              ? box.topLeft()
                              : QPointF(box.x(), box.y() + (classInstance->contentTopMargin() - 5.0) / scale);
    }
}

ConvertInstanceIntoContainerCommand::~ConvertInstanceIntoContainerCommand() = default;

void ConvertInstanceIntoContainerCommand::_redo()
{
    SystemDocument* document = SystemViewLookup::document(false);
    SystemView* view = SystemViewLookup::view(document, _systemViewUuid);
    SystemViewBaseGroupInstance* parent = SystemViewLookup::group(view, _parentUuid);
    // Checked before anything is changed, so giving up here leaves the class instance untouched.
    if (!parent) {
        _giveUp();
        return;
    }
    // The container is made first: when it cannot be, the class instance and its children stay.
    // A redo gives it the uuid it had, so that later edits in the history find it again.
    SystemViewBaseInstance* created =
        view->createInstanceForTool(ReservedAgentAndToolFamilies::CONTAINER, _containerUuid, true, QJsonObject());
    auto* container = qobject_cast<SystemViewGroupToolInstance*>(created);
    // Covers both a failed creation and a result of another type, as qobject_cast gives null for
    // either. The object is not in the view yet, so it is deleted directly (harmless on null), and
    // the uuid is cleared so that no later step looks for a container that does not exist.
    if (!container) {
        qWarning() << "Failed to create a container in SystemView" << _systemViewUuid;
        delete created;
        _containerUuid.clear();
        _giveUp();
        return;
    }
    // A class instance that cannot go stays beside the container; the view gives the children
    // new uuids when theirs are taken.
    if (SystemViewBaseInstance* instance = SystemViewLookup::instance(view, _instanceUuid)) {
        // Has to come before the children are made from the snapshot: they carry the same uuids as
        // the ones that go away with this instance.
        if (!view->deleteInstance(instance))
            qWarning() << "Failed to delete class instance (" << _instanceUuid << ") in SystemView" << _systemViewUuid;
    }
    _containerUuid = container->uuid();
    container->setname(_name);
    // Starts from the origin; the real position is given below, once the container is added. The
    // geometry signals are sent by hand, and only when _setPosition reports true.
    if (container->_setPosition(0, 0)) {
        Q_EMIT container->geometryChangesStarted();
        Q_EMIT container->geometryChanged(container->geometry());
        Q_EMIT container->geometryChangesFinished();
    }
    container->setsize(_size);
    if (!SystemViewBaseInstance::fuzzyEqual(container->z(), _z))
        container->setz(_z);
    // Starts from the container's present data, so that keys other than the two fill entries are
    // kept.
    QJsonObject data = container->data();
    data.insert(QStringLiteral("fillColor"), int(_fillColor));
    data.insert(QStringLiteral("fillOpacity"), _fillOpacity);
    // Stored, and the controller told, only when it changes.
    container->setdata(data, true);
    // A nested container is added and placed in one call. At the root it is added first and
    // positioned afterwards, and only if the add succeeded.
    if (!_parentUuid.isEmpty()) {
        view->addInstanceAt(container, _position, parent);
    } else if (view->addInstance(container)) {
        container->setposition(_position);
    }
    if (_hasChildren) {
        // Set before the children's origin is mapped below, since that origin is in content
        // coordinates worked out with this scale.
        container->setcontentScale(_contentScale);
        QList<SystemViewBaseInstance*> children;
        // Only the children are taken from the snapshot; the class instance itself is replaced by
        // the container. A child that cannot be made is reported and left out, and the others
        // still come.
        for (const QJsonValue& value : _snapshot.value(SystemViewBaseGroupInstance::JSON_KEY_CHILDREN).toArray()) {
            if (!value.isObject())
                continue;
            QList<JsonDocumentError> errors;
            SystemViewBaseInstance* child = view->createInstanceFromJson(document, value.toObject(), &errors, QString());
            if (child) {
                children.append(child);
                continue;
            }
            qWarning() << "Failed to create instance - invalid JSON";
            for (const JsonDocumentError& error : std::as_const(errors))
                qWarning().noquote() << error.message();
        }
        // The children go in together, at a single point, not one by one at their stored
        // positions.
        if (!children.isEmpty())
            view->addInstancesAt(children, container->mapFromContent(_childrenOrigin), container);
    }
    SystemDocumentHelpers::systemViewInstanceParsingPostProcessing(document, container, true);
}

void ConvertInstanceIntoContainerCommand::_undo()
{
    SystemDocument* document = SystemViewLookup::document(false);
    SystemView* view = SystemViewLookup::view(document, _systemViewUuid);
    SystemViewBaseGroupInstance* parent = SystemViewLookup::group(view, _parentUuid);
    if (!parent) {
        _giveUp();
        return;
    }
    // An empty uuid means that no container was made. A container that is missing or cannot be
    // deleted only causes a warning, and the class instance is still restored. The deletion comes
    // first because the container's children may hold the uuids that the snapshot is about to
    // bring back.
    SystemViewBaseInstance* container = _containerUuid.isEmpty() ? nullptr : view->getInstanceByUuid(_containerUuid);
    if (!container || !view->deleteInstance(container))
        qWarning() << "Failed to delete container instance (" << _containerUuid << ") in SystemView" << _systemViewUuid;
    if (!deletionRestore(document, view, parent, _snapshot, _z, _places))
        _giveUp();
}

// --- Deletion of a tool's IO --------------------------------------------------------------------

DeleteToolInstanceSystemViewIO::DeleteToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewIO* io,
                                                               const QJsonObject& newData, qint64 index,
                                                               QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _systemViewUuid(deletionViewUuidOf(instance))
    , _instanceUuid(instance->uuid())
    , _ioType(io->type())
    , _ioSubType(io->type() == IOType::INPUT    ? SystemViewIOSubType::INPUT
                 : io->type() == IOType::OUTPUT ? SystemViewIOSubType::OUTPUT
                                                : SystemViewIOSubType::UNKNOWN)
    , _ioName(io->name())
    , _ioValueType(io->valueType())
    , _index(index)
    , _previousData(instance->data())
    , _newData(newData)
{
    Q_ASSERT_X(io, "DeleteToolInstanceSystemViewIO", "io");
}

DeleteToolInstanceSystemViewIO::~DeleteToolInstanceSystemViewIO() = default;

// Serves both directions: redo deletes the IO and stores the new data, undo makes the IO again
// from its recorded type, name, value type and index and stores the previous data. The IO is found
// by name, as its object does not survive a deletion.
void DeleteToolInstanceSystemViewIO::_performAction(bool undo)
{
    SystemDocument* document = SystemViewLookup::document(false);
    SystemView* view = SystemViewLookup::view(document, _systemViewUuid);
    SystemViewBaseInstance* instance = SystemViewLookup::instance(view, _instanceUuid);
    if (!instance) {
        _giveUp();
        return;
    }
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    if (!tool) {
        qWarning() << "Instance" << _instanceUuid << "is not a tool instance in SystemView" << _systemViewUuid;
        _giveUp();
        return;
    }
    SystemViewToolInstanceController* controller = tool->controller();
    if (!controller) {
        qWarning() << "Instance" << _instanceUuid << "doesn't have a controller in SystemView" << _systemViewUuid;
        _giveUp();
        return;
    }
    if (undo) {
        controller->createIO(_ioType, _ioName, _ioValueType, _index);
    } else {
        // Stays null for an IO that is neither input nor output, for an input without a name, and
        // for a tool that has no inputs. The cast below then yields null too, and the command
        // gives up before changing anything.
        SystemViewBaseIO* io = nullptr;
        if (_ioSubType == SystemViewIOSubType::INPUT && !_ioName.isEmpty() && !controller->inputs().isEmpty())
            io = controller->getInput(_ioName);
        else if (_ioSubType == SystemViewIOSubType::OUTPUT)
            io = controller->getOutput(_ioName, false);
        auto* toolIO = qobject_cast<SystemViewIO*>(io);
        if (!toolIO) {
            qWarning() << "Instance" << _instanceUuid << "doesn't have a system view io named" << _ioName
                       << " in SystemView" << _systemViewUuid;
            _giveUp();
            return;
        }
        controller->deleteIO(toolIO);
    }
    // Stored as it is, then the controller brings itself into step with it.
    const QJsonObject& data = undo ? _previousData : _newData;
    // Compared only after the IO was changed, so data that already matches is not written a second
    // time.
    if (tool->data() != data) {
        tool->setdata(data, false);
        controller->updateFromData(data, false);
    }
}

// --- Places of instances ------------------------------------------------------------------------

namespace {
// NaN is unequal even to itself in an ordinary comparison, so two NaN values are matched
// explicitly and an unset-looking z does not count as a change.
bool deletionSameZ(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || SystemViewBaseInstance::fuzzyEqual(a, b);
}

// Records the tree depth first: an instance, then each child with its whole subtree. A group at
// index 2 with children A and B gives group 2, A 0, B 1, and A's own children stand before B.
// InstancePlace::restore depends on this order.
void deletionCollectPlaces(SystemViewBaseInstance* instance, qsizetype index, QList<InstancePlace>& places)
{
    places.append({instance->uuid(), instance->z(), index, instance->creationIndex()});
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        const QList<SystemViewBaseInstance*> children = group->instances();
        for (qsizetype i = 0; i < children.size(); ++i)
            deletionCollectPlaces(children.at(i), i, places);
    }
}

// Maps the uuids of an instance and its descendants to the live objects, so that each recorded
// place can find its instance without another walk through the tree.
void deletionCollectTree(SystemViewBaseInstance* instance, QHash<QString, SystemViewBaseInstance*>& tree)
{
    tree.insert(instance->uuid(), instance);
    if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
        for (SystemViewBaseInstance* child : group->instances())
            deletionCollectTree(child, tree);
    }
}
} // namespace

QList<InstancePlace> InstancePlace::of(SystemViewBaseInstance* instance)
{
    QList<InstancePlace> places;
    auto* parent = qobject_cast<SystemViewBaseGroupInstance*>(instance->parent());
    // The index is the position among the parent's instances, or -1 when the parent is not a
    // group.
    deletionCollectPlaces(instance, parent ? parent->instances().indexOf(instance) : -1, places);
    return places;
}

void InstancePlace::restore(SystemViewBaseInstance* instance, const QList<InstancePlace>& places)
{
    // Only the tree brought back: an instance whose uuid was taken meanwhile came back under another.
    QHash<QString, SystemViewBaseInstance*> tree;
    deletionCollectTree(instance, tree);
    // Parents first and siblings from the first place on: each move leaves the earlier ones in place.
    for (const InstancePlace& place : places) {
        // A recorded uuid that is not in this tree gives null, and its place is skipped.
        SystemViewBaseInstance* restored = tree.value(place.uuid);
        if (!restored)
            continue;
        if (!deletionSameZ(restored->z(), place.z))
            restored->setz(place.z);
        restored->_setcreationIndex(place.creationIndex);
        // If A, B, C came back as C, A, B, moving A to 0 gives A, C, B, moving B to 1 gives A, B,
        // C, and C at 2 is already right. The top instance returns among siblings outside this
        // list, so its index fits only if the group holds the same siblings as when it was
        // recorded.
        if (auto* parent = qobject_cast<SystemViewBaseGroupInstance*>(restored->parent()))
            parent->moveInstanceToIndex(restored, place.index);
    }
}
