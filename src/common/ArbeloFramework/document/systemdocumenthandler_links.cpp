// The document handler's edits of links and the deletion of instances. Every change becomes undo
// commands, grouped in one macro when a request needs several.
#include <QtDebug>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_edits.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/pluginmanager.h"
#include "document/system/systemviewtoolinstance.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"
#include "undoredo/systemdocument/systemview/instancedeletioncommands.h"
#include "undoredo/systemdocument/systemview/instancemovecommands.h"
#include "undoredo/systemdocument/systemview/linkcommands.h"
#include "undoredo/systemdocument/systemview/systemviewlookup.h"
#include "undoredo/undoredo.h"

using SystemDocumentHandlerEdits::LazyMacro;

namespace {
// Whether an existing link of a wildcard IO may stay beside a new one, from the value types of
// their far ends: impulsions and triggers gather, other types keep one link each.
bool s_checkIOsCompatibilityForWildcardLink(IOValueType::Value existing, IOValueType::Value added)
{
    // Examples: an existing IMPULSION link stays beside a new TRIGGER one, and links of two
    // different types stay together. Two far ends of the same type that is not a pulse give false,
    // and the older link goes.
    const auto isPulse = [](IOValueType::Value type) {
        return type == IOValueType::TRIGGER || type == IOValueType::IMPULSION;
    };
    if (isPulse(existing) && isPulse(added))
        return true;
    return existing != added;
}

// The links of a wildcard IO that a new link whose far end has the given value type replaces.
void linksDeleteReplacedOnWildcard(SystemDocumentHandler* handler, SystemView* view, SystemViewBaseIO* io,
                                   IOValueType::Value farEndType)
{
    // The local list is a copy, so deleting links from the view does not disturb the loops below.
    const QList<SystemViewLink*> links = view->getLinksForInstanceIO(io);
    if (io->valueType() == IOValueType::WILDCARD_SINGLE_MAPPING) {
        // A single-mapping wildcard keeps no former link, whatever the types. Deletion runs from
        // last to first, so an undo, which takes the commands backwards, restores the first link
        // first.
        for (qsizetype i = links.size() - 1; i >= 0; --i) {
            if (links.at(i))
                handler->_deleteLink(links.at(i));
        }
        return;
    }
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        SystemViewLink* link = links.at(i);
        if (!link)
            continue;
        // The IO may be at either end of its links, so the type compared is that of the opposite
        // end. A link without that opposite IO is left alone.
        if (link->sourceIO() == io && link->destinationIO()
            && !s_checkIOsCompatibilityForWildcardLink(link->destinationIO()->valueType(), farEndType)) {
            handler->_deleteLink(link);
        } else if (link->destinationIO() == io && link->sourceIO()
                   && !s_checkIOsCompatibilityForWildcardLink(link->sourceIO()->valueType(), farEndType)) {
            handler->_deleteLink(link);
        }
    }
}

QJsonObject linksToolData(SystemViewBaseInstance* instance)
{
    // Only the two kinds of tool carry data. Other instances give an empty object, which compares
    // equal before and after a link goes.
    if (auto* tool = qobject_cast<SystemViewToolInstance*>(instance))
        return tool->data();
    if (auto* groupTool = qobject_cast<SystemViewGroupToolInstance*>(instance))
        return groupTool->data();
    return {};
}

bool linksIsWildcard(IOValueType::Value type)
{
    return type == IOValueType::WILDCARD || type == IOValueType::WILDCARD_SINGLE_MAPPING;
}

} // namespace

// --- Links --------------------------------------------------------------------------------------

void SystemDocumentHandler::createLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                       SystemViewBaseInstance* instance2, SystemViewBaseIO* io2)
{
    Q_ASSERT(instance1 && io1 && instance2 && io2);
    SystemView* view = SystemViewLookup::viewOf(instance1);
    Q_ASSERT(view && view == SystemViewLookup::viewOf(instance2));
    if (!view)
        return;
    // The caller may give the two ends in any order, as when a link is drawn from an input back to
    // an output. From here on the code works with source and destination alone.
    const bool firstIsSource = SystemViewBaseLink::firstInstanceIsSource(instance1, io1, instance2, io2);
    SystemViewBaseInstance* source = firstIsSource ? instance1 : instance2;
    SystemViewBaseIO* sourceIO = firstIsSource ? io1 : io2;
    SystemViewBaseInstance* destination = firstIsSource ? instance2 : instance1;
    SystemViewBaseIO* destinationIO = firstIsSource ? io2 : io1;
    const IOValueType::Value sourceType = sourceIO->valueType();
    const IOValueType::Value destinationType = destinationIO->valueType();
    // Only a wildcard end can cause older links to be replaced, so other links need just one
    // command and ask for no macro.
    LazyMacro macro(tr("Link between io"), linksIsWildcard(sourceType) || linksIsWildcard(destinationType));
    macro.open();
    // Each wildcard end is given the type of the opposite end, the one its IO is about to be
    // linked to. The old links go before the new one is pushed, or the new one would be among
    // those examined.
    if (linksIsWildcard(sourceType))
        linksDeleteReplacedOnWildcard(this, view, sourceIO, destinationType);
    if (linksIsWildcard(destinationType))
        linksDeleteReplacedOnWildcard(this, view, destinationIO, sourceType);
    UndoRedo::instance()->push(new CreateLinkCommand(source, sourceIO, destination, destinationIO));
}

void SystemDocumentHandler::_deleteLink(SystemViewLink* link)
{
    Q_ASSERT(link && link->source() && link->destination());
    // A tool may change its own data when it loses a link: undo gives it its former data back.
    SystemViewBaseInstance* ends[2] = {link->source(), link->destination()};
    const QJsonObject before[2] = {linksToolData(ends[0]), linksToolData(ends[1])};
    UndoRedo::instance()->push(new DeleteLinkCommand(link));
    for (int i = 0; i < 2; ++i) {
        // The extra command is pushed only for a tool whose data really changed. It comes after
        // the link's deletion, so an undo puts the former data back before it restores the link.
        if (ends[i]->isTool() && linksToolData(ends[i]) != before[i])
            UndoRedo::instance()->push(new UpdateInstanceDataCommand(ends[i], before[i], false));
    }
}

void SystemDocumentHandler::deleteLink(SystemViewLink* link)
{
    Q_ASSERT(link);
    LazyMacro macro(tr("Delete link"));
    macro.open();
    _deleteLink(link);
}

void SystemDocumentHandler::deleteLinks(const QList<SystemViewLink*>& links)
{
    if (links.isEmpty())
        return;
    // A single link takes the path of deleteLink and so gets its singular title in the undo
    // history.
    if (links.size() == 1) {
        if (links.constFirst())
            deleteLink(links.constFirst());
        return;
    }
    LazyMacro macro(tr("Delete links"));
    macro.open();
    for (SystemViewLink* link : links) {
        if (link)
            _deleteLink(link);
    }
}

// --- IOs of tools -------------------------------------------------------------------------------

void SystemDocumentHandler::deleteToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewIO* io,
                                                           const QJsonObject& newData, qint64 index)
{
    Q_ASSERT(instance && io);
    SystemView* view = SystemViewLookup::viewOf(instance);
    Q_ASSERT(view);
    if (!instance || !io || !view)
        return;
    UndoRedo* stack = UndoRedo::instance();
    // The links go before the IO, so none is left ending on an IO that no longer exists. An undo
    // runs the other way: the IO returns first and its links can attach to it again.
    stack->beginMacro(tr("Delete tool instance system view io and associated links"));
    for (SystemViewLink* link : view->getLinksForInstanceIO(io)) {
        if (link)
            _deleteLink(link);
    }
    stack->push(new DeleteToolInstanceSystemViewIO(instance, io, newData, index));
    stack->endMacro();
}

// --- Instances ----------------------------------------------------------------------------------

// Extension plug-ins that keep data about an instance going away push, inside the open macro, the
// commands that take that data away and give it back on undo.
static void s_systemdocumenthandler_links_addExtensionsUndoRedo(SystemView* view, SystemViewBaseInstance* instance)
{
    for (AbstractArbeloModulePlugin* plugin : PluginManager::instance()->extensionPluginList()) {
        if (plugin && plugin->canAddUndoRedoOnInstanceDeletion())
            plugin->addUndoRedoOnInstanceDeletion(UndoRedo::instance(), view, instance);
    }
}

void SystemDocumentHandler::deleteLinksAndInstances(const QList<SystemViewLink*>& links,
                                                    const QList<SystemViewBaseInstance*>& instances)
{
    const qsizetype total = links.size() + instances.size();
    if (total == 0)
        return;
    if (instances.isEmpty()) {
        deleteLinks(links);
        return;
    }
    // With one instance and no links the total is 1: no macro is asked for here and
    // _deleteInstance asks for its own. With one link and one instance the total is 2, and this
    // macro holds everything.
    LazyMacro macro(tr("Delete links and/or instances"), total > 1);
    macro.open();
    for (SystemViewLink* link : links) {
        if (link)
            _deleteLink(link);
    }
    // An instance whose ancestor is also listed is dropped from the list, since it goes with that
    // ancestor. The links listed by the caller are already gone here, and _deleteInstance asks the
    // view again, so it meets only the remaining ones.
    for (SystemViewBaseInstance* instance : SystemView::removeChildrenInstances(instances)) {
        if (instance)
            _deleteInstance(instance, total > 1);
    }
}

void SystemDocumentHandler::_deleteInstance(SystemViewBaseInstance* instance, bool withinMacro)
{
    SystemView* view = SystemViewLookup::viewOf(instance);
    Q_ASSERT(instance && view && instance->parentGroup());
    if (!view)
        return;
    Q_ASSERT(view->canDeleteInstance(instance));
    LazyMacro macro(tr("Delete instance and related links"), !withinMacro);
    macro.open();
    // Built before its links go, so that it records the instance as it is.
    auto* command = new DeleteInstanceCommand(instance);
    // Links of the descendants count too: deleting a group must not leave links that end on
    // instances inside it.
    const QList<SystemViewLink*> links = view->getLinksForInstanceAndDescendants(instance);
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        if (links.at(i))
            _deleteLink(links.at(i));
    }
    // The extensions push their commands after the links have gone and before the instance does,
    // so they still find the instance in the view.
    s_systemdocumenthandler_links_addExtensionsUndoRedo(view, instance);
    UndoRedo::instance()->push(command);
}

void SystemDocumentHandler::deleteInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    _deleteInstance(instance, false);
}

void SystemDocumentHandler::deleteInstances(const QList<SystemViewBaseInstance*>& instances, bool withinMacro)
{
    if (instances.isEmpty())
        return;
    if (instances.size() == 1) {
        if (instances.constFirst())
            _deleteInstance(instances.constFirst(), false);
        return;
    }
    // A group selected together with one of its children leaves the group alone in this list;
    // deleting the child as well would address an instance that has already gone.
    const QList<SystemViewBaseInstance*> kept = SystemView::removeChildrenInstances(instances);
    LazyMacro macro(tr("Delete instances"), !withinMacro);
    macro.open();
    for (SystemViewBaseInstance* instance : kept) {
        if (instance)
            _deleteInstance(instance, true);
    }
}

// --- Conversion into a container ----------------------------------------------------------------

void SystemDocumentHandler::convertInstanceIntoContainer(SystemViewBaseInstance* instance)
{
    SystemView* view = SystemViewLookup::viewOf(instance);
    Q_ASSERT(instance && view && instance->parentGroup() && view->canConvertInstanceIntoContainer(instance));
    if (!view)
        return;
    LazyMacro macro(tr("Convert instance into container"));
    macro.open();
    // Built before its links go, so that it records the instance as it is.
    auto* command = new ConvertInstanceIntoContainerCommand(instance);
    // The children keep their uuids in the container: their links are made again. Those of the
    // class instance itself find no end and are dropped.
    _pushWithLinksMadeAgain(view, instance, command, true);
}

void SystemDocumentHandler::moveInstanceIntoGroup(SystemViewBaseInstance* instance, SystemViewBaseGroupInstance* group,
                                                  const QPointF& position, double z)
{
    SystemView* view = SystemViewLookup::viewOf(instance);
    Q_ASSERT(instance && group && view);
    // Nothing happens when the group is already the parent, is the instance itself or lies inside
    // it. The last two would make the instance its own ancestor.
    if (!view || !group || group == instance->parentGroup() || group == instance || instance->isAncestorOf(group))
        return;
    LazyMacro macro(tr("Move instance into group"));
    macro.open();
    _pushWithLinksMadeAgain(view, instance, new MoveInstanceIntoGroupCommand(instance, group, position, z), false);
}

void SystemDocumentHandler::_pushWithLinksMadeAgain(SystemView* view, SystemViewBaseInstance* instance,
                                                    QUndoCommand* command, bool instanceGoes)
{
    // Deletes every link that touches the instance or its descendants, runs the command, then
    // creates again the links whose ends still exist. The notes taken here hold uuids, IO kinds
    // and IO names rather than pointers, because the command may replace the objects.
    QList<UndoRedoLinkInfo> links;
    const QList<SystemViewLink*> touching = view->getLinksForInstanceAndDescendants(instance);
    for (qsizetype i = touching.size() - 1; i >= 0; --i) {
        if (!touching.at(i))
            continue;
        links.append(UndoRedoLinkInfo(touching.at(i)));
        _deleteLink(touching.at(i));
    }
    if (instanceGoes)
        s_systemdocumenthandler_links_addExtensionsUndoRedo(view, instance);
    UndoRedo::instance()->push(command);
    // The notes were taken from last to first and are read backwards, which restores the original
    // order: links A, B, C are noted as C, B, A and created as A, B, C.
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        const UndoRedoLinkInfo& info = links.at(i);
        SystemViewBaseInstance* source = view->getInstanceByUuid(info.sourceUuid);
        SystemViewBaseInstance* destination = view->getInstanceByUuid(info.destinationUuid);
        SystemViewBaseIO* sourceIO = source ? source->getIO(info.sourceIOSubType, info.sourceIOName, false) : nullptr;
        SystemViewBaseIO* destinationIO =
            destination ? destination->getIO(info.destinationIOSubType, info.destinationIOName, false) : nullptr;
        // createLink pushes its own commands, so the links made again belong to the macro that the
        // caller opened and are undone with it.
        if (sourceIO && destinationIO)
            createLink(source, sourceIO, destination, destinationIO);
    }
}
