// The differences between a library class and a class built from a running agent's definition.
#include "document/system/class.h"
#include "document/system/conflict.h"
#include "global/arbeloutils.h"

namespace {
// For the texts of a conflict only; the comparisons use the enum values.
QString lowerValueType(IOValueType::Value valueType)
{
    return IOValueType::instance()->enumToString(valueType).toLower();
}

// A conflict may outlive the class built from the agent's definition, so it gets its own copy. The
// copy holds kind, name and value type; anything else the IO exports is passed on as JSON where
// the conflict needs it.
IO* copyOfIO(IO* io)
{
    return new IO(io->type(), io->name(), io->valueType());
}

ServiceArgument* copyOfArgument(ServiceArgument* argument)
{
    return new ServiceArgument(argument->name(), argument->valueType());
}
} // namespace

// `otherClass` must not be null. The conflicts point to this class's own elements but to copies of
// the other's, so they depend on the elements of this class staying alive, not on `otherClass`.
QList<Conflict*> Class::computeConflictsWith(Class* otherClass) const
{
    Q_ASSERT(otherClass);
    QList<Conflict*> conflicts = _computeBaseClassConflicts(otherClass);
    conflicts += _computeIOAConflicts(IOType::INPUT, otherClass);
    conflicts += _computeIOAConflicts(IOType::OUTPUT, otherClass);
    conflicts += _computeIOAConflicts(IOType::ATTRIBUTE, otherClass);
    conflicts += _computeServicesConflicts(otherClass);
    return conflicts;
}

QList<Conflict*> Class::_computeBaseClassConflicts(Class* otherClass) const
{
    QList<Conflict*> conflicts;
    if (version() != otherClass->version()) {
        auto* conflict = new VersionConflict();
        conflict->settexts(version(), otherClass->version());
        conflicts.append(conflict);
    }
    // Compares the plain text, so a description that differs only in markup, such as a word in
    // bold, is no conflict. When the text does differ, the conflict receives both descriptions
    // with their markup.
    if (ArbeloUtils::plainTextFromRichText(description())
        != ArbeloUtils::plainTextFromRichText(otherClass->description())) {
        auto* conflict = new DescriptionConflict();
        conflict->settexts(description(), otherClass->description());
        conflicts.append(conflict);
    }
    conflicts += _computeCustomClassConflicts(otherClass);
    return conflicts;
}

// Matches IOs by name within one kind. `remaining` starts with the IOs of this class and loses
// each one found in the other, so what is left exists here only. With a and b here and b and c
// there, b is compared, c is reported as missing here, then a as missing there. A renamed IO thus
// gives two conflicts, not one.
QList<Conflict*> Class::_computeIOAConflicts(IOType::Value type, Class* otherClass) const
{
    Q_ASSERT(type == IOType::INPUT || type == IOType::OUTPUT || type == IOType::ATTRIBUTE);
    QList<Conflict*> conflicts;
    QList<IO*> remaining = getIOs(type);
    const QList<IO*> otherIOs = otherClass->getIOs(type);
    for (IO* otherIO : otherIOs) {
        Q_ASSERT(otherIO);
        IO* thisIO = getIO(type, otherIO->name());
        if (thisIO) {
            // Removed even if the value types differ, otherwise the same IO would also be reported
            // as missing from the other class.
            remaining.removeAll(thisIO);
            if (thisIO->valueType() != otherIO->valueType()) {
                auto* conflict = new IOAValueTypeConflict(thisIO, copyOfIO(otherIO));
                conflict->settexts(lowerValueType(thisIO->valueType()), lowerValueType(otherIO->valueType()));
                conflicts.append(conflict);
            }
            // Called for each matched pair, equal or not, since a class type may compare more than
            // the value type.
            conflicts += _computeCustomIOAConflicts(thisIO, otherIO);
        } else {
            // Null in the first place means that this class lacks the IO. The JSON carries the
            // full export of the other IO, beyond what the copy holds.
            conflicts.append(new IOAConflict(nullptr, copyOfIO(otherIO), otherIO->exportToJsonObject()));
        }
    }
    // The opposite case: the second place is null and the JSON empty, as there is nothing of the
    // other class to describe.
    for (IO* thisIO : std::as_const(remaining)) {
        if (thisIO)
            conflicts.append(new IOAConflict(thisIO, nullptr, QJsonObject()));
    }
    return conflicts;
}

// Pairs services by name as is done for IOs, then goes down one level: for each pair it compares
// the arguments, and pairs the replies by name with a `remainingReplies` list of their own.
QList<Conflict*> Class::_computeServicesConflicts(Class* otherClass) const
{
    QList<Conflict*> conflicts;
    QList<Service*> remaining = getServices();
    const QList<Service*> otherServices = otherClass->getServices();
    for (Service* otherService : otherServices) {
        Q_ASSERT(otherService);
        Service* thisClassService = getService(otherService->name());
        if (!thisClassService) {
            auto* copy = new Service(otherService->name());
            // Arguments are copied through their JSON form, with no error list as they come from
            // an existing service. Replies are not put in the copy; the export passed to the
            // conflict is taken from the whole service.
            copy->loadArgumentsFromJson(otherService->exportArgumentsToJson(), nullptr, QString());
            conflicts.append(new ServiceConflict(nullptr, copy, otherService->exportToJsonObject()));
            // There is no service here to compare arguments or replies with. The conflict above
            // stands for the whole service, so its replies are not reported one by one.
            continue;
        }
        remaining.removeAll(thisClassService);
        conflicts += _computeServiceArgsConflicts(thisClassService, otherService);
        conflicts += _computeCustomServiceConflicts(thisClassService, otherService);
        QList<Reply*> remainingReplies = thisClassService->repliesList();
        for (Reply* otherReply : otherService->repliesList()) {
            Q_ASSERT(otherReply);
            Reply* thisClassReply = thisClassService->getReply(otherReply->name());
            if (thisClassReply) {
                remainingReplies.removeAll(thisClassReply);
                conflicts += _computeReplyArgsConflicts(thisClassService, thisClassReply, otherReply);
                conflicts += _computeCustomReplyConflicts(thisClassService, thisClassReply, otherReply);
            } else {
                // The copied reply has only its name; what else the reply exports goes along as
                // JSON.
                conflicts.append(new ReplyConflict(thisClassService, nullptr, new Reply(otherReply->name()),
                                                   otherReply->exportToJsonObject()));
            }
        }
        // Replies that the other service does not have. This runs for each matched service, while
        // a service missing on one side never gets here.
        for (Reply* thisClassReply : std::as_const(remainingReplies)) {
            if (thisClassReply)
                conflicts.append(new ReplyConflict(thisClassService, thisClassReply, nullptr, QJsonObject()));
        }
    }
    for (Service* thisClassService : std::as_const(remaining)) {
        if (thisClassService)
            conflicts.append(new ServiceConflict(thisClassService, nullptr, QJsonObject()));
    }
    return conflicts;
}

// Arguments are paired by position, not by name. With (a, b) here and (b) there, position 0 gives
// a name conflict between a and b, and position 1 reports b as existing here only. Two swapped
// arguments give two name conflicts and, if their types differ, two value type conflicts.
QList<Conflict*> Class::_computeServiceArgsConflicts(Service* thisClassService, Service* otherClassService) const
{
    Q_ASSERT(thisClassService && otherClassService);
    QList<Conflict*> conflicts;
    const QList<ServiceArgument*> thisArguments = thisClassService->argumentsList();
    const QList<ServiceArgument*> otherArguments = otherClassService->argumentsList();
    const qsizetype n = thisArguments.size();
    const qsizetype m = otherArguments.size();
    for (qsizetype i = 0; i < n; ++i) {
        ServiceArgument* thisArgument = thisArguments.at(i);
        if (i < m) {
            ServiceArgument* otherArgument = otherArguments.at(i);
            if (thisArgument->name() != otherArgument->name()) {
                // Each conflict gets a new Service and a new argument copy of its own, so no two
                // share one. This Service carries only the name, to tell which service is meant.
                auto* conflict = new ServiceArgumentNameConflict(thisClassService, thisArgument,
                                                                 new Service(otherClassService->name()),
                                                                 copyOfArgument(otherArgument));
                conflict->settexts(thisArgument->name(), otherArgument->name());
                conflicts.append(conflict);
            }
            // Tested apart from the name, so one position can yield both conflicts.
            if (thisArgument->valueType() != otherArgument->valueType()) {
                auto* conflict = new ServiceArgumentValueTypeConflict(thisClassService, thisArgument,
                                                                      new Service(otherClassService->name()),
                                                                      copyOfArgument(otherArgument));
                conflict->settexts(lowerValueType(thisArgument->valueType()), lowerValueType(otherArgument->valueType()));
                conflicts.append(conflict);
            }
            // The hook receives the other class's own service and argument, not the copies made
            // above, and is called even when name and type agree.
            conflicts += _computeCustomServiceArgumentsConflicts(thisClassService, thisArgument, otherClassService,
                                                                 otherArgument);
        } else {
            conflicts.append(new ServiceArgumentConflict(thisClassService, thisArgument,
                                                         new Service(otherClassService->name()), nullptr, QJsonObject()));
        }
    }
    // Positions that exist only in the other service: with 2 arguments here and 4 there, it
    // reports positions 2 and 3. It does nothing when the other has no more arguments than this
    // one.
    for (qsizetype i = n; i < m; ++i) {
        ServiceArgument* otherArgument = otherArguments.at(i);
        conflicts.append(new ServiceArgumentConflict(thisClassService, nullptr, new Service(otherClassService->name()),
                                                     copyOfArgument(otherArgument), otherArgument->exportToJsonObject()));
    }
    return conflicts;
}

// Same pairing by position as `_computeServiceArgsConflicts`, one level down; a change to the
// rules there is likely needed here too. `parentService` is the service of this class, and the
// other side is known only by its reply.
QList<Conflict*> Class::_computeReplyArgsConflicts(Service* parentService, Reply* thisClassReply,
                                                   Reply* otherClassReply) const
{
    Q_ASSERT(parentService && thisClassReply && otherClassReply);
    QList<Conflict*> conflicts;
    const QList<ServiceArgument*> thisArguments = thisClassReply->argumentsList();
    const QList<ServiceArgument*> otherArguments = otherClassReply->argumentsList();
    const qsizetype n = thisArguments.size();
    const qsizetype m = otherArguments.size();
    for (qsizetype i = 0; i < n; ++i) {
        ServiceArgument* thisArgument = thisArguments.at(i);
        if (i < m) {
            ServiceArgument* otherArgument = otherArguments.at(i);
            if (thisArgument->name() != otherArgument->name()) {
                // The new Reply stands for the other class's reply by name alone, without its
                // arguments; the argument concerned is passed beside it.
                auto* conflict = new ReplyArgumentNameConflict(parentService, thisClassReply, thisArgument,
                                                               new Reply(otherClassReply->name()),
                                                               copyOfArgument(otherArgument));
                conflict->settexts(thisArgument->name(), otherArgument->name());
                conflicts.append(conflict);
            }
            if (thisArgument->valueType() != otherArgument->valueType()) {
                auto* conflict = new ReplyArgumentValueTypeConflict(parentService, thisClassReply, thisArgument,
                                                                    new Reply(otherClassReply->name()),
                                                                    copyOfArgument(otherArgument));
                conflict->settexts(lowerValueType(thisArgument->valueType()), lowerValueType(otherArgument->valueType()));
                conflicts.append(conflict);
            }
            conflicts += _computeCustomReplyArgumentsConflicts(parentService, thisClassReply, thisArgument,
                                                               otherClassReply, otherArgument);
        } else {
            // The other reply has fewer arguments: its place is null and the JSON empty, while the
            // reply copy still tells where the argument is lacking.
            conflicts.append(new ReplyArgumentConflict(parentService, thisClassReply, thisArgument,
                                                       new Reply(otherClassReply->name()), nullptr, QJsonObject()));
        }
    }
    // Starts where the first loop ended, so no position is reported twice.
    for (qsizetype i = n; i < m; ++i) {
        ServiceArgument* otherArgument = otherArguments.at(i);
        conflicts.append(new ReplyArgumentConflict(parentService, thisClassReply, nullptr,
                                                   new Reply(otherClassReply->name()), copyOfArgument(otherArgument),
                                                   otherArgument->exportToJsonObject()));
    }
    return conflicts;
}
