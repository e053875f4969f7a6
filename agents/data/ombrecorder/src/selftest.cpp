/*
 * Checks the CSV export format from both sides: values and whole lines are encoded and compared
 * with literal text, then a small file is written and read back the way a replay reads one. One
 * Checker is handed through the three groups of checks and gathers their outcome, so a failure is
 * reported and the remaining groups still run. Expected results are spelled out in tables beside
 * their inputs, and a change of the format has to be made there too. The last group relies on the
 * encoder exercised by the first, since it writes its text fields with it.
 */
#include "selftest.h"

#include "csv.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace ombrecorder {

namespace selftest {

using ombstorage::Blob;
using ombstorage::Uuid;

// Sticky result: `passed` starts true and a failed check clears it for good, so later successes
// can't hide an earlier failure.
struct Checker
{
    FILE *errors;
    bool passed = true;

    // Returns the condition itself, so that a caller can stop before using something that failed,
    // such as a null file or an empty optional.
    bool operator()(bool ok, const std::string &what)
    {
        if (!ok) {
            passed = false;
            fprintf(errors, "Self test failed: %s\n", what.c_str());
        }
        return ok;
    }
};

// Copies the integer in the machine's own byte order, so expected values match only code that
// stores integers the same way.
Blob intBlob(int32_t value)
{
    Blob b(sizeof value);
    memcpy(b.data(), &value, sizeof value);
    return b;
}

Blob textBlob(const std::string &text)
{
    return Blob(text.begin(), text.end());
}

void encoding(Checker &check)
{
    // Quotes, line breaks and the ";;" pair each cause the whole value to be wrapped in quotes,
    // with inner quotes doubled: a "b" c becomes "a ""b"" c". Plain text stays as it is.
    const struct
    {
        const char *text, *encoded;
    } cases[] = {
        {"", ""},
        {"Simple test", "Simple test"},
        {"\"quoted\"", "\"\"\"quoted\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"a \"b\" c", "\"a \"\"b\"\" c\""},
        {"x\n\"\"y\"\"", "\"x\n\"\"\"\"y\"\"\"\"\""},
        {"\"starts", "\"\"\"starts\""},
        {"ends\"", "\"ends\"\"\""},
        {"semi;;colons", "\"semi;;colons\""},
    };
    for (const auto &c : cases) {
        check(csv::encodeValue(c.text) == c.encoded, std::string("encoding of [") + c.text + "]");
        check(csv::decodeValue(csv::encodeValue(c.text)) == c.text, std::string("decoding of the encoded [") + c.text + "]");
    }
}

void conversions(Checker &check)
{
    // Lenient decoding is expected: an odd last digit is dropped (seven digits give three bytes),
    // and each pair of characters that aren't hexadecimal gives a zero byte instead of an error.
    const struct
    {
        const char *text;
        Blob bytes;
    } hex[] = {
        {"DEADBEEF", {222, 173, 190, 239}},
        {"DEADBEE", {222, 173, 190}},
        {"", {}},
        {"ZZZZ", {0, 0}},
    };
    for (const auto &c : hex)
        check(csv::hexDecode(c.text) == c.bytes, std::string("hexadecimal decoding of [") + c.text + "]");
    const Blob bytes{0x00, 0x0a, 0xff};
    check(csv::hexEncode(bytes.data(), bytes.size()) == "000aff", "hexadecimal encoding");

    const struct
    {
        const char *uuid;
        int32_t day;   // since 1970-01-01
        int64_t ms;    // of the day
    } dates[] = {
        {"f4e148c0-b412-11ee-8ec9-2b8b1bdd84d4", 19738, 7200588},    // 2024-01-16 02:00:00.588
        {"4f8db0e0-e160-11ee-8b80-ada30f85b793", 19795, 63426286},   // 2024-03-13 17:37:06.286
    };
    for (const auto &c : dates) {
        const auto id = Uuid::parse(c.uuid);
        if (!check(id.has_value(), std::string("uuid ") + c.uuid))
            continue;
        const auto d = csv::dayTimeOf(*id);
        // The comparison is exact in nanoseconds, so the time must come out in whole milliseconds:
        // 02:00:00.588 is 7200588 ms, or 7200588000000 ns.
        check(d.date == c.day && d.timeNs == c.ms * 1000000, std::string("date and time of ") + c.uuid);
    }

    // Microseconds are printed as seconds with six decimals, and the four bytes of a kind 1 value
    // as a decimal number.
    const auto line = csv::eventLine(*Uuid::parse("7a1b2c46-8d3e-11ef-9a6b-0b1c2d3e4f50"), 253, "generator", "5Hz", 1,
                                     1748242743123000, intBlob(20523191), true);
    check(line == "7a1b2c46-8d3e-11ef-9a6b-0b1c2d3e4f50;253;generator;5Hz;1;1748242743.123000;20523191", "exported line " + line);
    // A missing timestamp keeps its empty field, so the columns don't shift; with the last
    // argument false, a fixed text replaces the bytes.
    check(csv::eventLine(*Uuid::parse("7a1b2c46-8d3e-11ef-9a6b-0b1c2d3e4f50"), 0, "a", "b", 6, std::nullopt, Blob{0xde, 0xad},
                         false) == "7a1b2c46-8d3e-11ef-9a6b-0b1c2d3e4f50;0;a;b;6;;DATA NOT EXPORTED",
          "exported line without data");
    check(csv::timestampMicroseconds("1748242743.123000") == 1748242743123000, "timestamp 1748242743.123000");
    check(!csv::timestampMicroseconds("") && !csv::timestampMicroseconds("x"), "empty and bad timestamps");
}

// A file of ten events (the markers of a snapshot, an agent's arrival, its definition and mapping,
// three integers, two strings), written, then read as a replay loads it and its values read back.
void replayFile(Checker &check)
{
    const std::string definition = "{\n  \"definition\": {\n    \"name\": \"generator\"\n  }\n}";
    const std::string mapping = "{\"mappings\":[]}";
    const std::string quoted = "say \"hi\" twice \"\"";
    const std::string semicolons = "a;;b";
    const struct
    {
        const char *uuid;
        int kind;
        const char *agent, *source, *timestamp;
        // Can differ from the field: the ENTERED event has bytes in the file but must give no
        // value when replayed.
        std::optional<Blob> value;   // as replayed
        std::string field;           // as written
    } events[] = {
        {"f4e148c0-b412-11ee-8ec9-2b8b1bdd84d4", 0, "SNAPSHOT", "SNAPSHOT_BEGIN", "", textBlob("SNAPSHOT_BEGIN"), "SNAPSHOT_BEGIN"},
        {"f4e148c1-b412-11ee-8ec9-2b8b1bdd84d4", 15, "generator", "ENTERED", "", std::nullopt, "0f0e"},
        {"f4e148c2-b412-11ee-8ec9-2b8b1bdd84d4", 17, "generator", "DEFINITION", "", textBlob(definition), csv::encodeValue(definition)},
        {"f4e148c3-b412-11ee-8ec9-2b8b1bdd84d4", 8, "generator", "MAPPING", "", textBlob(mapping), csv::encodeValue(mapping)},
        {"f4e148c4-b412-11ee-8ec9-2b8b1bdd84d4", 0, "SNAPSHOT", "SNAPSHOT_END", "", textBlob("SNAPSHOT_END"), "SNAPSHOT_END"},
        {"f4e148c5-b412-11ee-8ec9-2b8b1bdd84d4", 1, "generator", "5Hz", "1748242743.123000", intBlob(20523191), "20523191"},
        {"f4e148c6-b412-11ee-8ec9-2b8b1bdd84d4", 1, "generator", "5Hz", "", intBlob(5130798), "5130798"},
        {"f4e148c7-b412-11ee-8ec9-2b8b1bdd84d4", 1, "generator", "5Hz", "1748242743.323000", intBlob(20523192), "20523192"},
        {"f4e148c8-b412-11ee-8ec9-2b8b1bdd84d4", 3, "generator", "text", "", textBlob(quoted), csv::encodeValue(quoted)},
        {"f4e148c9-b412-11ee-8ec9-2b8b1bdd84d4", 3, "generator", "text", "", textBlob(semicolons), csv::encodeValue(semicolons)},
    };
    FILE *file = tmpfile();
    if (!check(file != nullptr, std::string("temporary file: ") + strerror(errno)))
        return;
    // The header ends with CR LF and the events with LF alone; the header comparison below holds
    // only if readLine strips both characters.
    fprintf(file, "%s\r\n", csv::kHeader);
    for (size_t i = 0; i < std::size(events); ++i)
        fprintf(file, "%s;%zu;%s;%s;%d;%s;%s\n", events[i].uuid, i * 100000, events[i].agent, events[i].source, events[i].kind,
                events[i].timestamp, events[i].field.c_str());
    // Going from writing to reading on one stream needs a repositioning call in between; this also
    // returns to the header.
    rewind(file);

    const auto header = csv::readLine(file);
    check(header == std::string(csv::kHeader) && csv::headerHasTimestamp(*header), "header of the replayed file");
    std::vector<std::pair<csv::FileEvent, long>> read;
    long offset = ftell(file);
    // The definition contains line breaks, so its field spans five lines of the file; exactly ten
    // events must still be found. The offset is taken before each read, and so marks where the
    // event's line starts.
    while (auto line = csv::readLine(file)) {
        if (const auto e = csv::fileEvent(*line, true))
            read.emplace_back(*e, offset);   // (its value is read again from the file below)
        offset = ftell(file);
    }
    // The loop indexes both lists together, so it runs only when their sizes agree.
    if (check(read.size() == std::size(events), "events read from the replayed file: " + std::to_string(read.size()))) {
        for (size_t i = 0; i < read.size(); ++i) {
            const auto &e = read[i].first;
            const auto &want = events[i];
            const std::string name = std::string("replayed event ") + want.source + " #" + std::to_string(i);
            check(e.id == *Uuid::parse(want.uuid) && e.timeUs == static_cast<int64_t>(i) * 100000 && e.agent == want.agent
                      && e.source == want.source && e.kind == want.kind,
                  name);
            // The second condition is needed because two failed parses would compare equal: a
            // timestamp must be present exactly when the field isn't empty.
            check(e.timestamp == csv::timestampMicroseconds(want.timestamp) && e.timestamp.has_value() == (*want.timestamp != 0),
                  name + " timestamp");
            // The stream is at its end by now, so each value has to be found from the saved offset
            // alone.
            check(csv::fileValue(file, read[i].second, want.kind, true) == want.value, name + " value");
        }
    }
    // Closing also deletes the temporary file.
    fclose(file);
}

} // namespace selftest

bool runSelfTest(FILE *errors)
{
    selftest::Checker check{errors};
    selftest::encoding(check);
    selftest::conversions(check);
    selftest::replayFile(check);
    return check.passed;
}

} // namespace ombrecorder
