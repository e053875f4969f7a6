// The HTTP side's request gate: libwebsockets closes, without a word, a connection whose request
// head does not fit its header space. The side therefore listens itself: the gate thread accepts
// each connection and looks at its request head without taking it from the socket (MSG_PEEK,
// woken by SO_RCVLOWAT as more bytes come). A head over kMaxRequestHead bytes is answered at once
// ("text/plain", 414 when its request line alone is that long, else 431) and its connection
// closed; any other connection goes to libwebsockets, which then reads the head itself. Every
// answer of the side closes its connection, so each request passes the gate. A TLS connection
// passes unread (its head cannot be seen here).
#include "proxy.h"

#include <util.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libwebsockets.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

namespace ombproxy {

namespace {

using Clock = std::chrono::steady_clock;

// How long a connection may take to send its request head, and to read a refusal.
constexpr auto kHeadTime = std::chrono::seconds(30);
constexpr auto kDrainTime = std::chrono::seconds(2);

enum class Head { Incomplete, Complete, LineTooLong, HeadTooLong, Closed };

// What the bytes seen so far say about the request head.
Head judge(const char *bytes, size_t size)
{
    if (size > 0 && static_cast<unsigned char>(bytes[0]) == 0x16)
        return Head::Complete; // a TLS handshake: not ours to read
    std::string_view seen(bytes, std::min(size, kMaxRequestHead + 1));
    const size_t lineEnd = seen.find('\n');
    if (lineEnd == std::string_view::npos)
        return size > kMaxRequestHead ? Head::LineTooLong : Head::Incomplete;
    if (seen.find("\r\n\r\n") != std::string_view::npos || seen.find("\n\n") != std::string_view::npos)
        return Head::Complete;
    return size > kMaxRequestHead ? Head::HeadTooLong : Head::Incomplete;
}

} // namespace

RequestGate::~RequestGate() { stop(); }

bool RequestGate::listen(const std::string &url)
{
    std::optional<ServerUrl> server = parseServerUrl(url);
    std::optional<ombsocket::BindAddress> address;
    if (server)
        address = ombsocket::listeningAddress(server->host);
    if (!server || !address || server->port <= 0 || server->port > 65535)
        return false;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(server->port));
    if (address->any)
        where.sin_addr.s_addr = htonl(INADDR_ANY);
    else if (inet_pton(AF_INET, address->address.c_str(), &where.sin_addr) != 1)
        return false;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int on = 1;
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        bind(listener_, reinterpret_cast<sockaddr *>(&where), sizeof(where)) != 0 || ::listen(listener_, 128) != 0) {
        if (listener_ >= 0)
            close(listener_);
        listener_ = -1;
        return false;
    }
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return wake_ >= 0;
}

void RequestGate::start(lws_context *context)
{
    context_ = context;
    thread_ = std::thread([this] { run(); });
}

void RequestGate::stop()
{
    if (thread_.joinable()) {
        stopping_ = true;
        uint64_t one = 1;
        if (write(wake_, &one, sizeof(one)) < 0) {
            // the thread also looks at the flag at least every second
        }
        thread_.join();
    }
    std::lock_guard<std::mutex> guard(mutex_);
    for (int fd : passed_)
        close(fd);
    passed_.clear();
    for (int *fd : {&listener_, &wake_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
}

void RequestGate::adoptPassed(lws_context *context)
{
    std::vector<int> passed;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        passed.swap(passed_);
    }
    for (int fd : passed)
        if (!lws_adopt_socket(context, fd))
            omb_log(OMB_LOG_WARN, "http_gate", "a connection could not be handed to the HTTP server");
}

void RequestGate::run()
{
    struct Pending {
        Clock::time_point until;
        bool draining = false; // answered: what the client still sends is read and dropped
    };
    std::map<int, Pending> pending;
    std::vector<char> buffer(kMaxRequestHead + 2);
    auto forget = [&pending](int fd) {
        close(fd);
        pending.erase(fd);
    };
    while (!stopping_) {
        std::vector<pollfd> fds{{wake_, POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto &[fd, state] : pending)
            fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR)
            break;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            for (int fd; (fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
                pending[fd] = {Clock::now() + kHeadTime};
        }
        const auto now = Clock::now();
        for (size_t i = 2; i < fds.size(); ++i) {
            const int fd = fds[i].fd;
            Pending &state = pending[fd];
            if (state.draining) {
                ssize_t n = fds[i].revents ? recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT) : -1;
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || now > state.until)
                    forget(fd);
                continue;
            }
            if (!fds[i].revents) {
                if (now > state.until)
                    forget(fd); // no head in time
                continue;
            }
            ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            Head head = n <= 0 ? Head::Closed : judge(buffer.data(), (size_t)n);
            if (head == Head::Closed) {
                forget(fd);
            } else if (head == Head::Complete) {
                int one = 1;
                setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &one, sizeof(one));
                pending.erase(fd);
                {
                    std::lock_guard<std::mutex> guard(mutex_);
                    passed_.push_back(fd);
                }
                lws_cancel_service(context_);
            } else if (head == Head::Incomplete) {
                // woken again once more bytes than these have come
                int more = (int)n + 1;
                setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &more, sizeof(more));
            } else {
                const bool line = head == Head::LineTooLong;
                const int status = line ? 414 : 431;
                const std::string reason = line ? "URL too long: the request line is over " +
                                                      std::to_string(kMaxRequestHead) + " bytes"
                                                : "Request header fields too large: the request head is over " +
                                                      std::to_string(kMaxRequestHead) + " bytes";
                omb_log(OMB_LOG_ERROR, "protocol_callback", "Request failed, response status = %d; reason : %s",
                        status, reason.c_str());
                const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                           (line ? " URI Too Long" : " Request Header Fields Too Large") +
                                           "\r\ncontent-type: text/plain\r\ncontent-length: " +
                                           std::to_string(reason.size()) + "\r\nconnection: close\r\n\r\n" + reason;
                // small enough for an empty socket buffer; then the client's bytes are dropped
                // until it closes, so that the answer is not lost to a reset
                int one = 1;
                setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &one, sizeof(one));
                if (send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
                    forget(fd);
                    continue;
                }
                shutdown(fd, SHUT_WR);
                state = {now + kDrainTime, true};
            }
        }
    }
    for (const auto &[fd, state] : pending)
        close(fd);
}

} // namespace ombproxy
