// Saved games of a running level: save, load and save again give the same
// bytes; a file whose books or rat holes lie outside their tables is
// refused whole and the running game stays as it was; a save and a load at
// a frame boundary change nothing of what the next frames do.
#include <cstring>

#include "game/shell/state_topics.h"
#include "game/sim/saved_words.h"
#include "game/ui/panel/control_panel.h"
#include "sim_bench.h"

namespace {

struct SavedGames : SimBench {
    // Level 1 a few days in, with a room, a loan, and a computer player's
    // record with its task list and pending action.
    void play_a_while()
    {
        start();
        build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
        Rodadezi& rival = *rodadezi_record(2);
        rival.player_type = 2;
        rival.cp_next_action_tick = 4000;
        rival.cp_pending_action = 3;
        // Every task names an action (codes 1..4, which the load check
        // asks), the other bytes all different.
        for (int t = 0; t < 8; ++t)
            for (int b = 0; b < 6; ++b)
                rival.cp_tasks[t][b] = static_cast<uint8_t>(b == 0 ? t % 4 + 1 : b == 1 ? 0 : t * 6 + b + 1);
        rival.cp_personality = 4;
        post(0, CMD_TAKE_LOAN);
        run(180);
    }
};

TEST_F(SavedGames, SaveLoadAndSaveAgainGiveTheSameBytes)
{
    play_a_while();
    ASSERT_TRUE(save(3));
    const std::vector<uint8_t> first = saved_file(3);
    ASSERT_EQ(first.size(), SAVED_GAME_SIZE);
    Rodadezi rival;
    std::memcpy(&rival, first.data() + in_region(ROW_RODADEZI, 2 * sizeof(Rodadezi)), sizeof rival);
    EXPECT_EQ(rival.cp_tasks[7][5], 48);
    EXPECT_EQ(+rival.cp_next_action_tick, 4000u);
    // The countdown has run since the start.
    EXPECT_EQ(+rodadezi_record(0)->opening_countdown, OPENING_DELAY_TICKS - 180);

    // Over a game that has gone on, the load brings the file back.
    run(40);
    rodadezi_record(2)->cp_tasks[0][0] = 0;
    ASSERT_TRUE(load(3));
    ASSERT_TRUE(save(5));
    EXPECT_EQ(saved_file(5), first);
    EXPECT_EQ(+rodadezi_record(0)->opening_countdown, OPENING_DELAY_TICKS - 180);
}

TEST_F(SavedGames, AFileWithBooksOrRatHolesOutsideTheirTablesIsRefusedAndChangesNothing)
{
    play_a_while();
    ASSERT_TRUE(save(3));
    const std::vector<uint8_t> good = saved_file(3);
    const struct {
        const char* what;
        size_t at;
        uint8_t value;
        bool taken;
    } cases[] = {
        {"200 statement rows", in_region(ROW_CONTROL, offsetof(ControlBlock, statement_rows)), 200, false},
        {"50 statement rows", in_region(ROW_CONTROL, offsetof(ControlBlock, statement_rows)), 50, false},
        {"49 statement rows", in_region(ROW_CONTROL, offsetof(ControlBlock, statement_rows)), 49, true},
        {"41 rat holes", in_region(ROW_RODADEZI, 3 * sizeof(Rodadezi) + offsetof(Rodadezi, rat_holes_used)), 41, false},
        {"40 rat holes", in_region(ROW_RODADEZI, offsetof(Rodadezi, rat_holes_used)), 40, true},
        {"insurer 9", in_region(ROW_INTERACTION, offsetof(InteractionWords, insurers) + 2), 9, false},
        {"insurer 0", in_region(ROW_INTERACTION, offsetof(InteractionWords, insurers) + 4), 0, true},
        {"insurer 8", in_region(ROW_INTERACTION, offsetof(InteractionWords, insurers)), 8, true},
    };
    run(20); // the running game differs from the file
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = good;
        image[c.at] = c.value;
        write_saved_file(4, image);
        const std::vector<uint8_t> regions = saved_image();
        const ControlPanelState panel = control_panel_state();
        const uint32_t before = hash_topic_records(game_state_topics());
        EXPECT_EQ(load(4), c.taken);
        if (c.taken) {
            EXPECT_EQ(saved_image(), image);
            ASSERT_TRUE(load(3));
            continue;
        }
        // The refusal's message is all that changed.
        EXPECT_EQ(control_panel_state().message, MESSAGE_NOT_A_SAVED_GAME);
        control_panel_state() = panel;
        EXPECT_EQ(hash_topic_records(game_state_topics()), before);
        EXPECT_EQ(saved_image(), regions);
    }
}

// Determinism across a save: a save and a load at a frame boundary followed
// by N frames give the same saved regions as the N frames alone.
TEST_F(SavedGames, ASaveAndALoadAtAFrameBoundaryChangeNothingOfWhatFollows)
{
    play_a_while();
    Machine kept;
    kept.take();
    run(300);
    const std::vector<uint8_t> straight = saved_image();

    kept.load();
    ASSERT_TRUE(save(3));
    post(0, CMD_TAKE_LOAN); // changed and taken back by the load
    frame();
    ASSERT_TRUE(load(3));
    command_state().records[0] = CommandRecord{};
    run(300);
    EXPECT_EQ(saved_image(), straight);
    for (int i = 0; i < AREA_COUNT; ++i)
        memory_areas().areas[i].data = own_areas[i];
}


// The menu's restart, confirmed: the level being played starts again from
// its settings, the world and the books as at its start.
struct LevelRestart : SimBench {};

TEST_F(LevelRestart, RestartingStartsTheLevelBeingPlayedAnew)
{
    start(BenchLevel::with_level_lines({"#towns[1].StartCash 60000"}));
    const uint8_t level = shell_options().level_number;
    const uint16_t room = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    post(0, CMD_TAKE_LOAN);
    run(300);
    ASSERT_NE(+rodadezi_record(0)->balance, 60000);
    ASSERT_GT(game_clock().tick, 300u);

    post(0, CMD_RESTART_LEVEL);
    process_commands();
    const Rodadezi& again = *rodadezi_record(0);
    EXPECT_EQ(shell_options().level_number, level);
    EXPECT_EQ(+again.level, level);
    EXPECT_EQ(+again.balance, 60000);
    EXPECT_EQ(+again.loan, 0);
    EXPECT_EQ(+room_record(room)->kind, 0) << "the room is gone";
    EXPECT_EQ(game_clock().tick, 1u);
    const ControlBlock& b = *control_block();
    EXPECT_EQ(+b.day, 1);
    EXPECT_EQ(+b.month, 0);
    EXPECT_EQ(+main_loop_state().info_level_start, 1) << "the level's start box opens again";
}

} // namespace
