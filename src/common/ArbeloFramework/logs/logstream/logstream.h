#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkEnumListModel.h"
#include "logs/logstream/log.h"

typedef struct _zactor_t zactor_t;

// The live log of one running agent: a worker thread (a CZMQ actor) subscribed to the agent's
// logger socket hands every line to the GUI thread, which parses it into a Log record and moves
// records into `logs` in batches (one flush timer tick every 50 ms at most). At most 5000 records
// are shown and at most 5000 wait for the next flush; the oldest go first.
//
// Threads: the worker thread only reads the socket, cuts a line to 4096 bytes, decodes it and
// emits logReceived (queued to the GUI thread); everything else runs on the GUI thread. The
// stream owns its thread: the destructor stops it and waits for its end before any member goes.
class LogStream : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString agentName READ agentName NOTIFY agentNameChanged)
    Q_PROPERTY(QString agentUUID READ agentUUID NOTIFY agentUUIDChanged)
    Q_PROPERTY(AbstractZkEnumListModel* selectedLogTypes READ selectedLogTypes CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* logs READ logs CONSTANT)

public:
    static constexpr int MAX_LOGS = 5000;
    static constexpr int MAX_LINE_BYTES = 4096;
    static constexpr int FLUSH_INTERVAL_MS = 50;

    LogStream(const QString& agentName, const QString& agentUUID, const QString& hostName,
              const QString& subscriberAddress, QObject* parent = nullptr);
    ~LogStream() override;

    QString agentName() const { return _agentName; }
    QString agentUUID() const { return _agentUUID; }
    QString hostName() const { return _hostName; }
    QString subscriberAddress() const { return _subscriberAddress; }
    AbstractZkEnumListModel* selectedLogTypes() { return &_selectedLogTypes; }
    AbstractZkCustomItemListModel* logs() { return &_logs; }
    const ZkCustomItemListModel<Log>& logList() const { return _logs; }
    int pendingCount() const { return int(_pending.size()); }

    Q_INVOKABLE void clearLogs();

Q_SIGNALS:
    void agentNameChanged();
    void agentUUIDChanged();
    void hostNameChanged();
    void subscriberAddressChanged();
    void logReceived(QDateTime dateTime, QString log);
    void modelUpdated();
    void logsUpdated();

private Q_SLOTS:
    void _onLogReceived(const QDateTime& dateTime, const QString& log);
    void _timeoutTimerLogBuffer();

private:
    QString _agentName;
    QString _agentUUID;
    QString _hostName;
    QString _subscriberAddress;
    ZkEnumListModel<LogTWrapper> _selectedLogTypes;
    ZkCustomItemListModel<Log> _logs;
    QList<Log*> _pending;
    QTimer _flushTimer;
    zactor_t* _actor = nullptr;
};
