// The CQL native protocol, version 4: notations, types and values (see cql_protocol.h).
#include "cql_protocol.h"

#include <cstring>
#include <limits>

namespace ombstorage::cql {
namespace {

// Limit on the depth argument of readType. The nesting is dictated by the bytes received, so
// without a bound a crafted or damaged type description could exhaust the stack.
constexpr int maxTypeDepth = 16;
// CQL sends a date as an unsigned day count with 1970-01-01 in the middle of the range. Adding
// this offset turns day 0 into 0x80000000 and day -1 into 0x7FFFFFFF; decoding subtracts it again.
// It is 64 bits wide so that neither step overflows.
constexpr int64_t dateEpoch = int64_t(1) << 31;

// Used for bytes received that break the protocol. Values supplied by the caller that cannot be
// encoded throw StorageError instead. It never returns, so code after a failed check may rely on
// the checked condition.
[[noreturn]] void malformed(const char *what, const std::string &detail)
{
    throw CqlProtocolError(std::string("malformed ") + what + " from the server: " + detail);
}

// Reads sizeof(T) bytes, most significant first, whatever the host's byte order: 01 02 gives 258.
// The caller must have checked that the bytes exist. The shifting is done on the unsigned type,
// and the sign reappears only in the final cast.
template <typename T> T readBig(const uint8_t *p)
{
    std::make_unsigned_t<T> v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<std::make_unsigned_t<T>>((v << 8) | p[i]);
    return static_cast<T>(v);
}

// The inverse of readBig. The string is filled from its last byte backwards, taking the lowest
// byte each time, so the int32_t 258 becomes 00 00 01 02. The result is as long as T, so the
// argument's type decides the width on the wire.
template <typename T> std::string bigEndian(T value)
{
    std::string out(sizeof(T), '\0');
    auto v = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = sizeof(T); i-- > 0;) {
        out[i] = static_cast<char>(v & 0xff);
        v = static_cast<std::make_unsigned_t<T>>(v >> 8);
    }
    return out;
}

// Gives the characters as unsigned bytes, so that 0xFF enters the shifts of readBig as 255 and not
// as -1.
const uint8_t *bytesOf(std::string_view v) { return reinterpret_cast<const uint8_t *>(v.data()); }

} // namespace

const char *opcodeName(uint8_t opcode)
{
    // The opcode is the index into this table. The "opcode 4" entry holds the place of a number
    // without a name, so that OPTIONS stays at 5; removing it would shift every later name.
    static constexpr const char *names[] = {"ERROR", "STARTUP", "READY", "AUTHENTICATE", "opcode 4", "OPTIONS",
                                            "SUPPORTED", "QUERY", "RESULT", "PREPARE", "EXECUTE", "REGISTER",
                                            "EVENT", "BATCH", "AUTH_CHALLENGE", "AUTH_RESPONSE", "AUTH_SUCCESS"};
    return opcode < std::size(names) ? names[opcode] : "an unknown opcode";
}

// Reads the fixed nine bytes of a frame header: version, flags, two bytes of stream, opcode and
// four of body length. The caller must supply all nine, as no size is passed in.
Header parseHeader(const uint8_t *bytes)
{
    Header h;
    h.version = bytes[0];
    h.flags = bytes[1];
    h.stream = readBig<int16_t>(bytes + 2);
    h.opcode = bytes[4];
    // Read as unsigned, so a length with its top bit set becomes a very large number and fails the
    // limit below instead of passing as negative.
    h.length = readBig<uint32_t>(bytes + 5);
    if (h.length > maxFrameLength)
        malformed("frame", "a body of " + std::to_string(h.length) + " bytes is beyond the protocol's limit of 256 MB");
    return h;
}

// Puts the nine header bytes before the body, in the order parseHeader reads them, with no flags
// set. A body of 5 bytes gives a frame of 14. The length is taken from the body, so the body must
// be complete before this is called.
std::string requestFrame(int16_t stream, uint8_t opcode, std::string_view body)
{
    Writer w;
    w.byte(requestVersion);
    w.byte(0);
    w.shortInt(static_cast<uint16_t>(stream));
    w.byte(opcode);
    w.intValue(static_cast<int32_t>(body.size()));
    w.raw(body);
    return w.data();
}

void Writer::shortInt(uint16_t v) { m_out += bigEndian(v); }
void Writer::intValue(int32_t v) { m_out += bigEndian(v); }
void Writer::longValue(int64_t v) { m_out += bigEndian(v); }

void Writer::string(std::string_view v)
{
    // The length prefix has two bytes, so 65535 is the longest text it can describe. A longer one
    // is refused before anything is appended, which leaves the output as it was.
    if (v.size() > 0xffff)
        throw StorageError("a text of " + std::to_string(v.size()) + " bytes is too long for the protocol's [string]");
    shortInt(static_cast<uint16_t>(v.size()));
    m_out.append(v);
}

void Writer::longString(std::string_view v)
{
    if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw StorageError("a statement text too long for the protocol");
    intValue(static_cast<int32_t>(v.size()));
    m_out.append(v);
}

// Writes a four-byte length and then the bytes. An empty view is written with length 0, which
// Reader::bytes reports as a present but empty value. Null needs a negative length, which this
// method never writes.
void Writer::bytes(std::string_view v)
{
    if (v.size() > maxFrameLength)
        throw StorageError("a value of " + std::to_string(v.size()) + " bytes is beyond the protocol's limit of 256 MB");
    intValue(static_cast<int32_t>(v.size()));
    m_out.append(v);
}

void Writer::shortBytes(std::string_view v)
{
    if (v.size() > 0xffff)
        throw StorageError("a prepared statement id too long for the protocol");
    shortInt(static_cast<uint16_t>(v.size()));
    m_out.append(v);
}

void Writer::stringMap(const std::map<std::string, std::string> &map)
{
    // The entry count comes first, because the reader has no end mark to look for; each entry then
    // follows as two [string]s, in key order.
    shortInt(static_cast<uint16_t>(map.size()));
    for (const auto &[key, value] : map) {
        string(key);
        string(value);
    }
}

// Every read of the Reader passes through here, so this one check keeps them all inside the body.
// On failure the position has not moved. The view returned points into the reader's data and is
// valid only as long as that data is.
std::string_view Reader::take(size_t count)
{
    if (count > left())
        malformed(m_what, "it ends " + std::to_string(count - left()) + " bytes too early");
    std::string_view out = m_data.substr(m_pos, count);
    m_pos += count;
    return out;
}

uint8_t Reader::byte() { return bytesOf(take(1))[0]; }
uint16_t Reader::shortInt() { return readBig<uint16_t>(bytesOf(take(2))); }
int32_t Reader::intValue() { return readBig<int32_t>(bytesOf(take(4))); }
int64_t Reader::longValue() { return readBig<int64_t>(bytesOf(take(8))); }
std::string Reader::string() { return std::string(take(shortInt())); }

std::string Reader::longString()
{
    const int32_t n = intValue();
    // Must come before the cast to size_t, which would turn -1 into a huge count.
    if (n < 0)
        malformed(m_what, "a text of negative length");
    return std::string(take(static_cast<size_t>(n)));
}

// Returns false for a null, sent as a negative length with no bytes after it, and true otherwise.
// A length of 0 gives true with an empty view, so callers must use the return value, not the
// view's emptiness, to recognise null.
bool Reader::bytes(std::string_view &out)
{
    const int32_t n = intValue();
    if (n < 0) {
        out = {};
        return false;
    }
    out = take(static_cast<size_t>(n));
    return true;
}

std::string Reader::shortBytes() { return std::string(take(shortInt())); }

std::vector<std::string> Reader::stringList()
{
    const uint16_t n = shortInt();
    std::vector<std::string> out;
    for (uint16_t i = 0; i < n; ++i)
        out.push_back(string());
    return out;
}

std::map<std::string, std::vector<std::string>> Reader::stringMultimap()
{
    const uint16_t n = shortInt();
    std::map<std::string, std::vector<std::string>> out;
    for (uint16_t i = 0; i < n; ++i) {
        // The key is read in its own statement because it comes first in the body, and both reads
        // advance the same reader. If a key occurs twice, its later list replaces the earlier one.
        std::string key = string();
        out[key] = stringList();
    }
    return out;
}

void Reader::skip(size_t count) { take(count); }

// Reads a type id and whatever description follows it, calling itself for element types at depth +
// 1. Depth 16 is still read and 17 is refused. The reader ends exactly behind the type, which the
// column loops need to find the next column.
Type readType(Reader &reader, int depth)
{
    if (depth > maxTypeDepth)
        malformed("column type", "types nested more than " + std::to_string(maxTypeDepth) + " deep");
    Type t;
    t.id = reader.shortInt();
    switch (t.id) {
    case Custom:
        t.custom = reader.string();
        break;
    case List:
    case Set:
        t.elements.push_back(readType(reader, depth + 1));
        break;
    // The key type comes first and the value type second, so elements[0] is the key and
    // elements[1] the value.
    case Map:
        t.elements.push_back(readType(reader, depth + 1));
        t.elements.push_back(readType(reader, depth + 1));
        break;
    // Names are read only to move past them. The field types are kept in declaration order,
    // without the field names.
    case Udt: {
        reader.string();   // keyspace
        reader.string();   // type name
        const uint16_t n = reader.shortInt();
        for (uint16_t i = 0; i < n; ++i) {
            reader.string();
            t.elements.push_back(readType(reader, depth + 1));
        }
        break;
    }
    case Tuple: {
        const uint16_t n = reader.shortInt();
        for (uint16_t i = 0; i < n; ++i)
            t.elements.push_back(readType(reader, depth + 1));
        break;
    }
    case Ascii: case BigInt: case BlobType: case Boolean: case Counter: case Decimal: case Double: case Float:
    case Int: case Timestamp: case UuidType: case Varchar: case Varint: case TimeUuidType: case Inet:
    case DateType: case TimeType: case SmallInt: case TinyInt:
        break;
    default:
        // An unknown id cannot be skipped: it may have a description of unknown length behind it,
        // and everything read afterwards would be out of step.
        malformed("column type", "unknown type id " + std::to_string(t.id));
    }
    return t;
}

std::string typeName(const Type &type)
{
    switch (type.id) {
    case Custom: return "custom type " + type.custom;
    case Ascii: return "ascii";
    case BigInt: return "bigint";
    case BlobType: return "blob";
    case Boolean: return "boolean";
    case Counter: return "counter";
    case Decimal: return "decimal";
    case Double: return "double";
    case Float: return "float";
    case Int: return "int";
    case Timestamp: return "timestamp";
    case UuidType: return "uuid";
    case Varchar: return "text";
    case Varint: return "varint";
    case TimeUuidType: return "timeuuid";
    case Inet: return "inet";
    case DateType: return "date";
    case TimeType: return "time";
    case SmallInt: return "smallint";
    case TinyInt: return "tinyint";
    case List: return "list";
    case Map: return "map";
    case Set: return "set";
    case Udt: return "user type";
    case Tuple: return "tuple";
    }
    return "type " + std::to_string(type.id);
}

namespace {

// An integer value for an integer column, checked against the column's range.
std::string encodeInteger(int64_t v, const Type &type, const char *kind)
{
    // Both bounds are inclusive: for a tinyint column 127 passes and 128 throws. Checking before
    // the narrowing casts below keeps a large number from being stored as a different one.
    auto fits = [&](int64_t low, int64_t high) {
        if (v < low || v > high)
            throw StorageError("the " + std::string(kind) + " value " + std::to_string(v) + " is out of the range of a "
                               + typeName(type) + " column");
    };
    // The column decides the width, not the C++ type of the value. An int8_t 5 bound to a bigint
    // takes eight bytes, and an int64_t 5 bound to a smallint takes two. The 64-bit columns need
    // no range check because v already has their range.
    switch (type.id) {
    case TinyInt:
        fits(INT8_MIN, INT8_MAX);
        return bigEndian(static_cast<int8_t>(v));
    case SmallInt:
        fits(INT16_MIN, INT16_MAX);
        return bigEndian(static_cast<int16_t>(v));
    case Int:
        fits(INT32_MIN, INT32_MAX);
        return bigEndian(static_cast<int32_t>(v));
    case BigInt:
    case Counter:
    case Timestamp:
        return bigEndian(v);
    default:
        throw StorageError(std::string("a ") + kind + " value cannot be bound to a " + typeName(type) + " column");
    }
}

} // namespace

// Turns a value into the bytes of a cell, without the length prefix. The column's type must match
// the kind of value; only integers and doubles adapt to several column types. Null gives an empty
// string for any column, and so does an empty text or blob, so a caller that must send a real null
// has to look at the value itself.
std::string encodeValue(const Value &value, const Type &type)
{
    // Always throws, but is declared to return a string so that it can stand as one branch of the
    // conditional expressions below.
    auto refuse = [&]() -> std::string {
        throw StorageError(std::string("a ") + kindName(kindOf(value)) + " value cannot be bound to a " + typeName(type)
                           + " column");
    };
    return std::visit(
        [&](const auto &v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
                return encodeInteger(v, type, kindName(kindOf(value)));
            } else if constexpr (std::is_same_v<T, double>) {
                if (type.id == Double) {
                    uint64_t bits;
                    // Copies the bit pattern, since a cast would convert the number: 1.0 has to go
                    // out as 3F F0 followed by six zero bytes.
                    std::memcpy(&bits, &v, 8);
                    return bigEndian(bits);
                }
                if (type.id == Float) {
                    // Narrowing to float can lose precision, so a double such as 0.1 does not come
                    // back from a float column exactly as it was bound.
                    const float f = static_cast<float>(v);
                    uint32_t bits;
                    std::memcpy(&bits, &f, 4);
                    return bigEndian(bits);
                }
                return refuse();
            } else if constexpr (std::is_same_v<T, bool>) {
                return type.id == Boolean ? std::string(1, v ? '\1' : '\0') : refuse();
            } else if constexpr (std::is_same_v<T, std::string>) {
                return type.id == Varchar || type.id == Ascii ? v : refuse();
            } else if constexpr (std::is_same_v<T, Blob>) {
                return type.id == BlobType ? std::string(v.begin(), v.end()) : refuse();
            } else if constexpr (std::is_same_v<T, Uuid>) {
                return type.id == UuidType || type.id == TimeUuidType ? std::string(v.bytes.begin(), v.bytes.end())
                                                                      : refuse();
            } else if constexpr (std::is_same_v<T, Date>) {
                return type.id == DateType ? bigEndian(static_cast<uint32_t>(v.days + dateEpoch)) : refuse();
            } else {
                // Makes the build fail when Value gains an alternative that has no branch here,
                // instead of encoding it as a time.
                static_assert(std::is_same_v<T, TimeOfDay>);
                return type.id == TimeType ? bigEndian(v.nanoseconds) : refuse();
            }
        },
        value);
}

// Picks a column type from the value alone, for use where no column type is at hand. Every integer
// gets the type of its own width, null gets blob, and a Uuid gets timeuuid.
Type naturalType(const Value &value)
{
    // Indexed by the position of the alternative within Value, so the order must follow the
    // variant's declaration. Reordering the variant without this table would assign wrong types
    // silently.
    static constexpr uint16_t ids[] = {BlobType, TinyInt, Int, BigInt, Double, Boolean, Varchar, BlobType,
                                       TimeUuidType, DateType, TimeType};
    return Type{ids[value.index()], {}, {}};
}

// The inverse of encodeValue for a cell that is not null; callers handle null cells before
// calling. It yields only the kinds Value has, so a smallint comes back as int32_t and a float as
// double. Types without a case here, such as lists, decimals and inet, are returned as their raw
// bytes in a Blob.
Value decodeValue(std::string_view bytes, const Type &type)
{
    const uint8_t *p = bytesOf(bytes);
    // Requires the exact size, and must run before p is read: the cell is a view into a larger
    // body, so reading past its end would take bytes of the next cell.
    auto sized = [&](size_t size) {
        if (bytes.size() != size)
            malformed("cell", "a " + typeName(type) + " of " + std::to_string(bytes.size()) + " bytes");
    };
    if (type.id != Varchar && type.id != Ascii && type.id != BlobType && bytes.empty())
        return {};   // an empty value of a fixed-size type reads as null
    switch (type.id) {
    case Ascii:
    case Varchar:
        return std::string(bytes);
    case BigInt:
    case Counter:
    case Timestamp:
        sized(8);
        return readBig<int64_t>(p);
    case Int:
        sized(4);
        return readBig<int32_t>(p);
    case SmallInt:
        sized(2);
        return static_cast<int32_t>(readBig<int16_t>(p));
    case TinyInt:
        sized(1);
        return static_cast<int8_t>(p[0]);
    case Double: {
        sized(8);
        const uint64_t bits = readBig<uint64_t>(p);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    case Float: {
        sized(4);
        const uint32_t bits = readBig<uint32_t>(p);
        float f;
        std::memcpy(&f, &bits, 4);
        return static_cast<double>(f);
    }
    case Boolean:
        sized(1);
        return p[0] != 0;
    case UuidType:
    case TimeUuidType: {
        sized(16);
        Uuid u;
        std::memcpy(u.bytes.data(), p, 16);
        return u;
    }
    case DateType:
        sized(4);
        // The wire value is unsigned, so it is widened to 64 bits before the offset is taken off;
        // 0x7FFFFFFF then gives day -1.
        return Date{static_cast<int32_t>(static_cast<int64_t>(readBig<uint32_t>(p)) - dateEpoch)};
    case TimeType:
        sized(8);
        return TimeOfDay{readBig<int64_t>(p)};
    default:
        return Blob(bytes.begin(), bytes.end());
    }
}

// Reads the description of a result's columns. The flags decide which parts are present, and the
// parts must be read in this order. It serves both a rows result and the tail of a prepared
// result.
RowsMetadata readRowsMetadata(Reader &reader)
{
    RowsMetadata m;
    m.flags = reader.intValue();
    m.columnCount = reader.intValue();
    if (m.columnCount < 0)
        malformed("result", "a negative column count");
    // The paging state stands before the column descriptions and is present even when those are
    // left out, so it has to be read before the early return below. It is copied, because the view
    // refers to the reader's data.
    if (m.flags & 0x0002) {
        std::string_view state;
        m.hasPagingState = reader.bytes(state);
        m.pagingState = std::string(state);
    }
    // The server left out the column descriptions. columnCount is still set while columns stays
    // empty, so code that walks the cells must count with columnCount.
    if (m.flags & 0x0004)
        return m;
    // When set, one keyspace and table name pair stands before all columns; otherwise each column
    // carries its own pair. Both forms are read and discarded.
    const bool global = m.flags & 0x0001;
    if (global) {
        reader.string();
        reader.string();
    }
    // Each column spec takes at least 4 bytes: refuse a count the body cannot hold before reserving.
    if (static_cast<size_t>(m.columnCount) > reader.left() / 4)
        malformed("result", std::to_string(m.columnCount) + " columns in a body of " + std::to_string(reader.left()) + " bytes");
    m.columns.reserve(static_cast<size_t>(m.columnCount));
    for (int32_t i = 0; i < m.columnCount; ++i) {
        if (!global) {
            reader.string();
            reader.string();
        }
        ColumnSpec c;
        c.name = reader.string();
        c.type = readType(reader);
        m.columns.push_back(std::move(c));
    }
    return m;
}

// Reads the body of a RESULT message; the kind at its start decides which members of the returned
// body are filled. Any prefixes announced by the frame's flags must already have been consumed
// with skipResponsePrefixes.
ResultBody readResult(Reader &reader)
{
    ResultBody r;
    r.kind = reader.intValue();
    switch (r.kind) {
    case Void:
        break;
    case Rows: {
        r.metadata = readRowsMetadata(reader);
        const int32_t rowCount = reader.intValue();
        if (rowCount < 0)
            malformed("result", "a negative row count");
        const size_t columns = static_cast<size_t>(r.metadata.columnCount);
        // A row has at least one column; every cell takes at least its 4-byte length.
        if (columns == 0 && rowCount > 0)
            malformed("result", std::to_string(rowCount) + " rows without columns");
        // Dividing avoids the overflow that rowCount * columns * 4 could reach. With 100 bytes
        // left and 3 columns, at most 100 / 4 / 3 = 8 rows are accepted. The check comes before
        // reserve, so a false count cannot cause a huge allocation.
        if (columns > 0 && static_cast<size_t>(rowCount) > reader.left() / 4 / columns)
            malformed("result", std::to_string(rowCount) + " rows of " + std::to_string(columns) + " columns in a body of "
                                    + std::to_string(reader.left()) + " bytes");
        // Stands in for the column type when the server sent no descriptions; such cells come back
        // as undecoded Blobs.
        static const Type raw{BlobType, {}, {}};
        r.rows.reserve(static_cast<size_t>(rowCount));
        for (int32_t i = 0; i < rowCount; ++i) {
            std::vector<Value> row;
            row.reserve(columns);
            for (size_t c = 0; c < columns; ++c) {
                std::string_view cell;
                if (!reader.bytes(cell))
                    row.emplace_back();
                else
                    row.push_back(decodeValue(cell, c < r.metadata.columns.size() ? r.metadata.columns[c].type : raw));
            }
            r.rows.push_back(std::move(row));
        }
        break;
    }
    case SetKeyspace:
        r.keyspace = reader.string();
        break;
    case Prepared: {
        r.preparedId = reader.shortBytes();
        const int32_t flags = reader.intValue();
        const int32_t count = reader.intValue();
        const int32_t pkCount = reader.intValue();
        // A marker takes at least 4 bytes, two for its name's length and two for its type id, and
        // a partition key index takes 2. The sign tests come first, as the casts would hide a
        // negative count.
        if (count < 0 || pkCount < 0 || static_cast<size_t>(count) > reader.left() / 4
            || static_cast<size_t>(pkCount) > reader.left() / 2)
            malformed("prepared result", "impossible bind marker counts");
        // The partition key indexes, two bytes each, lie between the counts and the marker
        // descriptions, so they must be passed over even though they are not used.
        reader.skip(2 * static_cast<size_t>(pkCount));
        const bool global = flags & 0x0001;
        if (global) {
            reader.string();
            reader.string();
        }
        for (int32_t i = 0; i < count; ++i) {
            if (!global) {
                reader.string();
                reader.string();
            }
            ColumnSpec c;
            c.name = reader.string();
            c.type = readType(reader);
            r.bindMarkers.push_back(std::move(c));
        }
        // This second description concerns the columns the statement will return, whereas
        // bindMarkers concerns the values to be bound to it. It follows the markers in the body
        // and has its own flags.
        r.metadata = readRowsMetadata(reader);
        break;
    }
    case SchemaChange:
        reader.string();   // change type
        reader.string();   // target
        break;             // the options that follow are not needed
    default:
        malformed("result", "unknown result kind " + std::to_string(r.kind));
    }
    return r;
}

// Code and message are common to all errors. Some codes carry further fields, of which only the
// statement id of Unprepared is read; the rest stay unread in the reader.
ErrorBody readError(Reader &reader)
{
    ErrorBody e;
    e.code = reader.intValue();
    e.message = reader.string();
    if (e.code == Unprepared)
        e.unpreparedId = reader.shortBytes();
    return e;
}

const char *errorName(int32_t code)
{
    switch (code) {
    case ServerError: return "server error";
    case ProtocolError: return "protocol error";
    case BadCredentials: return "bad credentials";
    case Unavailable: return "unavailable";
    case Overloaded: return "overloaded";
    case IsBootstrapping: return "bootstrapping";
    case TruncateError: return "truncate error";
    case WriteTimeout: return "write timeout";
    case ReadTimeout: return "read timeout";
    case ReadFailure: return "read failure";
    case FunctionFailure: return "function failure";
    case WriteFailure: return "write failure";
    case SyntaxError: return "syntax error";
    case Unauthorized: return "unauthorized";
    case Invalid: return "invalid query";
    case ConfigError: return "configuration error";
    case AlreadyExists: return "already exists";
    case Unprepared: return "unprepared";
    }
    return "error";
}

// Moves the reader past the optional parts that precede a response body, in the order the protocol
// fixes: tracing id, warnings, custom payload. Reading the body without this would take those
// bytes for its first fields. Only the warnings are kept.
std::vector<std::string> skipResponsePrefixes(Reader &reader, uint8_t flags)
{
    std::vector<std::string> warnings;
    if (flags & Tracing)
        reader.skip(16);
    if (flags & Warning)
        warnings = reader.stringList();
    if (flags & CustomPayload) {
        const uint16_t n = reader.shortInt();
        for (uint16_t i = 0; i < n; ++i) {
            reader.string();
            std::string_view ignored;
            // The result is ignored on purpose: a null payload value has only its length, and
            // bytes() advances correctly in both cases.
            reader.bytes(ignored);
        }
    }
    return warnings;
}

// Apart from Default, the enumerator's own number is sent, so the values of Consistency must be
// the protocol's codes.
uint16_t consistencyCode(Consistency consistency)
{
    // The default is LOCAL_ONE, as in the common drivers.
    return consistency == Consistency::Default ? 0x000A : static_cast<uint16_t>(consistency);
}

} // namespace ombstorage::cql
