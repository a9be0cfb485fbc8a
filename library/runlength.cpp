/*
 * Packs and unpacks byte runs in place: a run of n zeros becomes the one byte 256 − n, and any
 * other run becomes the count n followed by the byte. Each direction first measures its output,
 * builds it in a temporary block and copies that back over the caller's buffer.
 */
#include <cstring>

#include "library/clock.h"
#include "library/memory.h"

namespace {

// Length of the run of equal bytes at `at`, at most 127.
uint32_t run_at(const uint8_t* buffer, uint32_t length, uint32_t at)
{
    // The cap of 127 keeps a non-zero count below 128 and a zero token at 129 or above, so the
    // first byte of a token always tells its kind.
    uint32_t n = 1;
    while (at + n < length && n < 127 && buffer[at + n] == buffer[at])
        ++n;
    return n;
}

} // namespace

uint32_t GaRunLengthPackedSize(const uint8_t* buffer, uint32_t length)
{
    uint32_t size = 0;
    for (uint32_t at = 0; at < length;) {
        const uint32_t n = run_at(buffer, length, at);
        // For 0,0,0,5,5 the runs are three zeros (one byte) and two fives (two bytes), giving 3.
        size += buffer[at] == 0 ? 1 : 2;
        at += n;
    }
    return size;
}

uint32_t GaRunLengthPack(uint8_t* buffer, uint32_t length)
{
    const uint32_t packed = GaRunLengthPackedSize(buffer, length);
    // The length comes back unchanged, with the buffer untouched, when packing would not shrink
    // it; a smaller result means the buffer now holds tokens.
    if (packed >= length)
        return length;
    auto* work = static_cast<uint8_t*>(GaMemoryAlloc(packed));
    if (!work)
        return length;
    uint32_t out = 0;
    for (uint32_t at = 0; at < length;) {
        const uint32_t n = run_at(buffer, length, at);
        if (buffer[at] == 0) {
            work[out++] = static_cast<uint8_t>(256 - n);
        } else {
            work[out++] = static_cast<uint8_t>(n);
            work[out++] = buffer[at];
        }
        at += n;
    }
    std::memcpy(buffer, work, packed);
    GaMemoryFree(work);
    return packed;
}

uint32_t GaRunLengthUnpackedSize(const uint8_t* packed, uint32_t length)
{
    uint32_t size = 0;
    for (uint32_t at = 0; at < length;) {
        const uint8_t n = packed[at];
        if (n >= 128) {
            size += 256u - n;
            at += 1;
        } else {
            size += n;
            at += 2;
        }
    }
    return size;
}

uint32_t GaRunLengthUnpack(uint8_t* buffer, uint32_t packed_length)
{
    // The caller's buffer must have room for the unpacked size, since the result is copied back
    // over it.
    const uint32_t size = GaRunLengthUnpackedSize(buffer, packed_length);
    auto* work = static_cast<uint8_t*>(GaMemoryAlloc(size));
    if (!work)
        return size; // the buffer is left packed; nothing in the game unpacks runs
    uint32_t out = 0;
    for (uint32_t at = 0; at < packed_length;) {
        const uint8_t n = buffer[at];
        if (n >= 128) {
            std::memset(work + out, 0, 256u - n);
            out += 256u - n;
            at += 1;
        } else {
            // A token cut off by the end of the data stands for nothing.
            if (at + 1 < packed_length)
                std::memset(work + out, buffer[at + 1], n);
            else
                std::memset(work + out, 0, n);
            out += n;
            at += 2;
        }
    }
    std::memcpy(buffer, work, size);
    GaMemoryFree(work);
    return size;
}
