// The CQL native protocol, version 4: frames, the protocol's notations, column types and the values
// of the types the storage layer uses. Everything is checked against the bytes actually present: a
// malformed reply gives a CqlProtocolError, never a read out of bounds.
#pragma once

#include "storage.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ombstorage::cql {

// A reply that breaks the protocol: the connection's state is unknown, it is dropped (an outage).
class CqlProtocolError : public StorageError
{
public:
    explicit CqlProtocolError(const std::string &what) : StorageError(what, Cause::Outage) {}
};

constexpr uint8_t requestVersion = 0x04;
constexpr uint8_t responseVersion = 0x84;
constexpr size_t headerSize = 9;
constexpr uint32_t maxFrameLength = 256u * 1024 * 1024;

enum Opcode : uint8_t {
    Error = 0x00, Startup = 0x01, Ready = 0x02, Authenticate = 0x03, Options = 0x05, Supported = 0x06,
    Query = 0x07, ResultOp = 0x08, Prepare = 0x09, Execute = 0x0A, Register = 0x0B, Event = 0x0C,
    Batch = 0x0D, AuthChallenge = 0x0E, AuthResponse = 0x0F, AuthSuccess = 0x10,
};
const char *opcodeName(uint8_t opcode);

enum FrameFlag : uint8_t { Compression = 0x01, Tracing = 0x02, CustomPayload = 0x04, Warning = 0x08 };

enum ResultKind : int32_t { Void = 1, Rows = 2, SetKeyspace = 3, Prepared = 4, SchemaChange = 5 };

enum QueryFlag : uint8_t { Values = 0x01, SkipMetadata = 0x02, PageSize = 0x04, WithPagingState = 0x08 };

enum ErrorCode : int32_t {
    ServerError = 0x0000, ProtocolError = 0x000A, BadCredentials = 0x0100, Unavailable = 0x1000,
    Overloaded = 0x1001, IsBootstrapping = 0x1002, TruncateError = 0x1003, WriteTimeout = 0x1100,
    ReadTimeout = 0x1200, ReadFailure = 0x1300, FunctionFailure = 0x1400, WriteFailure = 0x1500,
    SyntaxError = 0x2000, Unauthorized = 0x2100, Invalid = 0x2200, ConfigError = 0x2300,
    AlreadyExists = 0x2400, Unprepared = 0x2500,
};

struct Header
{
    uint8_t version = 0;
    uint8_t flags = 0;
    int16_t stream = 0;
    uint8_t opcode = 0;
    uint32_t length = 0;
};
// The header of a response; CqlProtocolError when it is not a version 4 response or its length is
// beyond the protocol's limit.
Header parseHeader(const uint8_t *bytes);
// A whole request frame.
std::string requestFrame(int16_t stream, uint8_t opcode, std::string_view body);

// Writes the protocol's notations, big-endian.
class Writer
{
public:
    void byte(uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    void shortInt(uint16_t v);
    void intValue(int32_t v);
    void longValue(int64_t v);
    void string(std::string_view v);        // [string]
    void longString(std::string_view v);    // [long string]
    void bytes(std::string_view v);         // [bytes] (not null)
    void nullValue() { intValue(-1); }
    void shortBytes(std::string_view v);    // [short bytes]
    void stringMap(const std::map<std::string, std::string> &map);
    void raw(std::string_view v) { m_out.append(v); }
    const std::string &data() const { return m_out; }

private:
    std::string m_out;
};

// Reads the protocol's notations from a body; every read checks the bytes left.
class Reader
{
public:
    explicit Reader(std::string_view body, const char *what = "reply") : m_data(body), m_what(what) {}
    uint8_t byte();
    uint16_t shortInt();
    int32_t intValue();
    int64_t longValue();
    std::string string();
    std::string longString();
    // [bytes]: false for null (negative length).
    bool bytes(std::string_view &out);
    std::string shortBytes();
    std::vector<std::string> stringList();
    std::map<std::string, std::vector<std::string>> stringMultimap();
    void skip(size_t count);
    size_t left() const { return m_data.size() - m_pos; }

private:
    std::string_view take(size_t count);
    std::string_view m_data;
    size_t m_pos = 0;
    const char *m_what;
};

// A column type ([option]); collections and tuples hold their element types.
struct Type
{
    uint16_t id = 0;
    std::string custom;            // class name of a custom type
    std::vector<Type> elements;
};
enum TypeId : uint16_t {
    Custom = 0x0000, Ascii = 0x0001, BigInt = 0x0002, BlobType = 0x0003, Boolean = 0x0004, Counter = 0x0005,
    Decimal = 0x0006, Double = 0x0007, Float = 0x0008, Int = 0x0009, Timestamp = 0x000B, UuidType = 0x000C,
    Varchar = 0x000D, Varint = 0x000E, TimeUuidType = 0x000F, Inet = 0x0010, DateType = 0x0011,
    TimeType = 0x0012, SmallInt = 0x0013, TinyInt = 0x0014, List = 0x0020, Map = 0x0021, Set = 0x0022,
    Udt = 0x0030, Tuple = 0x0031,
};
Type readType(Reader &reader, int depth = 0);
std::string typeName(const Type &type);

// A value as it travels for a column of a given type; StorageError when the value does not fit it.
std::string encodeValue(const Value &value, const Type &type);
// A value read from a cell of a given type. Types without a counterpart among the storage layer's
// values (collections, decimals, addresses...) come back as their raw bytes, in a Blob.
Value decodeValue(std::string_view bytes, const Type &type);
// The value's own type when nothing else is known of the column.
Type naturalType(const Value &value);

struct ColumnSpec
{
    std::string name;
    Type type;
};

// The metadata of a Rows result (also the result metadata of a Prepared result).
struct RowsMetadata
{
    int32_t flags = 0;
    int32_t columnCount = 0;
    bool hasPagingState = false;
    std::string pagingState;
    std::vector<ColumnSpec> columns;
};
RowsMetadata readRowsMetadata(Reader &reader);

// A RESULT body.
struct ResultBody
{
    int32_t kind = 0;
    RowsMetadata metadata;                 // Rows
    std::vector<std::vector<Value>> rows;  // Rows
    std::string keyspace;                  // Set_keyspace
    std::string preparedId;                // Prepared
    std::vector<ColumnSpec> bindMarkers;   // Prepared
};
ResultBody readResult(Reader &reader);

// An ERROR body: its code, the server's message and, for Unprepared, the statement id.
struct ErrorBody
{
    int32_t code = 0;
    std::string message;
    std::string unpreparedId;
};
ErrorBody readError(Reader &reader);
const char *errorName(int32_t code);

// Skips what the response flags put before the message (tracing id, warnings, custom payload) and
// returns the warnings.
std::vector<std::string> skipResponsePrefixes(Reader &reader, uint8_t flags);

// Consistency codes of the protocol.
uint16_t consistencyCode(Consistency consistency);

} // namespace ombstorage::cql
