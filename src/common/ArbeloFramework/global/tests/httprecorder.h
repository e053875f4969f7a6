/*
 * Runs the recording server as a child process and turns the lines it prints into a port and a
 * list of requests. The constructor waits for the port line, so the address can be used straight
 * afterwards. Output is taken in only while one of the waiting methods runs, and requests
 * accumulate over the recorder's life, so the counts and lists are totals.
 */
#pragma once

// Client side of the recording HTTP server (http_recorder.cpp) of the usage-analytics tests.
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include "arbeloframework_test_support.h"
#include "end_with_test.h"

struct Request
{
    QString method;
    QString target;
    QString contentType;
    QUrlQuery body;
    QByteArray rawBody;
    QByteArray authorization;
    QString value(const char* key) const { return body.queryItemValue(key, QUrl::FullyDecoded); }
    bool has(const char* key) const { return body.hasQueryItem(key); }
};

// The recording server, a separate process listening on 127.0.0.1 (ending with the test process).
class HttpRecorder
{
public:
    explicit HttpRecorder(bool fail = false)
    {
        _process.setProgram(QStringLiteral(ARBELOFRAMEWORK_HTTP_RECORDER_PATH));
        if (fail)
            _process.setArguments({"fail"});
        // Must be set before start(), as it runs in the child between fork and exec.
        _process.setChildProcessModifier(ruvidevi_test::EndWithTest());
        _process.start();
        _process.waitForStarted(10000);
        // Also stops when the process has ended, in which case the port stays 0.
        ArbeloFrameworkTest::waitUntil([this] {
            _read();
            return _port != 0 || _process.state() == QProcess::NotRunning;
        });
    }
    ~HttpRecorder()
    {
        _process.kill();
        _process.waitForFinished(5000);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/piwik.php").arg(_port)); }
    int port() const { return _port; }
    // Waits (running the event loop) until `count` requests arrived in all.
    QList<Request> waitForRequests(int count, int timeoutMs = 10000)
    {
        // On a timeout the list is returned as it stands, possibly shorter than count.
        ArbeloFrameworkTest::waitUntil(
            [this, count] {
                _read();
                return _requests.size() >= count;
            },
            timeoutMs);
        return _requests;
    }
    // Requests that arrive within a short while; for checks that nothing is sent.
    QList<Request> settle()
    {
        QTest::qWait(300);
        _read();
        return _requests;
    }

private:
    void _read()
    {
        _buffer += _process.readAllStandardOutput();
        qsizetype end;
        // An unfinished last line stays in the buffer until its line feed arrives.
        while ((end = _buffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(_buffer.left(end));
            _buffer.remove(0, end + 1);
            if (line.startsWith("PORT "))
                _port = line.mid(5).toInt();
            else if (line.startsWith("REQUEST ")) {
                // An empty field still leaves its separator, so the positions hold: without a
                // body, part 3 is empty and part 4 is still the authorization.
                const QStringList parts = line.mid(8).split(' ');
                Request request{parts.value(0), parts.value(1), parts.value(2), QUrlQuery(parts.value(3)),
                                parts.value(3).toUtf8(), QByteArray::fromPercentEncoding(parts.value(4).toUtf8())};
                _requests.append(request);
            }
        }
    }
    QProcess _process;
    QByteArray _buffer;
    int _port = 0;
    QList<Request> _requests;
};

