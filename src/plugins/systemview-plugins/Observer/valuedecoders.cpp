/*
 * Turns received bytes into hexadecimal, UTF-8 text, a list of ZeroMQ frames or protobuf text, and
 * re-indents JSON and XML. The functions keep no state of their own; the protobuf one hands over
 * to ProtobufWrapper, which caches descriptions. Bytes without the expected framing fall back to
 * hexadecimal, and text that does not parse is returned as it came.
 */
#include "valuedecoders.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QJsonDocument>
#include <czmq.h>

#include "protobufwrapper.h"

namespace ObserverDecoders {

QString binary(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

namespace {
// Whether the bytes are exactly a sequence of serialised frames (one length byte below 255, or
// 255 and a 4-byte big-endian length, then that many bytes). The library's decoder trusts the
// lengths it reads, so a length beyond the end would make it read past the buffer.
bool isSerialisedMessage(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    size_t at = 0;
    // For 03 61 62 63 00, the first length moves at from 1 to 4, and the zero length then ends
    // exactly at 5, so the bytes pass. 05 61 fails: five bytes are announced and one is left.
    while (at < size) {
        size_t length = data[at++];
        if (length == 255) {
            if (size - at < 4)
                return false;
            length = (size_t(data[at]) << 24) | (size_t(data[at + 1]) << 16) | (size_t(data[at + 2]) << 8) | data[at + 3];
            at += 4;
        }
        // Comparing with what is left, and not adding length to at, avoids an overflow; at never
        // exceeds size here.
        if (length > size - at)
            return false;
        at += length;
    }
    return true;
}
} // namespace

QString zmsg(const QByteArray& bytes)
{
    if (bytes.isEmpty() || !isSerialisedMessage(bytes))
        return binary(bytes);
    zframe_t* frame = zframe_new(bytes.constData(), size_t(bytes.size()));
    if (!frame)
        return binary(bytes);
    zmsg_t* message = zmsg_decode(frame);
    zframe_destroy(&frame);
    if (!message || !zmsg_is(message)) {
        if (message)
            zmsg_destroy(&message);
        return binary(bytes);
    }
    QString result;
    bool first = true;
    // Each popped string belongs to this loop and is freed in it; null ends the loop once no frame
    // is left. Frames ab and c give "message:", then each on its own line, indented by two spaces.
    // A frame is shown up to its first zero byte.
    while (char* part = zmsg_popstr(message)) {
        if (first)
            result = QCoreApplication::translate("ObserverController", "message:\n");
        first = false;
        result += QStringLiteral("  %1\n").arg(QString::fromUtf8(part));
        zstr_free(&part);
    }
    zmsg_destroy(&message);
    return result;
}

QString protobuf(const QByteArray& bytes, const QString& protoFile, const QString& protoText, const QString& messageType)
{
    if (!protoFile.isEmpty())
        return ProtobufWrapper::decodeMessageWithProtoFilePath(bytes.constData(), size_t(bytes.size()), protoFile,
                                                               messageType);
    if (!messageType.isEmpty())
        return ProtobufWrapper::decodeMessageWithProtoFileContent(bytes.constData(), size_t(bytes.size()), protoText,
                                                                  messageType);
    return binary(bytes);
}

// Input that does not parse, and the Plain format, both reach the last line and return the text
// untouched.
QString formatted(const QString& text, TextFormat format)
{
    if (format == TextFormat::Json) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (!document.isNull())
            return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    } else if (format == TextFormat::Xml) {
        QDomDocument document;
        if (document.setContent(text))
            return document.toString(1);
    }
    return text;
}

} // namespace ObserverDecoders
