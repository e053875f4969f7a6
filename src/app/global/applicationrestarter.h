#pragma once

#include <QStringList>

// Restarts the editor once after a crash. Everything the restart needs (program path, arguments,
// environment) is prepared in advance on the GUI thread; the crash handler then only forks with a
// raw system call and executes the prepared program, which is async-signal-safe.
//
// The new copy carries ARBELO_RESTARTED=<start time> in its environment. A copy that crashes in
// its first minute is never restarted again, so a crash at start-up cannot loop.
class ApplicationRestarter
{
public:
    ApplicationRestarter() = delete;

    static constexpr int MINIMUM_LIFETIME_BEFORE_NEW_RESTART_S = 60;
    static const char* const RESTARTED_ENVIRONMENT_VARIABLE;

    // Prepares the restart with the program's arguments (the command line it was started with,
    // the file to open included; the crash marker says what to recover) and wraps the crash signals' handlers installed before (the
    // crash marker first, then the new copy, then the previous handler). Call after
    // CrashSignalHandler::install().
    static bool install(const QString& programPath, const QStringList& arguments);
    // True when this process is itself a restarted copy.
    static bool isRestartedCopy();
    // Whether a crash now would start a new copy.
    static bool wouldRestart() noexcept;
    // Set when the editor quits for an update: at the end the maintenance tool is started.
    // Never cleared.
    static void setRestartingForUpdate();
    static bool isRestartingForUpdate();
};
