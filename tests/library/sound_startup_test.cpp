// The sound layer's start-up branches and their numbered log lines, the
// environment overrides, the slot table's size, shut-down, master volumes
// and the timer table.
#include "tests/library/sound_fixture.h"

namespace {

using namespace sound_test;

// The lines of a digital half that installed MIXER.DIG from DIG.INI, and
// of a music half that installed GMSYNTH.MDI from MDI.INI (no banks).
const Lines DIGITAL_FROM_INI = {
    "GW3  - Init sound",
    "GW4  - Default sound type -  1622",
    "GW11 - Search for DIG.INI - passed   ",
    "GW13 - DIG.INI driver installation - passed",
    "GW18 - determine sound type to be loaded",
    "GW19 - LoadSounds disabled",
    "GW24 - Init sound completed",
};
// Shared by every branch whose music half installs from MDI.INI, so each branch spells out only
// the lines it changes.
const Lines MUSIC_FROM_INI = {
    "GW25 - Init Music",
    "GW32 - Search for MDI.INI - passed",
    "GW34 - MDI.INI driver installation - passed",
    "GW40 - LoadMusic Disabled",
    "GW41 - Init music completed",
};

// Concatenates the parts in order; branches build their expected log from the shared halves and
// their own lines.
Lines join(std::initializer_list<Lines> parts)
{
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One start-up case: the files and environment it sets up, what it asks for, and the log and
// installed state it must end with.
struct Branch {
    const char* name;
    const char* dig_ini;      // null: no DIG.INI
    const char* mdi_ini;      // null: no MDI.INI
    const char* sound_driver; // GW_FORCE_SOUND_DRIVER
    const char* midi_driver;  // GW_FORCE_MIDI_DRIVER
    // Copied to settings.output_format; 0 makes the digital half log GW6 and go no further.
    uint16_t format;
    // A bit mask: 2 asks for the digital half, 1 for music, 3 for both.
    uint16_t wanted;
    uint8_t sound_installed, music_installed;
    // Every printed line in order, from GW1 to GW57.
    Lines log;
};

// Each row changes one thing from "both halves". GW57 gives the name from DIG.INI or the force
// variable, "none" after failed attempts, and nothing when samples were not requested. "nOnE" and
// "None" both mean no driver, so that match ignores case. A forced driver that fails leaves the
// INI file untried: no GW11 or GW32 follows GW9 or GW30.
const Branch BRANCHES[] = {
    {"both halves", "MIXER.DIG", "GMSYNTH.MDI", nullptr, nullptr, 1622, 3, 1, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1"}, DIGITAL_FROM_INI, MUSIC_FROM_INI,
           {"GW54 - MA   1", "GW55 - SA   1", "GW56 - music driver = GMSYNTH.MDI", "GW57 - sound driver = MIXER.DIG"}})},
    {"no DIG.INI", nullptr, "GMSYNTH.MDI", nullptr, nullptr, 1622, 3, 0, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1", "GW3  - Init sound", "GW4  - Default sound type -  1622",
            "GW15 - Search for DIG.INI - failed", "GW16 - all dig driver installation attempts failed - *"},
           MUSIC_FROM_INI,
           {"GW54 - MA   1", "GW55 - SA   0", "GW56 - music driver = GMSYNTH.MDI", "GW57 - sound driver = none"}})},
    {"DIG.INI asks for no driver", "nOnE", "GMSYNTH.MDI", nullptr, nullptr, 1622, 3, 0, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1", "GW3  - Init sound", "GW4  - Default sound type -  1622",
            "GW11 - Search for DIG.INI - passed   ", "GW12 - user requests no sound in sndsetup   "},
           MUSIC_FROM_INI,
           {"GW54 - MA   1", "GW55 - SA   0", "GW56 - music driver = GMSYNTH.MDI", "GW57 - sound driver = nOnE"}})},
    {"DIG.INI names a driver the kit lacks", "SB16.DIG", "GMSYNTH.MDI", nullptr, nullptr, 1622, 3, 0, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1", "GW3  - Init sound", "GW4  - Default sound type -  1622",
            "GW11 - Search for DIG.INI - passed   ", "GW14 - DIG.INI driver installation - failed 2",
            "GW16 - all dig driver installation attempts failed - *"},
           MUSIC_FROM_INI,
           {"GW54 - MA   1", "GW55 - SA   0", "GW56 - music driver = GMSYNTH.MDI", "GW57 - sound driver = none"}})},
    {"forced sound driver", nullptr, "GMSYNTH.MDI", "MIXER.DIG 220 5 1 5", nullptr, 1622, 3, 1, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1", "GW3  - Init sound", "GW4  - Default sound type -  1622",
            "GW8  - Force sound driver environment active",
            "GW10 - MDSOUND environment driver installation - passed", "GW18 - determine sound type to be loaded",
            "GW19 - LoadSounds disabled", "GW24 - Init sound completed"},
           MUSIC_FROM_INI,
           {"GW54 - MA   1", "GW55 - SA   1", "GW56 - music driver = GMSYNTH.MDI", "GW57 - sound driver = MIXER.DIG"}})},
    {"forced sound driver that fails", "MIXER.DIG", "GMSYNTH.MDI", "SB16.DIG 220 5 1 5", nullptr, 1622, 3, 0, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1", "GW3  - Init sound", "GW4  - Default sound type -  1622",
            "GW8  - Force sound driver environment active",
            "GW9  - MDSOUND environment driver installation - failed"},
           MUSIC_FROM_INI,
           {"GW54 - MA   1", "GW55 - SA   0", "GW56 - music driver = GMSYNTH.MDI", "GW57 - sound driver = none"}})},
    {"no samples requested", "MIXER.DIG", "GMSYNTH.MDI", nullptr, nullptr, 0, 3, 0, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1", "GW3  - Init sound", "GW4  - Default sound type -  0",
            "GW6  - No samples requested  "},
           MUSIC_FROM_INI,
           {"GW54 - MA   1", "GW55 - SA   0", "GW56 - music driver = GMSYNTH.MDI", "GW57 - sound driver = "}})},
    {"no samples and no music", "MIXER.DIG", "GMSYNTH.MDI", nullptr, nullptr, 0, 2, 0, 0,
     {"GW1  - MA   1", "GW2  - SA   1", "GW3  - Init sound", "GW4  - Default sound type -  0",
      "GW6  - No samples requested  ", "GW54 - MA   0", "GW55 - SA   0", "GW56 - music driver = ",
      "GW57 - sound driver = "}},
    {"no MDI.INI", "MIXER.DIG", nullptr, nullptr, nullptr, 1622, 3, 1, 0,
     join({{"GW1  - MA   1", "GW2  - SA   1"}, DIGITAL_FROM_INI,
           {"GW25 - Init Music", "GW36 - Search for MDI.INI - failed",
            "GW37 - all music driver installation attempts failed - *", "GW54 - MA   0", "GW55 - SA   1",
            "GW56 - music driver = ", "GW57 - sound driver = MIXER.DIG"}})},
    {"MDI.INI asks for no driver", "MIXER.DIG", "None", nullptr, nullptr, 1622, 3, 1, 0,
     join({{"GW1  - MA   1", "GW2  - SA   1"}, DIGITAL_FROM_INI,
           {"GW25 - Init Music", "GW32 - Search for MDI.INI - passed", "GW33 - user requests no music in sndsetup",
            "GW54 - MA   0", "GW55 - SA   1", "GW56 - music driver = None", "GW57 - sound driver = MIXER.DIG"}})},
    {"MDI.INI names a driver the kit lacks", "MIXER.DIG", "MT32MPU.MDI", nullptr, nullptr, 1622, 3, 1, 0,
     join({{"GW1  - MA   1", "GW2  - SA   1"}, DIGITAL_FROM_INI,
           {"GW25 - Init Music", "GW32 - Search for MDI.INI - passed", "GW35 - MDI.INI driver installation - failed",
            "GW37 - all music driver installation attempts failed - *", "GW54 - MA   0", "GW55 - SA   1",
            "GW56 - music driver = MT32MPU.MDI", "GW57 - sound driver = MIXER.DIG"}})},
    {"forced music driver", "MIXER.DIG", nullptr, nullptr, "GMSYNTH.MDI 330 0 0 0", 1622, 3, 1, 1,
     join({{"GW1  - MA   1", "GW2  - SA   1"}, DIGITAL_FROM_INI,
           {"GW25 - Init Music", "GW29 - Force midi driver environment active",
            "GW31 - MDMUSIC environment driver installation - passed", "GW40 - LoadMusic Disabled",
            "GW41 - Init music completed", "GW54 - MA   1", "GW55 - SA   1", "GW56 - music driver = GMSYNTH.MDI",
            "GW57 - sound driver = MIXER.DIG"}})},
    {"forced music driver that fails", "MIXER.DIG", "GMSYNTH.MDI", nullptr, "OPL3.MDI 388 0 0 0", 1622, 3, 1, 0,
     join({{"GW1  - MA   1", "GW2  - SA   1"}, DIGITAL_FROM_INI,
           {"GW25 - Init Music", "GW29 - Force midi driver environment active",
            "GW30 - MDMUSIC environment driver installation - failed", "GW54 - MA   0", "GW55 - SA   1",
            "GW56 - music driver = ", "GW57 - sound driver = MIXER.DIG"}})},
    {"music not wanted", "MIXER.DIG", "GMSYNTH.MDI", nullptr, nullptr, 1622, 2, 1, 0,
     join({{"GW1  - MA   1", "GW2  - SA   1"}, DIGITAL_FROM_INI,
           {"GW54 - MA   0", "GW55 - SA   1", "GW56 - music driver = ", "GW57 - sound driver = MIXER.DIG"}})},
};

// Each row of BRANCHES runs once with a fresh fixture.
class StartupBranches : public SoundLayerTest, public ::testing::WithParamInterface<Branch> {};

TEST_P(StartupBranches, LogTheNumberedLinesInOrderAndEndInstalledOrOff)
{
    const Branch& b = GetParam();
    // Only the files and variables a row names exist, so the missing ones drive the failure
    // branches.
    if (b.dig_ini)
        put_driver("DIG.INI", b.dig_ini);
    if (b.mdi_ini)
        put_driver("MDI.INI", b.mdi_ini);
    if (b.sound_driver)
        env("GW_FORCE_SOUND_DRIVER", b.sound_driver);
    if (b.midi_driver)
        env("GW_FORCE_MIDI_DRIVER", b.midi_driver);
    // Settings must be in place before start, which returns the printed log.
    settings.output_format = b.format;
    settings.wanted = b.wanted;
    expect_lines(start(), b.log);

    // Installed and enabled move together in every branch.
    EXPECT_EQ(GaSoundIsSoundInstalled(), b.sound_installed);
    EXPECT_EQ(GaSoundIsSoundEnabled(), b.sound_installed);
    // A half that was not wanted keeps its on switch; one that failed
    // loses it.
    if (b.wanted & 2) {
        EXPECT_EQ(GaSoundIsSoundOn(), b.sound_installed);
    }
    EXPECT_EQ(GaSoundIsMusicInstalled(), b.music_installed);
    EXPECT_EQ(GaSoundIsMusicEnabled(), b.music_installed);
    if (b.wanted & 1) {
        EXPECT_EQ(GaSoundIsMusicOn(), b.music_installed);
    }
    // Driver and sequence handles exist exactly when their half installed.
    EXPECT_EQ(GaSoundGetDigitalDriver() != nullptr, b.sound_installed == 1);
    EXPECT_EQ(GaSoundGetMusicDriver() != nullptr, b.music_installed == 1);
    EXPECT_EQ(GaSoundGetSequence() != nullptr, b.music_installed == 1);
    // An installed half works: a voice plays, a song starts.
    if (b.sound_installed) {
        // A 200 ms tone with rule 1 and priority 0.
        const Bytes t = tone(200);
        GaSampleSlot* slot = GaSoundPlaySample(10, 1, 100, 64, 100, 0, 1, t.data(), uint32_t(t.size()), 0);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(AIL_sample_status(slot->voice), AIL_SAMPLE_PLAYING);
    }
    if (b.music_installed) {
        const Bytes s = song();
        GaSoundPlayMusic(127, s.data(), uint32_t(s.size()));
        EXPECT_EQ(AIL_sequence_status(GaSoundGetSequence()), AIL_SEQUENCE_PLAYING);
    }
    // Shut down inside the test so each row starts from nothing.
    GaSoundShutdown();
}

// Same naming rule as the font failures: anything but a letter or digit becomes '_'.
INSTANTIATE_TEST_SUITE_P(Sound, StartupBranches, ::testing::ValuesIn(BRANCHES),
                         [](const ::testing::TestParamInfo<Branch>& i) {
                             std::string n;
                             for (const char* c = i.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST_F(SoundLayerTest, WithoutTheDebugSettingNothingIsPrinted)
{
    // Without this variable nothing is printed, though each line is still formatted.
    unsetenv("GW_DEBUG_AUDIO");
    put_drivers();
    // start returns the printed lines, so empty means nothing reached the output.
    EXPECT_TRUE(start().empty());
    EXPECT_EQ(GaSoundIsSoundInstalled(), 1);
    // The line is still formatted into the buffer.
    EXPECT_STREQ(ga_sound_state().log, "GW57 - sound driver = MIXER.DIG\n");
    GaSoundShutdown();
}

TEST_F(SoundLayerTest, OverridesLogInTheirOrderAndChangeTheSettings)
{
    put_drivers();
    // The variables are set in one order here, but they log in a fixed order of their own, checked
    // below.
    env("GW_FORCE_MIDI_TYPE", "g");
    env("GW_FORCE_MUSIC_DATA_PATH", "Tunes");
    env("GW_FORCE_SOUND_DATA_PATH", "Effects");
    env("GW_FORCE_SOUND_DRIVER_PATH", "Sound");
    // Leading blanks, a sign and trailing junk are ignored: "  +11025xyz" gives 11025.
    env("GW_FORCE_SYSTEM_PLAYBACK_RATE", "  +11025xyz");
    // An empty value still turns mono on.
    env("GW_FORCE_MONO", "");
    env("GW_FORCE_REDBOOK_VOLUME", "90");
    env("GW_FORCE_MIDI_MASTER_VOLUME", "50");
    env("GW_FORCE_SOUND_MASTER_VOLUME", "40");
    env("GW_FORCE_SOUNDFONT_LOAD_DISABLE", "1");
    env("GW_FORCE_LOAD_MUSIC_DISABLE", "1");
    env("GW_FORCE_LOAD_SOUNDS_DISABLE", "1");
    env("GW_FORCE_DANGER_MUSIC_DISABLE", "1");
    env("GW_FORCE_REDBOOK_DISABLE", "1");
    env("GW_FORCE_SOUND_TYPE", "1622");
    env("GW_FORCE_MAX_SAMPLES", "12");
    // Cleared first, so the disable overrides are what set them to 1.
    settings.no_sound_bank = settings.no_music_bank = settings.no_sound_font = 0;
    // Set to 1 so the redbook disable visibly clears it.
    settings.cd_audio = 1;
    const Lines log = start();
    // lines_starting keeps only the override lines.
    expect_lines(lines_starting(log, "System override"),
                 {"System override - ForceMaxNumberOfSamples 12", "System override - ForceSoundType 1622",
                  "System override - ForceRedbookDisable ", "System override - ForceDangerMusicDisable",
                  "System override - ForceLoadSoundsDisable", "System override - ForceLoadMusicDisable",
                  "System override - ForceSoundfontLoadDisable", "System override - ForceSoundMasterVolume 40",
                  "System override - ForceMidiMasterVolume 50", "System override - ForceRedbookVolume 90",
                  "System override - ForceMono", "System override - ForceSystemPlaybackRate 11025",
                  "System override - ForceSoundDriverPath Sound", "System override - ForceSoundDataPath Effects",
                  "System override - ForceMusicDataPath Tunes", "System override - ForceMidiType g"});
    // The overrides come before the numbered lines.
    ASSERT_GE(log.size(), 17u);
    // There are sixteen override lines at indices 0 to 15, so the first numbered line is at 16.
    EXPECT_EQ(log[16], "GW1  - MA   1");

    const GaSoundState& s = ga_sound_state();
    EXPECT_EQ(settings.maximum_samples, 12);
    // Twelve slots: the end pointer is eleven past the first.
    EXPECT_EQ(GaSoundGetSampleSlotsEnd() - GaSoundGetSampleSlots(), 11);
    EXPECT_EQ(settings.cd_audio, 0);
    EXPECT_EQ(s.no_sound_bank, 1);
    EXPECT_EQ(s.no_music_bank, 1);
    EXPECT_EQ(s.no_sound_font, 1);
    EXPECT_EQ(s.danger_music_off, 1);
    EXPECT_EQ(s.cd_audio_volume, 90);
    EXPECT_EQ(s.hardware_rate, 11025);
    EXPECT_EQ(GaSoundIsStereo(), 0);
    EXPECT_STREQ(s.sound_directory, "Effects");
    EXPECT_STREQ(s.music_directory, "Tunes");
    EXPECT_STREQ(s.music_type, "g");
    EXPECT_EQ(s.music_type_forced, 1);

    // Master-volume overrides hold for the whole run.
    EXPECT_EQ(GaSoundGetDigitalMasterVolume(), 40);
    EXPECT_EQ(GaSoundGetMusicMasterVolume(), 50);
    // While an override holds, the setters change nothing.
    GaSoundSetDigitalMasterVolume(100);
    GaSoundSetMusicMasterVolume(100);
    EXPECT_EQ(GaSoundGetDigitalMasterVolume(), 40);
    EXPECT_EQ(GaSoundGetMusicMasterVolume(), 50);
    GaSoundShutdown();
}

TEST_F(SoundLayerTest, DisableOverridesKeepBothHalvesOff)
{
    put_drivers();
    // An empty value and "0" both disable their half.
    env("GW_FORCE_SOUND_DISABLE", "");
    env("GW_FORCE_MUSIC_DISABLE", "0");
    expect_lines(start(), {"System override - ForceSoundDisable ", "System override - ForceMusicDisable ",
                           "GW1  - MA   0", "GW2  - SA   0", "GW54 - MA   0", "GW55 - SA   0",
                           "GW56 - music driver = ", "GW57 - sound driver = "});
    EXPECT_EQ(GaSoundIsSoundInstalled(), 0);
    EXPECT_EQ(GaSoundIsMusicInstalled(), 0);
    // With neither half installed no timer slot is handed out; 0 means none.
    EXPECT_EQ(GaSoundTimerStart(10, [](AilTimer) {}), 0);
}

TEST_F(SoundLayerTest, MasterVolumesAcceptOnlyNewValuesInRange)
{
    put_drivers();
    // "0" counts as no override, so the digital master volume starts at 127.
    env("GW_FORCE_SOUND_MASTER_VOLUME", "0"); // 0 is no override
    start();
    EXPECT_EQ(GaSoundGetDigitalMasterVolume(), 127);
    const struct {
        int32_t volume;
        int32_t digital;
    } cases[] = {{100, 100}, {128, 100}, {-1, 100}, {0, 0}, {127, 127}};
    for (const auto& c : cases) {
        GaSoundSetDigitalMasterVolume(c.volume);
        GaSoundSetMusicMasterVolume(c.volume);
        EXPECT_EQ(GaSoundGetDigitalMasterVolume(), c.digital) << c.volume;
        EXPECT_EQ(GaSoundGetMusicMasterVolume(), c.digital) << c.volume;
    }
    GaSoundShutdown();
    // After shut-down the setter does nothing and the getter gives 127.
    GaSoundSetDigitalMasterVolume(50);
    EXPECT_EQ(GaSoundGetDigitalMasterVolume(), 127);
}

// --- the slot table --------------------------------------------------------------

TEST_F(SoundLayerTest, MaximumSamplesAboveTheTableAreCappedAtItsSize)
{
    const struct {
        uint8_t setting;
        const char* env;
        // The table holds at most 32 slots, and any larger count is cut to 32.
        long slots;
    } cases[] = {{10, nullptr, 10}, {32, nullptr, 32}, {40, nullptr, 32}, {255, nullptr, 32},
                 {10, "300", 32}, // 300 keeps its low 8 bits: 44
                 {10, "0", 0}};
    for (const auto& c : cases) {
        // Each case runs on a fresh fixture. The first call repeats the set-up gtest already ran,
        // and gtest's own TearDown follows the last one.
        SetUp();
        put_drivers();
        // Set before start, which reads it.
        settings.maximum_samples = c.setting;
        if (c.env)
            env("GW_FORCE_MAX_SAMPLES", c.env);
        start();
        ASSERT_EQ(GaSoundIsSoundInstalled(), 1);
        EXPECT_EQ(GaSoundGetSampleSlotsEnd() - GaSoundGetSampleSlots() + 1, c.slots) << int(c.setting);
        // Every slot gets its voice at start-up.
        for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s)
            EXPECT_NE(s->voice, nullptr);
        // Every slot takes a sample; one more does not.
        const Bytes t = tone(500);
        // With "0" there are no slots, yet the digital half still installs and any play gives
        // nothing.
        for (long i = 0; i < c.slots; ++i)
            EXPECT_NE(GaSoundPlaySample(20, int16_t(i + 1), 100, 64, 100, 0, 1, t.data(), uint32_t(t.size()), 0),
                      nullptr);
        EXPECT_EQ(GaSoundPlaySample(20, 99, 100, 64, 100, 0, 1, t.data(), uint32_t(t.size()), 0), nullptr);
        GaSoundShutdown();
        TearDown();
    }
}

// --- shut-down ------------------------------------------------------------------------

int timer_ticks = 0;
// The kit's timer callback receives only the timer handle, so the count lives in a global reset
// before each measurement.
void count_tick(AilTimer) { ++timer_ticks; }

TEST_F(SoundLayerTest, ShutDownStopsTheKitOnceAfterBothHalves)
{
    put_drivers();
    start();
    ASSERT_EQ(GaSoundIsSoundInstalled(), 1);
    ASSERT_EQ(GaSoundIsMusicInstalled(), 1);
    const Bytes t = tone(2000);
    GaSampleSlot* slot = GaSoundPlaySample(10, 1, 100, 64, 100, 0, 1, t.data(), uint32_t(t.size()), 0);
    ASSERT_NE(slot, nullptr);

    // The music half leaves the kit running for the digital half.
    GaSoundStopMusic();
    EXPECT_EQ(GaSoundIsMusicInstalled(), 0);
    EXPECT_EQ(AIL_sample_status(slot->voice), AIL_SAMPLE_PLAYING);
    // The null audio device still exists, so the kit keeps running for the digital half.
    EXPECT_NE(platform::null_audio_device(), nullptr);

    GaSoundStopSound();
    EXPECT_EQ(GaSoundIsSoundInstalled(), 0);
    EXPECT_EQ(GaSoundIsSoundEnabled(), 0);
    EXPECT_EQ(GaSoundIsSoundOn(), 0);
    // Stopping the last half stops the kit: the audio device is gone and timers are refused.
    EXPECT_EQ(platform::null_audio_device(), nullptr);
    EXPECT_EQ(AIL_register_timer(count_tick), -1) << "the kit is still started";

    // A second shut-down leaves the kit alone.
    AIL_startup();
    // A timer registered outside the layer shows whether another shut-down stops the kit.
    const AilTimer timer = AIL_register_timer(count_tick);
    ASSERT_GE(timer, 0);
    AIL_set_timer_frequency(timer, 100);
    AIL_start_timer(timer);
    // Both halves are already off, so shut-down leaves the kit running and the outside timer keeps
    // ticking.
    GaSoundShutdown();
    timer_ticks = 0;
    wait_ms(100);
    EXPECT_GT(timer_ticks, 0);
    // Every guarded operation does nothing now.
    EXPECT_EQ(GaSoundPlaySample(10, 1, 100, 64, 100, 0, 1, t.data(), uint32_t(t.size()), 0), nullptr);
    // Guarded calls now give null and 0.
    EXPECT_EQ(GaSoundTimerStart(10, count_tick), 0);
}

TEST_F(SoundLayerTest, ShutDownWithOnlyMusicStopsTheKitInTheMusicHalf)
{
    // With only music running, shut-down must stop the kit from the music half: sequence, synth
    // and timers all go.
    put_drivers(nullptr);
    start();
    ASSERT_EQ(GaSoundIsMusicInstalled(), 1);
    const Bytes s = song(1200);
    GaSoundPlayMusic(127, s.data(), uint32_t(s.size()));
    GaSoundShutdown();
    EXPECT_EQ(GaSoundIsMusicInstalled(), 0);
    EXPECT_EQ(GaSoundGetSequence(), nullptr);
    EXPECT_EQ(platform::null_midi_synth(), nullptr);
    EXPECT_EQ(AIL_register_timer(count_tick), -1);
}

// --- timers ---------------------------------------------------------------------------

TEST_F(SoundLayerTest, TimerSlotsAreHandedOutInOrderAndTheSixthGetsNone)
{
    // Before start-up no slot is handed out; 0 means none.
    EXPECT_EQ(GaSoundTimerStart(10, count_tick), 0) << "nothing installed";
    put_drivers();
    start();
    // Slots 1 to 5 go out in order, and the sixth call gets 0.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(GaSoundTimerStart(10, count_tick), i);
    EXPECT_EQ(GaSoundTimerStart(10, count_tick), 0);

    // Numbers outside 1 to 5 are ignored; a released slot is taken again.
    GaSoundTimerRelease(0);
    // Numbers 0, 6 and -1 are outside 1 to 5 and release nothing, so the table stays full.
    GaSoundTimerRelease(6);
    GaSoundTimerRelease(-1);
    EXPECT_EQ(GaSoundTimerStart(10, count_tick), 0);
    // The second release of 3 changes nothing more, and the freed slot 3 is the next one handed
    // out.
    GaSoundTimerRelease(3);
    GaSoundTimerRelease(3);
    EXPECT_EQ(GaSoundTimerStart(10, count_tick), 3);

    // Five timers at 10 Hz: fifty calls a second.
    timer_ticks = 0;
    wait_ms(1000);
    // 5 timers × 10 Hz × 1 s = 50 calls.
    EXPECT_EQ(timer_ticks, 50);
    for (int i = 1; i <= 5; ++i)
        GaSoundTimerRelease(i);
    timer_ticks = 0;
    wait_ms(500);
    // Released timers no longer call back.
    EXPECT_EQ(timer_ticks, 0);
    GaSoundShutdown();
}

} // namespace
