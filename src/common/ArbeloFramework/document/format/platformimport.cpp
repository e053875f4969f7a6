#include "document/format/platformimport.h"

#include <QJsonArray>

#include "document/format/systemdocumenthelpers.h"
#include "document/system/freename.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "global/reservedagentandtoolfamilies.h"

using namespace JsonMessages;

namespace {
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
} // namespace

void s_platform_parseSnippets(SystemDocument* document, const QJsonObject& root, QList<JsonDocumentError>& errors)
{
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
    for (Snippet* snippet : snippets)
        document->library()->_addUserSnippet(snippet);
}

void s_platform_parseEventsTimeline(const QJsonObject& root, QList<JsonDocumentError>& errors)
{
    if (!root.contains(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE))
        return;
    if (!root.value(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE).isObject()) {
        errors.append(JsonDocumentError(QString::fromLatin1(MUST_BE_AN_OBJECT).arg(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE)));
        return;
    }
    // No extension plug-in is loaded yet, so the events-and-timeline extension is never there.
    errors.append(JsonDocumentError(QStringLiteral("%1: Plugin %2 is not available, events & timeline cannot be imported.")
                                        .arg(PLATFORM_JSON_KEY_EVENTS_AND_TIMELINE, ReservedExtensions::EVENTS_AND_TIMELINE)));
}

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
        const QString classUuid =
            ReservedAgentAndToolFamilies::convertInternalAgentFamily(definition.value(PLATFORM_JSON_KEY_DEFINITION_FAMILY).toString());
        if (Class* shipped = classUuid.isEmpty() ? nullptr : library->getClassWithUUID(classUuid))
            return shipped;
    }

    // A name that is empty, or that class-name cleaning empties, takes the fallback name.
    QString name = definition.value(PLATFORM_JSON_KEY_AGENT_NAME).toString();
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
    if (!systemClass)
        return nullptr;
    QJsonObject classJson{{PackageOrClass::JSON_KEY_CLASSNAME, freeName},
                          {PackageOrClass::JSON_KEY_PACKAGE, QString()},
                          {PackageOrClass::JSON_KEY_DEFINITION,
                           s_platform_convertDefinitionToClassDefinition(systemClass, definition, errors)}};
    if (definition.contains(PLATFORM_JSON_KEY_DEFINITION_DESCRIPTION))
        classJson.insert(PackageOrClass::JSON_KEY_DESCRIPTION, definition.value(PLATFORM_JSON_KEY_DEFINITION_DESCRIPTION));
    systemClass->initFromJsonObject(classJson, &errors, path);
    pending.classes.append(systemClass);
    pending.byName.insert(systemClass->name(), systemClass);
    return systemClass;
}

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
    for (const QString& key : {PLATFORM_JSON_KEY_DEFINITION_ATTRIBUTES, PLATFORM_JSON_KEY_DEFINITION_PARAMETERS}) {
        for (const QJsonValue& attribute : definition.value(key).toArray())
            attributes.append(attribute);
    }
    if (!attributes.isEmpty())
        converted.insert(PLATFORM_JSON_KEY_DEFINITION_ATTRIBUTES, attributes);
    if (definition.contains(PALTFORM_JSON_KEY_DEFINITION_SERVICES))
        converted.insert(PALTFORM_JSON_KEY_DEFINITION_SERVICES, definition.value(PALTFORM_JSON_KEY_DEFINITION_SERVICES));
    return converted;
}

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
    if (!reply.contains(PLATFORM_JSON_KEY_REPLY_ARGUMENTS))
        return;
    const QJsonValue arguments = reply.value(PLATFORM_JSON_KEY_REPLY_ARGUMENTS);
    if (!arguments.isArray()) {
        service->deleteReply(created);
        errors.append(JsonDocumentError(QStringLiteral("Reply could not be created: '%1' field must be an array.")
                                            .arg(PLATFORM_JSON_KEY_REPLY_ARGUMENTS)));
        return;
    }
    for (const QJsonValue& argument : arguments.toArray()) {
        QString failure;
        if (!argument.isObject())
            failure = QStringLiteral("Reply could not be created: argument must be an object.");
        else if (!s_platform_parseServiceCommonArgument(created, argument.toObject(), errors))
            failure = QStringLiteral("Reply could not be created: failed to create argument.");
        if (!failure.isEmpty()) {
            service->deleteReply(created);
            errors.append(JsonDocumentError(failure));
            return;
        }
    }
}

bool s_platform_parseServiceCommonArgument(ServiceCommon* serviceOrReply, const QJsonObject& argument,
                                           QList<JsonDocumentError>& errors)
{
    Q_ASSERT(serviceOrReply);
    if (!serviceOrReply)
        return false;
    const QString name = argument.value(PLATFORM_JSON_KEY_SERVICECOMMON_NAME).toString();
    const QString type = argument.value(PLATFORM_JSON_KEY_SERVICECOMMON_TYPE).toString();
    for (const auto& [value, key] : {std::pair{name, PLATFORM_JSON_KEY_SERVICECOMMON_NAME}, std::pair{type, PLATFORM_JSON_KEY_SERVICECOMMON_TYPE}}) {
        if (value.isEmpty()) {
            errors.append(JsonDocumentError(QStringLiteral("AgentServiceArgument could not be created: '%1' field is empty or missing.").arg(key)));
            return false;
        }
    }
    bool known = false;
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
