/*
 * Holds the services of a system document: each service has an ordered list of arguments and a
 * list of replies, and each reply has arguments of its own. Loading runs from the reply array
 * through each reply to its arguments; names are cleaned, made unique among their siblings and
 * then passed to the create methods, while problems go to an optional error list and do not stop
 * the load. A change in an argument raises recomputeConflicts, which climbs through its reply or
 * service. Services also tell their bound views about renames, argument counts and their own
 * destruction. Export goes the other way, to JSON or to dictionaries for code generation.
 */
#include "document/system/service.h"
#include "document/system/systemviewservice.h"

#include <QJSEngine>
#include <QtDebug>

#include "document/system/freename.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"

const QString ServiceArgument::JSON_KEY_NAME = QStringLiteral("name");
const QString ServiceArgument::JSON_KEY_TYPE = QStringLiteral("type");
const QString ServiceArgument::DEFAULT_NAME = QStringLiteral("new_argument");
const QString ServiceCommon::JSON_KEY_NAME = QStringLiteral("name");
const QString ServiceCommon::JSON_KEY_ARGUMENTS = QStringLiteral("arguments");
const QString ServiceCommon::JSON_KEY_DESCRIPTION = QStringLiteral("description");
const QString Reply::DEFAULT_NAME = QStringLiteral("new_reply");
const QString Service::JSON_KEY_REPLIES = QStringLiteral("replies");
const QString Service::DEFAULT_NAME = QStringLiteral("new_service");

// Reads a name and cleans it with the rule passed in, so arguments and replies can share the error
// handling. An absent key gives an empty string without an error, because the callers report the
// missing name along with the one they choose. A value that is not a string is reported here, and
// the empty result leads the caller to report a missing name as well.
QString s_readCleanedName(const QJsonObject& json, const QString& key, QString (*clean)(const QString&),
                          QList<JsonDocumentError>* errors, const QString& namePath)
{
    if (!json.contains(key))
        return {};
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_A_STRING).arg(namePath));
        return {};
    }
    const QString raw = value.toString();
    const QString cleaned = clean(raw);
    // The message shows the raw name with its special whitespace escaped; a tab or line break
    // would otherwise be hard to see in it.
    if (errors && cleaned != raw)
        JsonPath::report(errors, QString::fromLatin1(JsonMessages::FORBIDDEN_CHARACTERS)
                                     .arg(namePath, ArbeloUtils::escapeNonSpaceWhitespaces(raw), cleaned));
    return cleaned;
}

namespace {
// An HTML description read from JSON: plain text is wrapped into HTML, which marks the document as
// changed outside the undo history.
bool readHtmlDescription(const QJsonObject& json, const QString& key, QString* description,
                         QList<JsonDocumentError>* errors, const QString& descriptionPath)
{
    // No error is reported for an absent description, since export leaves out empty ones. The
    // output argument is written just before returning true, so on false the caller's value is
    // untouched.
    if (!json.contains(key))
        return false;
    const QJsonValue value = json.value(key);
    if (!value.isString()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_A_STRING).arg(descriptionPath));
        return false;
    }
    const QString html = ArbeloUtils::ensureHtmlDescription(value.toString());
    // A difference means that the text in memory no longer equals the text in the JSON, though no
    // undo command was run.
    if (html != value.toString())
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    *description = html;
    return true;
}
} // namespace

// --- ServiceArgument ----------------------------------------------------------------------------

ServiceArgument::ServiceArgument(const QString& name, IOValueType::Value valueType, QObject* parent)
    : QObject(parent)
{
    // Objects without a parent can be taken over by the JavaScript engine when they are handed to
    // QML, and its garbage collector could then delete an argument that is still in a list.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _valueType = valueType;
    // Name and type are set before the connections, so building an argument raises no
    // recomputeConflicts; createArgument() raises it once after insertion.
    setname(name);
    connect(this, &ServiceArgument::nameChanged, this, &ServiceArgument::recomputeConflicts);
    connect(this, &ServiceArgument::valueTypeChanged, this, &ServiceArgument::recomputeConflicts);
}

QString ServiceArgument::cleanName(const QString& name)
{
    return ArbeloUtils::cleanServiceOrReplyArgumentName(name);
}

void ServiceArgument::setname(const QString& name)
{
    const QString cleaned = cleanName(name);
    // The comparison uses the cleaned name, so input that cleans to the current name causes no
    // signal and no new conflict check.
    if (cleaned == _name)
        return;
    _name = cleaned;
    Q_EMIT nameChanged();
}

QJsonObject ServiceArgument::exportToJsonObject() const
{
    QJsonObject json;
    json.insert(JSON_KEY_NAME, _name);
    json.insert(JSON_KEY_TYPE, IOValueType::instance()->enumToString(valueType()));
    // The hook runs last and receives the filled object, so it can add to the name and type or
    // replace them.
    _customExportToJsonObject(json);
    return json;
}

QHash<QString, QString> ServiceArgument::exportToCodeGen() const
{
    QHash<QString, QString> dict;
    dict.insert(QStringLiteral("name"), _name);
    dict.insert(QStringLiteral("type"), IOValueType::instance()->enumToString(valueType()));
    _customExportToCodeGen(dict);
    return dict;
}

// These three do nothing here. They mark the points where extra fields of an argument can be read
// or written: loading calls the first once the argument is in the list, and the two exports call
// the others after name and type are in place.
void ServiceArgument::customLoadFromJson(const QJsonObject&, QList<JsonDocumentError>*, const QString&) {}
void ServiceArgument::_customExportToJsonObject(QJsonObject&) const {}
void ServiceArgument::_customExportToCodeGen(QHash<QString, QString>&) const {}

// --- ServiceCommon ------------------------------------------------------------------------------

ServiceCommon::ServiceCommon(const QString& name, bool isReply, QObject* parent)
    : DocumentSectionBlock(parent)
    , _isReply(isReply)
{
    setname(name);
    // Name and description both count for conflicts. The connections follow setname(), so
    // construction itself stays silent.
    connect(this, &ServiceCommon::nameChanged, this, &ServiceCommon::recomputeConflicts);
    connect(this, &ServiceCommon::descriptionChanged, this, &ServiceCommon::recomputeConflicts);
}

ServiceCommon::~ServiceCommon()
{
    // Arguments are created without a parent being passed, so the list is what owns them and they
    // have to be deleted here.
    _arguments.deleteAllItems();
}

QString ServiceCommon::cleanName(const QString& name)
{
    return ArbeloUtils::cleanServiceOrReplyName(name);
}

void ServiceCommon::setname(const QString& name)
{
    const QString cleaned = cleanName(name);
    if (cleaned == _name)
        return;
    _name = cleaned;
    Q_EMIT nameChanged();
}

// Both the wish and the default must already be cleaned. An empty wish falls back to the default,
// and with no taken names the candidate is returned unchanged; otherwise s_generateFreeName()
// searches, using the test passed to it and the previous name.
QString ServiceCommon::_generateFreeName(const QStringList& takenNames, const QString& previousName,
                                         const QString& cleanedWish, const QString& cleanedDefault)
{
    const QString candidate = cleanedWish.isEmpty() ? cleanedDefault : cleanedWish;
    if (takenNames.isEmpty())
        return candidate;
    return s_generateFreeName(candidate, [&](const QString& name) { return takenNames.contains(name); }, previousName);
}

QString ServiceCommon::generateValidArgumentName(const QString& wishedName) const
{
    return generateValidArgumentNameFromPreviousName(QString(), wishedName);
}

QString ServiceCommon::generateValidArgumentNameFromPreviousName(const QString& previousName,
                                                                 const QString& wishedName) const
{
    // The name of an argument being renamed is in this list too, as it is still among the current
    // arguments; previousName is passed along with the list for the search.
    QStringList taken;
    for (ServiceArgument* argument : _arguments.toList()) {
        if (argument)
            taken.append(argument->name());
    }
    return _generateFreeName(taken, previousName, ServiceArgument::cleanName(wishedName),
                             ServiceArgument::cleanName(ServiceArgument::DEFAULT_NAME));
}

ServiceArgument* ServiceCommon::getArgument(const QString& name) const
{
    // An empty name matches nothing, so an argument without a name cannot be found this way.
    if (name.isEmpty())
        return nullptr;
    for (ServiceArgument* argument : _arguments.toList()) {
        if (argument && argument->name() == name)
            return argument;
    }
    return nullptr;
}

qsizetype ServiceCommon::getArgumentIndex(ServiceArgument* argument) const
{
    Q_ASSERT(argument);
    return _arguments.indexOf(argument);
}

// Adds an argument, or gives null if the type is not allowed for services or the name is in use.
// It does not look for another name: callers that want one ask generateValidArgumentName() first,
// as loadArgumentFromJson() does.
ServiceArgument* ServiceCommon::createArgument(IOValueType::Value valueType, const QString& name, qsizetype index)
{
    const QString cleaned = ServiceArgument::cleanName(name);
    if (!IOValueType::typesForClassServiceArgument().contains(valueType)) {
        qWarning() << "Cannot create an argument" << cleaned << "of type" << IOValueType::instance()->enumToString(valueType)
                   << "in" << _name;
        return nullptr;
    }
    if (getArgument(cleaned))
        return nullptr;
    ServiceArgument* argument = _createCustomArgument(cleaned, valueType);
    Q_ASSERT(argument);
    // With three arguments, index 1 inserts before the second one, while 3, -1 or anything else
    // out of range appends.
    if (index >= 0 && index < _arguments.count())
        _arguments.insertRow(int(index), argument);
    else
        _arguments.appendRow(argument);
    // Connected after insertion and followed by a single signal, so the listeners see the finished
    // list when they recompute.
    connect(argument, &ServiceArgument::recomputeConflicts, this, &ServiceCommon::recomputeConflicts);
    Q_EMIT recomputeConflicts();
    return argument;
}

// Settles the name first and the type second, so naming problems are reported even if the argument
// is then left out for its type. An empty object adds nothing.
void ServiceCommon::loadArgumentFromJson(const QJsonObject& json, qsizetype index, QList<JsonDocumentError>* errors,
                                         const QString& path)
{
    if (json.isEmpty()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::EMPTY_OBJECT).arg(path));
        return;
    }
    const QString namePath = errors ? JsonPath::key(path, ServiceArgument::JSON_KEY_NAME) : QString();
    const QString name = s_readCleanedName(json, ServiceArgument::JSON_KEY_NAME, &ServiceArgument::cleanName, errors,
                                           namePath);
    QString freeName;
    if (!name.isEmpty()) {
        // If "speed" is already used, the free name differs from the one in the JSON, and that
        // difference is what triggers the report of the renaming.
        freeName = generateValidArgumentName(name);
        if (errors && freeName != name) {
            const char* message = _isReply
                                      ? "%1 Reply '%2' already contains an argument named '%3'. Argument is renamed '%4"
                                      : "%1 Service '%2' already contains an argument named '%3'. Argument is renamed '%4";
            JsonPath::report(errors, QString::fromLatin1(message).arg(namePath, _name, name, freeName));
        }
    } else {
        freeName = generateValidArgumentName(QString());
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::NO_NAME).arg(namePath, freeName));
    }

    // The type stays UNKNOWN unless the last branch below accepts the text; a missing key, a value
    // that is not a string and an unsupported type each get their own message.
    IOValueType::Value valueType = IOValueType::UNKNOWN;
    const QString unknown = IOValueType::instance()->enumToString(IOValueType::UNKNOWN);
    const QString typePath = errors ? JsonPath::key(path, ServiceArgument::JSON_KEY_TYPE) : QString();
    const QJsonValue type = json.value(ServiceArgument::JSON_KEY_TYPE);
    if (!json.contains(ServiceArgument::JSON_KEY_TYPE)) {
        if (errors)
            JsonPath::report(errors, QStringLiteral("%1 is missing. Value is set to %2").arg(typePath, unknown));
    } else if (!type.isString()) {
        if (errors)
            JsonPath::report(errors, QStringLiteral("%1 must be a string. Value is set to %2").arg(typePath, unknown));
    } else if (!IOValueType::typesForClassServiceArgumentAsStrings().contains(type.toString())) {
        if (errors)
            JsonPath::report(errors,
                             QStringLiteral("%1 Invalid value '%2'. Value is set to %3").arg(typePath, type.toString(), unknown));
    } else {
        valueType = IOValueType::enumFromString(type.toString());
    }
    // An argument without a usable value type is left out: nothing could be sent in it.
    if (valueType == IOValueType::UNKNOWN)
        return;
    // createArgument() may still refuse and return null, in which case there is nothing to load
    // the extra fields into.
    if (ServiceArgument* argument = createArgument(valueType, freeName, index))
        argument->customLoadFromJson(json, errors, path);
}

void ServiceCommon::loadArgumentsFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors,
                                          const QString& path)
{
    // Elements are appended one at a time, so array order is kept and each name is checked against
    // those loaded before it: of two arguments named "a" in the same array, the second is renamed.
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString elementPath = errors ? JsonPath::index(path, i) : QString();
        const QJsonValue element = array.at(i);
        if (element.isObject())
            loadArgumentFromJson(element.toObject(), -1, errors, elementPath);
        else if (errors)
            JsonPath::report(errors, QStringLiteral("[%1] must be an object").arg(elementPath));
    }
}

void ServiceCommon::removeArgument(ServiceArgument* argument)
{
    Q_ASSERT(argument);
    if (!argument)
        return;
    // The argument lives on until the event loop deletes it, so its signal is cut first; a late
    // change to it must not start a conflict check here.
    disconnect(argument, &ServiceArgument::recomputeConflicts, this, &ServiceCommon::recomputeConflicts);
    _arguments.remove(argument);
    Q_EMIT recomputeConflicts();
    // Deletion is postponed because code further up the call stack, or a slot that is still to
    // run, may hold the pointer.
    argument->deleteLater();
}

void ServiceCommon::moveArgument(qsizetype fromIndex, qsizetype toIndex)
{
    // Both indexes must name existing rows. The check is an assertion, so in release builds this
    // rests on the caller.
    Q_ASSERT(fromIndex >= 0 && fromIndex < _arguments.count() && toIndex >= 0 && toIndex < _arguments.count());
    _arguments.moveRows(QModelIndex(), int(fromIndex), 1, QModelIndex(), int(toIndex));
    // The order of the arguments has changed, so conflicts are checked again although no name or
    // type did.
    Q_EMIT recomputeConflicts();
}

QJsonArray ServiceCommon::exportArgumentsToJson() const
{
    QJsonArray array;
    for (ServiceArgument* argument : _arguments.toList()) {
        if (argument)
            array.append(argument->exportToJsonObject());
    }
    return array;
}

QJsonObject ServiceCommon::exportToJsonObject() const
{
    QJsonObject json;
    json.insert(JSON_KEY_NAME, _name);
    // Empty parts are left out of the JSON, and loading treats the missing keys as empty, so
    // nothing is lost on the way back.
    if (!description().isEmpty())
        json.insert(JSON_KEY_DESCRIPTION, description());
    if (!_arguments.isEmpty())
        json.insert(JSON_KEY_ARGUMENTS, exportArgumentsToJson());
    return json;
}

// The dictionary covers name and description, not the arguments. The description appears in two
// forms, one escaped for C code and one as plain text, and either key is absent when its text is
// empty, so users of the dictionary must test for it.
QHash<QString, QString> ServiceCommon::exportToCodeGen() const
{
    QHash<QString, QString> dict;
    dict.insert(QStringLiteral("name"), _name);
    const QString safe = ArbeloUtils::cSafeStringFromRichText(description());
    if (!safe.isEmpty())
        dict.insert(QStringLiteral("description"), safe);
    const QString plain = ArbeloUtils::plainTextFromRichText(description());
    if (!plain.isEmpty())
        dict.insert(QStringLiteral("plainTextDescription"), plain);
    return dict;
}

ServiceArgument* ServiceCommon::_createCustomArgument(const QString& name, IOValueType::Value valueType)
{
    return new ServiceArgument(name, valueType);
}

// --- Reply and Service --------------------------------------------------------------------------

Reply::Reply(const QString& name, QObject* parent)
    : ServiceCommon(name, true, parent)
{
    setsection(QStringLiteral("replies"));
}

Service::Service(const QString& name, QObject* parent)
    : ServiceCommon(name, false, parent)
{
    setsection(QStringLiteral("services"));
    // Views are told through the list at the time of the signal, so one bound after construction
    // hears of later renames without a connection of its own.
    connect(this, &ServiceCommon::nameChanged, this,
            [this] { _views.tell([](SystemViewService* view) { view->_onServiceRenamed(); }); });
    connect(arguments(), &AbstractZkCustomItemListModel::countChanged, this,
            [this] { _views.tell([](SystemViewService* view) { Q_EMIT view->argumentsCountChanged(); }); });
}

// Between this call and _unbindView() the view is told about renames, changes in the number of
// arguments and the end of the service.
void Service::_bindView(SystemViewService* view)
{
    _views.bind(view);
}

void Service::_unbindView(SystemViewService* view)
{
    _views.unbind(view);
}

Service::~Service()
{
    // Each view leaves the list before it is told; the list goes before the arguments, whose
    // removal would be told to it.
    _views.unbindAll([](SystemViewService* view) { view->_onServiceDestroyed(); });
    // QObject would drop these connections in its own destructor, which is too late:
    // ~ServiceCommon() deletes the arguments before that, when the view list, a member of Service,
    // is already gone.
    disconnect(arguments(), &AbstractZkCustomItemListModel::countChanged, this, nullptr);
    disconnect(this, &ServiceCommon::nameChanged, this, nullptr);
    // Replies are created without a parent being passed, so the service deletes them, while the
    // base destructor deletes the service's own arguments.
    _replies.deleteAllItems();
}

QString Service::generateValidReplyName(const QString& wishedName) const
{
    return generateValidReplyNameFromPreviousName(QString(), wishedName);
}

QString Service::generateValidReplyNameFromPreviousName(const QString& previousName, const QString& wishedName) const
{
    // Only reply names are collected, so a reply may share its name with an argument of the
    // service.
    QStringList taken;
    for (Reply* reply : _replies.toList()) {
        if (reply)
            taken.append(reply->name());
    }
    return _generateFreeName(taken, previousName, cleanName(wishedName), cleanName(Reply::DEFAULT_NAME));
}

Reply* Service::getReply(const QString& name) const
{
    // As with arguments, an empty name finds nothing, and the first exact match wins.
    if (name.isEmpty())
        return nullptr;
    for (Reply* reply : _replies.toList()) {
        if (reply && reply->name() == name)
            return reply;
    }
    return nullptr;
}

qsizetype Service::getReplyIndex(Reply* reply) const
{
    Q_ASSERT(reply);
    return _replies.indexOf(reply);
}

// Adds a reply without checking that the name is free; loadReplyFromJson() picks a free one before
// it calls this. An index outside the existing rows, such as -1, appends.
Reply* Service::createReply(const QString& name, const QJsonArray& arguments, qsizetype index,
                            QList<JsonDocumentError>* errors, const QString& path)
{
    const QString cleaned = cleanName(name);
    Reply* reply = _createCustomReply(cleaned);
    Q_ASSERT(reply);
    // The arguments are loaded before the reply is connected to the service, so ten arguments
    // cause one conflict check at service level instead of ten.
    if (!arguments.isEmpty())
        reply->loadArgumentsFromJson(arguments, errors, path);
    if (index >= 0 && index < _replies.count())
        _replies.insertRow(int(index), reply);
    else
        _replies.appendRow(reply);
    connect(reply, &ServiceCommon::recomputeConflicts, this, &ServiceCommon::recomputeConflicts);
    Q_EMIT recomputeConflicts();
    return reply;
}

// Loads one reply in the order name, arguments, description. Problems in one part do not lose the
// reply: it gets a generated name if none is usable, and no arguments if their value is not an
// array. An empty object is the case that gives null at once.
Reply* Service::loadReplyFromJson(const QJsonObject& json, qsizetype index, QList<JsonDocumentError>* errors,
                                  const QString& path)
{
    if (json.isEmpty()) {
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::EMPTY_OBJECT).arg(path));
        return nullptr;
    }
    const QString namePath = errors ? JsonPath::key(path, JSON_KEY_NAME) : QString();
    const QString name = s_readCleanedName(json, JSON_KEY_NAME, &ServiceCommon::cleanName, errors, namePath);
    QString freeName;
    if (!name.isEmpty()) {
        freeName = generateValidReplyName(name);
        if (errors && freeName != name)
            JsonPath::report(errors, QStringLiteral("%1 Service '%2' already contains a reply named '%3'. Reply is renamed '%4")
                                         .arg(namePath, this->name(), name, freeName));
    } else {
        freeName = generateValidReplyName(QString());
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::NO_NAME).arg(namePath, freeName));
    }

    QJsonArray arguments;
    if (json.contains(JSON_KEY_ARGUMENTS)) {
        const QJsonValue value = json.value(JSON_KEY_ARGUMENTS);
        if (value.isArray())
            arguments = value.toArray();
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 must be an array").arg(path, JSON_KEY_ARGUMENTS));
    }
    Reply* reply = createReply(freeName, arguments, index, errors, path);
    if (!reply)
        return nullptr;
    QString description;
    // The description is set once the reply is connected, so its change signal reaches the service
    // as a further recomputeConflicts.
    if (readHtmlDescription(json, JSON_KEY_DESCRIPTION, &description, errors,
                            errors ? JsonPath::key(path, JSON_KEY_DESCRIPTION) : QString()))
        reply->setdescription(description);
    return reply;
}

void Service::loadRepliesFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors, const QString& path)
{
    // Array order becomes reply order. As each reply is added before the next is read, a repeated
    // name in the same array is noticed and changed.
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString elementPath = errors ? JsonPath::index(path, i) : QString();
        const QJsonValue element = array.at(i);
        if (element.isObject())
            loadReplyFromJson(element.toObject(), -1, errors, elementPath);
        else if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(elementPath));
    }
}

void Service::updateReplyName(const QString& previousName, const QString& newName)
{
    if (previousName == newName)
        return;
    // The reply is looked up by its old name, so this has to be called before anything else
    // renames it.
    Reply* reply = getReply(previousName);
    if (!reply) {
        qWarning() << "Reply not found";
        return;
    }
    // setname() cleans the new name but does not compare it with the other replies;
    // generateValidReplyNameFromPreviousName() supplies a free one.
    reply->setname(newName);
}

void Service::deleteReply(Reply* replyToDelete)
{
    Q_ASSERT(replyToDelete);
    if (!replyToDelete)
        return;
    // The same order as in removeArgument(): cut the signal, take the reply out of the list, have
    // conflicts checked without it, then delete it later.
    disconnect(replyToDelete, &ServiceCommon::recomputeConflicts, this, &ServiceCommon::recomputeConflicts);
    _replies.remove(replyToDelete);
    Q_EMIT recomputeConflicts();
    replyToDelete->deleteLater();
}

void Service::moveReply(qsizetype fromIndex, qsizetype toIndex)
{
    // The indexes must name existing rows; like the check in moveArgument(), this one is an
    // assertion and vanishes in release builds.
    Q_ASSERT(fromIndex >= 0 && fromIndex < _replies.count() && toIndex >= 0 && toIndex < _replies.count());
    _replies.moveRows(QModelIndex(), int(fromIndex), 1, QModelIndex(), int(toIndex));
}

QJsonObject Service::exportToJsonObject() const
{
    // The base part supplies name, description and arguments; replies are added to the same
    // object, and the key is left out when there are none.
    QJsonObject json = ServiceCommon::exportToJsonObject();
    if (!_replies.isEmpty()) {
        QJsonArray replies;
        for (Reply* reply : _replies.toList()) {
            if (reply)
                replies.append(reply->exportToJsonObject());
        }
        json.insert(JSON_KEY_REPLIES, replies);
    }
    return json;
}

Reply* Service::_createCustomReply(const QString& name)
{
    // The new reply has no parent here and belongs to the service once createReply() puts it into
    // the list.
    return new Reply(name);
}
