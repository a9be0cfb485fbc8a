// The sound kit on the real back end: SDL audio (its dummy driver, which
// runs in real time without a sound card) and FluidSynth.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "platform/clock.h"
#include "platform/midi_synth.h"
#include "platform/soundkit.h"
#include "tools/datakit/wave_writer.h"
#include "tools/datakit/xmidi_writer.h"

namespace {

class RealSoundKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dummy driver has to be named in the environment before the real back end opens SDL
        // audio, so output runs in real time on a machine with no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::sound_kit_reset();
        platform::set_clock(platform::make_real_clock());
        platform::set_audio_backend(platform::AudioBackend::real);
        platform::use_real_audio();
        // Startup comes after the back end is chosen; driver installs made before it fail with a
        // "not started" error.
        AIL_startup();
    }

    void TearDown() override
    {
        // The kit is reset while the real clock is still set, and only then is the clock cleared.
        platform::sound_kit_reset();
        platform::set_clock(nullptr);
    }

    // Pumps as a main loop would until `done` holds; false after `ms`.
    static bool wait_until(const std::function<bool()>& done, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            // Pumping before each check lets a pump that completes the condition count at once.
            platform::audio_pump();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last pump and check after the deadline, so a condition met at the very end is not
        // missed.
        platform::audio_pump();
        return done();
    }

    static void pump_for(int ms)
    {
        // With a condition that never holds, this only keeps the kit pumped for `ms` milliseconds.
        wait_until([] { return false; }, ms);
    }

    static std::vector<uint8_t> tone(size_t frames)
    {
        std::vector<int16_t> pcm(frames);
        // A square wave of amplitude 8000: frames 0 to 24 give -8000 and frames 25 to 49 give
        // +8000, a 50-frame period that is 441 Hz at 22050 Hz.
        for (size_t i = 0; i < frames; ++i)
            pcm[i] = (i / 25) % 2 ? 8000 : -8000;
        // One channel at 22050 Hz, so `frames / 22050` seconds of sound.
        return datakit::write_wave16(pcm, 1, 22050);
    }

    // Allocates a voice, loads the image, sets the loop count, hooks the counting end callback and
    // starts the voice, in that order.
    AilSample* start(AilDigitalDriver* d, const std::vector<uint8_t>& image, int loops)
    {
        AilSample* s = AIL_allocate_sample_handle(d);
        EXPECT_NE(s, nullptr);
        AIL_init_sample(s);
        EXPECT_EQ(AIL_set_sample_file(s, image.data(), 1, static_cast<uint32_t>(image.size())), 1);
        AIL_set_sample_loop_count(s, loops);
        // A captureless lambda, so it can serve as the callback and still reach the static
        // counter.
        AIL_register_EOS_callback(s, [](AilSample*) { ++eos_calls; });
        AIL_start_sample(s);
        return s;
    }

    static bool have_soundfont()
    {
        // True as soon as any listed soundfont path exists; the music test is skipped otherwise.
        for (const std::string& path : platform::debian_soundfont_paths()) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0)
                return true;
        }
        return false;
    }

    // Static so the callbacks can count into it; it carries over between tests, so each test that
    // reads it zeroes it first.
    static inline int eos_calls = 0;
};

TEST_F(RealSoundKitTest, ASampleReachesItsEndAndCallsBackOnce)
{
    eos_calls = 0;
    AilDigitalDriver* d = AIL_install_DIG_driver_file("MIXER.DIG", nullptr);
    ASSERT_NE(d, nullptr) << AIL_last_error();
    const auto image = tone(22050 / 5); // 200 ms
    AilSample* s = start(d, image, 1);
    // A peak above zero shows the mixer produced non-silent output through the dummy driver, not
    // only that the voice's status changed.
    EXPECT_TRUE(wait_until([] { return platform::audio_output_peak() > 0; }, 2000)) << "nothing was heard";
    ASSERT_TRUE(wait_until([] { return eos_calls > 0; }, 5000));
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
    // Pumping 300 ms more shows the end callback is not delivered a second time.
    pump_for(300);
    EXPECT_EQ(eos_calls, 1);
}

TEST_F(RealSoundKitTest, AnEndlessSampleRunsUntilStopped)
{
    eos_calls = 0;
    AilDigitalDriver* d = AIL_install_DIG_driver_file("MIXER.DIG", nullptr);
    ASSERT_NE(d, nullptr) << AIL_last_error();
    const auto image = tone(22050 / 20); // 50 ms a pass
    // A loop count of 0 repeats the image until it is ended.
    AilSample* s = start(d, image, 0);
    // 500 ms is about ten 50 ms passes, yet the voice still plays and no end callback has come.
    pump_for(500);
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_PLAYING);
    EXPECT_EQ(eos_calls, 0);
    AIL_end_sample(s);
    // Ending takes effect at once in the status, but the callback only arrives on a later pump,
    // hence the wait.
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
    EXPECT_TRUE(wait_until([] { return eos_calls == 1; }, 1000));
}

TEST_F(RealSoundKitTest, ASequencePlaysRampsAndEnds)
{
    if (!have_soundfont())
        GTEST_SKIP() << "no General MIDI soundfont installed";
    AilMidiDriver* mdi = AIL_install_MDI_driver_file("GMSYNTH.MDI", nullptr);
    ASSERT_NE(mdi, nullptr) << AIL_last_error();
    AilSequence* seq = AIL_allocate_sequence_handle(mdi);
    ASSERT_NE(seq, nullptr);

    datakit::XmidiSong song;
    // Program 0 on channel 0, then controller 7 at 127 before any note.
    song.events = {datakit::xmidi_program(0, 0, 0), datakit::xmidi_controller(0, 0, 7, 127)};
    for (uint32_t i = 0; i < 8; ++i) // a scale, a quarter of a second a note
        song.events.push_back(datakit::xmidi_note(30 * i, 0, static_cast<uint8_t>(60 + i), 110, 28));
    const auto image = datakit::write_xmidi({song});
    ASSERT_EQ(AIL_init_sequence(seq, image.data(), 0, static_cast<uint32_t>(image.size())), 1);
    AIL_start_sequence(seq);
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_PLAYING);
    EXPECT_TRUE(wait_until([] { return platform::audio_output_peak() > 100; }, 2000)) << "nothing was heard";
    // Controller 7 still holds the song's 127 while no volume ramp has been asked for.
    EXPECT_EQ(platform::music_controller(0, 7), 127);

    // Asks for volume 0 reached over 300 ms; controller 7 must fall to 0 while the sequence keeps
    // playing.
    AIL_set_sequence_volume(seq, 0, 300);
    EXPECT_TRUE(wait_until([] { return platform::music_controller(0, 7) == 0; }, 2000));
    EXPECT_EQ(AIL_sequence_status(seq), AIL_SEQUENCE_PLAYING);
    // The eight-note scale ends within 5 s, after which the status is done.
    EXPECT_TRUE(wait_until([seq] { return AIL_sequence_status(seq) == AIL_SEQUENCE_DONE; }, 5000));
}

TEST_F(RealSoundKitTest, WithoutASoundfontMusicIsOffAndSamplesStillPlay)
{
    eos_calls = 0;
    const char* nowhere[] = {"/nonexistent/General-MIDI.sf2"};
    // The only soundfont path points nowhere, so the music driver cannot load one.
    platform::set_soundfont_paths(nowhere, 1);
    EXPECT_EQ(AIL_install_MDI_driver_file("GMSYNTH.MDI", nullptr), nullptr);
    const std::string why = AIL_last_error();
    // The install error names the soundfont as the reason it failed.
    EXPECT_NE(why.find("soundfont"), std::string::npos) << why;

    AilDigitalDriver* d = AIL_install_DIG_driver_file("MIXER.DIG", nullptr);
    ASSERT_NE(d, nullptr) << AIL_last_error();
    // 2205 frames, 100 ms at 22050 Hz; the sample plays even though music is off.
    const auto image = tone(22050 / 10);
    AilSample* s = start(d, image, 1);
    EXPECT_TRUE(wait_until([] { return eos_calls == 1; }, 5000));
    EXPECT_EQ(AIL_sample_status(s), AIL_SAMPLE_DONE);
}

} // namespace
