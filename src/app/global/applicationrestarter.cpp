/*
 * Starts the program again after a crash, and on request when it ends normally. The crash path is
 * split in two: install allocates and fills the path, argument and environment globals while the
 * program is healthy, and restartNow later uses them as they stand. onCrashSignal runs restartNow
 * between writing the marker and calling the previous handler. The normal path shares none of
 * this: restartOnQuit leaves a property on the application object, and restartOrExit reads it
 * after the event loop and starts the copy through QProcess.
 */
#include "global/applicationrestarter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QFile>
#include <QtDebug>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ruvidevi.h>

#include "global/crashsignalhandler.h"
#include "global/crashtoken.h"

extern char** environ;

const char* const ApplicationRestarter::RESTARTED_ENVIRONMENT_VARIABLE = "ARBELO_RESTARTED";

namespace {

const int CRASH_SIGNALS[] = {SIGILL, SIGABRT, SIGFPE, SIGSEGV};
// Filled by install, index for index with CRASH_SIGNALS: entry 3 holds what handled SIGSEGV
// before.
struct sigaction g_previousActions[sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0])];

// Prepared once; never freed (the handler may need them until the very end).
char* g_programPath = nullptr;
char** g_argv = nullptr;
char** g_envp = nullptr;
bool g_isRestartedCopy = false;
time_t g_startMonotonicSeconds = 0;
char* g_logFilePath = nullptr;
// Written inside a signal handler, hence the type. Once set it stays set, so a process makes at
// most one attempt.
volatile sig_atomic_t g_restartDone = 0;

// The monotonic clock is not moved when the system time is set, so a clock correction cannot
// distort the measured lifetime.
time_t monotonicSeconds() noexcept
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec;
}

// The extra byte holds the terminator. The copy outlives the QByteArray, which its callers often
// pass as a temporary.
char* duplicate(const QByteArray& bytes)
{
    char* copy = static_cast<char*>(std::malloc(size_t(bytes.size()) + 1));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    copy[bytes.size()] = '\0';
    return copy;
}

// Bare write(2), without stdio's buffers and locks, because this runs inside the crash handler.
void tell(const char* message) noexcept
{
    (void)!::write(STDERR_FILENO, message, std::strlen(message));
}

// On the standard error and at the end of the log file.
void tellEverywhere(const char* message) noexcept
{
    tell(message);
    if (g_logFilePath == nullptr)
        return;
    // Without O_CREAT a log file that has gone is not made again, and O_NOFOLLOW refuses a path
    // whose last part is a symbolic link.
    const int fd = ::open(g_logFilePath, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    (void)!::write(fd, message, std::strlen(message));
    ::close(fd);
}

void restartNow() noexcept
{
    if (g_restartDone != 0 || g_programPath == nullptr)
        return;
    // Set before the lifetime check, so a refused restart also counts as the attempt.
    g_restartDone = 1;
    // Whole seconds are compared: a start at 100.9 and a crash at 110.1 give 110 - 100 = 10, which
    // is not below 10, so a copy starts. At 109.9 the difference is 9 and it is refused.
    if (g_isRestartedCopy && monotonicSeconds() - g_startMonotonicSeconds < ApplicationRestarter::MINIMUM_LIFETIME_BEFORE_NEW_RESTART_S) {
        tellEverywhere("Ruvidevi Arbelo;FATAL;restart;Started again after a crash, the editor crashed within 10 s: it is not started again\n");
        return;
    }
    // A raw fork runs no atfork handler (those may take locks the crashed thread holds).
    const long pid = ::syscall(SYS_fork);
    // The child never returns from this block: it becomes the new program or ends with 127. The
    // parent, also when the fork failed (-1), goes back to the handler.
    if (pid == 0) {
        // The signal being handled is blocked here, and execve keeps the mask: without this reset
        // the copy would start with that signal blocked.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setsid();
        // The copy's standard output and error go to the null device (it writes its own log
        // file). Best effort: a copy that does not start is not told.
        const int null = ::open("/dev/null", O_WRONLY | O_TRUNC | O_CLOEXEC);
        // dup2 does not pass on the close-on-exec flag, so descriptors 1 and 2 survive execve
        // while this one closes.
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execve(g_programPath, g_argv, g_envp);
        ::_exit(127);
    }
}

void onCrashSignal(int signalNumber, siginfo_t* info, void* context) noexcept
{
    // The marker first, so that the new copy finds it.
    CrashToken::writePreparedMarker();
    restartNow();
    for (size_t i = 0; i < sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0]); ++i) {
        if (CRASH_SIGNALS[i] != signalNumber)
            continue;
        const struct sigaction& previous = g_previousActions[i];
        // SA_SIGINFO tells which of the two handler fields is valid. SIG_DFL and SIG_IGN are
        // markers, not functions, and must not be called.
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(signalNumber, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
            previous.sa_handler(signalNumber);
        }
    }
    // If the previous handler returns, the process still has to die of the signal. The signal is
    // blocked while its handler runs, so the raised one waits and takes the default action on
    // return.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

} // namespace

bool ApplicationRestarter::install(const QString& programPath, const QStringList& arguments)
{
    // Only the variable's presence counts; its value is not read. This comes before the program
    // check, so isRestartedCopy answers correctly even when install returns false.
    const QByteArray restartedAt = qgetenv(RESTARTED_ENVIRONMENT_VARIABLE);
    g_isRestartedCopy = !restartedAt.isEmpty();
    g_startMonotonicSeconds = monotonicSeconds();
    if (char* path = omb_log_file_path()) {
        g_logFilePath = duplicate(QByteArray(path));
        std::free(path);
    }

    if (programPath.isEmpty() || !QFile::exists(programPath)) {
        qWarning() << "Crash restart: the program" << programPath << "is not found; no restart after a crash";
        return false;
    }
    g_programPath = duplicate(QFile::encodeName(programPath));
    // Two more than the arguments: the program in front and the null that ends the array. With two
    // arguments there are 4 slots, and calloc has already made the last one null.
    g_argv = static_cast<char**>(std::calloc(size_t(arguments.size()) + 2, sizeof(char*)));
    g_argv[0] = duplicate(QFile::encodeName(programPath));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        g_argv[i + 1] = duplicate(arguments.at(i).toLocal8Bit());

    qsizetype count = 0;
    while (environ != nullptr && environ[count] != nullptr)
        ++count;
    g_envp = static_cast<char**>(std::calloc(size_t(count) + 2, sizeof(char*)));
    qsizetype kept = 0;
    // The '=' keeps the match to this exact variable; one that merely begins with the same name is
    // kept.
    const QByteArray prefix = QByteArray(RESTARTED_ENVIRONMENT_VARIABLE) + '=';
    for (qsizetype i = 0; i < count; ++i) {
        if (std::strncmp(environ[i], prefix.constData(), size_t(prefix.size())) != 0)
            g_envp[kept++] = environ[i];
    }
    g_envp[kept] = duplicate(prefix + QByteArray::number(qint64(std::time(nullptr))));

    // The empty mask lets a different crash signal interrupt the handler; g_restartDone then
    // prevents a second copy.
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    action.sa_sigaction = onCrashSignal;
    for (size_t i = 0; i < sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0]); ++i)
        ::sigaction(CRASH_SIGNALS[i], &action, &g_previousActions[i]);
    // An exception that nothing caught ends the editor too (with status 1): a copy starts as well.
    CrashSignalHandler::setRestartAfterUncaughtException(&restartNow);
    return true;
}

bool ApplicationRestarter::isRestartedCopy()
{
    return g_isRestartedCopy;
}

namespace {
bool s_restartingForUpdate = false;
}

void ApplicationRestarter::setRestartingForUpdate()
{
    s_restartingForUpdate = true;
}

bool ApplicationRestarter::isRestartingForUpdate()
{
    return s_restartingForUpdate;
}

const char* const ApplicationRestarter::RESTART_FLAG_PROPERTY = "restartFlag";

// The copy inherits this process's environment as it stands. The first argument is taken off
// because QProcess puts the program in front itself; it serves as the program only when the full
// path is unknown.
int ApplicationRestarter::_restart(int exitCode)
{
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty())
        return exitCode;
    // (The program by its full path: the working folder may have changed since the start.)
    const QString first = arguments.takeFirst();
    const QString program = QCoreApplication::applicationFilePath();
    QProcess copy;
    copy.setProgram(program.isEmpty() ? first : program);
    copy.setArguments(arguments);
    // (It writes its own log file.)
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    copy.startDetached();
    return exitCode;
}

void ApplicationRestarter::restartOnQuit()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty(RESTART_FLAG_PROPERTY, true);
}

void ApplicationRestarter::restartForUpdate()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    setRestartingForUpdate();
    QCoreApplication::quit();
}

int ApplicationRestarter::restartOrExit(int exitCode)
{
    // The application object must still exist here, since the request is stored on it; without it
    // the exit code is simply returned.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && application->property(RESTART_FLAG_PROPERTY).toBool())
        return _restart(exitCode);
    return exitCode;
}
