// The log stream of an agent: parsing of log lines into records, batching and bounds of the
// model, a real publisher on loopback, and the stream's end (its thread stopped before it goes).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <czmq.h>

#include "arbeloframework_test_support.h"
#include "logs/logstream/logstream.h"
#include "loopback_ports.h"

namespace {

using ArbeloFrameworkTest::waitUntil;

QString freeEndpoint()
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort());
}

// A stream whose socket reaches nobody: lines are fed through its signal, as its thread would.
struct OfflineStream {
    LogStream stream{QStringLiteral("robot"), QStringLiteral("uuid-1"), QStringLiteral("host"), freeEndpoint()};
    void feed(const QString& line) { Q_EMIT stream.logReceived(QDateTime::currentDateTime(), line); }
    void flush() { QMetaObject::invokeMethod(&stream, "_timeoutTimerLogBuffer", Qt::DirectConnection); }
};

TEST(LogStream, LinesBecomeRecordsWithLevelAndContent)
{
    struct Case {
        const char* line;
        int level;
        const char* content;
    };
    const Case cases[] = {
        {"robot;INFO;main;hello\n", 2, "main: hello"},
        {"robot;WARN;main;x", 2, "main: x"},
        {"robot;WARNING;main;x", 3, "main: x"},
        {"robot;ERROR;f;a;b", 4, "f: a: b"},
        {"robot;error;f;m", 2, "f: m"},
        {"robot;TRACE;f;m", 0, "f: m"},
        {"robot;DEBUG;f;m", 1, "f: m"},
        {"robot;FATAL;f;m", 5, "f: m"},
        {"robot;DEBUG", 1, ""},
    };
    OfflineStream s;
    for (const Case& c : cases)
        s.feed(QString::fromUtf8(c.line));
    s.feed(QStringLiteral("no separator at all"));
    s.flush();
    const auto& logs = s.stream.logList();
    ASSERT_EQ(logs.count(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(logs.at(qsizetype(i))->typeAsInt(), cases[i].level);
        EXPECT_EQ(logs.at(qsizetype(i))->content(), QString::fromUtf8(cases[i].content));
    }
    EXPECT_EQ(logs.at(0)->typeAsString(), QStringLiteral("INFO"));
    EXPECT_EQ(logs.at(2)->typeAsString(), QStringLiteral("WARNING"));
    EXPECT_EQ(LogTWrapper::instance()->enumToString(6), QString());
}

TEST(LogStream, BatchesAreBoundedOldestFirst)
{
    OfflineStream s;
    QSignalSpy updated(&s.stream, &LogStream::modelUpdated);
    QSignalSpy cleared(&s.stream, &LogStream::logsUpdated);

    // More lines than fit pending: the oldest go.
    for (int i = 0; i <= LogStream::MAX_LOGS; ++i)
        s.feed(QStringLiteral("robot;INFO;f;%1").arg(i));
    EXPECT_EQ(s.stream.pendingCount(), LogStream::MAX_LOGS);
    s.flush();
    ASSERT_EQ(s.stream.logList().count(), LogStream::MAX_LOGS);
    EXPECT_EQ(s.stream.logList().at(0)->content(), QStringLiteral("f: 1"));
    EXPECT_EQ(updated.count(), 1);

    // 4990 shown and 20 pending: the 10 oldest shown go, the 20 new ones come last.
    s.stream.clearLogs();
    EXPECT_EQ(cleared.count(), 1);
    for (int i = 0; i < 4990; ++i)
        s.feed(QStringLiteral("robot;INFO;old;%1").arg(i));
    s.flush();
    for (int i = 0; i < 20; ++i)
        s.feed(QStringLiteral("robot;INFO;new;%1").arg(i));
    s.flush();
    const auto& logs = s.stream.logList();
    ASSERT_EQ(logs.count(), LogStream::MAX_LOGS);
    EXPECT_EQ(logs.at(0)->content(), QStringLiteral("old: 10"));
    EXPECT_EQ(logs.at(LogStream::MAX_LOGS - 1)->content(), QStringLiteral("new: 19"));

    // Lines pending while the list is cleared come at the next tick, as a model update.
    s.feed(QStringLiteral("robot;INFO;f;late"));
    s.stream.clearLogs();
    EXPECT_EQ(logs.count(), 0);
    const int updatesBefore = int(updated.count());
    ASSERT_TRUE(waitUntil([&] { return logs.count() == 1; }));
    EXPECT_EQ(updated.count(), updatesBefore + 1);
    EXPECT_EQ(cleared.count(), 2);

    // A tick with nothing pending emits nothing.
    s.flush();
    EXPECT_EQ(updated.count(), updatesBefore + 1);
}

class Publisher
{
public:
    Publisher()
        : endpoint(freeEndpoint())
        , socket(zsock_new_pub(endpoint.toUtf8().constData()))
    {
    }
    ~Publisher() { zsock_destroy(&socket); }
    void send(const QByteArray& line) { zstr_send(socket, line.constData()); }

    QString endpoint;
    zsock_t* socket;
};

TEST(LogStream, ReadsAPublisherAndCutsLongLines)
{
    Publisher publisher;
    ASSERT_NE(publisher.socket, nullptr);
    LogStream stream(QStringLiteral("robot"), QStringLiteral("uuid"), QStringLiteral("host"), publisher.endpoint);
    const QDateTime before = QDateTime::currentDateTime();
    // The subscription settles while lines are sent.
    ASSERT_TRUE(waitUntil([&] {
        publisher.send("robot;INFO;main;hello\n");
        return stream.logList().count() > 0;
    }));
    EXPECT_EQ(stream.logList().at(0)->content(), QStringLiteral("main: hello"));
    EXPECT_GE(stream.logList().at(0)->dateTime(), before.addMSecs(-1));

    QByteArray longLine = "robot;ERROR;f;" + QByteArray(5000 - 15, 'x') + "\n";
    publisher.send(longLine);
    ASSERT_TRUE(waitUntil([&] { return stream.logList().at(stream.logList().count() - 1)->typeAsInt() == LogTWrapper::LogTWrapper_OMB_LOG_ERROR; }));
    // Cut at 4096 bytes, the line feed with the rest.
    EXPECT_EQ(stream.logList().at(stream.logList().count() - 1)->content().size(), 4096 - 14 + 3);
}

TEST(LogStream, EndsPromptlyWhateverItsThreadIsDoing)
{
    QElapsedTimer timer;
    timer.start();
    // Nobody publishes on that address.
    delete new LogStream(QStringLiteral("a"), QString(), QStringLiteral("h"), freeEndpoint());
    // An address that no socket can connect to: the thread has no socket and still ends.
    delete new LogStream(QStringLiteral("a"), QString(), QStringLiteral("h"), QStringLiteral("tcp://no port"));
    // A flood in progress: lines already queued for the GUI thread are dropped with the stream.
    Publisher publisher;
    auto* stream = new LogStream(QStringLiteral("a"), QString(), QStringLiteral("h"), publisher.endpoint);
    for (int i = 0; i < 2000; ++i)
        publisher.send("robot;INFO;f;flood");
    QTest::qWait(20);
    delete stream;
    QCoreApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
