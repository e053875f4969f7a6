#pragma once

// Commands that put new instances into a system view, in a parent group or at the view's root:
// one instance of a library class, several instances read from JSON (pasting), and the closing
// step of a paste. Redo creates, undo deletes what was created and puts back the rectangles of
// the instances around that the creation had moved or resized.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <utility>

#include "global/arbeloenums.h"
#include "undoredo/undoredo.h"

class BaseArbeloSystemViewPlugin;
class Class;
class SystemDocument;
class SystemView;
class SystemViewBaseGroupInstance;
class SystemViewBaseInstance;

class BaseCreateOneOrModeInstancesInParentCommand : public SystemDocumentUndoCommand
{
protected:
    // An empty parent is the view's root.
    BaseCreateOneOrModeInstancesInParentCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                const QPointF& position, QUndoCommand* parent);

    void _undo() override;
    void _redo() override;
    // Deletes what the last redo made; false, deleting nothing, when the view refuses to delete
    // one of them (an agent that runs).
    virtual bool _performDelete(SystemDocument* document, SystemView* view) = 0;
    virtual bool _performCreate(SystemDocument* document, SystemView* view, SystemViewBaseGroupInstance* parentGroup) = 0;

    QString _systemViewUuid;
    QString _parentUuid;
    QPointF _position;
    bool _created = false;
    QList<std::pair<QString, QRectF>> _geometryBackup;
};

// One instance, placed at the position with the alignment given (top left by default).
class BaseCreateSingleRootInstanceCommand : public BaseCreateOneOrModeInstancesInParentCommand
{
public:
    // The uuid of the instance made by the first redo (empty until then, or when it failed). The
    // handle stays valid after the stack dropped the command.
    QString instanceUuid() const { return *_instanceUuid; }
    std::shared_ptr<const QString> instanceUuidHandle() const { return _instanceUuid; }
    void setnotifyAllLinksReady(bool value) { _notifyAllLinksReady = value; }
    // A new instance of the root placed where it would cover another, or stick out of that area
    // (the visible part of the view), at its size once made, is moved by the first redo to the
    // nearest clear place inside the area (SystemViewBaseGroupInstance::clearPositionInside);
    // when the area has none, it stays where it was asked for, moved just enough to lie inside the
    // area when it fits there. Later redos put it at the same place.
    void setfreeSpaceArea(const QRectF& area) { _freeSpaceArea = area; }
    // A new instance of the root made at a point (a drop) that would stick out of that area (the
    // visible part of the view) is moved by the first redo just enough to lie inside it (its top
    // left inside when it is larger); later redos put it at the same place.
    void setkeepInsideArea(const QRectF& area) { _keepInsideArea = area; }

protected:
    BaseCreateSingleRootInstanceCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                        const QPointF& position, Qt::AlignmentFlag verticalAlignment,
                                        Qt::AlignmentFlag horizontalAlignment, QUndoCommand* parent);

    bool _performDelete(SystemDocument* document, SystemView* view) override;
    bool _performCreate(SystemDocument* document, SystemView* view, SystemViewBaseGroupInstance* parentGroup) override;
    virtual SystemViewBaseInstance* _createInstance(SystemDocument* document, SystemView* view,
                                                    const QString& wishedUuid) = 0;

    Qt::AlignmentFlag _verticalAlignment;
    Qt::AlignmentFlag _horizontalAlignment;
    std::shared_ptr<QString> _instanceUuid = std::make_shared<QString>();
    bool _notifyAllLinksReady = true;
    QRectF _freeSpaceArea;
    QRectF _keepInsideArea;
};

class CreateInstanceFromClassCommand : public BaseCreateSingleRootInstanceCommand
{
public:
    // The colour and icon are kept as the instance's own only when they differ from the class's.
    CreateInstanceFromClassCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
                                   bool centerInstance, Class* classObject, SystemDocumentColor::Value color,
                                   SystemDocumentIcon::Value icon, const QString& name, bool isAgent,
                                   QUndoCommand* parent = nullptr);

protected:
    SystemViewBaseInstance* _createInstance(SystemDocument* document, SystemView* view,
                                            const QString& wishedUuid) override;

private:
    QString _classUuid;
    QString _name;
    bool _isAgent;
    bool _colorGiven;
    SystemDocumentColor::Value _color;
    bool _iconGiven;
    SystemDocumentIcon::Value _icon;
};

// An instance made by a system-view plug-in: an instance of a class plug-in's class, or a tool
// instance with the plug-in's default data or the data given.
class CreateInstanceFromPluginCommand : public BaseCreateSingleRootInstanceCommand
{
public:
    CreateInstanceFromPluginCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
                                    bool centerInstance, BaseArbeloSystemViewPlugin* plugin, bool useDefaultData,
                                    const QJsonObject& data, QUndoCommand* parent = nullptr);
    CreateInstanceFromPluginCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
                                    Qt::AlignmentFlag verticalAlignment, Qt::AlignmentFlag horizontalAlignment,
                                    BaseArbeloSystemViewPlugin* plugin, bool useDefaultData, const QJsonObject& data,
                                    QUndoCommand* parent = nullptr);

protected:
    SystemViewBaseInstance* _createInstance(SystemDocument* document, SystemView* view,
                                            const QString& wishedUuid) override;
    // The plug-in of the command, or null after a warning.
    BaseArbeloSystemViewPlugin* _plugin() const;

    QString _pluginUuid;
    bool _useDefaultData;
    QJsonObject _data;
};

// The same, then the plug-in opens the dropped URLs with the new instance (at every redo).
class CreateInstanceFromPluginWithUrlCommand : public CreateInstanceFromPluginCommand
{
public:
    CreateInstanceFromPluginWithUrlCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                           const QPointF& position, Qt::AlignmentFlag verticalAlignment,
                                           Qt::AlignmentFlag horizontalAlignment, BaseArbeloSystemViewPlugin* plugin,
                                           bool useDefaultData, const QList<QUrl>& urls, QUndoCommand* parent = nullptr);

protected:
    SystemViewBaseInstance* _createInstance(SystemDocument* document, SystemView* view,
                                            const QString& wishedUuid) override;

private:
    QList<QUrl> _urls;
};

// Several instances, keeping their relative layout.
class BaseCreateMultipleRootInstancesCommand : public BaseCreateOneOrModeInstancesInParentCommand
{
public:
    QStringList instancesUuids() const { return *_instancesUuids; }
    std::shared_ptr<const QStringList> instancesUuidsHandle() const { return _instancesUuids; }
    QRectF geometry() const { return _geometry; }
    void setnotifyAllLinksReady(bool value) { _notifyAllLinksReady = value; }

protected:
    BaseCreateMultipleRootInstancesCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                           const QPointF& position, QUndoCommand* parent);

    bool _performDelete(SystemDocument* document, SystemView* view) override;
    bool _performCreate(SystemDocument* document, SystemView* view, SystemViewBaseGroupInstance* parentGroup) override;
    virtual QList<SystemViewBaseInstance*> _createInstances(SystemDocument* document, SystemView* view) = 0;

    std::shared_ptr<QStringList> _instancesUuids = std::make_shared<QStringList>();
    QRectF _geometry;
    bool _notifyAllLinksReady = true;
};

// The instances of a JSON array (objects as a view's "children" hold them); elements that are
// not objects are skipped, invalid objects are reported and skipped.
class CreateInstancesFromJsonCommand : public BaseCreateMultipleRootInstancesCommand
{
public:
    CreateInstancesFromJsonCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
                                   const QJsonArray& instances, bool notifyAllLinksReady,
                                   QUndoCommand* parent = nullptr);

protected:
    QList<SystemViewBaseInstance*> _createInstances(SystemDocument* document, SystemView* view) override;

private:
    QJsonArray _instances;
};

// Tells each pasted instance, once its links exist, that its links are complete.
class PostPasteInstancesCommand : public SystemDocumentUndoCommand
{
public:
    PostPasteInstancesCommand(SystemView* view, const QStringList& uuids, QUndoCommand* parent = nullptr);

protected:
    void _undo() override {}
    void _redo() override;

private:
    QString _systemViewUuid;
    QStringList _uuids;
};
