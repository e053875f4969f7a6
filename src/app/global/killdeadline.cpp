/*
 * Ends the process by SIGINT or SIGTERM when the shutdown after that signal outlasts a limit. The
 * handler sends the signal's number down a pipe to a detached thread, then passes the signal on to
 * the action it replaced; the thread sleeps out the limit and ends what still runs. Pipe and
 * thread are made before the handlers go in.
 */
#include "global/killdeadline.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "global/crashtoken.h"

namespace {

int g_wakePipe[2] = {-1, -1};
struct sigaction g_previous[2] = {};
const int SIGNALS[2] = {SIGINT, SIGTERM};

void onKillSignal(int signalNumber) noexcept
{
    // The interrupted code may be about to read errno, which write() can change.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    ssize_t result;
    do {
        result = ::write(g_wakePipe[1], &byte, 1);
    } while (result < 0 && errno == EINTR);
    errno = savedErrno;
    for (int i = 0; i < 2; ++i) {
        if (SIGNALS[i] != signalNumber)
            continue;
        const struct sigaction& previous = g_previous[i];
        if (previous.sa_flags & SA_SIGINFO)
            return; // none of ours is installed that way
        if (previous.sa_handler == SIG_DFL || previous.sa_handler == nullptr) {
            // The signal is blocked while its handler runs: the raised one stays pending and kills
            // the process on return.
            struct sigaction action = {};
            action.sa_handler = SIG_DFL;
            sigemptyset(&action.sa_mask);
            ::sigaction(signalNumber, &action, nullptr);
            ::raise(signalNumber);
        } else if (previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signalNumber);
        }
    }
}

void waitAndEnd(int limitSeconds)
{
    char byte = 0;
    ssize_t result;
    do {
        // Only one byte is ever read: a second signal neither restarts the count nor changes the
        // signal used at the end.
        result = ::read(g_wakePipe[0], &byte, 1);
    } while (result < 0 && errno == EINTR);
    if (result != 1)
        return;
    // Sleep the whole limit, whatever interrupts the wait.
    struct timespec left = {limitSeconds, 0};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    CrashToken::writePreparedMarker();
    static const char message[] = "Shutdown after a kill signal took too long: ending now\n";
    (void)!::write(STDERR_FILENO, message, sizeof(message) - 1);
    // Ended as killed by that signal, as the orderly end of a kill does.
    struct sigaction action = {};
    // onKillSignal is still installed here; without this reset the raise would run it again.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(int(static_cast<unsigned char>(byte)), &action, nullptr);
    ::raise(int(static_cast<unsigned char>(byte)));
    ::_exit(1);
}

} // namespace

bool KillDeadline::install(int limitSeconds)
{
    if (g_wakePipe[0] >= 0)
        return true;
    // The write end is made non-blocking below, so that the handler cannot hang on a full pipe.
    if (::pipe2(g_wakePipe, O_CLOEXEC) != 0)
        return false;
    ::fcntl(g_wakePipe[1], F_SETFL, ::fcntl(g_wakePipe[1], F_GETFL) | O_NONBLOCK);
    std::thread(waitAndEnd, limitSeconds).detach();
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onKillSignal;
    for (int i = 0; i < 2; ++i)
        ::sigaction(SIGNALS[i], &action, &g_previous[i]);
    return true;
}
