/*
 * Opens the game's sample bank, reads one output format's sample directory into the front of the
 * sound heap and builds the shared pool over the rest, then plays samples out of that pool as a
 * cache. init_sample_bank has to run first, because play_cached_sample, relock_pool_blocks and
 * flush_sample_cache depend on the entries and the pool it sets up. A cached sample's entry holds
 * its block's offset from the pool base. The pool tags each block with the sample number plus one,
 * and forget_entry turns that tag back into the entry to clear when the block is evicted.
 */
#include "game/sound/sample_bank.h"

#include <cstring>

#include "game/settings/player_details.h"
#include "game/sound/block_pool.h"
#include "library/files.h"
#include "platform/byte_order.h"

SampleBank& sample_bank()
{
    // No file (-1), no entries and reason BANK_OK until init_sample_bank runs; sample_bank_reset
    // puts back the same values.
    static SampleBank bank{-1, 0, nullptr, BANK_OK, 0};
    return bank;
}

void sample_bank_reset() { sample_bank() = SampleBank{-1, 0, nullptr, BANK_OK, 0}; }

namespace {

// The formats in the order of the part rows in the bank's directory; a format's index here picks
// its row.
constexpr uint32_t FORMAT_CODES[] = {1644, 1640, 1622, 1620, 1611, 1610, 822, 811, 800};
constexpr int FORMAT_COUNT = sizeof FORMAT_CODES / sizeof FORMAT_CODES[0];
constexpr uint32_t ROW_SAMPLE_OFFSET = 18;
constexpr uint32_t ROW_SAMPLE_SIZE = 26;
constexpr uint32_t ROW_PRIORITY = 30;

// True only when the seek lands exactly at offset and all n bytes come back; a failed seek or a
// short read gives false.
bool read_at(int file, uint32_t offset, void* buffer, uint32_t n)
{
    return GaFileSeek(file, static_cast<int32_t>(offset), 0) == static_cast<int>(offset) &&
           GaFileRead(file, buffer, n) == static_cast<int>(n);
}

// The directory of the part of `format` into the front of the heap. Every
// count, offset and size is checked against the file and the heap.
bool read_sample_directory(SampleBank& bank, uint8_t* heap, uint32_t heap_size, uint32_t format)
{
    // Finds the format's row, e.g. 1622 is index 2; a format not listed leaves index at
    // FORMAT_COUNT and fails.
    int index = 0;
    while (index < FORMAT_COUNT && FORMAT_CODES[index] != format)
        ++index;
    // The result of seeking to the end is used as the file's length; its last four bytes hold the
    // directory's offset.
    const int length = GaFileSeek(bank.file, 0, 2);
    uint8_t word[4];
    if (index == FORMAT_COUNT || length < 4 || !read_at(bank.file, static_cast<uint32_t>(length) - 4, word, 4))
        return false;
    const uint64_t file_size = static_cast<uint64_t>(length);
    const uint32_t directory = read_le32(word);
    uint8_t rows[BANK_DIRECTORY_SKIP + FORMAT_COUNT * BANK_PART_ROW];
    // The 18 skipped bytes and all nine rows must lie inside the file, even though only one row is
    // used.
    if (uint64_t{directory} + sizeof rows > file_size || !read_at(bank.file, directory, rows, sizeof rows))
        return false;
    // For format 1622 the row starts at byte 18 + 2 * 16 = 50 of what was read.
    const uint8_t* part = rows + BANK_DIRECTORY_SKIP + index * BANK_PART_ROW;
    const uint32_t table = read_le32(part);
    const uint32_t data = read_le32(part + 4);
    const uint32_t table_size = read_le32(part + 8);
    if (table == 0 || table_size == 0)
        return false;
    // A table of 320 bytes gives 10 samples; a remainder under 32 bytes is dropped.
    const uint32_t count = table_size / BANK_TABLE_ROW;
    // The directory must be strictly smaller than the heap so room is left for the pool: 10
    // entries of 20 bytes need a heap larger than 200 bytes.
    if (count == 0 || uint64_t{count} * sizeof(SampleEntry) >= heap_size ||
        uint64_t{table} + uint64_t{count} * BANK_TABLE_ROW > file_size)
        return false;
    auto* entries = reinterpret_cast<SampleEntry*>(heap);
    if (GaFileSeek(bank.file, static_cast<int32_t>(table), 0) != static_cast<int>(table))
        return false;
    for (uint32_t n = 0; n < count; ++n) {
        uint8_t row[BANK_TABLE_ROW];
        if (GaFileRead(bank.file, row, sizeof row) != static_cast<int>(sizeof row))
            return false;
        // Sample offsets are relative to the part's data; the sum is taken in 64 bits so it cannot
        // wrap past the length check.
        const uint64_t offset = uint64_t{read_le32(row + ROW_SAMPLE_OFFSET)} + data;
        const uint32_t size = read_le32(row + ROW_SAMPLE_SIZE);
        if (offset + size > file_size)
            return false;
        entries[n] = SampleEntry{static_cast<uint32_t>(offset), size, row[ROW_PRIORITY], POOL_NONE, 0};
    }
    // The bank's entries and count are set only after every row has passed.
    bank.entries = entries;
    bank.count = count;
    return true;
}

// Records the reason and closes the file; returns 0 so a caller can return its result directly.
int refuse(SampleBank& bank, BankReason reason)
{
    bank.reason = reason;
    close_sample_bank();
    return 0;
}

PoolBlock* cached_block(const SampleEntry& e)
{
    const BlockPool& pool = shared_pool().pool;
    return e.block == POOL_NONE ? nullptr : reinterpret_cast<PoolBlock*>(pool.base + e.block);
}

// Owner tags are sample number plus one, so owner 6 clears entry 5; a tag of 0 or one past the
// count changes nothing.
void forget_entry(int32_t owner)
{
    SampleBank& bank = sample_bank();
    const int64_t n = int64_t{owner} - 1;
    if (n >= 0 && n < bank.count)
        bank.entries[n].block = POOL_NONE;
}

} // namespace

int init_sample_bank(uint8_t* heap, uint32_t heap_size, const char* path, uint32_t format)
{
    SampleBank& bank = sample_bank();
    // Any bank already open is closed so its file is not left open when the new one is opened.
    std::memset(heap, 0, heap_size);
    close_sample_bank();
    bank.file = GaFileOpen(path, GA_FILE_READ_ONLY);
    if (bank.file < 0) {
        bank.file = -1;
        bank.reason = BANK_NOT_OPENED;
        return 0;
    }
    if (!read_sample_directory(bank, heap, heap_size, format))
        return refuse(bank, BANK_DIRECTORY);
    // The pool starts right after the directory: with 10 entries of 20 bytes, at heap + 200.
    const uint32_t directory = bank.count * static_cast<uint32_t>(sizeof(SampleEntry));
    if (heap_size <= directory)
        return refuse(bank, BANK_NO_ROOM);
    SharedPool& shared = shared_pool();
    shared.screen_block = nullptr;
    if (!pool_init(shared.pool, heap + directory, heap_size - directory))
        return refuse(bank, BANK_NO_POOL);
    // Starts at 1 because sample 0 is never played.
    for (uint32_t n = 1; n < bank.count; ++n) {
        if (bank.entries[n].size >= SAMPLE_SIZE_LIMIT) {
            bank.reason = BANK_SAMPLE_TOO_LARGE;
            return 0;
        }
    }
    bank.reason = BANK_OK;
    return 1;
}

void close_sample_bank()
{
    SampleBank& bank = sample_bank();
    if (bank.file >= 0)
        GaFileClose(bank.file);
    bank.file = -1;
}

GaSampleSlot* play_cached_sample(int32_t id, int sample, int volume, int pan, int pitch, int loop, int slot_rule)
{
    SampleBank& bank = sample_bank();
    // Sample 0 and numbers at or past the count play nothing.
    if (bank.file < 0 || sample <= 0 || static_cast<uint32_t>(sample) >= bank.count)
        return nullptr;
    SampleEntry& e = bank.entries[sample];
    BlockPool& pool = shared_pool().pool;
    PoolBlock* block = cached_block(e);
    if (block) {
        pool_touch(pool, block);
    } else {
        // Allocates under owner tag sample + 1, evicting the least recently used unlocked block
        // until the sample fits. An owner of 0 means nothing is left to evict, so the sample
        // cannot be cached.
        while (!(block = pool_alloc(pool, e.size, sample + 1))) {
            const int32_t owner = pool_evict_oldest(pool);
            if (owner == 0)
                return nullptr;
            forget_entry(owner);
        }
        // A short read leaves what was read; the directory was checked
        // against the file's length.
        read_at(bank.file, e.offset, pool_block_data(block), e.size);
        // Stored as an offset from the pool base, which cached_block turns back into an address.
        e.block = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(block) - pool.base);
        pool_touch(pool, block);
    }
    GaSampleSlot* slot = GaSoundPlaySample(id, static_cast<int16_t>(sample), volume, pan, static_cast<uint16_t>(pitch),
                                           static_cast<int8_t>(loop), static_cast<uint8_t>(slot_rule),
                                           pool_block_data(block), e.size, e.priority);
    if (!slot)
        return nullptr;
    // The flag and the lock keep the block in place while it plays; relock_pool_blocks clears the
    // flag once the voice stops.
    slot->user_flags |= SLOT_CACHED_SAMPLE;
    pool_lock(block);
    return slot;
}

void relock_pool_blocks()
{
    SampleBank& bank = sample_bank();
    if (!player_details().sound_on || !bank.ready)
        return;
    SharedPool& shared = shared_pool();
    // Unlocking everything first lets blocks of ended samples be evicted again; only the screen
    // block and the samples still playing are locked afresh.
    pool_unlock_all(shared.pool);
    if (shared.screen_block)
        pool_lock(shared.screen_block);
    for (GaSampleSlot* slot = GaSoundGetSampleSlots(); slot <= GaSoundGetSampleSlotsEnd(); ++slot) {
        if (!(slot->user_flags & SLOT_CACHED_SAMPLE))
            continue;
        if (!GaSoundIsSamplePlaying(0, 0, slot->voice)) {
            slot->user_flags &= static_cast<uint8_t>(~SLOT_CACHED_SAMPLE);
            continue;
        }
        // The sample number is checked before indexing, and only cached entries have a block to
        // lock.
        if (slot->sample_number > 0 && static_cast<uint32_t>(slot->sample_number) < bank.count)
            if (PoolBlock* block = cached_block(bank.entries[slot->sample_number]))
                pool_lock(block);
    }
}

void flush_sample_cache()
{
    SampleBank& bank = sample_bank();
    SharedPool& shared = shared_pool();
    if (!shared.pool.base)
        return;
    // Stopping every sample and unlocking first lets the eviction loop empty the pool, clearing
    // each evicted owner's entry as it goes.
    pool_unlock_all(shared.pool);
    GaSoundStopAllSamples();
    while (const int32_t owner = pool_evict_oldest(shared.pool))
        forget_entry(owner);
    // The pool is empty: no sample is cached, and the level map's or panel
    // screen's block is gone too (sample 98 shares its owner tag, so the
    // tags alone cannot tell them apart).
    for (uint32_t n = 0; n < bank.count; ++n)
        bank.entries[n].block = POOL_NONE;
    shared.screen_block = nullptr;
}
