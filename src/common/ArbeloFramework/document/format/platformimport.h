#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "document/jsondocumenterror.h"

class Class;
class Service;
class ServiceCommon;
class SystemDocument;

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
