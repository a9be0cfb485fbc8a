// The sample bank and the sample cache: opening banks (the data kit's and
// hand-built ones the format allows), the checks that refuse a bank,
// caching samples in the pool, eviction, the relock pass and the flush.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/byte_order.h"
#include "tests/shell/sound_fixture.h"

namespace {

using namespace game_sound_test;

void put32(Bytes& b, size_t at, uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4, 0);
    write_le32(b.data() + at, v);
}

// A bank laid out as our writer never does: junk first, the directory
// before the parts, the table before the data, the samples stored back to
// front at odd sizes, every byte the game does not read set, and the part
// of format `format_index` holding the samples.
Bytes hand_bank(const Images& samples, int format_index = 2)
{
    Bytes b(13, 0xA5);
    const size_t directory = b.size();
    b.resize(directory + 18 + 9 * 16, 0xCD);
    const size_t table = b.size();
    const size_t rows = samples.size() + 1;
    b.resize(table + rows * 32, 0xEE);
    const size_t data = b.size() + 3;
    b.resize(data, 0x11);
    std::vector<size_t> at(samples.size());
    for (size_t i = samples.size(); i-- > 0;) {
        at[i] = b.size() - data;
        b.insert(b.end(), samples[i].begin(), samples[i].end());
        b.push_back(0x77);
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t row = table + (i + 1) * 32;
        put32(b, row + 18, static_cast<uint32_t>(at[i]));
        put32(b, row + 26, static_cast<uint32_t>(samples[i].size()));
        b[row + 30] = static_cast<uint8_t>(i + 1);
    }
    put32(b, table + 18, 0);
    put32(b, table + 26, 0);
    const size_t part = directory + 18 + static_cast<size_t>(format_index) * 16;
    put32(b, part, static_cast<uint32_t>(table));
    put32(b, part + 4, static_cast<uint32_t>(data));
    put32(b, part + 8, static_cast<uint32_t>(rows * 32));
    put32(b, part + 12, 0xDEADBEEF);
    put32(b, b.size(), static_cast<uint32_t>(directory));
    return b;
}

// The part row of format 1622 in a bank the writer made: where its fields lie.
size_t writer_part_row(const Bytes& bank) { return read_le32(bank.data() + bank.size() - 4) + 18 + 2 * 16; }

uint32_t get32(const Bytes& b, size_t at) { return read_le32(b.data() + at); }

struct SampleBankTest : GameSoundTest {
    std::vector<uint8_t> heap = std::vector<uint8_t>(100000, 0x5A);

    // Opens a bank as the start-up does, ready to be heard.
    int open(const std::string& name, uint32_t heap_size = 100000, uint32_t format = SAMPLE_FORMAT)
    {
        const int result = init_sample_bank(heap.data(), heap_size, name.c_str(), format);
        sample_bank().ready = static_cast<uint8_t>(result);
        return result;
    }

    // A packed field, read by value.
    static uint32_t locked(const PoolBlock* b) { return b->locked; }

    // The sound layer with its slots, for playing.
    void start_layer()
    {
        put_drivers();
        settings.driver_directory = "Sound";
        start();
        ASSERT_EQ(GaSoundIsSoundInstalled(), 1);
    }

    static const uint8_t* cached(int sample)
    {
        const SampleEntry& e = sample_bank().entries[sample];
        if (e.block == POOL_NONE)
            return nullptr;
        return pool_block_data(reinterpret_cast<PoolBlock*>(shared_pool().pool.base + e.block));
    }
};

// --- opening -------------------------------------------------------------------------

TEST_F(SampleBankTest, ReadsTheDirectoryOfTheAskedFormatWhereverTheFilePutsIt)
{
    const Images samples = {tone(10, 5), Bytes{1, 2, 3}, tone(7, -9)};
    put("HAND.DAT", hand_bank(samples));
    ASSERT_EQ(open("hand.dat"), 1) << int{sample_bank().reason};
    ASSERT_EQ(sample_bank().count, 4u);
    for (size_t i = 0; i < samples.size(); ++i) {
        const SampleEntry& e = sample_bank().entries[i + 1];
        EXPECT_EQ(e.size, samples[i].size());
        EXPECT_EQ(e.priority, static_cast<int32_t>(i + 1));
        EXPECT_EQ(e.block, POOL_NONE);
    }
    // The directory takes the front of the heap, the pool the rest.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(sample_bank().entries), heap.data());
    EXPECT_EQ(shared_pool().pool.base, heap.data() + 4 * 20);
    EXPECT_EQ(shared_pool().pool.size, 100000u - 4 * 20);
    // Another format's row is junk: asking for it refuses the bank.
    EXPECT_EQ(open("hand.dat", 100000, 1644), 0);
    EXPECT_EQ(sample_bank().reason, BANK_DIRECTORY);
    EXPECT_EQ(sample_bank().file, -1);
}

TEST_F(SampleBankTest, RefusesBanksThatCannotBeUsedWithTheirReasonCode)
{
    const Bytes good = datakit::write_game_sample_bank({tone(10), tone(20)});
    const size_t part = writer_part_row(good);
    const auto with = [&good](size_t at, uint32_t v) {
        Bytes b = good;
        put32(b, at, v);
        return b;
    };
    Bytes no_1622;
    {
        datakit::SoundBankRow row;
        datakit::SoundBankPart p;
        p.images = {tone(10)};
        row[0] = p; // only the 1644 part
        no_1622 = datakit::write_sound_dat({row});
    }
    const uint32_t table = get32(good, part);
    const struct {
        const char* name;
        Bytes bank;
        uint32_t heap;
        uint8_t reason;
    } cases[] = {
        {"no part for 1622", no_1622, 100000, BANK_DIRECTORY},
        {"an empty part", with(part + 8, 0), 100000, BANK_DIRECTORY},
        {"no table offset", with(part, 0), 100000, BANK_DIRECTORY},
        {"a directory past the end", with(good.size() - 4, static_cast<uint32_t>(good.size())), 100000, BANK_DIRECTORY},
        {"a table past the end", with(part + 8, 32 * 100000), 100000, BANK_DIRECTORY},
        {"a sample past the end", with(table + 32 + 26, 1u << 30), 100000, BANK_DIRECTORY},
        {"a sample offset that wraps", with(table + 32 + 18, 0xFFFFFFF0u), 100000, BANK_DIRECTORY},
        {"three bytes", Bytes{1, 2, 3}, 100000, BANK_DIRECTORY},
        {"a directory as large as the heap", good, 60, BANK_DIRECTORY},
        {"no room for a pool", good, 80, BANK_NO_POOL},
    };
    for (const auto& c : cases) {
        put("BANK.DAT", c.bank);
        EXPECT_EQ(open("BANK.DAT", c.heap), 0) << c.name;
        EXPECT_EQ(sample_bank().reason, c.reason) << c.name;
        EXPECT_EQ(sample_bank().file, -1) << c.name;
    }
    EXPECT_EQ(open("NONE.DAT"), 0);
    EXPECT_EQ(sample_bank().reason, BANK_NOT_OPENED);
}

TEST_F(SampleBankTest, ASampleOfTheLimitOrMoreRefusesTheBankButLeavesItOpen)
{
    for (uint32_t size : {SAMPLE_SIZE_LIMIT - 1, SAMPLE_SIZE_LIMIT}) {
        put("BIG.DAT", hand_bank({tone(5), Bytes(size, 0x80)}));
        heap.assign(400000, 0);
        const int result = open("BIG.DAT", 400000);
        EXPECT_EQ(result, size < SAMPLE_SIZE_LIMIT ? 1 : 0) << size;
        EXPECT_EQ(sample_bank().reason, size < SAMPLE_SIZE_LIMIT ? BANK_OK : BANK_SAMPLE_TOO_LARGE) << size;
        EXPECT_GE(sample_bank().file, 0) << size;
        close_sample_bank();
    }
    // Sample 0 is never played, so its size is not checked.
    Bytes zero = datakit::write_game_sample_bank({tone(5)});
    const size_t table = get32(zero, writer_part_row(zero));
    put32(zero, table + 26, SAMPLE_SIZE_LIMIT);
    put32(zero, table + 18, 0);
    zero.insert(zero.begin() + static_cast<std::ptrdiff_t>(zero.size() - 4), SAMPLE_SIZE_LIMIT, 0);
    put("ZERO.DAT", zero);
    heap.assign(100000, 0);
    EXPECT_EQ(open("ZERO.DAT"), 1) << int{sample_bank().reason};
}

// --- the cache -----------------------------------------------------------------------

TEST_F(SampleBankTest, ASampleIsReadOnceAndPlayedFromThePoolUntilAFlush)
{
    start_layer();
    put("HAND.DAT", hand_bank({tone(10, 111), tone(10, 222)}));
    ASSERT_EQ(open("HAND.DAT"), 1);
    GaSampleSlot* slot = play_cached_sample(10, 1, 100, 64, 100, 0, 1);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->sample_number, 1);
    EXPECT_EQ(slot->user_flags & SLOT_CACHED_SAMPLE, SLOT_CACHED_SAMPLE);
    const Bytes first = tone(10, 111);
    ASSERT_NE(cached(1), nullptr);
    EXPECT_EQ(0, std::memcmp(cached(1), first.data(), first.size()));
    EXPECT_EQ(shared_pool().pool.used_count, 1u);
    // The file changes under the open bank; the cached copy plays on.
    put("HAND.DAT", hand_bank({tone(10, 333), tone(10, 222)}));
    ASSERT_NE(play_cached_sample(10, 1, 100, 64, 100, 0, 1), nullptr);
    EXPECT_EQ(shared_pool().pool.used_count, 1u);
    EXPECT_EQ(0, std::memcmp(cached(1), first.data(), first.size()));
    flush_sample_cache();
    EXPECT_EQ(cached(1), nullptr);
    EXPECT_EQ(shared_pool().pool.used_count, 0u);
    EXPECT_EQ(playing_count(), 0);
    ASSERT_NE(play_cached_sample(10, 1, 100, 64, 100, 0, 1), nullptr);
    const Bytes reread = tone(10, 333);
    EXPECT_EQ(0, std::memcmp(cached(1), reread.data(), reread.size()));
}

TEST_F(SampleBankTest, SamplesOutsideTheBankPlayNothing)
{
    start_layer();
    put("HAND.DAT", hand_bank({tone(10)}));
    ASSERT_EQ(open("HAND.DAT"), 1);
    for (int n : {-1, 0, 2, 1000})
        EXPECT_EQ(play_cached_sample(10, n, 100, 64, 100, 0, 1), nullptr) << n;
    close_sample_bank();
    EXPECT_EQ(play_cached_sample(10, 1, 100, 64, 100, 0, 1), nullptr);
}

TEST_F(SampleBankTest, TheLeastRecentlyHeardUnlockedSampleMakesRoom)
{
    start_layer();
    // Each sample takes about 900 bytes; the pool holds three.
    put("HAND.DAT", hand_bank({tone(20, 1), tone(20, 2), tone(20, 3), tone(20, 4)}));
    ASSERT_EQ(open("HAND.DAT", 5 * 20 + 3 * (882 + 44 + 20) + 30), 1);
    for (int n : {1, 2, 3})
        ASSERT_NE(play_cached_sample(10, n, 100, 64, 100, 0, 1), nullptr) << n;
    // All three play, so every block is locked: a fourth is refused and
    // nothing playing is disturbed.
    relock_pool_blocks();
    EXPECT_EQ(play_cached_sample(10, 4, 100, 64, 100, 0, 1), nullptr);
    EXPECT_EQ(playing_count(), 3);
    // Once they have ended the relock pass unlocks them; sample 1, heard
    // first, goes; sample 2, heard again, stays.
    wait_ms(100);
    relock_pool_blocks();
    for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s)
        EXPECT_EQ(s->user_flags & SLOT_CACHED_SAMPLE, 0);
    ASSERT_NE(play_cached_sample(10, 2, 100, 64, 100, 0, 1), nullptr);
    wait_ms(100);
    relock_pool_blocks();
    ASSERT_NE(play_cached_sample(10, 4, 100, 64, 100, 0, 1), nullptr);
    EXPECT_EQ(cached(1), nullptr);
    EXPECT_NE(cached(2), nullptr);
    EXPECT_NE(cached(3), nullptr);
    EXPECT_NE(cached(4), nullptr);
}

TEST_F(SampleBankTest, TheRelockPassKeepsTheScreenBlockAndPlayingSamplesLocked)
{
    start_layer();
    put("HAND.DAT", hand_bank({tone(20, 1), tone(500, 2)}));
    ASSERT_EQ(open("HAND.DAT"), 1);
    SharedPool& shared = shared_pool();
    shared.screen_block = pool_alloc(shared.pool, 1000, POOL_OWNER_SCREEN);
    ASSERT_NE(shared.screen_block, nullptr);
    ASSERT_NE(play_cached_sample(10, 1, 100, 64, 100, 0, 1), nullptr);
    ASSERT_NE(play_cached_sample(10, 2, 100, 64, 100, 0, 1), nullptr);
    wait_ms(100); // sample 1 has ended, sample 2 plays on
    relock_pool_blocks();
    EXPECT_EQ(locked(shared.screen_block), 1u);
    const auto block_of = [](int n) {
        return reinterpret_cast<PoolBlock*>(shared_pool().pool.base + sample_bank().entries[n].block);
    };
    EXPECT_EQ(locked(block_of(1)), 0u);
    EXPECT_EQ(locked(block_of(2)), 1u);
    // Without the sound-effect switch the pass does nothing.
    pool_unlock_all(shared.pool);
    player_details().sound_on = 0;
    relock_pool_blocks();
    EXPECT_EQ(locked(shared.screen_block), 0u);
    // A flush empties the pool, the screen's block too.
    flush_sample_cache();
    EXPECT_EQ(shared.screen_block, nullptr);
    EXPECT_EQ(shared.pool.used_count, 0u);
    EXPECT_EQ(slot_of(10, 2), nullptr);
}

} // namespace
