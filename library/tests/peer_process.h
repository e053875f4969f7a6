// A peer program run by the network tests: commands go to its standard input, a thread collects
// its standard output line by line, and it is asked to exit (then killed) at the end.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace peer_process {

using namespace std::chrono_literals;

class PeerProcess {
public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;
    ~PeerProcess()
    {
        stop();
        close_pipes();
    }

    // Runs `program` with `args` and these environment variables; `with_stderr` sends its
    // standard error to the collected lines too.
    void start(const std::string &program, const std::vector<std::string> &args,
               const std::vector<std::pair<std::string, std::string>> &env = {},
               bool with_stderr = false)
    {
        signal(SIGPIPE, SIG_IGN); // a peer that has left must not end the test with its pipe
        int in[2], out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto &[name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (with_stderr)
                dup2(out[1], 2);
            close(in[1]);
            close(out[0]);
            std::vector<char *> argv{const_cast<char *>(program.c_str())};
            for (const auto &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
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

    // An orderly end first ("exit", so that the peer stops its network), then no mercy.
    void stop(int tries = 150)
    {
        if (pid_ <= 0)
            return;
        if (!write_line("exit"))
            kill(pid_, SIGKILL);
        for (int i = 0; i < tries && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(20ms);
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    void stop_hard()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // Waits for the peer to end by itself; its wait status.
    int wait_exit()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    bool alive() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    // One command line; false when the peer cannot take it.
    bool write_line(const std::string &command)
    {
        std::string line = command + "\n";
        return write(to_, line.data(), line.size()) == (ssize_t)line.size();
    }
    // The first line (from index `*from` on, which then moves past it) matching the pattern,
    // waiting up to `timeout`; "" when none came.
    std::string find_line(const std::string &pattern, std::chrono::milliseconds timeout,
                          size_t *from = nullptr)
    {
        std::regex re(pattern);
        auto end = std::chrono::steady_clock::now() + timeout;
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
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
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
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return lines_;
    }
    size_t line_count()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return lines_.size();
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        lines_.clear();
    }
    std::string dump()
    {
        std::string all;
        for (const auto &l : lines())
            all += l + "\n";
        return all;
    }

private:
    void close_pipes()
    {
        if (to_ >= 0)
            close(to_);
        if (reader_.joinable())
            reader_.join();
        if (from_ >= 0)
            close(from_);
        to_ = from_ = -1;
    }

    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// `count` consecutive TCP ports of 127.0.0.1 for a program to bind at fixed numbers, none given
// before in this process. They lie below the kernel's ephemeral range, so that no outgoing
// connection (of this or a parallel test) takes one as its local port, and each was free when
// asked. 0 when none are left.
inline unsigned fixed_tcp_ports(unsigned count)
{
    static std::mutex mutex;
    static unsigned next = 0;
    std::lock_guard<std::mutex> guard(mutex);
    unsigned ephemeral = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeral;
    const unsigned lowest = 10000;
    if (ephemeral < lowest + 2 * count)
        return 0;
    if (!next) // programs running side by side start apart
        next = lowest + (unsigned)getpid() * 97u % (ephemeral - lowest);
    auto free_now = [](unsigned port) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        int on = 1; // as the library binds: a closed connection waiting out its time is no obstacle
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons((uint16_t)port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool free = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        close(fd);
        return free;
    };
    for (unsigned tried = 0; tried < ephemeral - lowest; tried += count) {
        if (next + count > ephemeral)
            next = lowest;
        unsigned first = next;
        next += count;
        bool all = true;
        for (unsigned port = first; all && port < first + count; ++port)
            all = free_now(port);
        if (all)
            return first;
    }
    return 0;
}

} // namespace peer_process
