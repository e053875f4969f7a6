// The protocol's value encodings and the decoding of replies, byte for byte.
#include "cql_protocol.h"

#include <gtest/gtest.h>

using namespace ombstorage;
using namespace ombstorage::cql;

namespace {

std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string unhex(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    return out;
}

Type type(uint16_t id) { return Type{id, {}, {}}; }

} // namespace

TEST(CqlValuesTest, ValuesEncodeForTheirColumnsAndReadBack)
{
    struct Case
    {
        Value value;
        uint16_t type;
        const char *bytes;
    };
    const Case cases[] = {
        {int8_t(-2), TinyInt, "fe"},
        {int8_t(5), Int, "00000005"},                // widened to the column
        {int32_t(-129), SmallInt, "ff7f"},
        {int32_t(7), BigInt, "0000000000000007"},
        {int64_t(1700000000000), Timestamp, "0000018bcfe56800"},
        {int64_t(-1), Int, "ffffffff"},
        {1.5, Double, "3ff8000000000000"},
        {1.5, Float, "3fc00000"},
        {true, Boolean, "01"},
        {false, Boolean, "00"},
        {std::string("h\xc3\xa9"), Varchar, "68c3a9"},
        {Blob{0, 0xff}, BlobType, "00ff"},
        {*Uuid::parse("04afc000-833b-11ee-8000-0123456789ab"), TimeUuidType, "04afc000833b11ee80000123456789ab"},
        {Date{19844}, DateType, "80004d84"},                       // 2024-05-01
        {Date{0}, DateType, "80000000"},
        {Date{-1}, DateType, "7fffffff"},
        {TimeOfDay{49530500000000}, TimeType, "00002d0c37dba900"},   // 13:45:30.5
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(kindName(kindOf(c.value))) + " as " + typeName(type(c.type)));
        const std::string bytes = encodeValue(c.value, type(c.type));
        EXPECT_EQ(hex(bytes), c.bytes);
        const Value back = decodeValue(bytes, type(c.type));
        if (c.type == Int || c.type == SmallInt || c.type == BigInt || c.type == Timestamp || c.type == Float) {
            EXPECT_EQ(encodeValue(back, type(c.type)), bytes);   // read as the column's own kind
        } else {
            EXPECT_EQ(back, c.value);
        }
    }
}

TEST(CqlValuesTest, ValuesThatDoNotFitTheirColumnAreRefused)
{
    struct Case
    {
        Value value;
        uint16_t type;
        const char *error;
    };
    const Case cases[] = {
        {int32_t(128), TinyInt, "the int value 128 is out of the range of a tinyint column"},
        {int64_t(1) << 31, Int, "out of the range of a int column"},
        {std::string("7"), Int, "a text value cannot be bound to a int column"},
        {int32_t(7), Varchar, "a int value cannot be bound to a text column"},
        {1.0, BigInt, "a double value cannot be bound to a bigint column"},
        {Blob{1}, Varchar, "a blob value cannot be bound to a text column"},
        {Date{1}, TimeType, "a date value cannot be bound to a time column"},
        {true, Map, "a boolean value cannot be bound to a map column"},
    };
    for (const Case &c : cases) {
        try {
            encodeValue(c.value, type(c.type));
            ADD_FAILURE() << c.error << ": no error";
        } catch (const StorageError &e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(CqlFramesTest, RequestsAndRepliesAsTheProtocolLaysThemOut)
{
    // STARTUP of a session, as the protocol's own walk-through gives it.
    Writer startup;
    startup.stringMap({{"CQL_VERSION", "3.0.0"}});
    EXPECT_EQ(hex(requestFrame(0, Startup, startup.data())),
              "040000000100000016" "0001000b43514c5f56455253494f4e0005332e302e30");

    // A Rows result with a paging state, a warning before it, a null and a map cell.
    const std::string body = unhex("0001000b4c61726765206261746368"   // warnings: one
                                   "00000002" "00000003" "00000003" "00000002" "5031"  // rows, flags, 3 columns, state
                                   "00026b73" "000174"                                    // global spec ks.t
                                   "00016100090001620021000d0004" "0001630003"          // a int, b map<text,boolean>, c blob
                                   "00000002"                                             // 2 rows
                                   "0000000400000007" "ffffffff" "00000000"
                                   "00000004fffffff9" "00000000" "ffffffff");
    Reader r(body);
    const auto warnings = skipResponsePrefixes(r, Warning);
    EXPECT_EQ(warnings, std::vector<std::string>{"Large batch"});
    ResultBody result = readResult(r);
    EXPECT_EQ(result.kind, Rows);
    EXPECT_TRUE(result.metadata.hasPagingState);
    EXPECT_EQ(result.metadata.pagingState, "P1");
    ASSERT_EQ(result.metadata.columns.size(), 3u);
    EXPECT_EQ(result.metadata.columns[1].type.elements.size(), 2u);
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0][0], Value(int32_t(7)));
    EXPECT_EQ(result.rows[0][1], Value());
    EXPECT_EQ(result.rows[0][2], Value(Blob{}));       // an empty blob is not null
    EXPECT_EQ(result.rows[1][0], Value(int32_t(-7)));
    EXPECT_EQ(result.rows[1][1], Value());             // an empty map reads as null
    EXPECT_EQ(result.rows[1][2], Value());

    // Every prefix of that body is refused cleanly.
    for (size_t n = 0; n < body.size(); ++n) {
        Reader cut(std::string_view(body).substr(0, n));
        EXPECT_THROW({
            skipResponsePrefixes(cut, Warning);
            readResult(cut);
        }, CqlProtocolError) << n;
    }

    // Counts the body cannot hold are refused before anything is reserved for them.
    const char *impossible[] = {
        "00000002" "00000004" "00000000" "7fffffff",             // rows without columns
        "00000002" "00000004" "00000001" "7fffffff",             // rows beyond the body
        "00000002" "00000001" "7fffffff" "00026b73" "000174",   // columns beyond the body
        "00000004" "0000" "00000000" "7fffffff" "00000000",       // bind markers beyond the body
    };
    for (const char *bytes : impossible) {
        const std::string cut = unhex(bytes);
        Reader reader(cut);
        EXPECT_THROW(readResult(reader), CqlProtocolError) << bytes;
    }

    // An Unprepared error carries the statement's id.
    Reader e(unhex("00002500" "0003616263" "0002aa01"));
    const ErrorBody error = readError(e);
    EXPECT_EQ(error.code, Unprepared);
    EXPECT_EQ(error.message, "abc");
    EXPECT_EQ(error.unpreparedId, std::string("\xaa\x01"));
}
