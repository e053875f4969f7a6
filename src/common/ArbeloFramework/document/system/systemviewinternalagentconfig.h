#pragma once

#include <QObject>
#include <QString>

class EncounteredAgentInfo;
class EncounteredAgentsOnHost;
class SystemViewClassInstance;

// How one agent instance is started on one host: the command line of one encountered agent,
// parsed into the options the user edits (verbose output, security files) and written back
// whenever one of them or the instance's name changes. The configuration keeps no command line
// of its own; its internal-agent controller owns it. Plug-ins subclass it for their own options.
class SystemViewInternalAgentConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(EncounteredAgentInfo* agentInfo READ agentInfo WRITE setagentInfo NOTIFY agentInfoChanged)
    Q_PROPERTY(EncounteredAgentsOnHost* encounteredAgentsOnHost READ encounteredAgentsOnHost WRITE
                   setencounteredAgentsOnHost NOTIFY encounteredAgentsOnHostChanged)
    Q_PROPERTY(bool canBeLaunched READ canBeLaunched NOTIFY canBeLaunchedChanged)
    Q_PROPERTY(bool isOnLocalMachine READ isOnLocalMachine NOTIFY isOnLocalMachineChanged)
    Q_PROPERTY(QString commandLine READ commandLine NOTIFY commandLineChanged)
    Q_PROPERTY(bool isVerbose READ isVerbose NOTIFY isVerboseChanged)
    Q_PROPERTY(bool isRuvideviSecurityActivated READ isRuvideviSecurityActivated NOTIFY
                   isRuvideviSecurityActivatedChanged)
    Q_PROPERTY(QString privateAgentCertificateFilePath READ privateAgentCertificateFilePath NOTIFY
                   privateAgentCertificateFilePathChanged)
    Q_PROPERTY(QString publicCertificatesDirectoryPath READ publicCertificatesDirectoryPath NOTIFY
                   publicCertificatesDirectoryPathChanged)

public:
    // The common options the editor writes.
    static const QString OPTION_NAME;
    static const QString OPTION_NAME_SHORT;
    static const QString OPTION_PORT;
    static const QString OPTION_PORT_SHORT;
    static const QString OPTION_DEVICE;
    static const QString OPTION_DEVICE_SHORT;
    static const QString OPTION_VERBOSE;
    static const QString OPTION_VERBOSE_SHORT;
    static const QString OPTION_PRIVATE_CERTIFICATE;
    static const QString OPTION_PRIVATE_CERTIFICATE_SHORT;
    static const QString OPTION_PUBLIC_CERTIFICATES;
    static const QString OPTION_PUBLIC_CERTIFICATES_SHORT;

    SystemViewInternalAgentConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                  EncounteredAgentInfo* agentInfo, QObject* parent = nullptr);
    ~SystemViewInternalAgentConfig() override;

    // The command line with the agent's name and, with network options, the editor's port and
    // device.
    static QString defaultCommandLine(const QString& commandLine, const QString& agentName, bool withNetworkOptions);
    static QString defaultCommandLineFromExe(const QString& executablePath, const QString& agentName,
                                             bool withNetworkOptions);
    // What remains without the program, --name, --port and --device.
    static QString getCommandLineCustomArguments(const QString& commandLine);

    SystemViewClassInstance* instance() const { return _instance; }
    EncounteredAgentInfo* agentInfo() const { return _agentInfo; }
    void setagentInfo(EncounteredAgentInfo* agentInfo);
    EncounteredAgentsOnHost* encounteredAgentsOnHost() const { return _encounteredAgentsOnHost; }
    void setencounteredAgentsOnHost(EncounteredAgentsOnHost* record);
    bool isVerbose() const { return _isVerbose; }
    bool isRuvideviSecurityActivated() const { return _isRuvideviSecurityActivated; }
    QString privateAgentCertificateFilePath() const { return _privateAgentCertificateFilePath; }
    QString publicCertificatesDirectoryPath() const { return _publicCertificatesDirectoryPath; }

    QString commandLine() const;
    bool isOnLocalMachine() const;
    // The base with the name, the network options of the editor's machine, verbose and security
    // options as this configuration says; changes nothing.
    QString buildCommandLine(const QString& baseCommandLine) const;
    // Parses the command line into the edited options.
    void load();

    virtual bool canBeLaunched() const;

private Q_SLOTS:
    void _oninstanceDestroyed(QObject*);
    void _onagentInfoDestroyed(QObject*);
    void _onencounteredAgentsOnHostDestroyed(QObject*);
    void _onisVerboseDestroyed(QObject*) {}
    void _onisRuvideviSecurityActivatedDestroyed(QObject*) {}
    void _onprivateAgentCertificateFilePathDestroyed(QObject*) {}
    void _onpublicCertificatesDirectoryPathDestroyed(QObject*) {}

public Q_SLOTS:
    void updateNameInCommandLine();
    void markVerbose(bool verbose);
    virtual void updateIsRuvideviSecurityActivated(bool isRuvideviSecurityActivated);
    void updatePrivateAgentCertificateFilePath(QString newFilePath);
    void updatePublicCertificatesDirectoryPath(QString newDirectoryPath);

private Q_SLOTS:
    void _recomputeDependentParameters();

Q_SIGNALS:
    void instanceChanged();
    void agentInfoChanged();
    void encounteredAgentsOnHostChanged();
    void isVerboseChanged();
    void isRuvideviSecurityActivatedChanged();
    void privateAgentCertificateFilePathChanged();
    void publicCertificatesDirectoryPathChanged();
    void canBeLaunchedChanged();
    void isOnLocalMachineChanged();
    void commandLineChanged();

protected:
    // A subclass parses its own options here (after the common ones, in every load()).
    virtual void _loadSpecificCommandLineParameters() {}
    // A subclass recomputes what derives from its options here (after every commandLineChanged).
    virtual void _recomputeSpecificDependentParameters() {}
    // The one way a configuration stores a command line: outside the undo stack, then parsed.
    void _updateConfigCommandLineNoUndoRedo(const QString& newCommandLine);

private:
    void _setisVerbose(bool value);
    void _setisRuvideviSecurityActivated(bool value);
    void _setprivateAgentCertificateFilePath(const QString& value);
    void _setpublicCertificatesDirectoryPath(const QString& value);

    SystemViewClassInstance* _instance = nullptr;
    EncounteredAgentInfo* _agentInfo = nullptr;
    EncounteredAgentsOnHost* _encounteredAgentsOnHost = nullptr;
    bool _isVerbose = false;
    bool _isRuvideviSecurityActivated = false;
    QString _privateAgentCertificateFilePath;
    QString _publicCertificatesDirectoryPath;
};
