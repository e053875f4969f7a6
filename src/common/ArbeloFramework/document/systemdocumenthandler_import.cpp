// Bringing ready-made content into a view through the document handler: a whole system JSON as one
// container (the editor's import of a system file, and the editor agent's "importSystem" service),
// library classes and tools dropped from a palette, and copied instances and links pasted. Each
// is one undo step, except the import asked not to be undoable.
#include <QRandomGenerator>
#include <QtDebug>
#include <cmath>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/systemdocument/document/importsystemcommands.h"
#include "undoredo/systemdocument/systemview/instancecreationcommands.h"
#include "undoredo/systemdocument/systemview/linkcommands.h"
#include "undoredo/undoredo.h"

namespace {

// Keys of one dropped item.
const QString IMPT_DROP_KEY_CLASS = QStringLiteral("class");
const QString IMPT_DROP_KEY_TOOL = QStringLiteral("tool");
const QString IMPT_DROP_KEY_DATA = QStringLiteral("data");

// Takes an absolute tolerance, whatever the size of the value: 1e-13 counts as zero, 1e-11 does
// not. The scale computation below uses it to avoid dividing by such a value.
bool imptIsZero(double value)
{
    return std::abs(value) <= 1e-12;
}

// The agent that must stop being one before agents are dropped into the group: the group itself
// or its nearest agent ancestor.
SystemViewBaseGroupInstance* imptAgentToUntoggle(SystemViewBaseGroupInstance* parentGroup)
{
    // The walk starts at the group itself and goes outwards, so the innermost agent wins. A null
    // group, or a chain without an agent, gives null, which callers read as nothing to untoggle.
    for (SystemViewBaseGroupInstance* current = parentGroup; current; current = current->parentGroup()) {
        if (current->isAgent())
            return current;
    }
    return nullptr;
}

// The trimmed uuid under `key` ("class" or "tool") of a dropped item, or an empty one after the
// warning that says why.
QString imptDroppedUuid(const QJsonObject& item, const QString& key, const char* kind)
{
    const QJsonValue value = item.value(key);
    // A value that is not a string converts to an empty one, so a wrong type, a missing key and a
    // text made only of spaces all give an empty uuid. Callers need to test only for that; the
    // type is looked at below just to choose the warning.
    const QString uuid = value.toString().trimmed();
    if (!value.isString())
        qWarning().noquote() << QStringLiteral("Invalid JSON to create a systemview %1 instance, '%2' must be a string")
                                    .arg(QLatin1String(kind), key);
    else if (uuid.isEmpty())
        qWarning().noquote() << QStringLiteral("Can not create a systemview %1 instance, '%2' is empty")
                                    .arg(QLatin1String(kind), key);
    return uuid;
}

// Says whether the agent flag may be switched off. Only an instance of a class whose class object
// is present and allows the change qualifies; other kinds of groups, and null, give false.
bool imptCanRemoveIsAgent(SystemViewBaseGroupInstance* agent)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(agent);
    return classInstance && classInstance->classObject() && classInstance->classObject()->instanceCanChangeIsAgent();
}

} // namespace

// --- A system JSON -------------------------------------------------------------------------------

bool SystemDocumentHandler::createInstanceWithContentOfSystemJson(const QJsonDocument& json, bool repair,
                                                                  const QString& name,
                                                                  SystemViewBaseGroupInstance* parentGroup,
                                                                  const QPointF& position, bool importLibrary,
                                                                  bool undoable, bool makeVisible,
                                                                  QList<JsonDocumentError>* errors)
{
    SystemView* view = _document ? _document->currentSystemView() : nullptr;
    // The assertion stops debug builds only. Where assertions are compiled out, the test that
    // follows turns a missing document or view into a plain failure.
    Q_ASSERT_X(view, "createInstanceWithContentOfSystemJson", "current system view");
    if (!view) {
        qWarning() << "No current document";
        return false;
    }
    bool succeeded = false;
    QString rootUuid;
    if (undoable) {
        // The stack takes ownership of the command at the push, so the outcome handle has to be
        // taken before it. The command must not be touched afterwards.
        auto* command = new ImportSystemCommand(view, json, repair, name, parentGroup, position, importLibrary);
        // A command that failed at its first redo gives up and the stack deletes it: its outcome is
        // read through the handle.
        const std::shared_ptr<ImportSystemCommand::Outcome> outcome = command->outcomeHandle();
        UndoRedo::instance()->push(command);
        // Errors are added to the caller's list, which keeps what it already held. A null list is
        // accepted and means the caller does not want them.
        if (errors)
            errors->append(outcome->errors);
        // The outcome is shared with the command, which can stay on the stack for long. Its errors
        // are emptied once handed over, even if the caller passed no list; the result is kept and
        // read next.
        outcome->errors.clear();
        succeeded = outcome->result.succeeded;
        rootUuid = outcome->result.rootInstanceUuid;
    } else {
        // Same import without a command: the result comes back directly and the errors go straight
        // into the caller's list, so no handle is needed.
        const SystemImportResult result =
            ImportSystemCommand::doAction(_document, view, json, repair, name, parentGroup, position, importLibrary,
                                          errors);
        succeeded = result.succeeded;
        rootUuid = result.rootInstanceUuid;
        // No undo step records this change: the document must still count as changed.
        if (succeeded)
            sethasNonUndoableChanges(true);
    }
    // Runs for both paths, after the import is complete, because the root instance has to exist to
    // be shown. A success that reports no root uuid leaves the display alone.
    if (succeeded && makeVisible && !rootUuid.isEmpty())
        SystemViewManager::instance()->ensureInstanceIsVisible(rootUuid);
    return succeeded;
}

SystemViewParentGroupFilter::Value SystemDocumentHandler::parentGroupFilterForSystemJson(const QJsonDocument& json) const
{
    return ImportSystemCommand::parentGroupFilterForJson(json);
}

// --- Dropped library items -----------------------------------------------------------------------

CreateInstancesFromDragNDropInfo SystemDocumentHandler::getCreateInstancesFromDragNDropInfo(const QJsonArray& payload) const
{
    // Without a library no class can be looked up, so the info goes back with its default values.
    CreateInstancesFromDragNDropInfo info;
    if (!_library)
        return info;
    for (const QJsonValue& value : payload) {
        // An entry that is not an object converts to an empty one and has no class, so it is
        // skipped like a tool. Only library classes count here; this query gives no warnings,
        // which are left to the drop itself.
        const QJsonValue classValue = value.toObject().value(IMPT_DROP_KEY_CLASS);
        if (!classValue.isString())
            continue;
        Class* classObject = _library->getClassWithUUID(classValue.toString().trimmed());
        if (!classObject || !classObject->instanceIsAgentByDefault())
            continue;
        info.containsAgentInstances = true;
        // A pure agent is one whose class forbids clearing the flag. It sets both flags, so
        // nothing more can be learnt and the loop stops. An agent that can be switched does not
        // stop it: with a switchable agent first and a pure one third, the second flag is set only
        // at the third entry.
        if (!classObject->instanceCanChangeIsAgent())
            info.containsPureAgentInstances = true;
        if (info.containsPureAgentInstances)
            break;
    }
    return info;
}

// Works in three stages: refuse what the group cannot take, read the payload into a list, then
// create inside one macro. All early returns come before the macro opens, so a refused drop leaves
// the undo stack as it was.
CreatedInstancesArea SystemDocumentHandler::createInstancesFromDragNDrop(SystemView* view,
                                                                         SystemViewBaseGroupInstance* parentGroup,
                                                                         const QPointF& position,
                                                                         const QJsonArray& payload)
{
    Q_ASSERT(_document && view && parentGroup);
    if (payload.isEmpty() || !_document || !view || !parentGroup)
        return {};
    const CreateInstancesFromDragNDropInfo info = getCreateInstancesFromDragNDropInfo(payload);
    if (info.containsPureAgentInstances && !parentGroup->canHaveAgentInstances()) {
        qWarning() << "Can not add pure agent instances to" << parentGroup
                   << "because it (or one of its ancestor) can't switch its isAgent flag";
        return {};
    }
    // Stays null when the payload has no agent class, so dropping ordinary items into an agent
    // leaves its flag untouched.
    SystemViewBaseGroupInstance* agent = info.containsAgentInstances ? imptAgentToUntoggle(parentGroup) : nullptr;
    if (agent && !imptCanRemoveIsAgent(agent)) {
        // Agents cannot go inside an agent, and this one cannot stop being one.
        qWarning() << "Can not add agent instances to" << parentGroup << "because" << agent
                   << "is an agent that can't switch its isAgent flag";
        return {};
    }

    // What each object of the payload asks for, its warnings said once. A drop that can create
    // nothing opens no step: a macro would drop the steps waiting for redo.
    struct DroppedItem {
        // At most one of the two uuids is filled. An item with neither is kept in the list but
        // creates nothing.
        QString classUuid;
        QString toolUuid;
        QJsonObject data;
    };
    QList<DroppedItem> items;
    bool creates = false;
    for (const QJsonValue& value : payload) {
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        DroppedItem dropped;
        // The class key wins when an object carries both keys; the tool is then ignored.
        if (item.contains(IMPT_DROP_KEY_CLASS)) {
            dropped.classUuid = imptDroppedUuid(item, IMPT_DROP_KEY_CLASS, "class");
            // Once one item is known to be creatable the flag stays set, and later lookups are
            // skipped. An unknown uuid does not set it, but the item is still listed and passed on
            // to the creation.
            creates = creates || (!dropped.classUuid.isEmpty() && _library && _library->getClassWithUUID(dropped.classUuid));
        } else if (item.contains(IMPT_DROP_KEY_TOOL)) {
            dropped.toolUuid = imptDroppedUuid(item, IMPT_DROP_KEY_TOOL, "tool");
            // The data is optional. When it is missing, or is not an object, the tool is still
            // created, with an empty object.
            if (!dropped.toolUuid.isEmpty() && item.contains(IMPT_DROP_KEY_DATA)) {
                if (item.value(IMPT_DROP_KEY_DATA).isObject())
                    dropped.data = item.value(IMPT_DROP_KEY_DATA).toObject();
                else
                    qWarning() << "'data' must be an object";
            }
            creates = creates
                      || (!dropped.toolUuid.isEmpty() && PluginManager::instance()->getSystemViewToolPlugin(dropped.toolUuid));
        }
        items.append(dropped);
    }
    if (!creates)
        return {};

    // From here to the end there must be no early return: the macro is closed only by
    // _endCreationMacro.
    UndoRedo::instance()->beginMacro(tr("Create multiple instances from drag-n-drop"));
    // Done inside the macro so that a single undo also restores the flag, and before the creations
    // so that the new agents do not land inside an agent.
    if (agent)
        updateInstanceIsAgent(agent, false);
    QStringList created;
    bool first = true;
    for (const DroppedItem& item : std::as_const(items)) {
        QPointF point = position;
        if (!first) {
            // Each offset lies from -25 up to, but not including, 25: a draw of 0.1 gives -20 and
            // 0.5 gives 0. It is added to the drop position, not to the previous item's point, so
            // the items scatter around the drop instead of drifting away.
            const double dx = QRandomGenerator::global()->generateDouble() * 50 - 25;
            const double dy = QRandomGenerator::global()->generateDouble() * 50 - 25;
            point += QPointF(dx, dy);
        }
        // Cleared by the first listed item even if it creates nothing. If that item has no usable
        // uuid, the second one is already shifted.
        first = false;
        QString uuid;
        if (!item.classUuid.isEmpty())
            uuid = createInstanceFromClassUuid(view, parentGroup, point, false, item.classUuid);
        else if (!item.toolUuid.isEmpty())
            uuid = createInstanceFromToolUuid(view, parentGroup, point, false, item.toolUuid, item.data);
        if (!uuid.isEmpty())
            created.append(uuid);
    }
    return _endCreationMacro(view, parentGroup, created);
}

// --- Pasted instances and links ------------------------------------------------------------------

CreatedInstancesArea SystemDocumentHandler::createLinksAndInstancesFromJson(SystemView* view,
                                                                            SystemViewBaseGroupInstance* parentGroup,
                                                                            const QPointF& position,
                                                                            const QJsonObject& subTree)
{
    Q_ASSERT(_document && view && parentGroup);
    const QString childrenKey = SystemView::JSON_KEY_CHILDREN;
    const QString linksKey = SystemView::JSON_KEY_LINKS;
    if (!_document || !view || !parentGroup || subTree.isEmpty() || !subTree.contains(childrenKey))
        return {};
    // From here on only the fixed JSON is read, never the raw subtree. The same result also tells
    // whether the content holds agents.
    const SystemViewJsonFixResult fixed =
        SystemDocumentHelpers::fixSystemViewCopyPasteJson(_document, view, subTree, nullptr, QString());
    if (fixed.json.isEmpty() || !fixed.json.contains(childrenKey))
        return {};
    const QJsonValue childrenValue = fixed.json.value(childrenKey);
    if (!childrenValue.isArray()) {
        qWarning() << "Invalid JSON" << childrenKey << "must be an array";
        return {};
    }
    // Checked before the macro opens, so pasting an empty list adds no undo step.
    const QJsonArray children = childrenValue.toArray();
    if (children.isEmpty())
        return {};
    // Agents never go into a group that cannot take them (a running agent would stop being one).
    if (fixed.containsAgents && !parentGroup->canHaveAgentInstances()) {
        qWarning() << "Can not add agent instances to" << parentGroup
                   << "because it (or one of its ancestor) can't switch its isAgent flag";
        return {};
    }

    UndoRedo* stack = UndoRedo::instance();
    stack->beginMacro(tr("Create instances and links from JSON"));
    if (fixed.containsAgents) {
        if (SystemViewBaseGroupInstance* agent = parentGroup->getSelfIfAgentOrAgentAncestor())
            updateInstanceIsAgent(agent, false);
    }
    // The handle is taken before the push for the same reason as in the import: the stack may
    // delete the command, while the shared list of uuids survives.
    auto* creation = new CreateInstancesFromJsonCommand(view, parentGroup, position, children, false);
    const std::shared_ptr<const QStringList> handle = creation->instancesUuidsHandle();
    stack->push(creation);
    const QStringList created = *handle;
    // Links follow the instances they join, and are skipped when no instance was created. Links of
    // the wrong type only cause a warning; the pasted instances stay.
    if (fixed.json.contains(linksKey)) {
        const QJsonValue links = fixed.json.value(linksKey);
        if (!links.isArray())
            qWarning() << "Invalid JSON" << linksKey << "must be an array";
        else if (!links.toArray().isEmpty() && !created.isEmpty())
            stack->push(new CreateLinksFromJsonCommand(view, links.toArray()));
    }
    // Still inside the macro, so this step is undone together with the creations.
    if (!created.isEmpty())
        stack->push(new PostPasteInstancesCommand(view, created));
    return _endCreationMacro(view, parentGroup, created);
}

// --- What a drop or a paste created --------------------------------------------------------------

CreatedInstancesArea SystemDocumentHandler::_endCreationMacro(SystemView* view,
                                                              SystemViewBaseGroupInstance* parentGroup,
                                                              const QStringList& created) const
{
    // Shared end of drops and pastes, which must have opened the macro. It is closed first so that
    // it stands as one command; if nothing was created, that whole command is undone and removed,
    // which also gives back an agent flag cleared at its start.
    UndoRedo::instance()->endMacro();
    if (created.isEmpty()) {
        UndoRedo::instance()->undoAndRemoveLastCommand();
        return {};
    }
    return _createdInstancesArea(view, parentGroup, created);
}

// Computes where the new instances lie and the scale that cancels the nesting of their group. The
// rectangle is gathered in the group's content coordinates and mapped to the system only at the
// end.
CreatedInstancesArea SystemDocumentHandler::_createdInstancesArea(SystemView* view,
                                                                  SystemViewBaseGroupInstance* parentGroup,
                                                                  const QStringList& uuids) const
{
    CreatedInstancesArea result;
    if (!view || !parentGroup || uuids.isEmpty())
        return result;
    QRectF area;
    for (const QString& uuid : uuids) {
        SystemViewBaseInstance* instance = view->getInstanceByUuid(uuid);
        if (!instance)
            continue;
        // An unset coordinate can be NaN, which would spoil the whole union, so it counts as 0.
        const double x = std::isnan(instance->x()) ? 0 : instance->x();
        const double y = std::isnan(instance->y()) ? 0 : instance->y();
        // Uniting with the initial null rectangle returns the other one, so the origin is not
        // dragged in. For example (10, 20, 30, 40) and (50, 10, 20, 20) give (10, 10, 60, 50).
        area = area.united(QRectF(x, y, instance->width(), instance->height()));
    }
    // An area flat in either direction, or one for which no instance was found, is not mapped: it
    // keeps its size and is placed at the origin.
    if (area.width() > 0 && area.height() > 0)
        result.area = parentGroup->mapFromContentToSystem(area);
    else
        result.area = QRectF(QPointF(0, 0), area.size());

    const double contentScale = parentGroup->contentScale();
    // The inverse of the group's own content scale, so 0.5 gives 2. A scale of practically zero
    // falls back to 1 instead of dividing.
    result.scale = imptIsZero(contentScale) ? 1.0 : 1.0 / contentScale;
    double ancestors = 1.0;
    // Starts above the group, whose own scale is already counted. With ancestors at 0.5 and 0.4
    // the product is 0.2, and a group scale of 2 becomes 2 / 0.2 = 10.
    for (SystemViewBaseGroupInstance* ancestor = parentGroup->parentGroup(); ancestor; ancestor = ancestor->parentGroup())
        ancestors *= ancestor->contentScale();
    // A relative comparison with 1: a product off by 1e-13 gives 0.1 and counts as one, so
    // rounding noise does not alter the result. The division is also skipped when the product is
    // practically zero.
    const bool fuzzyOne = std::abs(ancestors - 1.0) * 1e12 <= std::min(std::abs(ancestors), 1.0);
    if (!imptIsZero(ancestors) && !fuzzyOne)
        result.scale /= ancestors;
    return result;
}
