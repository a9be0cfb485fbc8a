/*
 * Parses a RIFF WAVE header in place. After the RIFF and WAVE tags it walks the chunks from offset
 * 12, checks the fmt chunk's format fields, and stops at the first data chunk, which must come
 * after a fmt chunk. Other chunks are skipped along with their pad byte. Every failure resets the
 * output through fail.
 */
#include "platform/wave.h"

#include <cstring>

#include "platform/byte_order.h"

namespace platform {

namespace {

// Clears out, so a caller never sees a half-filled image after a refusal.
bool fail(WaveImage& out, std::string* error, const char* why)
{
    out = WaveImage{};
    if (error)
        *error = why;
    return false;
}

} // namespace

bool read_wave_image(const uint8_t* image, size_t size, WaveImage& out, std::string* error)
{
    out = WaveImage{};
    if (!image || size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return fail(out, error, "not a RIFF WAVE image");
    const uint8_t* p = image + 12;
    const uint8_t* end = image + size;
    bool have_format = false;
    uint16_t block_align = 0;
    while (end - p >= 8) {
        const uint32_t length = read_le32(p + 4);
        const uint8_t* body = p + 8;
        const size_t room = static_cast<size_t>(end - body);
        if (std::memcmp(p, "fmt ", 4) == 0) {
            if (length < 16 || length > room)
                return fail(out, error, "bad fmt chunk");
            const uint16_t tag = read_le16(body);
            out.channels = static_cast<uint8_t>(read_le16(body + 2));
            out.rate = read_le32(body + 4);
            block_align = read_le16(body + 12);
            const uint16_t bits = read_le16(body + 14);
            if (tag != 1)
                return fail(out, error, "not plain PCM");
            if (out.channels != 1 && out.channels != 2)
                return fail(out, error, "neither mono nor stereo");
            if (bits != 8 && bits != 16)
                return fail(out, error, "neither 8-bit nor 16-bit");
            out.bits = static_cast<uint8_t>(bits);
            if (out.rate < 1000 || out.rate > 192000)
                return fail(out, error, "sample rate out of range");
            if (block_align != out.channels * out.bits / 8)
                return fail(out, error, "block size does not match the format");
            have_format = true;
        } else if (std::memcmp(p, "data", 4) == 0) {
            if (!have_format)
                return fail(out, error, "data chunk before fmt chunk");
            // A declared length past the image is cut to what remains. Only whole blocks count as
            // frames, so 1001 bytes of 16-bit stereo (block 4) give 250 frames.
            const size_t bytes = length < room ? length : room;
            out.data = body;
            out.frames = static_cast<uint32_t>(bytes / block_align);
            return true;
        }
        if (length > room)
            return fail(out, error, "chunk runs past the image");
        // Chunks are padded to even lengths. When the skip reaches the image's end, the walk stops
        // without a data chunk.
        const size_t skip = static_cast<size_t>(length) + (length & 1);
        if (skip >= room)
            break;
        p = body + skip;
    }
    return fail(out, error, "no data chunk");
}

} // namespace platform
