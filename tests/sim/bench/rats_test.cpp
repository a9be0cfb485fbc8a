// Rat holes and rats in a bench hospital: where the walk for a new hole
// stops, the removals that reorder the list, rats that run from hole to
// hole or vanish when they cannot, the shot command on a rat, two machines
// alike with rats running, and the rat-shooting level from its set-up to
// its end, in the bench and as the program runs it.
#include <set>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/map_changes.h"
#include "game/core/random.h"
#include "game/frontend/level_start.h"
#include "game/sim/awards.h"
#include "game/sim/explosions.h"
#include "game/sim/level_tables.h"
#include "game/sim/rat_level.h"
#include "game/sim/rats.h"
#include "game/sim/saved_words.h"
#include "game/sim/sim_state.h"
#include "game/world/tile_tables.h"
#include "tests/packed_value.h"
#include "tests/shell/machines.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

// Level 13: the rat level the bench writes and starts, and the first of the sample set's two rat
// levels.
constexpr int RAT_LEVEL = 13;

// A main-stream seed whose first draw satisfies `ok`.
template <typename Ok>
uint32_t seed_where(Ok ok)
{
    // Tries seeds 1, 2, ... until the first game_random draw passes ok; the seed is set again so
    // that this draw is the next one the code under test makes. There is no upper bound, so an ok
    // that nothing passes loops forever.
    for (uint32_t seed = 1;; ++seed) {
        random_state().main_seed = seed;
        if (ok(game_random())) {
            random_state().main_seed = seed;
            return seed;
        }
    }
}

struct RatBench : SimBench {
    static Rodadezi& hospital() { return *rodadezi_record(0); }
    // The entries past the given holes are zeroed, so holes left by an earlier case cannot linger.
    static void set_holes(int player, std::vector<RatHole> holes)
    {
        Rodadezi& h = *rodadezi_record(player);
        h.rat_holes_used = static_cast<uint8_t>(holes.size());
        for (size_t i = 0; i < RAT_HOLES; ++i)
            h.rat_holes[i] = i < holes.size() ? holes[i] : RatHole{};
    }
    static int litter_at(int cell) { return map_cell(cell)->tile_bits & TILE_LITTER_MASK; }
    // Slots run from 1, as thing number 0 stands for none.
    static int count_things(int kind)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            n += thing_record(i)->kind == kind;
        return n;
    }
    // The first block type that is a wall and not a door; 0 when there is none, which its caller
    // asserts against.
    static uint8_t wall_code()
    {
        for (int code = 1; code < BLOCK_TYPES; ++code) {
            const uint8_t f = tile_table_state().block_types[code].flags;
            if ((f & EDGE_IS_WALL) && !(f & EDGE_IS_DOOR))
                return static_cast<uint8_t>(code);
        }
        return 0;
    }
    void start_open()
    {
        start();
        without_rivals();
        // One tick is run after the start, before any rat or hole is set.
        run(1);
    }
    // The rat-shooting level 13 of the bench's set: its settings and the
    // bench's map.
    static void write_rat_level()
    {
        // The settings file carries one line of text; the map is the bench's map 1, parsed and
        // written as level 13's map file.
        ASSERT_TRUE(datakit::write_level_settings(levels_path("BENCH13.sam"), {"The bench's rat hunt."}));
        LevelMap map{};
        std::string error;
        ASSERT_TRUE(datakit::parse_level_source(map_source(1), map, &error)) << error;
        ASSERT_TRUE(datakit::write_level_file(levels_path("level.l13"), map));
    }
    void start_rat_level()
    {
        write_rat_level();
        start({}, RAT_LEVEL);
    }
};

TEST_F(RatBench, OneHoleGivesNoRatsAndTwoGiveRatsRunningFromOneToTheOther)
{
    start_open();
    // Two holes on one row of player 0's building, 18 cells apart.
    const uint16_t a = cell_at(building_left(0) + 2, BUILDING_TOP + 20);
    const uint16_t b = cell_at(building_left(0) + 20, BUILDING_TOP + 20);
    set_holes(0, {{a, DIR_EAST}});
    // With one hole there is nowhere to run to, so no rat is made.
    EXPECT_EQ(spawn_rat(0), 0);
    set_holes(0, {{a, DIR_EAST}, {b, DIR_SOUTH}});
    for (int n = 0; n < 6; ++n) {
        const uint16_t rat = spawn_rat(0);
        ASSERT_NE(rat, 0);
        const Thing& t = *thing_record(rat);
        ASSERT_EQ(+t.kind, THING_RAT);
        const int from = thing_cell(t);
        const int to = cell_index(t.dest_x, t.dest_y);
        EXPECT_TRUE((from == a && to == b) || (from == b && to == a)) << from << " " << to;
        EXPECT_EQ(+t.state, RAT_RUNNING);
        int last = from;
        // Stops when the rat's slot is freed; last is its cell in the frame before, which must be
        // the far hole's.
        for (int f = 0; f < 400 && thing_record(rat)->kind == THING_RAT; ++f) {
            last = thing_cell(*thing_record(rat));
            frame();
        }
        EXPECT_EQ(+thing_record(rat)->kind, THING_FREE) << "gone into the far hole";
        EXPECT_EQ(last, to);
    }
}

TEST_F(RatBench, TheWalkForANewHoleStopsAtTheFirstWall)
{
    start_open();
    // The room takes columns room_x(0, 0..3) and rows room_y(0..3), which the cases below walk
    // towards or start inside.
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3); // columns room_x(0, 0..3), rows room_y(0..3)
    const int left = building_left(0);
    const int bottom = BUILDING_TOP + BUILDING_SIZE - 1;
    struct Case {
        const char* name;
        int x, y, d;
        int hole_x, hole_y; // -1: no hole
        int litter;
    };
    const Case cases[] = {
        {"north to the building's wall", left + 16, BUILDING_TOP + 20, DIR_NORTH, left + 16, BUILDING_TOP, 7},
        {"west", left + 16, BUILDING_TOP + 20, DIR_WEST, left, BUILDING_TOP + 20, 8},
        {"east", left + 16, BUILDING_TOP + 20, DIR_EAST, left + 23, BUILDING_TOP + 20, 0},
        {"south", left + 16, BUILDING_TOP + 20, DIR_SOUTH, left + 16, bottom, 0},
        {"north to a room's wall", room_x(0, 1), room_y(8), DIR_NORTH, room_x(0, 1), room_y(4), 7},
        {"inside a room (its door is in column 1)", room_x(0, 2), room_y(2), DIR_NORTH, -1, -1, 0},
    };
    for (const Case& c : cases) {
        set_holes(0, {});
        Rodadezi& h = hospital();
        h.last_litter_cell = cell_at(c.x, c.y);
        // add_rat_hole runs twice with the same direction: the second walk ends on the same cell,
        // and the test expects a single hole.
        for (int twice = 0; twice < 2; ++twice) {
            // The low two bits of the draw give the direction of the walk.
            seed_where([&](uint32_t v) { return static_cast<int>(v & 3) == c.d; });
            add_rat_hole(0);
        }
        if (c.hole_x < 0) {
            EXPECT_EQ(+h.rat_holes_used, 0) << c.name;
            continue;
        }
        ASSERT_EQ(+h.rat_holes_used, 1) << c.name << ": one hole, never two on one cell";
        EXPECT_EQ(+val(h.rat_holes[0].cell), +cell_at(c.hole_x, c.hole_y)) << c.name;
        EXPECT_EQ(+h.rat_holes[0].direction, +c.d) << c.name;
        EXPECT_EQ(+litter_at(cell_at(c.hole_x, c.hole_y)), +c.litter) << c.name;
        // Removing the hole also clears its litter code.
        remove_rat_hole(0, 0);
        EXPECT_EQ(+litter_at(cell_at(c.hole_x, c.hole_y)), 0) << c.name << ": its litter goes with it";
    }
}

TEST_F(RatBench, RemovalsFindTheLastEntryAndNeverSkipThoughTheListReorders)
{
    start_open();
    const auto at = [](int dx, int dy) { return room_cell(0, dx, dy); };
    set_holes(0, {{at(1, 1), 1}, {at(2, 1), 2}, {at(3, 1), 1}});
    // Removing the last entry's cell leaves the first two in place.
    remove_rat_holes_at(0, at(3, 1));
    Rodadezi& h = hospital();
    ASSERT_EQ(+h.rat_holes_used, 2);
    EXPECT_EQ(+val(h.rat_holes[0].cell), at(1, 1));
    EXPECT_EQ(+val(h.rat_holes[1].cell), at(2, 1));
    EXPECT_EQ(+val(h.rat_holes[2].cell), 0) << "the freed entry is zeroed";

    // Entries 0, 1 and 4 lie in the area; each removal moves the last entry
    // into its place.
    set_holes(0, {{at(1, 1), 1}, {at(2, 2), 2}, {at(9, 9), 1}, {at(10, 9), 1}, {at(3, 3), 2}});
    const uint16_t swept = at(4, 4);
    // Ordinary litter inside the area, to show that the clear sweeps it as well.
    put_litter(swept, 0, 2);
    clear_rat_holes_in_area(0, room_x(0, 0), room_y(0), 5, 5);
    ASSERT_EQ(+h.rat_holes_used, 2);
    std::set<int> left{h.rat_holes[0].cell, h.rat_holes[1].cell};
    EXPECT_EQ(left, (std::set<int>{at(9, 9), at(10, 9)}));
    EXPECT_EQ(litter_at(swept), 0) << "the area's litter is swept too";
}

TEST_F(RatBench, HoleLitterSurvivesCleaningAndGoesOnlyWithItsHole)
{
    start_open();
    Rodadezi& h = hospital();
    h.last_litter_cell = start_cell(0);
    // An even draw with low bits DIR_NORTH makes the walk from the start cell go north.
    seed_where([](uint32_t v) { return (v & 3) == DIR_NORTH; });
    add_rat_hole(0);
    ASSERT_EQ(+h.rat_holes_used, 1);
    const int cell = h.rat_holes[0].cell;
    ASSERT_EQ(litter_at(cell), LITTER_HOLE_NORTH);
    // The litter level is noted before removing, adding and clearing, and must stay the same
    // throughout.
    const int litter = h.litter_level;
    remove_litter(cell, 0);
    EXPECT_EQ(litter_at(cell), LITTER_HOLE_NORTH);
    put_litter(cell, 0, 2);
    EXPECT_EQ(litter_at(cell), LITTER_HOLE_NORTH) << "not littered over";
    EXPECT_EQ(+val(h.litter_level), litter);
    remove_rat_holes_at(0, cell);
    EXPECT_EQ(litter_at(cell), 0);
    EXPECT_EQ(+val(h.litter_level), litter) << "a hole is not counted as litter";
}

TEST_F(RatBench, ARatThatCannotReachItsHoleDisappearsWhereItStands)
{
    start_open();
    // The destination: a cell walled in on four sides.
    const uint8_t wall = wall_code();
    ASSERT_NE(wall, 0);
    const int x = building_left(0) + 16;
    const int y = BUILDING_TOP + 12;
    // North and west edges of the cell, the west edge of its east neighbour and the north edge of
    // its south neighbour close all four sides.
    map_cell_at(x, y)->north_edge = wall;
    map_cell_at(x, y)->west_edge = wall;
    map_cell_at(x + 1, y)->west_edge = wall;
    map_cell_at(x, y + 1)->north_edge = wall;
    note_map_change(); // written directly above
    const uint16_t shut = cell_at(x, y);
    const uint16_t from = start_cell(0);
    struct Case {
        uint8_t direction;
        bool into_hole;
    };
    // Two source holes on the start cell: one facing north, where the rat comes out and goes
    // straight back in, and one facing east, where it is freed at once.
    for (const Case& c : {Case{DIR_NORTH, true}, Case{DIR_EAST, false}}) {
        set_holes(0, {{from, c.direction}, {shut, DIR_EAST}});
        // An even first draw picks the first hole as the source.
        seed_where([](uint32_t v) { return v % 2 == 0; }); // the first hole is the source
        const uint16_t rat = spawn_rat(0);
        ASSERT_NE(rat, 0);
        if (!c.into_hole) {
            EXPECT_EQ(+thing_record(rat)->kind, THING_FREE) << "gone at once";
            continue;
        }
        std::set<int> states;
        for (int f = 0; f < 200 && thing_record(rat)->kind == THING_RAT; ++f) {
            states.insert(thing_record(rat)->state);
            // The rat must never move off its source cell while it leaves and enters the hole.
            EXPECT_EQ(thing_cell(*thing_record(rat)), from);
            frame();
        }
        EXPECT_EQ(+thing_record(rat)->kind, THING_FREE);
        EXPECT_EQ(states, (std::set<int>{RAT_LEAVING_HOLE, RAT_ENTERING_HOLE}));
    }
}

TEST_F(RatBench, AShotRatGoesLeavingLitterAndThePowerThreeShotBlastsDebris)
{
    start_open();
    const uint16_t a = cell_at(building_left(0) + 2, BUILDING_TOP + 20);
    const uint16_t b = cell_at(building_left(0) + 20, BUILDING_TOP + 20);
    struct Case {
        int power;
        bool debris;
    };
    // Power 1 leaves no debris and power 3 does; each pass shoots a fresh rat.
    for (const Case& c : {Case{1, false}, Case{3, true}}) {
        set_holes(0, {{a, DIR_EAST}, {b, DIR_SOUTH}});
        const uint16_t rat = spawn_rat(0);
        ASSERT_NE(rat, 0);
        run(10);
        ASSERT_EQ(+thing_record(rat)->kind, THING_RAT);
        const int cell = thing_cell(*thing_record(rat));
        // The year's statistics are copied before the shot, so each count can be checked to rise
        // by exactly one.
        const YearlyStatistics year = awards_state().statistics;
        const int shot = hospital().rats_shot;
        // The second argument is the power with bit 0x100 set.
        post(0, CMD_SHOOT, rat, static_cast<uint16_t>(c.power | 0x100));
        frame();
        EXPECT_EQ(+thing_record(rat)->kind, THING_FREE) << c.power;
        EXPECT_EQ(litter_at(cell), SHOT_RAT_LITTER) << c.power;
        EXPECT_EQ(count_things(THING_DEBRIS) > 0, +c.debris) << c.power;
        EXPECT_EQ(+val(hospital().rats_shot), shot + 1);
        EXPECT_EQ(+awards_state().statistics.rats_shot, +year.rats_shot + 1);
        EXPECT_EQ(+awards_state().statistics.shots_fired, +year.shots_fired + 1);
        remove_litter(cell, 0);
        // The litter is cleared and the debris left to settle, so the next pass starts clear.
        run(100); // the debris settles
    }
}

TEST_F(RatBench, TwoMachinesStayAlikeWithRatsRunningAndBeingShot)
{
    start(BenchLevel::hospitals(2));
    start_machines(2);
    for (int k = 0; k < 2; ++k)
        machine_state(k, [] {
            for (int p = 0; p < 2; ++p) {
                set_holes(p, {{cell_at(building_left(p) + 2, BUILDING_TOP + 20), DIR_EAST},
                              {cell_at(building_left(p) + 20, BUILDING_TOP + 20), DIR_SOUTH},
                              {cell_at(building_left(p) + 12, BUILDING_TOP + 4), DIR_NORTH}});
                rodadezi_record(p)->litter_level = 60;
            }
        });
    int shots = 0;
    // Every 25 frames player 0 shoots the first rat found, at powers 1, 2, 3 in turn (1 + frame /
    // 25 % 3); on other frames and for other players the command record stays empty.
    run_machines(1200, [&shots](int player, int frame) {
        CommandRecord r{};
        if (player != 0 || frame % 25 != 0)
            return r;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (thing_record(i)->kind == THING_RAT) {
                r.code = CMD_SHOOT;
                r.arg1 = static_cast<uint16_t>(i);
                r.arg2 = static_cast<uint16_t>(1 + frame / 25 % 3) | 0x100;
                ++shots;
                break;
            }
        return r;
    });
    EXPECT_GT(shots, 0);
    expect_machines_alike();
    machine_state(0, [] { EXPECT_GT(+rodadezi_record(0)->rats_shot, 0); });
}

TEST_F(RatBench, TheRatLevelSetsUpAlikeEveryTimeAndNoPatientOrRivalComes)
{
    start_rat_level();
    EXPECT_EQ(+sim_state().rat_hunt, 1);
    EXPECT_EQ(+rat_level_state().row, 1);
    EXPECT_EQ(+val(rat_level_state().inner_margin), RAT_INNER_MARGIN);
    EXPECT_EQ(+val(rat_level_state().outer_margin), RAT_OUTER_MARGIN);
    const Rodadezi& h = hospital();
    EXPECT_GT(+val(h.litter_level), 0);
    EXPECT_LE(+val(h.litter_level), 100);
    // At least two holes, as a rat needs a second hole to run to.
    EXPECT_GT(+h.rat_holes_used, 1);
    int handymen = 0;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing& t = *thing_record(i);
        handymen += t.kind == THING_STAFF && t.sub_kind == STAFF_HANDYMAN && t.owner == 0;
    }
    EXPECT_GT(handymen, 0);
    EXPECT_LE(handymen, 3);
    const std::vector<uint8_t> first = saved_image();
    start_rat_level();
    // A second start must give a byte-identical saved image.
    EXPECT_TRUE(saved_image() == first) << "the row's seed lays the same set-up";

    // Keeps the level from ending as clean during the 400 frames.
    rodadezi_record(0)->litter_level = 200; // not clean yet
    run(400);
    EXPECT_EQ(count_things(THING_PATIENT), 0);
    for (int p = 1; p < MAX_PLAYERS; ++p)
        EXPECT_NE(+rodadezi_record(p)->player_type, 2) << "no rival";
    EXPECT_GT(count_things(THING_RAT), 0);
}

TEST_F(RatBench, TheRatLevelEndsWhenCleanOrAtTick9000AndReturnsToTheLevelStart)
{
    struct Case {
        const char* name;
        int litter;
        uint32_t tick;
        int return_level;
    };
    const Case cases[] = {
        {"clean, after a direct start", 4, 1000, 0},
        {"clean, with a return level", 3, 1000, 6},
        {"time up", 80, 8960, 6},
    };
    for (const Case& c : cases) {
        start_rat_level();
        rat_level_state().return_level = static_cast<uint8_t>(c.return_level);
        // The litter is 40 above the case's value during the first 26 ticks, so the handymen's
        // sweeping cannot bring the level to an end early.
        rodadezi_record(0)->litter_level = static_cast<uint16_t>(c.litter + 40); // the handymen sweep meanwhile
        game_clock().tick = c.tick;
        run(26); // a half day goes by unfinished
        ASSERT_EQ(+main_loop_state().mode, MODE_GAME) << c.name;
        rodadezi_record(0)->litter_level = static_cast<uint16_t>(c.litter);
        // Up to 60 frames for the end to be noticed and the loop to switch to the level start.
        for (int f = 0; f < 60 && main_loop_state().mode == MODE_GAME; ++f)
            frame();
        EXPECT_EQ(+main_loop_state().mode, MODE_LEVEL_START) << c.name;
        EXPECT_EQ(+level_start_state().state, LEVEL_START_BRIEF) << c.name;
        // The return level goes to both the shell's level number and player 0's Rodadezi level; 0
        // after a direct start.
        EXPECT_EQ(+shell_options().level_number, +c.return_level) << c.name;
        EXPECT_EQ(+rodadezi_record(0)->level, +c.return_level) << c.name;
    }
}

TEST_F(RatBench, AReturnLevelThatLeavesNoPeriodPutsNoHandymanDown)
{
    start_rat_level();
    rodadezi_record(0)->litter_level = 200;
    const auto staff = [] { return count_things(THING_STAFF); };
    // With 100 and 255 as return levels no period matches the tick, and no handyman is added.
    for (int return_level : {100, 255}) {
        rat_level_state().return_level = static_cast<uint8_t>(return_level);
        const int before = staff();
        game_clock().tick = 2000;
        update_rat_level();
        EXPECT_EQ(staff(), before) << return_level;
    }
    // A period that the tick meets creates one.
    rat_level_state().return_level = 0;
    const int before = staff();
    game_clock().tick = 2000;
    update_rat_level();
    // Return level 0 at tick 2000 adds exactly one staff member.
    EXPECT_EQ(staff(), before + 1);
}

TEST_F(RatBench, TheProgramPlaysTheRatLevelToTheSameHashEveryRun)
{
    write_rat_level();
    write_level_set({});
    const auto folder = program_folder();
    const ProgramRun a = run_program(folder, {"-L13"}, 900, CLOSE_BRIEFING);
    // Two runs of the program with -L13 over 900 frames, closing the briefing, must exit with 0
    // and give equal hashes.
    const ProgramRun b = run_program(program_folder(), {"-L13"}, 900, CLOSE_BRIEFING);
    ASSERT_EQ(+a.exit_code, 0) << a.output;
    ASSERT_FALSE(a.hash.empty()) << a.output;
    EXPECT_EQ(a.hash, b.hash);
}

// Levels 13 and 14 of the sample data set itself, as the data set ships
// their maps and settings: a won level may lead to either, and -L starts
// them. Each sets up its rat hunt by its own row, alike every time, puts its
// handymen down on the player's floor at (50, 52), and plays to one hash.
TEST_F(RatBench, TheSampleSetsRatLevelsSetUpAlikeAndPlayToOneHash)
{
    for (const int level : {RAT_LEVEL, RAT_LEVEL + 1}) {
        start_sample(level);
        ASSERT_EQ(+sim_state().rat_hunt, 1) << level;
        // Level 13 uses row 1 and level 14 row 2.
        EXPECT_EQ(+rat_level_state().row, level - RAT_LEVEL + 1) << level;
        const Rodadezi& h = hospital();
        EXPECT_GT(+val(h.litter_level), 0) << level;
        ASSERT_GT(+h.rat_holes_used, 1) << level;
        // Every hole lies on the player's own floor, outside any room.
        for (int i = 0; i < h.rat_holes_used; ++i) {
            const RatHole hole = h.rat_holes[i];
            // Owner bits of 1 mark player 0's floor, and no room may hold a hole.
            EXPECT_EQ(+map_cell(hole.cell)->owner_bits, 1) << level << " hole " << i;
            EXPECT_EQ(room_at_tile(hole.cell), nullptr) << level << " hole " << i;
        }
        const int handymen = count_things(THING_STAFF);
        EXPECT_GT(handymen, 0) << level;
        // Level 13 puts down at most 3 handymen, level 14 at most 5.
        EXPECT_LE(handymen, level == RAT_LEVEL ? 3 : 5) << level;
        const std::vector<uint8_t> first = saved_image();
        start_sample(level);
        EXPECT_TRUE(saved_image() == first) << level << ": the row's seed lays the same set-up";

        EXPECT_EQ(+map_cell(cell_at(50, 52))->owner_bits, 1) << level;
        game_clock().tick = 2000;
        update_rat_level();
        // At tick 2000 one handyman is added, and he must stand on (50, 52), a cell of player 0's
        // floor.
        ASSERT_EQ(count_things(THING_STAFF), handymen + 1) << level;
        int on_cell = 0;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing& t = *thing_record(i);
            on_cell += t.kind == THING_STAFF && thing_cell(t) == cell_at(50, 52);
        }
        EXPECT_EQ(on_cell, 1) << level;

        const std::vector<std::string> args = {"-L" + std::to_string(level)};
        // The full sample data set is run twice from the program for 900 frames, and the two
        // hashes must match.
        const ProgramRun a = run_program(sample_data_folder(), args, 900, CLOSE_BRIEFING, "FULL");
        const ProgramRun b = run_program(sample_data_folder(), args, 900, CLOSE_BRIEFING, "FULL");
        ASSERT_EQ(+a.exit_code, 0) << a.output;
        ASSERT_FALSE(a.hash.empty()) << a.output;
        EXPECT_EQ(a.hash, b.hash) << level;
    }
}

} // namespace
