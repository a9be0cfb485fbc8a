// The sound kit on the null back end: silent, on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/driver_ini.h"
#include "platform/files.h"
#include "platform/midi_synth.h"
#include "platform/soundkit.h"
#include "tools/datakit/wave_writer.h"
#include "tools/datakit/xmidi_writer.h"

namespace {

// Frames per second of every built image and the default hardware rate, so 22050 frames last
// exactly one second.
constexpr uint32_t RATE = 22050;

// Each test runs on a virtual clock that moves only when `wait_ms` advances it, with temporary
// files and the null back end, so mixing and timing are exact and repeatable.
class SoundKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::sound_kit_reset();
        // The raw pointer is taken before ownership moves to `set_clock`; it stays valid until
        // TearDown clears the clock.
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
        // Temporary files give `write_file` a scratch drive for the INI records.
        platform::set_files(platform::make_temp_files());
        platform::set_audio_backend(platform::AudioBackend::null);
        AIL_startup();
    }

    void TearDown() override
    {
        platform::sound_kit_reset();
        platform::set_files(nullptr);
        platform::set_clock(nullptr);
    }

    // Moves the clock on and lets the kit catch up, in frame-sized waits as
    // a main loop would.
    void wait_ms(uint32_t ms, uint32_t step = 40)
    {
        // Advances in pieces of at most `step` ms with a pump after each; wait_ms(100) with the
        // default step advances 40, 40 and then 20.
        while (ms) {
            const uint32_t n = ms < step ? ms : step;
            clock->advance_ms(n);
            platform::audio_pump();
            ms -= n;
        }
    }

    void write_file(const std::string& dos_path, const std::string& text)
    {
        // Maps the DOS path to its host file and writes the text byte for byte.
        std::ofstream(platform::files().host_path(dos_path), std::ios::binary) << text;
    }

    AilDigitalDriver* install_digital()
    {
        // MIXER.DIG is the digital driver the kit provides; only one can be installed at a time.
        AilDigitalDriver* d = AIL_install_DIG_driver_file("MIXER.DIG", nullptr);
        EXPECT_NE(d, nullptr) << AIL_last_error();
        return d;
    }

    // A mono 16-bit image holding `frames` frames of one value.
    static std::vector<uint8_t> constant_wave(int16_t value, size_t frames, uint32_t rate = RATE)
    {
        return datakit::write_wave16(std::vector<int16_t>(frames, value), 1, rate);
    }

    // The default loop count of 1 plays the image once.
    AilSample* play(AilDigitalDriver* d, const std::vector<uint8_t>& image, int loops = 1)
    {
        AilSample* s = AIL_allocate_sample_handle(d);
        EXPECT_NE(s, nullptr);
        AIL_init_sample(s);
        EXPECT_EQ(AIL_set_sample_file(s, image.data(), 1, static_cast<uint32_t>(image.size())), 1);
        AIL_set_sample_loop_count(s, loops);
        AIL_start_sample(s);
        return s;
    }

    platform::VirtualClock* clock = nullptr;
};

// --- driver records ----------------------------------------------------------

TEST(DriverRecord, ReadsEveryField)
{
    // Covers a comment line, CRLF endings, trailing spaces, a lower-case key, a hex port, -1 and
    // an unknown key.
    const char text[] = "; digital driver\r\n"
                        "DEVICE_NAME   Voice mixer on the audio device  \r\n"
                        "driver_name   MIXER.DIG\r\n"
                        "IO_ADDR       220\r\n"
                        "IRQ           7\r\n"
                        "DMA_8_BIT     1\r\n"
                        "DMA_16_BIT    -1\r\n"
                        "SOMETHING     else\r\n";
    AilIniRecord r;
    ASSERT_TRUE(platform::parse_driver_ini(text, sizeof text - 1, r));
    // Trailing spaces of the value are trimmed.
    EXPECT_STREQ(r.device_name, "Voice mixer on the audio device");
    EXPECT_STREQ(r.driver_name, "MIXER.DIG");
    // IO_ADDR is read as hex, so "220" gives 0x220.
    EXPECT_EQ(r.io.io, 0x220);
    EXPECT_EQ(r.io.irq, 7);
    EXPECT_EQ(r.io.dma_8_bit, 1);
    EXPECT_EQ(r.io.dma_16_bit, -1);
    // Fields the record never names stay zero.
    EXPECT_EQ(r.io.reserved[0], 0);
}

TEST(DriverRecord, RefusesRecordsWithoutADriverAndKeepsFieldsInBounds)
{
    AilIniRecord r;
    const std::string no_driver = "DEVICE_NAME something\nIRQ 5\n";
    // A record with no DRIVER_NAME is refused.
    EXPECT_FALSE(platform::parse_driver_ini(no_driver.data(), no_driver.size(), r));
    // Even on refusal the output record is reset: driver name empty and IRQ -1, not the 5 the text
    // gave.
    EXPECT_EQ(r.driver_name[0], 0);
    EXPECT_EQ(r.io.irq, -1);

    // A name made of spaces counts as no name.
    const std::string empty_driver = "DRIVER_NAME   \n";
    EXPECT_FALSE(platform::parse_driver_ini(empty_driver.data(), empty_driver.size(), r));

    const std::string huge(platform::DRIVER_INI_MAX_BYTES + 1, ' ');
    // Text longer than DRIVER_INI_MAX_BYTES is refused whole, even with a valid DRIVER_NAME after
    // it; 18 is the length of "\nDRIVER_NAME A.DIG".
    EXPECT_FALSE(platform::parse_driver_ini((huge + "\nDRIVER_NAME A.DIG").data(), huge.size() + 18, r));

    const std::string long_name = "DRIVER_NAME " + std::string(300, 'N') + "\nIRQ seven\nIO_ADDR 12345678Z\n";
    ASSERT_TRUE(platform::parse_driver_ini(long_name.data(), long_name.size(), r));
    // A 300-character name is cut to 127 characters, not refused.
    EXPECT_EQ(std::strlen(r.driver_name), 127u);
    // A non-numeric IRQ and an IO_ADDR with trailing junk both leave -1.
    EXPECT_EQ(r.io.irq, -1);
    EXPECT_EQ(r.io.io, -1);
}

TEST_F(SoundKitTest, ReadsTheRecordFromTheDriverDirectoryFirst)
{
    AilIniRecord r;
    // With no record anywhere the read gives 0 and the error names the file asked for.
    EXPECT_EQ(AIL_API_read_INI(&r, "DIG.INI"), 0);
    EXPECT_NE(std::string(AIL_last_error()).find("DIG.INI"), std::string::npos);

    // Written in lower case but found when DIG.INI is asked for, so the lookup ignores case.
    write_file("dig.ini", "DRIVER_NAME HERE.DIG\n");
    ASSERT_EQ(AIL_API_read_INI(&r, "DIG.INI"), 1);
    EXPECT_STREQ(r.driver_name, "HERE.DIG");

    platform::files().make_dir("SOUND");
    write_file("SOUND\\DIG.INI", "DRIVER_NAME THERE.DIG\n");
    // Once a driver directory is set, its copy wins over the one in the current directory; "Sound"
    // matches the SOUND directory despite the case.
    AIL_set_driver_directory("Sound");
    ASSERT_EQ(AIL_API_read_INI(&r, "DIG.INI"), 1);
    EXPECT_STREQ(r.driver_name, "THERE.DIG");
}

TEST_F(SoundKitTest, InstallsDriversFromTheirRecords)
{
    // The driver name is taken in lower case and kept as written.
    write_file("DIG.INI", "DEVICE_NAME Our mixer\nDRIVER_NAME mixer.dig\nIO_ADDR 220\nIRQ 5\n");
    write_file("MDI.INI", "DRIVER_NAME GMSYNTH.MDI\n");
    AilDigitalDriver* dig = nullptr;
    AilMidiDriver* mdi = nullptr;
    // These installers give 0 on success, unlike the INI read, which gives 1.
    ASSERT_EQ(AIL_install_DIG_INI(&dig), 0) << AIL_last_error();
    ASSERT_EQ(AIL_install_MDI_INI(&mdi), 0) << AIL_last_error();
    ASSERT_NE(dig, nullptr);
    ASSERT_NE(mdi, nullptr);
    EXPECT_STREQ(dig->ini.driver_name, "mixer.dig");
    EXPECT_STREQ(dig->ini.device_name, "Our mixer");
    EXPECT_EQ(dig->ini.io.io, 0x220);
    EXPECT_EQ(dig->ini.io.irq, 5);
    EXPECT_EQ(AIL_MDI_driver_type(mdi), 0);
    // Installing the drivers on the null back end creates the null device and synth.
    EXPECT_NE(platform::null_audio_device(), nullptr);
    EXPECT_NE(platform::null_midi_synth(), nullptr);

    // Shutdown removes both again.
    AIL_shutdown();
    EXPECT_EQ(platform::null_audio_device(), nullptr);
    EXPECT_EQ(platform::null_midi_synth(), nullptr);
}

TEST_F(SoundKitTest, RefusesDriversItDoesNotHave)
{
    write_file("DIG.INI", "DRIVER_NAME SB16.DIG\n");
    // Preset to a non-null value to show a failed install writes null back.
    AilDigitalDriver* dig = reinterpret_cast<AilDigitalDriver*>(1);
    EXPECT_NE(AIL_install_DIG_INI(&dig), 0);
    EXPECT_EQ(dig, nullptr);
    EXPECT_NE(std::string(AIL_last_error()).find("SB16.DIG"), std::string::npos);

    AilMidiDriver* mdi = nullptr;
    EXPECT_NE(AIL_install_MDI_INI(&mdi), 0); // no MDI.INI
    EXPECT_NE(std::string(AIL_last_error()).find("MDI.INI"), std::string::npos);
    // Only GMSYNTH.MDI is provided as a music driver, so any other name is refused.
    EXPECT_EQ(AIL_install_MDI_driver_file("SBAWE32.MDI", nullptr), nullptr);

    // Port, IRQ, 8-bit DMA, 16-bit DMA and reserved words given directly instead of from a record.
    AilIoParameters io{0x220, 5, 1, 5, {}};
    // A directory in front of the driver name is accepted, and the given parameters are kept.
    AilDigitalDriver* d = AIL_install_DIG_driver_file("SOUND\\MIXER.DIG", &io);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ini.io.dma_16_bit, 5);
    EXPECT_EQ(AIL_install_DIG_driver_file("MIXER.DIG", nullptr), nullptr); // one at a time

    AIL_shutdown();
    // After shutdown installs fail until startup runs again.
    EXPECT_EQ(AIL_install_DIG_driver_file("MIXER.DIG", nullptr), nullptr); // not started
    EXPECT_NE(std::string(AIL_last_error()).find("not started"), std::string::npos);
}

TEST_F(SoundKitTest, PreferencesAndDriverRequests)
{
    // Setting a preference gives back its previous value: 22050 is the default hardware rate, then
    // the 11025 just set.
    EXPECT_EQ(AIL_set_preference(AIL_PREF_DIG_HARDWARE_RATE, 11025), 22050);
    EXPECT_EQ(AIL_set_preference(AIL_PREF_DIG_HARDWARE_RATE, 22050), 11025);
    // A preference index of AIL_PREF_COUNT is out of range and gives 0.
    EXPECT_EQ(AIL_set_preference(AIL_PREF_COUNT, 5), 0);

    AilMidiDriver* mdi = AIL_install_MDI_driver_file("GMSYNTH.MDI", nullptr);
    ASSERT_NE(mdi, nullptr);
    AilDriverRegisters in{{0, 0, 16, 0, 0, 0}};
    AilDriverRegisters out{};
    // The extension request must fill in a non-zero first word of the returned registers.
    AIL_call_driver(mdi->driver, AIL_DRIVER_EXTENSION_CALL, &in, &out);
    EXPECT_NE(out.words[0], 0);
}

TEST_F(SoundKitTest, RecordsAreAlignedWhateverTheAllocatorGives)
{
    // Blocks packed end to end from an odd address, as the library heap
    // hands them out.
    alignas(16) static uint8_t arena[1 << 20];
    // Static so the captureless allocator lambda can use it; reset to 1 on each run.
    static size_t used;
    used = 1;
    MilesSetAllocFunction([](uint32_t size) -> void* {
        // Null once the arena is full, as an exhausted heap would give.
        if (used + size > sizeof arena)
            return nullptr;
        void* p = arena + used;
        used += size;
        return p;
    });
    // Freeing does nothing and reports success; the arena is simply dropped.
    MilesSetFreeFunction([](void*) { return 1; });
    AilDigitalDriver* d = install_digital();
    // The driver record is aligned for any type even though its block is not, so the kit aligns
    // records inside what it is given.
    ASSERT_EQ(reinterpret_cast<uintptr_t>(d) % alignof(std::max_align_t), 0u);
    // 2205 frames, 100 ms, so the sample must be done within the 200 ms wait while its record sits
    // in the arena.
    const auto image = constant_wave(1000, 2205);
    AilSample* s = play(d, image);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s) % alignof(std::max_align_t), 0u);
    AIL_set_sample_volume(s, 50);
    wait_ms(200);
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
    AIL_shutdown();
}

TEST_F(SoundKitTest, KitRecordsComeFromTheAllocatorItWasGiven)
{
    // Statics so the captureless allocator and free functions can count into them.
    static int allocations;
    static int releases;
    allocations = releases = 0;
    MilesSetAllocFunction([](uint32_t size) {
        ++allocations;
        return std::malloc(size);
    });
    MilesSetFreeFunction([](void* p) {
        ++releases;
        std::free(p);
        return 1;
    });
    AilDigitalDriver* d = install_digital();
    AIL_allocate_sample_handle(d);
    AilMidiDriver* m = AIL_install_MDI_driver_file("GMSYNTH.MDI", nullptr);
    AIL_allocate_sequence_handle(m);
    // Two drivers and two handles make four allocations, all through the given allocator.
    EXPECT_EQ(allocations, 4);
    AIL_shutdown();
    // Shutdown hands each of the four back through the given free function.
    EXPECT_EQ(releases, 4);
}

// --- samples -------------------------------------------------------------------

TEST_F(SoundKitTest, VolumeAndPanGiveTheExpectedSamples)
{
    struct Case {
        // Volume and pan run 0 to 127 with 64 as centre; `stereo` is the output preference and
        // `master` the driver's master volume.
        int volume, pan, stereo, master;
        int16_t left, right;
    } cases[] = {
        {127, 64, 1, 127, 10000, 10000},
        {0, 64, 1, 127, 0, 0},
        {127, 0, 1, 127, 10000, 0},
        {127, 127, 1, 127, 0, 10000},
        {127, 0, 0, 127, 10000, 10000}, // mono output ignores the pan
        {127, 64, 1, 0, 0, 0},
    };
    const auto image = constant_wave(10000, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan << " stereo " << c.stereo
                                        << " master " << c.master);
        // The kit is restarted for each case so the stereo preference is set before the driver
        // installs.
        platform::sound_kit_reset();
        platform::set_audio_backend(platform::AudioBackend::null);
        AIL_startup();
        AIL_set_preference(AIL_PREF_DIG_STEREO, c.stereo);
        AilDigitalDriver* d = install_digital();
        AIL_set_digital_master_volume(d, c.master);
        // Captures the next 400 output frames.
        platform::null_audio_device()->capture(400);
        AilSample* s = AIL_allocate_sample_handle(d);
        AIL_init_sample(s);
        ASSERT_EQ(AIL_set_sample_file(s, image.data(), 1, static_cast<uint32_t>(image.size())), 1);
        AIL_set_sample_volume(s, c.volume);
        AIL_set_sample_pan(s, c.pan);
        AIL_start_sample(s);
        // 20 ms is 441 frames at 22050 Hz, more than the 400 captured.
        wait_ms(20);
        const auto& out = platform::null_audio_device()->captured();
        // The capture is interleaved left and right even when the stereo preference is 0.
        ASSERT_EQ(out.size(), 2u * 400);
        for (size_t f = 0; f < 400; ++f) {
            // The 200-frame image fills the first 200 frames, silence the rest.
            const bool in_sample = f < 200;
            ASSERT_EQ(out[2 * f], in_sample ? c.left : 0) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], in_sample ? c.right : 0) << "frame " << f;
        }
    }
}

TEST_F(SoundKitTest, EightBitAndStereoImagesMix)
{
    AilDigitalDriver* d = install_digital();
    platform::null_audio_device()->capture(10);
    // 8-bit samples are unsigned around 128, so 167 stands for +39, scaled by 256 to 9984.
    const auto eight = datakit::write_wave8(std::vector<uint8_t>(100, 128 + 39), 1, RATE);
    // Three stereo frames of left 1000 and right -2000.
    const auto stereo = datakit::write_wave16({1000, -2000, 1000, -2000, 1000, -2000}, 2, RATE);
    play(d, eight);
    play(d, stereo);
    wait_ms(10);
    const auto& out = platform::null_audio_device()->captured();
    ASSERT_GE(out.size(), 4u);
    // Both voices are summed: the mono 8-bit value goes to both sides, 9984 + 1000 = 10984 on the
    // left.
    EXPECT_EQ(out[0], 39 * 256 + 1000);
    // 9984 - 2000 = 7984 on the right.
    EXPECT_EQ(out[1], 39 * 256 - 2000);
}

TEST_F(SoundKitTest, ASampleRunsToItsEndAndCallsBackOnce)
{
    // Statics for the captureless end callback to record into.
    static int calls;
    static AilSample* called_with;
    calls = 0;
    called_with = nullptr;
    AilDigitalDriver* d = install_digital();
    const auto image = constant_wave(100, RATE / 10); // 100 ms
    AilSample* s = AIL_allocate_sample_handle(d);
    AIL_init_sample(s);
    AIL_register_EOS_callback(s, [](AilSample* x) {
        ++calls;
        called_with = x;
    });
    AIL_set_sample_file(s, image.data(), 1, static_cast<uint32_t>(image.size()));
    AIL_start_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_PLAYING);
    // At 80 ms the 100 ms sample is still playing and nothing has been called.
    wait_ms(80);
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_PLAYING);
    EXPECT_EQ(calls, 0);
    // By 120 ms it has ended and the callback ran once with its own handle.
    wait_ms(40);
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(called_with, s);
    // Half a second more brings no second call.
    wait_ms(500);
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundKitTest, PlaybackRateAndLoopCountSetHowLongASamplePlays)
{
    struct Case {
        // A rate of 0 keeps the image's own, from which the duration follows.
        int32_t rate; // 0: the image's own
        int32_t loops;
        // Each case expects the sample still playing at `playing_at_ms` and done by `done_by_ms`,
        // 10 ms either side of its length.
        uint32_t playing_at_ms, done_by_ms;
    } cases[] = {
        {0, 1, 90, 110},
        {RATE / 2, 1, 190, 210}, // pitch 50: half the rate, twice as long
        {RATE * 2, 1, 40, 60},
        {0, 3, 290, 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " loops " << c.loops);
        platform::sound_kit_reset();
        platform::set_audio_backend(platform::AudioBackend::null);
        AIL_startup();
        AilDigitalDriver* d = install_digital();
        const auto image = constant_wave(100, RATE / 10);
        AilSample* s = AIL_allocate_sample_handle(d);
        AIL_init_sample(s);
        AIL_set_sample_file(s, image.data(), 1, static_cast<uint32_t>(image.size()));
        // Before any change the playback rate is the image's own 22050.
        EXPECT_EQ(AIL_sample_playback_rate(s), static_cast<int32_t>(RATE));
        if (c.rate)
            AIL_set_sample_playback_rate(s, c.rate);
        AIL_set_sample_loop_count(s, c.loops);
        AIL_start_sample(s);
        // Steps of 10 ms so the status is checked within the 10 ms windows.
        wait_ms(c.playing_at_ms, 10);
        EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_PLAYING);
        wait_ms(c.done_by_ms - c.playing_at_ms, 10);
        EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
    }
}

TEST_F(SoundKitTest, AnEndlessLoopRunsUntilStoppedOrLetRunOut)
{
    static int calls;
    calls = 0;
    AilDigitalDriver* d = install_digital();
    const auto image = constant_wave(100, RATE / 10);
    // Both voices loop without end; only the first gets a callback.
    AilSample* endless = play(d, image, 0);
    AilSample* let_out = play(d, image, 0);
    AIL_register_EOS_callback(endless, [](AilSample*) { ++calls; });
    // Two seconds are twenty passes, and neither voice has stopped.
    wait_ms(2000);
    EXPECT_EQ(AIL_sample_status(endless), AIL_SAMPLE_PLAYING);
    EXPECT_EQ(AIL_sample_status(let_out), AIL_SAMPLE_PLAYING);
    EXPECT_EQ(calls, 0);

    // Ending shows DONE at once; the callback comes with the next pump.
    AIL_end_sample(endless);
    EXPECT_EQ(AIL_sample_status(endless), AIL_SAMPLE_DONE);
    wait_ms(40);
    EXPECT_EQ(calls, 1);

    // One more pass, counting the one in progress, then done.
    wait_ms(30, 10);
    // Both voices started at 0, so at 2070 ms the current pass is 70 ms in; with one loop left it
    // ends at 2100 ms, still playing at 2090 and done by 2110.
    AIL_set_sample_loop_count(let_out, 1);
    wait_ms(20, 10);
    EXPECT_EQ(AIL_sample_status(let_out), AIL_SAMPLE_PLAYING);
    wait_ms(20, 10);
    EXPECT_EQ(AIL_sample_status(let_out), AIL_SAMPLE_DONE);
}

TEST_F(SoundKitTest, ACallbackQueuedForOldWorkIsDropped)
{
    static int calls;
    calls = 0;
    AilDigitalDriver* d = install_digital();
    const auto image = constant_wave(100, RATE / 10);
    AilSample* s = play(d, image);
    AIL_register_EOS_callback(s, [](AilSample*) { ++calls; });
    AIL_end_sample(s); // queues a callback ...
    AIL_init_sample(s); // ... which the new work makes stale
    AIL_set_sample_file(s, image.data(), 1, static_cast<uint32_t>(image.size()));
    AIL_start_sample(s);
    // At 40 ms the stale callback from the earlier end has been dropped and the new sample is
    // still playing.
    wait_ms(40);
    EXPECT_EQ(calls, 0);
    // At 120 ms the new 100 ms sample has ended and called back once.
    wait_ms(80);
    EXPECT_EQ(calls, 1); // the new sample's own end

    // With the callback removed, starting the finished voice again plays it to its end without a
    // call.
    AIL_register_EOS_callback(s, nullptr);
    AIL_start_sample(s);
    wait_ms(200);
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundKitTest, VoicesKeepTheirUserWordsAndAreLimited)
{
    // Two mixer channels allow exactly two voices; a third allocation gives null.
    AIL_set_preference(AIL_PREF_DIG_MIXER_CHANNELS, 2);
    AilDigitalDriver* d = install_digital();
    AilSample* a = AIL_allocate_sample_handle(d);
    AilSample* b = AIL_allocate_sample_handle(d);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(AIL_allocate_sample_handle(d), nullptr);
    EXPECT_EQ(AIL_sample_status(a), AIL_SAMPLE_DONE); // a new voice is free

    // Every user word is set, and an index one past the last is passed to show it is ignored.
    for (uint32_t i = 0; i < AIL_SAMPLE_USER_WORDS; ++i)
        AIL_set_sample_user_data(a, i, static_cast<int32_t>(100 + i));
    AIL_set_sample_user_data(a, AIL_SAMPLE_USER_WORDS, 7); // ignored
    AIL_init_sample(a);
    // Initialising the voice keeps its user words.
    for (uint32_t i = 0; i < AIL_SAMPLE_USER_WORDS; ++i)
        EXPECT_EQ(AIL_sample_user_data(a, i), static_cast<int32_t>(100 + i));
    // Reading past the last user word gives 0, not the 7 that was written there.
    EXPECT_EQ(AIL_sample_user_data(a, AIL_SAMPLE_USER_WORDS), 0);
}

TEST_F(SoundKitTest, RefusesMalformedSampleImages)
{
    AilDigitalDriver* d = install_digital();
    AilSample* s = AIL_allocate_sample_handle(d);
    AIL_init_sample(s);
    auto image = constant_wave(100, 100);
    // Twenty bytes are too few for the image's header.
    EXPECT_EQ(AIL_set_sample_file(s, image.data(), 1, 20), 0); // cut short
    EXPECT_EQ(AIL_set_sample_file(s, nullptr, 1, 100), 0);
    // A format other than plain PCM makes the whole image refused.
    image[20] = 3; // not plain PCM
    EXPECT_EQ(AIL_set_sample_file(s, image.data(), 1, static_cast<uint32_t>(image.size())), 0);
    AIL_start_sample(s); // nothing to play
    // With no image loaded, starting leaves the voice done.
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
}

TEST_F(SoundKitTest, HandlesAreDeadAfterShutdown)
{
    AilDigitalDriver* d = install_digital();
    const auto wave = constant_wave(100, 1000);
    AilSample* s = play(d, wave);
    AIL_shutdown();
    // After shutdown a voice reads as done, and the calls that follow on its dead handle must have
    // no effect and not crash.
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
    AIL_start_sample(s);
    AIL_set_sample_volume(s, 3);
    wait_ms(100);
}

// --- streams ---------------------------------------------------------------------

TEST_F(SoundKitTest, AStreamPlaysWhatIsQueuedInOrderThenFallsSilent)
{
    AilDigitalDriver* d = install_digital();
    AilStream* st = AIL_allocate_stream_handle(d);
    ASSERT_NE(st, nullptr);
    ASSERT_EQ(AIL_stream_rate(st), static_cast<int32_t>(RATE));
    // The ring's size in frames; each frame is a left and a right sample.
    const uint32_t capacity = RATE * AIL_STREAM_SECONDS;
    // Nearly fill the ring, play most of it, then queue past its end so the
    // writing wraps round.
    std::vector<int16_t> first(2 * (capacity - 100));
    for (size_t i = 0; i < first.size(); i += 2) {
        first[i] = 1000;
        first[i + 1] = -1000;
    }
    // Writes give back how many frames were taken; all of them fit here.
    EXPECT_EQ(AIL_write_stream(st, first.data(), capacity - 100), capacity - 100);
    wait_ms(1000);
    const uint32_t left = AIL_stream_queued(st);
    // About one second of frames has played; the tolerance allows for mixing in chunks.
    EXPECT_NEAR(static_cast<double>(left), capacity - 100 - RATE, 1024);
    std::vector<int16_t> second(2 * 300);
    for (size_t i = 0; i < second.size(); i += 2) {
        // The left side counts 0 to 299 so the order of the wrapped frames can be checked; the
        // right side stays 7.
        second[i] = static_cast<int16_t>(i / 2);
        second[i + 1] = 7;
    }
    EXPECT_EQ(AIL_write_stream(st, second.data(), 300), 300u);
    // Queued frames add up across the wrap.
    EXPECT_EQ(AIL_stream_queued(st), left + 300);
    // The capture covers the old frames, the 300 new ones and 100 frames of silence after them.
    platform::null_audio_device()->capture(left + 400);
    wait_ms(2000);
    EXPECT_EQ(AIL_stream_queued(st), 0u);
    const auto& out = platform::null_audio_device()->captured();
    ASSERT_EQ(out.size(), 2u * (left + 400));
    for (uint32_t f = 0; f < left + 400; ++f) {
        int16_t l = 0, r = 0;
        if (f < left) {
            l = 1000;
            r = -1000;
        } else if (f < left + 300) {
            l = static_cast<int16_t>(f - left);
            r = 7;
        }
        ASSERT_EQ(out[2 * f], l) << "frame " << f;
        ASSERT_EQ(out[2 * f + 1], r) << "frame " << f;
    }
}

TEST_F(SoundKitTest, AStreamTakesWhatFitsAndFollowsItsVolumeAndTheMaster)
{
    AilDigitalDriver* d = install_digital();
    AilStream* st = AIL_allocate_stream_handle(d);
    ASSERT_NE(st, nullptr);
    const uint32_t capacity = RATE * AIL_STREAM_SECONDS;
    std::vector<int16_t> loud(2 * (capacity + 50), 12000);
    // Only as many frames as the ring holds are taken; 50 of the request are left out.
    EXPECT_EQ(AIL_write_stream(st, loud.data(), capacity + 50), capacity);
    // A full ring takes nothing.
    EXPECT_EQ(AIL_write_stream(st, loud.data(), 1), 0u);
    AIL_clear_stream(st);
    EXPECT_EQ(AIL_stream_queued(st), 0u);
    const struct {
        int volume, master, out;
    } cases[] = {{127, 127, 12000}, {0, 127, 0}, {127, 0, 0}};
    for (const auto& c : cases) {
        AIL_set_stream_volume(st, c.volume);
        AIL_set_digital_master_volume(d, c.master);
        AIL_write_stream(st, loud.data(), 100);
        platform::null_audio_device()->capture(100);
        wait_ms(10);
        const auto& out = platform::null_audio_device()->captured();
        ASSERT_EQ(out.size(), 200u);
        // Index 0 is the left sample of the first frame and 199 the right sample of the hundredth.
        EXPECT_EQ(out[0], c.out) << c.volume << " " << c.master;
        EXPECT_EQ(out[199], c.out) << c.volume << " " << c.master;
        // Clearing between cases keeps the next case's frames at the front of the queue.
        AIL_clear_stream(st);
    }
}

TEST_F(SoundKitTest, StreamsAreLimitedAndDeadWithTheirDriver)
{
    AilDigitalDriver* d = install_digital();
    AilStream* streams[AIL_MAX_STREAMS];
    for (auto& st : streams) {
        st = AIL_allocate_stream_handle(d);
        ASSERT_NE(st, nullptr);
    }
    // With every stream slot taken, another allocation gives null.
    EXPECT_EQ(AIL_allocate_stream_handle(d), nullptr);
    AIL_release_stream_handle(streams[0]);
    // Releasing a stream frees its slot for the next allocation.
    AilStream* again = AIL_allocate_stream_handle(d);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(AIL_allocate_stream_handle(nullptr), nullptr);
    AIL_shutdown();
    const int16_t frame[2] = {1, 1};
    // After shutdown a stream takes no frames and reports rate 0, and releasing it is tolerated.
    EXPECT_EQ(AIL_write_stream(again, frame, 1), 0u);
    EXPECT_EQ(AIL_stream_rate(again), 0);
    AIL_release_stream_handle(again);
}

// --- timers ----------------------------------------------------------------------

TEST_F(SoundKitTest, ATimerAt20HzFires20TimesASecond)
{
    static int ticks;
    // Pump steps of 1000, 40 and 7 ms; 7 does not divide 1000, yet the count must still be 20, so
    // one long pump fires every tick that fell due within it.
    for (uint32_t step : {1000u, 40u, 7u}) {
        SCOPED_TRACE(step);
        ticks = 0;
        AilTimer t = AIL_register_timer([](AilTimer) { ++ticks; });
        ASSERT_GE(t, 0);
        AIL_set_timer_frequency(t, 20);
        AIL_start_timer(t);
        wait_ms(1000, step);
        EXPECT_EQ(ticks, 20);
        // A released timer fires no more.
        AIL_release_timer_handle(t);
        wait_ms(1000, step);
        EXPECT_EQ(ticks, 20);
    }
}

TEST_F(SoundKitTest, TimersInterleaveWithMixingAndCanReleaseThemselves)
{
    static int ticks;
    // Static so the timer callback can read the voice's status.
    static AilSample* voice;
    static std::vector<uint32_t> status_seen;
    ticks = 0;
    status_seen.clear();
    AilDigitalDriver* d = install_digital();
    const auto image = constant_wave(100, RATE / 10);
    voice = play(d, image);
    AilTimer t = AIL_register_timer([](AilTimer self) {
        status_seen.push_back(AIL_sample_status(voice));
        // The timer releases itself from inside its own callback after five ticks, so the count
        // stops at 5, not 20.
        if (++ticks == 5)
            AIL_release_timer_handle(self);
    });
    AIL_set_timer_frequency(t, 20);
    AIL_start_timer(t);
    wait_ms(1000, 1000); // one pump: the ticks still see the voice as it was then
    EXPECT_EQ(ticks, 5);
    // At 20 Hz the ticks fall at 50, 100, 150, 200 and 250 ms; the 100 ms voice plays at the first
    // and is done from the second on, since mixing up to each tick's time runs before it.
    const std::vector<uint32_t> want{AIL_SAMPLE_PLAYING, AIL_SAMPLE_DONE, AIL_SAMPLE_DONE, AIL_SAMPLE_DONE,
                                     AIL_SAMPLE_DONE};
    EXPECT_EQ(status_seen, want);
}

TEST_F(SoundKitTest, TimerSlotsRunOut)
{
    std::vector<AilTimer> timers;
    for (int i = 0; i < AIL_MAX_TIMERS; ++i)
        timers.push_back(AIL_register_timer([](AilTimer) {}));
    for (AilTimer t : timers)
        EXPECT_GE(t, 0);
    // Once every slot is used, registering gives -1.
    EXPECT_EQ(AIL_register_timer([](AilTimer) {}), -1);
    AIL_release_timer_handle(timers[3]);
    // The freed slot is handed out again under its old number.
    EXPECT_EQ(AIL_register_timer([](AilTimer) {}), timers[3]);
    // Releasing -1 or AIL_MAX_TIMERS, both out of range, is ignored.
    AIL_release_timer_handle(-1);
    AIL_release_timer_handle(AIL_MAX_TIMERS);
    AIL_shutdown();
    EXPECT_EQ(AIL_register_timer([](AilTimer) {}), -1); // not started
}

// --- music ---------------------------------------------------------------------

class SoundKitMusicTest : public SoundKitTest {
protected:
    void SetUp() override
    {
        SoundKitTest::SetUp();
        // Every music test starts with the GM synth driver and one sequence on it.
        mdi = AIL_install_MDI_driver_file("GMSYNTH.MDI", nullptr);
        ASSERT_NE(mdi, nullptr) << AIL_last_error();
        seq = AIL_allocate_sequence_handle(mdi);
        ASSERT_NE(seq, nullptr);
    }

    // A one-second song: a held note, then a short one at half a second.
    static std::vector<uint8_t> song()
    {
        datakit::XmidiSong s;
        s.events = {datakit::xmidi_program(0, 0, 0), datakit::xmidi_controller(0, 0, 7, 127),
                    datakit::xmidi_note(0, 0, 60, 100, 100), datakit::xmidi_note(60, 0, 64, 100, 30)};
        s.end_tick = 120;
        return datakit::write_xmidi({s});
    }

    int notes_heard() const
    {
        int n = 0;
        for (const auto& e : platform::null_midi_synth()->events())
            n += (e.status >> 4) == 0x9 && e.data2 != 0;
        return n;
    }

    AilMidiDriver* mdi = nullptr;
    AilSequence* seq = nullptr;
};

TEST_F(SoundKitMusicTest, ASequencePlaysRampsAndEnds)
{
    const auto image = song();
    ASSERT_EQ(AIL_init_sequence(seq, image.data(), 0, static_cast<uint32_t>(image.size())), 1);
    // A loaded sequence stays done until it is started.
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_DONE);
    AIL_start_sequence(seq);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_PLAYING);
    wait_ms(200);
    // At 200 ms only the first note has sounded.
    EXPECT_EQ(notes_heard(), 1);
    EXPECT_EQ(platform::music_controller(0, 7), 127);
    // A ramp to 0 over 400 ms: after 200 ms controller 7 should be near half of 127.
    AIL_set_sequence_volume(seq, 0, 400);
    wait_ms(200);
    const int halfway = platform::music_controller(0, 7);
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 90);
    // At 640 ms the ramp is over and the second note, due at 500 ms, has sounded.
    wait_ms(240);
    EXPECT_EQ(platform::music_controller(0, 7), 0);
    EXPECT_EQ(notes_heard(), 2);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_PLAYING);
    // At 1040 ms the song has passed its end and no note is left on.
    wait_ms(400);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_DONE);
    EXPECT_EQ(platform::null_midi_synth()->notes_on(), 0);
}

TEST_F(SoundKitMusicTest, StopResumeAndEnd)
{
    const auto image = song();
    AIL_init_sequence(seq, image.data(), 0, static_cast<uint32_t>(image.size()));
    AIL_set_sequence_volume(seq, 64, 0); // before the start, as a caller sets it
    AIL_start_sequence(seq);
    wait_ms(100);
    // The volume set before the start is the one in force once it plays.
    EXPECT_EQ(platform::music_controller(0, 7), 64);
    AIL_stop_sequence(seq);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_STOPPED);
    // Stopping silences the held note at once.
    EXPECT_EQ(platform::null_midi_synth()->notes_on(), 0);
    wait_ms(2000);
    // A stopped sequence does not go on or end while time passes.
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_STOPPED);
    AIL_resume_sequence(seq);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_PLAYING);
    AIL_end_sequence(seq);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_DONE);
}

TEST_F(SoundKitMusicTest, MasterVolumeScalesTheSong)
{
    const auto image = song();
    AIL_init_sequence(seq, image.data(), 0, static_cast<uint32_t>(image.size()));
    AIL_start_sequence(seq);
    wait_ms(40);
    // The master scales controller 7 at once, without waiting for a pump.
    AIL_set_XMIDI_master_volume(mdi, 0);
    EXPECT_EQ(platform::music_controller(0, 7), 0);
    AIL_set_XMIDI_master_volume(mdi, 127);
    EXPECT_EQ(platform::music_controller(0, 7), 127);
}

TEST_F(SoundKitMusicTest, AMalformedImageLeavesNothingToPlay)
{
    auto image = song();
    ASSERT_EQ(AIL_init_sequence(seq, image.data(), 0, static_cast<uint32_t>(image.size())), 1);
    AIL_start_sequence(seq);
    // A truncated image is refused with an error naming XMIDI, and the sequence that was playing
    // is left done.
    EXPECT_EQ(AIL_init_sequence(seq, image.data(), 0, static_cast<uint32_t>(image.size() - 3)), 0);
    EXPECT_NE(std::string(AIL_last_error()).find("XMIDI"), std::string::npos);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_DONE);
    // After the refusal starting does nothing.
    AIL_start_sequence(seq);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_DONE);
    // Sequence number 1 is refused in an image written with one song.
    EXPECT_EQ(AIL_init_sequence(seq, image.data(), 1, static_cast<uint32_t>(image.size())), 0);
}

TEST_F(SoundKitMusicTest, SequenceHandlesAreLimitedByThePreference)
{
    // The kit is restarted so the sequence limit is set before the music driver installs; the
    // fixture's handles are dead after this.
    AIL_shutdown();
    AIL_startup();
    AIL_set_preference(AIL_PREF_MDI_SEQUENCES, 1);
    mdi = AIL_install_MDI_driver_file("GMSYNTH.MDI", nullptr);
    ASSERT_NE(mdi, nullptr);
    EXPECT_NE(AIL_allocate_sequence_handle(mdi), nullptr);
    // With the limit at one, a second sequence handle gives null.
    EXPECT_EQ(AIL_allocate_sequence_handle(mdi), nullptr);
}

TEST_F(SoundKitMusicTest, MusicAndSamplesShareOneOutput)
{
    AilDigitalDriver* d = install_digital();
    platform::NullAudioDevice* device = platform::null_audio_device();
    const auto wave = constant_wave(100, RATE / 10); // kept while it plays
    AilSample* s = play(d, wave);
    const auto image = song();
    AIL_init_sequence(seq, image.data(), 0, static_cast<uint32_t>(image.size()));
    AIL_start_sequence(seq);
    wait_ms(2000);
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_DONE);
    // Two seconds render exactly 2 × 22050 frames, one output for both drivers.
    EXPECT_EQ(device->frames_rendered(), 2 * RATE);
    // The music driver going leaves the digital one playing.
    AIL_uninstall_MDI_driver(mdi);
    // The same null device stays in place for the digital driver.
    EXPECT_EQ(platform::null_audio_device(), device);
    AIL_start_sample(s);
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_PLAYING);
}

} // namespace
