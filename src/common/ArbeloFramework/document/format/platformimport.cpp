/*
 * Turns the JSON of a legacy platform file into a new SystemDocument. The import function at the
 * end walks the sections in a fixed order: snippets, events and timeline, agents, tools,
 * splitters, then mappings and splits. Agents, tools and splitters become instances collected in
 * one shared state, which also maps each legacy identity to its instance so that the links can
 * find their two ends. Classes and instances join the library and the view in one go, after the
 * entries are read and before the links are made. Bad entries are dropped and the import carries
 * on; problems go to the error list or, for many tool cases, only to the log.
 */
#include "document/format/platformimport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QtDebug>
#include <algorithm>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/freename.h"
#include "document/system/library.h"
#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/pluginmanager.h"

using namespace JsonMessages;

namespace {
// Several constants hold the same text, such as "name" for definitions, replies and arguments, one
// for each place in the JSON. The AGENT ones are shared further: tools and splitters are also read
// through the identity and view keys, and the outputs of a branch tool through the name key. A
// change to one of those reaches all these readers.
const QString PLATFORM_JSON_KEY_SNIPPETS = QStringLiteral("snippets");
const QString PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE = QStringLiteral("eventsTimeline");
const QString PLATFORM_JSON_KEY_AGENT_DEFINITION = QStringLiteral("definition");
const QString PLATFORM_JSON_KEY_AGENT_NAME = QStringLiteral("name");
const QString PLATFORM_JSON_KEY_DEFINITION_FAMILY = QStringLiteral("family");
const QString PLATFORM_JSON_KEY_DEFINITION_DESCRIPTION = QStringLiteral("description");
const QString PLATFORM_JSON_KEY_DEFINITION_INPUTS = QStringLiteral("inputs");
const QString PLATFORM_JSON_KEY_DEFINITION_OUTPUTS = QStringLiteral("outputs");
const QString PLATFORM_JSON_KEY_DEFINITION_ATTRIBUTES = QStringLiteral("attributes");
const QString PLATFORM_JSON_KEY_DEFINITION_PARAMETERS = QStringLiteral("parameters");
const QString PALTFORM_JSON_KEY_DEFINITION_SERVICES = QStringLiteral("services");
const QString PLATFORM_JSON_KEY_REPLY_NAME = QStringLiteral("name");
const QString PLATFORM_JSON_KEY_REPLY_ARGUMENTS = QStringLiteral("arguments");
const QString PLATFORM_JSON_KEY_SERVICECOMMON_NAME = QStringLiteral("name");
const QString PLATFORM_JSON_KEY_SERVICECOMMON_TYPE = QStringLiteral("type");
const QString PLATFORM_JSON_KEY_PLATFORM = QStringLiteral("platform");
const QString PLATFORM_JSON_KEY_PLATFORM_AGENTS = QStringLiteral("agents");
const QString PLATFORM_JSON_KEY_PLATFORM_INDIVIDUALS = QStringLiteral("individuals");
const QString PLATFORM_JSON_KEY_PLATFORM_TOOLS = QStringLiteral("tools");
const QString PLATFORM_JSON_KEY_PLATFORM_SPLITTERS = QStringLiteral("splitters");
const QString PLATFORM_JSON_KEY_PLATFORM_MAPPINGS = QStringLiteral("mappings");
const QString PLATFORM_JSON_KEY_PLATFORM_SPLITS = QStringLiteral("splits");
// Links name their ends by this value. It is looked up in instancesByIdentity, so an entry without
// it is imported but cannot be reached by a mapping or a split.
const QString PLATFORM_JSON_KEY_AGENT_UUID = QStringLiteral("identity");
const QString PLATFORM_JSON_KEY_AGENT_INSTANCES = QStringLiteral("instances");
const QString PLATFORM_JSON_KEY_AGENT_VIEW = QStringLiteral("view");
const QString PLATFORM_JSON_KEY_AGENT_VIEW_X = QStringLiteral("positionX");
const QString PLATFORM_JSON_KEY_AGENT_VIEW_Y = QStringLiteral("positionY");
const QString PLATFORM_JSON_KEY_AGENT_VIEW_Z = QStringLiteral("positionZ");
const QString PLATFORM_JSON_KEY_AGENT_VIEW_WIDTH = QStringLiteral("width");
const QString PLATFORM_JSON_KEY_AGENT_VIEW_HEIGHT = QStringLiteral("height");
const QString PLATFORM_JSON_KEY_AGENT_VIEW_ISCOLLAPSED = QStringLiteral("isCollapsed");
const QString PLATFORM_JSON_KEY_INSTANCE_IP = QStringLiteral("ipAddress");
const QString PLATFORM_JSON_KEY_INSTANCE_COMMAND_LINE = QStringLiteral("commandLine");
const QString PLATFORM_JSON_KEY_INSTANCE_HOSTNAME = QStringLiteral("hostname");
const QString PLATFORM_JSON_KEY_INSTANCE_MAC = QStringLiteral("mac");
const QString PLATFORM_JSON_KEY_TOOL_DATA = QStringLiteral("data");
const QString PLATFORM_JSON_KEY_TASK_NAME = QStringLiteral("task_name");
const QString PLATFORM_JSON_KEY_TASK_DURATION = QStringLiteral("duration");
// The legacy link is written from the receiving side. With fromAgent "B", fromInput "in", toAgent
// "A" and toOutput "out", the data flows from output "out" of A to input "in" of B, so "from"
// gives the destination and "to" gives the source.
const QString PLATFORM_JSON_KEY_LINK_FROM_AGENT = QStringLiteral("fromAgent");
const QString PLATFORM_JSON_KEY_LINK_FROM_INPUT = QStringLiteral("fromInput");
const QString PLATFORM_JSON_KEY_LINK_TO_AGENT = QStringLiteral("toAgent");
const QString PLATFORM_JSON_KEY_LINK_TO_OUTPUT = QStringLiteral("toOutput");
// Goes to the log through qWarning and not to the error list. The tool itself is still created and
// placed in the view.
const char* PLATFORM_NO_TOOL_IDENTITY = "Tool has not 'identity'. It cannot be used to trace its mappings during the import "
                                        "process. Therefore, mappings with this agent won't be loaded";
} // namespace

// A file without snippets is normal and adds no error. A value that is not an array adds one error
// and leaves the library as it was.
void s_platform_parseSnippets(SystemDocument* document, const QJsonObject& root, QList<JsonDocumentError>& errors)
{
    // Q_ASSERT disappears in builds without debug checks, so the test that follows is what stops a
    // null pointer there. The other functions of the import repeat this pair for the same reason.
    Q_ASSERT(document);
    if (!document || !root.contains(PLATFORM_JSON_KEY_SNIPPETS))
        return;
    const QJsonValue value = root.value(PLATFORM_JSON_KEY_SNIPPETS);
    if (!value.isArray()) {
        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_ARRAY).arg(PLATFORM_JSON_KEY_SNIPPETS)));
        return;
    }
    const QList<Snippet*> snippets =
        SystemDocumentHelpers::parseArbeloV3Snippets(document, value.toArray(), &errors, PLATFORM_JSON_KEY_SNIPPETS);
    // Parsing gives a plain list; the snippets become part of the document through this call, one
    // by one and in the order of the list.
    for (Snippet* snippet : snippets)
        document->library()->_addUserSnippet(snippet);
}

// Takes no document because the content is handed to the extension plug-in, which reads it from
// the JSON itself. If the plug-in is not loaded, one error is added and the rest of the file is
// still imported.
void s_platform_parseEventsTimeline(const QJsonObject& root, QList<JsonDocumentError>& errors)
{
    if (!root.contains(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE))
        return;
    if (!root.value(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE).isObject()) {
        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE)));
        return;
    }
    // The announcement is tied to having both a valid object and a plug-in to read it. It has to
    // precede loadFromJson: in the other order, extensions would be told to let go of the document
    // after the new content had already been read.
    if (AbstractArbeloModulePlugin* plugin = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::EVENTS_AND_TIMELINE)) {
        // the open document is replaced by this one: the extensions let it go first
        SystemDocumentHandler::instance()->announceCurrentDocumentCleared();
        plugin->loadFromJson(root.value(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE).toObject(), errors);
        return;
    }
    errors.append(JsonDocumentError(QStringLiteral("%1: Plugin %2 is not available, events & timeline cannot be imported.")
                                        .arg(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE, ReservedExtensions::EVENTS_AND_TIMELINE)));
}

// Finds or makes the class an agent entry will be an instance of. A new class is only noted in
// pending, not added to the library; the import does that later. Its uuid is computed from the
// final free name, so two definitions that ask for one name end up with different names and
// different uuids. A null result makes the caller drop the entry.
Class* s_platform_classOfAgentEntry(SystemDocument* document, const QJsonValue& entry, PlatformImportClasses& pending,
                                    QList<JsonDocumentError>& errors, const QString& path)
{
    Q_ASSERT(document);
    if (!document)
        return nullptr;
    if (!entry.isObject()) {
        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(path)));
        return nullptr;
    }
    const QJsonObject agent = entry.toObject();
    // An entry with no definition at all gives null without a message, while a definition of the
    // wrong kind is reported just below.
    if (!agent.contains(PLATFORM_JSON_KEY_AGENT_DEFINITION))
        return nullptr;
    const QString definitionPath = JsonPath::key(path, PLATFORM_JSON_KEY_AGENT_DEFINITION);
    if (!agent.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).isObject()) {
        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(definitionPath)));
        return nullptr;
    }
    const QJsonObject definition = agent.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).toObject();
    Library* library = document->library();

    // A shipped agent whose plug-in is loaded keeps its own class.
    if (definition.contains(PLATFORM_JSON_KEY_DEFINITION_FAMILY)) {
        // An empty uuid means that the family is not one of the shipped agents. That case, and a
        // uuid the library does not hold, both fall through to building a class from the
        // definition, so an unknown family is no error.
        const QString classUuid =
            ReservedAgentAndToolFamilies::convertInternalAgentFamily(definition.value(PLATFORM_JSON_KEY_DEFINITION_FAMILY).toString());
        if (Class* shipped = classUuid.isEmpty() ? nullptr : library->getClassWithUUID(classUuid))
            return shipped;
    }

    // A name that is empty, or that class-name cleaning empties, takes the fallback name.
    QString name = definition.value(PLATFORM_JSON_KEY_AGENT_NAME).toString();
    // The test is made on the cleaned name, because a name made up only of characters that the
    // cleaning removes would pass a plain isEmpty check and still leave the class without a name.
    // A missing or non-string value reads as an empty string and takes the same path.
    if (ArbeloUtils::cleanPackageOrClassName(name).isEmpty()) {
        name = Class::FALLBACK_NAME;
        errors.append(JsonDocumentError(QStringLiteral("%1.%2 is missing or empty. Name '%3' will be used instead")
                                            .arg(definitionPath, PLATFORM_JSON_KEY_AGENT_NAME, name)));
    }
    // Free in the root package and among the classes this import made before.
    const QString freeName = s_generateFreeName(ArbeloUtils::cleanPackageOrClassName(name), [&](const QString& candidate) {
        return library->isClassNameAlreadyUsedIn(QString(), candidate) || pending.byName.contains(candidate);
    });
    if (freeName != name)
        errors.append(JsonDocumentError(QStringLiteral("%1.%2 Name '%3' is already used by another class. Class is renamed '%4'")
                                            .arg(definitionPath, PLATFORM_JSON_KEY_AGENT_NAME, name, freeName)));

    // Importing one file twice gives its classes the same uuids.
    Class* systemClass = library->createClass(ReservedClassType::OMB_CLASS, ArbeloUtils::generatePredictableUUID(freeName));
    // Nothing has been put in pending yet, so giving up here leaves no trace of the entry.
    if (!systemClass)
        return nullptr;
    // The legacy definition is rewritten as the class JSON that initFromJsonObject reads, so the
    // class is filled by the same code as one in the present format. The empty package is the root
    // package, the one in which the name was checked to be free.
    QJsonObject classJson{{PackageOrClass::JSON_KEY_CLASSNAME, freeName},
                          {PackageOrClass::JSON_KEY_PACKAGE, QString()},
                          {PackageOrClass::JSON_KEY_DEFINITION,
                           s_platform_convertDefinitionToClassDefinition(systemClass, definition, errors)}};
    if (definition.contains(PLATFORM_JSON_KEY_DEFINITION_DESCRIPTION))
        classJson.insert(PackageOrClass::JSON_KEY_DESCRIPTION, definition.value(PLATFORM_JSON_KEY_DEFINITION_DESCRIPTION));
    systemClass->initFromJsonObject(classJson, &errors, path);
    // The list drives the later loop that adds the classes to the library. The map answers two
    // questions before that: whether a name is taken for the next agent, and which class a task
    // tool of that name should use.
    pending.classes.append(systemClass);
    // The key is the name the class holds after it was initialised, so this must stay behind
    // initFromJsonObject.
    pending.byName.insert(systemClass->name(), systemClass);
    return systemClass;
}

// Builds the definition part of the class JSON. Inputs, outputs and services keep their keys and
// values, while attributes and parameters are joined under the attributes key. The class is only
// checked for null and the error list is not used; the content is judged later by
// initFromJsonObject.
QJsonObject s_platform_convertDefinitionToClassDefinition(Class* systemClass, const QJsonObject& definition,
                                                          QList<JsonDocumentError>& errors)
{
    Q_ASSERT(systemClass);
    Q_UNUSED(errors)
    QJsonObject converted;
    for (const QString& key : {PLATFORM_JSON_KEY_DEFINITION_INPUTS, PLATFORM_JSON_KEY_DEFINITION_OUTPUTS}) {
        if (definition.contains(key))
            converted.insert(key, definition.value(key));
    }
    QJsonArray attributes;
    // Attributes come first, then parameters. With attributes [a, b] and parameters [c] the result
    // is [a, b, c]. A key that is missing or does not hold an array counts as an empty array and
    // adds nothing.
    for (const QString& key : {PLATFORM_JSON_KEY_DEFINITION_ATTRIBUTES, PLATFORM_JSON_KEY_DEFINITION_PARAMETERS}) {
        for (const QJsonValue& attribute : definition.value(key).toArray())
            attributes.append(attribute);
    }
    // When both sources are empty, the key is left out rather than written as an empty array.
    if (!attributes.isEmpty())
        converted.insert(PLATFORM_JSON_KEY_DEFINITION_ATTRIBUTES, attributes);
    if (definition.contains(PALTFORM_JSON_KEY_DEFINITION_SERVICES))
        converted.insert(PALTFORM_JSON_KEY_DEFINITION_SERVICES, definition.value(PALTFORM_JSON_KEY_DEFINITION_SERVICES));
    return converted;
}

// Adds a reply to the service, all or nothing. The reply is created empty and its arguments are
// added to it one at a time; the first bad argument deletes the whole reply. With three arguments
// and a bad second one, the first goes away with the reply and the third is not read.
void s_platform_parseReplyFromJson(Service* service, const QJsonObject& reply, QList<JsonDocumentError>& errors)
{
    Q_ASSERT(service);
    if (!service)
        return;
    const QString name = reply.value(PLATFORM_JSON_KEY_REPLY_NAME).toString();
    Reply* created = name.isEmpty() ? nullptr : service->createReply(name, QJsonArray(), -1, nullptr, QString());
    if (!created) {
        errors.append(JsonDocumentError(QStringLiteral("Reply could not be created: '%1' field is empty or missing.")
                                            .arg(PLATFORM_JSON_KEY_REPLY_NAME)));
        return;
    }
    // A reply without the arguments key is complete: it stays in the service with no arguments.
    // Only a key with a value of another kind undoes it.
    if (!reply.contains(PLATFORM_JSON_KEY_REPLY_ARGUMENTS))
        return;
    const QJsonValue arguments = reply.value(PLATFORM_JSON_KEY_REPLY_ARGUMENTS);
    if (!arguments.isArray()) {
        service->deleteReply(created);
        errors.append(JsonDocumentError(QStringLiteral("Reply could not be created: '%1' field must be an array.")
                                            .arg(PLATFORM_JSON_KEY_REPLY_ARGUMENTS)));
        return;
    }
    // The loop must end as soon as the reply is deleted, since created would then point to a
    // destroyed object on the next round.
    for (const QJsonValue& argument : arguments.toArray()) {
        QString failure;
        if (!argument.isObject())
            failure = QStringLiteral("Reply could not be created: argument must be an object.");
        else if (!s_platform_parseServiceCommonArgument(created, argument.toObject(), errors))
            failure = QStringLiteral("Reply could not be created: failed to create argument.");
        // A refused argument leaves two errors: the exact reason, added by
        // s_platform_parseServiceCommonArgument, and after it this one, which tells that the reply
        // as a whole is gone.
        if (!failure.isEmpty()) {
            service->deleteReply(created);
            errors.append(JsonDocumentError(failure));
            return;
        }
    }
}

// Works for a service and for a reply, through their common base. The result tells the caller
// whether the argument exists now; on false with a valid object, exactly one error has been added.
bool s_platform_parseServiceCommonArgument(ServiceCommon* serviceOrReply, const QJsonObject& argument,
                                           QList<JsonDocumentError>& errors)
{
    Q_ASSERT(serviceOrReply);
    if (!serviceOrReply)
        return false;
    const QString name = argument.value(PLATFORM_JSON_KEY_SERVICECOMMON_NAME).toString();
    const QString type = argument.value(PLATFORM_JSON_KEY_SERVICECOMMON_TYPE).toString();
    // The name is tested before the type and the first empty one ends the function, so an argument
    // that lacks both is reported for its name alone.
    for (const auto& [value, key] : {std::pair{name, PLATFORM_JSON_KEY_SERVICECOMMON_NAME}, std::pair{type, PLATFORM_JSON_KEY_SERVICECOMMON_TYPE}}) {
        if (value.isEmpty()) {
            errors.append(JsonDocumentError(QStringLiteral("AgentServiceArgument could not be created: '%1' field is empty or missing.").arg(key)));
            return false;
        }
    }
    bool known = false;
    // The flag known decides whether the type is valid. The returned number must not be used
    // before that check, as it is cast to the enum without any further test.
    const int valueType = IOValueType::instance()->enumFromKey(type, &known);
    if (!known) {
        errors.append(JsonDocumentError(QStringLiteral("AgentServiceArgument could not be created: invalid type '%1'").arg(type)));
        return false;
    }
    if (!serviceOrReply->createArgument(static_cast<IOValueType::Value>(valueType), name, -1)) {
        errors.append(JsonDocumentError(QStringLiteral("AgentServiceArgument could not be created: argument '%1' already exists").arg(name)));
        return false;
    }
    return true;
}

// --- Agents --------------------------------------------------------------------------------------

void s_platform_parseInstanceGeometryFromJson(SystemViewBaseInstance* instance, const QJsonObject& entry, bool canSetWidth,
                                              bool canSetHeight)
{
    Q_ASSERT(instance);
    // An entry without a view object keeps the geometry its instance was created with, and this is
    // not reported.
    if (!instance || !entry.value(PLATFORM_JSON_KEY_AGENT_VIEW).isObject())
        return;
    const QJsonObject view = entry.value(PLATFORM_JSON_KEY_AGENT_VIEW).toObject();
    // setposition needs both coordinates, so one that is absent is filled with the current value.
    // A view with only positionX 120, for an instance at (40, 60), moves it to (120, 60). With
    // neither key, the position is not touched.
    if (view.contains(PLATFORM_JSON_KEY_AGENT_VIEW_X) || view.contains(PLATFORM_JSON_KEY_AGENT_VIEW_Y)) {
        const double x = view.contains(PLATFORM_JSON_KEY_AGENT_VIEW_X) ? view.value(PLATFORM_JSON_KEY_AGENT_VIEW_X).toDouble()
                                                                       : instance->x();
        const double y = view.contains(PLATFORM_JSON_KEY_AGENT_VIEW_Y) ? view.value(PLATFORM_JSON_KEY_AGENT_VIEW_Y).toDouble()
                                                                       : instance->y();
        instance->setposition(x, y);
    }
    if (view.contains(PLATFORM_JSON_KEY_AGENT_VIEW_Z))
        instance->setz(view.value(PLATFORM_JSON_KEY_AGENT_VIEW_Z).toDouble());
    // A missing key reads as false. The value is used only to decide about the height: a collapsed
    // entry with width 200 and height 30 sets the width to 200 and keeps the height of the
    // instance, so the height of the collapsed shape does not become its normal one.
    const bool collapsed = view.value(PLATFORM_JSON_KEY_AGENT_VIEW_ISCOLLAPSED).toBool();
    const bool setWidth = canSetWidth && view.contains(PLATFORM_JSON_KEY_AGENT_VIEW_WIDTH);
    const bool setHeight = canSetHeight && !collapsed && view.contains(PLATFORM_JSON_KEY_AGENT_VIEW_HEIGHT);
    // setsize also takes both values at once. The side that is absent or not allowed is passed its
    // current value, and with neither side to set the call is left out.
    if (setWidth || setHeight)
        instance->setsize(setWidth ? view.value(PLATFORM_JSON_KEY_AGENT_VIEW_WIDTH).toDouble() : instance->width(),
                          setHeight ? view.value(PLATFORM_JSON_KEY_AGENT_VIEW_HEIGHT).toDouble() : instance->height());
}

// Creates the instance of an agent entry and gives it its name, its agent state and its geometry.
// It does not register the instance in the view. A null result carries no message of its own; the
// caller reports it. The error list may be null, so each use of it is guarded.
SystemViewClassInstance* s_platform_parseClassInstanceFromJson(SystemDocument* doc, SystemView* systemView, Class* systemClass,
                                                               const QJsonObject& agent, QList<JsonDocumentError>* errors)
{
    Q_ASSERT(doc && systemView && systemClass);
    if (!doc || !systemView || !systemClass)
        return nullptr;
    QString name = agent.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).toObject().value(PLATFORM_JSON_KEY_AGENT_NAME).toString();
    if (name.isEmpty()) {
        // The default instance name of the class comes first and the class name is the last
        // resort, so an unnamed definition still asks for a usable name.
        name = systemClass->defaultInstanceName();
        if (name.isEmpty())
            name = systemClass->name();
        if (errors)
            errors->append(JsonDocumentError(QStringLiteral("Definition of agent does not have a name. Agent is renamed '%1'").arg(name)));
    }
    SystemViewClassInstance* instance = systemView->createInstanceFromClass(doc, systemClass, false, QString(), true, name);
    if (!instance)
        return nullptr;
    // The view may have given the instance another name than the one asked for, so the two are
    // compared after the creation to tell the user about it.
    if (errors && instance->name() != name)
        errors->append(JsonDocumentError(QStringLiteral("An agent named '%1' is already defined. Agent is renamed '%2'")
                                             .arg(name, instance->name())));
    // An agent entry should end up as an agent wherever its class leaves the choice open. The
    // check for duplicate names in platformImportAgent looks only at agents, so this has to be
    // settled before the instance is returned.
    if (systemClass->instanceCanChangeIsAgent() && !instance->isAgent())
        instance->setisAgent(true);
    s_platform_parseInstanceGeometryFromJson(instance, agent, true, true);
    return instance;
}

// Records one running instance of an agent: the host it was seen on and its command line. All
// fields are checked before anything is created, so a refused entry leaves no half-filled host
// record. IP address and command line must be non-empty strings; hostname and MAC address may be
// absent, but must be strings if present.
void s_platform_parseAgentInstanceFromJson(SystemViewClassInstance* systemClassInstance, const QJsonObject& runningInstance,
                                           QList<JsonDocumentError>& errors)
{
    Q_ASSERT(systemClassInstance);
    if (!systemClassInstance)
        return;
    const QString className = systemClassInstance->classObject() ? systemClassInstance->classObject()->name() : QString();
    bool failed = false;
    // Reports a bad value and sets failed, but does not stop the function. An entry that lacks
    // both the IP address and the command line thus gets both errors in one pass. The returned
    // text is empty in each failing case and is not used then.
    const auto required = [&](const QString& key) {
        const QJsonValue value = runningInstance.value(key);
        if (value.isUndefined()) {
            errors.append(JsonDocumentError(QStringLiteral("Failed to create %1 instance. The key '%2' is missing").arg(className, key)));
            failed = true;
        } else if (!value.isString()) {
            errors.append(JsonDocumentError(QStringLiteral("Failed to create %1 instance. '%2' value is not a string").arg(className, key)));
            failed = true;
        } else if (value.toString().isEmpty()) {
            errors.append(JsonDocumentError(QStringLiteral("Failed to create %1 instance. '%2' value is empty").arg(className, key)));
            failed = true;
        }
        return value.toString();
    };
    const QString ipAddress = required(PLATFORM_JSON_KEY_INSTANCE_IP);
    const QString commandLine = required(PLATFORM_JSON_KEY_INSTANCE_COMMAND_LINE);
    // A hostname of the wrong kind lets the loop go on to the MAC address, so both can be
    // reported. The MAC address is the last key, so returning there at once has the same outcome
    // as setting the flag.
    for (const QString& key : {PLATFORM_JSON_KEY_INSTANCE_HOSTNAME, PLATFORM_JSON_KEY_INSTANCE_MAC}) {
        if (runningInstance.contains(key) && !runningInstance.value(key).isString()) {
            errors.append(JsonDocumentError(QStringLiteral("Failed to create %1 instance. '%2' value is not a string").arg(className, key)));
            if (key == PLATFORM_JSON_KEY_INSTANCE_MAC)
                return;
            failed = true;
        }
    }
    if (failed)
        return;
    // The host record comes first because the command line is stored against it. An absent
    // hostname is passed as an empty string.
    EncounteredAgentsOnHost* record = systemClassInstance->getOrCreateEncounteredAgentsOnHost(
        ipAddress, runningInstance.value(PLATFORM_JSON_KEY_INSTANCE_HOSTNAME).toString());
    if (!record)
        return;
    systemClassInstance->getOrCreateEncounteredAgentInfo(record, commandLine);
    record->setmacAddress(runningInstance.value(PLATFORM_JSON_KEY_INSTANCE_MAC).toString());
}

namespace {

// One agent entry: its class, its instance, its identity and its running instances.
void platformImportAgent(SystemDocument* document, SystemView* view, const QJsonValue& entry, PlatformImportState& state,
                         QList<JsonDocumentError>& errors, const QString& path)
{
    // The kind of the entry and of its definition are checked inside this call. A non-null class
    // therefore means that entry is an object with a definition object, which the code below
    // relies on without testing again.
    Class* systemClass = s_platform_classOfAgentEntry(document, entry, state.classes, errors, path);
    if (!systemClass)
        return;
    const QJsonObject agent = entry.toObject();
    SystemViewClassInstance* instance = s_platform_parseClassInstanceFromJson(document, view, systemClass, agent, &errors);
    if (!instance) {
        // A class newly made for this entry is already in state.classes by now, so it still joins
        // the library although it has no instance from here.
        errors.append(JsonDocumentError(QStringLiteral("%1 Failed to create agent").arg(path)));
        return;
    }
    // The view only knows its registered agents, and the import registers its instances at the
    // end: names are also kept free among the agents of this import, so that no two agents of
    // the view share a name.
    if (instance->isAgent()) {
        if (state.agentNames.contains(instance->name())) {
            const QString requested = instance->name();
            const QString freeName = s_generateFreeName(requested, [&](const QString& candidate) {
                return state.agentNames.contains(candidate) || view->isAgentNameAlreadyUsed(candidate);
            });
            instance->setname(freeName);
            errors.append(JsonDocumentError(QStringLiteral("An agent named '%1' is already defined. Agent is renamed '%2'")
                                                .arg(requested, instance->name())));
        }
        // Inserted after a possible rename, so the set holds the names really in use. A later
        // agent that asks for a name generated here is renamed in turn.
        state.agentNames.insert(instance->name());
    }
    // The instance is kept before its identity is looked at: without an identity it only loses its
    // links, not its place in the view.
    state.instances.append(instance);
    if (agent.contains(PLATFORM_JSON_KEY_AGENT_UUID))
        state.instancesByIdentity.insert(agent.value(PLATFORM_JSON_KEY_AGENT_UUID).toString(), instance);
    else
        errors.append(JsonDocumentError(QStringLiteral("%1.%2 is missing. Agent '%3' cannot be used to create mappings during "
                                                       "the import process. Therefore, mappings with this agent won't be loaded")
                                            .arg(path, PLATFORM_JSON_KEY_AGENT_UUID, instance->name())));
    if (agent.contains(PLATFORM_JSON_KEY_AGENT_INSTANCES)) {
        const QJsonValue running = agent.value(PLATFORM_JSON_KEY_AGENT_INSTANCES);
        if (!running.isArray()) {
            errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_ARRAY).arg(JsonPath::key(path, PLATFORM_JSON_KEY_AGENT_INSTANCES))));
        } else {
            // Elements that are not objects are skipped without an error, and a refused element
            // does not stop the ones after it.
            for (const QJsonValue& element : running.toArray()) {
                if (element.isObject())
                    s_platform_parseAgentInstanceFromJson(instance, element.toObject(), errors);
            }
        }
    }
    // The controller of a shipped agent takes over what it knows of the legacy definition.
    if (auto* internal = qobject_cast<SystemViewInternalAgentController*>(instance->controller()))
        internal->updateInstanceDefinitionFromV3Json(agent.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).toObject());
}

} // namespace

// --- Tools ---------------------------------------------------------------------------------------

QJsonObject s_platform_parseToolDataFromJson(const QString& legacyFamily, const QJsonObject& definition,
                                             const QJsonObject& legacyData)
{
    using F = ReservedAgentAndToolFamilies;
    // Gives the tool data in the form the present tools read. Writer, branch and motion tools are
    // rebuilt below, partly from their definition; the data of other families passes unchanged. An
    // empty object is a valid result and stands for a tool without data. Both sides of each
    // comparison are in lower case, so the case of the legacy family does not matter.
    const QString family = legacyFamily.toLower();
    if (family == F::OMBPLATFORM_WRITER.toLower()) {
        const QJsonArray outputs = definition.value(PLATFORM_JSON_KEY_DEFINITION_OUTPUTS).toArray();
        // The value type is taken from the single output. With no output, several, or one without
        // a type there is nothing to derive it from, and the tool is then created without data.
        if (outputs.size() != 1 || !outputs.first().isObject())
            return {};
        const QJsonValue type = outputs.first().toObject().value(QStringLiteral("type"));
        if (!type.isString() || type.toString().isEmpty())
            return {};
        // The legacy data is an object, the new entries an array: the keys are dropped and the
        // values kept. QJsonObject iterates in key order, not in the order of the file, so {"b":
        // 7, "a": 3} becomes [3, 7].
        QJsonArray entries;
        for (auto it = legacyData.begin(); it != legacyData.end(); ++it)
            entries.append(it.value());
        return QJsonObject{{QStringLiteral("value_type"), type.toString()}, {QStringLiteral("entries"), entries}};
    }
    if (family == F::OMBPLATFORM_BRANCH.toLower()) {
        const QJsonArray outputs = definition.value(PLATFORM_JSON_KEY_DEFINITION_OUTPUTS).toArray();
        if (outputs.isEmpty())
            return {};
        // One branch for each named output, in the order of the outputs; the others are left out.
        // Outputs named "yes", "" and "no" give ["yes", "no"].
        QJsonArray branches;
        for (const QJsonValue& output : outputs) {
            if (!output.isObject())
                continue;
            const QString name = output.toObject().value(PLATFORM_JSON_KEY_AGENT_NAME).toString();
            if (!name.isEmpty())
                branches.append(name);
        }
        // Starts from a copy so that the other legacy values are kept. A "branches" value already
        // in it is replaced by the list made from the outputs.
        QJsonObject data = legacyData;
        data.insert(QStringLiteral("branches"), branches);
        return data;
    }
    if (family == F::OMBPLATFORM_MOTION.toLower()) {
        QJsonObject data{{QStringLiteral("name"), definition.value(PLATFORM_JSON_KEY_AGENT_NAME)}};
        // Unlike the branch tool, the motion tool starts from an empty object: only these keys and
        // the ranges are taken over, each only if present, and anything else in the legacy data is
        // dropped.
        for (const char* key : {"command", "duration", "easing", "easingFirstControlPoint", "easingSecondControlPoint"}) {
            if (legacyData.contains(QLatin1String(key)))
                data.insert(QLatin1String(key), legacyData.value(QLatin1String(key)));
        }
        // Legacy ranges are separate members whose keys start with "range " and a space. {"range
        // 1": r1, "range 2": r2} becomes "ranges": [r1, r2], ordered by key text. The array is
        // written even when no such key exists.
        QJsonArray ranges;
        for (auto it = legacyData.begin(); it != legacyData.end(); ++it) {
            if (it.key().startsWith(QLatin1String("range ")))
                ranges.append(it.value());
        }
        data.insert(QStringLiteral("ranges"), ranges);
        return data;
    }
    // Task tools come through here too, and s_platform_parseTaskToolFromJson reads the task name
    // and the duration from the result under their legacy keys.
    return legacyData;
}

// The first value stands for the width and the second for the height; false means that the legacy
// size is ignored and the tool keeps its own. A motion tool saved as 300 by 80 therefore takes the
// width 300 and keeps its height. Families not named here accept both.
QPair<bool, bool> s_platform_canSetWidthAndHeightOfTool(const QString& legacyFamily)
{
    using F = ReservedAgentAndToolFamilies;
    const auto is = [&](const QString& family) { return legacyFamily.compare(family, Qt::CaseInsensitive) == 0; };
    if (is(F::OMBPLATFORM_BRANCH) || is(F::OMBPLATFORM_SYNCHRO) || is(F::OMBPLATFORM_LISTEN))
        return {false, false};
    if (is(F::OMBPLATFORM_MOTION) || is(F::OMBPLATFORM_SERVICECALLER) || is(F::OMBPLATFORM_SNIPPET))
        return {true, false};
    return {true, true};
}

// Creates any tool that is not a task. Failures give null with at most a line in the log, since
// there is no error list here; platformImportTool decides what is reported to the user.
SystemViewBaseInstance* s_platform_parseToolInstanceFromJson(SystemView* systemView, const QJsonObject& tool)
{
    Q_ASSERT(systemView);
    if (!systemView || !tool.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).isObject())
        return nullptr;
    const QJsonObject definition = tool.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).toObject();
    const QString legacyFamily = definition.value(PLATFORM_JSON_KEY_DEFINITION_FAMILY).toString().toLower();
    if (legacyFamily.isEmpty())
        return nullptr;
    // An empty result means that the legacy family has no counterpart among the present tools.
    const QString family = ReservedAgentAndToolFamilies::convertLegacyToolFamily(legacyFamily);
    if (family.isEmpty()) {
        qWarning() << "Tool family" << legacyFamily << "is not yet supported";
        return nullptr;
    }
    // The data is converted by the legacy family, not by the converted one, because the
    // comparisons in that function are made with the legacy names. The same holds for the size
    // rule below.
    const QJsonObject data =
        s_platform_parseToolDataFromJson(legacyFamily, definition, tool.value(PLATFORM_JSON_KEY_TOOL_DATA).toObject());
    SystemViewBaseInstance* instance = systemView->createInstanceForTool(family, QString(), data.isEmpty(), data);
    if (auto* toolInstance = qobject_cast<SystemViewToolInstance*>(instance)) {
        const QPair<bool, bool> sizes = s_platform_canSetWidthAndHeightOfTool(legacyFamily);
        s_platform_parseInstanceGeometryFromJson(toolInstance, tool, sizes.first, sizes.second);
        return toolInstance;
    }
    // The cast fails for a null pointer and for an instance of another kind. Deleting null does
    // nothing; an instance of another kind is not returned, so it has to be destroyed here.
    delete instance;
    qWarning() << "Failed to create a tool instance of" << family;
    return nullptr;
}

// A task tool becomes an instance of a class named after the task, not a tool instance. The class
// is looked for in the library, then among the pending classes, and is made only if both fail, so
// several tasks with one name share one class. The pending classes are optional and may be null.
SystemViewClassInstance* s_platform_parseTaskToolFromJson(SystemDocument* doc, SystemView* systemView, const QJsonObject& tool,
                                                          PlatformImportClasses* pending)
{
    Q_ASSERT(doc && systemView);
    if (!doc || !systemView || !tool.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).isObject())
        return nullptr;
    const QJsonObject definition = tool.value(PLATFORM_JSON_KEY_AGENT_DEFINITION).toObject();
    const QString legacyFamily = definition.value(PLATFORM_JSON_KEY_DEFINITION_FAMILY).toString().toLower();
    if (legacyFamily.isEmpty())
        return nullptr;
    Q_ASSERT(legacyFamily == ReservedAgentAndToolFamilies::OMBPLATFORM_TASK.toLower());
    const QJsonObject data =
        s_platform_parseToolDataFromJson(legacyFamily, definition, tool.value(PLATFORM_JSON_KEY_TOOL_DATA).toObject());
    const QString taskName = data.value(PLATFORM_JSON_KEY_TASK_NAME).toString();
    // The task name is what selects the class, so without it there is nothing to make an instance
    // of.
    if (taskName.isEmpty()) {
        qWarning() << "The name of the task is missing in the ombplatform JSON. This Task Tool will be skipped.";
        return nullptr;
    }
    Library* library = doc->library();
    Class* systemClass = library->getClassWithPackageAndName(QString(), taskName);
    // A class made for an agent entry of this import is not in the library yet: the task uses it
    // rather than a second class of the same name and uuid.
    if (!systemClass && pending)
        systemClass = pending->byName.value(taskName);
    if (!systemClass) {
        systemClass = library->createClass(ReservedClassType::OMB_CLASS, ArbeloUtils::generatePredictableUUID(taskName));
        if (!systemClass)
            return nullptr;
        systemClass->setname(taskName);
        // Added to the library at once, unlike the classes made for agents. The next task of the
        // same name then finds it by the lookup above, and it must not be put in pending as well,
        // or it would be added twice.
        library->addClass(systemClass);
    }
    SystemViewClassInstance* instance = systemView->createInstanceFromClass(doc, systemClass, false, QString(), false, QString());
    if (!instance) {
        qWarning() << "Failed to create an instance of Task Tool" << taskName;
        return nullptr;
    }
    const QJsonValue durationValue = data.value(PLATFORM_JSON_KEY_TASK_DURATION);
    // toInt(0) gives 0 for a value that is missing, not a number or not whole. So 250 is set as
    // 250, a missing duration is set as 0, and -5 is refused, which leaves the instance with the
    // duration it was created with.
    const int duration = durationValue.toInt(0);
    if (duration < 0)
        qWarning() << "Invalid duration in the Task Tool. The default value will be used (" << instance->simulationDuration() << ")";
    else
        instance->setsimulationDuration(duration);
    // Position and z are taken over; the legacy width and height are not.
    s_platform_parseInstanceGeometryFromJson(instance, tool, false, false);
    return instance;
}

namespace {

// Imports one tool entry along one of three ways: tasks become class instances, synchro tools get
// extra inputs, and the rest are created as they are. If creation fails, the first two ways end
// quietly here, with details at most in the log, and the third adds an error.
void platformImportTool(SystemDocument* document, SystemView* view, const QJsonValue& entry, PlatformImportState& state,
                        QList<JsonDocumentError>& errors, const QString& path)
{
    using F = ReservedAgentAndToolFamilies;
    if (!entry.isObject()) {
        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(path)));
        return;
    }
    const QJsonObject tool = entry.toObject();
    const QJsonValue definitionValue = tool.value(PLATFORM_JSON_KEY_AGENT_DEFINITION);
    const QJsonObject definition = definitionValue.toObject();
    const QString family = definitionValue.isObject() ? definition.value(PLATFORM_JSON_KEY_DEFINITION_FAMILY).toString() : QString();
    const QString identity = tool.value(PLATFORM_JSON_KEY_AGENT_UUID).toString();

    if (family == F::OMBPLATFORM_TASK) {
        SystemViewClassInstance* task = s_platform_parseTaskToolFromJson(document, view, tool, &state.classes);
        if (!task)
            return;
        // A task is found in two steps. With identity "T1" and an instance uuid "u9", the first
        // map holds T1 to u9 and the second u9 to the task. Being in the first map is also what
        // tells the link code that this end is a task and must be linked through its triggers.
        if (!identity.isEmpty()) {
            state.taskInstanceUuidByIdentity.insert(identity, task->uuid());
            state.instancesByIdentity.insert(task->uuid(), task);
        } else {
            qWarning() << PLATFORM_NO_TOOL_IDENTITY;
        }
        state.instances.append(task);
        return;
    }
    if (family == F::OMBPLATFORM_SYNCHRO) {
        SystemViewBaseInstance* synchro = s_platform_parseToolInstanceFromJson(view, tool);
        if (!synchro)
            return;
        auto* toolInstance = qobject_cast<SystemViewToolInstance*>(synchro);
        const QJsonValue inputs = definition.value(PLATFORM_JSON_KEY_DEFINITION_INPUTS);
        if (SystemViewToolInstanceController* controller = toolInstance ? toolInstance->controller() : nullptr) {
            // Three legacy inputs run the loop for 1 and 2 and add sync_input_1 and sync_input_2;
            // one input or none adds nothing. The inputs must exist before the links are read,
            // because links look up their input by name.
            if (inputs.isArray()) {
                // The tool has one input of its own: one trigger input more per further legacy input.
                for (qsizetype i = 1; i < inputs.toArray().size(); ++i) {
                    const QString name = QStringLiteral("sync_input_%1").arg(i);
                    if (!controller->createInput(name, IOValueType::TRIGGER, -1))
                        qWarning() << "Could not create input" << name << "for Synchro Tool" << identity;
                }
            } else {
                qWarning() << "Synchro tool" << identity << "has no inputs. One will be created by default";
            }
        }
        state.instances.append(synchro);
        if (!identity.isEmpty())
            state.instancesByIdentity.insert(identity, synchro);
        else
            qWarning() << PLATFORM_NO_TOOL_IDENTITY;
        return;
    }
    // Covers every other family, including a missing one: the family is then empty, the call
    // returns null, and the error below is added.
    SystemViewBaseInstance* instance = s_platform_parseToolInstanceFromJson(view, tool);
    if (!instance) {
        errors.append(JsonDocumentError(QStringLiteral("%1 Failed to create tool %2")
                                            .arg(path, tool.contains(PLATFORM_JSON_KEY_AGENT_DEFINITION) ? family
                                                                                                        : QStringLiteral("unknown"))));
        return;
    }
    state.instances.append(instance);
    if (tool.contains(PLATFORM_JSON_KEY_AGENT_UUID))
        state.instancesByIdentity.insert(identity, instance);
    else
        qWarning() << PLATFORM_NO_TOOL_IDENTITY;
}

// Splitters have no legacy family or data. The identity is not only the key for the links but also
// the wanted uuid of the new instance, so an entry without one is left out, without an error.
void platformImportSplitter(SystemView* view, const QJsonValue& entry, PlatformImportState& state,
                            QList<JsonDocumentError>& errors, const QString& path)
{
    if (!entry.isObject()) {
        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(path)));
        return;
    }
    const QJsonObject splitter = entry.toObject();
    const QString identity = splitter.value(PLATFORM_JSON_KEY_AGENT_UUID).toString();
    if (identity.isEmpty())
        return;
    // Two splitters with one identity: the second gets a uuid of its own (the first one keeps the
    // identity, which the links name).
    const bool taken = std::any_of(state.instances.cbegin(), state.instances.cend(),
                                   [&](SystemViewBaseInstance* other) { return other->uuid() == identity.trimmed(); });
    // The uuid is compared with those of the instances imported so far, agents and tools included.
    // If it is in use, an empty uuid is passed instead of the identity.
    SystemViewBaseInstance* instance = view->createInstanceForTool(ReservedAgentAndToolFamilies::SPLITTER,
                                                                   taken ? QString() : identity, true, QJsonObject());
    if (!instance)
        return;
    // As with tasks, only position and z come from the file.
    s_platform_parseInstanceGeometryFromJson(instance, splitter, false, false);
    state.instances.append(instance);
    state.instancesByIdentity.insert(identity, instance);
}

} // namespace

// --- Mappings and splits -------------------------------------------------------------------------

SystemViewLink* s_platform_parseMappingOrSplitFromJson(bool isMapping, const QJsonObject& link, SystemView* systemView,
                                                       const QHash<QString, SystemViewBaseInstance*>& instancesByIdentity,
                                                       const QHash<QString, QString>& taskInstanceUuidByIdentity,
                                                       QList<JsonDocumentError>& errors, const QString& path)
{
    Q_ASSERT(systemView);
    if (!systemView)
        return nullptr;
    // Returns nullptr so that the caller can report and leave in one statement. The same goes for
    // notFound below.
    const auto empty = [&](const QString& key) {
        errors.append(JsonDocumentError(QStringLiteral("%1.%2 is empty or not defined").arg(path, key)));
        return nullptr;
    };
    // The instance of an identity, and whether it is a task (whose trigger is the end).
    const auto resolve = [&](const QString& identity, bool& isTask) -> SystemViewBaseInstance* {
        // Sets isTask even when no instance is found. A task identity is first turned into the
        // uuid of its instance, since instancesByIdentity holds tasks under that uuid; any other
        // identity is looked up directly.
        isTask = taskInstanceUuidByIdentity.contains(identity);
        return instancesByIdentity.value(isTask ? taskInstanceUuidByIdentity.value(identity) : identity);
    };
    const auto notFound = [&](const QString& key, const QString& identity) {
        errors.append(JsonDocumentError(QStringLiteral("%1.%2 Instance '%3' not found").arg(path, key, identity)));
        return nullptr;
    };

    // Checked in the order fromAgent, toAgent, fromInput, toOutput. The first failure ends the
    // function, so a refused link adds one error, even if more of it is wrong.
    const QString fromAgent = link.value(PLATFORM_JSON_KEY_LINK_FROM_AGENT).toString();
    if (fromAgent.isEmpty())
        return empty(PLATFORM_JSON_KEY_LINK_FROM_AGENT);
    bool destinationIsTask = false;
    SystemViewBaseInstance* destination = resolve(fromAgent, destinationIsTask);
    if (!destination)
        return notFound(PLATFORM_JSON_KEY_LINK_FROM_AGENT, fromAgent);
    const QString toAgent = link.value(PLATFORM_JSON_KEY_LINK_TO_AGENT).toString();
    if (toAgent.isEmpty())
        return empty(PLATFORM_JSON_KEY_LINK_TO_AGENT);
    bool sourceIsTask = false;
    SystemViewBaseInstance* source = resolve(toAgent, sourceIsTask);
    if (!source)
        return notFound(PLATFORM_JSON_KEY_LINK_TO_AGENT, toAgent);
    const QString fromInput = link.value(PLATFORM_JSON_KEY_LINK_FROM_INPUT).toString();
    if (fromInput.isEmpty())
        return empty(PLATFORM_JSON_KEY_LINK_FROM_INPUT);
    // For a task the legacy input name must be present but is not compared with anything: the link
    // always ends at the trigger input. For other instances the name has to match an input that
    // exists by now.
    SystemViewBaseIO* input = destinationIsTask ? destination->getTriggerInput()
                                                : destination->getIO(SystemViewIOSubType::INPUT, fromInput, false);
    if (!input) {
        errors.append(JsonDocumentError(QStringLiteral("%1.%2 Instance '%3' does not have an input named '%4'")
                                            .arg(path, PLATFORM_JSON_KEY_LINK_FROM_INPUT, fromAgent, fromInput)));
        return nullptr;
    }
    const QString toOutput = link.value(PLATFORM_JSON_KEY_LINK_TO_OUTPUT).toString();
    if (toOutput.isEmpty())
        return empty(PLATFORM_JSON_KEY_LINK_TO_OUTPUT);
    // The mirror of the input side: a task sends from its trigger output whatever name the file
    // gives, and other instances are searched for an output of that name.
    SystemViewBaseIO* output = sourceIsTask ? source->getTriggerOutput()
                                            : source->getIO(SystemViewIOSubType::OUTPUT, toOutput, false);
    if (!output) {
        errors.append(JsonDocumentError(QStringLiteral("%1.%2 Instance '%3' does not have an output named '%4'")
                                            .arg(path, PLATFORM_JSON_KEY_LINK_TO_OUTPUT, toAgent, toOutput)));
        return nullptr;
    }
    // The view has the last word on whether the two ends may be joined, with separate rules for
    // mappings and splits. Both calls take the source first, which is the toAgent side of the
    // legacy link.
    const bool allowed = isMapping ? systemView->canCreateLink(source, output, destination, input)
                                   : systemView->canCreateSplit(source, output, destination, input);
    if (!allowed) {
        errors.append(JsonDocumentError(QStringLiteral("%1: can not create %2 from (%3, %4) to (%5, %6)")
                                            .arg(path, isMapping ? QStringLiteral("mapping") : QStringLiteral("split"),
                                                 fromAgent, fromInput, toAgent, toOutput)));
        return nullptr;
    }
    // The new link is not part of the view yet. Whoever calls this must add it to the view or
    // delete it.
    return SystemViewLink::_createLink(isMapping ? SystemViewLinkType::UNKNOWN : SystemViewLinkType::SPLIT, source, output,
                                       destination, input);
}

// Reads the link as a mapping: it is checked by canCreateLink and made with the type UNKNOWN. The
// caller gets the link to add or delete.
SystemViewLink* s_platform_parseMappingFromJson(const QJsonObject& link, SystemView* systemView,
                                                const QHash<QString, SystemViewBaseInstance*>& instancesByIdentity,
                                                const QHash<QString, QString>& taskInstanceUuidByIdentity,
                                                QList<JsonDocumentError>& errors, const QString& path)
{
    return s_platform_parseMappingOrSplitFromJson(true, link, systemView, instancesByIdentity, taskInstanceUuidByIdentity,
                                                  errors, path);
}

// Reads the link as a split: it is checked by canCreateSplit and made with the type SPLIT. Reading
// the ends and reporting errors work as for a mapping.
SystemViewLink* s_platform_parseSplitFromJson(const QJsonObject& link, SystemView* systemView,
                                              const QHash<QString, SystemViewBaseInstance*>& instancesByIdentity,
                                              const QHash<QString, QString>& taskInstanceUuidByIdentity,
                                              QList<JsonDocumentError>& errors, const QString& path)
{
    return s_platform_parseMappingOrSplitFromJson(false, link, systemView, instancesByIdentity, taskInstanceUuidByIdentity,
                                                  errors, path);
}

// --- The whole import ----------------------------------------------------------------------------

SystemDocument* s_platform_importDocument(const QJsonDocument& json, QList<JsonDocumentError>& errors)
{
    // Tested before anything is created, so a refused file leaves the library of the handler as it
    // was. This is the only case that returns null; later problems only add errors to a document
    // that is still returned.
    if (!json.isObject()) {
        errors.append(JsonDocumentError(QCoreApplication::translate("SystemDocumentHandler",
                                                                    "Root value of JSON structure must be an object")));
        return nullptr;
    }
    const QJsonObject root = json.object();
    auto* document = new SystemDocument(true);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // From here on the handler refers to a library that belongs to the new document. A caller that
    // destroys the document has to give the handler another library, or null, before doing so.
    handler->_setlibrary(document->library());
    SystemView* view = document->currentSystemView();
    Q_ASSERT(view);

    // Snippets and timeline stand at the root, beside the platform object, so they are imported
    // even if that object is missing or of the wrong kind.
    s_platform_parseSnippets(document, root, errors);
    s_platform_parseEventsTimeline(root, errors);

    if (root.contains(PLATFORM_JSON_KEY_PLATFORM)) {
        const QJsonValue platformValue = root.value(PLATFORM_JSON_KEY_PLATFORM);
        if (!platformValue.isObject()) {
            errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(PLATFORM_JSON_KEY_PLATFORM)));
        } else {
            const QJsonObject platform = platformValue.toObject();
            PlatformImportState state;
            // The array under the key, or null with its error when it is not one.
            const auto arrayOf = [&](const QString& key, QJsonArray& array) {
                // A missing section is normal and silent; one that is not an array is reported. In
                // both cases the result is false and array keeps what it held before.
                if (!platform.contains(key))
                    return false;
                if (!platform.value(key).isArray()) {
                    errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_ARRAY)
                                                        .arg(JsonPath::key(PLATFORM_JSON_KEY_PLATFORM, key))));
                    return false;
                }
                array = platform.value(key).toArray();
                return true;
            };
            const auto pathOf = [](const QString& key, qsizetype i) {
                return JsonPath::index(JsonPath::key(PLATFORM_JSON_KEY_PLATFORM, key), i);
            };
            // One variable serves all the sections in turn. It may be read only after arrayOf
            // returned true; otherwise it still holds the entries of an earlier section.
            QJsonArray array;
            // Agents come before tools because a task tool may use a class that was made for an
            // agent of the same name, and splitters come last because their uuid is compared with
            // those of both.
            if (arrayOf(PLATFORM_JSON_KEY_PLATFORM_AGENTS, array)) {
                for (qsizetype i = 0; i < array.size(); ++i)
                    platformImportAgent(document, view, array.at(i), state, errors, pathOf(PLATFORM_JSON_KEY_PLATFORM_AGENTS, i));
            }
            // Only counted for the debug log. A value of the wrong kind still adds its error
            // through arrayOf.
            if (arrayOf(PLATFORM_JSON_KEY_PLATFORM_INDIVIDUALS, array))
                qDebug() << "Platform loader:" << array.size() << "individuals are not imported";
            if (arrayOf(PLATFORM_JSON_KEY_PLATFORM_TOOLS, array)) {
                for (qsizetype i = 0; i < array.size(); ++i)
                    platformImportTool(document, view, array.at(i), state, errors, pathOf(PLATFORM_JSON_KEY_PLATFORM_TOOLS, i));
            }
            if (arrayOf(PLATFORM_JSON_KEY_PLATFORM_SPLITTERS, array)) {
                for (qsizetype i = 0; i < array.size(); ++i)
                    platformImportSplitter(view, array.at(i), state, errors, pathOf(PLATFORM_JSON_KEY_PLATFORM_SPLITTERS, i));
            }
            // Until this loop the classes made for agents were known only to the import state,
            // which is why free names and task classes were looked up there as well as in the
            // library.
            for (Class* systemClass : std::as_const(state.classes.classes))
                document->library()->addClass(systemClass);
            // Each instance is registered in the view, then all are added to the root instance
            // together. This has to be done before the links, which are checked by the view and
            // added to it.
            if (!state.instances.isEmpty()) {
                for (SystemViewBaseInstance* instance : std::as_const(state.instances))
                    view->_registerInstance(instance);
                view->rootInstance()->addInstances(state.instances);
            }
            // Mappings are made before splits. Each bad entry is reported under its own index and
            // skipped, so one broken link does not cost the others.
            for (const bool isMapping : {true, false}) {
                const QString key = isMapping ? PLATFORM_JSON_KEY_PLATFORM_MAPPINGS : PLATFORM_JSON_KEY_PLATFORM_SPLITS;
                if (!arrayOf(key, array))
                    continue;
                for (qsizetype i = 0; i < array.size(); ++i) {
                    const QString path = pathOf(key, i);
                    if (!array.at(i).isObject()) {
                        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(path)));
                        continue;
                    }
                    SystemViewLink* link = s_platform_parseMappingOrSplitFromJson(
                        isMapping, array.at(i).toObject(), view, state.instancesByIdentity,
                        state.taskInstanceUuidByIdentity, errors, path);
                    // A null link has already been reported. If the view refuses the link, nothing
                    // else holds it, so it is deleted here; once accepted, it must not be deleted.
                    if (link && !view->addLink(link))
                        delete link;
                }
            }
        }
    }
    // Runs for every document that is returned, even one without a platform section, and comes
    // last so that it sees the instances together with their links.
    SystemDocumentHelpers::systemViewParsingPostProcessing(document, view);
    handler->increaseChangesCount();
    return document;
}

// The entry point of the import on the handler. It returns a new document that the caller has to
// take over, or null if the root of the JSON is not an object. Errors may be present along with a
// valid document, so the result and the list have to be looked at separately.
SystemDocument* SystemDocumentHandler::loadDocumentFromArbeloV3PlatformJson(const QJsonDocument& json,
                                                                          QList<JsonDocumentError>& errors)
{
    return s_platform_importDocument(json, errors);
}
