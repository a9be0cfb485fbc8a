// A fixture for the game's sound: the null audio back end on the virtual
// clock, an empty temporary DOS root, the heap, the world's memory areas,
// the player's default details and every sound state fresh. Banks, driver
// records and music files are written by the data kit.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/ambient_sound.h"
#include "game/shell/announcer.h"
#include "game/shell/block_pool.h"
#include "game/shell/commands.h"
#include "game/shell/display.h"
#include "game/shell/game_clock.h"
#include "game/shell/memory_areas.h"
#include "game/shell/music.h"
#include "game/shell/player_details.h"
#include "game/shell/random.h"
#include "game/shell/sound.h"
#include "game/shell/startup.h"
#include "game/sim/rodadezi.h"
#include "game/sim/sim_state.h"
#include "game/view/world_view.h"
#include "library/memory.h"
#include "library/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/soundkit.h"
#include "tests/library/sound_fixture.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/driver_ini_writer.h"
#include "tools/datakit/sound_bank_writer.h"
#include "tools/datakit/wave_writer.h"

namespace game_sound_test {

using Bytes = std::vector<uint8_t>;
using Images = std::vector<Bytes>;

// A mono 16-bit image of `ms` milliseconds of one value at 22,050 Hz.
inline Bytes tone(uint32_t ms, int16_t value = 1000) { return sound_test::tone(ms, value); }

// Images for samples 1 to `count`, each 30 ms, sample n holding the value n.
inline Images numbered(int count, uint32_t ms = 30)
{
    Images images;
    for (int n = 1; n <= count; ++n)
        images.push_back(tone(ms, static_cast<int16_t>(n)));
    return images;
}

struct GameSoundTest : ::testing::Test {
    platform::VirtualClock* clock = nullptr;

    void SetUp() override
    {
        for (const char* name : sound_test::SETTINGS)
            unsetenv(name);
        platform::sound_kit_reset();
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
        platform::set_files(platform::make_temp_files());
        platform::set_audio_backend(platform::AudioBackend::null);
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaSoundStateReset();
        sound_state_reset();
        sample_bank_reset();
        shared_pool_reset();
        announcer_state_reset();
        ambient_state_reset();
        music_state_reset();
        random_state_reset();
        game_clock_reset();
        sim_state_reset();
        view_state_reset();
        display_layer_reset();
        startup_state_reset();
        command_state_reset();
        player_details_reset();
        default_player_details();
        memory_areas_reset();
        ASSERT_TRUE(allocate_memory_areas());
    }

    void TearDown() override
    {
        close_sample_bank();
        platform::sound_kit_reset();
        GaSoundStateReset();
        sample_bank_reset();
        shared_pool_reset();
        sound_state_reset();
        free_memory_areas();
        memory_areas_reset();
        GaMemoryStateReset();
        platform::set_files(nullptr);
        platform::set_clock(nullptr);
    }

    static std::string host(const std::string& dos_name) { return platform::files().host_path(dos_name); }

    void put(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = platform::files().root() + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(datakit::write_binary_file(path.string(), bytes));
    }

    void put_text(const std::string& name, const std::string& text) { put(name, Bytes(text.begin(), text.end())); }

    void put_drivers(const char* digital = "MIXER.DIG", const char* music = "GMSYNTH.MDI")
    {
        for (const auto& [file, driver] : {std::pair{"DIG.INI", digital}, std::pair{"MDI.INI", music}}) {
            if (!driver)
                continue;
            const std::filesystem::path path = platform::files().root() + "/Sound/" + file;
            std::filesystem::create_directories(path.parent_path());
            ASSERT_TRUE(datakit::write_driver_ini(path.string(), {"a device", driver}));
        }
    }

    void put_bank(const Images& images, const std::string& name = "Sound/data/sound-0.dat")
    {
        put(name, datakit::write_game_sample_bank(images));
    }

    // Drivers, the language bank and the fallback bank, then the start-up.
    int start(const Images& images = numbered(10))
    {
        put_drivers();
        put_bank(images);
        put_bank({}, "Sound/data/minheap.dat");
        return init_sound();
    }

    // Moves the clock on in frame-sized waits and lets the kit deliver.
    void wait_ms(uint32_t ms, uint32_t step = 10)
    {
        while (ms) {
            const uint32_t n = ms < step ? ms : step;
            clock->advance_ms(n);
            platform::audio_pump();
            ms -= n;
        }
    }

    // The first slot in use holding this id and sample, or null.
    static GaSampleSlot* slot_of(int32_t id, int sample)
    {
        for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s)
            if (s->sound_id == id && s->sample_number == sample && GaSoundIsSamplePlaying(0, 0, s->voice))
                return s;
        return nullptr;
    }

    static int playing_count()
    {
        int n = 0;
        for (GaSampleSlot* s = GaSoundGetSampleSlots(); s <= GaSoundGetSampleSlotsEnd(); ++s)
            n += GaSoundIsSamplePlaying(0, 0, s->voice);
        return n;
    }

    static Rodadezi& local_hospital() { return *rodadezi_record(command_state().local_player); }
};

} // namespace game_sound_test
