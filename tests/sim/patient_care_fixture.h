// The tests of diagnosis and treatment on a bare world: the hospital
// fixture with the level's own tables, the clock at tick 1000 and the
// sounds played kept in order.
#pragma once
#include <vector>

#include "game/core/ticks.h"
#include "game/sim/level_tables.h"
#include "game/world/sound_hooks.h"
#include "tests/sim/hospital_fixture.h"

struct PatientCareTest : HospitalTest {
    static inline std::vector<Sound> sounds;

    void SetUp() override
    {
        HospitalTest::SetUp();
        level_tables_reset();
        game_clock().tick = 1000;
        sounds.clear();
        sound_hooks().play_world_sound = [](Sound effect) { sounds.push_back(effect); };
    }
    void TearDown() override
    {
        sound_hooks_reset();
        level_tables_reset();
        HospitalTest::TearDown();
    }
};
