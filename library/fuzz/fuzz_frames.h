// Fuzzer inputs made of frames: from `at` on, each frame is a length byte followed by that many
// bytes, the last one cut at the end of the input.
#pragma once

#include <cstddef>
#include <cstdint>

template <typename Frame>
void fuzz_for_each_frame(const uint8_t *data, size_t size, size_t at, Frame frame)
{
    while (at < size) {
        size_t length = data[at++];
        if (length > size - at)
            length = size - at;
        frame(data + at, length);
        at += length;
    }
}
