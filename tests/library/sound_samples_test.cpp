// Sample slots and their rules, fades on the 20 Hz timer, the sample chain
// through end-of-sample callbacks, and music playback.
#include "library/sound_internal.h"
#include "tests/library/sound_fixture.h"

namespace {

using namespace sound_test;

// Every test starts the layer with put_drivers. TearDown shuts it down so voices and timers from
// one test never reach the next.
struct SamplesTest : SoundLayerTest {
    // tone(n) lasts about n milliseconds; the timings below, such as 150 ms to finish tone(100),
    // rest on that.
    Bytes short_tone = tone(100);
    Bytes long_tone = tone(2000);

    void SetUp() override
    {
        SoundLayerTest::SetUp();
        put_drivers();
    }
    void TearDown() override
    {
        GaSoundShutdown();
        SoundLayerTest::TearDown();
    }
    void begin()
    {
        start();
        ASSERT_EQ(GaSoundIsSoundInstalled(), 1);
        ga_sound_state().debug_log = 0; // the play lines are not under test here
    }
    // Defaults are rule 1, priority 0, no extra passes, pitch 100 (the image's own rate) and
    // volume 100. Pan is always 64.
    GaSampleSlot* play(int32_t id, int16_t number, const Bytes& image, uint8_t rule = 1, int32_t priority = 0,
                       int8_t loops = 0, uint16_t pitch = 100, int32_t volume = 100)
    {
        return GaSoundPlaySample(id, number, volume, 64, pitch, loops, rule, image.data(), uint32_t(image.size()),
                                 priority);
    }
    // The end accessor points at the last slot, not past it, hence the + 1.
    static int slot_count() { return int(GaSoundGetSampleSlotsEnd() - GaSoundGetSampleSlots() + 1); }
    static uint32_t status(const GaSampleSlot* s) { return AIL_sample_status(s->voice); }
};

// --- slots and rules ---------------------------------------------------------------

TEST_F(SamplesTest, RuleTwoRefusesAnIdAndNumberThatStillPlays)
{
    begin();
    // Rule 2 refuses only while the same id and number still play; any other pair gets a slot.
    GaSampleSlot* first = play(10, 5, short_tone, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(play(10, 5, short_tone, 2), nullptr);
    EXPECT_NE(play(10, 6, short_tone, 2), nullptr) << "another number";
    EXPECT_NE(play(11, 5, short_tone, 2), nullptr) << "another id";
    // 150 ms outlasts the 100 ms tone, so the first voice is done and the pair is free again.
    wait_ms(150);
    EXPECT_EQ(status(first), AIL_SAMPLE_DONE);
    EXPECT_NE(play(10, 5, short_tone, 2), nullptr);
}

TEST_F(SamplesTest, RuleThreeRestartsTheSlotOfTheIdAndNumberOrOfTheIdAndPriority)
{
    begin();
    GaSampleSlot* a = play(12, 7, short_tone, 3, 4);
    ASSERT_NE(a, nullptr);
    wait_ms(80);
    // The same id and number: the same slot, from the start.
    EXPECT_EQ(play(12, 7, short_tone, 3, 4), a);
    wait_ms(80);
    // This is 160 ms after the first play, so a 100 ms tone still playing shows the second play
    // restarted it.
    EXPECT_EQ(status(a), AIL_SAMPLE_PLAYING);
    // A new number with the id and priority takes that slot too.
    EXPECT_EQ(play(12, 8, short_tone, 3, 4), a);
    EXPECT_EQ(a->sample_number, 8);
    // Priority 0 does not look for it: a free slot.
    GaSampleSlot* b = play(12, 9, short_tone, 3, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    // After its sample ended the slot keeps id and number and is found again.
    wait_ms(200);
    EXPECT_EQ(status(a), AIL_SAMPLE_DONE);
    // Rule 3 with priority 0 still finds id 12 and number 8, which the slot kept after its sample
    // finished.
    EXPECT_EQ(play(12, 8, short_tone, 3, 0), a);
}

TEST_F(SamplesTest, FullSlotsAndUnknownRulesGiveNoSlot)
{
    begin();
    // The default table has ten slots. Each 2000 ms tone keeps its slot busy for the whole test.
    ASSERT_EQ(slot_count(), 10);
    for (int i = 0; i < slot_count(); ++i)
        ASSERT_NE(play(10, int16_t(i + 1), long_tone, 1), nullptr);
    // With every slot busy, rules 1, 2 and 3 all give nothing.
    EXPECT_EQ(play(10, 50, long_tone, 1), nullptr);
    EXPECT_EQ(play(10, 50, long_tone, 2), nullptr);
    EXPECT_EQ(play(10, 50, long_tone, 3), nullptr);
    // Numbers 1 to 10 went to the slots in order, so number 4 frees slot index 3.
    GaSoundStopSample(10, 4);
    // Rules 0 and 4 give no slot even with one free; rule 1 then takes the freed index 3.
    EXPECT_EQ(play(10, 50, long_tone, 0), nullptr);
    EXPECT_EQ(play(10, 50, long_tone, 4), nullptr);
    GaSampleSlot* s = play(10, 50, long_tone, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s - GaSoundGetSampleSlots(), 3);
}

TEST_F(SamplesTest, ANullImageResetsTheVoiceButNotTheSlot)
{
    begin();
    GaSampleSlot* s = play(10, 5, long_tone, 1);
    ASSERT_NE(s, nullptr);
    s->user_flags = 1;
    // Rule 3 finds the slot by id 10 and number 5. The null image stops its voice and returns
    // null, but the slot keeps its id, volume 100 rather than the 90 passed, and user_flags.
    EXPECT_EQ(GaSoundPlaySample(10, 5, 90, 64, 100, 0, 3, nullptr, 0, 0), nullptr);
    EXPECT_EQ(status(s), AIL_SAMPLE_DONE);
    EXPECT_EQ(s->sound_id, 10);
    EXPECT_EQ(s->volume, 100);
    EXPECT_EQ(s->user_flags, 1);
}

TEST_F(SamplesTest, APlayFillsTheSlot)
{
    begin();
    GaSampleSlot* s = play(10, 5, long_tone, 1);
    // Fields a new play must clear.
    s->user_flags = 1;
    s->fade_state = GA_FADE_RISING;
    // Stopping all frees the slot. Every field of the next play's slot then comes from the
    // arguments, with fade and flags reset.
    GaSoundStopAllSamples();
    s = GaSoundPlaySample(77, 9, 33, 20, 150, 0, 1, long_tone.data(), uint32_t(long_tone.size()), 6);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sound_id, 77);
    EXPECT_EQ(s->sample_number, 9);
    EXPECT_EQ(s->volume, 33);
    EXPECT_EQ(s->pan, 20);
    EXPECT_EQ(s->pitch, 150);
    EXPECT_EQ(s->priority, 6);
    EXPECT_EQ(s->fade_state, GA_FADE_NONE);
    EXPECT_EQ(s->user_flags, 0);
}

TEST_F(SamplesTest, PitchScalesTheImagesRate)
{
    begin();
    const struct {
        uint16_t pitch;
        int32_t rate;
    } cases[] = {{100, 22050}, {50, 11025}, {200, 44100}, {33, 7276}};
    for (const auto& c : cases) {
        GaSampleSlot* s = play(10, 1, long_tone, 3, 0, 0, c.pitch);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(AIL_sample_playback_rate(s->voice), c.rate) << c.pitch;
    }
    // Half the rate takes twice as long.
    GaSampleSlot* s = play(10, 1, short_tone, 3, 0, 0, 50);
    wait_ms(150);
    EXPECT_EQ(status(s), AIL_SAMPLE_PLAYING);
    wait_ms(70);
    EXPECT_EQ(status(s), AIL_SAMPLE_DONE);
}

TEST_F(SamplesTest, LoopsPlayExtraPassesOrUntilTheLoopingStops)
{
    begin();
    // loops 1 gives two passes of 100 ms, so it plays at 190 and is done at 210. -1 repeats until
    // the looping is stopped.
    GaSampleSlot* twice = play(10, 1, short_tone, 1, 0, 1);
    GaSampleSlot* endless = play(10, 2, short_tone, 1, 0, -1);
    wait_ms(190);
    EXPECT_EQ(status(twice), AIL_SAMPLE_PLAYING);
    wait_ms(20);
    EXPECT_EQ(status(twice), AIL_SAMPLE_DONE);
    wait_ms(1000);
    EXPECT_EQ(status(endless), AIL_SAMPLE_PLAYING);
    // Ends at the end of the pass in progress (the passes began on 100 ms
    // boundaries).
    wait_ms(50);
    // The stop comes at 1260 ms, inside the pass begun at 1200. That pass ends at 1300, between
    // the checks at 1290 and 1310.
    GaSoundStopSampleLooping(10, 2);
    wait_ms(30);
    EXPECT_EQ(status(endless), AIL_SAMPLE_PLAYING);
    wait_ms(20);
    EXPECT_EQ(status(endless), AIL_SAMPLE_DONE);
}

TEST_F(SamplesTest, StopSampleEndsTheFirstMatchOnlyAndStopAllClearsEverySlot)
{
    begin();
    GaSampleSlot* a = play(10, 1, long_tone);
    // Rule 1 lets the same id and number take a second slot.
    GaSampleSlot* b = play(10, 1, long_tone);
    // Each call stops only the first matching slot in table order.
    GaSoundStopSample(10, 1);
    EXPECT_EQ(status(a), AIL_SAMPLE_DONE);
    EXPECT_EQ(status(b), AIL_SAMPLE_PLAYING);
    GaSoundStopSample(10, 1);
    EXPECT_EQ(status(b), AIL_SAMPLE_DONE);
    play(11, 2, long_tone);
    GaSoundStopAllSamples();
    // Stopping all also clears id and number, unlike a sample that ends by itself.
    for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s) {
        EXPECT_EQ(status(s), AIL_SAMPLE_DONE);
        EXPECT_EQ(s->sound_id, 0);
        EXPECT_EQ(s->sample_number, 0);
    }
}

TEST_F(SamplesTest, IsSamplePlayingMatchesByVoiceIdOrIdAndNumber)
{
    begin();
    GaSampleSlot* a = play(10, 3, long_tone);
    GaSampleSlot* ended = play(20, 4, long_tone);
    GaSoundStopSample(20, 4);
    // With id and number 0 the voice decides. With number 0 any number of the id matches, and a
    // stopped slot never counts as playing.
    const struct {
        int32_t id;
        int16_t number;
        AilSample* voice;
        uint8_t playing;
    } cases[] = {
        {0, 0, a->voice, 1}, {0, 0, ended->voice, 0}, {0, 0, nullptr, 0}, {10, 0, nullptr, 1},
        {10, 3, nullptr, 1}, {10, 4, nullptr, 0},     {20, 0, nullptr, 0}, {20, 4, nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GaSoundIsSamplePlaying(c.id, c.number, c.voice), c.playing) << c.id << " " << c.number;
}

TEST_F(SamplesTest, PanAndVolumeChangesFindTheirSlot)
{
    begin();
    GaSampleSlot* numbered = play(10, 3, long_tone);
    // Number 0 is matched exactly by the pan and volume setters, unlike IsSamplePlaying where it
    // matches any number.
    GaSampleSlot* unnumbered = play(10, 0, long_tone);
    // Number 0 matches only a slot whose number is 0.
    GaSoundSetSamplePan(10, 0, 100, nullptr);
    EXPECT_EQ(unnumbered->pan, 100);
    EXPECT_EQ(numbered->pan, 64);
    // Id and number 0: by voice.
    GaSoundSetSamplePan(0, 0, 10, numbered->voice);
    EXPECT_EQ(numbered->pan, 10);
    GaSoundSetSampleVolume(10, 3, 50, nullptr);
    EXPECT_EQ(numbered->volume, 50);
    // Volumes outside 0 to 127 leave the slot as it was.
    for (int16_t bad : {128, -1}) {
        GaSoundSetSampleVolume(10, 3, bad, nullptr);
        EXPECT_EQ(numbered->volume, 50) << bad;
    }
    GaSoundSetSampleVolume(0, 0, 0, unnumbered->voice);
    EXPECT_EQ(unnumbered->volume, 0);
    // A slot that no longer plays is not changed.
    GaSoundStopSample(10, 3);
    GaSoundSetSampleVolume(10, 3, 90, nullptr);
    GaSoundSetSamplePan(10, 3, 90, nullptr);
    EXPECT_EQ(numbered->volume, 50);
    EXPECT_EQ(numbered->pan, 10);
}

TEST_F(SamplesTest, MonoNeverPansANewSampleButAnExplicitPanStillSetsIt)
{
    // Set before begin, since start-up reads the settings.
    settings.stereo = 0;
    begin();
    EXPECT_EQ(GaSoundIsStereo(), 0);
    // Pan 0 is passed here; the later explicit pan must still reach the slot in mono.
    GaSampleSlot* s = GaSoundPlaySample(10, 1, 100, 0, 100, 0, 1, long_tone.data(), uint32_t(long_tone.size()), 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pan, 0);
    GaSoundSetSamplePan(10, 1, 127, nullptr);
    EXPECT_EQ(s->pan, 127);
}

// --- fades --------------------------------------------------------------------------------

struct FadesTest : SamplesTest {
    // Volumes after each of `ticks` fade ticks (50 ms apart).
    std::vector<int> volumes(GaSampleSlot* s, int ticks)
    {
        // Each wait is one 20 Hz fade tick, so entry i is the volume after tick i + 1.
        std::vector<int> v;
        for (int i = 0; i < ticks; ++i) {
            wait_ms(50);
            v.push_back(s->volume);
        }
        return v;
    }
};

TEST_F(FadesTest, ARisingFadeStopsAt127AndReleasesItsTimer)
{
    begin();
    // Volume 120 with target 200: the target is held to 127, and fade type 3 steps by 3.
    GaSampleSlot* s = play(10, 0, long_tone, 1, 0, 0, 100, 120);
    GaSoundFadeSample(10, 0, 200, 3, 0);
    EXPECT_EQ(s->fade_state, GA_FADE_RISING);
    EXPECT_EQ(s->fade_target, 127);
    EXPECT_EQ(s->fade_step, 3);
    // 127 at the third tick; the fourth ends the fade, the fifth finds
    // nothing fading and the sixth releases the timer.
    EXPECT_EQ(volumes(s, 4), (std::vector<int>{123, 126, 127, 127}));
    EXPECT_EQ(s->fade_state, GA_FADE_NONE);
    wait_ms(50);
    // After the fifth tick nothing is fading but the timer is still held. The sixth tick releases
    // it and sets it to -1.
    EXPECT_EQ(ga_sound_state().fades.running, 0);
    EXPECT_GE(ga_sound_state().fades.timer, 0);
    wait_ms(50);
    EXPECT_EQ(status(s), AIL_SAMPLE_PLAYING);
    EXPECT_EQ(ga_sound_state().fades.running, 0);
    EXPECT_EQ(ga_sound_state().fades.timer, -1);
}

TEST_F(FadesTest, AFadeEndingAtItsTargetEndsTheSampleOneTickLater)
{
    begin();
    GaSampleSlot* s = play(10, 0, long_tone, 1, 0, 0, 100, 100);
    // end_at_target 1, target 91, step 3: 97, 94, 91. The next tick stops the sample and clears
    // the flag.
    GaSoundFadeSample(10, 0, 91, 3, 1);
    EXPECT_EQ(s->fade_state, GA_FADE_FALLING);
    EXPECT_EQ(volumes(s, 3), (std::vector<int>{97, 94, 91}));
    EXPECT_EQ(status(s), AIL_SAMPLE_PLAYING);
    wait_ms(50);
    EXPECT_EQ(status(s), AIL_SAMPLE_DONE);
    EXPECT_EQ(s->volume, 91);
    EXPECT_EQ(s->end_at_target, 0);
}

TEST_F(FadesTest, StepsByTypeAndNeverBelowZero)
{
    begin();
    const struct {
        uint8_t type;
        int step;
    } cases[] = {{0, 3}, {1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 3}, {255, 3}};
    for (const auto& c : cases) {
        GaSampleSlot* s = play(10, 0, long_tone, 3, 0, 0, 100, 60);
        GaSoundFadeSample(10, 0, 0, c.type, 0);
        EXPECT_EQ(s->fade_step, c.step) << int(c.type);
        wait_ms(50);
        EXPECT_EQ(s->volume, 60 - c.step) << int(c.type);
        // Ends the fade so the next case, which restarts the same slot under rule 3, begins a
        // fresh one.
        GaSoundStopFades();
    }
    GaSampleSlot* s = play(10, 0, long_tone, 3, 0, 0, 100, 7);
    GaSoundFadeSample(10, 0, 0, 5, 0);
    // From 7 by steps of 5: 2, then 0 rather than -3, and it stays at 0.
    EXPECT_EQ(volumes(s, 3), (std::vector<int>{2, 0, 0}));
}

TEST_F(FadesTest, FadesThatDoNothing)
{
    begin();
    GaSampleSlot* s = play(10, 0, long_tone, 1, 0, 0, 100, 80);
    // A target equal to the current volume starts no fade.
    GaSoundFadeSample(10, 0, 80, 3, 1); // already there
    EXPECT_EQ(s->fade_state, GA_FADE_NONE);
    GaSoundFadeSample(10, 1, 20, 3, 0); // no bank: every positive number is refused
    GaSoundFadeSample(11, 0, 20, 3, 0); // no such sample
    EXPECT_EQ(s->fade_state, GA_FADE_NONE);
    EXPECT_EQ(ga_sound_state().fades.running, 0);
    wait_ms(200);
    // Four ticks later the volume is unchanged, so none of the three calls started anything.
    EXPECT_EQ(s->volume, 80);
}

TEST_F(FadesTest, StoppingFadesOrTheSampleEndsTheFade)
{
    begin();
    GaSampleSlot* a = play(10, 0, long_tone, 1, 0, 0, 100, 100);
    GaSampleSlot* b = play(11, 0, short_tone, 1, 0, 0, 100, 100);
    // Both fall by 1 a tick and would end their samples at the target.
    GaSoundFadeSample(10, 0, 0, 1, 1);
    GaSoundFadeSample(11, 0, 0, 1, 1);
    wait_ms(150);
    // The 100 ms sample ended before its fade did. Its fade state went with it, while a's fade
    // goes on.
    EXPECT_EQ(status(b), AIL_SAMPLE_DONE);
    EXPECT_EQ(b->fade_state, GA_FADE_NONE);
    EXPECT_EQ(a->fade_state, GA_FADE_FALLING);
    // Stopping fades clears the state and the end flag. a keeps playing at the volume it had
    // reached, which then stays fixed.
    GaSoundStopFades();
    EXPECT_EQ(a->fade_state, GA_FADE_NONE);
    EXPECT_EQ(a->end_at_target, 0);
    const int volume = a->volume;
    wait_ms(200);
    EXPECT_EQ(a->volume, volume);
    EXPECT_EQ(status(a), AIL_SAMPLE_PLAYING);
}

TEST_F(FadesTest, ANewFadeRightAfterTheLastEndedRunsOnOneTimer)
{
    begin();
    GaSampleSlot* s = play(10, 0, long_tone, 1, 0, 0, 100, 100);
    // From 100 towards 103 by 3: the first tick reaches the target.
    GaSoundFadeSample(10, 0, 103, 3, 0);
    // Tick 1 reaches the target, tick 2 ends the fade, tick 3 finds nothing
    // fading; the timer would go at tick 4.
    wait_ms(150);
    ASSERT_EQ(ga_sound_state().fades.running, 0);
    // Ten ticks at step 1 take 103 to exactly 93, one step per 50 ms tick.
    GaSoundFadeSample(10, 0, 80, 1, 0);
    EXPECT_EQ(volumes(s, 10).back(), 93);
}

// --- the sample chain ------------------------------------------------------------------

struct ChainTest : SamplesTest {
    // Samples 1 to 9 of bank 0: n × 50 ms each.
    void SetUp() override
    {
        SamplesTest::SetUp();
        // One bank row of nine images, sample n lasting n × 50 ms, stored under the 1622 sound
        // type the layer uses by default.
        datakit::SoundBankPart part;
        for (uint32_t n = 1; n <= 9; ++n)
            part.images.push_back(tone(n * 50, int16_t(n * 100)));
        datakit::SoundBankRow row;
        row[F1622] = part;
        put("Sound/SOUND.DAT", datakit::write_sound_dat({row}));
        // Lets the bank load; it must precede begin, which starts the layer with these settings.
        settings.no_sound_bank = 0;
        begin();
        ASSERT_EQ(GaSoundLoadBank(0), 0);
        ASSERT_EQ(GaSoundGetSampleCount(), 9);
    }
    static const GaSoundChain& chain() { return ga_sound_state().chain; }
    static uint32_t chain_status() { return AIL_sample_status(chain().voice); }
};

TEST_F(ChainTest, TheNextSamplePlaysWhenTheFirstEnds)
{
    // A 0 ends the list: sample 2 (100 ms) plays, then sample 1 (50 ms).
    GaSoundPlaySampleChain(2, 1, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(chain().allocated, 1);
    // The chain has its own voice.
    for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s)
        EXPECT_NE(s->voice, chain().voice);
    // position counts the samples started. It is 1 now and becomes 2 when the end-of-sample
    // callback starts the next.
    EXPECT_EQ(chain().position, 1);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_PLAYING);
    wait_ms(90);
    EXPECT_EQ(chain().position, 1);
    wait_ms(20);
    EXPECT_EQ(chain().position, 2) << "sample 2 (100 ms) has ended";
    EXPECT_EQ(chain_status(), AIL_SAMPLE_PLAYING);
    // 110 + 50 = 160 ms: sample 1 has ended and nothing follows.
    wait_ms(50);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
    EXPECT_EQ(chain().position, 2);
}

TEST_F(ChainTest, EightSamplesPlayBackToBackAndStop)
{
    // 8 × 50 = 400 ms: the eighth sample plays at 390 and is done by 410. Nothing restarts
    // afterwards.
    GaSoundPlaySampleChain(1, 1, 1, 1, 1, 1, 1, 1); // 8 × 50 ms
    wait_ms(390);
    EXPECT_EQ(chain().position, 8);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_PLAYING);
    wait_ms(20);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
    wait_ms(200);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
}

TEST_F(ChainTest, ChainsThatPlayNothing)
{
    // A leading 0 plays nothing, yet the chain's voice is allocated anyway.
    GaSoundPlaySampleChain(0, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(chain().allocated, 1);
    EXPECT_EQ(chain().position, 0);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
    // Numbers outside the bank end the chain where they stand.
    for (int bad : {10, -1, 70000}) {
        // Sample 1 plays for 50 ms, then the bad number stops the chain instead of playing. 10 is
        // past the nine samples.
        GaSoundPlaySampleChain(1, bad, 1, 0, 0, 0, 0, 0);
        wait_ms(60);
        EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE) << bad;
    }
}

TEST_F(ChainTest, StoppingTheChainSilencesItsLateCallback)
{
    // Three 150 ms samples; the stop comes during the first.
    GaSoundPlaySampleChain(3, 3, 3, 0, 0, 0, 0, 0);
    wait_ms(100);
    GaSoundStopSampleChain();
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
    // The stopped chain stays busy and its voice's user data is zeroed. Its end-of-sample callback
    // then starts nothing: 500 ms later it is still done at position 1.
    EXPECT_EQ(chain().busy, 1);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(AIL_sample_user_data(chain().voice, i), 0);
    wait_ms(500);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
    EXPECT_EQ(chain().position, 1);
    // A new chain runs again.
    GaSoundPlaySampleChain(1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_PLAYING);
}

TEST_F(ChainTest, ANewChainReplacesTheOneThatPlays)
{
    // Two 450 ms samples; the replacement comes during the first.
    GaSoundPlaySampleChain(9, 9, 0, 0, 0, 0, 0, 0);
    wait_ms(100);
    GaSoundPlaySampleChain(1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(chain().position, 1);
    wait_ms(60);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE) << "the old chain's callback did not carry on";
    EXPECT_EQ(chain().position, 1);
}

TEST_F(ChainTest, ReloadingTheBankStopsTheChain)
{
    GaSoundPlaySampleChain(9, 9, 0, 0, 0, 0, 0, 0);
    ga_sound_state().current_sound_bank = -1;
    ASSERT_EQ(GaSoundLoadBank(0), 0);
    // Loading a bank stops a playing chain at once, and a second later no callback has restarted
    // it.
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
    wait_ms(1000);
    EXPECT_EQ(chain_status(), AIL_SAMPLE_DONE);
}

// --- music ----------------------------------------------------------------------------------

struct MusicTest : SamplesTest {
    // Every test here starts with the same song.
    Bytes tune = song(1200);
    void begin_music()
    {
        start();
        ASSERT_EQ(GaSoundIsMusicInstalled(), 1);
    }
    // The volume the synthesizer has for channel 0.
    static int channel_volume() { return platform::music_controller(0, 7); }
};

TEST_F(MusicTest, PlayMusicStartsTheSongAtItsVolume)
{
    begin_music();
    // Volume 127 leaves the song's own volume, and so does 255. 60 lowers it without silencing it.
    GaSoundPlayMusic(127, tune.data(), uint32_t(tune.size()));
    EXPECT_EQ(ga_sound_state().song_started, 1);
    EXPECT_EQ(AIL_sequence_status(GaSoundGetSequence()), AIL_SEQUENCE_PLAYING);
    wait_ms(100);
    const int full = channel_volume();
    EXPECT_GT(full, 0);

    GaSoundPlayMusic(255, tune.data(), uint32_t(tune.size()));
    wait_ms(100);
    EXPECT_EQ(channel_volume(), full) << "127 or more leaves the song's own volume";

    GaSoundPlayMusic(60, tune.data(), uint32_t(tune.size()));
    wait_ms(100);
    EXPECT_LT(channel_volume(), full);
    EXPECT_GT(channel_volume(), 0);
}

TEST_F(MusicTest, SetMusicVolumeMovesOverTime)
{
    begin_music();
    GaSoundSetMusicVolume(0, 10); // no song yet: nothing
    GaSoundPlayMusic(127, tune.data(), uint32_t(tune.size()));
    wait_ms(50);
    const int full = channel_volume();
    GaSoundSetMusicVolume(1000, 200); // above 127: nothing
    wait_ms(100);
    EXPECT_EQ(channel_volume(), full);
    // The first value is a time in milliseconds: (1000, 0) is partway down at 500 ms and silent by
    // 1100 ms.
    GaSoundSetMusicVolume(1000, 0);
    wait_ms(500);
    EXPECT_LT(channel_volume(), full);
    EXPECT_GT(channel_volume(), 0);
    wait_ms(600);
    EXPECT_EQ(channel_volume(), 0);
}

TEST_F(MusicTest, EndSongStopsTheSequence)
{
    begin_music();
    GaSoundPlayMusic(127, tune.data(), uint32_t(tune.size()));
    // Ending the song clears song_started and stops the sequence.
    GaSoundEndSong();
    EXPECT_EQ(ga_sound_state().song_started, 0);
    EXPECT_NE(AIL_sequence_status(GaSoundGetSequence()), AIL_SEQUENCE_PLAYING);
}

TEST_F(MusicTest, NothingPlaysWithoutMusic)
{
    // wanted 2 asks only for the digital half, so no music driver or sequence exists.
    settings.wanted = 2;
    start();
    GaSoundPlayMusic(127, tune.data(), uint32_t(tune.size()));
    EXPECT_EQ(ga_sound_state().song_started, 0);
    EXPECT_EQ(GaSoundGetSequence(), nullptr);
}

} // namespace
