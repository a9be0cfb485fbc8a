#include "upgrader/patch_block.h"

#include <cstring>

#include "upgrader/smemory.h"

namespace {

// Codes from the top bit of each byte down. Before each code fewer than 8
// bits are left over, so a code takes one or two more bytes.
struct CodeReader {
    const uint8_t* next;
    const uint8_t* end;
    uint32_t bits = 0;
    int count = 0;

    // False when the stream ends before the code does.
    bool read(int width, uint32_t& code)
    {
        while (count < width) {
            if (next == end)
                return false;
            bits = (bits << 8) | *next++;
            count += 8;
        }
        count -= width;
        code = (bits >> count) & ((1u << width) - 1);
        return true;
    }
};

void reset_dictionary(LzwEntry* dict)
{
    for (uint32_t c = 0; c < LZW_FIRST_FREE_CODE; ++c)
        dict[c] = {1, 0, static_cast<uint8_t>(c), static_cast<uint8_t>(c)};
}

uint32_t decode(PatchBlock block, uint8_t* out, uint32_t out_size, LzwEntry* dict)
{
    PatchBlockHeader header;
    if (!block.bytes || block.length < sizeof header)
        return 0;
    std::memcpy(&header, block.bytes, sizeof header);
    if (header.magic != PATCH_BLOCK_MAGIC || header.size == 0 || header.size > out_size)
        return 0;
    const uint32_t size = header.size;

    reset_dictionary(dict);
    uint32_t next_code = LZW_FIRST_FREE_CODE;
    int width = LZW_FIRST_WIDTH;
    uint32_t limit = 1u << width;
    CodeReader in{block.bytes + sizeof header, block.bytes + block.length};

    // The first code, and the one after each reset, stand for a byte alone
    // and define nothing: only the single-byte codes can be there.
    uint32_t previous;
    if (!in.read(width, previous) || previous >= LZW_FIRST_FREE_CODE)
        return 0;
    out[0] = static_cast<uint8_t>(previous);
    uint32_t written = 1;

    while (written < size) {
        uint32_t code;
        if (!in.read(width, code) || code > next_code)
            return 0;
        // The new entry is the previous string and the first byte of this
        // one; a code that names the entry being defined starts with the
        // previous string's first byte.
        LzwEntry& added = dict[next_code];
        added.length = dict[previous].length + 1;
        added.prefix = static_cast<uint16_t>(previous);
        added.first = dict[previous].first;
        added.last = code == next_code ? dict[previous].first : dict[code].first;
        ++next_code;

        const uint32_t length = dict[code].length;
        if (length > size - written)
            return 0;
        uint32_t link = code;
        for (uint32_t i = length; i-- > 0;) {
            out[written + i] = dict[link].last;
            link = dict[link].prefix;
        }
        written += length;
        previous = code;

        if (next_code == limit) {
            if (width < LZW_LAST_WIDTH) {
                ++width;
                limit = width == LZW_LAST_WIDTH ? LZW_LAST_LIMIT : 1u << width;
            } else {
                width = LZW_FIRST_WIDTH;
                limit = 1u << width;
                next_code = LZW_FIRST_FREE_CODE;
                if (written < size) {
                    if (!in.read(width, previous) || previous >= LZW_FIRST_FREE_CODE)
                        return 0;
                    out[written++] = static_cast<uint8_t>(previous);
                }
            }
        }
    }
    return size;
}

} // namespace

uint32_t lzw_decode_workspace_size() { return LZW_ENTRIES * sizeof(LzwEntry); }

uint32_t lzw_decode(PatchBlock block, uint8_t* out, uint32_t out_size, void* workspace)
{
    void* own = nullptr;
    if (!workspace) {
        own = smemory::GaMemoryAlloc(lzw_decode_workspace_size());
        if (!own)
            return 0;
        workspace = own;
    }
    const uint32_t result = decode(block, out, out_size, static_cast<LzwEntry*>(workspace));
    smemory::GaMemoryFree(own);
    return result;
}
