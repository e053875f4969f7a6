// UDP beacon socket bound to one network interface.
#include "zre_beacon.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ombzre {

// Picks an IPv4 interface from the system's list and runs a non-blocking UDP socket that
// broadcasts and receives on it. The InterfaceInfo that findInterface fills goes to
// UdpBeacon::open, which keeps a copy: send takes its target, source address and interface index
// from there, and receive compares the index of arriving datagrams with it. Until open succeeds,
// and again after close, fd_ is -1 and both send and receive return false.
std::optional<InterfaceInfo> findInterface(const std::string& nameOrAddress)
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<InterfaceInfo> found;
    for (struct ifaddrs* it = list; it && !found; it = it->ifa_next) {
        // An entry may come without an address, so the null test precedes the family test. Only
        // AF_INET entries pass, which makes the sockaddr_in casts below valid.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !it->ifa_name)
            continue;
        if (!(it->ifa_flags & IFF_UP))
            continue;
        auto* sin = reinterpret_cast<struct sockaddr_in*>(it->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text);
        bool match = false;
        // With no name given, the first interface in list order that is up, can broadcast and is
        // not loopback wins.
        if (nameOrAddress.empty())
            match = !(it->ifa_flags & IFF_LOOPBACK) && (it->ifa_flags & IFF_BROADCAST);
        else
            match = nameOrAddress == it->ifa_name || nameOrAddress == text;
        if (!match)
            continue;
        InterfaceInfo info;
        info.name = it->ifa_name;
        info.address = text;
        info.addressBits = sin->sin_addr.s_addr;
        info.netmaskBits = it->ifa_netmask
            ? reinterpret_cast<struct sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr
            : htonl(0xFFFFFF00u);
        info.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        // The flag is tested first because on a point-to-point link the same field holds the
        // peer's address.
        if ((it->ifa_flags & IFF_BROADCAST) && it->ifa_broadaddr)
            info.broadcastBits = reinterpret_cast<struct sockaddr_in*>(it->ifa_broadaddr)->sin_addr.s_addr;
        // No broadcast address configured: the system gives 0 or, for an address added without
        // one, the interface's own address. Either way, the top of the subnet.
        if (info.broadcastBits == 0 || info.broadcastBits == info.addressBits)
            info.broadcastBits = info.addressBits | ~info.netmaskBits;
        info.index = if_nametoindex(it->ifa_name);
        found = info;
    }
    freeifaddrs(list);
    return found;
}

UdpBeacon::~UdpBeacon() { close(); }

void UdpBeacon::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Closes any earlier socket first, so it can be called again to change interface or port. fd_ is
// set only after bind succeeds, so a failed open leaves the beacon closed.
bool UdpBeacon::open(const InterfaceInfo& iface, uint16_t port, std::string* error)
{
    close();
    iface_ = iface;
    port_ = port;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        if (error)
            *error = std::string("socket: ") + strerror(errno);
        return false;
    }
    int on = 1;
    // Has to come before bind to let several sockets share the port.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Without this option the system refuses to send to a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Makes the system report the arrival interface with each datagram; receive drops those that
    // lack it.
    setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    struct sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    // On Linux a socket bound to the interface's own address would not get broadcasts, so it binds
    // to all addresses and receive filters by interface.
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<struct sockaddr*>(&local), sizeof local) != 0) {
        // The text is built before ::close, which may overwrite errno.
        if (error)
            *error = std::string("bind: ") + strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool UdpBeacon::send(const std::vector<uint8_t>& data)
{
    if (fd_ < 0)
        return false;
    struct sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = iface_.broadcastBits;
    struct iovec iov {};
    iov.iov_base = const_cast<uint8_t*>(data.data());
    iov.iov_len = data.size();
    // pin the outgoing interface and the source address to the chosen interface
    alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(struct in_pktinfo))] = {};
    struct msghdr msg {};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    struct cmsghdr* cmsg = CMSG_FIRSTHDR(&msg);
    cmsg->cmsg_level = IPPROTO_IP;
    cmsg->cmsg_type = IP_PKTINFO;
    cmsg->cmsg_len = CMSG_LEN(sizeof(struct in_pktinfo));
    struct in_pktinfo info {};
    info.ipi_ifindex = static_cast<int>(iface_.index);
    info.ipi_spec_dst.s_addr = iface_.addressBits;
    memcpy(CMSG_DATA(cmsg), &info, sizeof info);
    // An error gives -1, which never equals the size, so it also ends as false.
    return sendmsg(fd_, &msg, MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
}

bool UdpBeacon::receive(std::vector<uint8_t>& data, std::string& sender)
{
    if (fd_ < 0)
        return false;
    uint8_t buffer[512];
    struct sockaddr_in from {};
    struct iovec iov {};
    iov.iov_base = buffer;
    iov.iov_len = sizeof buffer;
    alignas(struct cmsghdr) char control[256] = {};
    struct msghdr msg {};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = recvmsg(fd_, &msg, MSG_DONTWAIT);
    // Zero is not an error: an empty datagram passes on and gives empty data.
    if (n < 0)
        return false;
    if (msg.msg_flags & MSG_TRUNC)
        return false; // far larger than any beacon
    bool onOurInterface = false;
    for (struct cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            struct in_pktinfo info {};
            memcpy(&info, CMSG_DATA(c), sizeof info);
            onOurInterface = info.ipi_ifindex == static_cast<int>(iface_.index);
        }
    }
    if (!onOurInterface)
        return false;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    sender = text;
    data.assign(buffer, buffer + n);
    return true;
}

} // namespace ombzre
