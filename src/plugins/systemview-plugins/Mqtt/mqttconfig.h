// The MQTT bridge's launch configuration: broker, login and TLS files in the command line.
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"
#include "shippedagentplugin.h"

// The properties have no WRITE accessor: an edit goes through the update methods into the command
// line, and the getters return what was last read from that line. The two bool properties are
// different, as they are kept in members and merely derived from the line.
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
    // The number is the option's index in the table of mqttconfig.cpp, here and in the getters
    // below. An unset option reads as an empty string.
    QString brokerEndpoint() const { return _values.value(0); }
    bool useLogin() const { return _useLogin; }
    QString username() const { return _values.value(1); }
    QString password() const { return _values.value(2); }
    bool isBrokerSecurityActivated() const { return _isBrokerSecurityActivated; }
    QString keyStoreFilePath() const { return _values.value(3); }
    QString privateKeyFilePath() const { return _values.value(4); }
    QString trustStorePath() const { return _values.value(5); }

    // Adds a non-empty broker to the conditions of the base class.
    bool canBeLaunched() const override;

    Q_INVOKABLE void updateBrokerEndpoint(const QString& newBrokerEndpoint) { _write(0, newBrokerEndpoint); }
    // Passing false also removes the username and the password from the command line; passing true
    // just sets the flag.
    Q_INVOKABLE void updateUseLogin(bool useLogin);
    Q_INVOKABLE void updateUsername(const QString& username) { _write(1, username); }
    Q_INVOKABLE void updatePassword(const QString& password) { _write(2, password); }
    // Passing false also removes the key store, private key and trust store options from the
    // command line.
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
    // Works from the values that _loadSpecificCommandLineParameters stored, so it gives a current
    // result only after that has run.
    void _recomputeSpecificDependentParameters() override;

private:
    // The option must be from 0 to 5, as it is used directly as an index. A value equal to the
    // stored one leaves the line alone.
    void _write(int option, const QString& value);
    // Returns the changed line; the caller compares it with the current one and applies it.
    QString _removed(QString commandLine, std::initializer_list<int> options) const;
    void _setUseLogin(bool value);
    void _setIsBrokerSecurityActivated(bool value);
    // Creates the topics of --topics (names separated by blanks) that the instance lacks.
    void _readTopics();

    // Keeps its six entries for the object's whole life, since the code reads and assigns them by
    // index.
    QStringList _values = QStringList(6, QString());
    // Not an option of its own on the line: a username or password found there sets it, and so
    // does updateUseLogin.
    bool _useLogin = false;
    bool _isBrokerSecurityActivated = false;
};
