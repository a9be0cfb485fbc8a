// The simulation's tests on a fresh world: every simulation topic at its
// defaults and the local hospital (player 0, played by a human) with the
// books at hand.
#pragma once
#include "game/core/rodadezi.h"
#include "game/sim/sim_topics.h"
#include "tests/world/world_fixture.h"

struct HospitalTest : WorldTest {
    Rodadezi* h = nullptr;
    ControlBlock* c = nullptr;

    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        h = rodadezi_record(0);
        c = control_block();
        ASSERT_NE(h, nullptr);
        ASSERT_NE(c, nullptr);
        h->player_type = 1;
    }
};
