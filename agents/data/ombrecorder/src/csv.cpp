/*
 * Converts recorded events to and from semicolon-separated lines, one event per line, with a
 * double quote protecting separators and line ends inside a field. Going out, eventLine builds a
 * line and valueField turns the stored bytes into text according to the kind number. Coming in,
 * text is cut into lines and then fields, and importedValue or replayedValue turns the value field
 * back into bytes. A quote toggles the quoted state in every scanner here, so each scan has to
 * begin outside quotes, at the start of a line. Nothing is kept between calls except the position
 * of a FILE passed in.
 */
#include "csv.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ombrecorder::csv {

// Text holding none of the four special characters goes out unchanged; otherwise it is wrapped in
// quotes and its inner quotes are doubled, so a"b becomes "a""b".
std::string encodeValue(std::string_view text)
{
    if (text.find_first_of("\n\r\";") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Reverses encodeValue. A field that lacks either outer quote is returned as it stands, and a lone
// inner quote is kept.
std::string decodeValue(std::string_view field)
{
    if (field.size() < 2 || field.front() != '"' || field.back() != '"')
        return std::string(field);
    std::string out;
    const std::string_view inner = field.substr(1, field.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return out;
}

std::string hexEncode(const uint8_t *data, size_t size)
{
    static const char *digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

namespace {
// A character that is not a hexadecimal digit counts as 0, so decoding never fails.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}
} // namespace

// Takes the digits in pairs, high half first: "1f" gives the byte 31. An odd last character is
// dropped.
std::vector<uint8_t> hexDecode(std::string_view text)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<uint8_t>(hexDigit(text[i]) << 4 | hexDigit(text[i + 1])));
    return out;
}

// A doubled quote toggles twice and leaves the state as it was, so escaped quotes need no case of
// their own.
size_t findEol(std::string_view text, size_t from)
{
    bool quoted = false;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (!quoted && (text[i] == '\n' || text[i] == '\r'))
            return i;
    }
    return std::string_view::npos;
}

// eol must be a position that findEol found, not npos. CR LF is skipped as one line end, and the
// result equals the text's size when the line end closes the text.
size_t nextLine(std::string_view text, size_t eol)
{
    if (eol + 1 < text.size() && text[eol] == '\r' && text[eol + 1] == '\n')
        return eol + 2;
    return eol + 1;
}

// The views point into line, which must outlive them, and they keep their quotes. There is always
// at least one field: "a;;b" gives three, an empty line gives one empty field.
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == ';') {
            out.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(line.substr(start));
    return out;
}

// Follows the quoting rule of findEol, but on a stream. An empty line comes back as an empty
// string, which differs from the nullopt at the end of the file.
std::optional<std::string> readLine(FILE *file)
{
    std::string line;
    bool quoted = false;
    int c;
    while ((c = fgetc(file)) != EOF) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (c == '\r') {
                const int next = fgetc(file);
                // A lone CR also ends a line, so the character read after it belongs to the next
                // line and is put back.
                if (next != '\n' && next != EOF)
                    ungetc(next, file);
            }
            return line;
        }
        line += static_cast<char>(c);
    }
    // A last line without its line end (an export ends so) is a line too; nothing after the last
    // line end is the end of the file.
    if (line.empty())
        return std::nullopt;
    return line;
}

DayTime dayTimeOf(const ombstorage::Uuid &uuid)
{
    const int64_t ms = ombstorage::uuidMilliseconds(uuid);
    int64_t days = ms / 86400000, rest = ms % 86400000;
    // Division truncates toward zero, so times before 1970 need correcting: -1 ms gives day 0 and
    // rest -1, which becomes day -1 and 86399999 ms.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    // The time of day is in nanoseconds.
    return {static_cast<int32_t>(days), rest * 1000000};
}

std::string valueField(int kind, const std::optional<ombstorage::Blob> &value, bool withData)
{
    if (!value)
        return "";
    const ombstorage::Blob &b = *value;
    char buffer[64];
    switch (kind) {
    case 0: return "";
    case 1: {
        int32_t v = 0;
        // Too few bytes give an empty field rather than a read past the end of the blob.
        if (b.size() < sizeof v)
            return "";
        memcpy(&v, b.data(), sizeof v);
        snprintf(buffer, sizeof buffer, "%d", v);
        return buffer;
    }
    case 2: {
        double v = 0;
        if (b.size() < sizeof v)
            return "";
        memcpy(&v, b.data(), sizeof v);
        snprintf(buffer, sizeof buffer, "%f", v);
        return buffer;
    }
    case 4: return !b.empty() && b[0] ? "true" : "false";
    case 5: return "IMPULSION";
    case 6: return withData ? hexEncode(b.data(), b.size()) : kDataNotExported;
    default: {
        const auto *text = reinterpret_cast<const char *>(b.data());
        // Text stops at the first zero byte, or at the blob's end if there is none.
        return encodeValue(std::string_view(text, strnlen(text, b.size())));
    }
    }
}

// Writes seven columns without a line end, for example id;10;gen;n;1;;5 when there is no
// timestamp. The timestamp goes from microseconds to seconds, 1500000 becoming 1.500000, which
// timestampMicroseconds reverses.
std::string eventLine(const ombstorage::Uuid &id, int64_t timeUs, const std::string &agent, const std::string &source, int kind,
                      const std::optional<int64_t> &timestamp, const std::optional<ombstorage::Blob> &value, bool withData)
{
    std::string line = id.text();
    line += ';';
    line += std::to_string(timeUs);
    line += ';';
    line += agent;
    line += ';';
    line += source;
    line += ';';
    line += std::to_string(kind);
    line += ';';
    if (timestamp) {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%.6f", static_cast<double>(*timestamp) / 1000000.0);
        line += buffer;
    }
    line += ';';
    line += valueField(kind, value, withData);
    return line;
}

std::string recordEndLine(int64_t endMs, int64_t durationUs)
{
    return eventLine(ombstorage::minTimeUuid(endMs), durationUs, "RECORD", "RECORD_END", 18, std::nullopt, std::nullopt, true);
}

namespace {
ombstorage::Blob intBytes(std::string_view field)
{
    const int32_t v = static_cast<int32_t>(strtol(std::string(field).c_str(), nullptr, 10));
    ombstorage::Blob b(sizeof v);
    memcpy(b.data(), &v, sizeof v);
    return b;
}
ombstorage::Blob doubleBytes(std::string_view field)
{
    const double v = strtod(std::string(field).c_str(), nullptr);
    ombstorage::Blob b(sizeof v);
    memcpy(b.data(), &v, sizeof v);
    return b;
}
ombstorage::Blob textBytes(std::string_view field)
{
    const std::string text = decodeValue(field);
    return ombstorage::Blob(text.begin(), text.end());
}
} // namespace

// An empty field still yields a value for the kinds that carry one, such as 0 for an integer,
// whereas replayedValue yields none.
std::optional<ombstorage::Blob> importedValue(int kind, std::string_view field)
{
    switch (kind) {
    case 1: return intBytes(field);
    case 2: return doubleBytes(field);
    case 4: return ombstorage::Blob{static_cast<uint8_t>(field == "true" ? 1 : 0)};
    case 6: return hexDecode(field);
    case 0: case 5: case 7: case 9: case 10: case 16: return std::nullopt;
    default:
        if (kind > 17)
            return std::nullopt;
        // Texts, and channel data (13) as its hexadecimal text, so that a record keeps its channel
        // messages through an export and an import.
        return textBytes(field);
    }
}

// The kinds read as text are listed one by one here, and they include 0, which importedValue
// drops.
std::optional<ombstorage::Blob> replayedValue(int kind, std::string_view field)
{
    if (field.empty())
        return std::nullopt;
    switch (kind) {
    case 1: return intBytes(field);
    case 2: return doubleBytes(field);
    case 4: return ombstorage::Blob{static_cast<uint8_t>(field == "true" ? 1 : 0)};
    case 6:
        if (field == kDataNotExported)
            return std::nullopt;
        return hexDecode(field);
    case 0: case 3: case 8: case 12: case 13: case 17: return textBytes(field);
    default: return std::nullopt;
    }
}

std::optional<int64_t> timestampMicroseconds(std::string_view field)
{
    if (field.empty())
        return std::nullopt;
    const std::string text(field);
    char *end = nullptr;
    // Rounding keeps a product that lands just below a whole number, such as 28.9999 for 29, from
    // being cut to 28.
    const double us = std::round(strtod(text.c_str(), &end) * 1e6);
    // Converting a double outside the int64_t range is undefined, so the limits are checked before
    // the cast.
    if (end == text.c_str() || !std::isfinite(us) || us <= -9.2e18 || us >= 9.2e18)
        return std::nullopt;
    return static_cast<int64_t>(us);
}

// Stricter than parsing alone: an id with either eight-byte half entirely zero is refused.
std::optional<ombstorage::Uuid> recordUuid(std::string_view text)
{
    auto id = ombstorage::Uuid::parse(std::string(text));
    if (!id)
        return std::nullopt;
    bool high = false, low = false;
    for (size_t i = 0; i < 8; ++i) {
        high = high || id->bytes[i];
        low = low || id->bytes[i + 8];
    }
    if (!high || !low)
        return std::nullopt;
    return id;
}

std::variant<LineEvent, LineFault> readEvent(std::string_view line)
{
    const auto f = fields(line);
    // Five columns are enough only when the kind is written exactly "0"; other kinds need a sixth.
    if (f.size() < 5 || (f.size() < 6 && f[4] != "0"))
        return LineFault::Format;
    const auto id = recordUuid(f[0]);
    if (!id)
        return LineFault::Uuid;
    LineEvent e;
    e.id = *id;
    e.timeUs = strtoll(std::string(f[1]).c_str(), nullptr, 10);
    e.agent = std::string(f[2]);
    e.source = std::string(f[3]);
    e.kind = static_cast<int>(strtol(std::string(f[4]).c_str(), nullptr, 10));
    // The column count decides the layout: with seven or more, the timestamp comes before the
    // value; with six, the value takes its place. The value keeps its quotes.
    if (f.size() >= 7) {
        e.timestamp = timestampMicroseconds(f[5]);
        e.value = f[6];
    } else if (f.size() == 6) {
        e.value = f[5];
    }
    return e;
}

// Unlike readEvent, the caller says whether there is a timestamp column, and an unreadable id does
// not reject the line. The value is left out; fileValue can fetch it by the line's offset.
std::optional<FileEvent> fileEvent(std::string_view line, bool timestampColumn)
{
    const auto f = fields(line);
    if (f.size() < 5)
        return std::nullopt;
    FileEvent e;
    e.id = ombstorage::Uuid::parse(std::string(f[0]));
    e.timeUs = strtoll(std::string(f[1]).c_str(), nullptr, 10);
    e.agent = std::string(f[2]);
    e.source = std::string(f[3]);
    e.kind = static_cast<int>(strtol(std::string(f[4]).c_str(), nullptr, 10));
    if (timestampColumn && f.size() > 5)
        e.timestamp = timestampMicroseconds(f[5]);
    return e;
}

bool headerHasTimestamp(std::string_view header)
{
    // Six separators mean seven columns, the layout eventLine writes.
    return std::count(header.begin(), header.end(), ';') == 6;
}

// offset must be the first byte of a line. The call moves the file's position, so a sequential
// reader of the same FILE must seek back.
std::optional<ombstorage::Blob> fileValue(FILE *file, long offset, int kind, bool timestampColumn)
{
    if (!file || fseek(file, offset, SEEK_SET) != 0)
        return std::nullopt;
    const auto line = readLine(file);
    if (!line)
        return std::nullopt;
    const auto f = fields(*line);
    const size_t at = timestampColumn ? 6 : 5;
    if (f.size() <= at)
        return std::nullopt;
    return replayedValue(kind, f[at]);
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    // The unsigned type keeps UTF-8 bytes from 0x80 up from comparing as negative, which would
    // send them to the control character escape.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

} // namespace ombrecorder::csv
