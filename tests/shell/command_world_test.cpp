// The command handlers that change the world's own records: rats shot and
// removed from their cell, staff and patient fields, rooms taken for a new
// blueprint, and the rule that a command naming a thing of another kind
// leaves that thing's bytes alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands_fixture.h"
#include "game/display/cursor.h"
#include "game/view/world_view.h"
#include "game/display/main_loop_state.h"
#include "game/ui/panel/advisor.h"
#include "game/world/blueprints.h"
#include "game/world/cell_markers.h"
#include "game/world/doors.h"
#include "game/world/held_objects.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {

constexpr uint8_t ICON_PAY_CLAIM = 9;
constexpr uint8_t ICON_WAITING = 27;
constexpr uint8_t CARE_WAITS = 0x10;
constexpr uint8_t CARE_CONTAGIOUS = 0x20;

struct WorldCommandsTest : CommandsTest {
    static uint16_t put(uint8_t kind, uint8_t owner, int column, int row)
    {
        const uint16_t index = allocate_thing(0);
        Thing& t = *thing_record(index);
        t.kind = kind;
        t.owner = owner;
        t.x = static_cast<uint16_t>(column * 256 + 128);
        t.y = static_cast<uint16_t>(row * 256 + 128);
        link_thing_to_tile(index, t.x, t.y);
        return index;
    }
    // The record itself (the tests name records that exist); through the
    // table, since the compiler sees thing_record's null for a bad index.
    static Thing& thing(uint16_t index) { return thing_table()[index]; }
    static void run(int p, uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0)
    {
        post(p, code, a1, a2);
        process_commands();
    }

    // Players 0 and 1 own 40 x 40 cells from (20, 20) and (70, 20), each
    // with an entrance room at its corner.
    static void give_land()
    {
        for (int p = 0; p < 2; ++p) {
            for (int y = 20; y < 60; ++y)
                for (int x = 20 + 50 * p; x < 60 + 50 * p; ++x)
                    map_cell_at(x, y)->owner_bits = static_cast<uint8_t>(1u << p);
            Room& entrance = *room_record(1 + p);
            entrance.kind = ROOM_ENTRANCE;
            entrance.owner = static_cast<uint8_t>(p);
            entrance.top_left_cell = static_cast<uint16_t>(cell_index(20 + 50 * p, 20));
            entrance.width = entrance.height = 1;
            entrance.door_cell = static_cast<uint16_t>(cell_index(21 + 50 * p, 21));
            hospital(p).entrance_rooms[0] = static_cast<uint16_t>(1 + p);
        }
    }
    static uint16_t at(int x, int y) { return static_cast<uint16_t>(cell_index(x, y)); }
    static void mark_out(int p, int x1, int y1, int x2, int y2)
    {
        run(p, CMD_BLUEPRINT_PRESS, at(x1, y1));
        run(p, CMD_BLUEPRINT_PRESS, at(x2, y2));
        run(p, CMD_BLUEPRINT_DRAG, at(x2, y2));
    }
    // Room records the player holds in the building state.
    static int rooms_being_built(int p)
    {
        int n = 0;
        for (int i = 1; i < MAX_ROOMS; ++i) {
            const Room& r = *room_record(i);
            n += r.kind != 0 && r.owner == p && r.state == ROOM_BUILDING ? 1 : 0;
        }
        return n;
    }
    // Whether any cell of the rectangle and the row and column beyond it
    // carries a marker, or any edge round it a wall or an outline mark.
    static bool anything_marked(int x1, int y1, int x2, int y2)
    {
        for (int y = y1; y <= y2 + 1; ++y)
            for (int x = x1; x <= x2 + 1; ++x) {
                const MapCell& c = *map_cell_at(x, y);
                if (get_cell_marker(cell_index(x, y)) != 0)
                    return true;
                if ((x <= x2 && (y == y1 || y == y2 + 1) && c.north_edge != 0) ||
                    (y <= y2 && (x == x1 || x == x2 + 1) && c.west_edge != 0))
                    return true;
            }
        return false;
    }
};

TEST_F(WorldCommandsTest, AShotRatLeavesItsCellAndCounts)
{
    const uint16_t object = put(THING_OBJECT, 2, 10, 12);
    const uint16_t rat = put(THING_RAT, 2, 10, 12);
    ASSERT_EQ(+map_cell_at(10, 12)->first_thing, rat);

    run(2, CMD_SHOOT, rat, 0x0000); // a miss
    EXPECT_EQ(+thing(rat).kind, THING_RAT);
    EXPECT_EQ(+hospital(2).shots_fired, 1);
    EXPECT_EQ(+hospital(2).rats_shot, 0);

    run(2, CMD_SHOOT, rat, 0x0100);
    EXPECT_EQ(+hospital(2).shots_fired, 2);
    EXPECT_EQ(+hospital(2).rats_shot, 1);
    EXPECT_EQ(+hospital(2).score, 1);
    EXPECT_EQ(+thing(rat).kind, THING_FREE);
    // The hit shows a floating 1 over the cell, in front of the object.
    const int number = map_cell_at(10, 12)->first_thing;
    ASSERT_GT(number, 0);
    EXPECT_EQ(+thing(static_cast<uint16_t>(number)).kind, THING_FLOATING_NUMBER);
    EXPECT_EQ(+thing(static_cast<uint16_t>(number)).number.amount, 1);
    EXPECT_EQ(+thing(static_cast<uint16_t>(number)).next_in_cell, object);
    EXPECT_EQ(+thing(object).prev_in_cell, number);

    // A hit on what is no longer a rat counts the shot only.
    run(2, CMD_SHOOT, rat, 0x0100);
    EXPECT_EQ(+hospital(2).shots_fired, 3);
    EXPECT_EQ(+hospital(2).rats_shot, 1);
}

TEST_F(WorldCommandsTest, PayClaimAnswersSettleTheStaffMember)
{
    struct Case {
        uint8_t code;
        uint16_t a2;
        int8_t icon;
        int32_t wage;
        int16_t happiness;
        int8_t icon_after;
    };
    const Case cases[] = {
        {CMD_GRANT_RAISE, 150, ICON_PAY_CLAIM, 1150, 100, 0},
        {CMD_GRANT_RAISE, 150, 28, 1150, 100, 28}, // another icon stays
        {CMD_GRANT_BONUS, 400, ICON_PAY_CLAIM, 1000, 100, 0},
        // No claim value: the single draw is 0, so he stays, unhappy.
        {CMD_REFUSE_RAISE, 0, ICON_PAY_CLAIM, 1000, 40, 0},
    };
    for (const Case& c : cases) {
        const uint16_t staff = put(THING_STAFF, 1, 20, 20);
        Thing& t = thing(staff);
        t.staff.wage = 1000;
        t.staff.discontent = 77;
        t.happiness = 40;
        t.icon = c.icon;
        t.icon_count = 50;
        run(1, c.code, staff, c.a2);
        EXPECT_EQ(+t.staff.wage, c.wage) << int(c.code);
        EXPECT_EQ(+t.happiness, c.happiness) << int(c.code);
        EXPECT_EQ(+t.staff.discontent, 0) << int(c.code);
        EXPECT_EQ(+t.icon, c.icon_after) << int(c.code);
        EXPECT_EQ(+t.icon_count, c.icon_after ? 50 : 0) << int(c.code);
        delete_thing(staff);
    }
}

// The salary window shows its staff member in a second view: the answer,
// executed for the machine that asked, leaves the modal mode and closes the
// window's view with the game windows, the main view current again.
TEST_F(WorldCommandsTest, AnAnsweredPayClaimClosesTheSalaryWindowsView)
{
    player_state().local_player = 1;
    for (const uint8_t code : {CMD_GRANT_RAISE, CMD_GRANT_BONUS, CMD_REFUSE_RAISE}) {
        const uint16_t staff = put(THING_STAFF, 1, 20, 20);
        main_loop_state().mode = MODE_GAME_MODAL;
        view_state().view_count = 1; // the level's main view
        view_state().active_view = 0;
        open_second_view(10, 10, 100, 80);
        ASSERT_EQ(view_state().view_count, 2) << int(code);
        ASSERT_EQ(view_state().active_view, 1) << int(code);
        run(1, code, staff, 100);
        EXPECT_EQ(main_loop_state().mode, MODE_GAME) << int(code);
        EXPECT_EQ(view_state().view_count, 1) << int(code);
        EXPECT_EQ(view_state().active_view, 0) << int(code);
        if (thing(staff).kind == THING_STAFF)
            delete_thing(staff);
    }
}

TEST_F(WorldCommandsTest, ModeCommandsSetTheLowNibbleOfTheStaffFlags)
{
    const struct {
        uint8_t code;
        uint8_t flags;
    } cases[] = {
        {CMD_SET_THING_MODE_1, 0xA1},
        {CMD_SET_THING_MODE_2, 0xA2},
        {CMD_SET_THING_MODE_4, 0xA4},
        {CMD_SET_THING_MODE_8, 0xA8},
    };
    const uint16_t staff = put(THING_STAFF, 0, 5, 5);
    for (const auto& c : cases) {
        thing(staff).staff.staff_flags = 0xAF;
        run(3, c.code, staff);
        EXPECT_EQ(+thing(staff).staff.staff_flags, c.flags) << int(c.code);
    }
}

TEST_F(WorldCommandsTest, AnswersAboutAWaitingPatient)
{
    struct Case {
        uint8_t code;
        uint16_t choice; // the fax answer; unused by the direct commands
        uint8_t care, outcome, step, state;
        bool waited; // the wait counter holds the tick
        int8_t icon;
        uint16_t call; // the field after room_on_way
        uint16_t sent_home;
    };
    constexpr uint8_t CARE = CARE_WAITS | CARE_CONTAGIOUS;
    const Case cases[] = {
        // Sent home: no longer waiting for the player, counted once, and
        // set off for the way out.
        {CMD_FAX_REPLY, 0, CARE_CONTAGIOUS, 0x10 | 0x40, 0, 0, false, ICON_WAITING, 0, 1},
        {CMD_FAX_REPLY, 40, CARE_CONTAGIOUS, 0x08 | 0x40, 0, 0, false, ICON_WAITING, 0, 1},
        {CMD_FAX_REPLY, 1, 0xA0, 0, 5, 10, true, 0, 0, 0},
        {CMD_FAX_REPLY, 42, 0xA0, 0, 5, 10, true, 0, 0, 0},
        {CMD_FAX_REPLY, 2, CARE_CONTAGIOUS, 0, 44, 38, false, 0, 0, 0},
        // The guess: the disease (which the hospital can treat) becomes the
        // step, and the patient plans its way there.
        {CMD_FAX_REPLY, 41, CARE_CONTAGIOUS, 0, 7, 38, false, 0, 0, 0},
        {CMD_PATIENT_ACTION_127, 0, 0xA0, 0, 5, 10, true, 0, 33, 0},
        {CMD_PATIENT_TO_STATE_38, 0, CARE_CONTAGIOUS, 0, 44, 38, false, 0, 33, 0},
    };
    game_clock().tick_low = 0x1234;
    hospital(1).diseases[7].treatable = 1;
    for (const Case& c : cases) {
        const uint16_t patient = put(THING_PATIENT, 1, 30, 30);
        Thing& t = thing(patient);
        t.patient.care_flags = CARE;
        t.patient.disease = 7;
        t.patient.step = 5;
        t.state = 10;
        t.call_id = 33;
        t.icon = ICON_WAITING;
        hospital(1).diseases[7].sent_home = 0;
        if (c.code == CMD_FAX_REPLY)
            run(1, c.code, c.choice, patient);
        else
            run(1, c.code, patient);
        const std::string what = std::to_string(c.code) + " " + std::to_string(c.choice);
        EXPECT_EQ(+t.patient.care_flags, c.care) << what;
        EXPECT_EQ(+t.patient.outcome_flags, c.outcome) << what;
        EXPECT_EQ(+t.patient.step, c.step) << what;
        EXPECT_EQ(+t.state, c.state) << what;
        EXPECT_EQ(+t.wait, c.waited ? 0x1234 : 0) << what;
        EXPECT_EQ(+t.icon, c.icon) << what;
        EXPECT_EQ(+t.call_id, c.call) << what;
        EXPECT_EQ(+hospital(1).diseases[7].sent_home, c.sent_home) << what;
        delete_thing(patient);
    }

    // A patient that does not wait for the player is left as it is, its
    // call too.
    const uint16_t patient = put(THING_PATIENT, 1, 30, 30);
    thing(patient).patient.step = 5;
    thing(patient).call_id = 33;
    run(1, CMD_FAX_REPLY, 2, patient);
    EXPECT_EQ(+thing(patient).patient.step, 5);
    EXPECT_EQ(+thing(patient).call_id, 33);
}

TEST_F(WorldCommandsTest, PatientsSentAwayAreCountedAndEndACoverUp)
{
    struct Case {
        uint8_t code;
        uint8_t care;
        uint16_t cover_up_left;
    };
    const Case cases[] = {
        {CMD_SEND_HOME, CARE_CONTAGIOUS, 0},
        {CMD_SEND_HOME, 0, 50},
        {CMD_TRANSFER_PATIENT, CARE_CONTAGIOUS, 0},
        {CMD_TRANSFER_PATIENT, 0, 50},
    };
    for (const Case& c : cases) {
        const uint16_t patient = put(THING_PATIENT, 3, 40, 40);
        Thing& t = thing(patient);
        t.patient.care_flags = c.care;
        t.patient.disease = 12;
        t.patient.step = 9;
        hospital(3).diseases[12].sent_home = 4;
        hospital(3).coverup_time_left = 50;
        // Another player's command on the patient is refused; its owner's
        // is counted.
        run(0, c.code, patient, 1);
        EXPECT_EQ(+hospital(3).diseases[12].sent_home, 4) << int(c.code);
        EXPECT_EQ(+t.patient.step, 9) << int(c.code);
        run(3, c.code, patient, 1);
        EXPECT_EQ(+hospital(3).diseases[12].sent_home, 5) << int(c.code);
        EXPECT_EQ(+hospital(3).coverup_time_left, c.cover_up_left) << int(c.code) << " " << int(c.care);
        // Home: step 0; to another hospital: diagnosed there from the start.
        EXPECT_EQ(+t.patient.step, c.code == CMD_SEND_HOME ? 0 : 1) << int(c.code);
        delete_thing(patient);
    }
}

// Patient and staff fields lie where other kinds keep other fields: a
// record from a peer or a replay that names the wrong kind of thing, or a
// free record, must not write them.
TEST_F(WorldCommandsTest, CommandsNamingAnotherKindOfThingLeaveItAlone)
{
    const uint16_t object = put(THING_OBJECT, 1, 50, 50);
    std::memset(thing(object).kind_bytes, 0xA5, sizeof thing(object).kind_bytes);
    thing(object).state = 3;
    thing(object).icon = 5;
    const uint16_t patient = put(THING_PATIENT, 1, 51, 50);
    std::memset(thing(patient).kind_bytes, 0x5A, sizeof thing(patient).kind_bytes);
    const uint16_t staff = put(THING_STAFF, 1, 52, 50);
    std::memset(thing(staff).kind_bytes, 0x3C, sizeof thing(staff).kind_bytes);
    const uint16_t free_record = static_cast<uint16_t>(staff + 1);

    struct Case {
        uint8_t code;
        bool thing_in_a2; // the fax answers name the thing second
        uint16_t other;   // a1 or a2, whichever is not the thing
        uint16_t wrong_person;
    };
    const Case cases[] = {
        {CMD_GRANT_RAISE, false, 150, patient},      {CMD_GRANT_BONUS, false, 150, patient},
        {CMD_REFUSE_RAISE, false, 0, patient},       {CMD_SET_THING_MODE_4, false, 0, patient},
        {CMD_SEND_HOME, false, 0, staff},            {CMD_TRANSFER_PATIENT, false, 2, staff},
        {CMD_PATIENT_ACTION_127, false, 0, staff},   {CMD_PATIENT_TO_STATE_38, false, 0, staff},
        {CMD_FAX_REPLY, true, 0, staff},             {CMD_FAX_REPLY, true, 1, staff},
        {CMD_FAX_REPLY, true, 2, staff},             {CMD_FAX_REPLY, true, 41, staff},
        {CMD_SHOOT, false, 0x0100, patient},         {CMD_DROP_PERSON, true, 100, patient},
    };
    for (const Case& c : cases) {
        for (const uint16_t target : {object, c.wrong_person, free_record}) {
            Thing before;
            std::memcpy(&before, &thing(target), sizeof before);
            const uint16_t a1 = c.thing_in_a2 ? c.other : target;
            const uint16_t a2 = c.thing_in_a2 ? target : c.other;
            run(1, c.code, a1, a2);
            EXPECT_EQ(std::memcmp(&before, &thing(target), sizeof before), 0)
                << int(c.code) << " " << a1 << " " << a2 << " kind " << int(before.kind);
        }
    }
}

TEST_F(WorldCommandsTest, ANewBlueprintTakesARoomRecord)
{
    run(1, CMD_NEW_BLUEPRINT, 0x0107);
    const uint16_t first = blueprint_room(1);
    ASSERT_TRUE(room_index_ok(first));
    const Room& r = *room_record(first);
    EXPECT_EQ(+r.kind, 7);
    EXPECT_EQ(+r.owner, 1);
    EXPECT_EQ(+r.state, ROOM_BUILDING);

    run(2, CMD_NEW_BLUEPRINT, 12);
    const uint16_t second = blueprint_room(2);
    EXPECT_TRUE(room_index_ok(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(+room_record(second)->kind, 12);
    EXPECT_EQ(blueprint_room(1), first);
}

// The blueprint commands change every machine's world alike; the pointer
// and the advisor answer only the local player (0 here).
TEST_F(WorldCommandsTest, BlueprintCommandsAnswerTheLocalPlayerOnly)
{
    give_land();

    run(1, CMD_NEW_BLUEPRINT, 7);
    mark_out(1, 80, 30, 81, 31);
    cursor_state() = CursorState{};
    run(1, CMD_BLUEPRINT_DRAG, at(90, 40));
    run(1, CMD_CONFIRM_BLUEPRINT);
    EXPECT_EQ(cursor_state().pointer_kind, 0);
    EXPECT_EQ(cursor_state().tool_mode, 0);
    EXPECT_EQ(advisor_state().pending_message, 0);
    EXPECT_EQ(blueprint_state().refusal, ADVISOR_BLUEPRINT_REFUSED);

    run(0, CMD_NEW_BLUEPRINT, 7);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_MARK_OUT);
    mark_out(0, 30, 30, 31, 31);
    run(0, CMD_BLUEPRINT_DRAG, at(40, 40));
    EXPECT_EQ(cursor_state().pointer_kind, POINTER_OUTSIDE);
    run(0, CMD_BLUEPRINT_DRAG, at(31, 31));
    EXPECT_EQ(cursor_state().pointer_kind, POINTER_CORNER);
    run(0, CMD_CONFIRM_BLUEPRINT);
    EXPECT_EQ(advisor_state().pending_message, ADVISOR_BLUEPRINT_REFUSED);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_MARK_OUT);

    mark_out(0, 30, 30, 34, 34);
    run(0, CMD_CONFIRM_BLUEPRINT);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_PLACE_DOOR);
    EXPECT_EQ(player_blueprint(0)->build_state, STAGE_OUTLINED);

    // A door that would shut off a ready room: the advisor says so.
    Room& shut = *room_record(5);
    shut.kind = 7;
    shut.owner = 0;
    shut.top_left_cell = static_cast<uint16_t>(cell_index(50, 50));
    shut.width = shut.height = 2;
    shut.door_cell = static_cast<uint16_t>(cell_index(45, 45));
    for (int x = 44; x <= 46; ++x) {
        map_cell_at(x, 44)->north_edge = 80;
        map_cell_at(x, 47)->north_edge = 80;
        map_cell_at(44, x)->west_edge = 80;
        map_cell_at(47, x)->west_edge = 80;
    }
    run(0, CMD_FIND_DOOR_POSITION, at(32, 25));
    run(0, CMD_PLACE_DOOR, 0);
    EXPECT_EQ(advisor_state().pending_message, ADVISOR_DOOR_CUTS_OFF);
    EXPECT_EQ(player_blueprint(0)->door_stage, 1);
}

// Leaving a confirmed blueprint (CMD_END_BUILD) or starting another one
// over it clears its outline, markers and floor and frees the room record
// it took: nothing is left in the building state, the game can be saved
// again, and the next room's walls go up round its own rectangle only.
TEST_F(WorldCommandsTest, ABlueprintLeftOrStartedAgainTakesItsMarksAndRoomWithIt)
{
    give_land();
    const uint8_t floor = map_cell_at(30, 30)->floor;
    const uint8_t leaves[] = {CMD_END_BUILD, CMD_NEW_BLUEPRINT};
    for (int i = 0; i < 2; ++i) {
        const uint8_t leave = leaves[i];
        SCOPED_TRACE(int(leave));
        run(0, CMD_NEW_BLUEPRINT, 7);
        const uint16_t first = blueprint_room(0);
        mark_out(0, 30, 30, 34, 34);
        run(0, CMD_CONFIRM_BLUEPRINT);
        ASSERT_EQ(player_blueprint(0)->build_state, STAGE_OUTLINED);
        ASSERT_TRUE(anything_marked(30, 30, 34, 34));
        ASSERT_EQ(room_build_in_progress(), 1);

        run(0, leave, leave == CMD_NEW_BLUEPRINT ? 7 : 0);
        EXPECT_FALSE(anything_marked(30, 30, 34, 34));
        EXPECT_EQ(map_cell_at(32, 32)->floor, floor);
        EXPECT_EQ(rooms_being_built(0), leave == CMD_NEW_BLUEPRINT ? 1 : 0);
        if (leave == CMD_END_BUILD) {
            EXPECT_EQ(+room_record(first)->kind, 0);
            EXPECT_EQ(blueprint_room(0), 0);
            EXPECT_EQ(room_build_in_progress(), 0);
            run(0, CMD_NEW_BLUEPRINT, 7);
        }
        // The next room, elsewhere, is walled round its own rectangle.
        const int y = 40 + 8 * i;
        mark_out(0, 40, y, 44, y + 4);
        run(0, CMD_CONFIRM_BLUEPRINT);
        ASSERT_EQ(player_blueprint(0)->build_state, STAGE_OUTLINED);
        run(0, CMD_BUILD_WALLS);
        finish_pending_blueprints();
        EXPECT_FALSE(anything_marked(30, 30, 34, 34));
        EXPECT_NE(map_cell_at(42, y)->north_edge, 0);
        EXPECT_EQ(rooms_being_built(0), 0);
    }
}

TEST_F(WorldCommandsTest, TwoNewBlueprintsHoldOneRoomRecord)
{
    run(1, CMD_NEW_BLUEPRINT, 7);
    const uint16_t first = blueprint_room(1);
    run(1, CMD_NEW_BLUEPRINT, 12);
    EXPECT_EQ(rooms_being_built(1), 1);
    EXPECT_EQ(+room_record(blueprint_room(1))->kind, 12);
    EXPECT_EQ(blueprint_room(1), first); // the freed record is the first free one again
    run(1, CMD_END_BUILD);
    EXPECT_EQ(rooms_being_built(1), 0);
    EXPECT_EQ(blueprint_room(1), 0);
}

// CMD_EDIT_ROOM and CMD_PICK_UP_OBJECT act only on what the executing
// player may edit: its own finished rooms (never a wreck) and its own
// objects, and a room only while it builds nothing else. Refused records
// change nothing on any machine.
TEST_F(WorldCommandsTest, EditAndPickUpCommandsTakeOnlyThePlayersOwn)
{
    auto room_at = [](int index, uint8_t kind, uint8_t owner, int x) {
        Room& r = *room_record(index);
        r.kind = kind;
        r.owner = owner;
        r.top_left_cell = static_cast<uint16_t>(cell_index(x, 30));
        r.width = r.height = 4;
        return static_cast<uint16_t>(index);
    };
    const uint16_t own = room_at(10, 7, 0, 30);
    const uint16_t wreck = room_at(11, ROOM_WRECK, 0, 40);
    const uint16_t other = room_at(12, 7, 1, 80);
    struct Case {
        const char* what;
        uint16_t room;
        bool building; // player 0 has a blueprint under way
    };
    const Case refused[] = {
        {"a wreck", wreck, false},
        {"another player's room", other, false},
        {"a free record", 13, false},
        {"the player's room while it builds another", own, true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        if (c.building)
            run(0, CMD_NEW_BLUEPRINT, 7);
        const uint32_t before = state_hash_for_test();
        run(0, CMD_EDIT_ROOM, c.room);
        EXPECT_EQ(state_hash_for_test(), before);
        EXPECT_EQ(room_edit_state().edit_flag, 0);
        if (c.building)
            run(0, CMD_END_BUILD);
    }
    run(0, CMD_EDIT_ROOM, own);
    EXPECT_EQ(room_edit_state().edit_flag, 1);
    EXPECT_EQ(blueprint_room(0), own);
    run(0, CMD_CANCEL_ROOM_EDIT);

    const uint16_t theirs = put(THING_OBJECT, 1, 81, 31);
    const uint16_t mine = put(THING_OBJECT, 0, 31, 31);
    thing(theirs).sub_kind = thing(mine).sub_kind = OBJECT_BENCH;
    for (const uint16_t move : {0, 1}) {
        const uint32_t before = state_hash_for_test();
        run(0, CMD_PICK_UP_OBJECT, theirs, move);
        EXPECT_EQ(state_hash_for_test(), before) << move;
        EXPECT_EQ(held_entry(0, 0), 0);
        EXPECT_EQ(held_entry(1, 0), 0);
    }
    run(0, CMD_PICK_UP_OBJECT, mine, 0);
    EXPECT_EQ(held_entry(0, 0), mine);
}

} // namespace
