#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include "document/jsondocumenterror.h"

class Class;
class Service;
class ServiceCommon;
class SystemDocument;
class SystemView;
class SystemViewBaseInstance;
class SystemViewClassInstance;
class SystemViewLink;

// The legacy "platform" document (".ombplatform"): the steps of its import that turn its
// snippets, events timeline and agent definitions into parts of a new document. Nothing writes
// this format any more. Every problem becomes one JsonDocumentError starting with its JSON path;
// the faulty entry is skipped and the import goes on.

// The classes an import made for agent entries, not yet in the library: the import adds them
// once its instances exist. Names and uuids are kept unique among them as well as in the library.
struct PlatformImportClasses {
    QList<Class*> classes;
    QHash<QString, Class*> byName;
};

// What one import builds before the instances join the view: the classes to add, the instances
// in creation order, the instances by the identities the links name (a task by its instance's
// uuid, found through its identity), and the names of the agents made so far.
struct PlatformImportState {
    PlatformImportClasses classes;
    QList<SystemViewBaseInstance*> instances;
    QHash<QString, SystemViewBaseInstance*> instancesByIdentity;
    QHash<QString, QString> taskInstanceUuidByIdentity;
    QSet<QString> agentNames;
};

// The whole import: a new document (the caller's, with its first view holding the system), or
// null when the root is not an object. The handler's library follows the new document.
SystemDocument* s_platform_importDocument(const QJsonDocument& json, QList<JsonDocumentError>& errors);

// The "snippets" array of the root: user snippets of the document's library.
void s_platform_parseSnippets(SystemDocument* document, const QJsonObject& root, QList<JsonDocumentError>& errors);
// The "eventsTimeline" object of the root, for the events-and-timeline extension.
void s_platform_parseEventsTimeline(const QJsonObject& root, QList<JsonDocumentError>& errors);
// The class of one agent entry at the path: the library class of a shipped agent, or a new class
// made from the entry's definition (joining pending). Null when the entry has no usable definition.
Class* s_platform_classOfAgentEntry(SystemDocument* document, const QJsonValue& entry, PlatformImportClasses& pending,
                                    QList<JsonDocumentError>& errors, const QString& path);

// The "definition" object of a class made from a legacy definition: inputs, outputs, attributes
// (followed by the legacy parameters) and services as they stand.
QJsonObject s_platform_convertDefinitionToClassDefinition(Class* systemClass, const QJsonObject& definition,
                                                          QList<JsonDocumentError>& errors);
// One legacy reply, with its arguments, added to a service.
void s_platform_parseReplyFromJson(Service* service, const QJsonObject& reply, QList<JsonDocumentError>& errors);
// One legacy argument added to a service or a reply; true when it was added.
bool s_platform_parseServiceCommonArgument(ServiceCommon* serviceOrReply, const QJsonObject& argument,
                                           QList<JsonDocumentError>& errors);

// The agent class instance of an agent entry, made an agent when its class allows it, placed as
// its "view" says; not yet registered nor in a group. errors may be null.
SystemViewClassInstance* s_platform_parseClassInstanceFromJson(SystemDocument* doc, SystemView* systemView, Class* systemClass,
                                                               const QJsonObject& agent, QList<JsonDocumentError>* errors);
// One running-instance entry of an agent: the host record and the command line seen on it.
void s_platform_parseAgentInstanceFromJson(SystemViewClassInstance* systemClassInstance, const QJsonObject& runningInstance,
                                           QList<JsonDocumentError>& errors);
// Position (and, when allowed, size) from the entry's "view" object.
void s_platform_parseInstanceGeometryFromJson(SystemViewBaseInstance* instance, const QJsonObject& entry, bool canSetWidth,
                                              bool canSetHeight);

// Tools: the instance of a legacy tool entry (null when its family has no tool plug-in), its
// data in the current format (empty: the plug-in's default data), which of its sizes apply.
SystemViewBaseInstance* s_platform_parseToolInstanceFromJson(SystemView* systemView, const QJsonObject& tool);
QJsonObject s_platform_parseToolDataFromJson(const QString& legacyFamily, const QJsonObject& definition,
                                             const QJsonObject& legacyData);
QPair<bool, bool> s_platform_canSetWidthAndHeightOfTool(const QString& legacyFamily);
// A task tool: an instance of the root class named after the task (made when missing; pending
// classes of the same import are reused), with the task's duration.
SystemViewClassInstance* s_platform_parseTaskToolFromJson(SystemDocument* doc, SystemView* systemView, const QJsonObject& tool,
                                                          PlatformImportClasses* pending = nullptr);

// One legacy mapping or split: a new link not yet added to the view, or null with one error.
SystemViewLink* s_platform_parseMappingOrSplitFromJson(bool isMapping, const QJsonObject& link, SystemView* systemView,
                                                       const QHash<QString, SystemViewBaseInstance*>& instancesByIdentity,
                                                       const QHash<QString, QString>& taskInstanceUuidByIdentity,
                                                       QList<JsonDocumentError>& errors, const QString& path);
SystemViewLink* s_platform_parseMappingFromJson(const QJsonObject& link, SystemView* systemView,
                                                const QHash<QString, SystemViewBaseInstance*>& instancesByIdentity,
                                                const QHash<QString, QString>& taskInstanceUuidByIdentity,
                                                QList<JsonDocumentError>& errors, const QString& path);
SystemViewLink* s_platform_parseSplitFromJson(const QJsonObject& link, SystemView* systemView,
                                              const QHash<QString, SystemViewBaseInstance*>& instancesByIdentity,
                                              const QHash<QString, QString>& taskInstanceUuidByIdentity,
                                              QList<JsonDocumentError>& errors, const QString& path);
