// The MQTT bridge as an agent class of the editor: broker, login and TLS files in the command line.
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"
#include "shippedagentplugin.h"

class MqttConfig : public TopicsConfig
{
    Q_OBJECT
    Q_PROPERTY(QString brokerEndpoint READ brokerEndpoint NOTIFY brokerEndpointChanged)
    Q_PROPERTY(bool useLogin READ useLogin NOTIFY useLoginChanged)
    Q_PROPERTY(QString username READ username NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password NOTIFY passwordChanged)
    Q_PROPERTY(bool isBrokerSecurityActivated READ isBrokerSecurityActivated NOTIFY isBrokerSecurityActivatedChanged)
    Q_PROPERTY(QString keyStoreFilePath READ keyStoreFilePath NOTIFY keyStoreFilePathChanged)
    Q_PROPERTY(QString privateKeyFilePath READ privateKeyFilePath NOTIFY privateKeyFilePathChanged)
    Q_PROPERTY(QString trustStorePath READ trustStorePath NOTIFY trustStorePathChanged)

public:
    // Options whose values are never shown (the line shown masks the password and the keys).
    static const QStringList SECRET_OPTIONS;

    MqttConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
               QObject* parent = nullptr);
    QString brokerEndpoint() const { return _values.value(0); }
    bool useLogin() const { return _useLogin; }
    QString username() const { return _values.value(1); }
    QString password() const { return _values.value(2); }
    bool isBrokerSecurityActivated() const { return _isBrokerSecurityActivated; }
    QString keyStoreFilePath() const { return _values.value(3); }
    QString privateKeyFilePath() const { return _values.value(4); }
    QString trustStorePath() const { return _values.value(5); }

    bool canBeLaunched() const override;

    Q_INVOKABLE void updateBrokerEndpoint(const QString& newBrokerEndpoint) { _write(0, newBrokerEndpoint); }
    Q_INVOKABLE void updateUseLogin(bool useLogin);
    Q_INVOKABLE void updateUsername(const QString& username) { _write(1, username); }
    Q_INVOKABLE void updatePassword(const QString& password) { _write(2, password); }
    Q_INVOKABLE void updateisBrokerSecurityActivated(bool isBrokerSecurityActivated);
    Q_INVOKABLE void updateKeyStoreFilePath(const QString& newFilePath) { _write(3, newFilePath); }
    Q_INVOKABLE void updatePrivateKeyFilePath(const QString& newFilePath) { _write(4, newFilePath); }
    Q_INVOKABLE void updateTrustStorePath(const QString& newFilePath) { _write(5, newFilePath); }

Q_SIGNALS:
    void brokerEndpointChanged();
    void useLoginChanged();
    void usernameChanged();
    void passwordChanged();
    void isBrokerSecurityActivatedChanged();
    void keyStoreFilePathChanged();
    void privateKeyFilePathChanged();
    void trustStorePathChanged();

protected:
    void _loadSpecificCommandLineParameters() override;
    void _recomputeSpecificDependentParameters() override;

private:
    void _write(int option, const QString& value);
    QString _removed(QString commandLine, std::initializer_list<int> options) const;
    void _setUseLogin(bool value);
    void _setIsBrokerSecurityActivated(bool value);
    // Creates the topics of --topics (names separated by blanks) that the instance lacks.
    void _readTopics();

    QStringList _values = QStringList(6, QString());
    bool _useLogin = false;
    bool _isBrokerSecurityActivated = false;
};

// A topic of the bridge is a pair of agent IOs of one name, an input and an output, both STRING.
// While the bridge is stopped topic edits are undoable and --topics follows them; while it runs a
// committed name is sent to it ("mqtt_create_topic"), and the line shows the topics it runs with
// (its own edits or another editor's, as its definition tells them) and takes them once it stops.
// The topics are kept in the instance's data, and a link read from a document that names a missing
// topic brings the topic back.
class MqttInstanceController : public ReportingAgentController<SystemViewInternalAgentControllerWithUniqueCmdLine>
{
    Q_OBJECT

public:
    static const QString MQTT_JSON_KEY_TOPICS;
    static const QString MQTT_SERVICE_CREATE_TOPIC;
    static const QString DEFAULT_TOPIC_NAME;

    MqttInstanceController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath);
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { _initFromArbelo<MqttConfig>(); }
    QJsonObject exportData() const override;
    void updateFromData(const QJsonObject& data, bool fromDocument) override;
    SystemViewBaseIO* fallbackMissingInput(const QString& name) const override;
    SystemViewBaseIO* fallbackMissingOutput(const QString& name) const override;
    void updateInstanceDefinitionFromV3Json(const QJsonObject& json) override;

    Q_INVOKABLE void createTopic();
    Q_INVOKABLE void deleteTopic(SystemViewIO* output);
    Q_INVOKABLE void updateTopicName(SystemViewIO* output, const QString& newTopicName);
    Q_INVOKABLE bool isTopicNameAlreadyUsed(const QString& name, QVariant qmlExtraFlagToForceUpdate = QVariant()) const;
    // The first of fromName, fromName_1, fromName_2 ... that no input of the instance has.
    QString validTopicName(const QString& fromName) const;
    // The broker password reaches a bridge started here, or by a launcher, in its environment, not
    // its arguments, which every user of the machine can read.
    QHash<QString, QString> secretOptionVariables() const override
    {
        return {{QStringLiteral("--password"), PASSWORD_VARIABLE}, {QStringLiteral("-s"), PASSWORD_VARIABLE}};
    }
    static const QString PASSWORD_VARIABLE;

public Q_SLOTS:
    // Asks for the names of the agent outputs to be written into --topics: once for a run of
    // edits, when control returns to the event loop (or before a start).
    void requestTopicsWrite() { _topicsWrite.request(); }
    // Writes them now when a write is pending.
    Q_INVOKABLE void writeTopicsIntoCommandLine() { _topicsWrite.flush(); }

protected:
    QStringList secretOptions() const override { return MqttConfig::SECRET_OPTIONS; }

Q_SIGNALS:
    void agentStartFailed(const QString& program, const QString& reason);

protected:
    void reportStartFailure(const QString& program, const QString& reason) override
    {
        Q_EMIT agentStartFailed(program, reason);
    }

    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;
    void writePendingOptions() override { _topicsWrite.flush(); }

private:
    void _writeTopics();
    // The topic's input and output: the existing ones with onlyIfMissing, else new ones.
    QPair<SystemViewIO*, SystemViewIO*> _addIOsForTopic(const QString& name, bool onlyIfMissing) const;

    BatchedWrite _topicsWrite{this, [this] { _writeTopics(); }};
    // The names of the class inputs and the agent inputs.
    TopicPairs::NameIndex* _names = nullptr;
};

class MqttPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewClassPlugin/1.0" FILE "mqttplug.json")

public:
    static const QString MQTT_NAME;
    explicit MqttPlugin(QObject* parent = nullptr);

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;
};
