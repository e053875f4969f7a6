#pragma once

#include <QObject>

class QSocketNotifier;

// Handling of the signals that end the editor, doing only async-signal-safe work inside the
// handlers:
// - SIGINT, SIGTERM (kill): the handler only writes the signal number to a pipe; the GUI thread
//   reads it and emits killRequested(), where the application saves the crash marker
//   (CrashToken::save), disconnects its agent, calls ArbeloFramework::onApplicationKilled and
//   ends by the signal. A second kill signal before that is done ends the process at once.
// - SIGILL, SIGABRT, SIGFPE, SIGSEGV and std::terminate (crash): the handler writes the marker
//   prepared in advance (CrashToken::prepare / writePreparedMarker), then has crashed() emitted
//   (where the application calls ArbeloFramework::onApplicationCrashed) and waits for it at most
//   CRASH_HOOK_TIMEOUT_MS: on the GUI thread when another thread crashed, or, when the GUI
//   thread itself crashed, on a thread of the crash handling's own that waits for the whole run
//   (the GUI thread waits in its handler meanwhile, so its objects do not change under the
//   hooks). Connect to crashed() directly. The handler itself only writes to a pipe and polls
//   another. Then the signal takes its default action (the process ends with it). An uncaught
//   exception (std::terminate) is told on the standard output first ("... was ended forcefully
//   due to an unhlandhed exception"), and crashed(0) follows; then the restart given to
//   setRestartAfterUncaughtException runs and the process ends with status 1.
// Each handled signal logs a FATAL line naming it; a crash signal also logs the call stack. Both
// go to the console and to the log file chosen before install().
class CrashSignalHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr int CRASH_HOOK_TIMEOUT_MS = 3000;

    static CrashSignalHandler* instance();

    // "SIGSEGV: invalid memory access a.k.a. segmentation fault" and the like for the six handled
    // signals, "Unhandled signal" for any other.
    static const char* signalDescription(int signalNumber) noexcept;

    // Run after an uncaught exception, in the terminate handler (async-signal-safe work only),
    // just before the process ends: the application's start of a new copy.
    static void setRestartAfterUncaughtException(void (*restart)() noexcept);

    // Installs the handlers; call once, on the GUI thread, after the application object exists.
    // False when they could not be installed.
    bool install();
    bool isInstalled() const { return _notifier != nullptr; }

Q_SIGNALS:
    void killRequested(int signalNumber);
    void crashed(int signalNumber);

private Q_SLOTS:
    void _onSignalPipeReadable();

private:
    CrashSignalHandler() = default;

    QSocketNotifier* _notifier = nullptr;
};
