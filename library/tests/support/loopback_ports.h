// Ports on the loopback device for tests: the one allocator of the library's network tests and the
// agents' process tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>

namespace ruvidevi_test {

// 127.0.0.1:port as a socket address.
inline sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons((uint16_t)port);
    return address;
}

// Whether a socket of `type` (SOCK_STREAM, SOCK_DGRAM) can bind 127.0.0.1:port now.
inline bool portIsFree(int port, int type)
{
    int fd = socket(AF_INET, type, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = loopback(port);
    bool ok = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

// A port that no earlier call of this process returned and that nobody uses now, for TCP and
// UDP alike. Ports are taken one after the other from a start that differs from process to
// process, from 20000 up to the kernel's ephemeral range (ip_local_port_range, 32768 by default)
// and not into it, so that no outgoing connection of this or a parallel test takes one as its
// local port meanwhile. 0 when every port of the range is taken.
inline int nextFreePort()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> guard(mutex);
    static const int first = 20000;
    static const int end = [] {
        int ephemeral = 32768;
        std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeral;
        return ephemeral > first + 1000 ? ephemeral : 32768;
    }();
    static unsigned seed = (unsigned)getpid() * 7919u + (unsigned)time(nullptr);
    static int next = first + (int)(rand_r(&seed) % (unsigned)(end - first));
    for (int attempt = 0; attempt < end - first; ++attempt) {
        int port = next;
        next = next + 1 < end ? next + 1 : first;
        if (portIsFree(port, SOCK_STREAM) && portIsFree(port, SOCK_DGRAM))
            return port;
    }
    return 0;
}

} // namespace ruvidevi_test
