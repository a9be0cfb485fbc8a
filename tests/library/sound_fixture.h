// A fixture for the sound layer: the null audio back end on the virtual
// clock, a temporary DOS root, the library heap, no GW_ settings but the
// debug log, and the settings the game uses (no library banks).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/memory.h"
#include "library/sound.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/files.h"
#include "platform/soundkit.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/driver_ini_writer.h"
#include "tools/datakit/sound_bank_writer.h"
#include "tools/datakit/wave_writer.h"
#include "tools/datakit/xmidi_writer.h"

namespace sound_test {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// The output formats' rows of a sound bank's table.
constexpr int F1644 = 0, F1640 = 1, F1622 = 2, F1620 = 3, F822 = 6, F800 = 8;

inline const char* const SETTINGS[] = {
    "GW_FORCE_MAX_SAMPLES",          "GW_FORCE_SOUND_TYPE",          "GW_FORCE_SOUND_DISABLE",
    "GW_FORCE_MUSIC_DISABLE",        "GW_FORCE_REDBOOK_DISABLE",     "GW_FORCE_DANGER_MUSIC_DISABLE",
    "GW_FORCE_LOAD_SOUNDS_DISABLE",  "GW_FORCE_LOAD_MUSIC_DISABLE",  "GW_FORCE_SOUNDFONT_LOAD_DISABLE",
    "GW_FORCE_SOUND_MASTER_VOLUME",  "GW_FORCE_MIDI_MASTER_VOLUME",  "GW_FORCE_REDBOOK_VOLUME",
    "GW_FORCE_MONO",                 "GW_FORCE_SYSTEM_PLAYBACK_RATE", "GW_FORCE_SOUND_DRIVER_PATH",
    "GW_FORCE_SOUND_DATA_PATH",      "GW_FORCE_MUSIC_DATA_PATH",     "GW_FORCE_MIDI_TYPE",
    "GW_FORCE_SOUND_DRIVER",         "GW_FORCE_MIDI_DRIVER",         "GW_DEBUG_AUDIO",
};

// A mono 16-bit image of `ms` milliseconds at `rate`.
inline Bytes tone(uint32_t ms, int16_t value = 1000, uint32_t rate = 22050)
{
    return datakit::write_wave16(std::vector<int16_t>(rate * ms / 1000, value), 1, rate);
}

inline Bytes song(uint32_t ticks = 240)
{
    datakit::XmidiSong s;
    s.events.push_back(datakit::xmidi_program(0, 0, 1));
    s.events.push_back(datakit::xmidi_note(0, 0, 60, 100, ticks));
    return datakit::write_xmidi_form(s);
}

struct SoundLayerTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;
    GaSoundSettings settings{};

    void SetUp() override
    {
        for (const char* name : SETTINGS)
            unsetenv(name);
        platform::sound_kit_reset();
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
        platform::set_files(platform::make_temp_files());
        platform::set_audio_backend(platform::AudioBackend::null);
        GaMemoryStateReset();
        platform::dos_memory_reset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaSoundStateReset();
        GaSoundDefaultSettings(&settings);
        settings.no_sound_bank = 1;
        settings.no_music_bank = 1;
        settings.no_sound_font = 1;
        setenv("GW_DEBUG_AUDIO", "1", 1);
    }

    void TearDown() override
    {
        // The kit's records live in the library heap: the kit goes first.
        platform::sound_kit_reset();
        GaSoundStateReset();
        GaMemoryStateReset();
        platform::dos_memory_reset();
        platform::set_files(nullptr);
        platform::set_clock(nullptr);
        for (const char* name : SETTINGS)
            unsetenv(name);
    }

    static void env(const char* name, const char* value) { setenv(name, value, 1); }

    void put(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = platform::files().root() + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(datakit::write_binary_file(path.string(), bytes));
    }

    void put_driver(const char* file, const char* driver)
    {
        const std::filesystem::path path = platform::files().root() + "/Sound/" + file;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(datakit::write_driver_ini(path.string(), {"a device", driver}));
    }

    void put_drivers(const char* digital = "MIXER.DIG", const char* music = "GMSYNTH.MDI")
    {
        if (digital)
            put_driver("DIG.INI", digital);
        if (music)
            put_driver("MDI.INI", music);
    }

    // Runs `f` and gives what it wrote to standard output, line by line.
    template <typename F>
    static Lines output_of(F f)
    {
        ::testing::internal::CaptureStdout();
        f();
        const std::string text = ::testing::internal::GetCapturedStdout();
        Lines lines;
        size_t from = 0;
        for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            lines.push_back(text.substr(from, at - from));
        if (from < text.size())
            lines.push_back(text.substr(from));
        return lines;
    }

    // Starts the layer; the log without its first (build) line.
    Lines start()
    {
        Lines lines = output_of([this] { GaSoundStartup(&settings); });
        if (!lines.empty()) {
            EXPECT_EQ(lines.front().rfind("Sound layer build", 0), 0u) << lines.front();
            lines.erase(lines.begin());
        }
        return lines;
    }

    // Moves the clock on in small waits and lets the kit deliver.
    void wait_ms(uint32_t ms, uint32_t step = 10)
    {
        while (ms) {
            const uint32_t n = ms < step ? ms : step;
            clock->advance_ms(n);
            platform::audio_pump();
            ms -= n;
        }
    }
};

// Expected lines; one ending in '*' matches any line that begins with the
// rest.
inline void expect_lines(const Lines& got, const Lines& want)
{
    const size_t n = std::max(got.size(), want.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string g = i < got.size() ? got[i] : "(none)";
        const std::string w = i < want.size() ? want[i] : "(none)";
        if (!w.empty() && w.back() == '*')
            EXPECT_EQ(g.rfind(w.substr(0, w.size() - 1), 0), 0u) << "line " << i << ": " << g;
        else
            EXPECT_EQ(g, w) << "line " << i;
    }
}

// Only the lines that begin with a prefix.
inline Lines lines_starting(const Lines& lines, const std::string& prefix)
{
    Lines out;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

} // namespace sound_test
