// The quick load in a full-screen dialog (Alt+L works there, as the other
// game keys do): the game loaded is played in the game view.
#include <gtest/gtest.h>

#include "game/core/command_codes.h"
#include "game/display/main_loop_state.h"
#include "game/shell/hooks.h"
#include "game/shell/main_loop.h"
#include "game/ui/panels.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct DialogLoad : SimBench {};

constexpr int BANK_MANAGER = 6;

TEST_F(DialogLoad, AQuickLoadInADialogLeavesTheDialogForTheLoadedGame)
{
    start();
    install_ui_hooks();
    ASSERT_TRUE(save(3));
    const uint32_t blocks = shared_pool().pool.used_count;
    post(0, CMD_OPEN_DIALOG, BANK_MANAGER);
    process_commands();
    ASSERT_EQ(main_loop_state().mode, MODE_DIALOG);
    run_fullscreen_dialog(); // the dialog sets itself up: its panel screen
    ASSERT_TRUE(panel_screen_shown());
    ASSERT_EQ(shared_pool().pool.used_count, blocks + 1);

    post(0, CMD_LOAD_GAME, 3);
    process_commands();
    // Left before the load: the dialog did not go on drawing from a block
    // that the level file's load had taken from it in the pool's record (its
    // pictures and the pointer's sprites were later written over).
    EXPECT_FALSE(panel_screen_shown());
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
}

} // namespace
