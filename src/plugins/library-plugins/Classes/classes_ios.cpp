// The edits of what a class holds: IOs, services, replies and the arguments of both.
#include "classes.h"

#include "document/system/class.h"
#include "document/system/io.h"
#include "document/system/library.h"
#include "document/system/service.h"
#include "document/systemdocumenthandler.h"
#include "dragndrop/dragndroputils.h"

// Takes the edits asked for on a class, works out what they still lack (a valid name, a remembered
// value type, a clamped index) and hands them to the document handler rather than calling setters
// on the class itself. Names are requested from the object that holds the item: the class for IOs
// and services, the service for replies and its own arguments, the reply for reply arguments. In
// the edits a null pointer trips Q_ASSERT in debug builds and turns into a silent no-op where
// assertions are compiled out. Value type updates leave their choice in member fields, which later
// creations read. The drag and drop methods at the end change no document data; they answer
// whether a drop is allowed and switch the highlight of the receiving row.
const QString Classes::NEW_SERVICE_ARGUMENT_NAME = QStringLiteral("new_service_argument");
const QString Classes::NEW_REPLY_ARGUMENT_NAME = QStringLiteral("new_reply_argument");

namespace {

// The result is dereferenced without a check by the callers, so a handler has to exist by the time
// an edit runs.
SystemDocumentHandler* documentHandler()
{
    return SystemDocumentHandler::instance();
}

// Whatever is neither INPUT nor OUTPUT counts as an attribute. rememberedValueType, moveIO and
// updateIOValueType use the same fallback, so a new IO type would need its own case in all four
// places.
QString defaultIOName(IOType::Value type)
{
    switch (type) {
    case IOType::INPUT:
        return IO::DEFAULT_INPUT_NAME;
    case IOType::OUTPUT:
        return IO::DEFAULT_OUTPUT_NAME;
    default:
        return IO::DEFAULT_ATTRIBUTE_NAME;
    }
}

// Both indexes within 0 .. count - 1; false when the list is too short for a move.
bool clampMove(qsizetype count, qsizetype& from, qsizetype& to)
{
    // Besides skipping pointless moves, this keeps the bounds below valid: with a count of 0 the
    // upper bound would be -1, under the lower bound of 0, which qBound does not accept.
    if (count < 2)
        return false;
    // Both indexes are references, so the caller's own copies are corrected. With 4 entries, a
    // move from -1 to 9 becomes a move from 0 to 3. Equal indexes are not filtered out: the move
    // still goes to the handler.
    from = qBound<qsizetype>(0, from, count - 1);
    to = qBound<qsizetype>(0, to, count - 1);
    return true;
}

} // namespace

// Reads back what updateIOValueType stored for this kind of IO, so that createIO starts a new IO
// with the value type chosen last.
IOValueType::Value Classes::rememberedValueType(IOType::Value type) const
{
    switch (type) {
    case IOType::INPUT:
        return _inputValueType;
    case IOType::OUTPUT:
        return _outputValueType;
    default:
        return _attributeValueType;
    }
}

// Returns -1 when either pointer is null, so callers have to test the result before they use it as
// a list position.
qsizetype Classes::getIOIndex(Class* systemClass, IO* io) const
{
    Q_ASSERT(systemClass && io);
    return systemClass && io ? systemClass->getIOIndex(io) : -1;
}

void Classes::createIO(Class* systemClass, IOType::Value type, qsizetype index)
{
    Q_ASSERT(systemClass);
    if (!systemClass)
        return;
    // The empty QString stands in the place of the previous name, since a new IO has none.
    // updateIOName passes the current name there instead.
    const QString name = systemClass->generateValidIONameFromPreviousName(type, QString(), defaultIOName(type));
    // A negative index is raised to 0, so -1 means the front of the list and not the end. No upper
    // limit is applied here; a large index reaches the handler unchanged.
    documentHandler()->createIO(systemClass, type, name, rememberedValueType(type), qMax<qsizetype>(0, index));
}

void Classes::duplicateIO(Class* systemClass, IO* io)
{
    Q_ASSERT(systemClass && io);
    if (!systemClass || !io)
        return;
    // The source's own name is the starting point for the copy's name, and its type selects the
    // group of names to check. The previous name stays empty because the copy is a separate IO,
    // not a renamed one.
    documentHandler()->duplicateIO(systemClass, io,
                                   systemClass->generateValidIONameFromPreviousName(io->type(), QString(), io->name()));
}

void Classes::deleteIO(Class* systemClass, IO* io)
{
    Q_ASSERT(systemClass && io);
    if (systemClass && io)
        documentHandler()->deleteIO(systemClass, io, false);
}

// The indexes count within the list of the IO's own type, not across all IOs of the class. In a
// class with 3 inputs and 5 outputs, moving an input to index 4 is clamped to index 2, the last
// input.
void Classes::moveIO(Class* systemClass, IO* io, qsizetype fromIndex, qsizetype toIndex)
{
    Q_ASSERT(systemClass && io);
    if (!systemClass || !io)
        return;
    const qsizetype count = io->type() == IOType::INPUT    ? systemClass->getInputs().size()
                            : io->type() == IOType::OUTPUT ? systemClass->getOutputs().size()
                                                           : systemClass->getAttributes().size();
    if (clampMove(count, fromIndex, toIndex))
        documentHandler()->moveIO(systemClass, io, fromIndex, toIndex);
}

// The type is part of the lookup, so a name is tested against IOs of that one type. A null class
// simply gives false here, with no assertion.
bool Classes::isIONameAlreadyUsed(Class* systemClass, IOType::Value ioType, const QString& name) const
{
    return systemClass && systemClass->getIO(ioType, name);
}

// The candidate comes before the previous name here, while the class's own method takes them the
// other way round. Both are strings, so swapping them would still compile and would silently mix
// up the old and the new name.
QString Classes::generateValidIOName(Class* systemClass, IOType::Value ioType, const QString& candidate,
                                     const QString& previousName) const
{
    Q_ASSERT(systemClass);
    return systemClass ? systemClass->generateValidIONameFromPreviousName(ioType, previousName, candidate) : QString();
}

void Classes::updateIOName(Class* systemClass, IO* io, const QString& name)
{
    Q_ASSERT(systemClass && io);
    // An unchanged name stops here, before a name is generated and before the handler is called,
    // so confirming a text field without typing makes no edit.
    if (!systemClass || !io || name == io->name())
        return;
    // The name that reaches the document is the generated one, which may differ from the text
    // passed in. A view should therefore show the IO's name afterwards rather than keep its own
    // text.
    documentHandler()->updateIOName(systemClass, io,
                                    systemClass->generateValidIONameFromPreviousName(io->type(), io->name(), name));
}

void Classes::updateIOValueType(Class* systemClass, IO* io, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && io);
    if (!systemClass || !io)
        return;
    // The choice is stored before it is compared with the IO's current type. Choosing the type an
    // input already has makes no edit, yet the next input created starts with that type. Moving
    // the comparison up would lose this.
    switch (io->type()) {
    case IOType::INPUT:
        _inputValueType = valueType;
        break;
    case IOType::OUTPUT:
        _outputValueType = valueType;
        break;
    default:
        _attributeValueType = valueType;
        break;
    }
    if (io->valueType() != valueType)
        documentHandler()->updateIOValueType(systemClass, io, valueType);
}

qsizetype Classes::getServiceIndex(Class* systemClass, Service* service) const
{
    Q_ASSERT(systemClass && service);
    return systemClass && service ? systemClass->getServiceIndex(service) : -1;
}

// Works like createIO, but a service has no value type to remember: the name grows from the
// default service name and a negative index becomes 0.
void Classes::createService(Class* systemClass, qsizetype index)
{
    Q_ASSERT(systemClass);
    if (systemClass)
        documentHandler()->createService(
            systemClass, systemClass->generateValidServiceNameFromPreviousName(QString(), Service::DEFAULT_NAME),
            qMax<qsizetype>(0, index));
}

// The copy's name starts from the name of the service being copied, with no previous name, and no
// position is passed to the handler.
void Classes::duplicateService(Class* systemClass, Service* service)
{
    Q_ASSERT(systemClass && service);
    if (systemClass && service)
        documentHandler()->duplicateService(
            systemClass, service, systemClass->generateValidServiceNameFromPreviousName(QString(), service->name()));
}

void Classes::deleteService(Class* systemClass, Service* service)
{
    Q_ASSERT(systemClass && service);
    if (systemClass && service)
        documentHandler()->deleteService(systemClass, service);
}

// No service pointer is passed, so the clamped fromIndex alone decides which service moves. With 3
// services, a fromIndex of 7 moves the last one, index 2, rather than being refused.
void Classes::moveService(Class* systemClass, qsizetype fromIndex, qsizetype toIndex)
{
    Q_ASSERT(systemClass);
    if (systemClass && clampMove(systemClass->getServices().size(), fromIndex, toIndex))
        documentHandler()->moveService(systemClass, fromIndex, toIndex);
}

bool Classes::isServiceNameAlreadyUsed(Class* systemClass, const QString& name) const
{
    return systemClass && systemClass->getService(name);
}

// Gives a null QString when there is no class. As in the IO version, the two strings change places
// on the way to the class.
QString Classes::generateValidServiceName(Class* systemClass, const QString& candidate,
                                          const QString& previousName) const
{
    Q_ASSERT(systemClass);
    return systemClass ? systemClass->generateValidServiceNameFromPreviousName(previousName, candidate) : QString();
}

void Classes::updateServiceName(Class* systemClass, Service* service, const QString& newName)
{
    Q_ASSERT(systemClass && service && !newName.isEmpty());
    // An empty name is refused as well as an unchanged one, so clearing the field leaves the
    // service with its old name.
    if (!systemClass || !service || newName.isEmpty() || newName == service->name())
        return;
    documentHandler()->updateServiceName(
        systemClass, service, systemClass->generateValidServiceNameFromPreviousName(service->name(), newName));
}

qsizetype Classes::getReplyIndex(Service* service, Reply* reply) const
{
    Q_ASSERT(service && reply);
    return service && reply ? service->getReplyIndex(reply) : -1;
}

// The service supplies the valid name, since replies are looked up by name within their service.
// The class is not used for the name; the handler receives it along with the service.
void Classes::createReply(Class* systemClass, Service* service, qsizetype index)
{
    Q_ASSERT(systemClass && service);
    if (systemClass && service)
        documentHandler()->createReply(systemClass, service,
                                       service->generateValidReplyNameFromPreviousName(QString(), Reply::DEFAULT_NAME),
                                       qMax<qsizetype>(0, index));
}

void Classes::duplicateReply(Class* systemClass, Service* service, Reply* reply)
{
    Q_ASSERT(systemClass && service && reply);
    if (systemClass && service && reply)
        documentHandler()->duplicateReply(systemClass, service, reply,
                                          service->generateValidReplyNameFromPreviousName(QString(), reply->name()));
}

void Classes::deleteReply(Class* systemClass, Service* service, Reply* reply)
{
    Q_ASSERT(systemClass && service && reply);
    if (systemClass && service && reply)
        documentHandler()->deleteReply(systemClass, service, reply);
}

// The count comes from this service's replies, so the indexes mean nothing for another service. As
// with services, fromIndex picks the reply that moves.
void Classes::moveReply(Class* systemClass, Service* service, qsizetype fromIndex, qsizetype toIndex)
{
    Q_ASSERT(systemClass && service);
    if (systemClass && service && clampMove(service->repliesList().size(), fromIndex, toIndex))
        documentHandler()->moveReply(systemClass, service, fromIndex, toIndex);
}

bool Classes::isReplyNameAlreadyUsed(Service* service, const QString& name) const
{
    return service && service->getReply(name);
}

QString Classes::generateValidReplyName(Service* service, const QString& candidate, const QString& previousName) const
{
    Q_ASSERT(service);
    return service ? service->generateValidReplyNameFromPreviousName(previousName, candidate) : QString();
}

// The reply's current name goes along as the previous name, and the service works out the final
// one. Empty and unchanged names end before that.
void Classes::updateReplyName(Class* systemClass, Service* service, Reply* reply, const QString& name)
{
    Q_ASSERT(systemClass && service && reply && !name.isEmpty());
    if (!systemClass || !service || !reply || name.isEmpty() || name == reply->name())
        return;
    documentHandler()->updateReplyName(systemClass, service, reply,
                                       service->generateValidReplyNameFromPreviousName(reply->name(), name));
}

// The position is relative to the service object passed in, with -1 for a null service or
// argument.
qsizetype Classes::getArgumentIndex(ServiceCommon* service, ServiceArgument* argument) const
{
    Q_ASSERT(service && argument);
    return service && argument ? service->getArgumentIndex(argument) : -1;
}

bool Classes::isArgumentNameAlreadyUsed(ServiceCommon* service, const QString& name) const
{
    return service && service->getArgument(name);
}

QString Classes::generateValidArgumentName(ServiceCommon* service, const QString& candidate,
                                           const QString& previousName) const
{
    Q_ASSERT(service);
    return service ? service->generateValidArgumentNameFromPreviousName(previousName, candidate) : QString();
}

// The value type comes from _argumentValueType, the one last passed to
// updateServiceArgumentValueType. createReplyArgument reads the same field, so a choice made for a
// service argument also sets the type of the next reply argument.
void Classes::createServiceArgument(Class* systemClass, Service* service, qsizetype index)
{
    Q_ASSERT(systemClass && service);
    if (systemClass && service)
        documentHandler()->createServiceArgument(
            systemClass, service, service->generateValidArgumentNameFromPreviousName(QString(), NEW_SERVICE_ARGUMENT_NAME),
            _argumentValueType, qMax<qsizetype>(0, index));
}

void Classes::duplicateServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && argument);
    if (systemClass && service && argument)
        documentHandler()->duplicateServiceArgument(
            systemClass, service, argument,
            service->generateValidArgumentNameFromPreviousName(QString(), argument->name()));
}

void Classes::deleteServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && argument);
    if (systemClass && service && argument)
        documentHandler()->deleteServiceArgument(systemClass, service, argument);
}

// Clamped against this service's own arguments; those of its replies are counted separately in
// moveReplyArgument.
void Classes::moveServiceArgument(Class* systemClass, Service* service, qsizetype fromIndex, qsizetype toIndex)
{
    Q_ASSERT(systemClass && service);
    if (systemClass && service && clampMove(service->argumentsList().size(), fromIndex, toIndex))
        documentHandler()->moveServiceArgument(systemClass, service, fromIndex, toIndex);
}

void Classes::updateServiceArgumentName(Class* systemClass, Service* service, ServiceArgument* argument,
                                        const QString& name)
{
    Q_ASSERT(systemClass && service && argument && !name.isEmpty());
    if (!systemClass || !service || !argument || name.isEmpty() || name == argument->name())
        return;
    documentHandler()->updateServiceArgumentName(
        systemClass, service, argument, service->generateValidArgumentNameFromPreviousName(argument->name(), name));
}

void Classes::updateServiceArgumentValueType(Class* systemClass, Service* service, ServiceArgument* argument,
                                             IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && service && argument);
    if (!systemClass || !service || !argument)
        return;
    // Stored before the comparison for the same reason as with IOs: picking the type the argument
    // already has still decides the type of the next one, though no edit is sent.
    _argumentValueType = valueType;
    if (argument->valueType() != valueType)
        documentHandler()->updateServiceArgumentValueType(systemClass, service, argument, valueType);
}

// The name is requested from the reply and not from the service, so it is the reply's arguments
// that the new name has to fit in with.
void Classes::createReplyArgument(Class* systemClass, Service* service, Reply* reply, qsizetype index)
{
    Q_ASSERT(systemClass && service && reply);
    if (systemClass && service && reply)
        documentHandler()->createReplyArgument(
            systemClass, service, reply, reply->generateValidArgumentNameFromPreviousName(QString(), NEW_REPLY_ARGUMENT_NAME),
            _argumentValueType, qMax<qsizetype>(0, index));
}

void Classes::duplicateReplyArgument(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && reply && argument);
    if (systemClass && service && reply && argument)
        documentHandler()->duplicateReplyArgument(
            systemClass, service, reply, argument,
            reply->generateValidArgumentNameFromPreviousName(QString(), argument->name()));
}

// All four objects are needed: the handler receives the whole path from class to argument, and one
// null among them cancels the deletion.
void Classes::deleteReplyArgument(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && reply && argument);
    if (systemClass && service && reply && argument)
        documentHandler()->deleteReplyArgument(systemClass, service, reply, argument);
}

void Classes::moveReplyArgument(Class* systemClass, Service* service, Reply* reply, qsizetype fromIndex,
                                qsizetype toIndex)
{
    Q_ASSERT(systemClass && service && reply);
    if (systemClass && service && reply && clampMove(reply->argumentsList().size(), fromIndex, toIndex))
        documentHandler()->moveReplyArgument(systemClass, service, reply, fromIndex, toIndex);
}

// Same order as for service arguments, with the reply generating the final name from the current
// and the requested one.
void Classes::updateReplyArgumentName(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                      const QString& name)
{
    Q_ASSERT(systemClass && service && reply && argument && !name.isEmpty());
    if (!systemClass || !service || !reply || !argument || name.isEmpty() || name == argument->name())
        return;
    documentHandler()->updateReplyArgumentName(
        systemClass, service, reply, argument, reply->generateValidArgumentNameFromPreviousName(argument->name(), name));
}

void Classes::updateReplyArgumentValueType(Class* systemClass, Service* service, Reply* reply,
                                           ServiceArgument* argument, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && service && reply && argument);
    if (systemClass && service && reply && argument && argument->valueType() != valueType)
        documentHandler()->updateReplyArgumentValueType(systemClass, service, reply, argument, valueType);
}

// --- Drag and drop in the list ---

bool Classes::canHandleDragNDropFormats(const QStringList& formats) const
{
    // One matching format is enough, whatever else the drag offers. The comparison is case
    // sensitive, so the drag source has to use the very same constant.
    return !formats.isEmpty() && formats.contains(DragNDropUtils::LIBRARY_CLASS_MIMETYPE, Qt::CaseSensitive);
}

bool Classes::canHandleDragNDropPackageOrClass(ClassesListItem* targetClassesListItem,
                                               PackageOrClass* draggedPackageOrClass) const
{
    if (!targetClassesListItem || !draggedPackageOrClass || !targetClassesListItem->packageOrClass())
        return false;
    Library* library = _library();
    Q_ASSERT(library);
    if (!library)
        return false;
    PackageOrClass* target = targetClassesListItem->packageOrClass();
    // A class row stands for the package that contains it, so dropping on a class means dropping
    // beside it. A class without a parent package offers no destination and is refused.
    Package* targetPackage = target->isPackage() ? qobject_cast<Package*>(target) : target->parentPackage();
    if (!targetPackage)
        return false;
    if (draggedPackageOrClass->hasRunningClassInstances() || draggedPackageOrClass->immutable())
        return false;
    // The root package is exempt from the immutable test, so elements can be moved to the top
    // level even when the root itself is marked immutable.
    if (targetPackage->immutable() && targetPackage != library->rootPackage())
        return false;
    // The element already lies in that package, so the drop would move nothing.
    if (draggedPackageOrClass->parentPackage() == targetPackage)
        return false;
    if (draggedPackageOrClass->isPackage()) {
        // Walks from the destination up to the root so that a package cannot land inside itself.
        // Dragging A onto a package C that lies in B within A visits C, B and then A, which
        // matches and refuses the drop. The walk starts at the destination itself, so dropping A
        // onto A is refused too.
        for (Package* p = targetPackage; p; p = p->parentPackage())
            if (p == draggedPackageOrClass)
                return false;
    }
    return true;
}

// The selection is accepted or refused as a whole: a single element that cannot go to the target
// blocks the others as well.
bool Classes::canHandleDragNDropSelectedClassesListItem(ClassesListItem* targetClassesListItem) const
{
    for (ClassesListItem* row : _selectedClassesListItems)
        if (!canHandleDragNDropPackageOrClass(targetClassesListItem, row->packageOrClass()))
            return false;
    return true;
}

void Classes::updateClassesListItemHighlightForDrag(ClassesListItem* classesListItem, bool highlight)
{
    if (!classesListItem || !classesListItem->packageOrClass())
        return;
    ClassesListItem* row = classesListItem;
    if (!row->packageOrClass()->isPackage()) {
        Package* parent = row->packageOrClass()->parentPackage();
        // Highlights the row of the package that would receive the drop, matching the way
        // canHandleDragNDropPackageOrClass resolves its target. The same lookup serves to switch
        // the highlight off, so a parent missing from _rowOf leaves no row to change.
        row = parent ? _rowOf.value(parent) : nullptr;
    }
    Q_ASSERT(row);
    if (row)
        row->sethighlightForDrag(highlight);
}
