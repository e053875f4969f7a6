// A process with the editor's crash handling, for the crash-marker tests: it prepares a marker
// for a document with unsaved changes, installs the signal handlers, prints READY, then does
// what its first argument says. Usage: crash_child MODE DOCUMENT_NAME
//   wait          run the event loop (the test sends the signal)
//   busy          allocate and free memory without pause on the GUI thread (signal from the test)
//   stuck         block the GUI thread without end (signal from the test)
//   segv-gui      write through a null pointer on the GUI thread
//   segv-worker   write through a null pointer on another thread
//   abort         abort()
//   terminate     an exception nobody catches
// On a kill signal it saves the marker, calls the framework's kill hook and exits with 0.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "arbeloframework.h"
#include "global/crashsignalhandler.h"
#include "global/crashtoken.h"

namespace {
void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[gnu::noinline]] void writeThroughNull()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}
} // namespace

int main(int argc, char** argv)
{
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviTests"));
    QCoreApplication::setApplicationName(QStringLiteral("ArbeloFrameworkTests"));
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString documentName = QString::fromLocal8Bit(argv[2]);

    CrashToken::setDocumentStateProvider([documentName] {
        CrashToken::DocumentState state;
        state.hasDocument = true;
        state.hasChanges = true;
        state.name = documentName;
        state.hasCurrentSystemView = true;
        state.currentSystemViewName = QStringLiteral("Main view");
        state.compactJson = [] { return QJsonDocument(QJsonObject{{"library", QJsonObject()}}).toJson(QJsonDocument::Compact); };
        return state;
    });
    if (!CrashToken::prepare(QString()))
        return 3;
    if (!CrashSignalHandler::instance()->install())
        return 4;
    QObject::connect(CrashSignalHandler::instance(), &CrashSignalHandler::killRequested, [](int signalNumber) {
        CrashToken::save(QString());
        ArbeloFramework::instance()->onApplicationKilled();
        std::printf("KILLED %d\n", signalNumber);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    QObject::connect(CrashSignalHandler::instance(), &CrashSignalHandler::crashed, [](int signalNumber) {
        std::printf("CRASH HOOK %d\n", signalNumber);
        std::fflush(stdout);
    });

    say("READY");
    if (mode == QLatin1String("busy")) {
        QTimer::singleShot(0, [] {
            for (;;) {
                std::vector<std::vector<char>> blocks;
                for (int i = 0; i < 64; ++i)
                    blocks.emplace_back(size_t(64 + i * 97));
            }
        });
    } else if (mode == QLatin1String("stuck")) {
        QTimer::singleShot(0, [] {
            for (;;)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        });
    } else if (mode == QLatin1String("segv-gui")) {
        QTimer::singleShot(0, [] { writeThroughNull(); });
    } else if (mode == QLatin1String("segv-worker")) {
        std::thread([] { writeThroughNull(); }).detach();
    } else if (mode == QLatin1String("abort")) {
        QTimer::singleShot(0, [] { std::abort(); });
    } else if (mode == QLatin1String("terminate")) {
        QTimer::singleShot(0, [] { std::thread([] { throw std::runtime_error("nobody catches this"); }).join(); });
    }
    return app.exec();
}
