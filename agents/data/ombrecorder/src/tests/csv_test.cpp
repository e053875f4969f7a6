// The CSV form of records: value encoding and decoding, hexadecimal, fields and lines (line ends
// and semicolons inside double quotes), the dating of lines by their uuid, exported value fields.
#include "csv.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ombrecorder;
using ombstorage::Blob;
using ombstorage::Uuid;

namespace {

TEST(RecordCsv, ValuesAreEncodedAndDecodedBack)
{
    const struct
    {
        // A semicolon, a double quote, a line feed or a carriage return makes the encoder wrap the
        // text in quotes and double the quotes inside: a "b" c has 7 characters and becomes 11,
        // two more for the doubled quotes and two for the outer pair.
        std::string text, encoded;
    } cases[] = {
        {"", ""},
        {"Simple test", "Simple test"},
        {"\"quoted\"", "\"\"\"quoted\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"a \"b\" c", "\"a \"\"b\"\" c\""},
        {"x\n\"\"y\"\"", "\"x\n\"\"\"\"y\"\"\"\"\""},
        {"semi;colon;;", "\"semi;colon;;\""},
        {"cr\rlf", "\"cr\rlf\""},
        {"\"starts", "\"\"\"starts\""},
        {"ends\"", "\"ends\"\"\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(csv::encodeValue(c.text), c.encoded) << c.text;
        EXPECT_EQ(csv::decodeValue(csv::encodeValue(c.text)), c.text) << c.text;
    }
    EXPECT_EQ(csv::decodeValue("plain"), "plain");
    // A lone quote is too short to be an enclosing pair, so it decodes to itself.
    EXPECT_EQ(csv::decodeValue("\""), "\"");
}

TEST(RecordCsv, Hexadecimal)
{
    EXPECT_EQ(csv::hexDecode("DEADBEEF"), (Blob{222, 173, 190, 239}));
    EXPECT_EQ(csv::hexDecode("DEADBEE"), (Blob{222, 173, 190}));
    EXPECT_EQ(csv::hexDecode(""), Blob{});
    // Characters that are not hexadecimal digits count as zero instead of failing, so the length
    // still follows the text: four characters, two bytes.
    EXPECT_EQ(csv::hexDecode("ZZZZ"), (Blob{0, 0}));
    const Blob bytes{0, 0x0a, 0xff};
    EXPECT_EQ(csv::hexEncode(bytes.data(), bytes.size()), "000aff");
}

TEST(RecordCsv, FieldsAndLinesKeepQuotedSeparators)
{
    // The fields come back raw, with their quotes on, and still need decodeValue. The empty field
    // between two semicolons is kept, so later fields keep their index.
    const auto f = csv::fields("a;\"b;c\";\"d\ne\";;last;x");
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[1], "\"b;c\"");
    EXPECT_EQ(f[2], "\"d\ne\"");
    EXPECT_EQ(f[3], "");
    EXPECT_EQ(f[5], "x");

    // The quoted line feed at index 8 is skipped, so the first end is the carriage return at 19,
    // and nextLine steps over the CR LF pair to 21. The lone carriage return at 26 also ends a
    // line; the last line has no end, so findEol answers npos.
    const std::string text = "one;\"two\nstill two\"\r\nthree\rfour";
    size_t eol = csv::findEol(text);
    EXPECT_EQ(text.substr(0, eol), "one;\"two\nstill two\"");
    size_t next = csv::nextLine(text, eol);
    eol = csv::findEol(text, next);
    EXPECT_EQ(text.substr(next, eol - next), "three");
    EXPECT_EQ(csv::findEol(text, csv::nextLine(text, eol)), std::string::npos);

    // From a file: the same lines; the last one without its line end is still a line.
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    fputs(text.c_str(), file);
    // Besides going back to the start, the rewind gives the repositioning that C requires between
    // writing to a stream and reading from it.
    rewind(file);
    std::vector<std::string> lines;
    while (auto line = csv::readLine(file))
        lines.push_back(*line);
    fclose(file);
    EXPECT_EQ(lines, (std::vector<std::string>{"one;\"two\nstill two\"", "three", "four"}));
}

TEST(RecordCsv, LinesAreDatedByTheirUuid)
{
    const struct
    {
        const char *uuid;
        int32_t date;   // days since 1970-01-01
        int64_t ms;
    } cases[] = {
        {"f4e148c0-b412-11ee-8ec9-2b8b1bdd84d4", 19738, 7200588},    // 2024-01-16
        {"4f8db0e0-e160-11ee-8b80-ada30f85b793", 19795, 63426286},   // 2024-03-13
    };
    for (const auto &c : cases) {
        // Both uuids are version 1, which carries the creation time; 7200588 ms is 02:00:00.588 of
        // the day.
        const auto d = csv::dayTimeOf(*Uuid::parse(c.uuid));
        EXPECT_EQ(d.date, c.date) << c.uuid;
        EXPECT_EQ(d.timeNs, c.ms * 1000000) << c.uuid;
    }
}

Blob bytesOf(const void *p, size_t n)
{
    const auto *b = static_cast<const uint8_t *>(p);
    return Blob(b, b + n);
}

TEST(RecordCsv, ValueFieldsByKindBothWays)
{
    const int32_t i = 20523191;
    const double d = 0.5;
    const struct
    {
        int kind;
        // No value and an empty value differ: for kind 5 an empty blob is exported as IMPULSION,
        // while nullopt gives an empty field.
        std::optional<Blob> value;
        std::string field;
    } cases[] = {
        {1, bytesOf(&i, 4), "20523191"},
        {2, bytesOf(&d, 8), "0.500000"},
        {3, Blob{'h', 'i', ';', 0, 'x'}, "\"hi;\""},
        {4, Blob{1}, "true"},
        {4, Blob{0}, "false"},
        {5, Blob{}, "IMPULSION"},
        {5, std::nullopt, ""},
        {6, Blob{0x0a, 0x0b, 0x0c}, "0a0b0c"},
        {0, std::nullopt, ""},
        {17, Blob{'{', '"', 'a', '"', '}'}, "\"{\"\"a\"\"}\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(csv::valueField(c.kind, c.value, true), c.field) << c.kind;
        // Kinds 0 and 5 have no way back: they include rows without a value, which must not be
        // dereferenced, and IMPULSION imports as no value, not as the empty blob it came from.
        if (c.kind != 5 && c.kind != 0) {
            Blob expected = *c.value;
            if (c.kind == 3)
                expected.resize(3);   // text up to its first zero byte
            EXPECT_EQ(csv::importedValue(c.kind, c.field), expected) << c.kind;
            EXPECT_EQ(csv::replayedValue(c.kind, c.field), expected) << c.kind;
        }
    }
    EXPECT_EQ(csv::valueField(6, Blob{1}, false), "DATA NOT EXPORTED");
    // The placeholder must not be decoded as hexadecimal, which would replay made-up bytes as if
    // they were data.
    EXPECT_EQ(csv::replayedValue(6, "DATA NOT EXPORTED"), std::nullopt);
    EXPECT_EQ(csv::importedValue(5, "IMPULSION"), std::nullopt);
    // Channel data keeps its hexadecimal text through an import.
    EXPECT_EQ(csv::importedValue(13, "0178"), (Blob{'0', '1', '7', '8'}));

    const std::string line = csv::eventLine(*Uuid::parse("7a1b2c46-8d3e-11ef-9a6b-0b1c2d3e4f50"), 253, "generator", "5Hz", 1,
                                            1748242743123000, bytesOf(&i, 4), true);
    EXPECT_EQ(line, "7a1b2c46-8d3e-11ef-9a6b-0b1c2d3e4f50;253;generator;5Hz;1;1748242743.123000;20523191");
    EXPECT_EQ(csv::timestampMicroseconds("1748242743.123000"), 1748242743123000);
    // The sixth decimal must survive: a conversion that truncated a floating-point product could
    // give 1000008.
    EXPECT_EQ(csv::timestampMicroseconds("1.000009"), 1000009);
    EXPECT_EQ(csv::timestampMicroseconds(""), std::nullopt);
    EXPECT_EQ(csv::timestampMicroseconds("x"), std::nullopt);
    // A readable number, but beyond what 64-bit microseconds can hold, so it counts as no
    // timestamp.
    EXPECT_EQ(csv::timestampMicroseconds("1e300"), std::nullopt);
    EXPECT_EQ(csv::jsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
}

// A file's lines as its replay reads them: five fields make an event, whatever its uuid, kind and
// value; the timestamp and the value are found by the header's column count, not by the line's.
TEST(RecordCsv, FileLinesAsTheReplayReadsThem)
{
    const std::string u = "f4e148c0-b412-11ee-8ec9-2b8b1bdd84d4";
    EXPECT_TRUE(csv::headerHasTimestamp(csv::kHeader));
    EXPECT_FALSE(csv::headerHasTimestamp("uuid;relative_time_us;agent;source;type;value"));
    EXPECT_FALSE(csv::headerHasTimestamp("a;b;c;d;e;f;g;h"));
    const struct
    {
        std::string line;
        // Whether the file's header has a timestamp column. It alone decides what the sixth field
        // is: with it, 1.5 is the timestamp 1500000 and "x;y" the value; without it, 1.5 is the
        // value.
        bool column;
        bool event, uuid;
        int64_t timeUs;
        int kind;
        std::optional<int64_t> timestamp;
        std::optional<std::string> value;   // of kind 3
    } cases[] = {
        {u + ";10;a;b;3;1.5;\"x;y\"", true, true, true, 10, 3, 1500000, "x;y"},
        {u + ";10;a;b;3;1.5;\"x;y\"", false, true, true, 10, 3, std::nullopt, "1.5"},
        {u + ";10;a;b;3;1.5", true, true, true, 10, 3, 1500000, std::nullopt},
        {u + ";10;a;b;3;;", true, true, true, 10, 3, std::nullopt, std::nullopt},
        {"not-a-uuid;5;a;b;3", false, true, false, 5, 3, std::nullopt, std::nullopt},
        {u + ";x;a;b;y;;v", true, true, true, 0, 0, std::nullopt, "v"},
        {u + ";1;a;b", true, false, false, 0, 0, std::nullopt, std::nullopt},
        {"", false, false, false, 0, 0, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto e = csv::fileEvent(c.line, c.column);
        ASSERT_EQ(e.has_value(), c.event) << c.line;
        if (!e)
            continue;
        EXPECT_EQ(e->id.has_value(), c.uuid) << c.line;
        EXPECT_EQ(e->timeUs, c.timeUs) << c.line;
        EXPECT_EQ(e->agent, "a");
        EXPECT_EQ(e->kind, c.kind) << c.line;
        EXPECT_EQ(e->timestamp, c.timestamp) << c.line;
        FILE *file = tmpfile();
        ASSERT_NE(file, nullptr);
        fprintf(file, "header\n%s\n", c.line.c_str());
        // 7 is the offset of the line under test: the six letters of "header" and a line feed. 3
        // is the kind passed for each case, even where the line's own kind reads as 0.
        const auto value = csv::fileValue(file, 7, 3, c.column);
        fclose(file);
        EXPECT_EQ(value, c.value ? std::optional<Blob>(Blob(c.value->begin(), c.value->end())) : std::nullopt) << c.line;
    }
}

} // namespace
