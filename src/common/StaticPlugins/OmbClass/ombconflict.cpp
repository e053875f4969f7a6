/*
 * Explains each difference between a class and the divergent side, and settles it by carrying the
 * divergent side over into the class. The constructors compose only the texts shown to the user,
 * with empty strings standing in for null elements. Each applyConflict casts the elements stored
 * by its base class to the built-in types, has applicableClass check them, and hands the change to
 * OmbClassManager, so a null element stops it before anything is edited. IO conflicts read the
 * divergent IO itself, while those of services, replies and arguments take the new text from
 * textFromAgent().
 */
#include "OmbClass/ombconflict.h"

#include <QCoreApplication>
#include <QtDebug>

#include "OmbClass/ombclass.h"
#include "OmbClass/ombclassmanager.h"
#include "document/system/library.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"

// The five description conflicts share the first block. These objects are built during static
// initialization, so an initializer in another translation unit must not read them: the order
// between units is not defined.
const QUrl OmbConflictUrls::CONFLICT_DESCRIPTION_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/DescriptionBlock.qml"));
const QUrl OmbConflictUrls::CONSTRAINT_CONFLICT_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/ConstraintBlock.qml"));
const QUrl OmbConflictUrls::DETAILED_TYPE_CONFLICT_URL(QStringLiteral("qrc:/qml/Conflicts/Blocks/DetailedTypeBlock.qml"));

namespace {
// The word is translated on its own and fills %1 of the explanations, as in "Inputs i have
// different descriptions". A null IO gives an empty string, which lets the constructors call this
// before anything has been checked.
QString pluralKind(IO* io)
{
    if (!io)
        return {};
    switch (io->type()) {
    case IOType::INPUT:
        return QCoreApplication::translate("IOAConflict", "Inputs");
    case IOType::OUTPUT:
        return QCoreApplication::translate("IOAConflict", "Outputs");
    case IOType::ATTRIBUTE:
        return QCoreApplication::translate("IOAConflict", "Attributes");
    }
    // Reached for a type outside the three cases; the explanation then simply lacks its first
    // word.
    return {};
}

// The class the conflict applies to, when it is of the built-in type and every element is alive.
OmbClass* applicableClass(Class* systemClass, std::initializer_list<const QObject*> elements, const char* conflict)
{
    // The cast yields null both for a null class and for a class of another type, so one test
    // covers both.
    auto* ombClass = qobject_cast<OmbClass*>(systemClass);
    bool alive = ombClass != nullptr;
    // Callers pass results of qobject_cast, so an element of the wrong type arrives as null and
    // counts as missing too.
    for (const QObject* element : elements)
        alive = alive && element;
    if (!alive)
        qWarning() << conflict << "can not be applied: its class or an element it refers to is missing";
    return alive ? ombClass : nullptr;
}
} // namespace

// The multi-argument arg() fills the places in one pass. With chained calls, a description that
// itself contains "%1" would have that text replaced by a later argument.
IOADescriptionConflict::IOADescriptionConflict(OmbClassIO* originalIO, OmbClassIO* divergentIO, QObject* parent)
    : IOAConflict(originalIO, divergentIO, QJsonObject(), parent)
{
    setexplanation(QCoreApplication::translate("IOADescriptionConflict", "%1 %2 have different descriptions\n%3\n%4")
                       .arg(pluralKind(originalIO), originalIO ? originalIO->name() : QString(),
                            originalIO ? originalIO->description() : QString(),
                            divergentIO ? divergentIO->description() : QString()));
}

void IOADescriptionConflict::applyConflict(Class* systemClass)
{
    auto* io = qobject_cast<OmbClassIO*>(originalIO());
    auto* divergent = qobject_cast<OmbClassIO*>(divergentIO());
    // The divergent IO is dereferenced only inside this branch, after the check has ruled out
    // null.
    if (OmbClass* ombClass = applicableClass(systemClass, {io, divergent}, "IOADescriptionConflict"))
        OmbClassManager::instance()->updateIODescription(ombClass, io, divergent->description());
}

IOAConstraintConflict::IOAConstraintConflict(IO* originalIO, IO* divergentIO, QObject* parent)
    : IOAConflict(originalIO, divergentIO, QJsonObject(), parent)
{
    setexplanation(QCoreApplication::translate("IOAConstraintConflict", "%1 %2 have different constraints")
                       .arg(pluralKind(originalIO), originalIO ? originalIO->name() : QString()));
    setparameter(QCoreApplication::translate("IOAConstraintConflict", "Constraint"));
}

// The kind must come before the value, because changing the kind converts the value already there.
// From "min 5" to an agent's "[1,10]", the first call leaves (5,5) and the second stores (1,10).
// If the IO has no value yet, the kind is set outside the undo stack, and undoing the value step
// takes the IO back to NONE.
void IOAConstraintConflict::applyConflict(Class* systemClass)
{
    auto* io = qobject_cast<OmbClassIO*>(originalIO());
    auto* divergent = qobject_cast<OmbClassIO*>(divergentIO());
    OmbClass* ombClass = applicableClass(systemClass, {io, divergent}, "IOAConstraintConflict");
    if (!ombClass)
        return;
    OmbClassManager* manager = OmbClassManager::instance();
    manager->updateIOConstraintType(ombClass, io, divergent->constraintType());
    // The value is an invalid QVariant when the divergent IO has no constraint, which leaves the
    // class's IO without one as well.
    manager->updateIOConstraintValue(ombClass, io, divergent->constraintValue());
}

IOADetailedTypeConflict::IOADetailedTypeConflict(IO* originalIO, IO* divergentIO, QObject* parent)
    : IOAConflict(originalIO, divergentIO, QJsonObject(), parent)
{
    setexplanation(QCoreApplication::translate("IOADetailedTypeConflict", "%1 %2 have different detailed types")
                       .arg(pluralKind(originalIO), originalIO ? originalIO->name() : QString()));
    setparameter(QCoreApplication::translate("IOADetailedTypeConflict", "Detailed type"));
}

// Picks one of four edits: clear the type, change its specification, assign a library type, or
// create one. The divergent IO's own type object is only read and never assigned to the class's
// IO.
void IOADetailedTypeConflict::applyConflict(Class* systemClass)
{
    auto* io = qobject_cast<OmbClassIO*>(originalIO());
    auto* divergent = qobject_cast<OmbClassIO*>(divergentIO());
    Library* library = SystemDocumentHandler::instance()->library();
    // The library is checked with the elements because the lookup below dereferences it.
    OmbClass* ombClass = applicableClass(systemClass, {io, divergent, library}, "IOADetailedTypeConflict");
    if (!ombClass)
        return;
    OmbClassManager* manager = OmbClassManager::instance();
    DetailedType* agentType = divergent->detailedType();
    DetailedType* classType = io->detailedType();
    if (!agentType) {
        // This case comes first because the later ones read the agent's type.
        manager->clearIODetailedType(ombClass, io);
    } else if (classType && classType->fullyQualifiedName() == agentType->fullyQualifiedName()) {
        // Equal full names mean the IO keeps its type and receives just the agent's specification.
        manager->updateIODetailedTypeSpecification(ombClass, io, classType, agentType->specification());
    } else if (DetailedType* known = library->getDetailedTypeWithFullName(agentType->fullyQualifiedName())) {
        // Looking the full name up, such as "DATA::PROTOBUF::msg", keeps a second type of that
        // name from being added to the library.
        manager->updateIODetailedType(ombClass, io, known);
    } else {
        // The category and the short name go in separately, "msg" and not the full name. The
        // manager refuses a name made of blanks.
        manager->createAndRegisterDetailedType(ombClass, io, agentType->category(), agentType->name(),
                                               agentType->specification());
    }
}

ServiceDescriptionConflict::ServiceDescriptionConflict(OmbClassService* originalService,
                                                       OmbClassService* divergentService,
                                                       const QJsonObject& divergentJson, QObject* parent)
    : ServiceConflict(originalService, divergentService, divergentJson, parent)
{
    // The class's description comes first and the agent's second, each on its own line below the
    // sentence.
    setexplanation(QCoreApplication::translate("ServiceConflict", "Services %1 have different descriptions\n%2\n%3")
                       .arg(originalService ? originalService->name() : QString(),
                            originalService ? originalService->description() : QString(),
                            divergentService ? divergentService->description() : QString()));
}

// The divergent service is checked for presence but not read here; the new text comes from
// textFromAgent().
void ServiceDescriptionConflict::applyConflict(Class* systemClass)
{
    auto* service = qobject_cast<OmbClassService*>(originalService());
    if (OmbClass* ombClass = applicableClass(systemClass, {service, divergentService()}, "ServiceDescriptionConflict"))
        OmbClassManager::instance()->updateServiceDescription(ombClass, service, textFromAgent());
}

// Both services go to the base class with their arguments, since applying needs the service that
// holds the original argument.
ServiceArgumentDescriptionConflict::ServiceArgumentDescriptionConflict(OmbClassService* originalService,
                                                                       OmbClassServiceArgument* originalArgument,
                                                                       OmbClassService* divergentService,
                                                                       OmbClassServiceArgument* divergentArgument,
                                                                       QObject* parent)
    : ServiceArgumentConflict(originalService, originalArgument, divergentService, divergentArgument, QJsonObject(),
                              parent)
{
    setexplanation(
        QCoreApplication::translate("ServiceArgumentConflict", "Service arguments %1 have different descriptions\n%2\n%3")
            .arg(originalArgument ? originalArgument->name() : QString(),
                 originalArgument ? originalArgument->description() : QString(),
                 divergentArgument ? divergentArgument->description() : QString()));
}

// The service and the argument must both survive the cast, because the manager takes the two
// together.
void ServiceArgumentDescriptionConflict::applyConflict(Class* systemClass)
{
    auto* service = qobject_cast<OmbClassService*>(originalService());
    auto* argument = qobject_cast<OmbClassServiceArgument*>(originalArgument());
    if (OmbClass* ombClass = applicableClass(systemClass, {service, argument, divergentArgument()},
                                             "ServiceArgumentDescriptionConflict"))
        OmbClassManager::instance()->updateServiceArgumentDescription(ombClass, service, argument, textFromAgent());
}

// The parent service comes in as a plain Service, so its type is settled only by the cast in
// applyConflict.
ReplyDescriptionConflict::ReplyDescriptionConflict(Service* originalParentService, OmbClassReply* originalReply,
                                                   OmbClassReply* divergentReply, const QJsonObject& divergentJson,
                                                   QObject* parent)
    : ReplyConflict(originalParentService, originalReply, divergentReply, divergentJson, parent)
{
    setexplanation(QCoreApplication::translate("ReplyConflict", "Replies %1 have different descriptions\n%2\n%3")
                       .arg(originalReply ? originalReply->name() : QString(),
                            originalReply ? originalReply->description() : QString(),
                            divergentReply ? divergentReply->description() : QString()));
}

void ReplyDescriptionConflict::applyConflict(Class* systemClass)
{
    auto* service = qobject_cast<OmbClassService*>(originalParentService());
    auto* reply = qobject_cast<OmbClassReply*>(originalReply());
    // A divergent reply that is gone blocks the edit, although only its text would be used.
    if (OmbClass* ombClass = applicableClass(systemClass, {service, reply, divergentReply()}, "ReplyDescriptionConflict"))
        OmbClassManager::instance()->updateReplyDescription(ombClass, service, reply, textFromAgent());
}

ReplyArgumentDescriptionConflict::ReplyArgumentDescriptionConflict(OmbClassService* originalParentService,
                                                                   OmbClassReply* originalReply,
                                                                   OmbClassServiceArgument* originalArgument,
                                                                   OmbClassReply* divergentReply,
                                                                   OmbClassServiceArgument* divergentArgument,
                                                                   QObject* parent)
    : ReplyArgumentConflict(originalParentService, originalReply, originalArgument, divergentReply, divergentArgument,
                            QJsonObject(), parent)
{
    setexplanation(
        QCoreApplication::translate("ReplyArgumentConflict", "Reply arguments %1 have different descriptions\n%2\n%3")
            .arg(originalArgument ? originalArgument->name() : QString(),
                 originalArgument ? originalArgument->description() : QString(),
                 divergentArgument ? divergentArgument->description() : QString()));
}

// Service, reply and argument form the path to the edited description, so a null at any level
// stops the edit.
void ReplyArgumentDescriptionConflict::applyConflict(Class* systemClass)
{
    auto* service = qobject_cast<OmbClassService*>(originalParentService());
    auto* reply = qobject_cast<OmbClassReply*>(originalReply());
    auto* argument = qobject_cast<OmbClassServiceArgument*>(originalArgument());
    if (OmbClass* ombClass = applicableClass(systemClass, {service, reply, argument, divergentArgument()},
                                             "ReplyArgumentDescriptionConflict"))
        OmbClassManager::instance()->updateReplyArgumentDescription(ombClass, service, reply, argument,
                                                                    textFromAgent());
}
