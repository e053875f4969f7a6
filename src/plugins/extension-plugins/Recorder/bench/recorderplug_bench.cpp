// Export and import of a record through the editor (a recorder instance of the record-and-replay
// plug-in talking to the real recorder on the loopback device), in events per second, beside the
// recorder's own export read straight from its store.
//   recorderplug_bench [--events N]   (100,000 by default)
#include <sched.h>
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <memory>

#include "exchange.h"
#include "filters.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "loopback_ports.h"
#include "record_store.h"
#include "recorder_test_support.h"
#include "ruvidevi.h"
#include "storage.h"

namespace {

// Runs the event loop by itself between two tests, since main never calls exec(). The condition is
// tested before the clock, so one that already holds succeeds whatever the timeout.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Gives back the exit code, so that main can report and leave in one statement; the destructors of
// its locals still run on that path.
int fail(const char* what)
{
    std::fprintf(stderr, "recorderplug_bench: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    int events = 100000;
    // Options are read in pairs, so a last option without its value is ignored and the default
    // stays.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "--events")
            events = std::atoi(argv[i + 1]);
    }
    // Has to be set before QApplication is constructed, which picks the platform from it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt derives its standard paths from these variables. They are set before the application and
    // the singletons exist, so that settings and data go to a temporary folder that is removed
    // when main ends.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviBench"));
    // A network of its own when allowed; the loopback device either way.
    if (unshare(CLONE_NEWNET) == 0)
        std::system("ip link set lo up");
    // Asked for after unshare, so that the port is looked for in the network the bench will use. A
    // new network namespace starts with its loopback device down, hence the ip command before.
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    RuvideviInterface::instance(); // the editor's observers of the network
    // The device, the port and both switches are set before connectToRuvidevi, which starts the
    // editor's agent.
    NetworkConfiguration* network = NetworkConfiguration::instance();
    network->setisBrokerActivated(false);
    network->setisRuvideviSecurityActivated(false);
    network->setcurrentNetworkDevice(QStringLiteral("lo"));
    network->setcurrentPort(port);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->setdocument(handler->createEmptySystemDocument());
    if (network->connectToRuvidevi() != OMB_SUCCESS)
        return fail("the editor's agent did not start");
    if (!RecorderTest::recorderClassPlugin())
        return fail("no recorder class plug-in");
    // The inner call strips the file name and the outer one the last folder: a program at
    // /a/b/recorder gives /a.
    SystemViewInternalAgentController::setTrustedAgentsFolder(
        QFileInfo(QFileInfo(QStringLiteral(OMBRECORDER_PATH)).absolutePath()).absolutePath());
    auto module = std::make_unique<RecorderModule>(QStringLiteral(OMBRECORDER_PATH));
    QTemporaryDir work;
    QDir(work.path()).mkpath("db");
    // The same db folder is opened again further down, for the export that bypasses the editor.
    const QString commandLine = QStringLiteral(OMBRECORDER_PATH " --name recorder --device lo --port %1 --database %2")
                                    .arg(port)
                                    .arg(work.filePath("db"));
    RecorderInstance* recorder =
        RecorderTest::place(handler->currentSystemView(), module.get(), QStringLiteral("recorder"), commandLine);
    if (!recorder)
        return fail("no recorder instance");
    recorder->connectAgent();
    // The recorder started here is stopped here, whatever happens.
    struct Stopper {
        // Read once, after connectAgent. The test in the destructor matters: kill with 0 or -1
        // would signal a whole set of processes instead of one.
        qint64 pid;
        ~Stopper()
        {
            if (pid > 0)
                ::kill(pid_t(pid), SIGTERM);
        }
    } stopper{recorder->startedProcessId()};
    if (!waitFor([&] { return recorder->isOn(); }, 20000))
        return fail("the recorder did not come on");

    const QString source = work.filePath("bench.csv");
    {
        // The inner block closes the file, and so flushes it, before the import opens it.
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return fail("cannot write the CSV file");
        file.write(RecorderTest::csvFile(events - 2));
    }

    // Import through the editor: blocks of 10,000 lines read on a worker, each sent once the
    // recorder answered the previous one.
    QElapsedTimer timer;
    timer.start();
    recorder->importRecord(QUrl::fromLocalFile(source));
    // This wait ends at once unless importRecord has raised its flag before returning, so the
    // measure relies on that. The export below relies on the same of downloadRecordTo.
    if (!waitFor([&] { return !recorder->isImportingRecord(); }, 300000))
        return fail("the import did not end");
    const qint64 importMs = timer.elapsed();
    // Waited for after importMs is taken, so the time until the record is listed is not counted as
    // import.
    if (!waitFor([&] { return !recorder->recordList().isEmpty(); }, 20000))
        return fail("the imported record is not listed");
    RecorderRecord* record = recorder->recordList().first();

    // Export through the editor: one page of 10,001 lines per call, written as it comes.
    timer.restart();
    if (!recorder->downloadRecordTo(record, work.filePath("export.csv")))
        return fail("the export did not start");
    if (!waitFor([&] { return !recorder->isDownloadingRecord(); }, 300000))
        return fail("the export did not end");
    const qint64 exportMs = timer.elapsed();
    // Read back once exportMs is taken, so counting the lines is not timed. A file that cannot be
    // opened is counted as empty content.
    const qsizetype exportedLines = RecorderTest::csvLines([&] {
                                        QFile file(work.filePath("export.csv"));
                                        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                                    }())
                                        .size();

    // The recorder's own export, page by page, straight from its store.
    timer.restart();
    // The timer is already running: opening the session and preparing the store are part of this
    // measure, while the recorder process still has the same database in use.
    qint64 directPages = 0;
    {
        auto session = ombstorage::openSqliteSession(work.filePath("db").toStdString());
        ombrecorder::RecordStore store(std::move(session), "ruvidevi", 1, 0);
        store.prepare({std::string(ombrecorder::kMainSection)});
        ombrecorder::RecordExchange exchange(store, 50000);
        std::string fromUuid;
        int32_t fromBucket = 0;
        bool first = true;
        // The uuid and bucket of the next page form the cursor, and an empty uuid ends the loop.
        // The starting cursor is empty too, so the test has to come after the first page.
        do {
            const auto page = exchange.exportRecord(record->uuid().toStdString(), fromBucket, fromUuid, -1, first, false);
            ++directPages;
            fromUuid = page.nextUuid;
            fromBucket = page.nextBucket;
            first = false;
        } while (!fromUuid.empty());
    }
    // At least 1 ms, because it divides below: 100,000 events in under a millisecond are printed
    // as 100,000,000 events/s.
    const qint64 directMs = std::max<qint64>(1, timer.elapsed());

    std::printf("events: %d\n", events);
    std::printf("import through the editor: %lld ms, %.0f events/s\n", static_cast<long long>(importMs),
                events * 1000.0 / std::max<qint64>(1, importMs));
    std::printf("export through the editor: %lld ms, %.0f events/s (%lld lines with the header)\n",
                static_cast<long long>(exportMs), events * 1000.0 / std::max<qint64>(1, exportMs),
                static_cast<long long>(exportedLines));
    std::printf("recorder's own export from its store: %lld ms, %.0f events/s (%lld pages)\n",
                static_cast<long long>(directMs), events * 1000.0 / directMs, static_cast<long long>(directPages));

    // The figures are out before the teardown starts.
    std::fflush(stdout);
    recorder->disconnectAgent();
    waitFor([&] { return !recorder->isOn(); }, 10000);
    // The module goes while the network and the document are still there, and the plug-ins are
    // unloaded last. The wait before it is not checked: after 10 seconds the teardown goes on
    // regardless.
    module.reset();
    network->disconnectFromRuvidevi();
    handler->clearCurrentDocument();
    PluginManager::instance()->unloadPlugins();
    return 0;
}
