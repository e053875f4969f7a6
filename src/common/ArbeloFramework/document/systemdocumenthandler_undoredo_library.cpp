// The document handler's edits of library classes: each becomes undo commands, and the edits of
// inputs, outputs and services also bring every instance of the class in every view into step.
#include <QtDebug>

#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "undoredo/systemdocument/library/class/classcommands.h"
#include "undoredo/systemdocument/systemview/classinstancecommands.h"
#include "undoredo/undoredo.h"

namespace {
QString jsonName(const QJsonObject& json)
{
    return json.value(QStringLiteral("name")).toString();
}

// Every instance of the class in every view of the document, view by view.
QList<QPair<SystemView*, SystemViewClassInstance*>> instancesOfClass(SystemDocument* document, Class* systemClass)
{
    QList<QPair<SystemView*, SystemViewClassInstance*>> instances;
    Q_ASSERT(document);
    if (!document)
        return instances;
    for (SystemView* view : document->systemViews()) {
        for (SystemViewClassInstance* instance : view->getAllInstancesOfClass(systemClass)) {
            if (instance)
                instances.append({view, instance});
        }
    }
    return instances;
}
} // namespace

void SystemDocumentHandler::updatePackageOrClassVersion(PackageOrClass* packageOrClass, const QString& version)
{
    Q_ASSERT(packageOrClass);
    if (packageOrClass->version() != version)
        UndoRedo::instance()->push(new UpdatePackageOrClassVersionCommand(packageOrClass, version));
}

void SystemDocumentHandler::updatePackageOrClassDescription(PackageOrClass* packageOrClass, const QString& description)
{
    Q_ASSERT(packageOrClass);
    if (packageOrClass->description() != description)
        UndoRedo::instance()->push(new UpdatePackageOrClassDescriptionCommand(packageOrClass, description));
}

void SystemDocumentHandler::deleteIO(Class* systemClass, IO* io, bool macroAlreadyOpen)
{
    Q_ASSERT(systemClass && io);
    UndoRedo* stack = UndoRedo::instance();
    const qlonglong index = systemClass->getIOIndex(io);
    if (io->type() != IOType::INPUT && io->type() != IOType::OUTPUT) {
        stack->push(new RemoveClassIOCommand(systemClass, io, index));
        return;
    }
    if (!macroAlreadyOpen)
        stack->beginMacro(QStringLiteral("Remove IO from class"));
    for (const auto& [view, instance] : instancesOfClass(_document, systemClass)) {
        const QList<SystemViewIO*> instanceIOs = io->type() == IOType::INPUT ? instance->inputs() : instance->outputs();
        SystemViewIO* instanceIO = nullptr;
        for (SystemViewIO* candidate : instanceIOs) {
            if (candidate->io() == io) {
                instanceIO = candidate;
                break;
            }
        }
        if (!instanceIO)
            continue;
        const QList<SystemViewLink*> links = view->getLinksForInstanceIO(instanceIO);
        for (qsizetype i = links.size() - 1; i >= 0; --i) {
            if (links.at(i))
                _deleteLink(links.at(i));
        }
        stack->push(new ClassInstanceClassIORemovedCommand(instance, io, index));
    }
    stack->push(new RemoveClassIOCommand(systemClass, io, index));
    if (!macroAlreadyOpen)
        stack->endMacro();
}

void SystemDocumentHandler::createIOFromJson(Class* systemClass, IOType::Value type, const QJsonObject& json)
{
    Q_ASSERT(systemClass);
    UndoRedo* stack = UndoRedo::instance();
    const QString name = systemClass->generateValidIOName(type, jsonName(json));
    stack->beginMacro(QStringLiteral("Create IO from json"));
    stack->push(new AddClassIOFromJsonCommand(systemClass, type, name, json, -1));
    for (const auto& [view, instance] : instancesOfClass(_document, systemClass)) {
        Q_UNUSED(view);
        auto* command = new ClassInstanceClassIOAddedCommand(instance, type, name, -1);
        if (type != IOType::INPUT && type != IOType::OUTPUT)
            command->setObsolete(true);
        stack->push(command);
    }
    stack->endMacro();
}

void SystemDocumentHandler::updateIOValueType(Class* systemClass, IO* io, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && io);
    if (io->valueType() == valueType)
        return;
    UndoRedo* stack = UndoRedo::instance();
    const IOValueType::Value previous = io->valueType();
    const bool extra = systemClass->hasUndoRedoCommandsWhenUpdatingIOValueType();
    if (extra)
        stack->beginMacro(QStringLiteral("Change IO value type"));
    systemClass->applyUndoRedoCommandsBeforeUpdatingIOValueType(io, valueType);
    stack->push(new UpdateClassIOValueTypeCommand(systemClass, io, valueType));
    systemClass->applyUndoRedoCommandsAfterUpdatingIOValueType(io, previous);
    if (extra)
        stack->endMacro();
}

void SystemDocumentHandler::deleteService(Class* systemClass, Service* service)
{
    Q_ASSERT(systemClass && service && _document);
    UndoRedo* stack = UndoRedo::instance();
    bool macro = false;
    for (const auto& [view, instance] : instancesOfClass(_document, systemClass)) {
        Q_UNUSED(view);
        if (!macro) {
            stack->beginMacro(QStringLiteral("Remove service from class"));
            macro = true;
        }
        stack->push(new ClassInstanceServiceRemovedCommand(instance, service));
    }
    stack->push(new RemoveClassServiceCommand(systemClass, service, systemClass->getServiceIndex(service)));
    if (macro)
        stack->endMacro();
}

void SystemDocumentHandler::createServiceFromJson(Class* systemClass, const QJsonObject& json)
{
    Q_ASSERT(systemClass);
    UndoRedo* stack = UndoRedo::instance();
    const QString name = systemClass->generateValidServiceName(jsonName(json));
    stack->beginMacro(QStringLiteral("Create service from json"));
    stack->push(new AddClassServiceFromJsonCommand(systemClass, name, json, -1));
    for (const auto& [view, instance] : instancesOfClass(_document, systemClass)) {
        Q_UNUSED(view);
        stack->push(new ClassInstanceServiceAddedCommand(instance, name));
    }
    stack->endMacro();
}

void SystemDocumentHandler::deleteServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && argument);
    UndoRedo::instance()->push(new RemoveClassArgumentFromServiceCommand(systemClass, service, argument,
                                                                         service->getArgumentIndex(argument)));
}

void SystemDocumentHandler::createServiceArgumentFromJson(Class* systemClass, Service* service, const QJsonObject& json)
{
    Q_ASSERT(systemClass && service);
    UndoRedo::instance()->push(new AddClassArgumentToServiceFromJsonCommand(
        systemClass, service, service->generateValidArgumentName(jsonName(json)), json, -1));
}

void SystemDocumentHandler::updateServiceArgumentName(Class* systemClass, Service* service, ServiceArgument* argument,
                                                      const QString& name)
{
    Q_ASSERT(systemClass && service && argument);
    if (argument->name() != name)
        UndoRedo::instance()->push(new UpdateClassServiceArgumentNameCommand(systemClass, service, argument, name));
}

void SystemDocumentHandler::updateServiceArgumentValueType(Class* systemClass, Service* service,
                                                           ServiceArgument* argument, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && service && argument);
    UndoRedo::instance()->push(new UpdateClassServiceArgumentValueTypeCommand(systemClass, service, argument, valueType));
}

void SystemDocumentHandler::deleteReply(Class* systemClass, Service* service, Reply* reply)
{
    Q_ASSERT(systemClass && service && reply);
    UndoRedo::instance()->push(new RemoveClassReplyCommand(systemClass, service, reply, service->getReplyIndex(reply)));
}

void SystemDocumentHandler::createReplyFromJson(Class* systemClass, Service* service, const QJsonObject& json)
{
    Q_ASSERT(systemClass && service);
    UndoRedo::instance()->push(
        new AddClassReplyFromJsonCommand(systemClass, service, service->generateValidReplyName(jsonName(json)), json, -1));
}

void SystemDocumentHandler::deleteReplyArgument(Class* systemClass, Service* service, Reply* reply,
                                                ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && reply && argument);
    UndoRedo::instance()->push(new RemoveClassArgumentFromReplyCommand(systemClass, service, reply, argument,
                                                                       reply->getArgumentIndex(argument)));
}

void SystemDocumentHandler::createReplyArgumentFromJson(Class* systemClass, Service* service, Reply* reply,
                                                        const QJsonObject& json)
{
    Q_ASSERT(systemClass && service && reply);
    UndoRedo::instance()->push(new AddClassArgumentToReplyFromJsonCommand(
        systemClass, service, reply, reply->generateValidArgumentName(jsonName(json)), json, -1));
}

void SystemDocumentHandler::updateReplyArgumentName(Class* systemClass, Service* service, Reply* reply,
                                                    ServiceArgument* argument, const QString& name)
{
    Q_ASSERT(systemClass && service && reply && argument);
    if (argument->name() != name)
        UndoRedo::instance()->push(new UpdateClassReplyArgumentNameCommand(systemClass, service, reply, argument, name));
}

void SystemDocumentHandler::updateReplyArgumentValueType(Class* systemClass, Service* service, Reply* reply,
                                                         ServiceArgument* argument, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && service && reply && argument);
    UndoRedo::instance()->push(
        new UpdateClassReplyArgumentValueTypeCommand(systemClass, service, reply, argument, valueType));
}

void SystemDocumentHandler::_deleteLink(SystemViewLink* link)
{
    Q_ASSERT(link && link->source() && link->destination());
    // The ends of links here are class instances: no tool data to restore.
    UndoRedo::instance()->push(new DeleteLinkCommand(link));
}
