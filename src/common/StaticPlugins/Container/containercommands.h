#pragma once

#include "Container/containercontroller.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"
#include "undoredo/undoredo.h"

// The base of the container's colour and opacity edits: it finds the container again by view and
// instance uuid at every undo and redo, and changes nothing (with a warning) when it is gone.
class BaseUpateContainertUndoCommand : public SystemDocumentUndoCommand
{
public:
    explicit BaseUpateContainertUndoCommand(ContainerController* controller, QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _action(true); }
    void _redo() override { _action(false); }
    virtual void _customAction(ContainerController* controller, bool isUndo) = 0;

    QString systemViewUuid;
    QString instanceUuid;

private:
    void _action(bool isUndo);
};

class UpdateContainerFillOpacityCommand : public BaseUpateContainertUndoCommand
{
public:
    UpdateContainerFillOpacityCommand(ContainerController* controller, double previous, double value,
                                      QUndoCommand* parent = nullptr);

protected:
    void _customAction(ContainerController* controller, bool isUndo) override;

private:
    double previousFillOpacity;
    double newFillOpacity;
};

// A colour replaces an image: undo brings the image back with its path and size.
class UpdateContainerFillColorCommand : public BaseUpateContainertUndoCommand
{
public:
    UpdateContainerFillColorCommand(ContainerController* controller, SystemDocumentColor::Value value,
                                    QUndoCommand* parent = nullptr);

protected:
    void _customAction(ContainerController* controller, bool isUndo) override;

private:
    SystemDocumentColor::Value previousFillColor;
    bool hadFillImage;
    ImageInfo previousImageInfo;
    SystemDocumentColor::Value newFillColor;
};

class UpdateContainerBorderColorCommand : public BaseUpateContainertUndoCommand
{
public:
    UpdateContainerBorderColorCommand(ContainerController* controller, SystemDocumentColor::Value value,
                                      QUndoCommand* parent = nullptr);

protected:
    void _customAction(ContainerController* controller, bool isUndo) override;

private:
    SystemDocumentColor::Value previousBorderColor;
    SystemDocumentColor::Value newBorderColor;
};

// An image replaces the colour (at full opacity the first time) and gives the container its aspect
// ratio; undo restores the former background and the geometry of what the ratio moved.
class UpdateContainerFillImageCommand : public BaseInstanceGeometryWillChangeCommand
{
public:
    UpdateContainerFillImageCommand(SystemViewGroupToolInstance* instance, ContainerController* controller,
                                    const ImageInfo& info, QUndoCommand* parent = nullptr);

protected:
    void _performUndoAction(SystemView* view, SystemViewBaseInstance* instance) override;
    void _performRedoAction(SystemView* view, SystemViewBaseInstance* instance) override;

private:
    void _setImage(SystemViewBaseInstance* instance, bool isUndo);

    bool hadFillImage;
    ImageInfo previousImageInfo;
    SystemDocumentColor::Value previousFillColor;
    double previousFillOpacity;
    ImageInfo newImageInfo;
};
