// The bench itself: its level as the level start lays it out, rooms built
// with their objects, frames and commands through the real path, machines
// on one command stream, saved games at a frame boundary and the program on
// what the bench wrote.
#include "sim_bench.h"

#include <cstring>

#include "game/core/command_codes.h"
#include "game/world/things.h"

namespace {

using Bench = SimBench;

// Returns player p's hospital record as a reference so the tests read its fields directly, and
// expects player p to exist in the level just started.
Rodadezi& hospital(int p) { return *rodadezi_record(p); }

TEST_F(Bench, TheLevelGivesEachHospitalItsWalledBuildingEntranceHelipadAndObjects)
{
    // Lays the level out once for a single player and once for four, resetting the session and
    // player state at the end of each pass so the next start begins fresh.
    for (const int players : {1, 4}) {
        SCOPED_TRACE(players);
        start(BenchLevel::hospitals(players));
        EXPECT_EQ(game_clock().tick, 1u);
        EXPECT_STREQ(shell_options().level_set_name, LEVEL_SET);
        for (int p = 0; p < players; ++p) {
            SCOPED_TRACE(p);
            // The player's own owner bit: for player 2 that is 1 << 2 = 4. The start cell must
            // hold only this bit, while the helipad test masks it, so other bits may be set there
            // too.
            const uint8_t mine = static_cast<uint8_t>(1u << p);
            EXPECT_EQ(map_cell(start_cell(p))->owner_bits, mine) << "inside: the player's alone";
            EXPECT_EQ(map_cell(helipad(p))->owner_bits & mine, mine);
            // The unary plus turns the field into a plain value before EXPECT_EQ takes it by
            // reference.
            EXPECT_EQ(+hospital(p).helipad_cell, helipad(p));
            const Room* entrance = room_record(hospital(p).entrance_rooms[0]);
            ASSERT_NE(entrance, nullptr);
            EXPECT_EQ(entrance->kind, ROOM_ENTRANCE);
            // The outside walls stand, but for the doorway.
            EXPECT_NE(map_cell_at(building_left(p) + 5, BUILDING_TOP)->north_edge, 0);
            EXPECT_NE(map_cell_at(building_left(p), BUILDING_TOP + 5)->west_edge, 0);
            // A zero north edge on the entrance cell is the doorway in the outside wall.
            EXPECT_EQ(map_cell(entrance_cell(p))->north_edge, 0);
            // The level's objects belong to the hospital of their parcel.
            for (const auto& [cell, kind] : {std::pair{plant_cell(p), PLANT}, std::pair{drinks_cell(p), DRINKS_MACHINE},
                                             std::pair{radiator_cell(p), RADIATOR}}) {
                // Looks up the object standing on each expected cell, so a missing object stops
                // the test before its kind and owner are read.
                const Thing* t = thing_record(find_thing_of_kind_on_cell(cell, THING_OBJECT));
                ASSERT_NE(t, nullptr) << kind;
                EXPECT_EQ(t->sub_kind, kind);
                EXPECT_EQ(t->owner, p) << kind;
            }
        }
        session_state_reset();
        player_state_reset();
    }
}

TEST_F(Bench, ARoomIsBuiltWithItsRequiredObjectsFinishedAndPaid)
{
    start(BenchLevel::hospitals(2));
    for (int p = 0; p < 2; ++p) {
        const int32_t before = hospital(p).balance;
        // The corners are inclusive: from 0,0 to 3 + p,3 gives a width of 4 for player 0 and 5 for
        // player 1.
        const uint16_t room = build_room(p, ROOM_GP_OFFICE, 0, 0, 3 + p, 3);
        ASSERT_NE(room, 0);
        const Room& r = *room_record(room);
        EXPECT_EQ(r.owner, p);
        EXPECT_EQ(r.state, ROOM_READY);
        EXPECT_EQ(+r.top_left_cell, room_cell(p, 0, 0));
        EXPECT_EQ(r.width, 4 + p);
        EXPECT_EQ(room_has_required_objects(room), 1);
        int32_t objects = 0;
        const RoomType& type = *room_type(ROOM_GP_OFFICE);
        for (int i = 0; i < type.required_count; ++i)
            objects += hospital(p).object_kinds[type.required[i]].price;
        // The balance drops by the room type's cost plus the price of each required object, as the
        // hospital's object table lists it.
        EXPECT_EQ(+hospital(p).balance, before - type.Cost - objects);
    }
}

TEST_F(Bench, FramesRunTheClockTheCalendarAndThePostedCommands)
{
    start();
    // The level start leaves the clock at tick 1, so 49 more frames reach tick 50. The opening
    // countdown falls by one each tick.
    run(49);
    EXPECT_EQ(game_clock().tick, 50u);
    EXPECT_EQ(control_block()->day, 2);
    EXPECT_EQ(+hospital(0).opening_countdown, OPENING_DELAY_TICKS - 49);
    // One frame carries the posted loan through command processing, which then clears the record.
    post(0, CMD_TAKE_LOAN);
    frame();
    EXPECT_EQ(+hospital(0).loan, 5000);
    EXPECT_EQ(command_state().records[0].code, CMD_NONE) << "the record is cleared once executed";
}

TEST_F(Bench, MachinesOnOneCommandStreamStayAlike)
{
    for (const int players : {2, 3, 4}) {
        SCOPED_TRACE(players);
        start(BenchLevel::hospitals(players));
        start_machines(players);
        // Each player posts in frames where f % 10 equals its number. The first ten of every
        // twenty frames take a loan and the rest set town map bits, with arg1 cycling from 1 to 9.
        run_machines(60, [](int p, int f) {
            CommandRecord r{};
            if (f % 10 == p) {
                r.code = f % 20 < 10 ? CMD_TAKE_LOAN : CMD_SET_TOWN_MAP_BITS;
                r.arg1 = static_cast<uint16_t>(f % 9 + 1);
            }
            return r;
        });
        expect_machines_alike();
        for (int k = 0; k < players; ++k)
            machine_state(k, [&] {
                EXPECT_EQ(local_player(), k);
                // Tick 1 from the start plus 60 frames.
                EXPECT_EQ(game_clock().tick, 61u);
                EXPECT_EQ(+rodadezi_record(k)->loan, 15000) << k; // frames k, k + 20 and k + 40
            });
        // Points each memory area back at the bench's own buffers before the machines are dropped,
        // so the next pass starts in them.
        for (int i = 0; i < AREA_COUNT; ++i)
            memory_areas().areas[i].data = own_areas[i];
        machines.clear();
        session_state_reset();
        player_state_reset();
    }
}

TEST_F(Bench, ASaveAndALoadAtAFrameBoundaryBringTheGameBackWhole)
{
    start();
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    run(30);
    const std::vector<uint8_t> before = saved_image();
    ASSERT_TRUE(save(3));
    // The file written to slot 3 must match, byte for byte, the image taken just before it.
    EXPECT_EQ(saved_file(3), before);
    run(20);
    post(0, CMD_TAKE_LOAN);
    frame();
    ASSERT_NE(saved_image(), before);
    ASSERT_TRUE(load(3));
    EXPECT_EQ(saved_image(), before);
}

// The program started with -S -G3 on a copy of the bench's folder goes on
// with the bench's game: its autosave of day 28 holds the room and the loan.
TEST_F(Bench, TheProgramRunsHeadlessFromTheBenchsSave)
{
    start();
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    post(0, CMD_TAKE_LOAN);
    run(10);
    ASSERT_TRUE(save(3));
    const std::filesystem::path folder = program_folder();
    const ProgramRun r = run_program(folder, {"-S", "-G3"}, 1400);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.hash.size(), 8u) << r.output;
    const std::vector<uint8_t> autosave = program_file(folder, "save/BENCH.h8");
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    // in_region turns a save row and an offset within it into a byte offset in the file, so one
    // byte of the control block's day can be read directly.
    EXPECT_EQ(autosave[in_region(ROW_CONTROL, offsetof(ControlBlock, day))], 28);
    Rodadezi h;
    // Player 0's record sits at the very start of its row.
    std::memcpy(&h, autosave.data() + in_region(ROW_RODADEZI, 0), sizeof h);
    EXPECT_EQ(+h.loan, 5000);
    int offices = 0;
    // Slot 0 is skipped. For each later slot, the first byte of its room record is compared with
    // the GP office kind.
    for (int i = 1; i < MAX_ROOMS; ++i)
        offices += autosave[in_region(ROW_ROOMS, sizeof(Room) * static_cast<size_t>(i))] == ROOM_GP_OFFICE;
    EXPECT_EQ(offices, 1);
}

} // namespace
