// The game's sound start-up and its numbered sound effects: which bank and
// heap the start-up takes and how it fails, what each kind of effect plays,
// pan and volume from the screen position, and that no effect touches the
// world's random stream.
#include <gtest/gtest.h>

#include <set>

#include "game/sound/sound_effects.h"
#include "game/world/sounds.h"
#include "tests/shell/sound_fixture.h"

namespace {

using namespace game_sound_test;

using SoundStartTest = GameSoundTest;

// --- start-up ------------------------------------------------------------------------

TEST_F(SoundStartTest, WithBothDriversTheLanguageBankIsReadyAndEverySwitchIsOn)
{
    // Language 0 selects Sound/data/sound-0.dat, the bank that start_sound writes when no name is
    // given.
    player_details().language = 0;
    ASSERT_EQ(start_sound(), 0);
    EXPECT_EQ(sample_bank().ready, 1);
    // Ten images give a count of 11: the count runs one past the samples written, just as three
    // images in sound-3.dat give 4 in the next test.
    EXPECT_EQ(sample_bank().count, 11u);
    EXPECT_EQ(sound_state().music_available, 1);
    EXPECT_NE(sound_state().music_buffer, nullptr);
    const PlayerDetails& p = player_details();
    EXPECT_EQ(p.sound_on, 1);
    EXPECT_EQ(p.announcements_on, 1);
    EXPECT_EQ(p.music_on, 1);
    // The heap of the memory level, the pool in it behind the directory.
    const int32_t sizes[] = {460800, 614400, 819200};
    // The heap size comes from this table, indexed by the memory level of 0 to 2.
    EXPECT_EQ(sound_state().heap_size, static_cast<uint32_t>(sizes[ga_memory_state().memory_level]));
    // The directory of 11 entries sits at the start of the heap, so the shared pool starts 11 *
    // sizeof(SampleEntry) bytes in.
    EXPECT_EQ(shared_pool().pool.base, sound_state().heap + 11 * sizeof(SampleEntry));
    EXPECT_EQ(view_state().active_view, 0);
}

// Only sound-3.dat is written, so a start that succeeds shows that the bank's name follows the
// language number.
TEST_F(SoundStartTest, TheBankFollowsThePlayersLanguage)
{
    put_drivers();
    put_bank(numbered(3), "Sound/data/sound-3.dat");
    player_details().language = 3;
    ASSERT_EQ(init_sound(), 0);
    EXPECT_EQ(sample_bank().count, 4u);
}

TEST_F(SoundStartTest, FailuresGiveTheExitReasonAndLeaveTheBanksReasonCode)
{
    const struct {
        const char* name;
        bool digital;
        bool language_bank;
        bool fallback_bank;
        Images images;
        int exit;
        uint8_t code;
        const char* note; // printed after the reason's message: the bank and what is wrong
    } cases[] = {
        {"no language bank", true, false, true, numbered(3), 6, BANK_NOT_OPENED,
         "Sound\\data\\sound-0.dat: the sample bank is missing or cannot be opened"},
        {"a sample too large", true, true, true, {tone(10), Bytes(SAMPLE_SIZE_LIMIT, 0)}, 6, BANK_SAMPLE_TOO_LARGE,
         "Sound\\data\\sound-0.dat: a sample of the bank is too large"},
        {"no driver and no fallback bank", false, true, false, numbered(3), 7, BANK_NOT_OPENED,
         "Sound\\data\\minheap.dat: the sample bank is missing or cannot be opened"},
    };
    // Exit 6 covers a bad language bank, and a sample of exactly SAMPLE_SIZE_LIMIT bytes already
    // counts as too large. Exit 7 is a missing fallback bank when no digital driver is named. The
    // note gives the bank in DOS form, with backslashes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh fixture: TearDown and then SetUp drop the files, heap and sound
        // state that the last case left behind.
        TearDown();
        SetUp();
        put_drivers(c.digital ? "MIXER.DIG" : "None");
        if (c.language_bank)
            put_bank(c.images);
        if (c.fallback_bank)
            put_bank({}, "Sound/data/minheap.dat");
        EXPECT_EQ(init_sound(), c.exit);
        EXPECT_EQ(startup_state().reason_code, c.code);
        EXPECT_STREQ(startup_state().failure_note, c.note);
        EXPECT_EQ(sample_bank().ready, 0);
        // Every failure leaves the bank not ready and the sound switch off.
        EXPECT_EQ(player_details().sound_on, 0);
    }
}

TEST_F(SoundStartTest, WithoutADigitalDriverTheFallbackBankStillMakesThePool)
{
    put_drivers("None");
    put_bank({}, "Sound/data/minheap.dat");
    ASSERT_EQ(init_sound(), 0);
    EXPECT_EQ(sample_bank().ready, 0);
    EXPECT_EQ(sound_state().heap_size, FALLBACK_SOUND_HEAP);
    EXPECT_NE(shared_pool().pool.base, nullptr);
    // The fallback pool is usable: a 100000-byte block can be taken from it for the screen owner.
    EXPECT_NE(pool_alloc(shared_pool().pool, 100000, POOL_OWNER_SCREEN), nullptr);
    EXPECT_EQ(player_details().sound_on, 0);
    EXPECT_EQ(player_details().announcements_on, 0);
    // Music stays: its driver is there.
    EXPECT_EQ(player_details().music_on, 1);
    // No ready bank means no effect plays.
    EXPECT_EQ(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(1), -1, -1), nullptr);
}

TEST_F(SoundStartTest, NoHeapAtAllIsReasonFiveWithCodeOne)
{
    put_drivers("None", nullptr);
    // Take the whole game heap first.
    std::vector<void*> taken;
    // Blocks of 1 MB are taken until one fails, then the size halves at each failure, so the heap
    // is drained down to gaps smaller than 64 bytes.
    for (uint32_t size = 1u << 20; size >= 64;) {
        if (void* p = GaMemoryAlloc(size))
            taken.push_back(p);
        else
            size /= 2;
    }
    EXPECT_EQ(init_sound(), 5);
    EXPECT_EQ(startup_state().reason_code, BANK_NO_HEAP);
    // These blocks are given back so that TearDown finds the heap as the test found it.
    for (void* p : taken)
        GaMemoryFree(p);
}

TEST_F(SoundStartTest, ShutDownGivesTheHeapBack)
{
    const uint32_t before = ga_memory_state().heap.allocated_count;
    ASSERT_EQ(start_sound(), 0);
    EXPECT_GT(ga_memory_state().heap.allocated_count, before);
    shutdown_sound();
    EXPECT_EQ(ga_memory_state().heap.allocated_count, before);
    // A file of -1 means the bank is closed.
    EXPECT_EQ(sample_bank().file, -1);
    EXPECT_EQ(GaSoundIsSoundInstalled(), 0);
    EXPECT_EQ(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(1), -1, -1), nullptr);
}

// --- effects -------------------------------------------------------------------------

struct SoundEffectTest : GameSoundTest {
    void SetUp() override
    {
        // The numbered samples run from 1 to 241, so every effect can find its sample. At 300 ms
        // each they outlast most waits.
        GameSoundTest::SetUp();
        // Every sample the table names, 300 ms long.
        ASSERT_EQ(start_sound(numbered(241, 300)), 0);
    }
};

TEST_F(SoundEffectTest, AnEffectPlaysItsRowsSampleOnTheCallersChannel)
{
    // Effect 7 on SOUND_GENERAL plays sample 7 at pitch 100 and at the player's second volume.
    GaSampleSlot* s = play_sound_effect(SOUND_GENERAL, static_cast<Sound>(7), -1, -1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sound_id, SOUND_GENERAL);
    EXPECT_EQ(s->sample_number, 7);
    EXPECT_EQ(s->pitch, 100);
    EXPECT_EQ(s->volume, player_details().second_volume);
    // Effect 0 and effects from 241 up play nothing, even though sample 241 is in the bank.
    for (int n : {0, 241, 242, 255})
        EXPECT_EQ(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(n), -1, -1), nullptr) << n;
}

TEST_F(SoundEffectTest, PanAndVolumeFollowTheColumnOnTheScreen)
{
    player_details().second_volume = 100;
    // These cases fit a pan of x * 127 / 640 rounded down: 320 gives 63 and 160 gives 31, capped
    // at 127 past the right edge. Volume falls off linearly from the centre column, so 160 gives
    // 50 of 100. A -1 for either coordinate means centre pan 64 at full volume. Otherwise y plays
    // no part.
    const struct {
        int x, y, volume, pan;
    } cases[] = {
        {-1, -1, 100, 64}, {-1, 200, 100, 64}, {300, -1, 100, 64}, {320, 0, 100, 63},
        {0, 200, 0, 0},    {640, 200, 0, 127}, {160, 479, 50, 31}, {700, 10, 0, 127},
    };
    for (const auto& c : cases) {
        // Each case starts with nothing playing.
        GaSoundStopAllSamples();
        GaSampleSlot* s = play_sound_effect(SOUND_GENERAL, static_cast<Sound>(20), c.x, c.y);
        ASSERT_NE(s, nullptr) << c.x;
        EXPECT_EQ(s->volume, c.volume) << c.x << ", " << c.y;
        EXPECT_EQ(s->pan, c.pan) << c.x << ", " << c.y;
    }
}

TEST_F(SoundEffectTest, AStopEffectEndsTheLoopItNames)
{
    ASSERT_NE(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(216), -1, -1), nullptr);
    wait_ms(1000); // the loop outlasts its 300 ms
    EXPECT_NE(slot_of(SOUND_GENERAL, 216), nullptr);
    // Effect 232 plays nothing itself and stops the loop of effect 216.
    EXPECT_EQ(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(232), -1, -1), nullptr);
    EXPECT_EQ(slot_of(SOUND_GENERAL, 216), nullptr);
}

TEST_F(SoundEffectTest, SetsAreDrawnFromThePresentationStreamAlone)
{
    std::set<int> samples;
    std::set<int> pitches;
    // Sixty rounds are enough to see every member of effect 176's set.
    for (int i = 0; i < 60; ++i) {
        const uint32_t world = random_state().main_seed;
        const uint32_t second = random_state().second_seed;
        GaSoundStopAllSamples();
        GaSampleSlot* a = play_sound_effect(SOUND_GENERAL, static_cast<Sound>(176), -1, -1);
        ASSERT_NE(a, nullptr);
        samples.insert(a->sample_number);
        GaSampleSlot* b = play_sound_effect(SOUND_GENERAL, static_cast<Sound>(234), -1, -1);
        ASSERT_NE(b, nullptr);
        // Effect 234 always plays sample 35 and varies only its pitch, within 95 to 104.
        EXPECT_EQ(b->sample_number, 35);
        pitches.insert(b->pitch);
        EXPECT_EQ(random_state().main_seed, world);
        // Each draw advances the second seed and leaves the main seed alone.
        EXPECT_NE(random_state().second_seed, second);
    }
    EXPECT_EQ(samples, (std::set<int>{176, 177, 178, 179}));
    EXPECT_GE(*pitches.begin(), 95);
    EXPECT_LE(*pitches.rbegin(), 104);
    EXPECT_GT(pitches.size(), 3u);
}

TEST_F(SoundEffectTest, NoEffectChangesTheWorldsRandomSeed)
{
    random_state().main_seed = 123456;
    for (int n = 0; n < SOUND_EFFECTS; ++n) {
        // Every effect number is played twice: once on SOUND_GENERAL with a screen position, and
        // once on a sound id of n + 15 with no position.
        play_sound_effect(SOUND_GENERAL, static_cast<Sound>(n), n, 100);
        play_sound_effect(n + 15, static_cast<Sound>(n), -1, -1);
    }
    EXPECT_EQ(random_state().main_seed, 123456u);
}

TEST_F(SoundEffectTest, NothingPlaysWithTheSwitchOffOrTheBankNotReady)
{
    player_details().sound_on = 0;
    EXPECT_EQ(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(7), -1, -1), nullptr);
    player_details().sound_on = 1;
    // Each gate is tested alone: first the sound switch, then the bank's ready flag with the
    // switch back on.
    sample_bank().ready = 0;
    EXPECT_EQ(play_sound_effect(SOUND_GENERAL, static_cast<Sound>(7), -1, -1), nullptr);
    EXPECT_EQ(playing_count(), 0);
}

} // namespace
