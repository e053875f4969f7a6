#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewclassinstancecontroller.h"
#include "document/system/systemviewinternalagentconfig.h"
#include "document/systemdocument.h"

// The controller of an agent instance whose agents the editor starts itself: one launch
// configuration per remembered command line and host, the instance kept on at least one machine,
// the command lines on the editor's machine kept in step with its network settings, and the start
// of agents, locally as detached processes or through the launcher of another host.
//
// A local start runs only a program of the application's agents folder; any other program needs
// the caller's explicit confirmation and is logged.
class SystemViewInternalAgentController : public SystemViewClassInstanceController
{
    Q_OBJECT
    Q_PROPERTY(QString defaultSecurityDirectoryPath READ defaultSecurityDirectoryPath NOTIFY
                   defaultSecurityDirectoryPathChanged)
    Q_PROPERTY(bool isAgentConfigListChanged READ isAgentConfigListChanged NOTIFY agentConfigListChanged)

public:
    SystemViewInternalAgentController(SystemDocument* document, SystemViewClassInstance* instance,
                                      QString defaultExecutablePath, QObject* parent = nullptr);
    ~SystemViewInternalAgentController() override;

    // The folder whose programs are started without confirmation: the application's
    // "../agents" folder, unless another one was set.
    static QString trustedAgentsFolder();
    static void setTrustedAgentsFolder(const QString& folder);
    // Whether that program lies in the trusted agents folder.
    static bool isTrustedAgentProgram(const QString& program);
    // Why an agent whose command line holds a masked secret (met on the network, or whose secret
    // was not found again) is not started: it would run with "****".
    static QString unknownSecretsReason(const QString& agentName);
    // Starts a program detached. The value of each option of `variables` (option, as "--password",
    // to the name of an environment variable) leaves the arguments for that variable: the command
    // line of a process can be read by every user of the machine, its environment cannot.
    static bool startDetached(const QString& program, QStringList arguments, const QHash<QString, QString>& variables,
                              qint64* processId = nullptr);
    // Takes the values of the options of `variables` out of `arguments` ("--password x",
    // "--password=x"; the last one of an option given twice): the (variable, value) pairs.
    static QList<QPair<QString, QString>> takeSecretOptions(QStringList& arguments,
                                                            const QHash<QString, QString>& variables);
    // A process of this machine that runs the agent of that command line: its program with the
    // same arguments, the security options and the options of `secretOptionVariables` (which a
    // start moves into the environment) left out, with their values. Its id (0 when none runs) and
    // whether it runs with security (a certificate option).
    struct LocalProcess
    {
        qint64 id = 0;
        bool secured = false;
    };
    static LocalProcess runningLocalProcess(const QString& commandLine,
                                            const QHash<QString, QString>& secretOptionVariables = {});
    // Why the agent of that process is not started again, and, when it runs with security and the
    // editor without it or the other way round, why the editor does not see it.
    static QString alreadyRunningReason(const QString& agentName, const LocalProcess& process);
    // The controller that holds a configuration of that agent (null when none does).
    static SystemViewInternalAgentController* controllerOf(EncounteredAgentInfo* agentInfo);

    QString defaultSecurityDirectoryPath() const { return _defaultSecurityDirectoryPath; }
    QString defaultExecutablePath() const { return _defaultExecutablePath; }
    QList<SystemViewInternalAgentConfig*> configs() const { return _configs.values(); }

    Q_INVOKABLE bool isAgentConfigListChanged() const { return true; }
    Q_INVOKABLE SystemViewInternalAgentConfig* getConfigFromEncounteredAgentInfo(
        EncounteredAgentInfo* encounteredAgentInfo, QVariant qmlExtraFlagToForceUpdate = QVariant()) const;

    bool canBeLaunched() const override;
    void turnOn() override;
    void turnOn(EncounteredAgentInfo* agentInfo) override;
    void turnOn(SystemViewInternalAgentConfig* config);

    // Puts the instance on the editor's machine (plug-ins call _initFromArbelo).
    virtual void attachToArbelo() = 0;
    // An instance read from a legacy platform document.
    virtual void updateInstanceDefinitionFromV3Json(const QJsonObject& json) { Q_UNUSED(json) }

private Q_SLOTS:
    void _ondefaultSecurityDirectoryPathDestroyed(QObject*) {}
    void _ondefaultExecutablePathDestroyed(QObject*) {}

public Q_SLOTS:
    // Starts a program of the trusted agents folder as a detached process; true when started.
    bool startLocally(SystemViewInternalAgentConfig* agentConfig);
    // The same for any program when the user confirmed it (logged).
    bool startLocally(SystemViewInternalAgentConfig* agentConfig, bool userConfirmedUntrustedProgram);
    void deleteEncounteredAgentInfo(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                    EncounteredAgentInfo* encounteredAgentInfo);

Q_SIGNALS:
    void defaultSecurityDirectoryPathChanged();
    void defaultExecutablePathChanged();
    void agentConfigListChanged();
    void encounteredAgentsOnHostAndInfoCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                               EncounteredAgentInfo* encounteredAgentInfo);

private Q_SLOTS:
    // A new remembered command line of the instance gets its configuration.
    virtual void _encounteredAgentInfoCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                              EncounteredAgentInfo* encounteredAgentInfo);
    void _onAllEncounteredAgentOnHostCountChanged();
    void _onEncounteredAgentsOnHostAttachedToArbeloDeleted();
    void _attachInstanceToArbeloIfNeeded();
    void _updateCommandLineOfAgentsAttachedToArbelo();

protected:
    // The plug-in's factory: a new configuration of its class, with no parent (or null).
    virtual SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                         EncounteredAgentInfo* encounteredAgentInfo) = 0;
    SystemViewInternalAgentConfig* _createAndRegisterConfig(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                            EncounteredAgentInfo* encounteredAgentInfo);

    // The body of every plug-in's attachToArbelo(): one record on the editor's machine with the
    // default command line and its configuration.
    template <class Config>
    void _initFromArbelo()
    {
        _attachWithDefaultCommandLine();
    }
    void _attachWithDefaultCommandLine();

public:
    // The options of the agent that it also takes from the environment (option to variable).
    virtual QHash<QString, QString> secretOptionVariables() const { return {}; }

private:
    QString _defaultSecurityDirectoryPath;
    QString _defaultExecutablePath;
    QHash<EncounteredAgentInfo*, SystemViewInternalAgentConfig*> _configs;
    QList<QMetaObject::Connection> _connections;
};

// The variant for agents of which one command line serves the instance everywhere: one current
// configuration, that of the first encountered agent or, later, of the only running agent.
class SystemViewInternalAgentControllerWithUniqueCmdLine : public SystemViewInternalAgentController
{
    Q_OBJECT
    Q_PROPERTY(EncounteredAgentsOnHost* encounteredAgentsOnHost READ encounteredAgentsOnHost NOTIFY
                   encounteredAgentsOnHostChanged)
    Q_PROPERTY(EncounteredAgentInfo* encounteredAgentInfo READ encounteredAgentInfo NOTIFY encounteredAgentInfoChanged)
    Q_PROPERTY(SystemViewInternalAgentConfig* config READ config NOTIFY configChanged)

public:
    SystemViewInternalAgentControllerWithUniqueCmdLine(SystemDocument* document, SystemViewClassInstance* instance,
                                                       QString defaultExecutablePath, QObject* parent = nullptr);
    ~SystemViewInternalAgentControllerWithUniqueCmdLine() override;

    EncounteredAgentsOnHost* encounteredAgentsOnHost() const { return _encounteredAgentsOnHost; }
    EncounteredAgentInfo* encounteredAgentInfo() const { return _encounteredAgentInfo; }
    SystemViewInternalAgentConfig* config() const { return _config; }
    void setconfig(SystemViewInternalAgentConfig* config);

Q_SIGNALS:
    void encounteredAgentsOnHostChanged();
    void encounteredAgentInfoChanged();
    void configChanged();

private Q_SLOTS:
    void _onencounteredAgentsOnHostDestroyed(QObject*);
    void _onencounteredAgentInfoDestroyed(QObject*);
    // The first remembered command line becomes current; the others are only configured.
    void _encounteredAgentInfoCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                      EncounteredAgentInfo* encounteredAgentInfo) override;
    void _onNumberOfRunningInstancesChanged();
    void _onConfigDestroyed();

private:
    void _setCurrent(EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent);

    EncounteredAgentsOnHost* _encounteredAgentsOnHost = nullptr;
    EncounteredAgentInfo* _encounteredAgentInfo = nullptr;
    SystemViewInternalAgentConfig* _config = nullptr;
};

Q_DECLARE_METATYPE(SystemViewInternalAgentConfig*)
