// A program run by a test: its own environment and working folder, commands written to its
// standard input, its output collected line by line on threads of the test, signals, its exit
// status. Shared by the library's network tests and the agents' process tests (and benchmarks).
#pragma once

#include "end_with_test.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ruvidevi_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Environment changes for a child: a value sets the variable, none removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Where a child's standard error goes (see ChildProcess::start).
enum class Stderr { Collect, Merge, Inherit };

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    virtual ~ChildProcess()
    {
        stop();
        closeInput();
        for (auto &t : readers_)
            if (t.joinable())
                t.join();
        for (int fd : outputs_)
            close(fd);
    }

    // Runs `program` with `args` (in `workingDir` when given); standard input is a pipe (see
    // writeLine, closeInput). Standard error is collected apart (Stderr::Collect), with standard
    // output as one stream (Stderr::Merge), or left to the test's own (Stderr::Inherit). Started
    // from the test's main thread, it ends with the test process (EndWithTest).
    void start(const std::string &program, const std::vector<std::string> &args,
               const EnvChanges &env = {}, const std::string &workingDir = "",
               Stderr stderrMode = Stderr::Collect)
    {
        signal(SIGPIPE, SIG_IGN); // a child that has left must not end the test with its pipe
        int in[2], out[2], err[2] = {-1, -1};
        if (pipe(in) != 0 || pipe(out) != 0 || (stderrMode == Stderr::Collect && pipe(err) != 0)) {
            perror("pipe");
            abort();
        }
        const EndWithTest endWithTest;
        pid_ = fork();
        if (pid_ == 0) {
            endWithTest();
            for (const auto &[name, value] : env) {
                if (value)
                    setenv(name.c_str(), value->c_str(), 1);
                else
                    unsetenv(name.c_str());
            }
            if (!workingDir.empty() && chdir(workingDir.c_str()) != 0)
                _exit(126);
            // the test process blocks no signal for its children
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (stderrMode != Stderr::Inherit)
                dup2(stderrMode == Stderr::Collect ? err[1] : out[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
                if (fd >= 0)
                    close(fd);
            std::vector<char *> argv{const_cast<char *>(program.c_str())};
            for (const auto &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        outputs_ = {out[0]};
        if (err[0] >= 0) {
            close(err[1]);
            outputs_.push_back(err[0]);
        }
        for (size_t i = 0; i < outputs_.size(); ++i)
            readers_.emplace_back([this, i] { collect(outputs_[i], i == 1); });
    }

    pid_t pid() const { return pid_; }

    bool writeLine(const std::string &line)
    {
        std::string text = line + "\n";
        return input_ >= 0 && write(input_, text.data(), text.size()) == (ssize_t)text.size();
    }
    void closeInput()
    {
        if (input_ >= 0)
            close(input_);
        input_ = -1;
    }

    void sendSignal(int signal)
    {
        if (pid_ > 0)
            kill(pid_, signal);
    }

    // The exit status (or 128 + the signal that ended it), when it ended within `timeout`.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = 10s)
    {
        if (pid_ <= 0)
            return status_;
        auto end = Clock::now() + timeout;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                for (auto &t : readers_)
                    if (t.joinable())
                        t.join();
                return status_;
            }
            std::this_thread::sleep_for(10ms);
        } while (Clock::now() < end);
        return std::nullopt;
    }

    bool alive() { return pid_ > 0 && !waitExit(0ms); }

    // SIGTERM, then SIGKILL when it does not end in `grace`.
    void stop(std::chrono::milliseconds grace = 5s)
    {
        if (pid_ <= 0)
            return;
        sendSignal(SIGTERM);
        if (!waitExit(grace)) {
            sendSignal(SIGKILL);
            waitExit(5s);
        }
    }

    // The first line of standard output or error (from index `*from` on, which then moves past
    // it) matching `pattern`, waiting up to `timeout`; "" when none came.
    std::string findLine(const std::string &pattern, std::chrono::milliseconds timeout = 10s,
                         size_t *from = nullptr)
    {
        std::regex re(pattern);
        auto end = Clock::now() + timeout;
        do {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                for (size_t i = from ? *from : 0; i < lines_.size(); ++i)
                    if (std::regex_search(lines_[i], re)) {
                        if (from)
                            *from = i + 1;
                        return lines_[i];
                    }
            }
            std::this_thread::sleep_for(10ms);
        } while (Clock::now() < end);
        return "";
    }
    size_t count(const std::string &pattern)
    {
        std::regex re(pattern);
        std::lock_guard<std::mutex> guard(mutex_);
        size_t n = 0;
        for (const auto &l : lines_)
            n += std::regex_search(l, re) ? 1 : 0;
        return n;
    }
    // The lines from index `from` on.
    std::vector<std::string> linesFrom(size_t from)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return from < lines_.size() ? std::vector<std::string>(lines_.begin() + (long)from, lines_.end())
                                    : std::vector<std::string>();
    }
    size_t lineCount()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return lines_.size();
    }
    std::vector<std::string> lines() { return linesFrom(0); }
    // Forgets the lines collected so far.
    void clear()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.clear();
    }
    // Standard output alone, and everything (both streams as the lines came), for messages.
    std::string out()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return out_;
    }
    std::string err()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return err_;
    }
    std::string dump()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        std::string all;
        for (const auto &l : lines_)
            all += l + "\n";
        return all;
    }

private:
    void collect(int fd, bool isError)
    {
        std::string partial;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof(buffer))) > 0) {
            std::lock_guard<std::mutex> guard(mutex_);
            (isError ? err_ : out_).append(buffer, (size_t)n);
            partial.append(buffer, (size_t)n);
            size_t nl;
            while ((nl = partial.find('\n')) != std::string::npos) {
                lines_.push_back(partial.substr(0, nl));
                partial.erase(0, nl + 1);
            }
        }
        std::lock_guard<std::mutex> guard(mutex_);
        if (!partial.empty())
            lines_.push_back(partial);
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
    int input_ = -1;
    std::vector<int> outputs_;
    std::vector<std::thread> readers_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::string out_, err_;
};

} // namespace ruvidevi_test
