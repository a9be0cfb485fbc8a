// A person's window, and the hire, build and queue windows, opened by
// command in the running game: the window and its pointer open, and the
// tool mode the pointer had stays, so that the world under the pointer is
// not taken for a room being marked out.
#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/sim/staff.h"
#include "game/ui/thing_windows.h"
#include "game/ui/window_system.h"
#include "game/view/world_view.h"
#include "game/world/things.h"
#include "sim_bench.h"

namespace {

constexpr int SLOT_STAFF = 2;
constexpr int SLOT_MACHINE = 3;
constexpr int POINTER_THING_WINDOW = 1;

using ThingWindowCommands = SimBench;

TEST_F(ThingWindowCommands, OpeningAStaffWindowKeepsTheToolMode)
{
    start(BenchLevel::staffed(0, 0, 1, 1));
    without_rivals();
    const struct {
        const char* who;
        int kind;
    } cases[] = {{"handyman", STAFF_HANDYMAN}, {"receptionist", STAFF_RECEPTIONIST}};
    for (const auto& c : cases) {
        const uint16_t staff = hire(0, c.kind, start_cell(0));
        ASSERT_NE(staff, 0) << c.who;
        cursor_state().tool_mode = 0;
        post(0, CMD_OPEN_THING_WINDOW, staff);
        frame();
        EXPECT_EQ(thing_window_state().slots[SLOT_STAFF].thing, staff) << c.who << ": his window is open";
        EXPECT_EQ(cursor_state().tool_mode, 0) << c.who << ": the pointer still selects";
        EXPECT_EQ(cursor_state().pointer_kind, POINTER_THING_WINDOW) << c.who;
    }
}

TEST_F(ThingWindowCommands, OpeningAWindowKindKeepsTheToolMode)
{
    start();
    without_rivals();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const struct {
        const char* window;
        uint8_t code;
        uint16_t a1;
    } cases[] = {{"hire", CMD_OPEN_HIRE_WINDOW, 0},
                 {"build", CMD_OPEN_BUILD_WINDOW, 0},
                 {"queue", CMD_OPEN_QUEUE_WINDOW, office}};
    for (const auto& c : cases) {
        cursor_state().tool_mode = 0;
        post(0, c.code, c.a1);
        frame();
        EXPECT_NE(window_state().open_kind, WINDOW_NONE) << c.window << " window";
        EXPECT_EQ(cursor_state().tool_mode, 0) << c.window << " window";
        EXPECT_EQ(cursor_state().pointer_kind, POINTER_THING_WINDOW) << c.window << " window";
    }
}


// Every thing window shows its thing in the picture: a second view opens
// over it and follows the thing of the window's slot.
TEST_F(ThingWindowCommands, EveryThingWindowOpensASecondViewOnItsThing)
{
    constexpr int ROOM_MACHINE = 14; // its one required object is machine kind 22
    constexpr int MACHINE_KIND = 22;
    start(BenchLevel::staffed(0, 0, 1, 0));
    without_rivals();
    rodadezi_record(0)->object_kinds[MACHINE_KIND].available = 1;
    const uint16_t room = build_room(0, ROOM_MACHINE, 0, 0, 4, 4);
    uint16_t machine = 0;
    for (int i = 1; i < MAX_THINGS && !machine; ++i) {
        const Thing& t = *thing_record(i);
        if (t.kind == THING_OBJECT && t.sub_kind == MACHINE_KIND && t.object.room == room)
            machine = static_cast<uint16_t>(i);
    }
    ASSERT_NE(machine, 0);
    const uint16_t handyman = hire(0, STAFF_HANDYMAN, start_cell(0));
    ASSERT_NE(handyman, 0);
    const struct {
        const char* window;
        uint16_t thing;
        int slot;
    } cases[] = {{"staff", handyman, SLOT_STAFF}, {"machine", machine, SLOT_MACHINE}};
    for (const auto& c : cases) {
        close_game_windows();
        ASSERT_EQ(view_state().view_count, 1) << c.window;
        post(0, CMD_OPEN_THING_WINDOW, c.thing);
        frame();
        EXPECT_EQ(thing_window_state().slots[c.slot].thing, c.thing) << c.window;
        EXPECT_EQ(view_state().view_count, 2) << c.window << ": the picture has its view";
        EXPECT_EQ(view_state().follow[c.slot], 1) << c.window << ": which is moved onto the thing";
    }
}

} // namespace
