/*
 * Turns the JSON an agent announces into IO and Service objects and answers lookups by name.
 * loadFrom empties the object, then reads family, IOs and services in turn. The _create methods
 * clean each name, refuse duplicates and put what they make in a list, and also in a hash when the
 * cleaned name is not empty. So the lists hold everything kept, while getIO and getService find
 * only entries with a name. A refusal comes back as null and the loaders pass over it.
 */
#include "document/system/agentdefinition.h"
#include "global/outsideresources.h"

#include <QJSEngine>
#include <QtDebug>

const QString AgentDefinition::JSON_KEY_FAMILY = QStringLiteral("family");
const QString AgentDefinition::JSON_KEY_INPUTS = QStringLiteral("inputs");
const QString AgentDefinition::JSON_KEY_OUTPUTS = QStringLiteral("outputs");
const QString AgentDefinition::JSON_KEY_ATTRIBUTES = QStringLiteral("attributes");
const QString AgentDefinition::JSON_KEY_SERVICES = QStringLiteral("services");

AgentDefinition::AgentDefinition(QObject* parent)
    : QObject(parent)
{
    // Keeps the garbage collector of a QML or JavaScript engine from deleting this object; its
    // lifetime stays with the C++ side.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AgentDefinition::~AgentDefinition()
{
    // The IOs and services are made without being handed a parent, so deleting them is left to
    // this call.
    clear();
}

void AgentDefinition::_setfamily(const QString& family)
{
    // Comparisons with family() must use lower case too: "Robot" is kept as "robot".
    _family = family.toLower();
}

void AgentDefinition::clear()
{
    _setfamily(QString());
    // Each list is emptied before its elements are deleted, so code reached from a destructor does
    // not find half-deleted elements in it.
    for (auto* list : {&_inputs, &_outputs, &_attributes}) {
        const QList<IO*> ios = *list;
        list->clear();
        qDeleteAll(ios);
    }
    _inputsByName.clear();
    _outputsByName.clear();
    _attributesByName.clear();
    _servicesByName.clear();
    const QList<Service*> services = _services;
    _services.clear();
    qDeleteAll(services);
}

void AgentDefinition::loadFrom(const QJsonObject& definition)
{
    // Without this, a second load would add to the first, and names already present would be
    // refused as duplicates.
    clear();
    const QJsonValue family = definition.value(JSON_KEY_FAMILY);
    if (family.isString())
        _setfamily(family.toString());
    const std::pair<const QString*, IOType::Value> kinds[] = {
        {&JSON_KEY_INPUTS, IOType::INPUT}, {&JSON_KEY_OUTPUTS, IOType::OUTPUT}, {&JSON_KEY_ATTRIBUTES, IOType::ATTRIBUTE}};
    for (const auto& [key, kind] : kinds) {
        const QJsonValue value = definition.value(*key);
        if (value.isArray())
            _loadIOsFromJson(kind, value.toArray());
    }
    const QJsonValue services = definition.value(JSON_KEY_SERVICES);
    if (!services.isArray())
        return;
    for (const QJsonValue& element : services.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject serviceJson = element.toObject();
        // toString gives an empty string for a missing or non-string name, so the test below drops
        // those entries as well.
        const QString name = serviceJson.value(ServiceCommon::JSON_KEY_NAME).toString();
        if (name.isEmpty())
            continue;
        Service* service = _createService(name, serviceJson.value(ServiceCommon::JSON_KEY_ARGUMENTS).toArray(),
                                          OutsideResources::withoutOutsideResources(
                                              serviceJson.value(ServiceCommon::JSON_KEY_DESCRIPTION).toString(), Qt::AutoText));
        // Null means an earlier service already has this cleaned name: the first one wins, and the
        // replies of the later one are not read.
        if (!service)
            continue;
        // Replies only for a service whose name needed no cleaning.
        if (service != getService(name) || !serviceJson.contains(Service::JSON_KEY_REPLIES))
            continue;
        for (const QJsonValue& replyValue : serviceJson.value(Service::JSON_KEY_REPLIES).toArray()) {
            const QJsonObject replyJson = replyValue.toObject();
            const QString replyName = replyJson.value(ServiceCommon::JSON_KEY_NAME).toString();
            if (!replyValue.isObject() || replyName.isEmpty())
                continue;
            Reply* reply = service->createReply(replyName, replyJson.value(ServiceCommon::JSON_KEY_ARGUMENTS).toArray(),
                                                -1, nullptr, QString());
            if (reply)
                reply->setdescription(OutsideResources::withoutOutsideResources(
                    replyJson.value(ServiceCommon::JSON_KEY_DESCRIPTION).toString(), Qt::AutoText));
        }
    }
}

void AgentDefinition::_loadIOsFromJson(IOType::Value kind, const QJsonArray& array)
{
    const QStringList allowedTypes = IOValueType::typesForClassIOAsStrings(kind);
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject json = element.toObject();
        const QString name = json.value(IO::JSON_KEY_NAME).toString();
        if (name.isEmpty())
            continue;
        const QString type = json.value(IO::JSON_KEY_TYPE).toString();
        // The comparison is case-sensitive and comes before the conversion, so enumFromString only
        // receives names listed for this kind.
        if (allowedTypes.contains(type))
            _createIO(kind, name, IOValueType::enumFromString(type));
    }
}

// Returns null and creates nothing for an unsupported kind, a duplicate, or an output whose name
// cleans to nothing. Duplicates are judged after cleaning and within one kind, so an input and an
// output may share a name.
IO* AgentDefinition::_createIO(IOType::Value kind, const QString& name, IOValueType::Value valueType)
{
    Q_ASSERT(!name.isEmpty());
    QList<IO*>* list = nullptr;
    QHash<QString, IO*>* index = nullptr;
    switch (kind) {
    case IOType::INPUT:
        list = &_inputs;
        index = &_inputsByName;
        break;
    case IOType::OUTPUT:
        list = &_outputs;
        index = &_outputsByName;
        break;
    case IOType::ATTRIBUTE:
        Q_ASSERT(valueType != IOValueType::UNKNOWN && valueType != IOValueType::IMPULSION);
        list = &_attributes;
        index = &_attributesByName;
        break;
    }
    if (!list) {
        qWarning() << "Definition::createIO unsupported type" << IOType::instance()->enumToString(kind);
        return nullptr;
    }
    const QString cleaned = IO::cleanName(name);
    if (cleaned.isEmpty()) {
        // The editor observes every output of the agents it meets, by name: an output without one
        // would stop that observation on its assertion.
        if (kind == IOType::OUTPUT)
            return nullptr;
    } else if (index->contains(cleaned)) {
        return nullptr;
    }
    // An empty name is never found, so every IO whose name cleans to nothing is kept (unindexed).
    auto* io = new IO(kind, cleaned, valueType);
    if (!cleaned.isEmpty())
        index->insert(cleaned, io);
    list->append(io);
    return io;
}

Service* AgentDefinition::_createService(const QString& name, const QJsonArray& arguments, const QString& description)
{
    Q_ASSERT(!name.isEmpty());
    const QString cleaned = ServiceCommon::cleanName(name);
    // Unlike an output, a service whose name cleans to nothing is kept, and several can coexist
    // because none enters the hash.
    if (!cleaned.isEmpty() && _servicesByName.contains(cleaned))
        return nullptr;
    auto* service = new Service(cleaned);
    if (!arguments.isEmpty())
        service->loadArgumentsFromJson(arguments, nullptr, QString());
    service->setdescription(description);
    if (!cleaned.isEmpty())
        _servicesByName.insert(cleaned, service);
    _services.append(service);
    return service;
}

// Expects the cleaned form of the name, which is the key _createIO stores. An absent name gives
// null, and the lookup adds no entry to the hash.
IO* AgentDefinition::getIO(IOType::Value kind, const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    switch (kind) {
    case IOType::INPUT:
        return _inputsByName.value(name);
    case IOType::OUTPUT:
        return _outputsByName.value(name);
    case IOType::ATTRIBUTE:
        return _attributesByName.value(name);
    }
    return nullptr;
}

// Does no cleaning of its own. loadFrom relies on that: when cleaning altered the name, the raw
// one does not lead back to the service just created.
Service* AgentDefinition::getService(const QString& name) const
{
    return name.isEmpty() ? nullptr : _servicesByName.value(name);
}

Reply* AgentDefinition::getReply(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    // Replies have no index here, so services are asked in definition order, and the first match
    // wins when two of them have a reply of the same name.
    for (Service* service : _services) {
        Q_ASSERT(service);
        if (Reply* reply = service->getReply(name))
            return reply;
    }
    return nullptr;
}
