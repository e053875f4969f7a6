/*
 * Carries log lines from an agent's socket to a list model through two threads. The actor thread
 * runs a zloop over the owner's pipe and the subscriber socket and emits each non-empty line as a
 * signal; the slot on the receiving side parses it and queues a record, and a timer moves queued
 * records into the model. The threads share no record: text crosses as a signal argument, and
 * records are created and deleted on the stream's own thread.
 */
#include "logs/logstream/logstream.h"

#include <QDebug>
#include <QJSEngine>

#include <czmq.h>

namespace {

struct ThreadState {
    LogStream* stream;
    bool running = true;
};

// Pipe from the owner: "STOP" (and the actor's own "$TERM") end the loop, anything else is read
// and dropped.
int incomingEventFromParentThread(zloop_t*, zsock_t* pipe, void*)
{
    zmsg_t* message = zmsg_recv(pipe);
    if (!message) {
        qCritical() << "Error while reading message from main thread, exiting.";
        return -1;
    }
    char* command = zmsg_popstr(message);
    const bool stop = command && (streq(command, "STOP") || streq(command, "$TERM"));
    zstr_free(&command);
    zmsg_destroy(&message);
    return stop ? -1 : 0;
}

int incomingEventCallback(zloop_t*, zsock_t* subscriber, void* argument)
{
    auto* stream = static_cast<LogStream*>(argument);
    zmsg_t* message = zmsg_recv(subscriber);
    if (!message) {
        qCritical() << "Error while reading message from agent.";
        // Returning 0 keeps the loop running, so a failed read costs one message and not the
        // subscription.
        return 0;
    }
    zframe_t* frame = zmsg_first(message);
    if (frame) {
        // The cap counts bytes before decoding, so a multi-byte character split at the limit does
        // not decode intact. The frame has no terminating zero, hence the explicit size.
        const int size = int(qMin<size_t>(zframe_size(frame), LogStream::MAX_LINE_BYTES));
        const QString line = QString::fromUtf8(reinterpret_cast<const char*>(zframe_data(frame)), size);
        if (!line.isEmpty())
            Q_EMIT stream->logReceived(QDateTime::currentDateTime(), line);
    }
    zmsg_destroy(&message);
    return 0;
}

void zactorCallback(zsock_t* pipe, void* argument)
{
    auto* stream = static_cast<LogStream*>(argument);
    if (!stream)
        return;
    // zactor_new blocks until this signal. Sending it before the socket is set up keeps the
    // constructor from waiting for the connection.
    zsock_signal(pipe, 0);
    zloop_t* loop = zloop_new();
    Q_ASSERT(loop);
    if (!loop)
        return;
    zsock_t* subscriber = zsock_new_sub(stream->subscriberAddress().toUtf8().constData(), "");
    if (!subscriber) {
        // The thread cannot go on without its socket; it still obeys the pipe until stopped,
        // so that its owner always finds it ready to end.
        qCritical() << "Error: could not connect to the log socket" << stream->subscriberAddress()
                    << "of agent" << stream->agentName();
    }
    if (!zsock_resolve(pipe)) {
        qCritical() << "Error: could not get the pipe descriptor for polling, exiting.";
        zsock_destroy(&subscriber);
        zloop_destroy(&loop);
        return;
    }
    zloop_reader(loop, pipe, incomingEventFromParentThread, nullptr);
    // Without tolerance, zloop silently drops a reader after a socket error, and "STOP" would then
    // go unread.
    zloop_reader_set_tolerant(loop, pipe);
    if (subscriber) {
        zloop_reader(loop, subscriber, incomingEventCallback, stream);
        zloop_reader_set_tolerant(loop, subscriber);
    }
    zloop_start(loop);
    if (subscriber)
        zloop_reader_end(loop, subscriber);
    zsock_destroy(&subscriber);
    zloop_destroy(&loop);
}

} // namespace

LogStream::LogStream(const QString& agentName, const QString& agentUUID, const QString& hostName,
                     const QString& subscriberAddress, QObject* parent)
    : QObject(parent)
    , _agentName(agentName)
    , _agentUUID(agentUUID)
    , _hostName(hostName)
    , _subscriberAddress(subscriberAddress)
{
    Q_ASSERT(!agentName.isEmpty());
    Q_ASSERT(!hostName.isEmpty());
    Q_ASSERT(!subscriberAddress.isEmpty());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // Connected before the actor starts, since a line emitted with no receiver would be lost.
    connect(this, &LogStream::logReceived, this, &LogStream::_onLogReceived);
    _flushTimer.setInterval(FLUSH_INTERVAL_MS);
    _flushTimer.setSingleShot(false);
    connect(&_flushTimer, &QTimer::timeout, this, &LogStream::_timeoutTimerLogBuffer);
    _actor = zactor_new(zactorCallback, this);
    Q_ASSERT(_actor);
}

LogStream::~LogStream()
{
    _flushTimer.stop();
    _logs.deleteAllItems();
    qDeleteAll(_pending);
    _pending.clear();
    if (_actor) {
        // "STOP" ends the loop; destroying the actor then waits for the thread's end (the loop
        // also ends on the actor's own "$TERM" should "STOP" not have been read yet).
        zstr_send(_actor, "STOP");
        zactor_destroy(&_actor);
    }
}

void LogStream::clearLogs()
{
    _logs.deleteAllItems();
    Q_EMIT logsUpdated();
}

// Drops the first field, takes the second as the level and joins the rest: "robot;ERROR;f;a;b"
// gives level ERROR and text "f: a: b". A line without a semicolon is ignored.
void LogStream::_onLogReceived(const QDateTime& dateTime, const QString& log)
{
    QStringList parts = log.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return;
    parts.removeFirst();
    const LogTWrapper::Value level = LogTWrapper::enumFromString(parts.takeFirst());
    QString text = parts.join(QStringLiteral(": "));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    auto* record = new Log(dateTime, level, text);
    if (_pending.size() >= MAX_LOGS)
        _pending.takeFirst()->deleteLater();
    _pending.append(record);
    // Starting an active QTimer restarts its interval, so lines arriving faster than every 50 ms
    // would put off the flush again and again.
    if (!_flushTimer.isActive())
        _flushTimer.start();
}

void LogStream::_timeoutTimerLogBuffer()
{
    if (_pending.isEmpty()) {
        _flushTimer.stop();
        return;
    }
    // Append, then trim from the front: 4990 shown plus 20 pending makes 5010, so the 10 oldest
    // rows go.
    if (_pending.size() < MAX_LOGS) {
        _logs.appendRows(_pending);
        _pending.clear();
        const int excess = int(_logs.count()) - MAX_LOGS;
        if (excess > 0) {
            QList<Log*> dropped = _logs.toList().mid(0, excess);
            _logs.remove(0, excess);
            for (Log* record : dropped)
                record->deleteLater();
        }
    } else {
        // A full batch would push out every shown row anyway, so the list is replaced instead of
        // trimmed.
        while (_pending.size() > MAX_LOGS)
            delete _pending.takeFirst();
        _logs.deleteAllItems();
        _logs.appendRows(_pending);
        _pending.clear();
    }
    Q_EMIT modelUpdated();
}
