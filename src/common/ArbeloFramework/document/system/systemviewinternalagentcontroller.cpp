/*
 * Keeps one configuration for each remembered command line of an internal agent's instance and
 * starts these command lines, on this machine as detached processes or elsewhere by a signal. A
 * new agent info leads to _createAndRegisterConfig, which puts its configuration in _configs,
 * keyed by that info; lookups, starts and network changes go through this map. A local start
 * passes a chain of checks in startLocally before startDetached moves secret options from the
 * arguments to the environment. The second class adds a current record, agent and configuration on
 * top of the map and lets them follow a single running agent.
 */
#include "document/system/systemviewinternalagentcontroller.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

#include "document/system/runningagentinfo.h"
#include "global/arbeloutils.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "systemview/systemviewmanager.h"

namespace {
// Returns a reference so that setTrustedAgentsFolder can assign through it. Empty means that the
// folder is derived from the application's directory.
QString& trustedAgentsFolderOverride()
{
    static QString folder;
    return folder;
}

// The live controllers, for controllerOf (GUI thread only).
QList<SystemViewInternalAgentController*>& liveControllers()
{
    static QList<SystemViewInternalAgentController*> controllers;
    return controllers;
}

// The value of an option in a command line's words ("--name x", "-n x", "--name=x"; empty when
// absent), and whether it is there at all.
QString optionValue(const QStringList& words, const QString& longName, const QString& shortName, bool* present = nullptr)
{
    QString value;
    bool found = false;
    // Word 0 is the program, so the scan starts at 1. It runs to the end, so the last occurrence
    // counts: "agent --name a -n b" gives "b". An option that is the last word is reported as
    // present with an empty value, which the flag tells apart from an absent one.
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (word == longName || word == shortName) {
            found = true;
            value = i + 1 < words.size() ? words.at(i + 1) : QString();
        } else if (word.startsWith(longName + QLatin1Char('='))) {
            found = true;
            value = word.mid(longName.size() + 1);
        }
    }
    if (present)
        *present = found;
    return value;
}
} // namespace

// The connections are collected in _connections so that the destructor can cut them before it
// deletes the configurations. With a null instance the agent and record signals are left out, but
// the controller still joins the live list and follows the network settings.
SystemViewInternalAgentController::SystemViewInternalAgentController(SystemDocument* document,
                                                                     SystemViewClassInstance* instance,
                                                                     QString defaultExecutablePath, QObject* parent)
    : SystemViewClassInstanceController(document, instance, parent)
    , _defaultExecutablePath(std::move(defaultExecutablePath))
{
    Q_ASSERT(instance);
    if (instance) {
        _connections << connect(instance, &SystemViewClassInstance::encounteredAgentInfoCreated, this,
                                &SystemViewInternalAgentController::_encounteredAgentInfoCreated);
        _connections << connect(instance, &SystemViewClassInstance::encounteredAgentsOnHostAttachedToArbeloDeleted,
                                this, &SystemViewInternalAgentController::_onEncounteredAgentsOnHostAttachedToArbeloDeleted);
        _connections << connect(instance->allEncounteredAgentsOnHostModel(), &AbstractZkCustomItemListModel::countChanged,
                                this, &SystemViewInternalAgentController::_onAllEncounteredAgentOnHostCountChanged);
    }
    liveControllers().append(this);
    // The command lines attached to Arbelo carry the network options of the editor's machine, so
    // both signals lead to the same rebuild.
    NetworkConfiguration* network = NetworkConfiguration::instance();
    _connections << connect(network, &NetworkConfiguration::arbeloNetworkInformationChanged, this,
                            &SystemViewInternalAgentController::_updateCommandLineOfAgentsAttachedToArbelo);
    _connections << connect(network, &NetworkConfiguration::currentPortChanged, this,
                            &SystemViewInternalAgentController::_updateCommandLineOfAgentsAttachedToArbelo);
}

// Leaves the live list first, so that controllerOf no longer finds a controller under destruction,
// then cuts the signals. The map is emptied before the deletes: code that runs during them finds
// no pointer to a deleted configuration in it.
SystemViewInternalAgentController::~SystemViewInternalAgentController()
{
    liveControllers().removeOne(this);
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        disconnect(connection);
    const QList<SystemViewInternalAgentConfig*> configs = _configs.values();
    _configs.clear();
    qDeleteAll(configs);
}

// Asks the map of one live controller after another. The result is null when no controller has a
// configuration for the info, for instance once deleteEncounteredAgentInfo has taken it out.
SystemViewInternalAgentController* SystemViewInternalAgentController::controllerOf(EncounteredAgentInfo* agentInfo)
{
    if (!agentInfo)
        return nullptr;
    for (SystemViewInternalAgentController* controller : std::as_const(liveControllers())) {
        if (controller->_configs.contains(agentInfo))
            return controller;
    }
    return nullptr;
}

// --- Trusted programs -------------------------------------------------------------------------

QString SystemViewInternalAgentController::trustedAgentsFolder()
{
    if (!trustedAgentsFolderOverride().isEmpty())
        return trustedAgentsFolderOverride();
    // applicationDirPath needs the application object; without one the folder counts as unknown.
    if (!QCoreApplication::instance())
        return QString();
    // canonicalFilePath resolves links and "..", and gives an empty string when the folder does
    // not exist; isTrustedAgentProgram then accepts no program and every local start needs the
    // user's confirmation. For an application in /opt/arbelo/bin the result is /opt/arbelo/agents.
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../agents")).canonicalFilePath();
}

void SystemViewInternalAgentController::setTrustedAgentsFolder(const QString& folder)
{
    // Stored in canonical form because isTrustedAgentProgram compares it with canonical paths. An
    // empty argument, or a folder that does not exist, leaves the override empty, and the folder
    // beside the application applies again.
    trustedAgentsFolderOverride() = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

// Works on its own copy of the arguments, so the caller's list keeps its secret options. The keys
// of variables are option names, the values are the environment variables that carry them to the
// started program.
bool SystemViewInternalAgentController::startDetached(const QString& program, QStringList arguments,
                                                      const QHash<QString, QString>& variables, qint64* processId)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Iterating a QHash yields its values, here the variable names. What the editor itself
    // inherited under these names is dropped first; otherwise the agent would receive a value its
    // command line does not give. Done after the inserts below, this would wipe the values just
    // moved.
    for (const QString& variable : variables)
        environment.remove(variable);
    const QList<QPair<QString, QString>> moved = takeSecretOptions(arguments, variables);
    for (const auto& [variable, value] : moved)
        environment.insert(variable, value);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    // The started process outlives both this QProcess object and the editor. True means that the
    // program was launched, not that the agent stayed up.
    return process.startDetached(processId);
}

// Removes the secret options from the arguments in place and returns them as pairs of variable and
// value. With "--key" mapped to KEY, the arguments "--key a --port 5670 --key=b" become "--port
// 5670" and the result is the one pair KEY, "b".
QList<QPair<QString, QString>> SystemViewInternalAgentController::takeSecretOptions(QStringList& arguments,
                                                                                  const QHash<QString, QString>& variables)
{
    // In the order of the arguments: of an option given twice, the last one counts, as in the
    // agents' parsers.
    QList<QPair<QString, QString>> moved;
    // Drops an earlier entry for the variable before appending, so a variable occurs at most once
    // in the result. The long and the short name of an option replace each other too when they map
    // to the same variable.
    const auto keep = [&moved](const QString& variable, const QString& value) {
        moved.removeIf([&variable](const QPair<QString, QString>& entry) { return entry.first == variable; });
        moved.append({variable, value});
    };
    for (qsizetype i = 0; i < arguments.size();) {
        const QString& word = arguments.at(i);
        // Splits at the first "=", so a value may contain further ones: "--key=a=b" gives the
        // option "--key" and the value "a=b".
        const qsizetype equal = word.indexOf(QLatin1Char('='));
        const QString option = equal < 0 ? word : word.left(equal);
        const auto variable = variables.constFind(option);
        if (variable == variables.cend()) {
            ++i;
        } else if (equal >= 0) {
            // The value is read before the removal because word refers to the element being
            // removed. The index stays where it is, since the next argument has moved into this
            // place; the same holds for the two-word form below.
            keep(*variable, word.mid(equal + 1));
            arguments.remove(i);
        } else if (i + 1 < arguments.size()) {
            keep(*variable, arguments.at(i + 1));
            arguments.remove(i, 2);
        } else {
            // The option is the last word and has no value to move, so it stays in the arguments.
            ++i;
        }
    }
    return moved;
}

QString SystemViewInternalAgentController::unknownSecretsReason(const QString& agentName)
{
    return tr("%1 was not started: the value of a password or other secret option of its command line is not "
              "known (it shows as ****). Type it again in the agent's options.")
        .arg(agentName);
}

bool SystemViewInternalAgentController::isTrustedAgentProgram(const QString& program)
{
    const QString folder = trustedAgentsFolder();
    if (folder.isEmpty() || program.isEmpty())
        return false;
    // Compared after resolving links and "..", so that no path leaves the folder.
    const QFileInfo file(program);
    const QString canonical = file.canonicalFilePath();
    // A path that does not exist resolves to an empty string. Directories and files without
    // execute permission are turned down as well.
    if (canonical.isEmpty() || !file.isFile() || !file.isExecutable())
        return false;
    // The added slash makes the match end at a folder boundary: with the folder /opt/agents,
    // /opt/agents/x passes and /opt/agents2/x does not.
    return canonical.startsWith(folder + QLatin1Char('/'));
}

// --- Configurations ---------------------------------------------------------------------------

SystemViewInternalAgentConfig*
SystemViewInternalAgentController::getConfigFromEncounteredAgentInfo(EncounteredAgentInfo* encounteredAgentInfo,
                                                                     QVariant qmlExtraFlagToForceUpdate) const
{
    // The value is not used. A QML binding that passes a changing property here is evaluated again
    // when that property changes, and so repeats the lookup.
    Q_UNUSED(qmlExtraFlagToForceUpdate);
    return encounteredAgentInfo ? _configs.value(encounteredAgentInfo) : nullptr;
}

// Makes the configuration, registers it in _configs and ties its life to that of the agent info.
// Returns null when an argument is missing or _createConfig gives nothing; the map is then
// unchanged. It does not look for an existing entry, so callers check first that the info has
// none.
SystemViewInternalAgentConfig*
SystemViewInternalAgentController::_createAndRegisterConfig(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                            EncounteredAgentInfo* encounteredAgentInfo)
{
    Q_ASSERT(encounteredAgentsOnHost && encounteredAgentInfo);
    if (!encounteredAgentsOnHost || !encounteredAgentInfo)
        return nullptr;
    SystemViewInternalAgentConfig* config = _createConfig(encounteredAgentsOnHost, encounteredAgentInfo);
    if (!config)
        return nullptr;
    // The options are parsed before the configuration enters the map and before
    // agentConfigListChanged, so listeners that look it up find it loaded.
    config->load();
    _configs.insert(encounteredAgentInfo, config);
    qDebug() << "New config created for command line" << ArbeloUtils::maskedCommandLine(encounteredAgentInfo->commandLine(), secretOptions());
    Q_EMIT agentConfigListChanged();
    connect(config, &SystemViewInternalAgentConfig::canBeLaunchedChanged, this,
            &SystemViewClassInstanceController::canBeLaunchedChanged);
    // The captured info serves as a map key here and is not dereferenced: when destroyed is
    // emitted, the parts of its own class are already gone. The entry may be missing because
    // deleteEncounteredAgentInfo took it out earlier. deleteLater leaves the configuration alive
    // for other handlers of the same signal, such as its own _onagentInfoDestroyed.
    connect(encounteredAgentInfo, &QObject::destroyed, this, [this, encounteredAgentInfo]() {
        SystemViewInternalAgentConfig* removed = _configs.take(encounteredAgentInfo);
        if (!removed)
            return;
        disconnect(removed, &SystemViewInternalAgentConfig::canBeLaunchedChanged, this,
                   &SystemViewClassInstanceController::canBeLaunchedChanged);
        removed->deleteLater();
        qDebug() << "Config removed";
        Q_EMIT agentConfigListChanged();
    });
    return config;
}

void SystemViewInternalAgentController::_encounteredAgentInfoCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                                     EncounteredAgentInfo* encounteredAgentInfo)
{
    Q_ASSERT(instance());
    Q_ASSERT(encounteredAgentsOnHost && encounteredAgentInfo);
    if (!instance() || !encounteredAgentsOnHost || !encounteredAgentInfo)
        return;
    // An info can be reported twice, by the instance's signal and by the direct call in
    // _attachWithDefaultCommandLine. A second configuration would replace the first in the map,
    // and the destructor would no longer reach the first to delete it.
    if (_configs.contains(encounteredAgentInfo)) {
        qDebug() << instance()->name() << "has already a configuration for command line"
                 << ArbeloUtils::maskedCommandLine(encounteredAgentInfo->commandLine(), secretOptions());
        return;
    }
    _createAndRegisterConfig(encounteredAgentsOnHost, encounteredAgentInfo);
}

// Removes the configuration first and the remembered command line after it. When the info is
// destroyed later, the handler set up in _createAndRegisterConfig finds no entry and does nothing,
// so the configuration is not deleted twice. A missing configuration gives a warning, and the
// command line is deleted all the same.
void SystemViewInternalAgentController::deleteEncounteredAgentInfo(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                                   EncounteredAgentInfo* encounteredAgentInfo)
{
    Q_ASSERT(instance() && encounteredAgentsOnHost && encounteredAgentInfo);
    if (!instance() || !encounteredAgentsOnHost || !encounteredAgentInfo)
        return;
    if (SystemViewInternalAgentConfig* config = _configs.take(encounteredAgentInfo)) {
        disconnect(config, &SystemViewInternalAgentConfig::canBeLaunchedChanged, this,
                   &SystemViewClassInstanceController::canBeLaunchedChanged);
        config->deleteLater();
        Q_EMIT agentConfigListChanged();
    } else {
        qWarning() << "No config exists for" << ArbeloUtils::maskedCommandLine(encounteredAgentInfo->commandLine(), secretOptions());
    }
    // The remembered command line goes as one undoable edit of the document.
    SystemViewManager::instance()->deleteEncounteredAgentInfo(instance(), encounteredAgentsOnHost, encounteredAgentInfo);
}

// --- Starting ---------------------------------------------------------------------------------

bool SystemViewInternalAgentController::canBeLaunched() const
{
    // One launchable configuration is enough; with an empty map the answer is false. A change in a
    // single configuration reaches listeners because _createAndRegisterConfig forwards its
    // canBeLaunchedChanged.
    for (SystemViewInternalAgentConfig* config : _configs) {
        if (config && config->canBeLaunched())
            return true;
    }
    return false;
}

void SystemViewInternalAgentController::turnOn()
{
    // Iterates over a copy, so a change to the map during a start does not disturb the loop.
    const QList<SystemViewInternalAgentConfig*> configs = _configs.values();
    for (SystemViewInternalAgentConfig* config : configs)
        turnOn(config);
}

void SystemViewInternalAgentController::turnOn(EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(instance() && agentInfo);
    if (!instance() || !agentInfo)
        return;
    SystemViewInternalAgentConfig* config = _configs.value(agentInfo);
    if (!config) {
        qWarning() << "Cannot turn agent instance on. No associated configuration with instance"
                   << ArbeloUtils::maskedCommandLine(agentInfo->commandLine(), secretOptions());
        return;
    }
    turnOn(config);
}

// Chooses by the configuration's host. On this machine the process is started directly and the
// result of startLocally is dropped, since it reports its own failures. For another host a signal
// carries the agent info, and nothing happens if the configuration has lost it.
void SystemViewInternalAgentController::turnOn(SystemViewInternalAgentConfig* config)
{
    Q_ASSERT(instance() && config);
    if (!instance() || !config)
        return;
    if (config->isOnLocalMachine())
        startLocally(config);
    else if (EncounteredAgentInfo* agent = config->agentInfo())
        Q_EMIT instance()->startAgentRequested(agent);
}

bool SystemViewInternalAgentController::startLocally(SystemViewInternalAgentConfig* agentConfig)
{
    // Without a confirmation, a program outside the agents folder is refused. turnOn takes this
    // way.
    return startLocally(agentConfig, false);
}

// Checks in this order: a command line, an existing program file, its folder or the user's
// confirmation, known secrets, and no copy already running. The first check that fails ends the
// start with false. The last three also tell the user the reason through refuseAgentStart, while
// the first two are just logged.
bool SystemViewInternalAgentController::startLocally(SystemViewInternalAgentConfig* agentConfig,
                                                     bool userConfirmedUntrustedProgram)
{
    Q_ASSERT(instance() && agentConfig && agentConfig->agentInfo());
    if (!instance() || !agentConfig || !agentConfig->agentInfo())
        return false;
    const QString commandLine = agentConfig->agentInfo()->commandLine();
    // Splits without a shell and respects double quotes: an agent path followed by --name "my
    // agent" gives three words. Wildcards and shell variables stay as they are written. The first
    // word is then taken off, so words holds the arguments alone.
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) {
        qWarning() << "Cannot start agent instance locally: empty command line";
        return false;
    }
    const QString program = words.takeFirst();
    if (!QFileInfo(program).isFile()) {
        qCritical() << program << "not found.";
        return false;
    }
    // A document may hold any command line: only the agents shipped with the application start
    // without the user's confirmation.
    if (!isTrustedAgentProgram(program)) {
        if (!userConfirmedUntrustedProgram) {
            qCritical() << "Refusing to start" << program << "locally: it is not an agent of the folder"
                        << trustedAgentsFolder() << "and the user did not confirm it";
            SystemViewManager::instance()->refuseAgentStart(
                tr("%1 was not started: its program %2 is not one of the agents of %3")
                    .arg(instance()->name(), program, trustedAgentsFolder()));
            return false;
        }
        qWarning() << "Starting" << program << "from outside the agents folder, as confirmed by the user";
    }
    // A masked option holds **** instead of its value, and the agent would be started with that
    // text as its secret. The user's confirmation of the program does not skip this check.
    if (ArbeloUtils::hasUnknownSecrets(commandLine, secretOptions())) {
        qCritical() << "Cannot start agent instance locally: a secret option of" << instance()->name() << "is masked";
        SystemViewManager::instance()->refuseAgentStart(unknownSecretsReason(instance()->name()));
        return false;
    }
    // Never a second copy of an agent that runs here already (one the editor does not see, as an
    // agent without security while the editor's connection has it).
    if (const LocalProcess running = runningLocalProcess(commandLine, secretOptionVariables()); running.id != 0) {
        qWarning() << "Not starting" << instance()->name() << "again: it already runs on this machine, process" << running.id;
        SystemViewManager::instance()->refuseAgentStart(alreadyRunningReason(instance()->name(), running));
        return false;
    }
    qDebug() << "Start agent instance locally with command line" << ArbeloUtils::maskedCommandLine(commandLine, secretOptions());
    // The words still contain the secret options in clear; startDetached moves them to the
    // environment, using the same map that runningLocalProcess used to leave them out of its
    // comparison.
    if (!startDetached(program, words, secretOptionVariables())) {
        qCritical() << "Cannot start agent instance locally:" << program << "could not be started";
        return false;
    }
    return true;
}

// Searches /proc for a process with the same program and the same remaining arguments, and returns
// its id and whether it was started with a certificate option. The default result, with id 0,
// means none was found; that is also the answer when the program does not resolve to a file or the
// system has no /proc.
SystemViewInternalAgentController::LocalProcess SystemViewInternalAgentController::runningLocalProcess(
    const QString& commandLine, const QHash<QString, QString>& secretOptionVariables)
{
    using Config = SystemViewInternalAgentConfig;
    const QStringList wanted = QProcess::splitCommand(commandLine);
    const QString program = wanted.isEmpty() ? QString() : QFileInfo(wanted.first()).canonicalFilePath();
    if (program.isEmpty())
        return {};
    // The same copy: the same arguments, security options aside (a copy started without them is
    // the one an editor connected with security cannot see), and the secret options that a start
    // moves into the environment (the running process's arguments lack them). Another copy of the
    // agent, with other arguments (other topics, say), may run beside it.
    QStringList leftOut{Config::OPTION_PRIVATE_CERTIFICATE, Config::OPTION_PRIVATE_CERTIFICATE_SHORT,
                        Config::OPTION_PUBLIC_CERTIFICATES, Config::OPTION_PUBLIC_CERTIFICATES_SHORT};
    leftOut << secretOptionVariables.keys();
    // Reduces a command line to what identifies the copy: the words after the program, in their
    // order, without the left-out options. "agent --name a --key x --port 5670", with --key
    // secret, gives "--name a --port 5670". A running process without --key gives the same list
    // and matches; one with an additional --verbose does not.
    const auto identity = [&leftOut](const QStringList& words) {
        QStringList arguments;
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString& word = words.at(i);
            if (leftOut.contains(word)) {
                ++i; // and its value
                continue;
            }
            // Covers the one-word form, where the value is part of the word and no further word
            // has to be skipped.
            if (std::any_of(leftOut.cbegin(), leftOut.cend(),
                            [&](const QString& option) { return word.startsWith(option + QLatin1Char('=')); }))
                continue;
            arguments << word;
        }
        return arguments;
    };
    const QStringList wantedIdentity = identity(wanted);
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : processes) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        // Process folders have numeric names; other entries of /proc fail the conversion. The
        // editor's own process is passed over.
        if (!number || id == self)
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(entry));
        // A process may end between the listing and this point, so a file that cannot be opened is
        // skipped and the search goes on.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList words;
        // The kernel ends each argument with a zero byte, so the split leaves one empty word too
        // many at the end. Just that one is removed, which keeps an argument that is really empty:
        // "a", zero, zero becomes "a" and "". Kernel threads have an empty cmdline and are skipped
        // below.
        for (const QByteArray& word : file.readAll().split('\0'))
            words << QString::fromLocal8Bit(word);
        if (!words.isEmpty() && words.last().isEmpty())
            words.removeLast();
        if (words.isEmpty())
            continue;
        // The exe link cannot be read for processes of other users, so the first word of the
        // command line counts as well. Both are resolved in the same way as the wanted program,
        // and one match is enough.
        const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath();
        if (executable != program && QFileInfo(words.first()).canonicalFilePath() != program)
            continue;
        if (identity(words) != wantedIdentity)
            continue;
        bool certificate = false;
        bool certificates = false;
        // Only the flags matter here; the values are dropped. One of the two options is enough for
        // the process to count as secured.
        optionValue(words, Config::OPTION_PRIVATE_CERTIFICATE, Config::OPTION_PRIVATE_CERTIFICATE_SHORT, &certificate);
        optionValue(words, Config::OPTION_PUBLIC_CERTIFICATES, Config::OPTION_PUBLIC_CERTIFICATES_SHORT, &certificates);
        return {id, certificate || certificates};
    }
    return {};
}

// Picks the message by comparing the security of the editor's connection with that of the process.
// When the two differ, the text explains why the user does not see the agent. When they agree, or
// the editor is not connected, it just names the process.
QString SystemViewInternalAgentController::alreadyRunningReason(const QString& agentName, const LocalProcess& process)
{
    NetworkConfiguration* network = NetworkConfiguration::instance();
    const bool editorSecured = network->isConnected() && network->isConnectionSecured();
    if (network->isConnected() && editorSecured && !process.secured)
        return tr("%1 was not started: it already runs on this machine (process %2) without security, and Arbelo, "
                  "connected with Security on, cannot see it")
            .arg(agentName)
            .arg(process.id);
    if (network->isConnected() && !editorSecured && process.secured)
        return tr("%1 was not started: it already runs on this machine (process %2) with security, and Arbelo, "
                  "connected with Security off, cannot see it")
            .arg(agentName)
            .arg(process.id);
    return tr("%1 was not started: it already runs on this machine (process %2)").arg(agentName).arg(process.id);
}

// --- Staying on a machine ---------------------------------------------------------------------

void SystemViewInternalAgentController::_attachInstanceToArbeloIfNeeded()
{
    Q_ASSERT(instance());
    if (instance() && !instance()->getExistingEncounteredAgentsOnHostAttachedToArbelo())
        attachToArbelo();
}

// Losing the record attached to Arbelo brings a new one even if the instance still has records on
// other hosts, unlike the handler of the count below.
void SystemViewInternalAgentController::_onEncounteredAgentsOnHostAttachedToArbeloDeleted()
{
    _attachInstanceToArbeloIfNeeded();
}

void SystemViewInternalAgentController::_onAllEncounteredAgentOnHostCountChanged()
{
    Q_ASSERT(instance());
    // Acts when the last record is gone, so an instance that is remembered on another host is not
    // attached to this machine as well.
    if (instance() && instance()->getAllEncounteredAgentsOnHost().isEmpty()
        && !instance()->getExistingEncounteredAgentsOnHostAttachedToArbelo())
        attachToArbelo();
}

// Builds a command line from the default executable, the instance's name and the editor's network
// options, and stores it in the record attached to Arbelo, which is created if needed.
void SystemViewInternalAgentController::_attachWithDefaultCommandLine()
{
    Q_ASSERT(document() && instance());
    if (!document() || !instance())
        return;
    const QString commandLine =
        SystemViewInternalAgentConfig::defaultCommandLineFromExe(_defaultExecutablePath, instance()->name(), true);
    EncounteredAgentsOnHost* record = instance()->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
    if (!record)
        return;
    // A record that was just created may not know its host yet. The references are filled in
    // before the agent info is made, so that the configuration starts from a complete record.
    if (!record->host())
        instance()->updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(document());
    EncounteredAgentInfo* agent = record->createEncounteredAgentInfo(commandLine, QString());
    if (!agent)
        return;
    qDebug() << "Creating new command line for EncounteredAgentsOnHost attached to arbelo." << ArbeloUtils::maskedCommandLine(commandLine, secretOptions());
    // Registers the configuration before the signal, so its receivers can already look it up. If
    // the instance has reported the same agent in the meantime, this call finds the configuration
    // and makes no second one.
    _encounteredAgentInfoCreated(record, agent);
    Q_EMIT encounteredAgentsOnHostAndInfoCreated(record, agent);
}

void SystemViewInternalAgentController::_updateCommandLineOfAgentsAttachedToArbelo()
{
    if (_configs.isEmpty() || !instance())
        return;
    EncounteredAgentsOnHost* record = instance()->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    if (!record)
        return;
    // Only the record attached to Arbelo is touched: command lines remembered for other hosts do
    // not depend on this editor's port and device.
    for (EncounteredAgentInfo* agent : record->agents()) {
        SystemViewInternalAgentConfig* config = _configs.value(agent);
        if (!config)
            continue;
        const QString rebuilt = config->buildCommandLine(agent->commandLine());
        // Follows the editor's settings: no undo step, and the document is not marked changed.
        if (rebuilt != agent->commandLine() && !rebuilt.isEmpty())
            record->updateEncounteredAgentInfoCommandLine(agent, rebuilt);
        // Sent even when the text is the same, because what the configuration derives from its
        // command line is recomputed after this signal and may depend on the network settings that
        // changed.
        Q_EMIT config->commandLineChanged();
    }
}

// --- One command line ---------------------------------------------------------------------------

SystemViewInternalAgentControllerWithUniqueCmdLine::SystemViewInternalAgentControllerWithUniqueCmdLine(
    SystemDocument* document, SystemViewClassInstance* instance, QString defaultExecutablePath, QObject* parent)
    : SystemViewInternalAgentController(document, instance, std::move(defaultExecutablePath), parent)
{
    if (instance)
        connect(instance, &SystemViewClassInstance::numberOfRunningInstancesChanged, this,
                &SystemViewInternalAgentControllerWithUniqueCmdLine::_onNumberOfRunningInstancesChanged);
}

SystemViewInternalAgentControllerWithUniqueCmdLine::~SystemViewInternalAgentControllerWithUniqueCmdLine()
{
    // The base destructor deletes the configurations after this part of the object is gone.
    // Letting go of the current one here cuts its destroyed signal, which would otherwise still
    // call _onConfigDestroyed.
    setconfig(nullptr);
}

// Moves the watch on destroyed from the old configuration to the new one, so that
// _onConfigDestroyed answers for the current one alone. It does not own the configuration;
// _configs does. The signal comes last, when the new pointer is in place.
void SystemViewInternalAgentControllerWithUniqueCmdLine::setconfig(SystemViewInternalAgentConfig* config)
{
    if (_config == config)
        return;
    if (_config)
        disconnect(_config, &QObject::destroyed, this,
                   &SystemViewInternalAgentControllerWithUniqueCmdLine::_onConfigDestroyed);
    _config = config;
    if (_config)
        connect(_config, &QObject::destroyed, this,
                &SystemViewInternalAgentControllerWithUniqueCmdLine::_onConfigDestroyed);
    Q_EMIT configChanged();
}

// Replaces the current record and agent, each with its own watch on destroyed, and signals just
// what changed. The record goes first, so a receiver of encounteredAgentsOnHostChanged still sees
// the previous agent.
void SystemViewInternalAgentControllerWithUniqueCmdLine::_setCurrent(EncounteredAgentsOnHost* record,
                                                                     EncounteredAgentInfo* agent)
{
    if (_encounteredAgentsOnHost != record) {
        if (_encounteredAgentsOnHost)
            disconnect(_encounteredAgentsOnHost, &QObject::destroyed, this,
                       &SystemViewInternalAgentControllerWithUniqueCmdLine::_onencounteredAgentsOnHostDestroyed);
        _encounteredAgentsOnHost = record;
        if (record)
            connect(record, &QObject::destroyed, this,
                    &SystemViewInternalAgentControllerWithUniqueCmdLine::_onencounteredAgentsOnHostDestroyed);
        Q_EMIT encounteredAgentsOnHostChanged();
    }
    if (_encounteredAgentInfo != agent) {
        if (_encounteredAgentInfo)
            disconnect(_encounteredAgentInfo, &QObject::destroyed, this,
                       &SystemViewInternalAgentControllerWithUniqueCmdLine::_onencounteredAgentInfoDestroyed);
        _encounteredAgentInfo = agent;
        if (agent)
            connect(agent, &QObject::destroyed, this,
                    &SystemViewInternalAgentControllerWithUniqueCmdLine::_onencounteredAgentInfoDestroyed);
        Q_EMIT encounteredAgentInfoChanged();
    }
}

void SystemViewInternalAgentControllerWithUniqueCmdLine::_encounteredAgentInfoCreated(
    EncounteredAgentsOnHost* encounteredAgentsOnHost, EncounteredAgentInfo* encounteredAgentInfo)
{
    Q_ASSERT(instance() && encounteredAgentsOnHost && encounteredAgentInfo);
    if (!instance() || !encounteredAgentsOnHost || !encounteredAgentInfo)
        return;
    // The first command line becomes the current one. Later ones still get a configuration, so
    // they can be looked up and started, but the current one stays as it is.
    if (!configs().isEmpty()) {
        qWarning() << instance()->name() << "already has a command line";
        if (!getConfigFromEncounteredAgentInfo(encounteredAgentInfo))
            _createAndRegisterConfig(encounteredAgentsOnHost, encounteredAgentInfo);
        return;
    }
    if (SystemViewInternalAgentConfig* config = _createAndRegisterConfig(encounteredAgentsOnHost, encounteredAgentInfo)) {
        _setCurrent(encounteredAgentsOnHost, encounteredAgentInfo);
        setconfig(config);
    }
}

// Makes the command line of the running agent the current one, provided exactly one agent runs, it
// is not a mock and a current agent is already set. With two running agents there is no single
// command line to follow, and nothing changes. Earlier command lines keep their configurations.
void SystemViewInternalAgentControllerWithUniqueCmdLine::_onNumberOfRunningInstancesChanged()
{
    SystemViewClassInstance* classInstance = instance();
    Q_ASSERT(document() && classInstance);
    if (!document() || !classInstance || !_encounteredAgentInfo)
        return;
    const QList<RunningAgentInfo*> running = classInstance->getAllRunningAgentInfo();
    if (running.size() != 1 || !running.first()
        || ReservedAgentAndToolFamilies::isMockAgentDefinition(running.first()->definitionJson()))
        return;
    RunningAgentInfo* agent = running.first();
    // The command line reported by the agent's peer goes before the one in the agent's own
    // information, which serves when there is no peer or the peer's is empty.
    const QString commandLine = agent->peer() && !agent->peer()->commandLine().isEmpty() ? agent->peer()->commandLine()
                                                                                          : agent->commandLine();
    if (commandLine.isEmpty())
        return;
    EncounteredAgentsOnHost* record = nullptr;
    if (agent->isAttachedToArbelo()) {
        record = classInstance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
        if (record && !record->host())
            classInstance->updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(document());
    } else {
        Q_ASSERT(agent->host());
        if (!agent->host())
            return;
        record = classInstance->getOrCreateEncounteredAgentsOnHost(agent->host());
    }
    if (!record)
        return;
    // Reuses the info that holds this command line, so an agent that restarts unchanged does not
    // add another entry; the later steps then leave the current values alone.
    EncounteredAgentInfo* info = record->getExistingEncounteredAgentInfo(commandLine);
    if (!info)
        info = record->createEncounteredAgentInfo(commandLine, QString());
    if (!info)
        return;
    // Looked up before it is created, because the new info may already have been registered
    // through encounteredAgentInfoCreated.
    SystemViewInternalAgentConfig* config = getConfigFromEncounteredAgentInfo(info);
    if (!config)
        config = _createAndRegisterConfig(record, info);
    Q_ASSERT(config);
    if (!config)
        return;
    _setCurrent(record, info);
    setconfig(config);
    qInfo() << "Configuration for internal agent" << classInstance->name() << "updated";
}

void SystemViewInternalAgentControllerWithUniqueCmdLine::_onencounteredAgentsOnHostDestroyed(QObject*)
{
    _encounteredAgentsOnHost = nullptr;
    Q_EMIT encounteredAgentsOnHostChanged();
}

// The object is being destroyed, so the pointer is cleared directly, without a disconnect. Until
// another agent becomes current, _onNumberOfRunningInstancesChanged returns early.
void SystemViewInternalAgentControllerWithUniqueCmdLine::_onencounteredAgentInfoDestroyed(QObject*)
{
    _encounteredAgentInfo = nullptr;
    Q_EMIT encounteredAgentInfoChanged();
}

// By now the destroyed configuration is no longer in _configs, since its entry is taken out before
// deleteLater is called, so the remaining ones can be used. One of them becomes current if there
// is one. setconfig sends configChanged itself, hence the signal in the other branch alone.
void SystemViewInternalAgentControllerWithUniqueCmdLine::_onConfigDestroyed()
{
    _config = nullptr;
    const QList<SystemViewInternalAgentConfig*> remaining = configs();
    if (!remaining.isEmpty())
        setconfig(remaining.first());
    else
        Q_EMIT configChanged();
}
