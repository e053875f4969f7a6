// Test peer: one node in its own process, driven by lines on standard input, reporting its
// events as lines on standard output.
//
// Options: --name N --iface I --port P --interval MS --expiry MS --evasive MS --header K=V
//          --join G --contest G --endpoint EP --advertise EP --gossip-bind EP --gossip-connect EP
//          --gossip-connect-curve KEY@EP --cert FILE --allow DIR --trust DIR --zap DOMAIN --verbose
//          --hold (start only on the "start" command; READY then carries "-" as endpoint)
//          --beacons --port P: no node; reports every ZRE beacon heard on port P, on any
//          interface, as BEACON sender-address uuid port
// Commands: shout G HEX[,HEX...] | whisper UUID HEX[,HEX...] | whispers UUID HEX[,HEX...][;...]
//           | join G | leave G | contest G
//           | interval MS | expiry MS | stop | start | quit
// Output:   READY uuid endpoint | ENTER uuid name address k=v;k=v | JOIN uuid group
//           | LEAVE uuid group | SHOUT uuid group hex,hex | WHISPER uuid hex,hex | LEADER uuid group
//           | EXIT uuid | EVASIVE uuid | SILENT uuid | STOP uuid
#include "zre_node.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ombzre;

// Two digits per byte, high half first, in lower case: 0x7F gives "7f". Tests compare output lines
// as text, so the case of the digits matters.
static std::string toHex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Builds one frame per comma-separated item, reading two hex digits per byte: "01,4142" gives a
// frame of one byte and a frame of two. An empty list adds no frame at all. The caller owns the
// returned message.
static zmsg_t* fromHexList(const std::string& list)
{
    zmsg_t* msg = zmsg_new();
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        std::string bytes;
        // The bound i + 1 < size keeps substr to whole pairs, so a lone last character is left
        // out. This is also how an item of "-" among others becomes an empty frame.
        for (size_t i = 0; i + 1 < item.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(item.substr(i, 2), nullptr, 16)));
        zmsg_addmem(msg, bytes.data(), bytes.size());
    }
    if (list == "-")
        zmsg_addmem(msg, "", 0);
    return msg;
}

// The reverse of fromHexList: frames of 00 ff 00, nothing and "ABC" print as "00ff00,-,414243".
// The message is only walked with its own cursor and stays with the caller.
static std::string frames(zmsg_t* msg)
{
    std::string out;
    for (zframe_t* f = zmsg_first(msg); f; f = zmsg_next(msg)) {
        // Testing out is enough to place the commas, because even an empty frame adds "-" and so
        // leaves out non-empty.
        if (!out.empty())
            out += ",";
        out += zframe_size(f) ? toHex(zframe_data(f), zframe_size(f)) : "-";
    }
    return out;
}

static void say(const std::string& line)
{
    fputs((line + "\n").c_str(), stdout);
    // Standard output is a pipe when a test drives this process, and stdio then buffers in blocks.
    // Without the flush the parent would wait for a line that is still in the buffer.
    fflush(stdout);
}

// Prints the beacons that reach `port` until standard input ends or says "quit".
static int listenBeacons(int port)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    // Lets this socket share the UDP port with a node on the same machine that sets the option as
    // well. It has to be set before bind.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<uint16_t>(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        say("FAILED bind");
        return 2;
    }
    // Keeps the three-word shape of a node's READY line, so a parent that parses a uuid and an
    // endpoint gets "listener" and "-".
    say("READY listener -");
    struct pollfd items[2] = {{fd, POLLIN, 0}, {0, POLLIN, 0}};
    for (;;) {
        if (poll(items, 2, -1) < 0)
            break;
        if (items[0].revents & POLLIN) {
            uint8_t buffer[512];
            struct sockaddr_in from {};
            socklen_t fromSize = sizeof from;
            ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
            // An empty datagram gives 0 and an error gives -1. Both must be stopped here, since -1
            // cast to size_t would become a huge length.
            auto beacon = n > 0 ? decodeBeacon(buffer, static_cast<size_t>(n)) : std::nullopt;
            if (beacon) {
                char sender[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
                say(std::string("BEACON ") + sender + " " + uuidToText(beacon->uuid) + " " + std::to_string(beacon->port));
            }
        }
        // When the parent closes its end, poll may report only POLLHUP. The read below then
        // returns 0 and ends the loop.
        if (items[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[256];
            ssize_t n = read(0, buffer, sizeof buffer);
            // The chunk isn't split into lines: "quit" anywhere in it ends the listener. The test
            // of n comes first because a string can't be built from a negative length.
            if (n <= 0 || std::string(buffer, static_cast<size_t>(n)).find("quit") != std::string::npos)
                break;
        }
    }
    close(fd);
    return 0;
}

int main(int argc, char** argv)
{
    zsys_init();
    // Standard output carries the event lines that the parent parses, so CZMQ's log lines go to
    // standard error.
    zsys_set_logstream(stderr);
    std::string name;
    bool hold = false;
    int port = 0;
    // A first pass for what must be known before a Node exists: its name, and the port for the
    // beacon listener, wherever they stand on the command line.
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--name") && i + 1 < argc)
            name = argv[i + 1];
        else if (!strcmp(argv[i], "--port") && i + 1 < argc)
            port = std::stoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--hold"))
            hold = true;
    }
    // Has to come before the Node is constructed, because this mode runs without one.
    for (int i = 1; i < argc; ++i)
        if (!strcmp(argv[i], "--beacons"))
            return listenBeacons(port);
    Node node(name);
    zactor_t* auth = nullptr;
    zcert_t* cert = nullptr;
    bool verbose = false;
    // The second pass applies options to the node in the order given. An option that fails prints
    // a FAILED line and ends the process with status 2.
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        std::string val = i + 1 < argc ? argv[i + 1] : "";
        // Says whether the option took the next argument as its value, which is then skipped
        // below. Flags and unknown options reset it. "--name" has an empty branch because the
        // first pass has read it, but its value must still be skipped.
        bool used = true;
        if (opt == "--verbose") {
            verbose = true;
            node.setVerbose(true);
            used = false;
        } else if (opt == "--hold") {
            used = false;
        } else if (opt == "--name") {
        } else if (opt == "--iface") {
            if (!node.setInterface(val)) {
                say("FAILED interface");
                return 2;
            }
        } else if (opt == "--port")
            node.setPort(std::stoi(val));
        else if (opt == "--interval")
            node.setInterval(std::stoi(val));
        else if (opt == "--expiry")
            node.setExpiredTimeout(std::stoi(val));
        else if (opt == "--evasive")
            node.setEvasiveTimeout(std::stoi(val));
        else if (opt == "--header") {
            // Splits at the first '=', so a value may contain more of them: "K=a=b" sets K to
            // "a=b".
            auto eq = val.find('=');
            node.setHeader(val.substr(0, eq), val.substr(eq + 1));
        } else if (opt == "--join")
            node.join(val);
        else if (opt == "--contest")
            node.contest(val);
        else if (opt == "--endpoint")
            node.setEndpoint(val);
        else if (opt == "--advertise")
            node.setAdvertisedEndpoint(val);
        else if (opt == "--gossip-bind") {
            if (!node.gossipBind(val)) {
                say("FAILED gossip bind");
                return 2;
            }
        } else if (opt == "--gossip-connect")
            node.gossipConnect(val);
        else if (opt == "--gossip-connect-curve") {
            // Z85, the text form of CURVE keys, has '@' in its alphabet. Splitting at the last '@'
            // keeps such a key whole, provided the endpoint contains none.
            auto at = val.rfind('@');
            if (!node.gossipConnectCurve(val.substr(0, at), val.substr(at + 1))) {
                say("FAILED gossip connect");
                return 2;
            }
        } else if (opt == "--cert") {
            // This function keeps the certificate for the whole run and destroys it at the end,
            // after the node has stopped.
            cert = zcert_load(val.c_str());
            if (!cert) {
                say("FAILED cert");
                return 2;
            }
            node.setCertificate(cert);
        } else if (opt == "--allow") {
            // Starts CZMQ's authenticator, which accepts the clients whose public certificates are
            // in the given folder. VERBOSE is sent only if "--verbose" came earlier on the command
            // line.
            auth = zactor_new(zauth, nullptr);
            if (verbose) {
                zstr_send(auth, "VERBOSE");
                zsock_wait(auth);
            }
            zstr_sendx(auth, "CURVE", val.c_str(), NULL);
            // zauth signals once it has carried out a command. Waiting for that means the policy
            // is in force before the node is started further down.
            zsock_wait(auth);
        } else if (opt == "--trust")
            node.setTrustedCertificates(val);
        else if (opt == "--zap")
            node.setZapDomain(val);
        else
            used = false;
        if (used)
            ++i;
    }
    // A held node still has to report READY, since the parent waits for that line and takes the
    // uuid from it. There is no endpoint to report yet.
    if (hold) {
        say("READY " + node.uuid() + " -");
    } else if (!node.start()) {
        say("FAILED start");
        return 3;
    } else {
        say("READY " + node.uuid() + " " + node.endpoint());
    }

    // One zmq_poll call waits on both sources: the node's event socket, as the raw libzmq handle,
    // and file descriptor 0, which is used because the socket pointer is null.
    zmq_pollitem_t items[2] = {{zsock_resolve(node.socket()), 0, ZMQ_POLLIN, 0}, {nullptr, 0, ZMQ_POLLIN, 0}};
    // Input bytes not yet ended by a newline, kept from one read to the next.
    std::string pending;
    bool running = true;
    while (running) {
        if (zmq_poll(items, 2, -1) < 0)
            break;
        // Takes one event per turn. If more are queued, zmq_poll returns at once and the next turn
        // takes the next, so commands and events alternate.
        if (items[0].revents & ZMQ_POLLIN) {
            auto event = node.receive();
            if (!event)
                break;
            std::string line = std::string(eventTypeName(event->type)) + " " + event->peerUuid;
            switch (event->type) {
            case EventType::Enter: {
                line += " " + event->peerName + " " + event->peerAddress + " ";
                std::string hs;
                // Headers X=1 and Y=2 print as "X=1;Y=2". With no headers a "-" is printed, so the
                // field is never blank.
                for (const auto& [k, v] : event->headers)
                    hs += (hs.empty() ? "" : ";") + k + "=" + v;
                line += hs.empty() ? "-" : hs;
                break;
            }
            case EventType::Join:
            case EventType::Leave:
            case EventType::Leader:
                line += " " + event->group;
                break;
            case EventType::Shout:
                line += " " + event->group + " " + frames(event->message);
                break;
            case EventType::Whisper:
                line += " " + frames(event->message);
                break;
            // The remaining event types print just their name and the peer's uuid.
            default:
                break;
            }
            say(line);
        }
        if (items[1].revents & (ZMQ_POLLIN | ZMQ_POLLERR)) {
            char buffer[4096];
            ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.append(buffer, static_cast<size_t>(n));
            size_t nl;
            // A read may end in the middle of a line or bring several. After "join G\nsho" the
            // join runs and "sho" waits for the rest. Complete lines that follow a "quit" in the
            // same input still run, because running is only tested by the outer loop.
            while ((nl = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, nl);
                pending.erase(0, nl + 1);
                std::stringstream ss(line);
                std::string cmd, a, b;
                // Words are split at white space, so neither a group name nor a hex list can
                // contain any. Words that are absent stay empty.
                ss >> cmd >> a >> b;
                if (cmd == "shout") {
                    zmsg_t* msg = fromHexList(b);
                    node.shout(a, &msg);
                } else if (cmd == "whisper") {
                    zmsg_t* msg = fromHexList(b);
                    node.whisper(a, &msg);
                } else if (cmd == "whispers") {
                    std::vector<zmsg_t*> batch;
                    std::stringstream lists(b);
                    std::string list;
                    // The ';' separates messages and the ',' separates frames: "01;02,-,0304;ff"
                    // makes three messages of one, three and one frames.
                    while (std::getline(lists, list, ';'))
                        batch.push_back(fromHexList(list));
                    node.whisperAll(a, batch.data(), batch.size());
                } else if (cmd == "join")
                    node.join(a);
                else if (cmd == "leave")
                    node.leave(a);
                else if (cmd == "contest")
                    node.contest(a);
                else if (cmd == "interval")
                    node.setInterval(std::stoi(a));
                else if (cmd == "expiry")
                    node.setExpiredTimeout(std::stoi(a));
                else if (cmd == "stop")
                    node.stop();
                else if (cmd == "start")
                    say(node.start() ? "STARTED" : "FAILED start");
                else if (cmd == "quit")
                    running = false;
            }
        }
    }
    // Reached after "quit", at the end of input and when polling fails. The node stops first,
    // while the authenticator and the certificate still exist; the destroy calls do nothing for
    // those that were never created.
    node.stop();
    zactor_destroy(&auth);
    zcert_destroy(&cert);
    return 0;
}
