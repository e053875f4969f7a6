#pragma once

// Runs a piece of a test in a child process whose memory and time are bounded, for work that
// would otherwise exhaust the machine when the code under test regresses.
#include <QFile>
#include <QtGlobal>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct ZkBoundedChildResult
{
    bool exited = false; // ended by _exit, with `code`; otherwise killed by `signal`
    int code = -1;
    int signal = 0;
    bool ok() const { return exited && code == 0; }
};

// `body` runs in a forked child that may map `extraBytes` beyond what the process maps now and
// is killed after `seconds`; its result becomes the child's exit code. The child shares the
// parent's memory as it was at the fork, so `body` may use objects built before.
inline ZkBoundedChildResult zkRunBounded(const std::function<int()>& body, qint64 extraBytes, unsigned seconds)
{
    qint64 mapped = 0;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly))
        mapped = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit space = {rlim_t(mapped + extraBytes), rlim_t(mapped + extraBytes)};
        setrlimit(RLIMIT_AS, &space);
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        alarm(seconds);
        _exit(body());
    }
    ZkBoundedChildResult result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return result;
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}
