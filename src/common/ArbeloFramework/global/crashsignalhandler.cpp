#include "global/crashsignalhandler.h"

#include <QSocketNotifier>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "global/crashtoken.h"

namespace {

enum : unsigned char { MESSAGE_KILL = 1, MESSAGE_CRASH = 2 };

int g_signalPipe[2] = {-1, -1}; // handlers -> GUI thread
int g_donePipe[2] = {-1, -1};   // GUI thread -> crash handler: the crash hooks have run
pthread_t g_guiThread;
std::atomic<int> g_crashing{0};
std::atomic<int> g_killPending{0};

const int CRASH_SIGNALS[] = {SIGILL, SIGABRT, SIGFPE, SIGSEGV};
const int KILL_SIGNALS[] = {SIGINT, SIGTERM};

void writeMessage(int fd, unsigned char kind, int signalNumber) noexcept
{
    const unsigned char message[2] = {kind, static_cast<unsigned char>(signalNumber)};
    ssize_t result;
    do {
        result = ::write(fd, message, sizeof(message));
    } while (result < 0 && errno == EINTR);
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

void onCrashSignal(int signalNumber) noexcept
{
    const int savedErrno = errno;
    if (g_crashing.exchange(1) == 0) {
        CrashToken::writePreparedMarker();
        if (!pthread_equal(pthread_self(), g_guiThread) && g_signalPipe[1] >= 0) {
            writeMessage(g_signalPipe[1], MESSAGE_CRASH, signalNumber);
            struct pollfd done = {g_donePipe[0], POLLIN, 0};
            int result;
            do {
                result = ::poll(&done, 1, CrashSignalHandler::CRASH_HOOK_TIMEOUT_MS);
            } while (result < 0 && errno == EINTR);
        }
    }
    errno = savedErrno;
    takeDefaultAction(signalNumber);
}

void onKillSignal(int signalNumber) noexcept
{
    const int savedErrno = errno;
    if (g_killPending.exchange(1) == 0) {
        writeMessage(g_signalPipe[1], MESSAGE_KILL, signalNumber);
    } else {
        // The first one was not handled (the GUI thread may be stuck): end now, leaving the
        // prepared marker.
        CrashToken::writePreparedMarker();
        takeDefaultAction(signalNumber);
    }
    errno = savedErrno;
}

[[noreturn]] void onTerminate() noexcept
{
    // Not a signal context, but the program is in an unknown state: leave the work to the
    // SIGABRT handler.
    std::abort();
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

CrashSignalHandler* CrashSignalHandler::instance()
{
    static CrashSignalHandler s_instance;
    return &s_instance;
}

bool CrashSignalHandler::install()
{
    if (_notifier != nullptr)
        return true;
    if (!makePipe(g_signalPipe) || !makePipe(g_donePipe)) {
        qWarning() << "Crash handling: failed to create its pipes:" << strerror(errno);
        return false;
    }
    g_guiThread = pthread_self();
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
        ssize_t result;
        do {
            result = ::write(g_donePipe[1], &done, 1);
        } while (result < 0 && errno == EINTR);
    }
}
