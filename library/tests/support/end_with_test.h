// A program that a test starts ends with the test process, even when the test crashes or is killed
// with no time to end its children: EndWithTest, made in the test before the child is forked and
// called in the child between fork and exec, has the kernel kill the child (SIGKILL) once the test
// process is gone. For a QProcess: process.setChildProcessModifier(ruvidevi_test::EndWithTest()).
//
// The kernel sends it when the thread that forked the child ends: only a child started from the
// test's main thread is tied to it (a helper thread may end long before its child should). What
// a child starts in turn is not tied; the test launcher ends that (cmake/test_guard.c).
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace ruvidevi_test {

class EndWithTest {
public:
    // In the child (async-signal-safe calls only).
    void operator()() const
    {
        if (!tied_)
            return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent_) // the test went before the child was tied to it
            _exit(127);
    }

private:
    pid_t parent_ = getpid();
    bool tied_ = gettid() == getpid();
};

} // namespace ruvidevi_test
