#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "document/system/systemviewbaseinstance.h"
#include "global/arbeloenums.h"
#include "undoredo/undoredo.h"

class SystemViewBaseInstance;
class SystemViewIO;
class SystemViewToolInstance;

// Where an instance and each of its descendants sat: z, place in the parent's list of children
// (the drawing order of equal z) and in the creation order (the order they are saved in). Restored
// on the tree an undo brings back, so that it is in every way the one deleted.
struct InstancePlace {
    QString uuid;
    double z = 0.0;
    qsizetype index = -1;
    quint64 creationIndex = 0;

    // The instance first, then its descendants depth first, children in their order.
    static QList<InstancePlace> of(SystemViewBaseInstance* instance);
    static void restore(SystemViewBaseInstance* instance, const QList<InstancePlace>& places);
};

// Deletes an instance with its descendants (and, through the view, the links touching them);
// undo re-creates them from the JSON taken when the command was built, under the same uuids. The
// handler deletes the links with their own commands before pushing this one, so that undo brings
// the links back after the instance.
class DeleteInstanceCommand : public SystemDocumentUndoCommand
{
public:
    explicit DeleteInstanceCommand(SystemViewBaseInstance* instance, QUndoCommand* parent = nullptr);
    ~DeleteInstanceCommand() override;

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _systemViewUuid;
    QString _parentUuid;
    QString _instanceUuid;
    double _z;
    QJsonObject _snapshot;
    QList<InstancePlace> _places;
};

// Replaces a class instance used as a group by a container that receives its children (with
// their uuids); undo deletes the container and brings the class instance back. Obsolete when the
// instance is not a class instance. Links are the handler's business.
class ConvertInstanceIntoContainerCommand : public SystemDocumentUndoCommand
{
public:
    explicit ConvertInstanceIntoContainerCommand(SystemViewBaseInstance* instance, QUndoCommand* parent = nullptr);
    ~ConvertInstanceIntoContainerCommand() override;

    // The container made by the last redo; empty before.
    QString containerUuid() const { return _containerUuid; }

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _systemViewUuid;
    QString _parentUuid;
    QString _instanceUuid;
    QString _containerUuid;
    QString _name;
    SystemDocumentColor::Value _fillColor = SystemDocumentColor::Value(0);
    double _fillOpacity = 0.08;
    QSizeF _size;
    double _z = 0.0;
    double _contentScale = 1.0;
    QJsonObject _snapshot;
    QList<InstancePlace> _places;
    bool _hasChildren = false;
    QPointF _position;
    QPointF _childrenOrigin;
};

// Removes one input or output of a tool through its controller and gives the tool the data that
// goes without it; undo puts the IO back at its index among the tool's IOs of its kind, with the
// former data. Links are the handler's business (the same undo step deletes them first).
class DeleteToolInstanceSystemViewIO : public SystemDocumentUndoCommand
{
public:
    DeleteToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewIO* io, const QJsonObject& newData,
                                   qint64 index, QUndoCommand* parent = nullptr);
    ~DeleteToolInstanceSystemViewIO() override;

protected:
    void _undo() override { _performAction(true); }
    void _redo() override { _performAction(false); }

private:
    void _performAction(bool undo);

    QString _systemViewUuid;
    QString _instanceUuid;
    IOType::Value _ioType;
    SystemViewIOSubType::Value _ioSubType;
    QString _ioName;
    IOValueType::Value _ioValueType;
    long long _index;
    QJsonObject _previousData;
    QJsonObject _newData;
};
