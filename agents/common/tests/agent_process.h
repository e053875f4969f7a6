// What the agents' process tests (and benchmarks) share: programs run with their own
// environment, their output collected line by line, signals, exit statuses, free loopback ports
// and scratch folders.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace agent_test {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Environment changes for a child: a value sets the variable, none removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombagents-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    std::string write(const std::string &name, const std::string &content) const
    {
        std::ofstream(file(name)) << content;
        return file(name);
    }

private:
    std::string path_;
};

// 127.0.0.1:port as a socket address.
inline sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons((uint16_t)port);
    return address;
}

// A port on 127.0.0.1 that nobody uses now (TCP or UDP), below the ephemeral range so that the
// system does not hand it to an outgoing connection meanwhile.
inline int freePort(int type = SOCK_STREAM)
{
    static unsigned seed = (unsigned)getpid() * 7919u + (unsigned)time(nullptr);
    for (int attempt = 0; attempt < 200; ++attempt) {
        int port = 20000 + (int)(rand_r(&seed) % 12000);
        int fd = socket(AF_INET, type, 0);
        sockaddr_in address = loopback(port);
        bool ok = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        close(fd);
        if (ok)
            return port;
    }
    return 0;
}

class AgentProcess {
public:
    AgentProcess() = default;
    AgentProcess(const AgentProcess &) = delete;
    AgentProcess &operator=(const AgentProcess &) = delete;
    ~AgentProcess()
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
    // writeLine, closeInput).
    void start(const std::string &program, const std::vector<std::string> &args,
               const EnvChanges &env = {}, const std::string &workingDir = "")
    {
        signal(SIGPIPE, SIG_IGN);
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
            perror("pipe");
            abort();
        }
        pid_ = fork();
        if (pid_ == 0) {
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
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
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
        close(err[1]);
        input_ = in[1];
        outputs_ = {out[0], err[0]};
        for (int i = 0; i < 2; ++i)
            readers_.emplace_back([this, i] { collect(outputs_[(size_t)i], i == 1); });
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

// A program run to its end: status, standard output and standard error. A program still running
// after `timeout` is killed and reported with status -1.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};
inline RunResult runProgram(const std::string &program, const std::vector<std::string> &args,
                            const EnvChanges &env = {}, std::chrono::milliseconds timeout = 20s,
                            const std::string &workingDir = "")
{
    AgentProcess process;
    process.start(program, args, env, workingDir);
    process.closeInput();
    RunResult result;
    std::optional<int> status = process.waitExit(timeout);
    if (!status) {
        process.sendSignal(SIGKILL);
        process.waitExit(5s);
    }
    result.status = status ? *status : -1;
    result.out = process.out();
    result.err = process.err();
    return result;
}

// Runs `program` inside a network namespace of its own, prepared by the shell lines of `setup`
// (the loopback device is up first). Needs root; the namespace ends with the process.
inline std::vector<std::string> inOwnNetwork(const std::string &setup, const std::string &program,
                                             const std::vector<std::string> &args)
{
    std::string script = "ip link set lo up && " + (setup.empty() ? std::string("true") : setup) +
                         " && exec \"$0\" \"$@\"";
    std::vector<std::string> wrapped{"-n", "sh", "-c", script, program};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return wrapped;
}
inline const char *kUnshare = "/usr/bin/unshare";
inline bool canMakeNetworks() { return geteuid() == 0 && access(kUnshare, X_OK) == 0; }

} // namespace agent_test
