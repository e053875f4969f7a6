// The observer's decoders on arbitrary values. The first byte picks the decoder; the rest is the
// value. For the .proto text decoder, the value is a description, a zero byte, then the message
// bytes, decoded as its type "M" (a description that does not compile is reported in the text).
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

#include "protobufwrapper.h"
#include "valuedecoders.h"

namespace {

// Field kinds of both syntaxes, nesting, recursion, maps, oneofs, enums and groups.
const char* const kDescription = R"(syntax = "proto2";
package fuzz;
enum Kind { ZERO = 0; ONE = 1; }
message Inner { optional string name = 1; repeated Inner children = 2; optional bytes raw = 3; }
message All {
  optional int32 i32 = 1; optional sint64 s64 = 2; optional uint64 u64 = 3; optional fixed32 f32 = 4;
  optional double d = 5; optional float f = 6; optional bool b = 7; optional Kind kind = 8;
  optional string text = 9; optional bytes data = 10; repeated int32 packed = 11 [packed = true];
  optional Inner inner = 12; map<string, Inner> named = 13;
  oneof choice { int64 number = 14; string word = 15; }
  optional group Legacy = 16 { optional int32 value = 17; }
  required int32 needed = 18;
}
)";
const char* const kGps =
    "syntax = \"proto3\"; message gps { double latitude = 1; double longitude = 2; double altitude = 3;}";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_observer_decoders";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    const QByteArray value(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    using namespace ObserverDecoders;
    switch (data[0] % 8) {
    case 0:
        binary(value);
        break;
    case 1:
        text(value);
        break;
    case 2:
        zmsg(value);
        break;
    case 3:
        protobuf(value, QString(), QString::fromLatin1(kDescription), QStringLiteral("fuzz.All"));
        break;
    case 4:
        protobuf(value, QString(), QString::fromLatin1(kGps), QStringLiteral("gps"));
        break;
    case 5:
        ProtobufWrapper::decodeUnknownMessage(value.constData(), size_t(value.size()));
        break;
    case 6: {
        const qsizetype end = value.indexOf('\0');
        const QString description = QString::fromUtf8(value.left(end < 0 ? value.size() : end));
        const QByteArray message = end < 0 ? QByteArray() : value.mid(end + 1);
        protobuf(message, QString(), description, QStringLiteral("M"));
        break;
    }
    default:
        formatted(QString::fromUtf8(value), (data[0] & 8) ? TextFormat::Json : TextFormat::Xml);
        break;
    }
    return 0;
}
