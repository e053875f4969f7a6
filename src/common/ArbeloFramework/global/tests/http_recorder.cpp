// A small HTTP server for the usage-analytics tests: listens on 127.0.0.1 (port chosen by the
// system, printed as "PORT <n>"), prints each request it receives as one line
// "REQUEST <method> <target> <content type> <body> <authorization header, percent-encoded>", and
// answers 200 with an empty body
// (500 when started with the argument "fail").
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace {
// Each connection has its own buffer, kept inside the mutable lambda from one read to the next.
void serve(QTcpSocket* socket, bool fail)
{
    QByteArray buffer;
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, fail, buffer]() mutable {
        buffer += socket->readAll();
        // A read may bring part of a request or several at once, so the loop takes out complete
        // ones until the rest is too short.
        for (;;) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            // Splitting at the line feed leaves a carriage return on each line, which the trimming
            // below removes.
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            qsizetype contentLength = 0;
            QByteArray contentType;
            QByteArray authorization;
            for (const QByteArray& line : lines.mid(1)) {
                const qsizetype colon = line.indexOf(':');
                // Header names are case-insensitive in HTTP, hence the lower case before
                // comparing.
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-length")
                    contentLength = value.toLongLong();
                else if (name == "content-type")
                    contentType = value;
                else if (name == "authorization")
                    authorization = value.toPercentEncoding();
            }
            // The 4 is the length of the blank-line separator: with headerEnd 100 and a length of
            // 20, 124 bytes are needed. Until then the buffer stays whole and the headers are
            // parsed again at the next read.
            if (buffer.size() < headerEnd + 4 + contentLength)
                return;
            const QByteArray body = buffer.mid(headerEnd + 4, contentLength);
            buffer.remove(0, headerEnd + 4 + contentLength);
            // The fields are separated by spaces, so the authorization value, which may contain
            // one, is printed percent-encoded.
            std::printf("REQUEST %s %s %s %s %s\n", requestLine.value(0).constData(), requestLine.value(1).constData(),
                        contentType.constData(), body.constData(), authorization.constData());
            // Output to a pipe is buffered in blocks; unflushed, the line would not reach the
            // waiting test.
            std::fflush(stdout);
            socket->write(fail ? "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"
                               : "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        }
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool fail = argc > 1 && QByteArray(argv[1]) == "fail";
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    QObject::connect(&server, &QTcpServer::newConnection, [&server, fail] {
        while (QTcpSocket* socket = server.nextPendingConnection())
            serve(socket, fail);
    });
    // Printed once the server listens, so a reader of this line can connect at once.
    std::printf("PORT %d\n", int(server.serverPort()));
    std::fflush(stdout);
    return app.exec();
}
