// The pointer over the world view: edge scrolling at both resolutions, the
// routing of presses (blocked input, the panel, the world by tool mode), and
// the hover's blueprint drag that waits for an empty command record.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/command_codes.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/view/view_hooks.h"
#include "game/view/view_mouse.h"
#include "game/view/world_view.h"
#include "library/screen.h"

namespace {

// One command as the post_command hook received it; the defaulted equality lets whole vectors of
// them be compared in a single EXPECT_EQ.
struct Posted {
    uint8_t code;
    uint16_t a1, a2;
    bool operator==(const Posted&) const = default;
};

// Everything the view hooks report or answer, gathered in one place so a test can read what a
// frame of game_view_mouse did. Posted commands, panel button numbers per handler and sound
// numbers are appended in call order, while tool, blocked, pending and entry are the answers the
// hooks give back.
struct Record {
    std::vector<Posted> posted;
    std::vector<int> panel_left, panel_right, panel_down, sounds;
    // Scroll bits are ORed in by add_scroll_flags, so a test that runs several frames must zero
    // this between them to see one frame's bits.
    uint8_t flags = 0;
    int tool = 0;
    bool blocked = false;
    // While set, the post_command hook of ViewMouseTest drops every command, which stands for a
    // command record that is not yet empty.
    bool pending = false;
    // The answer of panel_button_at_pointer; tests that press over the panel set it before the
    // frame.
    int entry = 99;
};

// A function-local static lets the capture-free hook lambdas reach the record. It is shared by
// every test in this file, so each SetUp overwrites it with a fresh Record.
Record& rec()
{
    static Record r;
    return r;
}

// Resets the screen, layout, view, hover and mouse state, then points every hook used here at
// rec(). The cursor cell 5 * 128 + 7 is x 7, y 5 in the y * 128 + x numbering that room() below
// also uses. The blueprint commands carry it as their first argument.
struct ViewMouseTest : ::testing::Test {
    void SetUp() override
    {
        rec() = Record{};
        GaScreenStateReset();
        screen_layout_reset();
        view_state_reset();
        hover_state_reset();
        view_mouse_state_reset();
        view_hooks_reset();
        ViewHooks& h = view_hooks();
        h.tool_mode = [] { return rec().tool; };
        h.input_blocked = [] { return rec().blocked; };
        h.command_pending = [] { return rec().pending; };
        h.post_command = [](uint8_t c, uint16_t a1, uint16_t a2) {
            // The hook itself drops posts while a command is pending. So an empty list after
            // setting pending holds whether or not the view also asks command_pending first.
            if (!rec().pending)
                rec().posted.push_back({c, a1, a2});
        };
        h.add_scroll_flags = [](uint8_t bits) { rec().flags |= bits; };
        h.panel_button_at_pointer = [] { return rec().entry; };
        h.panel_button_action = [](int n) { rec().panel_left.push_back(n); };
        h.panel_button_alt_action = [](int n) { rec().panel_right.push_back(n); };
        h.draw_panel_button_down = [](int n) { rec().panel_down.push_back(n); };
        h.play_sound = [](Sound e, int, int) { rec().sounds.push_back(number_of(e)); };
        view_state().cursor_cell = 5 * 128 + 7;
    }
    // Clearing the hooks keeps lambdas that write into rec() from running in other suites.
    void TearDown() override { view_hooks_reset(); }
    // Places the pointer that game_view_mouse reads for edge scrolling and for the panel.
    static void at(int x, int y)
    {
        ga_screen().pointer_x = x;
        ga_screen().pointer_y = y;
    }
};

// A pointer position and the edge bits expected for it.
struct EdgeCase {
    int x, y;
    uint8_t bits;
};

// The bounds are inclusive. With left 2 and right 638, x 2 gives EDGE_LEFT while x 3 gives
// nothing, and x 638 gives EDGE_RIGHT while 637 gives nothing. Rows work the same way against top
// and bottom, and a corner such as (0, 0) gives two bits at once.
TEST(EdgeScroll, ThePointerAtTheEdgesGivesTheScrollBits)
{
    // High resolution uses bounds 2, 2, 638 and 476.
    const EdgeCase high[] = {
        {2, 200, EDGE_LEFT}, {3, 200, 0},           {638, 200, EDGE_RIGHT}, {637, 200, 0},
        {320, 2, EDGE_UP},   {320, 476, EDGE_DOWN}, {320, 475, 0},          {0, 0, EDGE_LEFT | EDGE_UP}};
    for (const EdgeCase& c : high)
        EXPECT_EQ(edge_scroll_bits(c.x, c.y, 2, 2, 638, 476), c.bits) << c.x << "," << c.y;
    // Low resolution narrows the margin to one pixel, with bounds 1, 1, 319 and 198.
    const EdgeCase low[] = {{1, 100, EDGE_LEFT}, {2, 100, 0},           {319, 100, EDGE_RIGHT},
                            {160, 1, EDGE_UP},   {160, 198, EDGE_DOWN}, {160, 197, 0}};
    for (const EdgeCase& c : low)
        EXPECT_EQ(edge_scroll_bits(c.x, c.y, 1, 1, 319, 198), c.bits) << c.x << "," << c.y;
}

// select_layout must hand game_view_mouse the same bounds as the table above. Each case keeps the
// other coordinate at 100, away from every edge, so exactly one bit or none reaches
// add_scroll_flags.
TEST_F(ViewMouseTest, TheLayoutsEdgesReachTheCommandFlags)
{
    for (const int resolution : {RESOLUTION_HIGH, RESOLUTION_LOW}) {
        select_layout(resolution);
        const bool high = resolution == RESOLUTION_HIGH;
        const EdgeCase cases[] = {{high ? 2 : 1, 100, EDGE_LEFT},
                                  {high ? 3 : 2, 100, 0},
                                  {high ? 638 : 319, 100, EDGE_RIGHT},
                                  {100, high ? 2 : 1, EDGE_UP},
                                  {100, high ? 476 : 198, EDGE_DOWN}};
        for (const EdgeCase& c : cases) {
            rec().flags = 0;
            at(c.x, c.y);
            game_view_mouse();
            EXPECT_EQ(rec().flags, c.bits) << resolution << ": " << c.x << "," << c.y;
        }
    }
}

// The pointer sits on the left edge and tool 1 would post on a press. Blocked input must still
// consume both press latches and give no scroll bits and no commands.
TEST_F(ViewMouseTest, BlockedInputClearsBothLatchesAndPostsNothing)
{
    rec().blocked = true;
    rec().tool = 1;
    at(2, 100);
    ga_screen().press_left = ga_screen().press_right = 1;
    game_view_mouse();
    EXPECT_EQ(ga_screen().press_left, 0);
    EXPECT_EQ(ga_screen().press_right, 0);
    EXPECT_TRUE(rec().posted.empty());
    EXPECT_EQ(rec().flags, 0);
}

// In tool mode 1, every frame with the left button held posts a blueprint press, even after the
// first frame has consumed the press latch. The first frame after release posts one drag with the
// same cell, and that drag waits while a command is pending.
TEST_F(ViewMouseTest, MarkingOutPressesEveryHeldFrameAndDragsOnlyWithoutAPendingCommand)
{
    rec().tool = 1;
    at(300, 200);
    ga_screen().press_left = ga_screen().held_left = 1;
    game_view_mouse();
    game_view_mouse();
    const Posted press{CMD_BLUEPRINT_PRESS, 5 * 128 + 7, 0};
    EXPECT_EQ(rec().posted, (std::vector<Posted>{press, press}));
    // Releasing the button turns the next frame's post into a drag.
    ga_screen().held_left = 0;
    rec().posted.clear();
    game_view_mouse();
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_BLUEPRINT_DRAG, 5 * 128 + 7, 0}}));
    rec().posted.clear();
    // With a pending command the drag is not posted.
    rec().pending = true;
    game_view_mouse();
    EXPECT_TRUE(rec().posted.empty());
}

TEST_F(ViewMouseTest, ALeftPressAndAHeldRightButtonRunBothHandlers)
{
    rec().tool = 14;
    at(300, 200);
    ga_screen().press_left = ga_screen().held_left = 1;
    ga_screen().held_right = 1;
    // The frame runs in tool mode 1. The left press posts exactly one blueprint press and clears
    // its latch, while the held right button adds no command.
    rec().tool = 1;
    game_view_mouse();
    EXPECT_EQ(rec().posted.size(), 1u);
    EXPECT_EQ(ga_screen().press_left, 0);
    // Tool mode 14: a right press cancels the room edit.
    rec().posted.clear();
    // In tool mode 14 a lone right press posts the cancel with both arguments zero.
    rec().tool = 14;
    ga_screen().press_left = ga_screen().held_left = 0;
    ga_screen().press_right = 1;
    game_view_mouse();
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_CANCEL_ROOM_EDIT, 0, 0}}));
}

// With the pointer over the panel, a held left button only draws the button down. Release then
// runs its action, a right press runs the alternate action at once, and none of this posts a world
// command.
TEST_F(ViewMouseTest, OverThePanelPressesGoToItsButtons)
{
    at(20, 460);
    rec().entry = 0;
    ga_screen().press_left = ga_screen().held_left = 1;
    game_view_mouse();
    EXPECT_EQ(rec().panel_down, std::vector<int>{0}); // held: drawn pressed
    EXPECT_TRUE(rec().panel_left.empty());
    ga_screen().held_left = 0;
    game_view_mouse();
    EXPECT_EQ(rec().panel_left, std::vector<int>{0}); // let go: it acts
    rec().entry = 5;
    ga_screen().press_right = 1;
    game_view_mouse();
    EXPECT_EQ(rec().panel_right, std::vector<int>{5});
    EXPECT_TRUE(rec().posted.empty());
}

// Presses are consumed in tool mode 37, but only one whose last press position is accepted by
// on_info_box_close closes the box, here (50, 60) with the right button. The position tested is
// last_press_x/y, not the pointer. closed is static so the capture-free lambda can count.
TEST_F(ViewMouseTest, TheInformationBoxTakesPressesAndClosesOnItsButton)
{
    static int closed;
    closed = 0;
    rec().tool = 37;
    view_hooks().on_info_box_close = [](int x, int y) { return x == 50 && y == 60; };
    view_hooks().close_info_box = [] { ++closed; };
    ga_screen().press_left = 1;
    ga_screen().last_press_x = 10;
    ga_screen().last_press_y = 10;
    game_view_mouse();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ga_screen().press_left, 0);
    ga_screen().press_right = 1;
    ga_screen().last_press_x = 50;
    ga_screen().last_press_y = 60;
    game_view_mouse();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ga_screen().press_right, 0);
}

// The action survives ACTION_FRAMES - 1 frames and drops to NONE on the next one, keeping the old
// action in previous_action. If ACTION_FRAMES is 100, frames 1 to 99 keep STAFF and frame 100
// clears it.
TEST_F(ViewMouseTest, TheActionFallsBackAfterAHundredFrames)
{
    ViewMouseState& m = view_mouse_state();
    m.action = POINTER_ACTION_STAFF;
    m.countdown = ACTION_FRAMES;
    at(300, 200);
    for (int i = 0; i < ACTION_FRAMES - 1; ++i)
        game_view_mouse();
    EXPECT_EQ(m.action, POINTER_ACTION_STAFF);
    game_view_mouse();
    EXPECT_EQ(m.action, POINTER_ACTION_NONE);
    EXPECT_EQ(m.previous_action, POINTER_ACTION_STAFF);
}

// Four calls give three sounds, each numbered 1. Frame 11 follows frame 10 with the same count of
// 3. Frame 12 follows by one frame but with a new count, and frame 20 comes after a gap of eight
// frames.
TEST_F(ViewMouseTest, AShownRoomQueuePlaysItsSoundOnTheFirstFrameOnly)
{
    view_state().frame_counter = 10;
    show_room_queue_icons(3);
    view_state().frame_counter = 11;
    show_room_queue_icons(3);
    view_state().frame_counter = 12;
    show_room_queue_icons(4);
    view_state().frame_counter = 20;
    show_room_queue_icons(4);
    EXPECT_EQ(rec().sounds, (std::vector<int>{1, 1, 1}));
}

} // namespace

// On a small hospital of hand-made records: a staff member, a patient and
// the first entrance room's door.
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/world/map.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "tests/shell/shell_fixture.h"

namespace {

// STAFF and PATIENT are indices into the thing table; DOOR is the cell at x 20, y 20.
constexpr uint16_t STAFF = 10, PATIENT = 11;
constexpr int DOOR = 20 * 128 + 20;

// Builds on ShellTest and also allocates the memory areas that back thing_record, room_record and
// map_cell. Here post_command records everything unfiltered. pointers keeps every sprite the view
// selects, and pointer_kind answers the last one, or 0 before any.
struct WorldClickTest : ShellTest {
    std::vector<int> pointers;
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(allocate_memory_areas());
        rec() = Record{};
        view_mouse_state_reset();
        hover_state_reset();
        // The hook lambdas capture nothing, so they reach this fixture through a static pointer
        // that each SetUp sets anew.
        static WorldClickTest* self;
        self = this;
        ViewHooks& h = view_hooks();
        h.tool_mode = [] { return rec().tool; };
        h.post_command = [](uint8_t c, uint16_t a1, uint16_t a2) { rec().posted.push_back({c, a1, a2}); };
        h.play_sound = [](Sound e, int, int) { rec().sounds.push_back(number_of(e)); };
        h.select_cursor_sprite = [](int kind) { self->pointers.push_back(kind); };
        h.pointer_kind = [] { return self->pointers.empty() ? 0 : self->pointers.back(); };
        h.game_mode = [] { return 0; };
        // Both people belong to the local player, so the tests start from clicks the local player
        // may make. Tests then change owners to check the refusal.
        Thing* staff = thing_record(STAFF);
        staff->kind = THING_STAFF;
        staff->sub_kind = 1;
        staff->owner = static_cast<uint8_t>(local_player());
        Thing* patient = thing_record(PATIENT);
        patient->kind = THING_PATIENT;
        patient->owner = static_cast<uint8_t>(local_player());
        // The pointer is at (300, 200), so the hovered frames read no edge scroll bits in the
        // tests that follow.
        ga_screen().pointer_x = 300;
        ga_screen().pointer_y = 200;
    }
    void TearDown() override
    {
        view_hooks_reset();
        ShellTest::TearDown();
    }
    // Runs one frame as if the pointer were over thing; 0 means over no thing. Clearing the hover
    // results first stops one frame's findings from leaking into the next.
    void hover(uint16_t thing)
    {
        clear_hover_results();
        hover_state().hovered_thing = thing;
        game_view_mouse();
    }
    // The staff member becomes the receptionist at a desk of room
    // `desk_room`; returns her.
    static Thing* seat_receptionist(uint16_t desk_thing, uint16_t desk_room)
    {
        // The desk is an object of sub-kind 11 used by STAFF and placed in desk_room. STAFF
        // becomes sub-kind 3 and targets it, while the staff member's own room is left for the
        // caller to set.
        Thing* desk = thing_record(desk_thing);
        desk->kind = THING_OBJECT;
        desk->sub_kind = 11;
        desk->owner = static_cast<uint8_t>(local_player());
        desk->object.user = STAFF;
        desk->object.room = desk_room;
        Thing* staff = thing_record(STAFF);
        staff->sub_kind = 3;
        staff->target = desk_thing;
        return staff;
    }
};

// Hovering the patient picks the patient action, the thing context and the patient pointer.
// Hovering the staff member switches all of these and records STAFF as action_thing.
TEST_F(WorldClickTest, HoveringAPersonChoosesItsActionAndPointerUntilTheCountdownEnds)
{
    hover(PATIENT);
    EXPECT_EQ(view_mouse_state().action, POINTER_ACTION_PATIENT);
    EXPECT_EQ(view_mouse_state().context, CONTEXT_THING);
    EXPECT_EQ(pointers.back(), POINTER_PATIENT);
    hover(STAFF);
    EXPECT_EQ(view_mouse_state().action, POINTER_ACTION_STAFF);
    EXPECT_EQ(view_mouse_state().action_thing, STAFF);
    EXPECT_EQ(pointers.back(), POINTER_STAFF);
    // The frame that chose it is the first of its hundred.
    for (int i = 0; i < ACTION_FRAMES - 2; ++i)
        hover(0);
    EXPECT_EQ(view_mouse_state().action, POINTER_ACTION_STAFF);
    // The ACTION_FRAMES-th frame ends the countdown. It clears the action, and the pointer falls
    // back to the arrow.
    hover(0);
    EXPECT_EQ(view_mouse_state().action, POINTER_ACTION_NONE);
    EXPECT_EQ(pointers.back(), POINTER_ARROW);
}

// A right press on the local player's staff member posts a pick-up naming him and plays sound 153.
TEST_F(WorldClickTest, ARightClickOnTheStaffMemberPicksHimUp)
{
    ga_screen().press_right = 1;
    hover(STAFF);
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_PICK_UP_STAFF, STAFF, 0}}));
    EXPECT_EQ(rec().sounds, std::vector<int>{153});
    // Another hospital's staff member is not picked up.
    rec() = Record{};
    // local_player() + 1 modulo MAX_PLAYERS names another player whenever MAX_PLAYERS is above
    // one.
    thing_record(STAFF)->owner = static_cast<uint8_t>((local_player() + 1) % MAX_PLAYERS);
    ga_screen().press_right = 1;
    hover(STAFF);
    EXPECT_TRUE(rec().posted.empty());
}

// A right click lifts a corridor object of the local player to put it
// down elsewhere; a patient using one stands for it.
TEST_F(WorldClickTest, ARightClickLiftsTheLocalPlayersCorridorObject)
{
    constexpr uint16_t OBJECT = 12;
    constexpr uint16_t ROOM = 4;
    const int other = (local_player() + 1) % MAX_PLAYERS;
    const struct {
        const char* what;
        uint16_t hovered;
        int owner;
        uint16_t room;
        bool lifted;
    } cases[] = {
        {"a corridor object", OBJECT, local_player(), 0, true},
        {"the object a patient uses", PATIENT, local_player(), 0, true},
        {"another hospital's object", OBJECT, other, 0, false},
        {"an object of a room, whose kind is moved only with the room", OBJECT, local_player(), ROOM, false},
    };
    // picked_thing is cleared so that a lift in an earlier case cannot satisfy a later one. The
    // patient targets the object in every case, but is its user only in the case that hovers the
    // patient.
    for (const auto& c : cases) {
        rec() = Record{};
        room_edit_state().picked_thing = 0;
        Thing* object = thing_record(OBJECT);
        object->kind = THING_OBJECT;
        object->sub_kind = 4;
        object->owner = static_cast<uint8_t>(c.owner);
        object->object.room = c.room;
        object->object.user = c.hovered == PATIENT ? PATIENT : 0;
        thing_record(PATIENT)->target = OBJECT;
        ga_screen().press_right = 1;
        hover(c.hovered);
        // A lift both posts the pick-up for the object itself and records it in room_edit_state,
        // even when the patient was hovered.
        if (c.lifted) {
            EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_PICK_UP_OBJECT, OBJECT, 0}})) << c.what;
            EXPECT_EQ(room_edit_state().picked_thing, OBJECT) << c.what;
        } else {
            EXPECT_TRUE(rec().posted.empty()) << c.what;
        }
    }
}

TEST_F(WorldClickTest, ALeftClickOnAPatientOpensItsWindow)
{
    ga_screen().press_left = 1;
    hover(PATIENT);
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_OPEN_THING_WINDOW, PATIENT, 0}}));
}

TEST_F(WorldClickTest, AStaffMemberDropsOnlyOnTheLocalPlayersReachableCorridor)
{
    // The Rodadezi record of the local player holds STAFF, and its first entrance room of kind 1
    // has its door at DOOR. Tool mode 3 is set for the drops.
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    h->held_thing = STAFF;
    h->entrance_rooms[0] = 1;
    room_record(1)->kind = 1;
    room_record(1)->door_cell = DOOR;
    rec().tool = 3;
    struct Case {
        int cell;
        uint8_t owner_bits;
        bool drops;
    };
    // The cells lie 2, 3 and 4 to the right of the door on its row, so each case writes the owner
    // bits of a fresh cell. Only the local player's bit allows a drop; another player's bit or no
    // bit gives nothing.
    const Case cases[] = {
        {DOOR + 2, uint8_t(1u << local_player()), true},
        {DOOR + 3, uint8_t(1u << ((local_player() + 1) % MAX_PLAYERS)), false},
        {DOOR + 4, 0, false},
    };
    for (const Case& c : cases) {
        rec().posted.clear();
        map_cell(c.cell)->owner_bits = c.owner_bits;
        view_state().cursor_cell = static_cast<uint16_t>(c.cell);
        ga_screen().press_left = 1;
        hover(0);
        if (c.drops)
            EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_DROP_PERSON, uint16_t(c.cell), STAFF}})) << c.cell;
        else
            EXPECT_TRUE(rec().posted.empty()) << c.cell;
    }
}

TEST_F(WorldClickTest, HoveringTheReceptionistAndAQueuedPatientLeavesTheThingsAsTheyWere)
{
    constexpr uint16_t DESK = 12;
    // The desk stands in room 2, where the patient also queues.
    Thing* staff = seat_receptionist(DESK, 2);
    staff->icon = -27; // an armed icon the hover calls up
    thing_record(PATIENT)->patient.queue_room = 2;
    thing_record(PATIENT)->icon = -26;
    const Thing* table = thing_table();
    ASSERT_NE(table, nullptr);
    // The whole thing table is copied as bytes. After five rounds of hovering the patient, the
    // desk and the receptionist, not one byte of any record may differ, including the armed icons.
    // The comparison goes through EXPECT_TRUE so a failure does not print both buffers.
    const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(table),
                                      reinterpret_cast<const uint8_t*>(table) + sizeof(Thing) * THING_COUNT);
    for (int frame = 0; frame < 5; ++frame) {
        ++view_state().frame_counter;
        hover(PATIENT);
        hover(DESK);
        hover(STAFF);
    }
    // The action left after the last round is the room-object action.
    EXPECT_EQ(view_mouse_state().action, POINTER_ACTION_ROOM_OBJECT);
    const std::vector<uint8_t> after(reinterpret_cast<const uint8_t*>(table),
                                     reinterpret_cast<const uint8_t*>(table) + sizeof(Thing) * THING_COUNT);
    EXPECT_TRUE(before == after);
}

// A left click on the receptionist at her desk opens the queue of the
// reception room she works in (the desk itself stands in a corridor).
TEST_F(WorldClickTest, ALeftClickOnTheReceptionistAtHerDeskOpensHerRoomsQueue)
{
    constexpr uint16_t DESK = 12;
    constexpr uint16_t RECEPTION = 9;
    // The desk has room 0 while the receptionist's own room is 9. The opened queue follows the
    // staff member's room, not the desk's.
    Thing* staff = seat_receptionist(DESK, 0);
    staff->room = RECEPTION;
    ga_screen().press_left = 1;
    hover(STAFF);
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_OPEN_QUEUE_WINDOW, RECEPTION, 0}}));
}

// Room 3 covers cells (30..32, 30..32) and belongs to the local player throughout. Hovering inside
// it in tool mode 12 marks it without posting. A press then posts the edit only while the map
// cell's owner bits hold the local player's bit, so the map cell, not the room record, decides.
TEST_F(WorldClickTest, ChoosingARoomToEditAsksForTheLocalPlayersRoomOnly)
{
    Room* room = room_record(3);
    room->kind = 7;
    room->owner = static_cast<uint8_t>(local_player());
    room->top_left_cell = 30 * 128 + 30;
    room->width = 3;
    room->height = 3;
    room->state = 1;
    const int inside = 31 * 128 + 31;
    rec().tool = 12;
    view_state().cursor_cell = inside;
    hover(0); // the hover marks it, locally
    EXPECT_EQ(edit_selection().edit_room, 3);
    EXPECT_TRUE(rec().posted.empty());
    map_cell(inside)->owner_bits = static_cast<uint8_t>(1u << ((local_player() + 1) % MAX_PLAYERS));
    ga_screen().press_left = 1;
    hover(0);
    EXPECT_TRUE(rec().posted.empty());
    map_cell(inside)->owner_bits = static_cast<uint8_t>(1u << local_player());
    ga_screen().press_left = 1;
    hover(0);
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_EDIT_ROOM, 3, 0}}));
}

} // namespace

// The rest of the tool modes, the icons over the view and marking another
// hospital's staff member, on the same small hospital.
#include "game/sim/level_tables.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"

namespace {

// Keeps a copy of the global interface hooks and restores it in TearDown. Actions record
// set_cursor_for_action calls, and messages records panel messages. view_icon_at answers icon for
// any position, and next_visible_patient answers next_patient.
struct ToolModeTest : WorldClickTest {
    std::vector<int> actions, messages;
    int icon = VIEW_ICON_NONE;
    uint16_t next_patient = 0;
    InterfaceHooks kept_interface;

    void SetUp() override
    {
        WorldClickTest::SetUp();
        static ToolModeTest* self;
        self = this;
        kept_interface = interface_hooks();
        interface_hooks().set_cursor_for_action = [](int action) { self->actions.push_back(action); };
        ViewHooks& h = view_hooks();
        h.view_icon_at = [](int, int) { return self->icon; };
        h.show_panel_message = [](int n) { self->messages.push_back(n); };
        h.next_visible_patient = [](uint16_t, uint8_t) { return self->next_patient; };
    }
    void TearDown() override
    {
        interface_hooks() = kept_interface;
        WorldClickTest::TearDown();
    }
    void left() { ga_screen().press_left = 1; }
    void right() { ga_screen().press_right = 1; }
    // A local player's 3 by 3 room with state 1, whose top-left cell is (x, y).
    Room* room(int index, int kind, int x, int y)
    {
        Room* r = room_record(index);
        r->kind = static_cast<uint8_t>(kind);
        r->owner = static_cast<uint8_t>(local_player());
        r->top_left_cell = static_cast<uint16_t>(y * 128 + x);
        r->width = 3;
        r->height = 3;
        r->state = 1;
        return r;
    }
};

// In tool mode 6 a left press posts a clear of the cursor cell, with the marker kind as its second
// argument.
TEST_F(ToolModeTest, PlacingAMarkerClearsTheCellWithItsKind)
{
    rec().tool = 6;
    view_mouse_state().marker_kind = 42;
    view_state().cursor_cell = 9 * 128 + 4;
    left();
    hover(0);
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_CLEAR_CELL, 9 * 128 + 4, 42}}));
}

// Rooms 3 and 4 share kind 7, while room 5 is of kind 12.
TEST_F(ToolModeTest, SendingAPatientChoosesARoomOfTheKindHeCameFrom)
{
    room(3, 7, 30, 30);  // the room he is sent from
    room(4, 7, 40, 40);  // another of its kind
    room(5, 12, 50, 50); // a room of another kind
    ViewMouseState& m = view_mouse_state();
    m.send_patient = PATIENT;
    m.send_from_room = 3;
    rec().tool = 18;
    struct Case {
        int cell;
        uint16_t chosen;
    };
    // (41, 41) lies in room 4 of the same kind, so it is chosen. (51, 51) is in a room of another
    // kind and (10, 10) is in no room, so both give 0. (31, 31) is inside the room he is sent
    // from, which may be chosen again.
    const Case cases[] = {{41 * 128 + 41, 4}, {51 * 128 + 51, 0}, {10 * 128 + 10, 0}, {31 * 128 + 31, 3}};
    for (const Case& c : cases) {
        rec().posted.clear();
        actions.clear();
        view_state().cursor_cell = static_cast<uint16_t>(c.cell);
        // A hover without a press only selects. A second frame with a left press posts the room
        // and the patient, then sets the pointer back with action 0.
        hover(0);
        EXPECT_EQ(edit_selection().edit_room, c.chosen) << c.cell;
        left();
        hover(0);
        if (c.chosen) {
            EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_SEND_TO_ROOM, c.chosen, PATIENT}})) << c.cell;
            EXPECT_EQ(actions, std::vector<int>{0}) << "the pointer back";
        } else {
            EXPECT_TRUE(rec().posted.empty()) << c.cell;
        }
    }
}

// In tool mode 5 a right press on an object placed on a wall leaves orientation 0 and plays
// nothing. In a room it turns the object and plays sound 34. Neither case posts a command.
TEST_F(ToolModeTest, ARightClickTurnsTheObjectBeingPlacedButNotOneOnAWall)
{
    rec().tool = 5;
    PlacementState& p = placement_state();
    p.place_kind = 1;
    p.place_orientation = 0;
    p.place_mode = PLACE_ON_WALL;
    right();
    hover(0);
    EXPECT_EQ(p.place_orientation, 0);
    EXPECT_TRUE(rec().sounds.empty());
    p.place_mode = PLACE_IN_ROOM;
    right();
    hover(0);
    EXPECT_NE(p.place_orientation, 0);
    EXPECT_EQ(rec().sounds, std::vector<int>{34});
    EXPECT_TRUE(rec().posted.empty());
}

TEST_F(ToolModeTest, AnotherHospitalsStaffMemberIsMarkedOnceAndOnlyWithSkill)
{
    player_state().player_count = 2;
    Thing* staff = thing_record(STAFF);
    staff->owner = static_cast<uint8_t>((local_player() + 1) % MAX_PLAYERS);
    // With DoctorThreshold at 400, a skill of 100 is enough to mark and 99 is not.
    level_tables().gbv.DoctorThreshold = 400;
    const auto mine = static_cast<uint8_t>(1u << local_player());
    const auto theirs = static_cast<uint8_t>(1u << ((local_player() + 2) % MAX_PLAYERS));
    struct Case {
        uint8_t marks;
        uint16_t skill;
        int message;
        bool posted;
    };
    // Marks by a third player block marking even at skill 900. The local player's own mark does
    // not block, and marking again posts again. Each refused case shows its message and posts
    // nothing.
    const Case cases[] = {
        {theirs, 900, MESSAGE_ALREADY_MARKED, false},
        {0, 99, MESSAGE_SKILL_TOO_LOW, false},
        {0, 100, MESSAGE_MARKED, true},
        {mine, 500, MESSAGE_MARKED, true},
    };
    for (const Case& c : cases) {
        rec().posted.clear();
        messages.clear();
        staff->staff.poach_marks = c.marks;
        staff->staff.skill = c.skill;
        left();
        hover(STAFF);
        EXPECT_EQ(messages, std::vector<int>{c.message}) << int(c.marks) << " " << c.skill;
        const std::vector<Posted> marked{{CMD_MARK_THING, STAFF, 0}};
        EXPECT_EQ(rec().posted, c.posted ? marked : std::vector<Posted>{});
    }
    // In a game of one player nobody is marked.
    player_state().player_count = 1;
    rec().posted.clear();
    messages.clear();
    left();
    hover(STAFF);
    EXPECT_TRUE(rec().posted.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ToolModeTest, TheIconsOverTheViewActByWhatRuns)
{
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    struct Case {
        bool coverup, countdown, emergency;
        int icon, tool;
        std::vector<Posted> posted;
        std::vector<int> sounds, actions;
    };
    // The fields are coverup, countdown, emergency, icon, tool, then the expected posts, sounds
    // and cursor actions. A click on the clock during a cover-up plays 67 and sets action 15 in
    // tool 0, while in tool 15 it sets action 0 silently. The countdown posts a reset with sound
    // 217. The cover-up icon and an emergency both play 187. With nothing running the click does
    // nothing.
    const Case cases[] = {
        {true, false, false, VIEW_ICON_CLOCK, 0, {}, {67}, {15}},
        {true, false, false, VIEW_ICON_CLOCK, 15, {}, {}, {0}},
        {false, true, false, VIEW_ICON_CLOCK, 0, {{CMD_RESET_COUNTDOWN, 0, 0}}, {217}, {}},
        {true, false, false, VIEW_ICON_COVER_UP, 0, {}, {187}, {}},
        {false, false, true, VIEW_ICON_CLOCK, 0, {}, {187}, {}},
        {false, false, false, VIEW_ICON_CLOCK, 0, {}, {}, {}},
    };
    // Both shown patients are PATIENT at map position (60, 61), stored shifted left by 8.
    view_mouse_state().epidemic_shown = PATIENT;
    view_mouse_state().emergency_shown = PATIENT;
    thing_record(PATIENT)->x = 60 << 8;
    thing_record(PATIENT)->y = 61 << 8;
    for (const Case& c : cases) {
        rec() = Record{};
        rec().tool = c.tool;
        actions.clear();
        h->coverup_running = c.coverup;
        h->coverup_time_left = c.coverup ? 100 : 0;
        h->opening_countdown = c.countdown ? 100 : 0;
        h->emergency_time_left = c.emergency ? 40 : 0;
        icon = c.icon;
        // The main view is put back at (0, 0) each case, so any scroll afterwards shows the view
        // was moved.
        world_view(MAIN_VIEW).scroll_x = world_view(MAIN_VIEW).scroll_y = 0;
        left();
        hover(0);
        EXPECT_EQ(rec().posted, c.posted) << c.coverup << c.countdown << c.emergency << c.icon << c.tool;
        EXPECT_EQ(rec().sounds, c.sounds) << c.coverup << c.countdown << c.emergency << c.icon << c.tool;
        EXPECT_EQ(actions, c.actions) << c.coverup << c.countdown << c.emergency << c.icon << c.tool;
        // Showing the patient moves the main view.
        const bool shows = !c.sounds.empty() && c.sounds[0] == 187;
        EXPECT_EQ(world_view(MAIN_VIEW).scroll_x != 0 || world_view(MAIN_VIEW).scroll_y != 0, shows);
    }
}

// With a cover-up running, a right press on its icon opens the window of the patient
// next_visible_patient answers, plays 187 and stores him as epidemic_shown. When it answers 0, the
// window is closed with argument 1 and sound 8 plays, while epidemic_shown keeps the last patient.
TEST_F(ToolModeTest, ARightClickOnAnIconStepsThroughItsPatients)
{
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    h->coverup_running = 1;
    h->coverup_time_left = 100;
    icon = VIEW_ICON_COVER_UP;
    next_patient = PATIENT;
    right();
    hover(0);
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_OPEN_THING_WINDOW, PATIENT, 0}}));
    EXPECT_EQ(rec().sounds, std::vector<int>{187});
    EXPECT_EQ(view_mouse_state().epidemic_shown, PATIENT);
    rec() = Record{};
    next_patient = 0;
    right();
    hover(0);
    EXPECT_EQ(rec().posted, (std::vector<Posted>{{CMD_CLOSE_THING_WINDOW, 1, 0}}));
    EXPECT_EQ(rec().sounds, std::vector<int>{8});
    EXPECT_EQ(view_mouse_state().epidemic_shown, PATIENT);
}

TEST_F(ToolModeTest, HoldingTheLeftButtonOnTheClockPressesItWhileACoverUpRuns)
{
    // pressed is static so the capture-free lambda can count.
    static int pressed;
    view_hooks().press_view_clock = [] { ++pressed; };
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    struct Case {
        int tool, icon;
        bool coverup;
        int presses;
    };
    // Only a held button over the clock in tool 0 or 15 while a cover-up runs presses it. The
    // cover-up icon, tool 1 or no cover-up give no press.
    const Case cases[] = {
        {0, VIEW_ICON_CLOCK, true, 1},     {15, VIEW_ICON_CLOCK, true, 1}, {0, VIEW_ICON_CLOCK, false, 0},
        {0, VIEW_ICON_COVER_UP, true, 0},  {1, VIEW_ICON_CLOCK, true, 0},
    };
    for (const Case& c : cases) {
        pressed = 0;
        rec().tool = c.tool;
        icon = c.icon;
        h->coverup_running = c.coverup;
        h->coverup_time_left = c.coverup ? 50 : 0;
        h->opening_countdown = 100; // the countdown alone does not press it
        // The button is held without a press latch, and it is released after the frame so that
        // cases do not carry it over.
        ga_screen().held_left = 1;
        hover(0);
        ga_screen().held_left = 0;
        EXPECT_EQ(pressed, c.presses) << c.tool << " " << c.icon << " " << c.coverup;
    }
}

} // namespace
