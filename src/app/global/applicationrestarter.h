#pragma once

#include <QStringList>

// Starts the editor again after every crash (an exception that nothing caught included), with the
// same command line. Everything the restart
// needs (program path, arguments, environment) is prepared in advance on the GUI thread; the crash
// handler then only forks with a raw system call and executes the prepared program, which is
// async-signal-safe. A restart is best effort: one that cannot be made (the fork or the program's
// start failing) is not told. The copy's standard output and error go to the null device.
//
// The new copy carries ARBELO_RESTARTED=<start time> in its environment. Against a loop (a
// document or a plug-in that crashes the editor at each start), a copy that crashes within its
// first MINIMUM_LIFETIME_BEFORE_NEW_RESTART_S seconds is not started again: it says so on the
// standard error and in the log file.
class ApplicationRestarter
{
public:
    ApplicationRestarter() = delete;

    static constexpr int MINIMUM_LIFETIME_BEFORE_NEW_RESTART_S = 10;
    static const char* const RESTARTED_ENVIRONMENT_VARIABLE;

    // Prepares the restart with the program's arguments (the command line it was started with,
    // the file to open included; the crash marker says what to recover) and wraps the crash signals' handlers installed before (the
    // crash marker first, then the new copy, then the previous handler). Call after
    // CrashSignalHandler::install().
    static bool install(const QString& programPath, const QStringList& arguments);
    // True when this process is itself a restarted copy.
    static bool isRestartedCopy();
    // Set when the editor quits for an update: at the end the maintenance tool is started.
    // Never cleared.
    static void setRestartingForUpdate();
    static bool isRestartingForUpdate();

    // The application object's dynamic property that asks for a new copy after the event loop.
    static const char* const RESTART_FLAG_PROPERTY;
    // A new copy of the editor now, detached, with the application's arguments (the program first);
    // its standard output and error go to the null device. Best effort: nothing is said when there
    // is no argument or the copy cannot start. The exit code is returned as given.
    static int _restart(int exitCode);
    static int restart() { return _restart(0); }
    // A new copy once the event loop has ended (the caller ends it).
    static void restartOnQuit();
    // Ends the event loop for the maintenance tool's updater, started after it instead of a copy.
    static void restartForUpdate();
    // After the event loop: the new copy that restartOnQuit asked for; the exit code unchanged.
    static int restartOrExit(int exitCode);
};
