#include "document/system/systemviewinternalagentconfig.h"

#include <QCommandLineParser>
#include <QJSEngine>
#include <QProcess>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "systemview/systemviewmanager.h"

const QString SystemViewInternalAgentConfig::OPTION_NAME = QStringLiteral("--name");
const QString SystemViewInternalAgentConfig::OPTION_NAME_SHORT = QStringLiteral("-n");
const QString SystemViewInternalAgentConfig::OPTION_PORT = QStringLiteral("--port");
const QString SystemViewInternalAgentConfig::OPTION_PORT_SHORT = QStringLiteral("-p");
const QString SystemViewInternalAgentConfig::OPTION_DEVICE = QStringLiteral("--device");
const QString SystemViewInternalAgentConfig::OPTION_DEVICE_SHORT = QStringLiteral("-d");
const QString SystemViewInternalAgentConfig::OPTION_VERBOSE = QStringLiteral("--verbose");
const QString SystemViewInternalAgentConfig::OPTION_VERBOSE_SHORT = QStringLiteral("-v");
const QString SystemViewInternalAgentConfig::OPTION_PRIVATE_CERTIFICATE = QStringLiteral("--ombCert");
const QString SystemViewInternalAgentConfig::OPTION_PRIVATE_CERTIFICATE_SHORT = QStringLiteral("-6");
const QString SystemViewInternalAgentConfig::OPTION_PUBLIC_CERTIFICATES = QStringLiteral("--publicCerts");
const QString SystemViewInternalAgentConfig::OPTION_PUBLIC_CERTIFICATES_SHORT = QStringLiteral("-9");

SystemViewInternalAgentConfig::SystemViewInternalAgentConfig(SystemViewClassInstance* instance,
                                                             EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                             EncounteredAgentInfo* agentInfo, QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Q_ASSERT(instance);
    Q_ASSERT(agentInfo);
    Q_ASSERT(encounteredAgentsOnHost);

    _instance = instance;
    if (_instance)
        connect(_instance, &QObject::destroyed, this, &SystemViewInternalAgentConfig::_oninstanceDestroyed);
    Q_EMIT instanceChanged();
    setagentInfo(agentInfo);
    setencounteredAgentsOnHost(encounteredAgentsOnHost);

    if (instance)
        connect(instance, &SystemViewBaseInstance::nameChanged, this,
                &SystemViewInternalAgentConfig::updateNameInCommandLine);
    connect(this, &SystemViewInternalAgentConfig::commandLineChanged, this,
            &SystemViewInternalAgentConfig::_recomputeDependentParameters);
    if (agentInfo) {
        connect(agentInfo, &EncounteredAgentInfo::canBeLaunchedChanged, this,
                &SystemViewInternalAgentConfig::canBeLaunchedChanged);
        connect(agentInfo, &EncounteredAgentInfo::commandLineChanged, this,
                &SystemViewInternalAgentConfig::commandLineChanged);
    }
    if (encounteredAgentsOnHost)
        connect(encounteredAgentsOnHost, &EncounteredAgentsOnHost::isAttachedToArbeloChanged, this,
                &SystemViewInternalAgentConfig::canBeLaunchedChanged);
}

SystemViewInternalAgentConfig::~SystemViewInternalAgentConfig() = default;

// --- Command lines ----------------------------------------------------------------------------

QString SystemViewInternalAgentConfig::defaultCommandLine(const QString& commandLine, const QString& agentName,
                                                          bool withNetworkOptions)
{
    QString result =
        ArbeloUtils::updateCommandLineWithArgumentOptionFor(commandLine, OPTION_NAME, OPTION_NAME_SHORT, agentName);
    if (withNetworkOptions) {
        NetworkConfiguration* network = NetworkConfiguration::instance();
        result = ArbeloUtils::updateCommandLineWithArgumentOptionFor(result, OPTION_PORT, OPTION_PORT_SHORT,
                                                                     QString::number(network->currentPort()));
        result = ArbeloUtils::updateCommandLineWithArgumentOptionFor(result, OPTION_DEVICE, OPTION_DEVICE_SHORT,
                                                                     network->currentNetworkDevice());
    }
    return result;
}

QString SystemViewInternalAgentConfig::defaultCommandLineFromExe(const QString& executablePath,
                                                                 const QString& agentName, bool withNetworkOptions)
{
    return defaultCommandLine(ArbeloUtils::ensureIsInQuotes(executablePath), agentName, withNetworkOptions);
}

QString SystemViewInternalAgentConfig::getCommandLineCustomArguments(const QString& commandLine)
{
    QString result =
        ArbeloUtils::updateCommandLineWithArgumentOptionFor(commandLine, OPTION_PORT, OPTION_PORT_SHORT, QString());
    result = ArbeloUtils::updateCommandLineWithArgumentOptionFor(result, OPTION_DEVICE, OPTION_DEVICE_SHORT, QString());
    result = ArbeloUtils::updateCommandLineWithArgumentOptionFor(result, OPTION_NAME, OPTION_NAME_SHORT, QString());
    return ArbeloUtils::removeCommandLineExe(result);
}

QString SystemViewInternalAgentConfig::commandLine() const
{
    Q_ASSERT(_agentInfo);
    return _agentInfo ? _agentInfo->commandLine() : QString();
}

bool SystemViewInternalAgentConfig::isOnLocalMachine() const
{
    if (!_encounteredAgentsOnHost)
        return false;
    if (_encounteredAgentsOnHost->isAttachedToArbelo())
        return true;
    Host* host = _encounteredAgentsOnHost->host();
    if (!host)
        return false;
    return host->isLocalMachine();
}

bool SystemViewInternalAgentConfig::canBeLaunched() const
{
    return isOnLocalMachine() || (_agentInfo && _agentInfo->canBeLaunched());
}

QString SystemViewInternalAgentConfig::buildCommandLine(const QString& baseCommandLine) const
{
    Q_ASSERT(_instance && _agentInfo);
    const QString name = _instance ? _instance->name() : QString();
    QString result = defaultCommandLine(baseCommandLine, name, isOnLocalMachine());
    result = ArbeloUtils::updateCommandLineWithArgumentOptionFor(result, OPTION_NAME, OPTION_NAME_SHORT, name);
    result = ArbeloUtils::updateCommandLineWithNoArgumentOptionFor(result, OPTION_VERBOSE, OPTION_VERBOSE_SHORT,
                                                                   _isVerbose);
    const bool secure = _isRuvideviSecurityActivated;
    result = ArbeloUtils::updateCommandLineWithArgumentOptionFor(
        result, OPTION_PRIVATE_CERTIFICATE, OPTION_PRIVATE_CERTIFICATE_SHORT,
        secure ? _privateAgentCertificateFilePath : QString());
    result = ArbeloUtils::updateCommandLineWithArgumentOptionFor(
        result, OPTION_PUBLIC_CERTIFICATES, OPTION_PUBLIC_CERTIFICATES_SHORT,
        secure ? _publicCertificatesDirectoryPath : QString());
    return result;
}

void SystemViewInternalAgentConfig::load()
{
    QCommandLineParser parser;
    const QCommandLineOption verbose(QStringList{QStringLiteral("v"), QStringLiteral("verbose")});
    const QCommandLineOption privateCertificate({QStringLiteral("6"), QStringLiteral("ombCert")}, QString(),
                                                QStringLiteral("filePath"));
    const QCommandLineOption publicCertificates({QStringLiteral("9"), QStringLiteral("publicCerts")}, QString(),
                                                QStringLiteral("directoryPath"));
    parser.addOptions({verbose, privateCertificate, publicCertificates});
    // Lenient: unknown options and other words are ignored, the first word is the program.
    (void)parser.parse(QProcess::splitCommand(_agentInfo ? _agentInfo->commandLine() : QString()));

    _setisVerbose(parser.isSet(verbose));
    _setprivateAgentCertificateFilePath(parser.value(privateCertificate));
    _setpublicCertificatesDirectoryPath(parser.value(publicCertificates));
    _setisRuvideviSecurityActivated(!_privateAgentCertificateFilePath.isEmpty()
                                    || !_publicCertificatesDirectoryPath.isEmpty());
    _loadSpecificCommandLineParameters();
    Q_EMIT commandLineChanged();
}

// --- Edits ------------------------------------------------------------------------------------

void SystemViewInternalAgentConfig::updateNameInCommandLine()
{
    Q_ASSERT(_instance && _agentInfo);
    if (!_instance || !_agentInfo)
        return;
    _updateConfigCommandLineNoUndoRedo(buildCommandLine(commandLine()));
}

void SystemViewInternalAgentConfig::markVerbose(bool verbose)
{
    _setisVerbose(verbose);
    if (_instance && _agentInfo)
        _updateConfigCommandLineNoUndoRedo(buildCommandLine(commandLine()));
}

void SystemViewInternalAgentConfig::updateIsRuvideviSecurityActivated(bool isRuvideviSecurityActivated)
{
    if (_isRuvideviSecurityActivated == isRuvideviSecurityActivated)
        return;
    _setisRuvideviSecurityActivated(isRuvideviSecurityActivated);
    if (_instance && _agentInfo)
        _updateConfigCommandLineNoUndoRedo(buildCommandLine(commandLine()));
}

void SystemViewInternalAgentConfig::updatePrivateAgentCertificateFilePath(QString newFilePath)
{
    if (_privateAgentCertificateFilePath == newFilePath)
        return;
    _setprivateAgentCertificateFilePath(newFilePath);
    if (_instance && _agentInfo)
        _updateConfigCommandLineNoUndoRedo(buildCommandLine(commandLine()));
}

void SystemViewInternalAgentConfig::updatePublicCertificatesDirectoryPath(QString newDirectoryPath)
{
    if (_publicCertificatesDirectoryPath == newDirectoryPath)
        return;
    _setpublicCertificatesDirectoryPath(newDirectoryPath);
    if (_instance && _agentInfo)
        _updateConfigCommandLineNoUndoRedo(buildCommandLine(commandLine()));
}

void SystemViewInternalAgentConfig::_updateConfigCommandLineNoUndoRedo(const QString& newCommandLine)
{
    Q_ASSERT(_agentInfo);
    if (!_agentInfo || newCommandLine == _agentInfo->commandLine())
        return;
    // Outside the undo stack and without the duplicate check; the document counts as changed.
    if (!_instance || !_encounteredAgentsOnHost)
        return;
    SystemViewManager::instance()->udapteEncounteredAgentInfoCommandLineNoUndoRedo(
        _instance, _encounteredAgentsOnHost, _agentInfo, newCommandLine, false);
    load();
}

// --- Bound objects ----------------------------------------------------------------------------

void SystemViewInternalAgentConfig::setagentInfo(EncounteredAgentInfo* agentInfo)
{
    if (_agentInfo == agentInfo)
        return;
    if (_agentInfo)
        disconnect(_agentInfo, &QObject::destroyed, this, &SystemViewInternalAgentConfig::_onagentInfoDestroyed);
    _agentInfo = agentInfo;
    if (_agentInfo)
        connect(_agentInfo, &QObject::destroyed, this, &SystemViewInternalAgentConfig::_onagentInfoDestroyed);
    Q_EMIT agentInfoChanged();
}

void SystemViewInternalAgentConfig::setencounteredAgentsOnHost(EncounteredAgentsOnHost* record)
{
    if (_encounteredAgentsOnHost == record)
        return;
    if (_encounteredAgentsOnHost)
        disconnect(_encounteredAgentsOnHost, &QObject::destroyed, this,
                   &SystemViewInternalAgentConfig::_onencounteredAgentsOnHostDestroyed);
    _encounteredAgentsOnHost = record;
    if (_encounteredAgentsOnHost)
        connect(_encounteredAgentsOnHost, &QObject::destroyed, this,
                &SystemViewInternalAgentConfig::_onencounteredAgentsOnHostDestroyed);
    Q_EMIT encounteredAgentsOnHostChanged();
}

void SystemViewInternalAgentConfig::_oninstanceDestroyed(QObject*)
{
    _instance = nullptr;
    Q_EMIT instanceChanged();
}

void SystemViewInternalAgentConfig::_onagentInfoDestroyed(QObject*)
{
    _agentInfo = nullptr;
    Q_EMIT agentInfoChanged();
}

void SystemViewInternalAgentConfig::_onencounteredAgentsOnHostDestroyed(QObject*)
{
    _encounteredAgentsOnHost = nullptr;
    Q_EMIT encounteredAgentsOnHostChanged();
}

void SystemViewInternalAgentConfig::_recomputeDependentParameters()
{
    _recomputeSpecificDependentParameters();
}

#define ARBELO_AGENT_CONFIG_SETTER(Name, Type)                                                               \
    void SystemViewInternalAgentConfig::_set##Name(Type value)                                               \
    {                                                                                                        \
        if (_##Name != value) {                                                                              \
            _##Name = value;                                                                                 \
            Q_EMIT Name##Changed();                                                                          \
        }                                                                                                    \
    }

ARBELO_AGENT_CONFIG_SETTER(isVerbose, bool)
ARBELO_AGENT_CONFIG_SETTER(isRuvideviSecurityActivated, bool)
ARBELO_AGENT_CONFIG_SETTER(privateAgentCertificateFilePath, const QString&)
ARBELO_AGENT_CONFIG_SETTER(publicCertificatesDirectoryPath, const QString&)
#undef ARBELO_AGENT_CONFIG_SETTER
