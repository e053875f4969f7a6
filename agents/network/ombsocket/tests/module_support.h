// What the socket bridge's in-process tests share: the values written to the agent's outputs,
// the agent's log file, raw TCP and UDP peers on the loopback, outside peers run as processes
// (socat, the WebSocket peer and HTTP server scripts), and waiting for a condition.
#pragma once

#include "agent_process.h"

#include <ruvidevi.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace socket_test {

using namespace agent_test;

inline const std::string kPython = "/usr/bin/python3";
inline const std::string kSocat = "/usr/bin/socat";
inline const std::string kWsPeer = OMBSOCKET_TESTS_DIR "/ws_peer.py";
inline const std::string kHttpServer = OMBSOCKET_TESTS_DIR "/http_server.py";

// True once `condition` holds, checking every 5 ms up to `timeout`.
inline bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s)
{
    auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// `text` as a regular expression that matches it literally.
inline std::string escaped(const std::string &text)
{
    return std::regex_replace(text, std::regex(R"([.*+?^$()\[\]{}|\\/])"), "\\$&");
}

inline std::string hex(const std::string &bytes)
{
    static const char *digits = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// The values written to one output of the default agent, as they come (any thread). The
// observer stays with the output after this object is gone: what it reaches then is kept apart
// (and never freed), and takes nothing more.
class Outputs {
public:
    explicit Outputs(const std::string &name) : state_(new State)
    {
        omb_observe_output(name.c_str(), s_on_output, state_);
    }
    ~Outputs()
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        state_->closed = true;
        std::vector<std::string>().swap(state_->values);
    }
    Outputs(const Outputs &) = delete;
    Outputs &operator=(const Outputs &) = delete;

    std::vector<std::string> values()
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->values;
    }
    size_t count()
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->values.size();
    }
    // Every byte received so far, the values one after the other.
    std::string joined()
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        std::string all;
        for (const auto &v : state_->values)
            all += v;
        return all;
    }
    size_t bytes()
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        return state_->bytes;
    }
    bool waitCount(size_t n, std::chrono::milliseconds timeout = 10s)
    {
        return waitFor([&] { return count() >= n; }, timeout);
    }

private:
    struct State {
        std::mutex mutex;
        bool closed = false;
        std::vector<std::string> values;
        size_t bytes = 0;
    };
    static void s_on_output(omb_io_type_t, const char *, omb_io_value_type_t type, void *value, size_t size,
                            void *my_data)
    {
        auto *state = static_cast<State *>(my_data);
        std::string text;
        if (type == OMB_STRING_T)
            text = value ? static_cast<const char *>(value) : "";
        else if (value)
            text.assign(static_cast<const char *>(value), size);
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->closed)
            return;
        state->bytes += text.size();
        state->values.push_back(std::move(text));
    }
    State *state_;
};

// The agent's log written to a file of the test's own, searched by regular expression.
class LogFile {
public:
    explicit LogFile(const std::string &path) : path_(path)
    {
        omb_log_set_file_level(OMB_LOG_TRACE);
        omb_log_set_file(true, path.c_str());
    }
    std::string text() const
    {
        std::ifstream in(path_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The number of lines that match, counted from line `from` on.
    size_t count(const std::string &pattern, size_t from = 0) const
    {
        std::regex re(pattern);
        std::istringstream lines(text());
        std::string line;
        size_t n = 0, index = 0;
        while (std::getline(lines, line))
            if (index++ >= from && std::regex_search(line, re))
                ++n;
        return n;
    }
    size_t lines() const
    {
        std::string all = text();
        return (size_t)std::count(all.begin(), all.end(), '\n');
    }
    bool waitFor(const std::string &pattern, std::chrono::milliseconds timeout = 10s, size_t from = 0) const
    {
        return socket_test::waitFor([&] { return count(pattern, from) > 0; }, timeout);
    }

private:
    std::string path_;
};

// A raw socket of the test: TCP client or server connection, or UDP.
class RawSocket {
public:
    RawSocket() = default;
    explicit RawSocket(int fd) : fd_(fd) {}
    RawSocket(RawSocket &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawSocket &operator=(RawSocket &&other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~RawSocket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    static RawSocket tcpConnect(const std::string &address, int port)
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to = s_address(address, port);
        if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0) {
            close(fd);
            return RawSocket();
        }
        return RawSocket(fd);
    }
    // Connects, retrying while the server is not listening yet.
    static RawSocket tcpConnectWhenReady(const std::string &address, int port, std::chrono::milliseconds timeout = 10s)
    {
        RawSocket s;
        waitFor([&] { return (s = tcpConnect(address, port)).valid(); }, timeout);
        return s;
    }
    static RawSocket tcpListen(const std::string &address, int port)
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in at = s_address(address, port);
        if (bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof(at)) != 0 || listen(fd, 16) != 0) {
            close(fd);
            return RawSocket();
        }
        return RawSocket(fd);
    }
    RawSocket accept(std::chrono::milliseconds timeout = 10s) const
    {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, (int)timeout.count()) != 1)
            return RawSocket();
        return RawSocket(::accept(fd_, nullptr, nullptr));
    }
    static RawSocket udp(const std::string &bindAddress = "", int port = 0)
    {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        if (!bindAddress.empty()) {
            sockaddr_in at = s_address(bindAddress, port);
            if (bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof(at)) != 0) {
                close(fd);
                return RawSocket();
            }
        }
        return RawSocket(fd);
    }

    bool sendAll(const std::string &bytes) const
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += (size_t)n;
        }
        return true;
    }
    bool sendTo(const std::string &bytes, const std::string &address, int port) const
    {
        sockaddr_in to = s_address(address, port);
        return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to))
               == (ssize_t)bytes.size();
    }
    // What arrives until `count` bytes came, the peer closed or nothing came for `quiet`.
    std::string receive(size_t count, std::chrono::milliseconds quiet = 2s) const
    {
        std::string all;
        char buffer[65536];
        while (all.size() < count) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, (int)quiet.count()) != 1)
                break;
            ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            all.append(buffer, (size_t)n);
        }
        return all;
    }
    // One datagram, or nullopt when none came within `timeout`.
    std::optional<std::string> datagram(std::chrono::milliseconds timeout = 5s) const
    {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, (int)timeout.count()) != 1)
            return std::nullopt;
        std::string buffer(70000, '\0');
        ssize_t n = recv(fd_, buffer.data(), buffer.size(), 0);
        if (n < 0)
            return std::nullopt;
        buffer.resize((size_t)n);
        return buffer;
    }
    int localPort() const
    {
        sockaddr_in at{};
        socklen_t length = sizeof(at);
        getsockname(fd_, reinterpret_cast<sockaddr *>(&at), &length);
        return ntohs(at.sin_port);
    }

private:
    static sockaddr_in s_address(const std::string &address, int port)
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons((uint16_t)port);
        inet_pton(AF_INET, address.c_str(), &at.sin_addr);
        return at;
    }
    int fd_ = -1;
};

// Whether a socket of `type` of our own (without address reuse) can bind `address`:`port`:
// false while an endpoint holds that address or the wildcard address on that port.
inline bool canBind(const std::string &address, int port, int type)
{
    int fd = socket(AF_INET, type, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons((uint16_t)port);
    inet_pton(AF_INET, address.c_str(), &at.sin_addr);
    bool ok = bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof(at)) == 0;
    close(fd);
    return ok;
}

// The number in the first line matching "<word> <number>" of a process, 0 when none came.
inline int reportedNumber(AgentProcess &process, const std::string &word, std::chrono::milliseconds timeout = 10s)
{
    std::string line = process.findLine("^" + word + " [0-9]+$", timeout);
    return line.empty() ? 0 : atoi(line.c_str() + word.size() + 1);
}

} // namespace socket_test
