/*
 * Undoable creation of instances in a system view, from a class, a plug-in, plug-in urls or JSON.
 * A shared redo finds the view and parent group again by uuid, lets a subclass build and insert
 * the instances, and remembers which geometries around the parent group that changed; undo deletes
 * the instances and then puts those geometries back. The middle layer does the placing,
 * registering and deleting for one or for several instances, while the concrete commands mostly
 * supply the unplaced instances. Commands hold uuids instead of instance pointers, because an undo
 * destroys the instance and a redo builds another object.
 */
#include "undoredo/systemdocument/systemview/instancecreationcommands.h"

#include <algorithm>
#include <QtDebug>

#include "document/format/systemdocumenthelpers.h"
#include "document/jsondocumenterror.h"
#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"

namespace Lookup = SystemViewCommandLookup;

namespace {
// Moves an instance and announces the move as one geometry change.
void creationSetPosition(SystemViewBaseInstance* instance, double x, double y)
{
    // A false result ends the call before any signal, so listeners see a started/finished pair
    // only around a real announcement of geometry.
    if (!instance->_setPosition(x, y))
        return;
    Q_EMIT instance->geometryChangesStarted();
    Q_EMIT instance->geometryChanged(instance->geometry());
    Q_EMIT instance->geometryChangesFinished();
}

// The parent group named by uuid (the root for an empty uuid); false after a warning when it is
// gone or is not a group.
bool creationParent(SystemView* view, const QString& viewUuid, const QString& parentUuid,
                    SystemViewBaseGroupInstance*& parentGroup)
{
    // The out parameter is null both for the root and for a failure, so callers must test the
    // returned bool and not the pointer.
    parentGroup = nullptr;
    if (parentUuid.isEmpty())
        return true;
    // The cast gives null for an unknown uuid as well as for an instance that is no group, so one
    // test covers both cases.
    parentGroup = qobject_cast<SystemViewBaseGroupInstance*>(view->getInstanceByUuid(parentUuid));
    if (!parentGroup)
        qWarning() << "Instance" << parentUuid << "does not exist in SystemView" << viewUuid;
    return parentGroup != nullptr;
}
} // namespace

// A parent that is null or the view's root leaves _parentUuid empty, which creationParent later
// turns into a null group. In the creation code below, a null parentGroup therefore means the root
// and not an error.
BaseCreateOneOrModeInstancesInParentCommand::BaseCreateOneOrModeInstancesInParentCommand(
    SystemView* view, SystemViewBaseGroupInstance* parentGroup, const QPointF& position, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _position(position)
{
    Q_ASSERT_X(view, "BaseCreateOneOrModeInstancesInParentCommand", "systemView");
    _systemViewUuid = view->uuid();
    // The root of a view has no uuid of its own.
    if (parentGroup && parentGroup != view->rootInstance())
        _parentUuid = parentGroup->uuid();
}

// The order matters: resolve view and parent, take the snapshot, create, then compare. A snapshot
// taken after _performCreate would already hold the grown rectangles, and undo would have nothing
// to return to.
void BaseCreateOneOrModeInstancesInParentCommand::_redo()
{
    // Cleared before anything can fail, so that an undo following a failed redo returns at once
    // and does not delete instances or restore geometries.
    _created = false;
    SystemDocument* document = Lookup::document();
    SystemView* view = document ? Lookup::view(_systemViewUuid) : nullptr;
    SystemViewBaseGroupInstance* parentGroup = nullptr;
    if (!view || !creationParent(view, _systemViewUuid, _parentUuid, parentGroup)) {
        _giveUp();
        return;
    }
    Lookup::GeometrySnapshot snapshot;
    // Only the first redo into a real group records geometries. Later redos start from the state
    // that undo restored and reuse the first backup; creation directly in the root records none.
    const bool record = parentGroup && isFirstRedo();
    if (record)
        snapshot.take(parentGroup);
    if (!_performCreate(document, view, parentGroup)) {
        _giveUp();
        return;
    }
    _created = true;
    if (record && !snapshot.isEmpty())
        _geometryBackup = snapshot.changed();
}

// Deletes first and restores the recorded rectangles afterwards, so that whatever the deletion
// does to the surrounding groups is overwritten by the former geometry.
void BaseCreateOneOrModeInstancesInParentCommand::_undo()
{
    if (!_created)
        return;
    SystemDocument* document = Lookup::document();
    SystemView* view = document ? Lookup::view(_systemViewUuid) : nullptr;
    if (!view) {
        _giveUp();
        return;
    }
    // What cannot be taken back is no step of the history: redone, it would be made a second time.
    if (!_performDelete(document, view)) {
        _giveUp();
        return;
    }
    Lookup::restoreGeometries(view, _systemViewUuid, _geometryBackup);
}

// --- One instance ---------------------------------------------------------------------------------

BaseCreateSingleRootInstanceCommand::BaseCreateSingleRootInstanceCommand(SystemView* view,
                                                                         SystemViewBaseGroupInstance* parentGroup,
                                                                         const QPointF& position,
                                                                         Qt::AlignmentFlag verticalAlignment,
                                                                         Qt::AlignmentFlag horizontalAlignment,
                                                                         QUndoCommand* parent)
    : BaseCreateOneOrModeInstancesInParentCommand(view, parentGroup, position, parent)
    , _verticalAlignment(verticalAlignment)
    , _horizontalAlignment(horizontalAlignment)
{
}

// An instance that no longer exists, or that never got a uuid, counts as deleted, so undo goes on
// to restore the geometries. Only a refusal by deleteInstance makes this false, and then _undo
// gives up.
bool BaseCreateSingleRootInstanceCommand::_performDelete(SystemDocument*, SystemView* view)
{
    SystemViewBaseInstance* instance = _instanceUuid->isEmpty() ? nullptr : view->getInstanceByUuid(*_instanceUuid);
    return !instance || view->deleteInstance(instance);
}

// Builds the instance, works out its top left corner from its size and the alignment, then
// registers it, inserts it and finishes it. The instance must exist before the position can be
// computed, because the alignment and both area rules need its width and height. A false return
// tells _redo to give up.
bool BaseCreateSingleRootInstanceCommand::_performCreate(SystemDocument* document, SystemView* view,
                                                         SystemViewBaseGroupInstance* parentGroup)
{
    SystemViewBaseInstance* instance = _createInstance(document, view, *_instanceUuid);
    if (!instance)
        return false;
    // Later redos ask for the same uuid, so that later commands naming the instance find it again.
    if (_instanceUuid->isEmpty())
        *_instanceUuid = instance->uuid();
    creationSetPosition(instance, 0, 0);

    // The content of a group is drawn at the group's content scale, so the alignment must use the
    // scaled size. For example, a 100 x 40 instance in a group with scale 0.5 counts as 50 x 20;
    // centred on (200, 100), its corner becomes (175, 90).
    const double scale = parentGroup ? parentGroup->contentScale() : 1.0;
    const double width = instance->width() * scale;
    const double height = instance->height() * scale;
    double x = _position.x();
    double y = _position.y();
    // _position is the point that the alignment refers to: centre subtracts half the size, right
    // or bottom the whole size, and other flags take the point as the left or top edge.
    if (_horizontalAlignment == Qt::AlignHCenter)
        x -= 0.5 * width;
    else if (_horizontalAlignment == Qt::AlignRight)
        x -= width;
    if (_verticalAlignment == Qt::AlignVCenter)
        y -= 0.5 * height;
    else if (_verticalAlignment == Qt::AlignBottom)
        y -= height;
    if (!parentGroup && !_freeSpaceArea.isEmpty()) {
        // Clear of the others where the area has room; else where it was asked for, inside the area
        // when it fits there.
        const std::optional<QPointF> clear =
            view->rootInstance()->clearPositionInside(QSizeF(width, height), QPointF(x, y), _freeSpaceArea, instance);
        // The search result replaces the aligned position completely. Without one, the aligned
        // position stays, and it is only clamped below if the instance fits the area in both
        // directions.
        if (clear) {
            x = clear->x();
            y = clear->y();
        } else if (width <= _freeSpaceArea.width() && height <= _freeSpaceArea.height()) {
            // std::clamp needs a lower bound that is not above the upper one, which the size test
            // just before guarantees. With an area from 0 to 300 and a width of 100, an x of 250
            // becomes 200.
            x = std::clamp(x, _freeSpaceArea.left(), _freeSpaceArea.right() - width);
            y = std::clamp(y, _freeSpaceArea.top(), _freeSpaceArea.bottom() - height);
        }
        // The search is done once and its result frozen: the corner found becomes _position, the
        // alignment becomes top left so that no size is subtracted again, and the emptied area
        // skips this block. A later redo thus returns to the same place even if the surroundings
        // would now give another one.
        _position = QPointF(x, y);
        _verticalAlignment = Qt::AlignTop;
        _horizontalAlignment = Qt::AlignLeft;
        _freeSpaceArea = QRectF();
    }
    if (!parentGroup && !_keepInsideArea.isEmpty()) {
        // The upper bound is applied first and the lower one last, so an instance larger than the
        // area sticks to its left or top edge. With an area from 0 to 300, a width of 400 and x =
        // 50, min gives -100 and max brings it to 0. This also runs on the result of the free
        // space search when both areas are set.
        x = std::max(_keepInsideArea.left(), std::min(x, _keepInsideArea.right() - width));
        y = std::max(_keepInsideArea.top(), std::min(y, _keepInsideArea.bottom() - height));
        // Frozen in the same way as after the free space search, so that a redo uses this corner
        // directly.
        _position = QPointF(x, y);
        _verticalAlignment = Qt::AlignTop;
        _horizontalAlignment = Qt::AlignLeft;
        _keepInsideArea = QRectF();
    }

    // Registration comes before insertion, so a refused insertion has to be rolled back below.
    view->_registerInstance(instance);
    const bool added = parentGroup ? parentGroup->addInstanceAt(instance, QPointF(x, y))
                                   : view->rootInstance()->addInstance(instance);
    if (!added) {
        // The group refused it (a group that cannot hold instances): nothing is left behind.
        qWarning() << "Instance" << instance->uuid() << "can not be added to" << (parentGroup ? _parentUuid : QStringLiteral("the root"))
                   << "in SystemView" << _systemViewUuid;
        // The instance was not taken over by a group, so it is still this method's to destroy. It
        // has to leave the view's registry first, or the view would keep a pointer to a deleted
        // object.
        view->_unregisterInstance(instance);
        delete instance;
        return false;
    }
    // addInstance on the root takes no position, so the move from the origin follows here; a group
    // has already received the position through addInstanceAt.
    if (!parentGroup)
        creationSetPosition(instance, x, y);
    // Told that it is complete; the records of agents it remembers are bound to the document's hosts.
    SystemDocumentHelpers::systemViewInstanceParsingPostProcessing(document, instance, _notifyAllLinksReady);
    return true;
}

CreateInstanceFromClassCommand::CreateInstanceFromClassCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                               const QPointF& position, bool centerInstance,
                                                               Class* classObject, SystemDocumentColor::Value color,
                                                               SystemDocumentIcon::Value icon, const QString& name,
                                                               bool isAgent, QUndoCommand* parent)
    : BaseCreateSingleRootInstanceCommand(view, parentGroup, position, centerInstance ? Qt::AlignVCenter : Qt::AlignTop,
                                          centerInstance ? Qt::AlignHCenter : Qt::AlignLeft, parent)
    , _name(name)
    , _isAgent(isAgent)
    , _color(color)
    , _icon(icon)
{
    Q_ASSERT_X(classObject, "CreateInstanceFromClassCommand", "classObject");
    _classUuid = classObject->uuid();
    // Compared once, at construction. A colour or icon equal to the class's own is not set on the
    // instance, which then has no explicit value and goes on following the class. Asking for GREY
    // on a GREY class leaves the flag false; any other colour sets it.
    _colorGiven = color != classObject->color();
    _iconGiven = icon != classObject->icon();
    if (_classUuid.isEmpty())
        setObsolete(true);
}

// The class is looked up again at each creation, since it may have left the library after the
// command was made. A null return makes _performCreate fail before anything is registered.
SystemViewBaseInstance* CreateInstanceFromClassCommand::_createInstance(SystemDocument* document, SystemView* view,
                                                                        const QString& wishedUuid)
{
    Q_ASSERT_X(document, "_createInstance", "document");
    Q_ASSERT_X(view, "_createInstance", "systemView");
    Class* classObject = document->library()->getClassWithUUID(_classUuid);
    if (!classObject) {
        qWarning() << "Failed to create instance - class" << _classUuid << "does not exist";
        return nullptr;
    }
    SystemViewClassInstance* instance = view->createInstanceFromClass(document, classObject, true, wishedUuid, true, _name);
    if (!instance) {
        qWarning() << "Failed to create instance with class" << _classUuid;
        return nullptr;
    }
    // The requested agent flag is applied only if the class lets its instances change it;
    // otherwise the instance keeps the flag it was created with.
    if (classObject->instanceCanChangeIsAgent())
        instance->setisAgent(_isAgent);
    if (_colorGiven)
        instance->setcolor(_color);
    if (_iconGiven)
        instance->seticon(_icon);
    return instance;
}

// --- Instances made by plug-ins ------------------------------------------------------------------

CreateInstanceFromPluginCommand::CreateInstanceFromPluginCommand(SystemView* view,
                                                                 SystemViewBaseGroupInstance* parentGroup,
                                                                 const QPointF& position, bool centerInstance,
                                                                 BaseArbeloSystemViewPlugin* plugin,
                                                                 bool useDefaultData, const QJsonObject& data,
                                                                 QUndoCommand* parent)
    : CreateInstanceFromPluginCommand(view, parentGroup, position, centerInstance ? Qt::AlignVCenter : Qt::AlignTop,
                                      centerInstance ? Qt::AlignHCenter : Qt::AlignLeft, plugin, useDefaultData, data,
                                      parent)
{
}

// Only the plug-in's uuid is kept, and _plugin() resolves it at creation time. A null plug-in or
// one with an empty uuid could not be found again, so the command is marked obsolete.
CreateInstanceFromPluginCommand::CreateInstanceFromPluginCommand(
    SystemView* view, SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
    Qt::AlignmentFlag verticalAlignment, Qt::AlignmentFlag horizontalAlignment, BaseArbeloSystemViewPlugin* plugin,
    bool useDefaultData, const QJsonObject& data, QUndoCommand* parent)
    : BaseCreateSingleRootInstanceCommand(view, parentGroup, position, verticalAlignment, horizontalAlignment, parent)
    , _useDefaultData(useDefaultData)
    , _data(data)
{
    Q_ASSERT_X(plugin, "CreateInstanceFromPluginCommand", "plugin");
    _pluginUuid = plugin ? plugin->uuid() : QString();
    if (_pluginUuid.isEmpty())
        setObsolete(true);
}

BaseArbeloSystemViewPlugin* CreateInstanceFromPluginCommand::_plugin() const
{
    BaseArbeloSystemViewPlugin* plugin = PluginManager::instance()->getSystemViewPlugin(_pluginUuid);
    if (!plugin)
        qWarning() << "Failed to create instance - plugin" << _pluginUuid << "does not exist";
    return plugin;
}

// Returns null both for a plug-in that is not found and for one from which the view can make no
// instance. _performCreate treats the two alike and only the warnings differ.
SystemViewBaseInstance* CreateInstanceFromPluginCommand::_createInstance(SystemDocument* document, SystemView* view,
                                                                         const QString& wishedUuid)
{
    Q_ASSERT_X(document, "_createInstance", "document");
    Q_ASSERT_X(view, "_createInstance", "systemView");
    BaseArbeloSystemViewPlugin* plugin = _plugin();
    if (!plugin)
        return nullptr;
    SystemViewBaseInstance* instance = view->createInstanceFromPlugin(document, plugin, wishedUuid, _useDefaultData, _data);
    if (!instance)
        qWarning() << "Failed to create instance - unsupported plugin " << plugin->uuid() << "(" << plugin->name() << ")";
    return instance;
}

CreateInstanceFromPluginWithUrlCommand::CreateInstanceFromPluginWithUrlCommand(
    SystemView* view, SystemViewBaseGroupInstance* parentGroup, const QPointF& position,
    Qt::AlignmentFlag verticalAlignment, Qt::AlignmentFlag horizontalAlignment, BaseArbeloSystemViewPlugin* plugin,
    bool useDefaultData, const QList<QUrl>& urls, QUndoCommand* parent)
    : CreateInstanceFromPluginCommand(view, parentGroup, position, verticalAlignment, horizontalAlignment, plugin,
                                      useDefaultData, QJsonObject(), parent)
    , _urls(urls)
{
}

SystemViewBaseInstance* CreateInstanceFromPluginWithUrlCommand::_createInstance(SystemDocument* document,
                                                                                SystemView* view,
                                                                                const QString& wishedUuid)
{
    // The urls are opened before _performCreate measures and places the instance, so a size that
    // the plug-in sets meanwhile counts in the alignment. The plug-in sees an instance that this
    // command has not yet registered or put in a group. Each redo builds a new instance and so
    // opens the urls again.
    SystemViewBaseInstance* instance = CreateInstanceFromPluginCommand::_createInstance(document, view, wishedUuid);
    if (instance && !_urls.isEmpty()) {
        if (BaseArbeloSystemViewPlugin* plugin = _plugin())
            plugin->openUrls(instance, _urls);
    }
    return instance;
}

// --- Several instances ----------------------------------------------------------------------------

BaseCreateMultipleRootInstancesCommand::BaseCreateMultipleRootInstancesCommand(SystemView* view,
                                                                               SystemViewBaseGroupInstance* parentGroup,
                                                                               const QPointF& position,
                                                                               QUndoCommand* parent)
    : BaseCreateOneOrModeInstancesInParentCommand(view, parentGroup, position, parent)
{
}

// All or nothing: the view is asked about the whole list before the first deletion, so a refusal
// leaves all the instances in place and _undo gives up. Instances that are already gone are left
// out of the question.
bool BaseCreateMultipleRootInstancesCommand::_performDelete(SystemDocument*, SystemView* view)
{
    QList<SystemViewBaseInstance*> instances;
    for (const QString& uuid : *_instancesUuids) {
        if (SystemViewBaseInstance* instance = Lookup::instance(view, _systemViewUuid, uuid))
            instances << instance;
    }
    if (!view->canDeleteInstances(instances)) {
        qWarning() << "Can not delete instances" << *_instancesUuids;
        return false;
    }
    for (SystemViewBaseInstance* instance : instances)
        view->deleteInstance(instance);
    return true;
}

// Fails only if not a single instance could be made. The instances are registered together and
// inserted together at _position, without the alignment and area rules that apply to a single
// instance.
bool BaseCreateMultipleRootInstancesCommand::_performCreate(SystemDocument* document, SystemView* view,
                                                            SystemViewBaseGroupInstance* parentGroup)
{
    const QList<SystemViewBaseInstance*> instances = _createInstances(document, view);
    if (instances.isEmpty())
        return false;
    // Rebuilt at each successful creation, so that the next undo looks for the instances of the
    // latest run and not for those of an earlier one.
    _instancesUuids->clear();
    view->_registerInstances(instances);
    (parentGroup ? parentGroup : view->rootInstance())->addInstancesAt(instances, _position);
    QRectF geometry;
    // Runs after the insertion, so the rectangles read are the final ones and each instance is
    // finished with its companions already in the view. Uniting with the initial null rectangle
    // gives the first geometry; (0, 0, 100, 50) and (150, 20, 50, 80) then give (0, 0, 200, 100).
    for (SystemViewBaseInstance* instance : instances) {
        _instancesUuids->append(instance->uuid());
        geometry = geometry.united(instance->geometry());
        SystemDocumentHelpers::systemViewInstanceParsingPostProcessing(document, instance, _notifyAllLinksReady);
    }
    _geometry = geometry;
    return true;
}

CreateInstancesFromJsonCommand::CreateInstancesFromJsonCommand(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                               const QPointF& position, const QJsonArray& instances,
                                                               bool notifyAllLinksReady, QUndoCommand* parent)
    : BaseCreateMultipleRootInstancesCommand(view, parentGroup, position, parent)
    , _instances(instances)
{
    // A member of a base class cannot stand in the initialiser list, hence the assignment here.
    // _performCreate hands the flag to the post-processing of each instance.
    _notifyAllLinksReady = notifyAllLinksReady;
    if (_instances.isEmpty())
        setObsolete(true);
}

// One bad entry does not stop the others: a value that is no object is skipped silently, and an
// object that yields no instance is skipped with its errors logged. Three entries with one invalid
// give two instances; an empty result makes _performCreate fail.
QList<SystemViewBaseInstance*> CreateInstancesFromJsonCommand::_createInstances(SystemDocument* document,
                                                                                SystemView* view)
{
    Q_ASSERT_X(document, "_createInstances", "document");
    Q_ASSERT_X(view, "_createInstances", "systemView");
    QList<SystemViewBaseInstance*> created;
    for (const QJsonValue& value : _instances) {
        if (!value.isObject())
            continue;
        // Declared inside the loop so that the warnings below show only the errors of the current
        // entry.
        QList<JsonDocumentError> errors;
        if (SystemViewBaseInstance* instance = view->createInstanceFromJson(document, value.toObject(), &errors, QString())) {
            created.append(instance);
            continue;
        }
        qWarning() << "Failed to create instance - invalid JSON";
        for (const JsonDocumentError& error : errors)
            qWarning() << error.message();
    }
    return created;
}

PostPasteInstancesCommand::PostPasteInstancesCommand(SystemView* view, const QStringList& uuids, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _uuids(uuids)
{
    Q_ASSERT_X(view, "PostPasteInstancesCommand", "systemView");
    _systemViewUuid = view->uuid();
    if (_uuids.isEmpty())
        setObsolete(true);
}

// Tells the listed instances that all links are ready. It finds them by uuid, so they must already
// be in the view when this runs. Missing instances are passed over, while a missing view makes the
// command give up.
void PostPasteInstancesCommand::_redo()
{
    SystemView* view = Lookup::view(_systemViewUuid);
    if (!view) {
        _giveUp();
        return;
    }
    for (const QString& uuid : _uuids) {
        if (SystemViewBaseInstance* instance = Lookup::instance(view, _systemViewUuid, uuid))
            instance->onAllLinksReady();
    }
}
