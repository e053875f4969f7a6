/* ruvidevi_test_guard <program> [arguments...]
 *
 * CTest runs every test through this program, so that what a test starts ends with the test.
 * It runs the test as its child and is the child subreaper of everything the test starts: a process
 * whose parent ends (an agent started detached, which the editor does for its agents, or a child of
 * a test that crashed) becomes its child instead of init's, so that
 * - when CTest kills a test at its time-out (SIGKILL to every process of the tree, found by
 *   their parents) those processes are in the tree and go with it;
 * - when the test ends (passes, fails or crashes), whatever it left running is asked to end
 *   (SIGTERM), killed when still there after a short while, and named on standard error;
 * - when this program is asked to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT, or SIGTERM when CTest
 *   itself ends before the test), the test gets the same signal, and what is left once it has
 *   ended (or been killed after the same while) goes as above.
 * Processes that end while the test runs are reaped at once (a test that waits for an agent to go
 * sees it gone, not a zombie). The exit status is the test's: its exit code, or the signal that
 * ended it (named on standard error), raised again here (without a core file of this program).
 *
 * Only children of this process are ever signalled: their ids cannot be taken by another process
 * before they are reaped here. A process of the test whose parent goes becomes one of them.
 */
#define _GNU_SOURCE
#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* How long a test or what it left has to end once asked, before it is killed (milliseconds;
 * RUVIDEVI_TEST_GUARD_GRACE_MS sets another). */
static long long grace_ms = 3000;
/* The most leftovers named on standard error. */
#define NAMED_MAX 64

static const char *self_name = "ruvidevi_test_guard";

static long long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Waits up to `ms` for one of `set` (a child's end or a signal to end); the signal, or 0. */
static int wait_signal(const sigset_t *set, long long ms)
{
    if (ms < 0)
        ms = 0;
    struct timespec t = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    int sig = sigtimedwait(set, NULL, &t);
    return sig > 0 ? sig : 0;
}

/* The children of this process (read from /proc: the processes whose parent it is), at most
 * `max` of them into `pids`; their count. */
static int children(pid_t *pids, int max)
{
    const pid_t self = getpid();
    int count = 0;
    DIR *proc = opendir("/proc");
    if (!proc)
        return 0;
    struct dirent *entry;
    while ((entry = readdir(proc)) != NULL && count < max) {
        char *rest;
        const long pid = strtol(entry->d_name, &rest, 10);
        if (!isdigit((unsigned char)entry->d_name[0]) || *rest != '\0')
            continue;
        char path[64], line[512];
        snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE *stat = fopen(path, "r");
        if (!stat)
            continue;
        size_t n = fread(line, 1, sizeof line - 1, stat);
        fclose(stat);
        line[n] = '\0';
        /* "<pid> (<name>) <state> <parent> ...": the name may hold spaces and parentheses. */
        char *end = strrchr(line, ')');
        int parent = 0;
        char state = 0;
        if (end && sscanf(end + 1, " %c %d", &state, &parent) == 2 && parent == self)
            pids[count++] = (pid_t)pid;
    }
    closedir(proc);
    return count;
}

/* The program a process runs, for the message. */
static void process_name(pid_t pid, char *name, size_t size)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/comm", (int)pid);
    FILE *comm = fopen(path, "r");
    name[0] = '\0';
    if (comm) {
        if (fgets(name, (int)size, comm))
            name[strcspn(name, "\n")] = '\0';
        fclose(comm);
    }
    if (!name[0])
        snprintf(name, size, "?");
}

static void reap(void)
{
    while (waitpid(-1, NULL, WNOHANG) > 0) {
    }
}

/* Ends every process left once the test has ended: SIGTERM to each (and SIGCONT, for a stopped
 * one), SIGKILL to what is still there after grace_ms; names them on standard error. */
static void end_leftovers(const sigset_t *set)
{
    enum { MAX = 4096 };
    static pid_t asked[MAX];
    static char named[NAMED_MAX][80];
    int asked_count = 0, named_count = 0, killed = 0;
    pid_t found[MAX];
    const long long deadline = now_ms() + grace_ms;
    for (;;) {
        reap();
        int count = children(found, MAX);
        if (count == 0)
            break;
        const int late = now_ms() >= deadline;
        for (int i = 0; i < count; ++i) {
            int known = 0;
            for (int j = 0; j < asked_count && !known; ++j)
                known = asked[j] == found[i];
            if (!known && asked_count < MAX) {
                asked[asked_count++] = found[i];
                if (named_count < NAMED_MAX) {
                    char name[48];
                    process_name(found[i], name, sizeof name);
                    snprintf(named[named_count++], sizeof named[0], "%s (%d)", name, (int)found[i]);
                }
                kill(found[i], SIGTERM);
                kill(found[i], SIGCONT);
            }
            if (late) {
                kill(found[i], SIGKILL);
                killed = 1;
            }
        }
        /* Woken by a child's end; new children come from the ends of their parents. */
        wait_signal(set, late ? 20 : 10);
    }
    if (asked_count > 0) {
        fprintf(stderr, "%s: the test left %d process%s running, ended%s:", self_name, asked_count,
                asked_count == 1 ? "" : "es", killed ? " (some killed)" : "");
        for (int i = 0; i < named_count; ++i)
            fprintf(stderr, "%s %s", i ? "," : "", named[i]);
        fprintf(stderr, "%s\n", asked_count > named_count ? ", ..." : "");
    }
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s <program> [arguments...]\n", self_name);
        return 2;
    }
    const char *grace = getenv("RUVIDEVI_TEST_GUARD_GRACE_MS");
    if (grace && *grace)
        grace_ms = atoll(grace);
    sigset_t set, old;
    sigemptyset(&set);
    const int ending[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    for (size_t i = 0; i < sizeof ending / sizeof ending[0]; ++i)
        sigaddset(&set, ending[i]);
    sigaddset(&set, SIGCHLD);
    sigprocmask(SIG_BLOCK, &set, &old);

    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        perror("ruvidevi_test_guard: PR_SET_CHILD_SUBREAPER");
    /* When CTest goes before the test, the test goes too. */
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int stop_signal = getppid() != parent ? SIGTERM : 0;

    const pid_t test = fork();
    if (test < 0) {
        perror("ruvidevi_test_guard: fork");
        return 1;
    }
    if (test == 0) {
        sigprocmask(SIG_SETMASK, &old, NULL);
        execvp(argv[1], argv + 1);
        fprintf(stderr, "%s: cannot run %s: %s\n", self_name, argv[1], strerror(errno));
        _exit(127);
    }

    int status = 0;
    long long kill_at = 0;
    if (stop_signal) {
        kill(test, stop_signal);
        kill_at = now_ms() + grace_ms;
    }
    for (;;) {
        pid_t pid;
        int ended = 0, any = 0;
        while (!ended && (pid = waitpid(-1, &any, WNOHANG)) > 0)
            if (pid == test) {
                status = any;
                ended = 1;
            }
        if (ended)
            break;
        if (kill_at && now_ms() >= kill_at)
            kill(test, SIGKILL);
        const int sig = wait_signal(&set, kill_at ? 20 : 1000);
        if (sig != 0 && sig != SIGCHLD) {
            if (stop_signal) {
                kill(test, SIGKILL); /* asked twice */
            } else {
                stop_signal = sig;
                kill(test, sig);
                kill_at = now_ms() + grace_ms;
            }
        }
    }
    end_leftovers(&set);

    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    const int sig = WTERMSIG(status);
    fprintf(stderr, "%s: the test ended on signal %d (%s)\n", self_name, sig, strsignal(sig));
    const struct rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, NULL);
    raise(sig);
    return 128 + sig;
}
