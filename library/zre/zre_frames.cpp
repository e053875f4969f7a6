// Frame and text helpers of the engine, and the packing of ENTER headers.
#include "zre_engine_private.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace ombzre {

// ---------------------------------------------------------------- header packing

std::string encodeHeaders(const std::map<std::string, std::string>& headers)
{
    // {"a": "xy"} packs to 12 bytes: 00 00 00 01, then 01 and 'a', then 00 00 00 02 and "xy".
    std::string out;
    auto put4 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    put4(static_cast<uint32_t>(headers.size()));
    for (const auto& [key, value] : headers) {
        // The key's size travels in one byte, so a longer key is cut to 255 bytes in both size and
        // text; otherwise the reader would lose its place.
        out.push_back(static_cast<char>(std::min<size_t>(key.size(), 255)));
        out.append(key, 0, 255);
        put4(static_cast<uint32_t>(value.size()));
        out += value;
    }
    return out;
}

bool readUint32(const uint8_t* data, size_t size, size_t& pos, uint32_t& v)
{
    // pos must not be past size on entry, or this unsigned difference would wrap and let the read
    // through.
    if (size - pos < 4)
        return false;
    v = static_cast<uint32_t>(data[pos]) << 24 | static_cast<uint32_t>(data[pos + 1]) << 16
        | static_cast<uint32_t>(data[pos + 2]) << 8 | data[pos + 3];
    pos += 4;
    return true;
}

bool decodeHeaders(const uint8_t* data, size_t size, std::map<std::string, std::string>& headers)
{
    size_t pos = 0;
    auto get4 = [&](uint32_t& v) { return readUint32(data, size, pos, v); };
    uint32_t count = 0;
    if (!get4(count))
        return false;
    // The count is not checked up front: one larger than the data holds ends at the first short
    // read. Entries read before a failure stay in headers, so callers must look at the result.
    for (uint32_t i = 0; i < count; ++i) {
        if (size - pos < 1)
            return false;
        size_t keySize = data[pos++];
        if (size - pos < keySize)
            return false;
        std::string key(reinterpret_cast<const char*>(data + pos), keySize);
        pos += keySize;
        uint32_t valueSize = 0;
        if (!get4(valueSize) || size - pos < valueSize)
            return false;
        headers[key] = std::string(reinterpret_cast<const char*>(data + pos), valueSize);
        pos += valueSize;
    }
    return true;
}

// ---------------------------------------------------------------- frames and texts

std::string format(const char* fmt, ...)
{
    // Longer text is cut to 1023 characters.
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

std::string frameText(zframe_t* frame)
{
    return frame ? std::string(reinterpret_cast<const char*>(zframe_data(frame)), zframe_size(frame))
                 : std::string();
}

std::string popText(zmsg_t* msg)
{
    zframe_t* frame = zmsg_pop(msg);
    // The popped frame belongs to us, so its text is copied before the frame is destroyed.
    std::string text = frameText(frame);
    zframe_destroy(&frame);
    return text;
}

int toInt(const std::string& text, int fallback)
{
    char* end = nullptr;
    long v = strtol(text.c_str(), &end, 10);
    // "12a" falls back because end stops at the 'a'. strtol clamps a number too large for long,
    // which the range check then refuses.
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000000)
        return fallback;
    return static_cast<int>(v);
}

bool sendParts(void* handle, const std::vector<std::string>& head, const Parts& content)
{
    size_t total = head.size() + content.size();
    size_t index = 0;
    auto sendOne = [&](const void* data, size_t size) {
        // Two head frames and one content frame go out with SNDMORE|DONTWAIT, SNDMORE and 0. Only
        // the first result counts, since ZeroMQ treats the frames as one message.
        bool first = index == 0;
        ++index;
        int flags = (index < total ? ZMQ_SNDMORE : 0) | (first ? ZMQ_DONTWAIT : 0);
        return zmq_send(handle, data, size, flags) >= 0 || !first;
    };
    for (const auto& frame : head)
        if (!sendOne(frame.data(), frame.size()))
            return false;
    for (const auto& [data, size] : content)
        if (!sendOne(data, size))
            return false;
    return true;
}

Parts partsOf(zmsg_t* content)
{
    Parts parts;
    // The parts point into the frames, so content must outlive their use. Null gives no parts.
    if (content)
        for (zframe_t* f = zmsg_first(content); f; f = zmsg_next(content))
            parts.emplace_back(zframe_data(f), zframe_size(f));
    return parts;
}

} // namespace ombzre
