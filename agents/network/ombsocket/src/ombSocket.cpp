#include "ombSocket.h"

#include "endpoints.h"
#include "util.h"

#include <ruvidevi.h>

#include <czmq.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

namespace ombsocket {

namespace {

// Values waiting on the worker thread's queue at most, per wake-up: the pipe's commands and the
// other sockets get their turn in between.
constexpr int kBatch = 256;

struct SocketRecord {
    std::string name;
    std::string url;
    SocketKind kind = SOCKET_TCP;
    bool isText = false;
    bool isServer = false;
    zsock_t *stream = nullptr;     // TCP
    int descriptor = -1;           // UDP
    zmq_pollitem_t pollItem{};     // UDP listeners
    sockaddr_in address{};         // UDP
    std::vector<std::string> connections; // TCP: identities of the open connections
    ombSocket_t *module = nullptr;

    SocketRecord() = default;
    SocketRecord(const SocketRecord &) = delete;
    SocketRecord &operator=(const SocketRecord &) = delete;
    // s_ombsocket_free_internal_socket
    ~SocketRecord()
    {
        if (stream)
            zsock_destroy(&stream);
        if (descriptor >= 0)
            close(descriptor);
    }
};

} // namespace

struct ombSocket_t {
    // The table is changed by the worker thread only, under the mutex; other threads read it
    // under the mutex (duplicate names). The records themselves are the worker thread's.
    std::mutex tableMutex;
    std::map<std::string, std::unique_ptr<SocketRecord>> table;
    zactor_t *actor = nullptr;
    std::mutex pipeMutex;    // commands may be posted from several threads
    zloop_t *loop = nullptr; // the worker thread's
    // Values written to the inputs travel to the worker thread through `valuesIn` (any thread,
    // under the mutex) and `valuesOut` (the worker thread).
    std::mutex valuesMutex;
    zsock_t *valuesIn = nullptr;
    zsock_t *valuesOut = nullptr;
    char udpBuffer[65536];
};

namespace {

// A value queued for the worker thread: [name, value type (1 byte), bytes].
void s_ombsocket_manage_inputs(omb_io_type_t, const char *name, omb_io_value_type_t value_type,
                               void *value, size_t value_size, void *my_data)
{
    auto *self = static_cast<ombSocket_t *>(my_data);
    if (value_type == OMB_STRING_T && !value)
        return; // no text: nothing to send
    zmsg_t *msg = zmsg_new();
    zmsg_addstr(msg, name);
    uint8_t type = (uint8_t)value_type;
    zmsg_addmem(msg, &type, 1);
    zmsg_addmem(msg, value, value ? value_size : 0);
    std::lock_guard<std::mutex> guard(self->valuesMutex);
    if (zmsg_send(&msg, self->valuesIn) != 0)
        zmsg_destroy(&msg);
}

void s_write_output(const SocketRecord &record, const void *bytes, size_t size)
{
    if (record.isText) {
        for (std::string_view piece : textPieces(bytes, size))
            omb_output_set_string(record.name.c_str(), std::string(piece).c_str());
    } else {
        omb_output_set_data(record.name.c_str(), const_cast<void *>(bytes), size);
    }
}

// A value that cannot be sent to a connection is dropped without a word.
void s_send_tcp(SocketRecord &record, const char *bytes, size_t size)
{
    if (size == 0)
        return; // an empty message would close the connection
    void *socket = zsock_resolve(record.stream);
    for (const std::string &identity : record.connections)
        if (zmq_send(socket, identity.data(), identity.size(), ZMQ_SNDMORE | ZMQ_DONTWAIT) >= 0)
            zmq_send(socket, bytes, size, ZMQ_DONTWAIT);
}

void s_send_udp(SocketRecord &record, const std::string &input, const char *bytes, size_t size)
{
    if (sendto(record.descriptor, bytes, size, 0, reinterpret_cast<sockaddr *>(&record.address),
               sizeof(record.address))
        < 0)
        omb_error("could not send data on socket from input %s (error: %s)", input.c_str(), strerror(errno));
}

int s_manage_values(zloop_t *, zsock_t *reader, void *arg)
{
    auto *self = static_cast<ombSocket_t *>(arg);
    for (int n = 0; n < kBatch && (zsock_events(reader) & ZMQ_POLLIN); ++n) {
        zmsg_t *msg = zmsg_recv(reader);
        if (!msg)
            break;
        char *name = zmsg_popstr(msg);
        zframe_t *type = zmsg_pop(msg);
        zframe_t *value = zmsg_pop(msg);
        auto found = name ? self->table.find(name) : self->table.end();
        if (found != self->table.end() && type && value && zframe_size(type) == 1) {
            SocketRecord &record = *found->second;
            const char *bytes = reinterpret_cast<const char *>(zframe_data(value));
            size_t size = zframe_size(value);
            if (record.kind == SOCKET_TCP) {
                // a text leaves without its terminating zero
                if (*zframe_data(type) == OMB_STRING_T)
                    size = strnlen(bytes, size);
                s_send_tcp(record, bytes, size);
            } else if (record.kind == SOCKET_UDP_SENDER) {
                s_send_udp(record, name, bytes, size);
            }
        }
        zstr_free(&name);
        zframe_destroy(&type);
        zframe_destroy(&value);
        zmsg_destroy(&msg);
    }
    return 0;
}

int s_ombsocket_manage_tcp_sockets(zloop_t *, zsock_t *stream, void *arg)
{
    auto *record = static_cast<SocketRecord *>(arg);
    for (int n = 0; n < kBatch && (zsock_events(stream) & ZMQ_POLLIN); ++n) {
        zframe_t *identity = zframe_recv(stream);
        if (!identity)
            break;
        zframe_t *payload = zsock_rcvmore(stream) ? zframe_recv(stream) : nullptr;
        size_t size = payload ? zframe_size(payload) : 0;
        if (size > 0) {
            s_write_output(*record, zframe_data(payload), size);
        } else {
            // a connection event of the STREAM socket: opened, or closed when already known
            std::string id(reinterpret_cast<const char *>(zframe_data(identity)), zframe_size(identity));
            auto known = std::find(record->connections.begin(), record->connections.end(), id);
            if (known != record->connections.end()) {
                record->connections.erase(known);
                if (!record->isServer)
                    omb_error("client %s lost connection to server %s", record->name.c_str(), record->url.c_str());
            } else {
                record->connections.push_back(id);
            }
        }
        zframe_destroy(&identity);
        zframe_destroy(&payload);
    }
    return 0;
}

int s_ombsocket_manage_udp(zloop_t *, zmq_pollitem_t *item, void *arg)
{
    auto *record = static_cast<SocketRecord *>(arg);
    char *buffer = record->module->udpBuffer;
    for (int n = 0; n < kBatch; ++n) {
        ssize_t size = recv(item->fd, buffer, sizeof(record->module->udpBuffer) - 1, MSG_DONTWAIT);
        if (size <= 0)
            break; // nothing more, an empty datagram or an error
        s_write_output(*record, buffer, (size_t)size);
    }
    return 0;
}

void s_system_error(const char *call)
{
    fprintf(stderr, "\t%s: %s\n", call, strerror(errno));
}

void s_create_io(ombSocket_t *self, const SocketRecord &record, bool input, bool output)
{
    // a WebSocket of the same name may have made them: both then share them
    omb_io_value_type_t type = record.isText ? OMB_STRING_T : OMB_DATA_T;
    if (input) {
        if (!omb_input_exists(record.name.c_str()))
            omb_input_create(record.name.c_str(), type, nullptr, 0);
        omb_observe_input(record.name.c_str(), s_ombsocket_manage_inputs, self);
    }
    if (output && !omb_output_exists(record.name.c_str()))
        omb_output_create(record.name.c_str(), type, nullptr, 0);
}

void s_insert(ombSocket_t *self, std::unique_ptr<SocketRecord> record)
{
    std::lock_guard<std::mutex> guard(self->tableMutex);
    std::string name = record->name;
    self->table[name] = std::move(record);
}

bool s_create_tcp(ombSocket_t *self, std::unique_ptr<SocketRecord> &record)
{
    record->kind = SOCKET_TCP;
    if (!urlPortUsable(record->url))
        return false;
    record->stream = zsock_new(ZMQ_STREAM);
    if (!record->stream)
        return false;
    // values queued for a slow peer wait for it rather than being dropped
    zsock_set_sndhwm(record->stream, 0);
    int rc = record->isServer ? zsock_bind(record->stream, "%s", record->url.c_str())
                              : zsock_connect(record->stream, "%s", record->url.c_str());
    if (rc == -1)
        return false;
    SocketRecord *r = record.get();
    zloop_reader(self->loop, r->stream, s_ombsocket_manage_tcp_sockets, r);
    zloop_reader_set_tolerant(self->loop, r->stream);
    s_insert(self, std::move(record));
    s_create_io(self, *r, true, true);
    omb_info(r->isServer ? "TCP server socket created at %s" : "TCP client socket created at %s", r->url.c_str());
    return true;
}

// A decimal run of digits as a number, saturated far above what any check here needs.
unsigned long s_number(const std::string &digits)
{
    unsigned long value = 0;
    for (char c : digits) {
        value = value * 10 + (unsigned long)(c - '0');
        if (value > 100000)
            return 100000;
    }
    return value;
}

bool s_create_udp(ombSocket_t *self, std::unique_ptr<SocketRecord> &record)
{
    std::optional<HostPort> hostPort = splitHostPort(record->url, "udp://");
    if (!hostPort) {
        urlPortUsable(record->url); // says why
        return false;
    }
    const std::string &host = hostPort->host;
    const int port = hostPort->port;
    record->descriptor = socket(AF_INET, SOCK_DGRAM, 0);
    if (record->descriptor < 0) {
        omb_error("socket creation failed for udp://%s:%d", host.c_str(), port);
        s_system_error("socket");
        return false;
    }
    bool failed = false;
    record->address.sin_family = AF_INET;
    record->address.sin_port = htons((uint16_t)port);
    record->address.sin_addr.s_addr = htonl(INADDR_ANY);
    record->kind = record->isServer ? SOCKET_UDP_LISTENER : SOCKET_UDP_SENDER;
    static const std::regex dotted("(\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)");
    std::smatch numbers;
    if (host == "*") {
        // every interface
    } else if (std::regex_search(host, numbers, dotted)) {
        unsigned long first = s_number(numbers[1]);
        if (record->isServer && first >= 224 && first <= 239) {
            if (s_number(numbers[2]) > 255 || s_number(numbers[3]) > 255 || s_number(numbers[4]) > 255) {
                omb_error("ipv4 address %s seems invalid", host.c_str());
                failed = true;
            } else {
                ip_mreq group{};
                std::string groupText = numbers[0].str();
                inet_pton(AF_INET, groupText.c_str(), &group.imr_multiaddr);
                group.imr_interface.s_addr = htonl(INADDR_ANY);
                if (setsockopt(record->descriptor, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof(group)) < 0) {
                    omb_error("could not join multicast group based on %s", host.c_str());
                    s_system_error("setsockopt");
                    failed = true;
                } else {
                    // the listener takes the datagrams of its group only
                    record->address.sin_addr = group.imr_multiaddr;
                    record->kind = SOCKET_UDP_MULTICAST_LISTENER;
                }
            }
        } else if (inet_pton(AF_INET, host.c_str(), &record->address.sin_addr) != 1) {
            omb_error("ipv4 address %s seems invalid", host.c_str());
            s_system_error("inet_pton");
            failed = true;
        }
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo *found = nullptr;
        std::string service = std::to_string(port);
        if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
            failed = true;
        } else {
            addrinfo *last = found;
            while (last->ai_next)
                last = last->ai_next;
            if (last->ai_family == AF_INET)
                record->address.sin_addr = reinterpret_cast<sockaddr_in *>(last->ai_addr)->sin_addr;
            else {
                omb_error("ipv4 address %s seems invalid", host.c_str());
                s_system_error("inet_pton");
                failed = true;
            }
            freeaddrinfo(found);
        }
    }
    int reuse = 1;
    if (setsockopt(record->descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) < 0) {
        omb_error("allow address reuse failed on %s:%d", host.c_str(), port);
        s_system_error("setsockopt");
        failed = true;
    }
    // a listener binds only once its address is known: never to every interface by default
    if (record->isServer && !failed
        && bind(record->descriptor, reinterpret_cast<sockaddr *>(&record->address), sizeof(record->address)) < 0) {
        omb_error("socket bind failed on %s:%d", host.c_str(), port);
        s_system_error("bind");
        failed = true;
    }
    if (failed)
        return false;

    SocketRecord *r = record.get();
    if (r->isServer) {
        r->pollItem = {nullptr, r->descriptor, ZMQ_POLLIN, 0};
        zloop_poller(self->loop, &r->pollItem, s_ombsocket_manage_udp, r);
        zloop_poller_set_tolerant(self->loop, &r->pollItem);
        s_insert(self, std::move(record));
        s_create_io(self, *r, false, true);
        omb_info("UDP listener socket created at %s", r->url.c_str());
    } else {
        s_insert(self, std::move(record));
        s_create_io(self, *r, true, false);
        omb_info("UDP sender socket created at %s", r->url.c_str());
    }
    return true;
}

void s_create_socket(ombSocket_t *self, const char *name, const char *url, bool isServer, bool isText)
{
    {
        std::lock_guard<std::mutex> guard(self->tableMutex);
        if (self->table.count(name)) {
            omb_error("socket with name %s already exists, command will be ignored", name);
            return;
        }
    }
    auto record = std::make_unique<SocketRecord>();
    record->name = name;
    record->url = url;
    record->isServer = isServer;
    record->isText = isText;
    record->module = self;
    bool created = false;
    if (strncmp(url, "tcp://", 6) == 0)
        created = s_create_tcp(self, record);
    else if (strncmp(url, "udp://", 6) == 0)
        created = s_create_udp(self, record);
    if (!created)
        omb_error("could not create socket at %s", url); // the record, if still ours, is freed
}

void s_remove_socket(ombSocket_t *self, const char *name)
{
    auto found = self->table.find(name);
    if (found == self->table.end())
        return;
    SocketRecord &record = *found->second;
    switch (record.kind) {
    case SOCKET_UDP_LISTENER:
    case SOCKET_UDP_MULTICAST_LISTENER:
        omb_output_remove(name);
        zloop_poller_end(self->loop, &record.pollItem);
        break;
    case SOCKET_UDP_SENDER: omb_input_remove(name); break;
    case SOCKET_TCP:
        omb_input_remove(name);
        omb_output_remove(name);
        zloop_reader_end(self->loop, record.stream);
        break;
    }
    std::unique_ptr<SocketRecord> removed;
    {
        std::lock_guard<std::mutex> guard(self->tableMutex);
        removed = std::move(found->second);
        self->table.erase(found);
    }
}

int s_socket_manage_parent(zloop_t *, zsock_t *pipe, void *arg)
{
    auto *self = static_cast<ombSocket_t *>(arg);
    zmsg_t *msg = zmsg_recv(pipe);
    if (!msg)
        return -1; // interrupted
    char *command = zmsg_popstr(msg);
    int result = 0;
    if (!command) {
        omb_error("command is NULL for parent message: rejecting");
    } else if (streq(command, "CREATE_SOCKET")) {
        char *name = zmsg_popstr(msg);
        char *url = zmsg_popstr(msg);
        zframe_t *isServer = zmsg_pop(msg);
        zframe_t *isText = zmsg_pop(msg);
        assert(name && url && isServer && isText);
        s_create_socket(self, name, url, frameFlag(isServer), frameFlag(isText));
        zstr_free(&name);
        zstr_free(&url);
        zframe_destroy(&isServer);
        zframe_destroy(&isText);
    } else if (streq(command, "REMOVE_SOCKET")) {
        char *name = zmsg_popstr(msg);
        assert(name);
        s_remove_socket(self, name);
        zstr_free(&name);
    } else if (streq(command, "STOP_LOOP") || streq(command, "$TERM")) {
        printf("ombsocket stopping...\n");
        fflush(stdout);
        result = -1;
    }
    zstr_free(&command);
    zmsg_destroy(&msg);
    return result;
}

void s_actor(zsock_t *pipe, void *args)
{
    auto *self = static_cast<ombSocket_t *>(args);
    self->loop = zloop_new();
    zloop_reader(self->loop, pipe, s_socket_manage_parent, self);
    zloop_reader_set_tolerant(self->loop, pipe);
    zloop_reader(self->loop, self->valuesOut, s_manage_values, self);
    zloop_reader_set_tolerant(self->loop, self->valuesOut);
    zsock_signal(pipe, 0);
    zloop_start(self->loop);
    // the sockets are closed by the thread that used them
    {
        std::lock_guard<std::mutex> guard(self->tableMutex);
        self->table.clear();
    }
    zloop_destroy(&self->loop);
}

} // namespace

ombSocket_t *ombSocket_new()
{
    auto *self = new ombSocket_t();
    // A name of its own for each module: the endpoint of a module just destroyed stays taken
    // until ZeroMQ has closed its socket, and one named after the address (which a new module
    // often gets again) left the new writer tied to the old reader, its values lost or blocked.
    static std::atomic<unsigned long> modules{0};
    char endpoint[64];
    snprintf(endpoint, sizeof(endpoint), "inproc://ombsocket-values-%lu", ++modules);
    // no limit: a writer never waits for the worker thread and no value is dropped
    self->valuesOut = zsock_new(ZMQ_PULL);
    zsock_set_rcvhwm(self->valuesOut, 0);
    self->valuesIn = zsock_new(ZMQ_PUSH);
    zsock_set_sndhwm(self->valuesIn, 0);
    if (zsock_bind(self->valuesOut, "%s", endpoint) != 0 || zsock_connect(self->valuesIn, "%s", endpoint) != 0)
        omb_error("could not open the module's value queue %s (error: %s)", endpoint, zmq_strerror(zmq_errno()));
    self->actor = zactor_new(s_actor, self);
    return self;
}

void ombSocket_destroy(ombSocket_t **self_p)
{
    if (!self_p || !*self_p)
        return;
    ombSocket_t *self = *self_p;
    {
        std::lock_guard<std::mutex> guard(self->pipeMutex);
        zactor_destroy(&self->actor);
    }
    self->table.clear();
    zsock_destroy(&self->valuesIn);
    zsock_destroy(&self->valuesOut);
    delete self;
    *self_p = nullptr;
}

void ombSocket_createSocket(ombSocket_t *self, const char *name, const char *url, bool isServer, bool isText)
{
    assert(self && url && *url);
    if (!ombsocket::endpointNameIsFree(__func__, self->tableMutex, self->table, name))
        return;
    ombsocket::sendEndpointCreation(self->actor, self->pipeMutex, "CREATE_SOCKET", name, url, isServer, isText);
}

void ombSocket_removeSocket(ombSocket_t *self, const char *name)
{
    assert(self);
    if (!name)
        return;
    std::lock_guard<std::mutex> guard(self->pipeMutex);
    zstr_sendx(self->actor, "REMOVE_SOCKET", name, NULL);
}

bool ombSocket_hasSocket(ombSocket_t *self, const char *name, SocketKind *kind)
{
    std::lock_guard<std::mutex> guard(self->tableMutex);
    auto found = self->table.find(name);
    if (found == self->table.end())
        return false;
    if (kind)
        *kind = found->second->kind;
    return true;
}

} // namespace ombsocket
