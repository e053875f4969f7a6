#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <utility>

// The secret values of agents' command lines (passwords, keys: ArbeloUtils::maskedCommandLine's
// rule) kept out of documents. A document holds the masked command line; the values are kept in
// the desktop's credential store (Secret Service), one entry per copy of an agent, named by the
// uuids of its class instance and of the copy, and in memory for the session. Without a
// credential store the values live only in memory: the user is told once that they are not kept
// (the message waits until a window takes it).
class AgentSecrets : public QObject
{
    Q_OBJECT

public:
    static AgentSecrets* instance();
    static const QString CREDENTIAL_SERVICE;
    static QString key(const QString& instanceUuid, const QString& agentUuid);

    // Keeps the values of the secret options of one copy (in the order of its command line; a
    // masked one is kept as it was): at once for the session, then in the credential store when
    // they differ from what it holds.
    void keep(const QString& key, const QStringList& values);
    // The values kept during this session (empty when none).
    QStringList known(const QString& key) const;
    // The values from the credential store (from memory when known): `done` runs later on this
    // thread, unless `context` is gone, with an empty list when there are none.
    void fetch(const QString& key, QObject* context, std::function<void(const QStringList&)> done);
    // Whether a write to the credential store failed during this session.
    bool storeUnavailable() const { return _storeUnavailable; }
    // The message that the secrets are not kept, until someone takes it to tell the user (empty
    // when there is none, or it was taken): a failure before any window is there is told later.
    QString takeUntold() { return std::exchange(_untold, QString()); }
    // Forgets the session's values and state (tests).
    void clearForTests();

Q_SIGNALS:
    // Once a session, the first time values could not be written to the credential store (the
    // message also waits for takeUntold()).
    void notKept(QString message);
    // A write to the credential store ended, kept or not.
    void written(QString key, bool kept);

private:
    explicit AgentSecrets(QObject* parent = nullptr);
    void _write(const QString& key, const QStringList& values);

    QHash<QString, QStringList> _values;  // the session's values
    QHash<QString, QStringList> _stored;  // what the credential store holds, as far as known
    bool _storeUnavailable = false;
    bool _told = false;
    QString _untold;  // told nowhere yet
};
