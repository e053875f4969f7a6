// UDP beacon socket bound to one network interface (loopback included).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombzre {

struct InterfaceInfo {
    std::string name;
    std::string address;       // dotted IPv4 text
    uint32_t addressBits = 0;  // network byte order
    uint32_t netmaskBits = 0;
    uint32_t broadcastBits = 0;
    unsigned index = 0;
    bool loopback = false;
};

// Finds an up interface with an IPv4 address by its name or by that address.
std::optional<InterfaceInfo> findInterface(const std::string& nameOrAddress);

// Sends beacons to the interface's broadcast address (where none is configured, as on
// loopback or for an address added without one: the top of its subnet, 127.255.255.255 for
// 127.0.0.1/8) and receives the datagrams that arrive on that interface only. Several sockets
// of one machine may share the port.
class UdpBeacon {
public:
    UdpBeacon() = default;
    ~UdpBeacon();
    UdpBeacon(const UdpBeacon&) = delete;
    UdpBeacon& operator=(const UdpBeacon&) = delete;

    bool open(const InterfaceInfo& iface, uint16_t port, std::string* error);
    void close();
    int fd() const { return fd_; }
    bool send(const std::vector<uint8_t>& data);
    // Reads one pending datagram. False when nothing could be read or when the datagram came
    // in on another interface (it is consumed and dropped).
    bool receive(std::vector<uint8_t>& data, std::string& sender);

private:
    int fd_ = -1;
    InterfaceInfo iface_;
    uint16_t port_ = 0;
};

} // namespace ombzre
