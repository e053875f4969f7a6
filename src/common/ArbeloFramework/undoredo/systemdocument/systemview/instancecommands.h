#pragma once

// Edits of one property of an instance of a system view (name, lock, z, and for class instances
// comment, colour, icon, agent flag and simulation duration), of the geometry of one or several
// instances, of a tool's expanded flag and of a tool's data. Each command keeps the uuids of the
// view and the instance and the values, and finds the instance again at every undo and redo.
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QRectF>
#include <QString>
#include <utility>

#include "document/system/systemviewbaseinstance.h"
#include "global/arbeloenums.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"
#include "undoredo/undoredo.h"

class SystemView;
class SystemViewBaseIO;
class SystemViewClassInstance;
class SystemViewToolInstance;

// --- One property of one instance -----------------------------------------------------------------

class BaseUpdateInstanceUndoCommand : public SystemDocumentUndoCommand
{
protected:
    BaseUpdateInstanceUndoCommand(SystemViewBaseInstance* instance, QUndoCommand* parent);

    void _undo() override { _action(true); }
    void _redo() override { _action(false); }
    virtual void _customAction(SystemViewBaseInstance* instance, bool isUndo) = 0;
    // The instance as a class instance; otherwise warns that "what" can not be set and gives up.
    SystemViewClassInstance* _classInstanceOrGiveUp(SystemViewBaseInstance* instance, const char* what);

    QString _systemViewUuid;
    QString _instanceUuid;

private:
    void _action(bool isUndo);
};

class UpdateInstanceNameCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceNameCommand(SystemViewBaseInstance* instance, const QString& name, QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    QString _previousName;
    QString _newName;
};

class UpdateInstanceLockedCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceLockedCommand(SystemViewBaseInstance* instance, bool locked, QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    bool _newLocked;
};

class UpdateInstanceZCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceZCommand(SystemViewBaseInstance* instance, double z, QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    double _previousZ;
    double _newZ;
};

class UpdateInstanceCommentCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceCommentCommand(SystemViewBaseInstance* instance, const QString& comment,
                                 QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    QString _previousComment;
    QString _newComment;
};

// Gives the instance a colour of its own; undo returns to the former colour, or to following the
// class's colour when the instance had none of its own.
class UpdateInstanceColorCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceColorCommand(SystemViewBaseInstance* instance, SystemDocumentColor::Value color,
                               QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    SystemDocumentColor::Value _previousColor = SystemDocumentColor::GREY;
    bool _previousColorIsExplicit = false;
    SystemDocumentColor::Value _newColor;
};

class UpdateInstanceIconCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceIconCommand(SystemViewBaseInstance* instance, SystemDocumentIcon::Value icon,
                              QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    SystemDocumentIcon::Value _previousIcon = SystemDocumentIcon::ICON_CLASS;
    bool _previousIconIsExplicit = false;
    SystemDocumentIcon::Value _newIcon;
};

// Undo sets the opposite of the requested flag.
class UpdateInstanceIsAgentCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceIsAgentCommand(SystemViewBaseInstance* instance, bool isAgent, QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    bool _newIsAgent;
};

class UpdateInstanceSimulationDurationCommand : public BaseUpdateInstanceUndoCommand
{
public:
    UpdateInstanceSimulationDurationCommand(SystemViewBaseInstance* instance, int duration,
                                            QUndoCommand* parent = nullptr);

protected:
    void _customAction(SystemViewBaseInstance* instance, bool isUndo) override;

private:
    int _previousSimulationDuration = 0;
    int _newSimulationDuration = 0;
};

// --- Actions that may resize the instances around -------------------------------------------------

// The first redo records the rectangles of the instances that the action may move or resize (the
// instance's children, the instance, its siblings and ancestors up to the first level) and keeps
// those the action changed; every undo puts them back after undoing the action.
class BaseInstanceGeometryWillChangeCommand : public SystemDocumentUndoCommand
{
protected:
    BaseInstanceGeometryWillChangeCommand(SystemViewBaseInstance* instance, QUndoCommand* parent);

    void _undo() override;
    void _redo() override;
    virtual void _performUndoAction(SystemView* view, SystemViewBaseInstance* instance) = 0;
    virtual void _performRedoAction(SystemView* view, SystemViewBaseInstance* instance) = 0;

    QString _systemViewUuid;
    QString _instanceUuid;
    QList<std::pair<QString, QRectF>> _previousGeometries;
};

class UpdateInstanceIsExpandedCommand : public BaseInstanceGeometryWillChangeCommand
{
public:
    // valueIsNew: the flag given is the one to apply (else the tool already has the new flag and
    // the one given is the former one).
    UpdateInstanceIsExpandedCommand(SystemViewBaseInstance* instance, bool isExpanded, bool valueIsNew,
                                    QUndoCommand* parent = nullptr);

protected:
    void _performUndoAction(SystemView* view, SystemViewBaseInstance* instance) override;
    void _performRedoAction(SystemView* view, SystemViewBaseInstance* instance) override;

private:
    void _set(SystemViewBaseInstance* instance, bool isExpanded);

    bool _previousIsExpanded = false;
    bool _newIsExpanded = false;
};

// Replaces the data of a tool or group tool. A tool whose live state has moved on says so with
// undoRedoDataIsObsolete: the command then becomes obsolete and is dropped when the stack reaches
// it. The connection ends with the command.
class UpdateInstanceDataCommand : public BaseInstanceGeometryWillChangeCommand
{
public:
    UpdateInstanceDataCommand(SystemViewBaseInstance* instance, const QJsonObject& data, bool valueIsNew,
                              QUndoCommand* parent = nullptr);
    UpdateInstanceDataCommand(SystemViewBaseInstance* instance, const QJsonObject& previousData,
                              const QJsonObject& newData, QUndoCommand* parent = nullptr);
    ~UpdateInstanceDataCommand() override;

protected:
    void _performUndoAction(SystemView* view, SystemViewBaseInstance* instance) override;
    void _performRedoAction(SystemView* view, SystemViewBaseInstance* instance) override;

private:
    void _listen(SystemViewBaseInstance* instance);
    void _setData(SystemViewBaseInstance* instance, const QJsonObject& data);

    QJsonObject _previousData;
    QJsonObject _newData;
    QMetaObject::Connection _dataIsObsoleteConnection;
};

// Renames an IO of a tool and gives the tool the data that goes with the new name.
class RenameToolInstanceSystemViewIO : public BaseInstanceGeometryWillChangeCommand
{
public:
    RenameToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewBaseIO* io, const QString& name,
                                   const QJsonObject& data, QUndoCommand* parent = nullptr);

protected:
    void _performUndoAction(SystemView* view, SystemViewBaseInstance* instance) override;
    void _performRedoAction(SystemView* view, SystemViewBaseInstance* instance) override;

private:
    void _performAction(SystemView* view, SystemViewBaseInstance* instance, const QString& fromName,
                        const QString& toName, const QJsonObject& data);

    SystemViewIOSubType::Value _ioSubType;
    QString _previousName;
    QString _newName;
    QJsonObject _previousData;
    QJsonObject _newData;
};

// --- Geometry -------------------------------------------------------------------------------------
// valueIsNew true: the values given are to be applied; false: the instance already shows its new
// values (after a drag or a resize) and those given are the former ones. Equal values make the
// command obsolete. The groups holding the instances set grow to show them, and undo puts them
// back.

class UpdateInstanceGeometryCommand : public SystemDocumentUndoCommand
{
public:
    UpdateInstanceGeometryCommand(SystemViewBaseInstance* instance, const QRectF& geometry, bool valueIsNew,
                                  QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _setGeometry(_previousGeometry, true); }
    void _redo() override { _setGeometry(_newGeometry, false); }

private:
    void _setGeometry(const QRectF& geometry, bool isUndo);

    QString _systemViewUuid;
    QString _instanceUuid;
    QRectF _previousGeometry;
    QRectF _newGeometry;
    SystemViewCommandLookup::FollowingGeometries _following;
};

class UpdateInstanceGeometryAndZCommand : public SystemDocumentUndoCommand
{
public:
    UpdateInstanceGeometryAndZCommand(SystemViewBaseInstance* instance, const QRectF& geometry, double z,
                                      bool valueIsNew, QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _setGeometryAndZ(_previousGeometry, _previousZ, true); }
    void _redo() override { _setGeometryAndZ(_newGeometry, _newZ, false); }

private:
    void _setGeometryAndZ(const QRectF& geometry, double z, bool isUndo);

    QString _systemViewUuid;
    QString _instanceUuid;
    QRectF _previousGeometry;
    QRectF _newGeometry;
    double _previousZ;
    double _newZ;
    SystemViewCommandLookup::FollowingGeometries _following;
};

class UpdateInstanceGeometryAndContentScaleCommand : public SystemDocumentUndoCommand
{
public:
    UpdateInstanceGeometryAndContentScaleCommand(SystemViewBaseInstance* instance, const QRectF& geometry,
                                                 double contentScale, bool valueIsNew, QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _setGeometryAndContentScale(_previousGeometry, _previousContentScale, true); }
    void _redo() override { _setGeometryAndContentScale(_newGeometry, _newContentScale, false); }

private:
    void _setGeometryAndContentScale(const QRectF& geometry, double contentScale, bool isUndo);

    QString _systemViewUuid;
    QString _instanceUuid;
    QRectF _previousGeometry;
    QRectF _newGeometry;
    double _previousContentScale;
    double _newContentScale;
    SystemViewCommandLookup::FollowingGeometries _following;
};

// All instances of a multiple command belong to the view of the first one; null instances and
// instances already showing the values given are left out.
class UpdateMultipleInstancesGeometryCommand : public SystemDocumentUndoCommand
{
public:
    UpdateMultipleInstancesGeometryCommand(const QList<std::pair<SystemViewBaseInstance*, QRectF>>& geometries,
                                           bool valueIsNew, QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _performAction(true); }
    void _redo() override { _performAction(false); }

private:
    void _performAction(bool isUndo);

    QString _systemViewUuid;
    QList<std::pair<QString, std::pair<QRectF, QRectF>>> _geometries;
    SystemViewCommandLookup::FollowingGeometries _following;
};

// Geometry and one number (z, or content scale) of several instances.
class BaseUpdateMultipleInstancesGeometryAndValueCommand : public SystemDocumentUndoCommand
{
public:
    using Values = QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>>;

protected:
    BaseUpdateMultipleInstancesGeometryAndValueCommand(const Values& values, bool valueIsNew, bool valueIsZ,
                                                       QUndoCommand* parent);

    void _undo() override { _performAction(true); }
    void _redo() override { _performAction(false); }

private:
    void _performAction(bool isUndo);

    bool _valueIsZ;
    QString _systemViewUuid;
    QList<std::pair<QString, std::pair<std::pair<QRectF, QRectF>, std::pair<double, double>>>> _geometries;
    SystemViewCommandLookup::FollowingGeometries _following;
};

class UpdateMultipleInstancesGeometryAndZCommand : public BaseUpdateMultipleInstancesGeometryAndValueCommand
{
public:
    UpdateMultipleInstancesGeometryAndZCommand(const Values& geometries, bool valueIsNew, QUndoCommand* parent = nullptr)
        : BaseUpdateMultipleInstancesGeometryAndValueCommand(geometries, valueIsNew, true, parent)
    {
    }
};

class UpdateMultipleInstancesGeometryAndContentScaleCommand : public BaseUpdateMultipleInstancesGeometryAndValueCommand
{
public:
    UpdateMultipleInstancesGeometryAndContentScaleCommand(const Values& geometries, bool valueIsNew,
                                                          QUndoCommand* parent = nullptr)
        : BaseUpdateMultipleInstancesGeometryAndValueCommand(geometries, valueIsNew, false, parent)
    {
    }
};
