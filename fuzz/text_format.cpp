// The formatter of language texts with random formats and argument lists:
// whatever the format holds, nothing is read past the arguments passed or
// the format, nothing written past the buffer, and the result is ended
// (the sanitizers watch the reads and writes).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/ui/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte: the number of arguments (up to 7) and the buffer's
    // size; then the arguments' kinds and values; the rest is the format.
    const size_t count = data[0] % 8;
    const size_t room = 1 + data[1];
    size_t at = 2;
    std::vector<std::string> texts;
    texts.reserve(count);
    std::vector<FormatArg> args;
    for (size_t i = 0; i < count && at + 4 <= size; ++i, at += 4) {
        int32_t value;
        std::memcpy(&value, data + at, sizeof value);
        if (value & 1) {
            texts.emplace_back(static_cast<size_t>(value & 0x3F), static_cast<char>('a' + (value >> 8) % 26));
            args.push_back(FormatArg::string(texts.back().c_str()));
        } else {
            args.push_back(FormatArg::number(value));
        }
    }
    const std::string format(reinterpret_cast<const char*>(data + at), size - at);
    // A buffer of exactly `room` bytes on the heap, so that a write past it
    // is caught.
    char* out = static_cast<char*>(std::malloc(room));
    const size_t n = format_text(out, room, format.c_str(), args);
    if (n >= room || out[n] != '\0')
        std::abort();
    std::free(out);
    return 0;
}
