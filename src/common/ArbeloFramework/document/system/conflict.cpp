/*
 * Turns one difference between a library class and an agent into a sentence for display and an
 * edit of the class. Constructors store the originals, the divergents and the agent's JSON, then
 * compose the texts; applyConflict later chooses the edit from the references that are set and
 * hands it to SystemDocumentHandler. An original alone is deleted from the class, a divergent
 * alone is created from its JSON, and the name and value type subclasses update the original in
 * place. A subclass constructor runs after its base and replaces the explanation written there.
 * Destructors run the other way, so a divergent argument is freed before the divergent service or
 * reply.
 */
#include "document/system/conflict.h"

#include <QJSEngine>
#include <QtDebug>

#include "document/system/class.h"
#include "document/systemdocumenthandler.h"

// Built during static initialisation, so static initialisers in other source files can not count
// on it being ready.
const QUrl Conflict::PARAMETER_BLOCK_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/ParameterBlock.qml"));

namespace {
// A missing key gives an undefined value, and a number or null is not a string, so all of these
// count as unnamed, like an empty string. {"name": "speed"} passes, {"name": 3} and {} do not.
// Conflicts built with an empty QJsonObject therefore fail this test and create nothing.
bool hasName(const QJsonObject& json)
{
    const QJsonValue name = json.value(QStringLiteral("name"));
    return name.isString() && !name.toString().isEmpty();
}

// Guards the creation of arguments, which need a type as well. The type key only has to be
// present: its value is not looked at here.
bool hasNameAndType(const QJsonObject& json)
{
    return hasName(json) && json.contains(ServiceArgument::JSON_KEY_TYPE);
}

// A reference the edit needs was destroyed since the computation: the owner recomputes the
// conflicts, nothing is applied meanwhile.
bool conflictReferencesAlive(std::initializer_list<const QObject*> references, const char* conflict)
{
    // The first null is enough to refuse the edit, so a refused edit logs one warning, which names
    // the conflict type and not the element. Callers dereference the references only after a true
    // result.
    for (const QObject* reference : references) {
        if (!reference) {
            qWarning() << conflict << "can not be applied: an element it refers to no longer exists";
            return false;
        }
    }
    return true;
}

// Accepts null, because delete on a null pointer does nothing. The destructors can thus call it
// without testing whether a divergent was given.
template <typename T>
void deleteOwned(T* object)
{
    delete object;
}
} // namespace

// --- Conflict -----------------------------------------------------------------------------------

Conflict::Conflict(QObject* parent)
    : QObject(parent)
{
    // Without this, a conflict that has no parent and reaches QML as the return value of an
    // invokable method would belong to the JavaScript engine, which could collect it while C++
    // still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// A plain Conflict has no edit of its own, so applying it changes nothing.
void Conflict::applyConflict(Class*) {}

// The agent text is more than a display value: VersionConflict and DescriptionConflict write it
// into the class, so for those two this has to be called before applyConflict.
void Conflict::settexts(const QString& fromClass, const QString& fromAgent)
{
    settextFromClass(fromClass);
    settextFromAgent(fromAgent);
}

// Null gives an empty word rather than a crash.
QString Conflict::ioKindWord(IO* io, bool plural)
{
    if (!io)
        return {};
    // Whole words are translated for singular and plural, instead of appending a letter, because
    // plurals are formed differently from one language to another.
    switch (io->type()) {
    case IOType::INPUT:
        return plural ? tr("Inputs") : tr("Input");
    case IOType::OUTPUT:
        return plural ? tr("Outputs") : tr("Output");
    case IOType::ATTRIBUTE:
        return plural ? tr("Attributes") : tr("Attribute");
    }
    return {};
}

QString Conflict::valueTypeName(IOValueType::Value valueType)
{
    return IOValueType::instance()->enumToString(valueType);
}

// Holds no element references: the two texts are all it works with, so there is nothing to check
// before the edit and nothing to free afterwards.
VersionConflict::VersionConflict(QObject* parent)
    : Conflict(parent)
{
    setsection(tr("Version"));
}

void VersionConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    SystemDocumentHandler::instance()->updatePackageOrClassVersion(systemClass, textFromAgent());
}

DescriptionConflict::DescriptionConflict(QObject* parent)
    : Conflict(parent)
{
    setsection(tr("Description"));
}

// Follows the pattern of VersionConflict. The text is not tested, so an empty agent description is
// handed over as it is.
void DescriptionConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    SystemDocumentHandler::instance()->updatePackageOrClassDescription(systemClass, textFromAgent());
}

// --- IOs ----------------------------------------------------------------------------------------

IOAConflict::IOAConflict(IO* originalIO, IO* divergentIO, const QJsonObject& divergentJson, QObject* parent)
    : Conflict(parent)
{
    // One side is enough, and which one is set decides the edit. Q_ASSERT vanishes from release
    // builds, so the code below tests the pointers again, and leaves the section and explanation
    // untouched if both are null.
    Q_ASSERT(originalIO || divergentIO);
    setoriginalIO(originalIO);
    setdivergentIO(divergentIO);
    // The JSON goes with the divergent: a conflict that has just an original keeps an empty
    // object.
    if (divergentIO)
        setdivergentJson(divergentJson);
    // The original wins when both are given, so IOAValueTypeConflict also passes here before
    // replacing the sentence. For an input "speed" found in the class alone, the untranslated
    // section is "Input" and the explanation "Input speed does not exist in the agent".
    if (originalIO) {
        setsection(ioKindWord(originalIO, false));
        setexplanation(tr("%1 %2 does not exist in the agent").arg(section(), originalIO->name()));
    } else if (divergentIO) {
        setsection(ioKindWord(divergentIO, false));
        setexplanation(tr("%1 %2 does not exist in the class").arg(section(), divergentIO->name()));
    }
}

IOAConflict::~IOAConflict()
{
    // The pointer is saved first because setdivergentIO(nullptr) empties the property, and
    // deleting through it afterwards would free nothing. Clearing both properties before the
    // delete leaves neither of them referring to an object under destruction.
    IO* divergent = _divergentIO;
    setoriginalIO(nullptr);
    setdivergentIO(nullptr);
    deleteOwned(divergent);
}

void IOAConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // Creation needs the divergent IO as well as its JSON, since the kind (input, output or
    // attribute) is read from the object. If the original was destroyed in the meantime and there
    // is no divergent, neither branch runs and the class stays as it is.
    if (originalIO())
        handler->deleteIO(systemClass, originalIO(), true);
    else if (divergentIO() && hasName(divergentJson()))
        handler->createIOFromJson(systemClass, divergentIO()->type(), divergentJson());
}

// Needs both sides, unlike its base. The JSON is passed empty because an existing IO is updated
// and none is created.
IOAValueTypeConflict::IOAValueTypeConflict(IO* originalIO, IO* divergentIO, QObject* parent)
    : IOAConflict(originalIO, divergentIO, QJsonObject(), parent)
{
    Q_ASSERT(originalIO && divergentIO);
    // The plural word is used as the sentence covers the IO on both sides, while the section keeps
    // the singular set by the base. The class's type fills %3 and the agent's type %4.
    if (originalIO && divergentIO)
        setexplanation(tr("%1 %2 have different types : %3 vs. %4")
                           .arg(ioKindWord(originalIO, true), originalIO->name(), valueTypeName(originalIO->valueType()),
                                valueTypeName(divergentIO->valueType())));
    setparameter(tr("Type"));
}

void IOAValueTypeConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // The original is the target and the divergent supplies the new type, so both must still
    // exist. The check has to come first, since valueType() is called on the divergent.
    if (conflictReferencesAlive({originalIO(), divergentIO()}, "IOAValueTypeConflict"))
        SystemDocumentHandler::instance()->updateIOValueType(systemClass, originalIO(), divergentIO()->valueType());
}

// --- Services -----------------------------------------------------------------------------------

ServiceConflict::ServiceConflict(Service* originalService, Service* divergentService, const QJsonObject& divergentJson,
                                 QObject* parent)
    : Conflict(parent)
{
    Q_ASSERT(originalService || divergentService);
    setoriginalService(originalService);
    setdivergentService(divergentService);
    // applyConflict relies on this pairing: with no divergent the JSON stays empty, so when the
    // original of a deletion has vanished, hasName() is false and nothing gets created in its
    // place.
    if (divergentService)
        setdivergentJson(divergentJson);
    // ReplyConflict sets the same word, so service and reply differences carry the same section.
    setsection(tr("Services"));
    if (originalService)
        setexplanation(tr("Service %1 does not exist in the agent").arg(originalService->name()));
    else if (divergentService)
        setexplanation(tr("Service %1 does not exist in the class").arg(divergentService->name()));
}

ServiceConflict::~ServiceConflict()
{
    // Both the flag and the pointer are read before the properties are cleared. When the divergent
    // service is owned elsewhere the local is null, and the service outlives this conflict.
    Service* divergent = _ownsDivergentService ? _divergentService : nullptr;
    setoriginalService(nullptr);
    setdivergentService(nullptr);
    deleteOwned(divergent);
}

void ServiceConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // The divergent service is not consulted here, unlike the divergent IO in IOAConflict: what is
    // to be created comes from the JSON alone.
    if (originalService())
        handler->deleteService(systemClass, originalService());
    else if (hasName(divergentJson()))
        handler->createServiceFromJson(systemClass, divergentJson());
}

// The JSON describes the argument and not the service, as applyConflict passes it to
// createServiceArgumentFromJson. The base stores it only when divergentService is not null, so an
// extra argument can be created only if that service was given too.
ServiceArgumentConflict::ServiceArgumentConflict(Service* originalService, ServiceArgument* originalArgument,
                                                 Service* divergentService, ServiceArgument* divergentArgument,
                                                 const QJsonObject& divergentJson, QObject* parent)
    : ServiceConflict(originalService, divergentService, divergentJson, parent)
{
    Q_ASSERT(originalService && (originalArgument || divergentArgument));
    setoriginalArgument(originalArgument);
    setdivergentArgument(divergentArgument);
    // The base has already written a sentence about a whole service, which the ones below replace.
    const QString serviceName = originalService ? originalService->name() : QString();
    // "Missing" and "extra" are seen from the agent. An argument "speed" that the class alone has
    // in service "move" reads "Service move is missing an argument : speed", followed by its type,
    // and applying the conflict deletes it from the class.
    if (originalArgument)
        setexplanation(tr("Service %1 is missing an argument : %2 (%3)")
                           .arg(serviceName, originalArgument->name(), valueTypeName(originalArgument->valueType())));
    else if (divergentArgument)
        setexplanation(tr("Service %1 has an extra argument : %2 (%3)")
                           .arg(serviceName, divergentArgument->name(), valueTypeName(divergentArgument->valueType())));
}

ServiceArgumentConflict::~ServiceArgumentConflict()
{
    // Runs before ~ServiceConflict, so the argument goes while the divergent service still exists.
    // Freeing the service first would risk a second delete if the service also deletes its
    // arguments.
    ServiceArgument* divergent = _divergentArgument;
    setoriginalArgument(nullptr);
    setdivergentArgument(nullptr);
    deleteOwned(divergent);
}

void ServiceArgumentConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // Only the service is checked, because a null original argument is a normal state here: it
    // selects the creation branch below.
    if (!conflictReferencesAlive({originalService()}, "ServiceArgumentConflict"))
        return;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (originalArgument())
        handler->deleteServiceArgument(systemClass, originalService(), originalArgument());
    else if (hasNameAndType(divergentJson()))
        handler->createServiceArgumentFromJson(systemClass, originalService(), divergentJson());
}

namespace {
// The text arrives translated, since tr() must run in the calling class to find its translation
// context. It has to hold %1 to %5: owner, expected name and type, found name and type. A null
// argument gives two empty strings, so that side reads " ()".
QString argumentsExplanation(const QString& text, const QString& ownerName, ServiceArgument* original,
                             ServiceArgument* divergent)
{
    const auto typeName = [](ServiceArgument* argument) {
        return argument ? IOValueType::instance()->enumToString(argument->valueType()) : QString();
    };
    // One arg() call with all five strings fills the markers in a single pass. Chained calls would
    // expand a name that itself contains something like "%4".
    return text.arg(ownerName, original ? original->name() : QString(), typeName(original),
                    divergent ? divergent->name() : QString(), typeName(divergent));
}
} // namespace

// Pairs an argument of the class with the agent's one, so both are expected even though the base
// assertion accepts either alone. No JSON is needed for a rename.
ServiceArgumentNameConflict::ServiceArgumentNameConflict(Service* originalService, ServiceArgument* originalArgument,
                                                         Service* divergentService, ServiceArgument* divergentArgument,
                                                         QObject* parent)
    : ServiceArgumentConflict(originalService, originalArgument, divergentService, divergentArgument, QJsonObject(),
                              parent)
{
    setexplanation(argumentsExplanation(tr("Service %1 -- Argument expected: %2 (%3) -- Argument found: %4 (%5)"),
                                        originalService ? originalService->name() : QString(), originalArgument,
                                        divergentArgument));
    setparameter(tr("Name"));
}

void ServiceArgumentNameConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // The service and the original argument designate the target, and the divergent argument gives
    // the new name. The divergent service is left out of the check because the edit does not use
    // it.
    if (conflictReferencesAlive({originalService(), originalArgument(), divergentArgument()}, "ServiceArgumentNameConflict"))
        SystemDocumentHandler::instance()->updateServiceArgumentName(systemClass, originalService(), originalArgument(),
                                                                     divergentArgument()->name());
}

// Shares its sentence with the name conflict, as that sentence shows name and type on both sides.
// The parameter set below tells the two apart.
ServiceArgumentValueTypeConflict::ServiceArgumentValueTypeConflict(Service* originalService,
                                                                   ServiceArgument* originalArgument,
                                                                   Service* divergentService,
                                                                   ServiceArgument* divergentArgument, QObject* parent)
    : ServiceArgumentConflict(originalService, originalArgument, divergentService, divergentArgument, QJsonObject(),
                              parent)
{
    setexplanation(argumentsExplanation(tr("Service %1 -- Argument expected: %2 (%3) -- Argument found: %4 (%5)"),
                                        originalService ? originalService->name() : QString(), originalArgument,
                                        divergentArgument));
    setparameter(tr("Type"));
}

void ServiceArgumentValueTypeConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // The divergent argument is listed because its type is read in the call, just after the check.
    if (conflictReferencesAlive({originalService(), originalArgument(), divergentArgument()},
                                "ServiceArgumentValueTypeConflict"))
        SystemDocumentHandler::instance()->updateServiceArgumentValueType(systemClass, originalService(),
                                                                          originalArgument(),
                                                                          divergentArgument()->valueType());
}

// --- Replies ------------------------------------------------------------------------------------

ReplyConflict::ReplyConflict(Service* originalParentService, Reply* originalReply, Reply* divergentReply,
                             const QJsonObject& divergentJson, QObject* parent)
    : Conflict(parent)
{
    // A reply is reached through its service in the handler calls, so the class's service is
    // required whichever side has the reply.
    Q_ASSERT(originalParentService && (originalReply || divergentReply));
    setoriginalParentService(originalParentService);
    setoriginalReply(originalReply);
    setdivergentReply(divergentReply);
    if (divergentReply)
        setdivergentJson(divergentJson);
    setsection(tr("Services"));
    if (originalReply)
        setexplanation(tr("Reply %1 does not exist in the agent").arg(originalReply->name()));
    else if (divergentReply)
        setexplanation(tr("Reply %1 does not exist in the class").arg(divergentReply->name()));
}

ReplyConflict::~ReplyConflict()
{
    // There is no ownership switch as in ServiceConflict: the divergent reply is deleted here, so
    // each reply conflict needs a copy of its own.
    Reply* divergent = _divergentReply;
    setoriginalParentService(nullptr);
    setoriginalReply(nullptr);
    setdivergentReply(nullptr);
    deleteOwned(divergent);
}

void ReplyConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // The service is needed by both branches. A null original reply is not an error, as it means
    // that the reply has to be created.
    if (!conflictReferencesAlive({originalParentService()}, "ReplyConflict"))
        return;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (originalReply())
        handler->deleteReply(systemClass, originalParentService(), originalReply());
    else if (hasName(divergentJson()))
        handler->createReplyFromJson(systemClass, originalParentService(), divergentJson());
}

// As for service arguments, the JSON is that of the argument, and the base keeps it only when
// divergentReply is not null. An extra argument therefore has to come with its divergent reply.
ReplyArgumentConflict::ReplyArgumentConflict(Service* originalParentService, Reply* originalReply,
                                             ServiceArgument* originalArgument, Reply* divergentReply,
                                             ServiceArgument* divergentArgument, const QJsonObject& divergentJson,
                                             QObject* parent)
    : ReplyConflict(originalParentService, originalReply, divergentReply, divergentJson, parent)
{
    Q_ASSERT(originalReply && (originalArgument || divergentArgument));
    setoriginalArgument(originalArgument);
    setdivergentArgument(divergentArgument);
    const QString replyName = originalReply ? originalReply->name() : QString();
    if (originalArgument)
        setexplanation(tr("Reply %1 is missing an argument : %2 (%3)")
                           .arg(replyName, originalArgument->name(), valueTypeName(originalArgument->valueType())));
    else if (divergentArgument)
        setexplanation(tr("Reply %1 has an extra argument : %2 (%3)")
                           .arg(replyName, divergentArgument->name(), valueTypeName(divergentArgument->valueType())));
}

ReplyArgumentConflict::~ReplyArgumentConflict()
{
    // Freed before ~ReplyConflict deletes the divergent reply, the same order as for service
    // arguments.
    ServiceArgument* divergent = _divergentArgument;
    setoriginalArgument(nullptr);
    setdivergentArgument(nullptr);
    deleteOwned(divergent);
}

void ReplyArgumentConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // The argument is located by service, then reply, so both must be alive for a deletion as well
    // as for a creation. The base version checks the service alone.
    if (!conflictReferencesAlive({originalParentService(), originalReply()}, "ReplyArgumentConflict"))
        return;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (originalArgument())
        handler->deleteReplyArgument(systemClass, originalParentService(), originalReply(), originalArgument());
    else if (hasNameAndType(divergentJson()))
        handler->createReplyArgumentFromJson(systemClass, originalParentService(), originalReply(), divergentJson());
}

// Hands empty JSON down, as the argument already exists in the class and is renamed there. Both
// arguments are expected.
ReplyArgumentNameConflict::ReplyArgumentNameConflict(Service* originalParentService, Reply* originalReply,
                                                     ServiceArgument* originalArgument, Reply* divergentReply,
                                                     ServiceArgument* divergentArgument, QObject* parent)
    : ReplyArgumentConflict(originalParentService, originalReply, originalArgument, divergentReply, divergentArgument,
                            QJsonObject(), parent)
{
    setexplanation(argumentsExplanation(tr("Reply %1 -- Argument expected: %2 (%3) -- Argument found: %4 (%5)"),
                                        originalReply ? originalReply->name() : QString(), originalArgument,
                                        divergentArgument));
    setparameter(tr("Name"));
}

void ReplyArgumentNameConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // Three references lead to the argument to rename and the fourth provides its new name; losing
    // any of them cancels the edit.
    if (conflictReferencesAlive({originalParentService(), originalReply(), originalArgument(), divergentArgument()},
                                "ReplyArgumentNameConflict"))
        SystemDocumentHandler::instance()->updateReplyArgumentName(systemClass, originalParentService(), originalReply(),
                                                                   originalArgument(), divergentArgument()->name());
}

ReplyArgumentValueTypeConflict::ReplyArgumentValueTypeConflict(Service* originalParentService, Reply* originalReply,
                                                               ServiceArgument* originalArgument, Reply* divergentReply,
                                                               ServiceArgument* divergentArgument, QObject* parent)
    : ReplyArgumentConflict(originalParentService, originalReply, originalArgument, divergentReply, divergentArgument,
                            QJsonObject(), parent)
{
    // The owner shown in %1 is the reply, not its service, so replies of two services that bear
    // the same name give the same owner text.
    setexplanation(argumentsExplanation(tr("Reply %1 -- Argument expected: %2 (%3) -- Argument found: %4 (%5)"),
                                        originalReply ? originalReply->name() : QString(), originalArgument,
                                        divergentArgument));
    setparameter(tr("Type"));
}

void ReplyArgumentValueTypeConflict::applyConflict(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // The divergent reply is not needed for the edit, so its absence does not block it.
    if (conflictReferencesAlive({originalParentService(), originalReply(), originalArgument(), divergentArgument()},
                                "ReplyArgumentValueTypeConflict"))
        SystemDocumentHandler::instance()->updateReplyArgumentValueType(systemClass, originalParentService(),
                                                                        originalReply(), originalArgument(),
                                                                        divergentArgument()->valueType());
}
