#pragma once

// The observer's decoders of received values, apart from any window or document: bytes shown as
// hexadecimal, as UTF-8 text, as a serialised ZeroMQ message or as a protobuf message of a .proto
// description compiled at run time; texts re-indented as JSON or XML. None fails: what cannot be
// decoded comes back in a plainer form or as a text that says why.
#include <QByteArray>
#include <QString>

namespace ObserverDecoders {

enum class TextFormat { Plain, Json, Xml };

QString binary(const QByteArray& bytes);
QString text(const QByteArray& bytes);
QString zmsg(const QByteArray& bytes);
// A message of that type of the .proto file; with no file, of the .proto text; with neither,
// hexadecimal.
QString protobuf(const QByteArray& bytes, const QString& protoFile, const QString& protoText, const QString& messageType);
QString formatted(const QString& text, TextFormat format);

} // namespace ObserverDecoders
