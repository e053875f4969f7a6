#include "global/crashsignalhandler.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

#include <ruvidevi.h>

#include "global/crashtoken.h"
#include "global/signalsafe.h"

namespace {

enum : unsigned char { MESSAGE_KILL = 1, MESSAGE_CRASH = 2 };

int g_signalPipe[2] = {-1, -1}; // handlers -> GUI thread
int g_hookPipe[2] = {-1, -1};   // crash handler of the GUI thread -> the hook thread
int g_donePipe[2] = {-1, -1};   // GUI thread or hook thread -> crash handler: the crash hooks have run
pthread_t g_guiThread;
std::atomic<int> g_crashing{0};
// What starts a new copy after an uncaught exception (the application's, when it has one).
std::atomic<void (*)() noexcept> g_restartAfterUncaughtException{nullptr};
std::atomic<int> g_killPending{0};

const int CRASH_SIGNALS[] = {SIGILL, SIGABRT, SIGFPE, SIGSEGV};
const int KILL_SIGNALS[] = {SIGINT, SIGTERM};

// What the handlers write is prepared at install: the names, the log file's path and the local
// time's offset (the handlers format without locale, allocation or locks).
char g_applicationName[128] = "";
char g_logFilePath[4096] = "";
long g_utcOffsetSeconds = 0;

// A line formatted without allocation, written with write(2) to the console and the log file.
struct CrashLine
{
    char text[2048];
    size_t size = 0;

    CrashLine& operator<<(const char* part) noexcept
    {
        for (; part != nullptr && *part != '\0' && size < sizeof(text) - 1; ++part)
            text[size++] = *part;
        return *this;
    }
    CrashLine& number(unsigned long long value, int minimumDigits = 1) noexcept
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < int(sizeof(digits)));
        for (; count < minimumDigits; )
            digits[count++] = '0';
        while (count > 0 && size < sizeof(text) - 1)
            text[size++] = digits[--count];
        return *this;
    }
    CrashLine& hex(uintptr_t value) noexcept
    {
        *this << "0x";
        char digits[2 * sizeof(uintptr_t)];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0);
        while (count > 0 && size < sizeof(text) - 1)
            text[size++] = digits[--count];
        return *this;
    }
};

// The local date and time as the log file writes them ("dd/mm/yyyy;hh:mm:ss.uuuuuu").
void appendTime(CrashLine& line) noexcept
{
    timeval now = {};
    ::gettimeofday(&now, nullptr);
    const SignalSafe::CivilTime time = SignalSafe::civilTime((long long)now.tv_sec + g_utcOffsetSeconds);
    line.number((unsigned long long)time.day, 2) << "/";
    line.number((unsigned long long)time.month, 2) << "/";
    line.number((unsigned long long)time.year) << ";";
    line.number((unsigned long long)time.hour, 2) << ":";
    line.number((unsigned long long)time.minute, 2) << ":";
    line.number((unsigned long long)time.second, 2) << ".";
    line.number((unsigned long long)now.tv_usec, 6);
}

// A FATAL line of `function` on the console ("name;FATAL;function;text") and in the log file
// ("name;date;time;FATAL;function;text"), as the network library's log writes them.
void logFatal(const char* function, const CrashLine& text) noexcept
{
    CrashLine console;
    console << g_applicationName << ";FATAL;" << function << ";";
    SignalSafe::writeAll(STDERR_FILENO, console.text, console.size);
    SignalSafe::writeAll(STDERR_FILENO, text.text, text.size);
    SignalSafe::writeAll(STDERR_FILENO, "\n", 1);
    if (g_logFilePath[0] == '\0')
        return;
    const int fd = ::open(g_logFilePath, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    CrashLine file;
    file << g_applicationName << ";";
    appendTime(file);
    file << ";FATAL;" << function << ";";
    SignalSafe::writeAll(fd, file.text, file.size);
    SignalSafe::writeAll(fd, text.text, text.size);
    SignalSafe::writeAll(fd, "\n", 1);
    ::close(fd);
}

void logSignal(int signalNumber) noexcept
{
    CrashLine text;
    text << g_applicationName << " was ended forcefully as a result of signal (";
    text.number((unsigned long long)signalNumber) << ", " << CrashSignalHandler::signalDescription(signalNumber) << ")";
    logFatal("signalHandler", text);
}

// The call stack, 32 frames at most from here, one line a frame: the object file, the address
// and the symbol that dladdr finds (names as the linker knows them; no source lines, which would
// need the debug information read with allocations).
void logStackTrace() noexcept
{
    void* frames[32];
    const int count = ::backtrace(frames, 32);
    if (count <= 0) {
        CrashLine text;
        text << "Failed to get stacktrace";
        logFatal("onApplicationCrashed", text);
        return;
    }
    CrashLine title;
    title << "Stack trace:";
    logFatal("onApplicationCrashed", title);
    for (int i = 0; i < count; ++i) {
        Dl_info info = {};
        const bool found = ::dladdr(frames[i], &info) != 0;
        CrashLine text;
        text << "#";
        text.number((unsigned long long)i) << "   \"" << (found && info.dli_fname != nullptr ? info.dli_fname : "??")
                                           << "\", at ";
        text.hex(reinterpret_cast<uintptr_t>(frames[i])) << ", in ";
        if (found && info.dli_sname != nullptr) {
            text << info.dli_sname;
        } else {
            // A symbol the object does not export: its offset in the object, for addr2line.
            text << "??+";
            text.hex(reinterpret_cast<uintptr_t>(frames[i]) - (found ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0));
        }
        logFatal("onApplicationCrashed", text);
    }
}

void writeMessage(int fd, unsigned char kind, int signalNumber) noexcept
{
    const char message[2] = {char(kind), char(static_cast<unsigned char>(signalNumber))};
    SignalSafe::writeAll(fd, message, sizeof(message));
}

// Gives the signal its default action: the process ends with it once the handler returns.
void takeDefaultAction(int signalNumber) noexcept
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

// What a crash does before the process ends, once: the FATAL line of the signal (none for an
// uncaught exception, signal 0), the call stack, the prepared marker, and the crash hooks.
void crashRoutine(int signalNumber) noexcept
{
    if (g_crashing.exchange(1) != 0)
        return;
    if (signalNumber > 0)
        logSignal(signalNumber);
    logStackTrace();
    CrashToken::writePreparedMarker();
    // The crash hooks run on the GUI thread when another thread crashed; when the GUI thread
    // itself did, on the hook thread, while this one waits here (the GUI objects hold still).
    // Either way this handler only writes to a pipe and waits for the answer.
    const bool onGuiThread = pthread_equal(pthread_self(), g_guiThread);
    const int hookPipe = onGuiThread ? g_hookPipe[1] : g_signalPipe[1];
    if (hookPipe >= 0) {
        writeMessage(hookPipe, MESSAGE_CRASH, signalNumber);
        struct pollfd done = {g_donePipe[0], POLLIN, 0};
        int result;
        do {
            result = ::poll(&done, 1, CrashSignalHandler::CRASH_HOOK_TIMEOUT_MS);
        } while (result < 0 && errno == EINTR);
    }
}

void onCrashSignal(int signalNumber) noexcept
{
    const int savedErrno = errno;
    crashRoutine(signalNumber);
    errno = savedErrno;
    takeDefaultAction(signalNumber);
}

void onKillSignal(int signalNumber) noexcept
{
    const int savedErrno = errno;
    if (g_killPending.exchange(1) == 0) {
        logSignal(signalNumber);
        writeMessage(g_signalPipe[1], MESSAGE_KILL, signalNumber);
    } else {
        // The first one was not handled (the GUI thread may be stuck): end now, leaving the
        // prepared marker.
        CrashToken::writePreparedMarker();
        takeDefaultAction(signalNumber);
    }
    errno = savedErrno;
}

// An exception that nothing caught: told on the standard output, then the crash routine (the
// throwing frames are still on the stack), the new copy and the end with status 1.
[[noreturn]] void onTerminate() noexcept
{
    CrashLine text;
    text << g_applicationName << " was ended forcefully due to an unhlandhed exception\n";
    SignalSafe::writeAll(STDOUT_FILENO, text.text, text.size);
    // A fault from here on ends the process at once.
    for (int signalNumber : CRASH_SIGNALS)
        std::signal(signalNumber, SIG_DFL);
    for (int signalNumber : KILL_SIGNALS)
        std::signal(signalNumber, SIG_DFL);
    crashRoutine(0);
    if (void (*restart)() noexcept = g_restartAfterUncaughtException.load())
        restart();
    ::_exit(1);
}

void copyInto(char* buffer, size_t size, const QByteArray& text)
{
    const size_t length = std::min(size - 1, size_t(text.size()));
    std::memcpy(buffer, text.constData(), length);
    buffer[length] = '\0';
}

// The hook thread: waits, for the whole run, for a crash of the GUI thread.
void runCrashHooks()
{
    // Signals sent to the process go to the other threads: this one is there for the GUI thread.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    unsigned char message[2];
    ssize_t size;
    do {
        size = ::read(g_hookPipe[0], message, sizeof(message));
    } while (size < 0 && errno == EINTR);
    if (size != sizeof(message) || message[0] != MESSAGE_CRASH)
        return;
    Q_EMIT CrashSignalHandler::instance()->crashed(message[1]);
    const char done = 1;
    SignalSafe::writeAll(g_donePipe[1], &done, 1);
}

bool makePipe(int fds[2])
{
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // Handlers never block on a full pipe.
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    return true;
}

} // namespace

const char* CrashSignalHandler::signalDescription(int signalNumber) noexcept
{
    switch (signalNumber) {
    case SIGABRT: return "SIGABRT: abnormal termination condition";
    case SIGFPE: return "SIGFPE: erroneous arithmetic operation a.k.a. floating point exception";
    case SIGILL: return "SIGILL: invalid instruction";
    case SIGINT: return "SIGINT: external interrupt";
    case SIGSEGV: return "SIGSEGV: invalid memory access a.k.a. segmentation fault";
    case SIGTERM: return "SIGTERM: termination request";
    default: return "Unhandled signal";
    }
}

void CrashSignalHandler::setRestartAfterUncaughtException(void (*restart)() noexcept)
{
    g_restartAfterUncaughtException.store(restart);
}

CrashSignalHandler* CrashSignalHandler::instance()
{
    static CrashSignalHandler s_instance;
    return &s_instance;
}

bool CrashSignalHandler::install()
{
    if (_notifier != nullptr)
        return true;
    if (!makePipe(g_signalPipe) || !makePipe(g_hookPipe) || !makePipe(g_donePipe)) {
        qWarning() << "Crash handling: failed to create its pipes:" << strerror(errno);
        return false;
    }
    g_guiThread = pthread_self();
    copyInto(g_applicationName, sizeof(g_applicationName), QCoreApplication::applicationName().toUtf8());
    if (char* path = omb_log_file_path()) {
        copyInto(g_logFilePath, sizeof(g_logFilePath), QByteArray(path));
        std::free(path);
    }
    {
        const time_t now = ::time(nullptr);
        tm local = {};
        ::localtime_r(&now, &local);
        g_utcOffsetSeconds = local.tm_gmtoff;
    }
    // The first call may load the unwinder (an allocation): done here, not in a handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    std::thread(runCrashHooks).detach();
    _notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &CrashSignalHandler::_onSignalPipeReadable);

    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onCrashSignal;
    for (int signalNumber : CRASH_SIGNALS)
        ::sigaction(signalNumber, &action, nullptr);
    action.sa_handler = onKillSignal;
    for (int signalNumber : KILL_SIGNALS)
        ::sigaction(signalNumber, &action, nullptr);
    std::set_terminate(onTerminate);
    return true;
}

void CrashSignalHandler::_onSignalPipeReadable()
{
    unsigned char message[2];
    const ssize_t size = ::read(g_signalPipe[0], message, sizeof(message));
    if (size != sizeof(message))
        return;
    if (message[0] == MESSAGE_KILL) {
        Q_EMIT killRequested(message[1]);
    } else if (message[0] == MESSAGE_CRASH) {
        Q_EMIT crashed(message[1]);
        const char done = 1;
        SignalSafe::writeAll(g_donePipe[1], &done, 1);
    }
}
