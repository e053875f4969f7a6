// A security_peer process with its standard input and output, for the network tests.
#pragma once

#include "omb_test_support.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace security_peer {

using namespace std::chrono_literals;

// Ports for one test program run: beacon (UDP) and TCP ports apart from the other network tests.
inline unsigned next_port()
{
    // The pid picks a block of four ports: pid 4321 gives 30000 + 321 * 4 = 31284. The first call
    // returns 31285, and a fifth call would enter the block of the next pid.
    static unsigned port = 30000 + (unsigned)(getpid() % 2000) * 4;
    return ++port;
}

// A folder of the test run, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/ruvidevi-p4-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string &leaf) const { return path + "/" + leaf; }
    std::string path;
};

// A reader thread fills lines_ while the test thread searches it, both under mutex_. The thread
// holds `this`, so the object has to stay where it was built.
class Process {
public:
    explicit Process(std::vector<std::string> args, const std::string &ipc_dir = "")
    {
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        // Only the child's environment is changed, and before execv, which passes it on.
        if (pid_ == 0) {
            if (!ipc_dir.empty())
                setenv("SECURITY_PEER_IPC_DIR", ipc_dir.c_str(), 1);
            dup2(in[0], 0);
            dup2(out[1], 1);
            // If the child kept its copy of the write end, it would never see end of file on its
            // own input.
            close(in[1]);
            close(out[0]);
            // The pointers borrow from args, which lives until execv replaces the process image;
            // execv needs the closing null.
            std::vector<char *> argv;
            argv.push_back(const_cast<char *>(SECURITY_PEER_PATH));
            for (auto &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(SECURITY_PEER_PATH, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test program.
            _exit(127);
        }
        close(in[0]);
        // While this end stays open here, read() in the reader thread could not return 0 and the
        // join would hang.
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
        // A read may end in mid-line: "REA" and then "DY u1\nEV" stores "READY u1" and keeps "EV"
        // for the next read.
        reader_ = std::thread([this] {
            std::string partial;
            char buffer[4096];
            ssize_t n;
            while ((n = read(from_, buffer, sizeof(buffer))) > 0) {
                partial.append(buffer, (size_t)n);
                size_t nl;
                while ((nl = partial.find('\n')) != std::string::npos) {
                    std::lock_guard<std::mutex> guard(mutex_);
                    lines_.push_back(partial.substr(0, nl));
                    partial.erase(0, nl + 1);
                }
            }
        });
    }
    ~Process()
    {
        // The order matters: the child's end closes its output, which ends the reader's loop;
        // from_ is closed only once that thread has been joined.
        stop();
        close(to_);
        if (reader_.joinable())
            reader_.join();
        close(from_);
    }
    // An orderly end (the agent stops its network), then no mercy.
    void stop()
    {
        if (pid_ <= 0)
            return;
        std::string line = "exit\n";
        if (write(to_, line.data(), line.size()) < 0)
            kill(pid_, SIGKILL);
        // Waits up to 150 * 20 ms = 3 s for the child to leave by itself.
        for (int i = 0; i < 150 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(20ms);
        // If the loop has already reaped the child, waitpid returns -1 here and not 0, so no
        // signal goes to a pid that is gone.
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    // Gives the child no chance to say goodbye. With pid_ at -1 the destructor's stop() returns at
    // once.
    void stop_hard()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    void send(const std::string &command)
    {
        std::string line = command + "\n";
        ASSERT_EQ(write(to_, line.data(), line.size()), (ssize_t)line.size());
    }
    // Returns the oldest matching line, or "" on timeout. Lines are not consumed, so call clear()
    // before waiting for a second line of the same kind.
    std::string wait_for(const std::string &pattern, std::chrono::milliseconds timeout = 5000ms)
    {
        std::regex re(pattern);
        auto end = std::chrono::steady_clock::now() + timeout;
        do {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                for (const auto &l : lines_)
                    if (std::regex_search(l, re))
                        return l;
            }
            // Sleeps without the lock, so that the reader can add lines meanwhile.
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
        return "";
    }
    // Even with no time left, wait_for scans the lines once.
    bool saw(const std::string &pattern) { return !wait_for(pattern, 0ms).empty(); }
    void clear()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.clear();
    }
    std::string dump()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        std::string all;
        for (const auto &l : lines_)
            all += l + "\n";
        return all;
    }
    // Waits for READY and keeps the agent uuid; false when the start failed.
    bool ready()
    {
        std::string line = wait_for("^(READY|FAILED)");
        // A FAILED line and the empty string of a timeout both lack this prefix.
        if (line.rfind("READY ", 0) != 0)
            return false;
        uuid = line.substr(6);
        return true;
    }
    std::string uuid;

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Writes the output of `from` again and again until `to` reports the value on its input.
inline bool value_flows(Process &from, Process &to, int value,
                        std::chrono::milliseconds timeout = 5000ms)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        from.send("write " + std::to_string(value));
        // The `$` keeps 4 from matching "INPUT 42". Use a value that `to` has not reported yet,
        // since an old line would match at once.
        if (!to.wait_for("^INPUT " + std::to_string(value) + "$", 100ms).empty())
            return true;
    }
    return false;
}

// Builds a pattern for wait_for: number 3, uuid u1 and name bob give "^EVENT 3 u1 bob( |$)", which
// does not match bobby. The name is used as a regular expression.
inline std::string event(int number, const std::string &uuid, const std::string &name = "\\S+")
{
    return "^EVENT " + std::to_string(number) + " " + uuid + " " + name + "( |$)";
}

} // namespace security_peer
