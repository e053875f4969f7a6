// One CQL text run on a Cassandra server as an administrator would, outside the statement
// catalogue: for live tests that need a schema the agents never make themselves (a table of
// another layout). Blocking, one connection per call, on a loopback address.
#pragma once

#include "cql_protocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace cql_raw {

// "" when the server ran the text, else the reason.
inline std::string run(uint16_t port, const std::string &user, const std::string &password, const std::string &text)
{
    using namespace ombstorage::cql;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            close(fd);
        return "cannot connect";
    }
    // Sends one request and reads its whole reply, the body into reply, and returns the reply's
    // opcode. A broken or short transfer gives 0xff, which matches none of the opcodes tested
    // below, so the caller ends in "no login" or "no result".
    auto exchange = [&](uint8_t opcode, const std::string &body, std::string &reply) -> uint8_t {
        const std::string frame = requestFrame(0, opcode, body);
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which would end the test process.
        if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
            return 0xff;
        uint8_t header[headerSize];
        size_t got = 0;
        while (got < headerSize) {
            // recv may hand over fewer bytes than asked for, so the loop goes on until the header
            // is complete; 0 means the server closed the connection.
            const ssize_t n = recv(fd, header + got, headerSize - got, 0);
            if (n <= 0)
                return 0xff;
            got += static_cast<size_t>(n);
        }
        const Header h = parseHeader(header);
        reply.assign(h.length, '\0');
        // Runs zero times for an empty body, such as that of READY.
        for (got = 0; got < h.length;) {
            const ssize_t n = recv(fd, reply.data() + got, h.length - got, 0);
            if (n <= 0)
                return 0xff;
            got += static_cast<size_t>(n);
        }
        return h.opcode;
    };
    auto errorText = [](const std::string &body) {
        Reader r(body, "error");
        return readError(r).message;
    };
    std::string reply;
    Writer startup;
    startup.stringMap({{"CQL_VERSION", "3.0.0"}});
    uint8_t opcode = exchange(Startup, startup.data(), reply);
    if (opcode == Authenticate) {
        Writer token;
        // The SASL PLAIN form: an empty identity, the user and the password, with a zero byte
        // before each of the last two. The zero is built as a string of length 1 because the
        // literal "\0" would convert to an empty string.
        token.bytes(std::string(1, '\0') + user + std::string(1, '\0') + password);
        opcode = exchange(AuthResponse, token.data(), reply);
    }
    std::string result;
    if (opcode == Error) {
        result = errorText(reply);
    } else if (opcode != Ready && opcode != AuthSuccess) {
        result = "no login";
    } else {
        Writer query;
        query.longString(text);
        query.shortInt(consistencyCode(ombstorage::Consistency::One));
        // No flags: the text goes without bound values, page size or paging state.
        query.byte(0);
        opcode = exchange(Query, query.data(), reply);
        if (opcode == Error)
            result = errorText(reply);
        else if (opcode != ResultOp)
            result = "no result";
    }
    close(fd);
    return result;
}

} // namespace cql_raw
