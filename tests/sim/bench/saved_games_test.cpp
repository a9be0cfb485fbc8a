// Saved games of a running level: save, load and save again give the same
// bytes; a file whose books or rat holes lie outside their tables is
// refused whole and the running game stays as it was; a save and a load at
// a frame boundary change nothing of what the next frames do.
#include <cstring>
#include <string>

#include "game/shell/state_topics.h"
#include "game/sim/arrivals.h"
#include "game/sim/saved_words.h"
#include "game/world/queues.h"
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

// Lists and counts the running world relies on: a file whose links or
// counts disagree is refused whole, the console naming the region and what
// is wrong, and the running game stays as it was.
TEST_F(SavedGames, AFileWhoseListsCountsOrBooksDisagreeIsRefusedNamingTheRegion)
{
    play_a_while();
    const uint16_t room = build_room(0, ROOM_GP_OFFICE, 6, 0, 9, 3);
    uint16_t queued[3];
    for (uint16_t& p : queued) {
        p = create_patient(entrance_cell(0), 1, 0);
        ASSERT_NE(p, 0);
        join_queue_back(p, room);
    }
    const uint16_t outside = create_patient(entrance_cell(0), 1, 0);
    ASSERT_EQ(room_record(room)->queue_length, 3);
    ASSERT_TRUE(save(3)); // the writer's own check passes it
    const std::vector<uint8_t> good = saved_file(3);
    const uint16_t object = room_record(room)->first_object;
    ASSERT_NE(object, 0);
    const uint16_t in_cell = map_cell(entrance_cell(0))->first_thing;
    ASSERT_GT(in_cell, 0);
    const auto thing_byte = [](uint16_t thing, size_t field) { return in_region(ROW_THING, thing * sizeof(Thing) + field); };
    const auto room_byte = [room](size_t field) { return in_region(ROW_ROOMS, room * sizeof(Room) + field); };
    const struct {
        const char* what;
        size_t at;
        uint16_t value;
        const char* printed;
    } cases[] = {
        {"a queue that comes back on itself", thing_byte(queued[2], offsetof(Thing, patient.queue_next)), queued[0],
         "*ROOMS: the queue of room"},
        {"a queue link to a thing of another kind", thing_byte(queued[0], offsetof(Thing, patient.queue_next)), object,
         "*ROOMS: the queue of room"},
        {"a queue count above what the queue holds", room_byte(offsetof(Room, queue_length)), 4,
         "*ROOMS: room"},
        {"a patient naming a queue it is not in", thing_byte(outside, offsetof(Thing, patient.queue_room)), room,
         "*THING: patient"},
        {"a cell list linked back wrongly", thing_byte(static_cast<uint16_t>(in_cell), offsetof(Thing, prev_in_cell)),
         queued[1], "*THING: thing"},
        {"a cell list that comes back on itself",
         thing_byte(static_cast<uint16_t>(in_cell), offsetof(Thing, next_in_cell)), static_cast<uint16_t>(in_cell),
         "*THING: thing"},
        {"a room's objects reaching a patient", thing_byte(object, offsetof(Thing, object.next_object)), queued[0],
         "*ROOMS: the objects of room"},
        {"a list of objects by kind starting at a patient",
         in_region(ROW_LISTHEAD, 2 * (LIST_FIRST_OBJECT + thing_record(object)->sub_kind)), queued[0],
         "*LISTHEAD: hospital 0's list of objects of kind"},
        {"a balance the books do not add up to", in_region(ROW_RODADEZI, offsetof(Rodadezi, balance)), 7,
         "*CONTROL: the bank statement adds up to"},
    };
    run(20); // the running game differs from the file
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = good;
        std::memcpy(&image[c.at], &c.value, 2);
        write_saved_file(4, image);
        const std::vector<uint8_t> regions = saved_image();
        const ControlPanelState panel = control_panel_state();
        const uint32_t before = hash_topic_records(game_state_topics());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(load(4));
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(std::string("is refused: ") + c.printed), std::string::npos) << printed;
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
