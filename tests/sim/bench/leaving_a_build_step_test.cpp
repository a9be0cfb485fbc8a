// Leaving a build step through the room edit window's leave button (or the
// cancel key, which posts the same command): a room just marked out goes,
// an existing room emptied for rebuilding goes only after the player says
// yes, and corridor objects still to place are given up as any other build
// step; however an edit ends, the game may be saved again.
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/files/save_game.h"
#include "game/shell/game_commands.h"
#include "game/ui/confirm_box.h"
#include "game/ui/window_system.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/world/blueprints.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/object_types.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "sim_bench.h"

namespace {

// Tests that leaving a build step puts the game back to selecting, with an outcome that depends on
// the stage. A room still being marked out goes at once, with no payment. An existing room emptied
// for rebuilding is removed only after a confirm box is answered yes, and ordered corridor objects
// are dropped unpaid. Each test posts commands for player 0 and runs a frame before reading
// window, cursor, room and balance state, so every check sees the result of the command before it.
// BENCH_OBJECT is the object kind the corridor test orders.
constexpr int BENCH_OBJECT = 4;

struct LeavingABuildStep : SimBench {
    // Rival players are removed so the only commands and balance changes seen come from player 0.
    void SetUp() override
    {
        SimBench::SetUp();
        start();
        without_rivals();
    }
    // One frame after posting is needed for the command to be executed, so every check after
    // leave() sees the finished step.
    void leave()
    {
        post_leave_build_command();
        frame();
    }
    // Player 0's balance, compared before and after a leave to see what was charged or refunded.
    static int32_t balance() { return rodadezi_record(0)->balance; }
};

TEST_F(LeavingABuildStep, ARoomJustMarkedOutGoesWithItsRecord)
{
    const int32_t before = balance();
    post(0, CMD_NEW_BLUEPRINT, ROOM_GP_OFFICE, ROOM_GP_OFFICE);
    frame();
    // blueprint_room gives the room player 0 is editing, or 0 when none is under edit.
    const uint16_t room = blueprint_room(0);
    ASSERT_NE(room, 0);
    ASSERT_EQ(window_state().open_kind, WINDOW_ROOM_EDIT);
    ASSERT_EQ(window_state().stage, BUILD_MODE_MARK_OUT);
    leave();
    EXPECT_EQ(room_record(room)->kind, 0) << "the record is free again";
    EXPECT_EQ(blueprint_room(0), 0);
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE) << "the edit window closes";
    EXPECT_EQ(cursor_state().tool_mode, 0) << "the pointer selects again";
    EXPECT_EQ(balance(), before) << "nothing was paid, nothing is given back";
}

TEST_F(LeavingABuildStep, AnEditedRoomEmptiedForRebuildingGoesOnlyWhenThePlayerSaysYes)
{
    const uint16_t room = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const int32_t cost = room_type(ROOM_GP_OFFICE)->Cost;
    post(0, CMD_EDIT_ROOM, room);
    frame();
    ASSERT_EQ(blueprint_room(0), room);
    // Emptying for rebuilding lifts the room's objects into player 0's held slots and returns the
    // window to the mark-out stage with edit_flag set.
    post(0, CMD_CLEAR_ROOM_FOR_REBUILD);
    frame();
    ASSERT_EQ(window_state().stage, BUILD_MODE_MARK_OUT);
    ASSERT_EQ(room_edit_state().edit_flag, 1);
    // The objects lifted out for the rebuilding are given back at their full
    // price when the room goes.
    int32_t held = 0;
    // Held slots that point at no thing add nothing; the total is what the objects' start costs
    // come to when given back.
    for (int i = 0; i < HELD_OBJECTS; ++i)
        if (const Thing* t = thing_record(held_entry(0, i)))
            held += object_type(t->sub_kind)->StartCost;
    ASSERT_GT(held, 0);
    const int32_t before = balance();
    const struct {
        const char* answer;
        bool yes;
    } answers[] = {{"no", false}, {"yes", true}};
    // "No" runs first so the room is still there to be offered again; the second leave then asks
    // anew and "yes" removes it.
    for (const auto& a : answers) {
        leave();
        ASSERT_EQ(window_state().open_kind, WINDOW_CONFIRM) << a.answer << ": the player is asked first";
        EXPECT_EQ(room_record(room)->kind, ROOM_GP_OFFICE) << a.answer << ": the room stays while asked";
        // The confirm box holds the command each button would send; posting it stands in for the
        // player's click.
        const CommandTemplate& answer = a.yes ? confirm_box_state().yes : confirm_box_state().no;
        post(0, answer.code, answer.arg1, answer.arg2);
        frame();
        if (a.yes) {
            EXPECT_EQ(room_record(room)->kind, 0) << "the room is gone";
            EXPECT_EQ(blueprint_room(0), 0);
            // With a price of 1000 and held objects worth 300, the balance must rise by 500 + 300
            // = 800, because an odd price rounds down in the halving.
            EXPECT_EQ(balance(), before + cost / 2 + held) << "half its price comes back, and its objects' whole";
            EXPECT_EQ(window_state().open_kind, WINDOW_NONE);
        } else {
            EXPECT_EQ(room_record(room)->kind, ROOM_GP_OFFICE) << "no keeps the room";
            EXPECT_EQ(blueprint_room(0), room) << "and its rebuilding";
            EXPECT_EQ(balance(), before);
            EXPECT_EQ(window_state().open_kind, WINDOW_ROOM_EDIT) << "the edit window comes back";
            EXPECT_EQ(window_state().stage, BUILD_MODE_MARK_OUT);
        }
    }
}

TEST_F(LeavingABuildStep, CorridorObjectsStillToPlaceAreGivenUp)
{
    post(0, CMD_OPEN_CORRIDOR_FURNISH);
    frame();
    // Two objects are ordered, so to_place holds 2 until the step is left, and nothing is paid
    // yet.
    post(0, CMD_ORDER_OBJECT, BENCH_OBJECT, 2);
    frame();
    post(0, CMD_PLACE_ORDERED_OBJECTS);
    frame();
    ASSERT_EQ(window_state().open_kind, WINDOW_ROOM_EDIT);
    ASSERT_EQ(placement_state().to_place[BENCH_OBJECT], 2);
    const int32_t before = balance();
    leave();
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE) << "the edit window closes";
    EXPECT_EQ(placement_state().to_place[BENCH_OBJECT], 0) << "nothing is left to place";
    EXPECT_EQ(cursor_state().tool_mode, 0) << "the pointer selects again";
    EXPECT_EQ(balance(), before) << "objects never placed were never paid for";
}

// However an edit ends, the room is no longer under edit and the game may
// be saved again (the autosave waits for that).
TEST_F(LeavingABuildStep, TheGameMayBeSavedAgainHoweverAnEditEnds)
{
    const struct {
        const char* ending;
        std::vector<uint8_t> commands;
    } cases[] = {
        {"finished", {CMD_FINISH_ROOM}},
        {"cancelled", {CMD_CANCEL_ROOM_EDIT}},
        {"emptied and demolished", {CMD_CLEAR_ROOM_FOR_REBUILD, CMD_DEMOLISH_ROOM}},
        {"emptied and left", {CMD_CLEAR_ROOM_FOR_REBUILD, CMD_END_BUILD}},
    };
    // Rooms are built 5 columns apart, each over column..column+3, so the cases use columns 0–3,
    // 5–8, 10–13 and 15–18 and never overlap.
    int column = 0;
    for (const auto& c : cases) {
        const uint16_t room = build_room(0, ROOM_GP_OFFICE, column, 0, column + 3, 3);
        column += 5;
        // Saving must be allowed before the edit, so a true result at the end shows that the
        // edit's ending restored it.
        ASSERT_TRUE(can_save_now(false)) << c.ending;
        post(0, CMD_EDIT_ROOM, room);
        frame();
        ASSERT_EQ(blueprint_room(0), room) << c.ending;
        EXPECT_FALSE(can_save_now(false)) << c.ending << ": not while the room is under edit";
        // Each ending's commands run in order, one frame each, so the first takes effect before
        // the second is posted.
        for (const uint8_t code : c.commands) {
            post(0, code);
            frame();
        }
        EXPECT_EQ(blueprint_room(0), 0) << c.ending;
        EXPECT_EQ(cursor_state().tool_mode, 0) << c.ending;
        EXPECT_TRUE(can_save_now(false)) << c.ending;
    }
}

} // namespace
