// A fixture for the game's sound: the null audio back end on the virtual
// clock, an empty temporary DOS root, the heap, the world's memory areas,
// the player's default details and every sound state fresh. Banks, driver
// records and music files are written by the data kit.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/session/game_clock.h"
#include "game/settings/player_details.h"
#include "game/shell/startup.h"
#include "game/shell/state_topics.h"
#include "game/sim/sim_state.h"
#include "game/sound/ambient_sound.h"
#include "game/sound/announcer.h"
#include "game/sound/block_pool.h"
#include "game/sound/music.h"
#include "game/sound/sound.h"
#include "game/view/world_view.h"
#include "library/memory.h"
#include "library/sound.h"
#include "tests/library/sound_fixture.h"
#include "tools/datakit/sound_bank_writer.h"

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

// The sound layer's fixture (tests/library/sound_fixture.h) without its
// debug log, and the game's own state.
struct GameSoundTest : sound_test::SoundLayerTest {
    void SetUp() override
    {
        SoundLayerTest::SetUp();
        unsetenv("GW_DEBUG_AUDIO");
        reset_every_state_topic();
        shared_pool_reset();
        default_player_details();
        ASSERT_TRUE(allocate_memory_areas());
    }

    void TearDown() override
    {
        close_sample_bank();
        free_memory_areas();
        reset_every_state_topic();
        shared_pool_reset();
        SoundLayerTest::TearDown();
    }

    void put_text(const std::string& name, const std::string& text) { put(name, Bytes(text.begin(), text.end())); }

    void put_bank(const Images& images, const std::string& name = "Sound/data/sound-0.dat")
    {
        put(name, datakit::write_game_sample_bank(images));
    }

    // Drivers, the language bank and the fallback bank, then the start-up.
    int start_sound(const Images& images = numbered(10))
    {
        put_drivers();
        put_bank(images);
        put_bank({}, "Sound/data/minheap.dat");
        return init_sound();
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

    static Rodadezi& local_hospital() { return *rodadezi_record(local_player()); }
};

} // namespace game_sound_test
