// The game's sample bank and the sample cache. The bank file stays open for
// the run; its directory of samples sits at the front of the sound heap and
// the shared pool (game/sound/block_pool.h) takes the rest. A sample is read
// into a pool block when it is first played and kept while the pool has
// room; playing samples keep their blocks locked, and the least recently
// heard unlocked one goes first when a new sample does not fit.
//
// The bank file, little-endian: the last four bytes give the directory's
// offset; there, 18 bytes not read, then nine part rows of 16 bytes (table
// offset, data offset, table size, a word not read), one per output format
// in the order 1644, 1640, 1622, 1620, 1611, 1610, 822, 811, 800. A part's
// table has 32-byte rows: the sample's offset from the part's data at byte
// 18, its size at byte 26, its priority at byte 30. Row n is sample n;
// sample 0 is never played.
#pragma once
#include <cstddef>
#include <cstdint>

#include "library/sound.h"

struct PoolBlock;

constexpr uint32_t SAMPLE_FORMAT = 1622;       // the part the game asks for
constexpr uint32_t SAMPLE_SIZE_LIMIT = 307200; // samples must be smaller
constexpr uint32_t BANK_DIRECTORY_SKIP = 18;
constexpr uint32_t BANK_PART_ROW = 16;
constexpr uint32_t BANK_TABLE_ROW = 32;
constexpr uint8_t SLOT_CACHED_SAMPLE = 0x1; // a slot's user flag: it plays a cached sample

// Why a bank was refused (the reason code of the exit message).
enum BankReason : uint8_t {
    BANK_OK = 0,
    BANK_NO_HEAP = 1, // no fallback heap
    BANK_NOT_OPENED = 2,
    BANK_DIRECTORY = 3, // the directory is unusable
    BANK_NO_ROOM = 4,   // nothing left after the directory
    BANK_NO_POOL = 5,
    BANK_SAMPLE_TOO_LARGE = 6,
};

#pragma pack(push, 1)
// A sample of the directory.
struct SampleEntry {
    uint32_t offset; // absolute, in the bank file
    uint32_t size;
    int32_t priority;
    uint32_t block; // the cached block's offset from the pool's base; POOL_NONE when not cached
    uint32_t unused;
};
#pragma pack(pop)
static_assert(sizeof(SampleEntry) == 20);
static_assert(offsetof(SampleEntry, size) == 4);
static_assert(offsetof(SampleEntry, priority) == 8);
static_assert(offsetof(SampleEntry, block) == 12);

struct SampleBank {
    int file;             // the open bank file, -1 none
    uint32_t count;       // rows of the directory
    SampleEntry* entries; // at the front of the heap
    uint8_t reason;       // BankReason of the last refusal
    uint8_t ready;        // set by the sound start-up when samples can be heard
};

SampleBank& sample_bank();
// Forgets the bank without closing anything (tests).
void sample_bank_reset();

// Opens the bank at `path` in `heap` (zeroed first): the directory of the
// part of `format`, then the pool over the rest. 1, or 0 with the reason
// set (the bank is closed again, except when a sample is too large).
int init_sample_bank(uint8_t* heap, uint32_t heap_size, const char* path, uint32_t format);
void close_sample_bank();
// Plays a sample of the bank through the sound layer, reading it into the
// pool first when it is not cached; the slot, or null when the sample is
// not in the bank, cannot be cached (every block locked) or is not played.
GaSampleSlot* play_cached_sample(int32_t id, int sample, int volume, int pan, int pitch, int loop, int slot_rule);
// Once a frame: every pool block unlocked, then the level map's or panel
// screen's block and the blocks of samples still playing locked again.
void relock_pool_blocks();
// Stops every sample and empties the pool, the level map's or panel
// screen's block too (its owner takes a new one).
void flush_sample_cache();
