#include "Container/containercommands.h"

#include <QtDebug>

#include "document/system/systemviewtoolinstance.h"
#include "undoredo/systemdocument/systemview/systemviewlookup.h"

namespace Lookup = SystemViewLookup;

namespace {
// The container's view and instance uuids; empty (with a warning) for a controller without them.
std::pair<QString, QString> uuidsOf(ContainerController* controller)
{
    SystemViewGroupToolInstance* instance = controller ? controller->instance() : nullptr;
    SystemView* view = controller && instance ? controller->instanceSystemView() : nullptr;
    if (!view) {
        qWarning() << "Container command without a container in a system view: nothing is recorded";
        return {};
    }
    return {view->uuid(), instance->uuid()};
}

ContainerController* containerOf(SystemViewBaseInstance* instance, const QString& instanceUuid, const QString& viewUuid)
{
    auto* tool = qobject_cast<SystemViewGroupToolInstance*>(instance);
    if (!tool) {
        qWarning() << "Instance" << instanceUuid << "is not a group tool instance in SystemView" << viewUuid;
        return nullptr;
    }
    auto* controller = qobject_cast<ContainerController*>(tool->controller());
    if (!controller)
        qWarning() << "Instance" << instanceUuid << "is not a container tool in SystemView" << viewUuid;
    return controller;
}
} // namespace

BaseUpateContainertUndoCommand::BaseUpateContainertUndoCommand(ContainerController* controller, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
    std::tie(systemViewUuid, instanceUuid) = uuidsOf(controller);
    if (instanceUuid.isEmpty())
        setObsolete(true);
}

void BaseUpateContainertUndoCommand::_action(bool isUndo)
{
    SystemView* view = Lookup::view(Lookup::document(), systemViewUuid);
    SystemViewBaseInstance* instance = Lookup::instance(view, instanceUuid);
    ContainerController* controller = instance ? containerOf(instance, instanceUuid, systemViewUuid) : nullptr;
    if (!controller) {
        _giveUp();
        return;
    }
    _customAction(controller, isUndo);
}

UpdateContainerFillOpacityCommand::UpdateContainerFillOpacityCommand(ContainerController* controller, double previous,
                                                                     double value, QUndoCommand* parent)
    : BaseUpateContainertUndoCommand(controller, parent)
    , previousFillOpacity(previous)
    , newFillOpacity(value)
{
    if (ContainerController::opacitiesEqual(previous, value))
        setObsolete(true);
}

void UpdateContainerFillOpacityCommand::_customAction(ContainerController* controller, bool isUndo)
{
    controller->setfillOpacity(isUndo ? previousFillOpacity : newFillOpacity);
    controller->saveData(controller->exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
}

UpdateContainerFillColorCommand::UpdateContainerFillColorCommand(ContainerController* controller,
                                                                 SystemDocumentColor::Value value, QUndoCommand* parent)
    : BaseUpateContainertUndoCommand(controller, parent)
    , previousFillColor(controller ? controller->fillColor() : SystemDocumentColor::NONE)
    , hadFillImage(controller && controller->hasFillImage())
    , newFillColor(value)
{
    if (hadFillImage)
        previousImageInfo = controller->getImageInfo();
    if (previousFillColor == newFillColor)
        setObsolete(true);
}

void UpdateContainerFillColorCommand::_customAction(ContainerController* controller, bool isUndo)
{
    if (hadFillImage) {
        if (isUndo)
            controller->updateFromImageInfo(previousImageInfo);
        else
            controller->resetImageInfo();
    }
    controller->setfillColor(isUndo ? previousFillColor : newFillColor);
    controller->saveData(controller->exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
}

UpdateContainerBorderColorCommand::UpdateContainerBorderColorCommand(ContainerController* controller,
                                                                     SystemDocumentColor::Value value,
                                                                     QUndoCommand* parent)
    : BaseUpateContainertUndoCommand(controller, parent)
    , previousBorderColor(controller ? controller->borderColor() : SystemDocumentColor::NONE)
    , newBorderColor(value)
{
    if (previousBorderColor == newBorderColor)
        setObsolete(true);
}

void UpdateContainerBorderColorCommand::_customAction(ContainerController* controller, bool isUndo)
{
    controller->setborderColor(isUndo ? previousBorderColor : newBorderColor);
    controller->saveData(controller->exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
}

UpdateContainerFillImageCommand::UpdateContainerFillImageCommand(SystemViewGroupToolInstance* instance,
                                                                 ContainerController* controller,
                                                                 const ImageInfo& info, QUndoCommand* parent)
    : BaseInstanceGeometryWillChangeCommand(instance, parent)
    , hadFillImage(controller && controller->hasFillImage())
    , previousImageInfo(controller ? controller->getImageInfo() : ImageInfo())
    , previousFillColor(controller ? controller->fillColor() : SystemDocumentColor::NONE)
    , previousFillOpacity(controller ? controller->fillOpacity() : ContainerController::DEFAULT_FILL_OPACITY)
    , newImageInfo(info)
{
    if (!controller || previousImageInfo == newImageInfo)
        setObsolete(true);
}

void UpdateContainerFillImageCommand::_performUndoAction(SystemView*, SystemViewBaseInstance* instance)
{
    _setImage(instance, true);
}

void UpdateContainerFillImageCommand::_performRedoAction(SystemView*, SystemViewBaseInstance* instance)
{
    _setImage(instance, false);
}

void UpdateContainerFillImageCommand::_setImage(SystemViewBaseInstance* instance, bool isUndo)
{
    auto* tool = qobject_cast<SystemViewGroupToolInstance*>(instance);
    if (!tool) {
        qWarning() << "Instance" << _instanceUuid << "is not a group tool instance in SystemView" << _systemViewUuid;
        return;
    }
    auto* controller = qobject_cast<ContainerController*>(tool->controller());
    if (!controller)
        return;
    if (isUndo) {
        if (hadFillImage) {
            controller->updateFromImageInfo(previousImageInfo);
        } else {
            controller->resetImageInfo();
            controller->setfillColor(previousFillColor);
            controller->setfillOpacity(previousFillOpacity);
        }
    } else {
        controller->updateFromImageInfo(newImageInfo);
        if (!hadFillImage) {
            controller->setfillColor(SystemDocumentColor::NONE);
            controller->setfillOpacity(1.0);
        }
        if (const double ratio = ContainerController::aspectRatioForImage(newImageInfo.imageSize); ratio > 0)
            tool->ensureAspectRatio(ratio);
    }
    controller->saveData(controller->exportData(), SavePropertyMode::NOT_UNDOABLE_SILENT);
}
