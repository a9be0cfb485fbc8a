// The simulation's seams in the running game: its state handlers in the
// thing loop's table after start-up and after every reset of the table, its
// calls up through the interface's and the sound's hook tables reaching the
// rooms above, and the program's runs from one saved game repeating.
#include <vector>

#include "game/sim/state_handlers.h"
#include "game/sound/music.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/screens/fax.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "sim_bench.h"

namespace {

using SimulationSeams = SimBench;

TEST_F(SimulationSeams, TheStateHandlersAreInTheThingLoopAfterStartUpAndAfterEveryReset)
{
    int count = 0;
    const StateHandlerRow* rows = state_handler_rows(count);
    ASSERT_GT(count, 0);
    auto all_in = [&] {
        for (int i = 0; i < count; ++i)
            if (thing_handler(rows[i].kind, rows[i].state) != rows[i].handler)
                return false;
        return true;
    };
    EXPECT_TRUE(all_in()) << "start-up installs them";
    for (int i = 0; i < count; ++i)
        set_thing_handler(rows[i].kind, rows[i].state, nullptr);
    EXPECT_FALSE(all_in());
    thing_handlers_reset();
    EXPECT_TRUE(all_in()) << "the table's reset puts them back beside the world's own";
}

// Every state a patient or a staff member can be put in has its handler in
// the thing loop: a person left in a state without one stands for ever.
TEST_F(SimulationSeams, EveryPersonStateHasAHandler)
{
    start();
    const struct {
        uint8_t kind;
        std::vector<int> states;
    } people[] = {
        {THING_PATIENT, {4,  6,  8,  12, 14, 16, 18, 20, 22, 24, 26, 34, 36, 38,
                         42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 64, 68, 70, 240}},
        {THING_STAFF, {2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 26, 28, 32, 34, 36, 38, 40, 44,
                       46, 48, 50, 52, 54, 56, 60, 62, 64, 66, 70, 72, 74, 76, 78, 80, 240}},
    };
    for (const auto& p : people)
        for (int state : p.states)
            EXPECT_NE(thing_handler(p.kind, state), nullptr) << "kind " << +p.kind << ", state " << state;
}

TEST_F(SimulationSeams, TheSimulationsCallsUpReachTheRoomsAbove)
{
    start();
    interface_hooks().change_game_speed(30);
    EXPECT_EQ(player_details().game_speed, 22);
    fax_state().type = 5;
    main_loop_state().mode = MODE_FAX;
    EXPECT_EQ(interface_hooks().fax_message_shown(), 5);
    main_loop_state().mode = MODE_GAME;
    EXPECT_EQ(interface_hooks().fax_message_shown(), 0) << "no fax on the screen";
    music_state().music_playing = 1;
    sound_hooks().stop_music();
    EXPECT_EQ(music_state().music_playing, 0);
    EXPECT_EQ(interface_hooks().post_advisor_event, &post_advisor_event);
}

// From outside: two headless runs from the bench's saved game end in the
// same state, and a run one frame longer does not.
TEST_F(SimulationSeams, TwoHeadlessRunsFromOneSavedGameEndAlike)
{
    start();
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    post(0, CMD_TAKE_LOAN);
    run(60);
    ASSERT_TRUE(save(3));
    const ProgramRun first = run_program(program_folder(), {"-S", "-G3"}, 300);
    const ProgramRun second = run_program(program_folder(), {"-S", "-G3"}, 300);
    const ProgramRun longer = run_program(program_folder(), {"-S", "-G3"}, 301);
    ASSERT_EQ(first.exit_code, 0) << first.output;
    ASSERT_EQ(first.hash.size(), 8u) << first.output;
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_NE(longer.hash, first.hash);
}

} // namespace
