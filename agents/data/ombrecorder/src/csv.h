// The CSV form of records: the line format shared by export, import and the replay of files, the
// encoding of values, the reading of lines and fields (line ends and semicolons inside double
// quotes belong to the field), and the dating of a line by the time of its event uuid.
#pragma once

#include <storage.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ombrecorder::csv {

inline constexpr const char *kHeader = "uuid;relative_time_us;agent;source;type;omb_timestamp;value";
inline constexpr const char *kDataNotExported = "DATA NOT EXPORTED";

// A text value as a field: unchanged unless it holds a line end, a double quote or a semicolon;
// then enclosed in double quotes with every inner double quote doubled.
std::string encodeValue(std::string_view text);
// A field back to its text: a field enclosed in double quotes loses them and its doubled quotes
// become single; any other field is taken as it is.
std::string decodeValue(std::string_view field);

// Bytes as lower-case hexadecimal, and back: two digits a byte, an odd last digit ignored, a
// digit that is not hexadecimal counting as 0.
std::string hexEncode(const uint8_t *data, size_t size);
std::vector<uint8_t> hexDecode(std::string_view text);

// The position of the first line end (line feed or carriage return) outside double quotes, or npos.
size_t findEol(std::string_view text, size_t from = 0);
// The position after the line end at `eol` (two characters for a carriage return and a line feed).
size_t nextLine(std::string_view text, size_t eol);
// The fields of a line: cut at every semicolon outside double quotes; the quotes stay in the fields.
std::vector<std::string_view> fields(std::string_view line);

// Reads one line of a file (line ends inside double quotes belong to it), without its line end.
// Text after the last line end is not a line. nullopt at the end of the file.
std::optional<std::string> readLine(FILE *file);

// The UTC day (days since 1970-01-01) and the nanoseconds of that day of a time uuid's time.
struct DayTime
{
    int32_t date = 0;
    int64_t timeNs = 0;
};
DayTime dayTimeOf(const ombstorage::Uuid &uuid);

// The value field of an event row of a kind, as exported ("" for a null payload).
std::string valueField(int kind, const std::optional<ombstorage::Blob> &value, bool withData);
// One exported line: uuid;time_us;agent;source;type;omb_timestamp;value.
std::string eventLine(const ombstorage::Uuid &id, int64_t timeUs, const std::string &agent, const std::string &source, int kind,
                      const std::optional<int64_t> &timestamp, const std::optional<ombstorage::Blob> &value, bool withData);

// The line that ends an export, after the record's events: its uuid dates the record's end
// (milliseconds since the epoch), its time is the record's duration ("RECORD;RECORD_END", kind 18,
// no value). Import and the replay of files take it as the record's end, not as an event; a reader
// that knows nothing of it keeps an event without value, of a kind nothing replays, at the
// record's end.
std::string recordEndLine(int64_t endMs, int64_t durationUs);

// The payload an imported value field gives for a kind (nullopt: null).
std::optional<ombstorage::Blob> importedValue(int kind, std::string_view field);
// The payload a replayed value field gives for a kind (nullopt: none).
std::optional<ombstorage::Blob> replayedValue(int kind, std::string_view field);

// A timestamp field (seconds with decimals) in microseconds, to the nearest (the field is written
// with six decimals); nullopt when empty, not a number or out of range.
std::optional<int64_t> timestampMicroseconds(std::string_view field);

// A uuid whose two halves are not zero: a record's, or an event's in a CSV line.
std::optional<ombstorage::Uuid> recordUuid(std::string_view text);

// One event line, read by the same rules by import and by the replay of files (export writes
// seven fields): at least uuid;relative_time_us;agent;source;type, a value field unless the type
// is 0 (a snapshot's marker), and in field 0 a uuid of recordUuid. Seven fields or more give the
// library timestamp in field 5 and the value in field 6; six give the value in field 5.
struct LineEvent
{
    ombstorage::Uuid id;
    int64_t timeUs = 0;
    std::string agent, source;
    int kind = 0;
    std::optional<int64_t> timestamp;
    std::optional<std::string_view> value;   // the value field, within the line
};
enum class LineFault { Format, Uuid };
std::variant<LineEvent, LineFault> readEvent(std::string_view line);
// One line of a file as its replay reads it: every line of five fields or more (uuid,
// relative_time_us, agent, source, type) is an event, whatever its kind and its uuid; the library
// timestamp is field 5 when the file has that column. nullopt for fewer than five fields.
struct FileEvent
{
    std::optional<ombstorage::Uuid> id;   // when field 0 is a uuid
    int64_t timeUs = 0;
    std::string agent, source;
    int kind = 0;
    std::optional<int64_t> timestamp;
};
std::optional<FileEvent> fileEvent(std::string_view line, bool timestampColumn);
// Whether the header line of a file announces the omb_timestamp column: it holds exactly six ";".
bool headerHasTimestamp(std::string_view header);
// The value of the event whose line starts at `offset` of a file, as replayed: field 6 when the
// file has the timestamp column, field 5 otherwise; nullopt when that field is missing or empty.
std::optional<ombstorage::Blob> fileValue(FILE *file, long offset, int kind, bool timestampColumn);

// A text as a JSON string (quoted, escaped).
std::string jsonString(std::string_view text);

} // namespace ombrecorder::csv
