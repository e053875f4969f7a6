/*
 * Starts a python3 child process, hands it the routes through a JSON file in a temporary folder,
 * and turns the lines it prints into a port and a growing list of requests. Output is pulled, not
 * pushed: it is parsed when the constructor, waitForRequests(), settle() or targets() calls
 * _read(), so port() and url() hold what the constructor's wait found. route() and withSignIn()
 * build the array the server takes. LogCapture stands apart and swaps Qt's process-wide message
 * handler for as long as it lives.
 */
#pragma once

// The scripted requirements server (visure_server.py, a separate process on 127.0.0.1, which ends
// with the test process) and a capture of every log line, for the requirements-server tests and
// benchmark.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "arbeloframework_test_support.h"
#include "end_with_test.h"

struct ServerRequest
{
    QString method;
    QString path;
    QString authorization;
    QString contentType;
    QByteArray body;
    // Gives an empty object when the body is empty or is not a JSON object, so a lookup on it
    // yields an empty value rather than an error.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class VisureServer
{
public:
    // `routes`: see visure_server.py.
    explicit VisureServer(const QJsonArray& routes)
    {
        const QString script = _folder.filePath(QStringLiteral("script.json"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{"routes", routes}}).toJson(QJsonDocument::Compact));
        // The file is closed, and so flushed, before the child process starts and reads it.
        file.close();
        // Error output stays off the channel that _read() parses.
        _process.setProcessChannelMode(QProcess::SeparateChannels);
        _process.setChildProcessModifier(ruvidevi_test::EndWithTest());
        _process.start(QStringLiteral("python3"), {QStringLiteral(VISURE_TEST_SERVER), script});
        _process.waitForStarted(10000);
        // Ends early when the process dies, for example without python3; the port then stays 0,
        // which a test can check before it goes on.
        ArbeloFrameworkTest::waitUntil([this] {
            _read();
            return _port != 0 || _process.state() == QProcess::NotRunning;
        });
    }
    ~VisureServer()
    {
        _process.kill();
        _process.waitForFinished(5000);
    }
    int port() const { return _port; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }
    // Runs the event loop until `count` requests arrived in all.
    QList<ServerRequest> waitForRequests(int count, int timeoutMs = 10000)
    {
        // A timeout is not reported: the list is then shorter than `count`, so the caller checks
        // its size.
        ArbeloFrameworkTest::waitUntil(
            [this, count] {
                _read();
                return _requests.size() >= count;
            },
            timeoutMs);
        return _requests;
    }
    // Requests that arrived within a short while; for checks that nothing more is sent.
    QList<ServerRequest> settle(int ms = 300)
    {
        // Waiting runs the event loop, which lets the server's output come in; the result holds
        // the requests since the start, not just the new ones.
        QTest::qWait(ms);
        _read();
        return _requests;
    }
    QStringList targets()
    {
        _read();
        QStringList list;
        for (const ServerRequest& request : _requests)
            list.append(request.method + QLatin1Char(' ') + request.path);
        return list;
    }

private:
    void _read()
    {
        _buffer += _process.readAllStandardOutput();
        qsizetype end;
        // Consumes whole lines only; a line cut off between two reads stays in the buffer until
        // its newline arrives.
        while ((end = _buffer.indexOf('\n')) >= 0) {
            const QByteArray line = _buffer.left(end);
            _buffer.remove(0, end + 1);
            if (line.startsWith("PORT ")) {
                _port = line.mid(5).toInt();
            } else if (line.startsWith("REQUEST ")) {
                const QJsonObject o = QJsonDocument::fromJson(line.mid(8)).object();
                _requests.append({o.value("method").toString(), o.value("path").toString(),
                                  o.value("authorization").toString(), o.value("contentType").toString(),
                                  o.value("body").toString().toUtf8()});
            }
        }
    }
    QTemporaryDir _folder;
    QProcess _process;
    QByteArray _buffer;
    int _port = 0;
    QList<ServerRequest> _requests;
};

// A route of the scripted server.
inline QJsonObject route(const QString& method, const QString& path, const QJsonValue& body, int status = 200,
                         const QJsonObject& extra = {})
{
    // `extra` goes in first, so the named arguments win over equal keys in it. A string body is
    // stored as "raw", any other value as "body", and null or undefined adds neither.
    QJsonObject object = extra;
    object.insert("method", method);
    object.insert("path", path);
    object.insert("status", status);
    if (body.isString())
        object.insert("raw", body);
    else if (!body.isUndefined() && !body.isNull())
        object.insert("body", body);
    return object;
}

// The routes of a sign-in followed by more: "alice" with "right-pass" gets the token and the
// project "Braking" (id 5), anyone else is refused (401); the project is then made current.
inline QJsonArray withSignIn(const QString& token, const QJsonArray& more)
{
    QJsonArray all{
        route("POST", "/api/v1/authenticate",
              QJsonObject{{"accessToken", QJsonObject{{"token", token}, {"refreshToken", "r"}}},
                          {"projects", QJsonArray{QJsonObject{{"id", 5}, {"code", "PRJ"}, {"name", "Braking"},
                                                              {"groups", QJsonArray{QJsonObject{{"id", 50}}}}}}}},
              200, {{"when", QJsonObject{{"username", "alice"}, {"password", "right-pass"}}}}),
        route("POST", "/api/v1/authenticate", "", 401, {{"reason", "Unauthorized"}}),
        route("POST", "/api/v1/project/current", QJsonObject{}),
    };
    for (const QJsonValue& value : more)
        all.append(value);
    return all;
}

// Every log line while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // The lines are static because Qt takes a plain function as handler. A second capture
        // would therefore empty the first one's list, so use one at a time.
        s_lines().clear();
        _previous = qInstallMessageHandler(&LogCapture::_handler);
    }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex());
        return s_lines();
    }
    QString all() const { return lines().join(QLatin1Char('\n')); }

private:
    static void _handler(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        // Qt calls the handler on whichever thread logs, hence the lock. Messages are kept here
        // and not passed on to the previous handler.
        QMutexLocker lock(&s_mutex());
        s_lines().append(message);
    }
    static QStringList& s_lines()
    {
        static QStringList lines;
        return lines;
    }
    static QMutex& s_mutex()
    {
        static QMutex mutex;
        return mutex;
    }
    QtMessageHandler _previous = nullptr;
};

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{' << list.join(QStringLiteral(" | ")).toStdString() << '}';
}
