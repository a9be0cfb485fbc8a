// Patch blocks: a whole file compressed with the installer's LZW code, and
// its decoder.
//
// A block is an 8-byte header (magic, decoded size) and a code stream to
// the end of the block: codes of 9 to 12 bits, most significant bit first
// with no gaps, the last byte padded with zero bits; no clear code and no
// end code. Codes 0-255 are the single bytes and new codes from 256 up are
// defined as the stream goes. The width grows by one after the code that
// fills the 2^w codes of the current width; at width 12 the limit is 4095,
// and reaching it resets the dictionary to the single bytes at width 9,
// after which one code is a plain byte that defines nothing.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t PATCH_BLOCK_MAGIC = 0x019EC6E2;

#pragma pack(push, 1)
struct PatchBlockHeader {
    uint32_t magic;
    uint32_t size; // of the decoded file
};

// One dictionary entry; the decoder's workspace holds LZW_ENTRIES of them.
struct LzwEntry {
    uint32_t length; // of the entry's string
    uint16_t prefix; // the code of the string without its last byte
    uint8_t last;    // its last byte
    uint8_t first;   // its first byte
};
#pragma pack(pop)
static_assert(sizeof(PatchBlockHeader) == 8);
static_assert(offsetof(PatchBlockHeader, magic) == 0);
static_assert(offsetof(PatchBlockHeader, size) == 4);
static_assert(sizeof(LzwEntry) == 8);
static_assert(offsetof(LzwEntry, length) == 0);
static_assert(offsetof(LzwEntry, prefix) == 4);
static_assert(offsetof(LzwEntry, last) == 6);
static_assert(offsetof(LzwEntry, first) == 7);

constexpr int LZW_FIRST_WIDTH = 9;
constexpr int LZW_LAST_WIDTH = 12;
constexpr uint32_t LZW_ENTRIES = 4096;
constexpr uint32_t LZW_FIRST_FREE_CODE = 256;
// The code count at width 12 that resets the dictionary: 4095 itself is
// never assigned.
constexpr uint32_t LZW_LAST_LIMIT = 4095;

// A block as the program carries it.
struct PatchBlock {
    const uint8_t* bytes;
    uint32_t length;
};

// 32,768: the dictionary's bytes.
uint32_t lzw_decode_workspace_size();

// Decodes `block` into `out`, which holds `out_size` bytes, and returns the
// decoded size from the header. 0, with nothing written beyond the bytes
// decoded so far, for: a wrong magic, a decoded size of 0 or above
// `out_size`, a code above the next free one, a string that would pass the
// decoded size, and a stream that ends before that size is reached. A null
// `workspace` is taken from the installer's allocator (0 when there is none)
// and given back before returning; a workspace passed in stays the caller's
// and must hold lzw_decode_workspace_size() bytes.
uint32_t lzw_decode(PatchBlock block, uint8_t* out, uint32_t out_size, void* workspace);
