// Class instances in JSON: the class, the explicit colour and icon, the simulation time, the
// comment, the agent with the copies the user placed on hosts, and the controller's data.
#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QtDebug>
#include <algorithm>

#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocumenthandler.h"
#include "global/agentsecrets.h"
#include "global/arbeloutils.h"

// The writer and the reader below share these constants. A changed string would make the reader
// treat that member of existing documents as absent, mostly without any message.
const QString SystemViewClassInstance::JSON_KEY_CLASS = QStringLiteral("class");
const QString SystemViewClassInstance::JSON_KEY_COLOR = QStringLiteral("color");
const QString SystemViewClassInstance::JSON_KEY_ICON = QStringLiteral("icon");
const QString SystemViewClassInstance::JSON_KEY_SIMULATION_TIME = QStringLiteral("simulationTime");
const QString SystemViewClassInstance::JSON_KEY_COMMENT = QStringLiteral("comment");
const QString SystemViewClassInstance::JSON_KEY_AGENT = QStringLiteral("agent");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCES = QStringLiteral("instances");
const QString SystemViewClassInstance::JSON_KEY_DATA = QStringLiteral("data");
// From here on the keys belong to one entry of the "instances" array. An attached copy is written
// with its uuid, the flag and its custom arguments; any other copy has the whole command line, the
// IP address, the host name and, if known, the MAC address.
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_UUID = QStringLiteral("uuid");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_IP = QStringLiteral("ip");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_HOSTNAME = QStringLiteral("hostname");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_MAC = QStringLiteral("mac");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_COMMAND_LINE = QStringLiteral("commandLine");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_COMMAND_LINE_CUSTOM_ARGUMENTS =
    QStringLiteral("commandLineCustomArguments");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_ATTACHED_TO_ARBELO = QStringLiteral("isAttachedToArbelo");
const QString SystemViewClassInstance::JSON_KEY_AGENT_INSTANCE_DEFINITION = QStringLiteral("definition");

namespace {

// Host records in writing order: by host name, IP address and MAC address, each without regard to
// letter case; a record without a host is never put before another.
bool classInstanceJsonHostLess(const EncounteredAgentsOnHost* a, const EncounteredAgentsOnHost* b)
{
    const Host* hostA = a->host();
    const Host* hostB = b->host();
    if (!hostA || !hostB)
        return false;
    for (const auto& [left, right] : {std::pair{hostA->hostName(), hostB->hostName()},
                                      std::pair{hostA->ipAddress(), hostB->ipAddress()},
                                      std::pair{hostA->macAddress(), hostB->macAddress()}}) {
        const int order = left.compare(right, Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
    }
    // Records equal in all three respects are not less than each other, so the stable sort leaves
    // them in the order of the container.
    return false;
}

} // namespace

// Writes on top of what the base class writes, and leaves out optional members that are not set,
// which the reader then takes as "not set". Although const, the method has an effect outside the
// document: secret values found in command lines are handed to the credential store.
QJsonObject SystemViewClassInstance::exportToJsonObject(bool withChildren) const
{
    Q_ASSERT_X(_classObject, "SystemViewClassInstance::exportToJsonObject", "an instance without class");
    // The base members are written before the class is tested, so a build without assertions still
    // returns them for an instance without class.
    QJsonObject json = SystemViewBaseResizableGroupWithImplicitIOsInstance::exportToJsonObject(withChildren);
    if (!_classObject)
        return json;
    // The class is referred to by its uuid. initFromJsonObject does not read this key: it expects
    // the class to be set already.
    json.insert(JSON_KEY_CLASS, _classObject->uuid());
    // A colour or icon that is not explicit is left out, because reading the key calls the setter
    // and would turn a derived value into a chosen one.
    if (_colorIsExplicit)
        json.insert(JSON_KEY_COLOR, int(_explicitColor));
    if (_iconIsExplicit)
        json.insert(JSON_KEY_ICON, int(_explicitIcon));
    json.insert(JSON_KEY_SIMULATION_TIME, _simulationDuration);
    if (!_comment.isEmpty())
        json.insert(JSON_KEY_COMMENT, _comment);

    if (_isAgent) {
        // Built in three steps: the other records are collected, they are sorted, and the attached
        // record is put in front. It is kept out of the sort because its host name would otherwise
        // decide its place.
        QList<EncounteredAgentsOnHost*> records;
        for (EncounteredAgentsOnHost* record : _allEncounteredAgentsOnHost.toList()) {
            if (record && record != _encounteredAgentsOnHostAttachedToArbelo)
                records.append(record);
        }
        // The order follows the host data and not the order of the container, so records that
        // differ in name, address or MAC address are written in the same sequence at each save.
        std::stable_sort(records.begin(), records.end(), classInstanceJsonHostLess);
        if (_encounteredAgentsOnHostAttachedToArbelo)
            records.prepend(_encounteredAgentsOnHostAttachedToArbelo);

        // The controller knows which command line options carry secret values. Without a
        // controller the list is empty.
        const QStringList secretOptions = _controller ? _controller->secretOptions() : QStringList();
        QJsonArray instances;
        for (EncounteredAgentsOnHost* record : std::as_const(records)) {
            // The entry needs the address and name of the host, which are read below without
            // another test, so a record without host is left out with all its agents.
            if (!record->host())
                continue;
            const bool attached = record->isAttachedToArbelo();
            // The list starts anew for each record: the same command line may be written once per
            // host, but not twice for one host.
            QStringList written;
            for (EncounteredAgentInfo* info : record->agents()) {
                if (!info)
                    continue;
                const QString commandLine = info->commandLine();
                // Equality is decided by commandLinesEqual and not by comparing strings, which is
                // why the lines are searched one by one instead of being kept in a set.
                const bool alreadyWritten = std::any_of(written.cbegin(), written.cend(), [&](const QString& other) {
                    return ArbeloUtils::commandLinesEqual(other, commandLine);
                });
                if (alreadyWritten) {
                    // The log gets the masked line too, as a log outlives the session just like
                    // the document.
                    qDebug().noquote() << "Skipping export of instance because command line (" + ArbeloUtils::maskedCommandLine(commandLine, secretOptions)
                                              + ") is already exported for another instance of the same agent.";
                    continue;
                }
                written.append(commandLine);
                // Secret values never reach the document (nor the recovery copy, the clipboard
                // or an undo step): they go to the credential store, the line is written masked.
                const QString savedLine = ArbeloUtils::maskedCommandLine(commandLine, secretOptions);
                // The two lines differ only if something was masked, so a command line without
                // secrets leaves the credential store alone. The key joins the uuid of the
                // instance with that of the agent, and classInstanceJsonRestoreSecrets builds it
                // from the same pair.
                if (savedLine != commandLine)
                    AgentSecrets::instance()->keep(AgentSecrets::key(uuid(), info->uuid()),
                                                   ArbeloUtils::commandLineSecrets(commandLine, secretOptions));
                QJsonObject entry;
                // The uuid must be written for the secrets to be found again: an agent read back
                // under another uuid would look in the store with a different key.
                entry.insert(JSON_KEY_AGENT_INSTANCE_UUID, info->uuid());
                entry.insert(JSON_KEY_AGENT_INSTANCE_ATTACHED_TO_ARBELO, attached);
                if (attached) {
                    // The executable is not written for an attached copy, since the reader puts in
                    // the program of the editor that opens the document. The arguments are taken
                    // from the masked line, not from commandLine, or secrets would enter the
                    // document here.
                    const QString arguments = SystemViewInternalAgentConfig::getCommandLineCustomArguments(savedLine);
                    if (!arguments.isEmpty())
                        entry.insert(JSON_KEY_AGENT_INSTANCE_COMMAND_LINE_CUSTOM_ARGUMENTS, arguments);
                } else {
                    entry.insert(JSON_KEY_AGENT_INSTANCE_COMMAND_LINE, savedLine);
                    entry.insert(JSON_KEY_AGENT_INSTANCE_IP, record->host()->ipAddress());
                    entry.insert(JSON_KEY_AGENT_INSTANCE_HOSTNAME, record->host()->hostName());
                    // The MAC address comes from the agent's own host if it has one, else from the
                    // record's host, while address and name are taken from the record. An empty
                    // MAC address is not written.
                    const Host* host = info->host() ? info->host() : record->host();
                    if (!host->macAddress().isEmpty())
                        entry.insert(JSON_KEY_AGENT_INSTANCE_MAC, host->macAddress());
                }
                instances.append(entry);
            }
        }
        // The object is inserted even when it holds no copies: its presence is what makes the
        // reader turn the instance into an agent.
        QJsonObject agent;
        if (!instances.isEmpty())
            agent.insert(JSON_KEY_AGENT_INSTANCES, instances);
        json.insert(JSON_KEY_AGENT, agent);
    }

    // The controller's data does not depend on the agent part above, and an empty object is left
    // out.
    if (_controller) {
        const QJsonObject data = _controller->exportData();
        if (!data.isEmpty())
            json.insert(JSON_KEY_DATA, data);
    }
    return json;
}

namespace {

// The secret values of a copy read from a document. Written in clear (a document of an older
// version), they move to the credential store and the document counts a change, so that the next
// save writes them masked. Masked, they come back from the session's memory at once, else from the
// credential store a moment later; a secret found nowhere stays masked (the start refuses it).
void classInstanceJsonRestoreSecrets(SystemViewClassInstance* instance, EncounteredAgentsOnHost* record,
                                     EncounteredAgentInfo* info)
{
    const QStringList options = instance->controller() ? instance->controller()->secretOptions() : QStringList();
    // The values found in the line itself, masked or not. If there are none, the line holds no
    // secret and neither the store nor the document is touched.
    const QStringList values = ArbeloUtils::commandLineSecrets(info->commandLine(), options);
    if (values.isEmpty())
        return;
    AgentSecrets* secrets = AgentSecrets::instance();
    const QString key = AgentSecrets::key(instance->uuid(), info->uuid());
    // No unknown secret means that the line still carries the real values, so they are stored here
    // and the line of the running copy stays as it is.
    if (!ArbeloUtils::hasUnknownSecrets(info->commandLine(), options)) {
        secrets->keep(key, values);
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        return;
    }
    // What the session already knows is available without waiting, so the line is complete before
    // the reader goes on to the next entry.
    const QStringList known = secrets->known(key);
    if (!known.isEmpty()) {
        record->updateEncounteredAgentInfoCommandLine(
            info, ArbeloUtils::commandLineWithSecrets(info->commandLine(), known, options));
        return;
    }
    // The answer may come after the record has been deleted, for instance when the document was
    // closed. The QPointer is then null and the callback gives up.
    QPointer<EncounteredAgentsOnHost> guardedRecord(record);
    secrets->fetch(key, info, [guardedRecord, info, options](const QStringList& stored) {
        if (!guardedRecord || stored.isEmpty())
            return;
        // The line is read again when the answer arrives, so a change made in the meantime is not
        // overwritten by the line as it was at loading. Nothing is updated if the stored values
        // give the same line.
        const QString line = ArbeloUtils::commandLineWithSecrets(info->commandLine(), stored, options);
        if (line != info->commandLine())
            guardedRecord->updateEncounteredAgentInfoCommandLine(info, line);
    });
}

// The copies of an agent placed on hosts ("agent.instances"): each valid entry becomes an
// encountered agent of its host record (the record attached to the editor for attached entries).
bool classInstanceJsonReadAgentInstances(SystemViewClassInstance* instance, const QJsonValue& value,
                                         QList<JsonDocumentError>* errors, const QString& path)
{
    using C = SystemViewClassInstance;
    // Becomes true once at least one entry has got a host record. The caller uses it to decide
    // whether a shipped agent still needs its default copy.
    bool recorded = false;
    // The message is only put together when there is a list to receive it; the same pattern is
    // used for the paths below.
    if (!value.isArray()) {
        JsonPath::report(errors, errors ? QString::fromLatin1(JsonMessages::MUST_BE_AN_ARRAY).arg(path) : QString());
        return recorded;
    }
    const QJsonArray entries = value.toArray();
    // Duplicates are looked for within one host. Attached copies all belong to one record and need
    // a single list; the others get a list per host key.
    QStringList attachedCommandLines;
    QHash<QString, QStringList> commandLinesByHostKey;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString elementPath = errors ? JsonPath::index(path, i) : QString();
        if (!entries.at(i).isObject()) {
            JsonPath::report(errors, errors ? QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(elementPath) : QString());
            continue;
        }
        const QJsonObject entry = entries.at(i).toObject();
        bool valid = true;
        // Reporting marks the entry as invalid but does not leave the loop, so that one pass can
        // name several mistakes of an entry. The flag is set even if nobody collects the errors,
        // which keeps the outcome the same in both cases.
        const auto report = [&](const QString& key, const char* what) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1.%2 %3").arg(elementPath, key, QLatin1String(what)));
            valid = false;
        };
        // A string member: absent or a string (anything else is reported and spoils the entry).
        const auto readString = [&](const QString& key, QString& target) {
            // Gives true only if a string was read; otherwise the target keeps its value. An
            // absent member is no error at this point, as only the caller knows whether it is
            // required.
            const QJsonValue member = entry.value(key);
            if (member.isUndefined())
                return false;
            if (!member.isString()) {
                report(key, "must be a string");
                return false;
            }
            target = member.toString();
            return true;
        };

        // An entry without the flag counts as a copy on another host, and so must have an address
        // and a command line.
        bool attached = false;
        if (entry.contains(C::JSON_KEY_AGENT_INSTANCE_ATTACHED_TO_ARBELO)) {
            const QJsonValue member = entry.value(C::JSON_KEY_AGENT_INSTANCE_ATTACHED_TO_ARBELO);
            if (member.isBool())
                attached = member.toBool();
            else
                report(C::JSON_KEY_AGENT_INSTANCE_ATTACHED_TO_ARBELO, "must be a boolean");
        }
        QString ipAddress;
        const bool hasIp = readString(C::JSON_KEY_AGENT_INSTANCE_IP, ipAddress);
        // The member is tested for absence directly, because readString also gives false for a
        // wrong type. A number as address is thus reported once, as "must be a string", and not as
        // missing too.
        if (!attached && entry.value(C::JSON_KEY_AGENT_INSTANCE_IP).isUndefined())
            report(C::JSON_KEY_AGENT_INSTANCE_IP, "is missing");
        else if (!attached && hasIp && ipAddress.isEmpty())
            report(C::JSON_KEY_AGENT_INSTANCE_IP, "is empty");
        QString customArguments;
        readString(C::JSON_KEY_AGENT_INSTANCE_COMMAND_LINE_CUSTOM_ARGUMENTS, customArguments);
        QString commandLine;
        const bool hasCommandLine = readString(C::JSON_KEY_AGENT_INSTANCE_COMMAND_LINE, commandLine);
        // The same tests as for the address: required and not empty for a copy on another host,
        // optional for an attached one.
        if (!attached && entry.value(C::JSON_KEY_AGENT_INSTANCE_COMMAND_LINE).isUndefined())
            report(C::JSON_KEY_AGENT_INSTANCE_COMMAND_LINE, "is missing");
        else if (!attached && hasCommandLine && commandLine.isEmpty())
            report(C::JSON_KEY_AGENT_INSTANCE_COMMAND_LINE, "is empty");
        else if (attached && hasCommandLine && !commandLine.isEmpty())
            // An older form of the attached entry: the next save writes it differently.
            SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        QString agentUuid;
        // A missing uuid is accepted and the agent is then looked up or created by its command
        // line further down. A uuid that is present but empty spoils the entry.
        if (readString(C::JSON_KEY_AGENT_INSTANCE_UUID, agentUuid) && agentUuid.isEmpty())
            report(C::JSON_KEY_AGENT_INSTANCE_UUID, "is empty");
        QString hostname;
        readString(C::JSON_KEY_AGENT_INSTANCE_HOSTNAME, hostname);
        QString macAddress;
        if (entry.contains(C::JSON_KEY_AGENT_INSTANCE_MAC) && !entry.value(C::JSON_KEY_AGENT_INSTANCE_MAC).isString()) {
            report(C::JSON_KEY_AGENT_INSTANCE_MAC, "must be a string");
            continue;
        }
        // An absent MAC address gives an empty string, which makes the host key below fall back to
        // address and name.
        macAddress = entry.value(C::JSON_KEY_AGENT_INSTANCE_MAC).toString();
        // Entries with a reported mistake end here, before any record or agent has been created
        // for them.
        if (!valid)
            continue;

        // The controller of a shipped agent gives the editor's own copies its program, and every
        // copy the agent's name (and, attached, the editor's network options).
        auto* internal = qobject_cast<SystemViewInternalAgentController*>(instance->controller());
        // The cast gives null both without a controller and with a controller of another kind; the
        // command line then stays as it was read.
        if (internal) {
            if (attached) {
                // The program path of the document is replaced by that of this editor, as the
                // document may come from another machine. With the program "/opt/agent" and the
                // custom arguments --verbose the line becomes "/opt/agent" --verbose, the path in
                // quotes.
                const QString executable = ArbeloUtils::ensureIsInQuotes(internal->defaultExecutablePath());
                if (!commandLine.isEmpty())
                    commandLine = ArbeloUtils::updateCommandLineExe(commandLine, executable);
                else
                    commandLine = customArguments.isEmpty() ? executable : QStringLiteral("%1 %2").arg(executable, customArguments);
            }
            // This has to come before the search for duplicates, so that the lines compared are
            // the completed ones and not the shorter forms found in the document.
            commandLine = SystemViewInternalAgentConfig::defaultCommandLine(commandLine, instance->name(), attached);
        }
        // Without such a controller an attached copy written without command line cannot be
        // started by anything: it is not kept.
        if (commandLine.trimmed().isEmpty()) {
            qWarning().noquote() << elementPath << "Skipping instance attached to the editor: its command line is unknown";
            continue;
        }

        if (attached) {
            // Duplicates are dropped before the record is fetched or created, so a skipped entry
            // does not leave an empty host record behind.
            const bool duplicate = std::any_of(attachedCommandLines.cbegin(), attachedCommandLines.cend(),
                                               [&](const QString& other) { return ArbeloUtils::commandLinesEqual(other, commandLine); });
            if (duplicate) {
                if (errors)
                    JsonPath::report(errors, QStringLiteral("%1: Skipping instance because another instance attached to Arbelo has the same command line (%2)")
                                                 .arg(elementPath, ArbeloUtils::maskedCommandLine(commandLine, instance->controller() ? instance->controller()->secretOptions() : QStringList())));
                continue;
            }
            attachedCommandLines.append(commandLine);
        } else {
            const QString hostKey = !macAddress.isEmpty() ? macAddress : QStringLiteral("%1-%2").arg(ipAddress, hostname);
            // Indexing creates an empty list for a host met for the first time. The reference
            // stays valid because nothing else is inserted into the hash during this pass of the
            // loop.
            QStringList& known = commandLinesByHostKey[hostKey];
            const bool duplicate = std::any_of(known.cbegin(), known.cend(), [&](const QString& other) {
                return ArbeloUtils::commandLinesEqual(other, commandLine);
            });
            if (duplicate) {
                if (errors)
                    JsonPath::report(errors, QStringLiteral("%1: Skipping instance because another instance attached to the same host has the same command line (%2)")
                                                 .arg(elementPath, ArbeloUtils::maskedCommandLine(commandLine, instance->controller() ? instance->controller()->secretOptions() : QStringList())));
                continue;
            }
            known.append(commandLine);
        }

        EncounteredAgentsOnHost* record = attached ? instance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo()
                                                   : instance->getOrCreateEncounteredAgentsOnHost(ipAddress, hostname);
        if (!record)
            continue;
        // Set as soon as the record exists, even if no agent comes out of it below, so the caller
        // does not add a default copy in that case.
        recorded = true;
        record->setmacAddress(macAddress);
        // A uuid from the document is kept, since the key of the stored secrets is built from it.
        EncounteredAgentInfo* info = agentUuid.isEmpty() ? instance->getOrCreateEncounteredAgentInfo(record, commandLine)
                                                         : instance->_getOrCreateEncounteredAgentInfo(record, agentUuid, commandLine);
        if (!info)
            continue;
        info->loadDefinitionFromJson(QJsonObject());
        // Comes last because it needs the agent's final uuid and command line.
        classInstanceJsonRestoreSecrets(instance, record, info);
    }
    return recorded;
}

} // namespace

// Reads what exportToJsonObject writes, into an instance whose class is already set. A wrong value
// is reported or replaced by a default and reading goes on with the next member. The errors list
// may be null, in which case problems pass without a message.
void SystemViewClassInstance::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                 const QString& path)
{
    Q_ASSERT_X(_classObject, "SystemViewClassInstance::initFromJsonObject", "an instance without class");
    SystemViewBaseResizableGroupWithImplicitIOsInstance::initFromJsonObject(json, errors, path);
    if (!_classObject)
        return;

    // Without the key the setter is not called and the colour does not become explicit. A value
    // that is not a whole number is read as 0. The icon follows the same rule.
    if (json.contains(JSON_KEY_COLOR))
        setcolor(SystemDocumentColor::Value(json.value(JSON_KEY_COLOR).toInt(0)));
    if (json.contains(JSON_KEY_ICON))
        seticon(SystemDocumentIcon::Value(json.value(JSON_KEY_ICON).toInt(0)));
    if (json.contains(JSON_KEY_SIMULATION_TIME)) {
        // The default duration replaces anything that is not a whole number: 1500 is taken as it
        // is, while "1500" in quotes and 1500.5 both give the default.
        const QJsonValue value = json.value(JSON_KEY_SIMULATION_TIME);
        setsimulationDuration(value.isDouble() ? value.toInt(DEFAULT_SIMULATION_DURATION_MS)
                                               : DEFAULT_SIMULATION_DURATION_MS);
    }
    if (json.contains(JSON_KEY_COMMENT))
        setcomment(json.value(JSON_KEY_COMMENT).toString());

    if (json.contains(JSON_KEY_AGENT)) {
        const QString agentPath = errors ? JsonPath::key(path, JSON_KEY_AGENT) : QString();
        const QJsonValue agentValue = json.value(JSON_KEY_AGENT);
        if (!agentValue.isObject()) {
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(agentPath));
        } else if (!_classObject->instanceCanChangeIsAgent() && !_classObject->instanceIsAgentByDefault()) {
            // The class neither lets its instances become agents nor makes them agents by default,
            // so the whole agent part is ignored. The controller's data is still looked at
            // afterwards.
            JsonPath::report(errors, errors ? QStringLiteral("%1 instance can not be an agent").arg(agentPath) : QString());
        } else {
            // An agent needs a name before its copies are read, because the name goes into their
            // command lines. The class's default instance name is used first, then the name of the
            // class itself.
            if (name().isEmpty()) {
                QString newName = _classObject->defaultInstanceName();
                if (newName.isEmpty())
                    newName = _classObject->name();
                setname(newName);
                if (errors)
                    JsonPath::report(errors, QStringLiteral("%1 does not have a name. It is renamed %2").arg(path, name()));
            }
            if (!_isAgent)
                _setIsAgent(true);
            const QJsonObject agent = agentValue.toObject();
            // Stays false if the list of instances is missing, is empty or has no usable entry. In
            // these three cases a shipped agent gets its copy on the editor's machine.
            bool copiesRecorded = false;
            if (agent.contains(JSON_KEY_AGENT_INSTANCES))
                copiesRecorded = classInstanceJsonReadAgentInstances(this, agent.value(JSON_KEY_AGENT_INSTANCES), errors,
                                                    errors ? JsonPath::key(agentPath, JSON_KEY_AGENT_INSTANCES) : QString());
            // A shipped agent read without any copy is placed on the editor's machine; a record
            // that makes no agent places nothing.
            if (auto* internal = qobject_cast<SystemViewInternalAgentController*>(_controller); internal && !copiesRecorded)
                internal->attachToArbelo();
        }
    }

    // Data without a controller to take it is passed over silently; data that is not an object is
    // reported and leaves the controller unchanged.
    if (_controller && json.contains(JSON_KEY_DATA)) {
        const QJsonValue data = json.value(JSON_KEY_DATA);
        if (data.isObject())
            _controller->updateFromData(data.toObject(), true);
        else if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(JsonPath::key(path, JSON_KEY_DATA)));
    }
}

