// The hidden rat in a network game: the fax keypad's rat code and the rat
// key act on the machine where they are entered, not through a command, so
// in a network game they must leave the world alone; alone, they send a
// rat out at once.
#include <gtest/gtest.h>

#include "game/core/players.h"
#include "game/shell/hooks.h"
#include "game/ui/key_commands.h"
#include "game/ui/screens/fax.h"
#include "game/world/things.h"
#include "sim_bench.h"

namespace {

constexpr uint8_t SCAN_R = 19;
// The keypad's rat code (four digit buttons) and its send button.
constexpr int RAT_CODE[] = {194, 188, 190, 185};
constexpr int SEND = 184;

struct HiddenRat : SimBench {
    // Two holes in player p's building, far enough apart for a run.
    static void give_holes(int p)
    {
        Rodadezi& h = *rodadezi_record(p);
        h.rat_holes_used = 2;
        h.rat_holes[0] = RatHole{room_cell(p, 0, 0), 0};
        h.rat_holes[1] = RatHole{room_cell(p, 10, 10), 0};
    }
    static int rats()
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            n += thing_record(i)->kind == THING_RAT;
        return n;
    }
    // The code typed on the fax's keypad, or Shift+R with the hidden codes
    // on.
    static void ask_for_a_rat(bool keypad)
    {
        if (keypad) {
            for (int b : RAT_CODE)
                fax_keypad_button(b);
            fax_keypad_button(SEND);
        } else {
            key_command_state().hidden_code = 1;
            handle_game_key(KEY_MOD_SHIFT, SCAN_R);
        }
    }
};

TEST_F(HiddenRat, OnlyASinglePlayerGameGetsTheRat)
{
    for (const bool keypad : {true, false}) {
        SCOPED_TRACE(keypad ? "the keypad's code" : "Shift+R");
        start();
        install_ui_hooks();
        give_holes(0);
        ask_for_a_rat(keypad);
        EXPECT_EQ(rats(), 1) << "alone, the rat runs at once";
    }
}

// Whether the rat is asked for on the fax's keypad (true) or by the key.
struct HiddenRatMachines : HiddenRat, testing::WithParamInterface<bool> {};

TEST_P(HiddenRatMachines, TheMachinesStayAlike)
{
    start(BenchLevel::hospitals(2));
    install_ui_hooks();
    give_holes(0);
    give_holes(1);
    start_machines(2);
    machine_state(1, [&] { ask_for_a_rat(GetParam()); });
    run_machines(3, [](int, int) { return CommandRecord{}; });
    expect_machines_alike();
    for (int k = 0; k < 2; ++k)
        machine_state(k, [&] { EXPECT_EQ(rats(), 0) << "machine " << k; });
}

INSTANTIATE_TEST_SUITE_P(AskedBy, HiddenRatMachines, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Keypad" : "Key"; });

} // namespace
