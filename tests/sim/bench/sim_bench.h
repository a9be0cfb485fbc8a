// The simulation's test bench: a level of its own started through the real
// level start, rooms built with their required objects, commands posted as
// the interface posts them, frames run through the real path, two to four
// machines on one command stream, saved games, and the program run headless
// on what the bench wrote. Tests that use it live in tests/sim/bench/ (the
// program test_sim_bench links the whole game); tests of the simulation
// alone stay in tests/sim/ and link no room above it.
//
// How to use it (each test gets a fresh bench: a temporary DOS root holding
// a copy of the generated sample data set, started up as `hospital -L1`
// starts, the animation tables loaded as start-up loads them):
//
//   struct MyTest : SimBench {};
//   TEST_F(MyTest, Something)
//   {
//       start();                                   // level 1 of the set BENCH, one hospital
//       start(BenchLevel::hospitals(2));           // or: a network game of two hospitals,
//       start(BenchLevel::with_level_lines({"#towns[1].StartCash 60000"}));
//                                                  // or level 1 with more settings
//       const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
//                                                  // a room in player 0's building, its
//                                                  // door in the top wall, its required
//                                                  // objects placed, finished and paid
//       post(0, CMD_TAKE_LOAN);                    // into player 0's command record
//       run(50);                                   // 50 frames: clock, game_tick,
//                                                  // process_commands, world_step
//       const std::vector<uint8_t> image = saved_image(); // the regions as a save holds them
//       ASSERT_TRUE(save(3));                      // slot 3: "save/BENCH.h3"
//       ASSERT_TRUE(load(3));                      // at a frame boundary
//   }
//
// Machines (start with BenchLevel::hospitals(n) first; machine k is player k's):
//
//   start_machines(2);
//   run_machines(100, [](int player, int frame) { return CommandRecord{...}; });
//   expect_machines_alike();                       // the synchronised regions byte for
//                                                  // byte, the hospitals but for the
//                                                  // local-only fields
//   machine_state(1, [] { ... });                  // run code in machine 1's state
//
// The program (a headless run of the real `hospital`):
//
//   ASSERT_TRUE(save(3));
//   const fs::path folder = program_folder();     // a copy of the bench's DOS root:
//                                                  // data set, level set BENCH, saves
//   const ProgramRun r = run_program(folder, {"-S", "-G3"}, 200);
//                                                  // 200 frames, -Q -NBENCH -BBENCH added;
//                                                  // r.hash is the state hash it printed
//   run_program(folder, {"-L1"}, 1400, CLOSE_BRIEFING);
//                                                  // with an input script (HOSPITAL_INPUT)
//   run_program(sample_data_folder(), {"-L1"}, 1400, CLOSE_BRIEFING, "FULL");
//                                                  // level 1 of the sample data set itself
//   start_sample(1);                               // and in process
//
// The map (players 1 to 4): player p's parcel p + 1 is a lawn round a walled
// building (BenchLevel::plots_for_sale draws more plots alike, for sale); the building's inside is columns building_left(p) to
// building_left(p) + 23 and rows BUILDING_TOP to BUILDING_TOP + 23, with four
// doorways in the middle of its south wall and the entrances just outside,
// the start cell inside, a helipad on the lawn, and on the level a plant, a
// drinks machine and a radiator inside, which belong to the hospital of their
// parcel. Rooms go in the free inside: room_cell(p, dx, dy) is the cell dx,
// dy from its top-left corner (dx 0..19, dy 0..15).
//
// Staff (BenchLevel::staffed gives the level a hire list from month 0):
//
//   start(BenchLevel::staffed(3, 4, 2, 1));        // 3 nurses, 4 doctors, 2 handymen,
//                                                  // 1 receptionist applying
//   const uint16_t doctor = hire(0, STAFF_DOCTOR, start_cell(0));
//                                                  // the kind's first applicant hired and
//                                                  // put down by commands, one frame each
//   const uint16_t nurse = applicant(STAFF_NURSE); // the kind's first applicant, 0 none
//
// Later simulation parts add to the bench what their tests need (patients,
// events), as helpers here beside these.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/main_loop_state.h"
#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/frontend/new_game.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/session/net_exchanges.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/sim/staff.h"
#include "game/view/world_view.h"
#include "game/world/blueprints.h"
#include "game/world/doors.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/player_calls.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "library/files.h"
#include "net/network.h"
#include "platform/files.h"
#include "tests/shell/level_fixture.h"
#include "tests/shell/machines.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/level_file_writer.h"
#include "tools/datakit/level_settings_writer.h"

// What the bench writes as its level set.
struct BenchLevel {
    int players = 1;                 // hospitals with a building, 1..4
    int plots_for_sale = 0;          // more plots drawn alike, parcels players + 1 on, for sale
    std::vector<std::string> common; // more lines of the set's common settings, BENCH00.sam
    std::vector<std::string> level;  // more lines of level 1's settings, BENCH01.sam

    static BenchLevel hospitals(int n)
    {
        BenchLevel l;
        l.players = n;
        return l;
    }
    static BenchLevel with_level_lines(std::vector<std::string> lines)
    {
        BenchLevel l;
        l.level = std::move(lines);
        return l;
    }
    // A hire list from month 0 with these targets (seed and rates given),
    // and more lines of level 1's settings.
    static BenchLevel staffed(int nurses, int doctors, int handymen, int receptionists,
                              std::vector<std::string> more = {}, int players = 1)
    {
        BenchLevel l;
        l.players = players;
        l.level = {"#staff_levels[0].Month.Nurses.Doctors.Handymen.Receptionists 0 " + std::to_string(nurses) + " " +
                       std::to_string(doctors) + " " + std::to_string(handymen) + " " + std::to_string(receptionists),
                   "#staff_levels[0].ShrkRate.SurgRate.RschRate.ConsRate.JrRate 5 5 5 4 3", "#staff_levels[0].Seed 4242",
                   "#staff_levels[1].Month 500"};
        l.level.insert(l.level.end(), more.begin(), more.end());
        return l;
    }
};

// What a headless run of the program gave.
// An input script for run_program: a level started from the command line
// opens with its briefing box, which holds the game until Space closes it.
constexpr const char* CLOSE_BRIEFING = "2000 press SPACE\n+200 release SPACE\n";

struct ProgramRun {
    int exit_code = -1;
    std::string output;
    std::string hash; // the "state hash: " line's value; empty without one
};

constexpr int ROOM_GP_OFFICE = 7;

struct SimBench : LevelTest {
    static constexpr const char* LEVEL_SET = "BENCH";
    static constexpr const char* PLAYER_NAME = "BENCH";
    static constexpr int BUILDING_TOP = 8;
    static constexpr int BUILDING_SIZE = 24;
    static constexpr int PLANT = 45;
    static constexpr int DRINKS_MACHINE = 7;
    static constexpr int RADIATOR = 44;

    static int plot_left(int p) { return 2 + 31 * p; }
    static int building_left(int p) { return plot_left(p) + 2; }
    static uint16_t cell_at(int x, int y) { return static_cast<uint16_t>(cell_index(x, y)); }
    // The entrances (0..3, side by side outside the doorways of the south
    // wall), the start cell and the helipad of player p.
    static constexpr int ENTRANCES = 4;
    static uint16_t doorway_cell(int p, int i = 0)
    {
        return cell_at(building_left(p) + 10 + i, BUILDING_TOP + BUILDING_SIZE - 1);
    }
    static uint16_t entrance_cell(int p, int i = 0)
    {
        return cell_at(building_left(p) + 10 + i, BUILDING_TOP + BUILDING_SIZE);
    }
    static uint16_t start_cell(int p) { return cell_at(building_left(p) + 11, BUILDING_TOP + 20); }
    static uint16_t helipad(int p) { return cell_at(plot_left(p) + 5, BUILDING_TOP + BUILDING_SIZE + 8); }
    // The objects the level sets out in player p's building.
    static uint16_t plant_cell(int p) { return cell_at(building_left(p) + 1, BUILDING_TOP + 1); }
    static uint16_t drinks_cell(int p) { return cell_at(building_left(p) + 4, BUILDING_TOP); }
    static uint16_t radiator_cell(int p) { return cell_at(building_left(p) + 7, BUILDING_TOP); }
    // A cell of the free inside of player p's building, where rooms go.
    static int room_x(int p, int dx) { return building_left(p) + 2 + dx; }
    static int room_y(int dy) { return BUILDING_TOP + 3 + dy; }
    static uint16_t room_cell(int p, int dx, int dy) { return cell_at(room_x(p, dx), room_y(dy)); }

    std::vector<Machine> machines;
    uint8_t* own_areas[AREA_COUNT] = {};
    std::vector<std::filesystem::path> folders; // program folders, removed at the end

    void SetUp() override
    {
        LevelTest::SetUp();
        for (int i = 0; i < AREA_COUNT; ++i)
            own_areas[i] = memory_areas().areas[i].data;
        // Start again from the data set `makedata all` wrote for the build,
        // as `hospital -L1` starts: the real scripts, animation tables,
        // objects and texts.
        shutdown_game();
        std::filesystem::copy(std::filesystem::path(HOSPITAL_BUILD_DIR) / "data", platform::files().root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(GaDirExists("save"), 1) << "the data set ships its save folder";
        ShellOptions& o = shell_options();
        o.direct_start = 1;
        o.start_at_level = 1;
        o.level_number = 1;
        std::snprintf(o.level_set_name, sizeof o.level_set_name, "%s", LEVEL_SET);
        std::snprintf(player_details().name, sizeof player_details().name, "%s", PLAYER_NAME);
        ASSERT_EQ(init_game(), 0);
        ASSERT_TRUE(view_state().anim_tables_loaded) << "start-up loads the animation tables";
        // The bench steps the simulation without the main loop's screens:
        // the year end's screens, which hold the game paused until the
        // player leaves them, stay shut.
        interface_hooks().enter_awards_screen = [] {};
        for (int i = 0; i < AREA_COUNT; ++i)
            own_areas[i] = memory_areas().areas[i].data;
    }

    void TearDown() override
    {
        for (int i = 0; i < AREA_COUNT; ++i)
            memory_areas().areas[i].data = own_areas[i];
        machines.clear();
        network_seam_reset();
        for (const auto& f : folders)
            std::filesystem::remove_all(f);
        LevelTest::TearDown();
    }

    // The map's source, in the form tools/datakit/level_file_writer.h reads.
    static std::string map_source(int players, int plots_for_sale = 0)
    {
        const int plots = players + plots_for_sale;
        static const char* const LAWN = "klmn";
        static const char* const INSIDE = "KLMN";
        static const char* const DOORWAY = "0123";
        static const char* const ENTRANCE = "4567";
        static const char* const START = "STUV";
        static const char* const HELIPAD = "HIJG";
        static const char* const PLANTS = "pqrs";
        static const char* const DRINKS = "wxyz";
        static const char* const RADIATORS = "tuvo";
        std::string s = "players " + std::to_string(players) + "\nscroll 2 2 125 125\nwalls 82 83\n";
        s += "legend . floor 1 parcel 0 outside\n";
        for (int p = 0; p < plots; ++p) {
            const std::string parcel = " parcel " + std::to_string(p + 1);
            const std::string who = " " + std::to_string(p);
            auto legend = [&s](char c, const std::string& rest) {
                s += std::string("legend ") + c + " " + rest + "\n";
            };
            legend(LAWN[p], "floor 1" + parcel + " outside");
            legend(INSIDE[p], "floor 17" + parcel);
            legend(DOORWAY[p], "floor 17" + parcel + " doorway");
            legend(ENTRANCE[p], "floor 3" + parcel + " outside entrance" + who);
            legend(START[p], "floor 17" + parcel + " start" + who);
            legend(HELIPAD[p], "floor 5" + parcel + " outside helipad" + who);
            legend(PLANTS[p], "floor 17" + parcel + " object " + std::to_string(PLANT) + " 0");
            legend(DRINKS[p], "floor 17" + parcel + " object " + std::to_string(DRINKS_MACHINE) + " 0");
            legend(RADIATORS[p], "floor 17" + parcel + " object " + std::to_string(RADIATOR) + " 0");
        }
        std::vector<std::string> rows(MAP_SIZE, std::string(MAP_SIZE, '.'));
        for (int p = 0; p < plots; ++p) {
            const int left = plot_left(p);
            for (int y = BUILDING_TOP - 4; y < BUILDING_TOP + BUILDING_SIZE + 12; ++y)
                for (int x = left; x < left + 28; ++x)
                    rows[y][x] = LAWN[p];
            for (int y = BUILDING_TOP; y < BUILDING_TOP + BUILDING_SIZE; ++y)
                for (int x = building_left(p); x < building_left(p) + BUILDING_SIZE; ++x)
                    rows[y][x] = INSIDE[p];
            auto put = [&rows](uint16_t cell, char c) { rows[cell_row(cell)][cell_column(cell)] = c; };
            for (int i = 0; i < ENTRANCES; ++i) {
                put(doorway_cell(p, i), DOORWAY[p]);
                put(entrance_cell(p, i), ENTRANCE[p]);
            }
            put(start_cell(p), START[p]);
            put(helipad(p), HELIPAD[p]);
            put(plant_cell(p), PLANTS[p]);
            put(drinks_cell(p), DRINKS[p]);
            put(radiator_cell(p), RADIATORS[p]);
        }
        s += "map\n";
        for (const std::string& row : rows)
            s += row + "\n";
        return s;
    }

    static std::string levels_path(const std::string& name) { return platform::files().host_path("levels/" + name); }

    // The level set BENCH: its common settings, level 1's and 2's, and the
    // map as the level file of both.
    static void write_level_set(const BenchLevel& level)
    {
        std::vector<std::string> common = {"The bench's level set, written by its tests."};
        common.insert(common.end(), level.common.begin(), level.common.end());
        ASSERT_TRUE(datakit::write_level_settings(levels_path("BENCH00.sam"), common));
        std::vector<std::string> first = {"Level 1 of the bench."};
        first.insert(first.end(), level.level.begin(), level.level.end());
        ASSERT_TRUE(datakit::write_level_settings(levels_path("BENCH01.sam"), first));
        ASSERT_TRUE(datakit::write_level_settings(levels_path("BENCH02.sam"), {"Level 2 of the bench."}));
        LevelMap map{};
        std::string error;
        ASSERT_TRUE(datakit::parse_level_source(map_source(level.players, level.plots_for_sale), map, &error)) << error;
        for (int n : {1, 2})
            ASSERT_TRUE(datakit::write_level_file(levels_path("level.l" + std::to_string(n)), map));
    }

    // A network game of `players` machines seen from `local`.
    static void go_network(int players, int local)
    {
        player_state().player_count = static_cast<uint8_t>(players);
        SessionState& s = session_state();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            s.players[p].active = p < players ? 1 : 0;
        s.host_index = 0;
        player_state().local_player = local;
    }

    // Writes the level set and starts its level through start_level, as a
    // game started with -L starts: a single-player game for one hospital, a
    // network game of that many players (this machine player 0) for more.
    void start(const BenchLevel& level = {}, int number = 1)
    {
        write_level_set(level);
        if (level.players > 1)
            go_network(level.players, 0);
        testing::internal::CaptureStdout();
        const bool loaded = start_level(number, true);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << out;
        main_loop_state().mode = MODE_GAME;
        game_clock().paused = 0;
        count_clocks_from_now();
    }

    // Starts level `number` of the sample data set itself (set FULL, with
    // the map and settings the data kit wrote) through start_level, as -L
    // starts it. Call it before any start() of the bench's own set, which
    // writes its maps over the sample's levels 1 and 2.
    void start_sample(int number)
    {
        ShellOptions& o = shell_options();
        std::snprintf(o.level_set_name, sizeof o.level_set_name, "%s", "FULL");
        testing::internal::CaptureStdout();
        const bool loaded = start_level(number, true);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << out;
        main_loop_state().mode = MODE_GAME;
        game_clock().paused = 0;
        count_clocks_from_now();
    }

    // The level's rival hospitals taken out again (their records no
    // player's, closed), for a test of the local hospital's patients alone.
    static void without_rivals()
    {
        for (int p = 0; p < MAX_PLAYERS; ++p)
            if (Rodadezi* h = rodadezi_record(p); h && h->player_type == 2) {
                h->player_type = 0;
                h->open = 0;
            }
    }

    // Player p's command record, as the interface fills it.
    static void post(int p, uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0)
    {
        CommandRecord& r = command_state().records[p];
        r.code = code;
        r.arg1 = a1;
        r.arg2 = a2;
    }

    // One frame of a simulating mode, as the main loop runs it: the frame's
    // 40 ms of the clock, the game clock's tick, the commands of the frame,
    // the world's step.
    void frame()
    {
        clock->advance_ms(FRAME_MS);
        frame_tick();
        process_commands();
        world_step();
    }
    void run(int frames)
    {
        for (int f = 0; f < frames; ++f)
            frame();
    }

    // Player p's first call of the kind, none when it has none.
    static const PlayerCall* first_call(int kind, int p = 0)
    {
        for (int i = 1; i < PLAYER_CALLS; ++i)
            if (const PlayerCall* c = player_call(i); c && c->kind == kind && c->player == p)
                return c;
        return nullptr;
    }
    // The sequence number of player p's newest call of the kind, 0 none.
    static uint16_t newest_call(int kind, int p = 0)
    {
        uint16_t newest = 0;
        for (int i = 1; i < PLAYER_CALLS; ++i)
            if (const PlayerCall* c = player_call(i); c && c->kind == kind && c->player == p && c->sequence > newest)
                newest = c->sequence;
        return newest;
    }
    // Player 0's call icon clicked, which opens its fax, and the fax answered.
    void answer_call(const PlayerCall& call, int choice)
    {
        const uint16_t argument = call.argument;
        post(0, CMD_PLAYER_CALL, call.kind, call.sequence);
        frame();
        post(0, CMD_FAX_REPLY, static_cast<uint16_t>(choice), argument);
        frame();
        main_loop_state().mode = MODE_GAME;
    }

    // A room of the kind over columns room_x(p, dx1)..room_x(p, dx2) and
    // rows room_y(dy1)..room_y(dy2), its door in the top wall, built as the
    // building commands build it, its required objects placed where they
    // fit, finished and paid for.
    static uint16_t build_room(int p, int kind, int dx1, int dy1, int dx2, int dy2)
    {
        start_blueprint(p, kind);
        const uint16_t room = allocate_room(p, kind);
        EXPECT_NE(room, 0);
        drag_blueprint(p, 1, room_cell(p, dx1, dy1));
        drag_blueprint(p, 1, room_cell(p, dx2, dy2));
        drag_blueprint(p, 0, room_cell(p, dx2, dy2));
        EXPECT_EQ(confirm_blueprint(p), 1);
        find_blueprint_door_position(cell_at(room_x(p, dx1 + 1), room_y(dy1) - 3), p);
        EXPECT_EQ(place_blueprint_door(p, 0), DOOR_PLACED);
        build_room_from_blueprint(p);
        const RoomType* type = room_type(kind);
        for (int i = 0; type && i < type->required_count; ++i)
            EXPECT_NE(place_in_room(room, type->required[i], p), 0) << "object kind " << int(type->required[i]);
        finish_room_build(p);
        EXPECT_EQ(room_record(room)->state, ROOM_READY);
        return room;
    }

    // An object of the kind placed in the room where it first fits; 0 when
    // it fits nowhere.
    static uint16_t place_in_room(uint16_t room, int kind, int p)
    {
        const Room* r = room_record(room);
        const int left = cell_column(r->top_left_cell);
        const int top = cell_row(r->top_left_cell);
        for (int y = top; y < top + r->height; ++y)
            for (int x = left; x < left + r->width; ++x)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(cell_at(x, y), kind, o, p))
                        return place_object(cell_at(x, y), kind, o, p);
        return 0;
    }

    // The first applicant of the kind on the hire list, 0 none.
    static uint16_t applicant(int kind)
    {
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t && t->kind == THING_STAFF && t->sub_kind == kind && t->owner == HIRE_LIST_OWNER &&
                t->state == STAFF_STATE_ON_HIRE_LIST)
                return static_cast<uint16_t>(i);
        }
        return 0;
    }
    // The kind's first applicant hired by player p and put down on the
    // cell, as the hire window and the pointer post it: one frame each.
    uint16_t hire(int p, int kind, uint16_t cell)
    {
        const uint16_t staff = applicant(kind);
        EXPECT_NE(staff, 0) << "no applicant of kind " << kind;
        post(p, CMD_HIRE_STAFF, static_cast<uint16_t>(kind), staff);
        frame();
        post(p, CMD_DROP_PERSON, cell, staff);
        frame();
        return staff;
    }

    // The bytes a saved game would hold now.
    static std::vector<uint8_t> saved_image()
    {
        std::vector<uint8_t> image(SAVED_GAME_SIZE);
        EXPECT_TRUE(fill_save_regions());
        copy_regions_to_image(image.data());
        return image;
    }
    static bool save(int slot) { return save_game(slot, SAVE_FILE); }
    static bool load(int slot) { return load_game(slot, SAVE_FILE); }
    static std::string save_file(int slot)
    {
        char path[256];
        EXPECT_TRUE(save_file_path(slot, path, sizeof path));
        return path;
    }
    static std::vector<uint8_t> saved_file(int slot)
    {
        const auto bytes = datakit::read_binary_file(platform::files().host_path(save_file(slot)));
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    static void write_saved_file(int slot, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(datakit::write_binary_file(platform::files().host_path(save_file(slot)), bytes));
    }
    // Where region `row` of a saved game holds the byte at `offset` of it.
    static size_t in_region(int row, size_t offset) { return save_row_offset(row) + offset; }

    // Machines: the running state taken as `count` machines, machine k
    // player k's, fed one composite of records by the network library's
    // exchange.
    static inline CommandRecord bus[MAX_PLAYERS];

    void start_machines(int count)
    {
        network_seam().exchange = [](void* buffer, int size, const void* own) {
            auto* records = static_cast<uint8_t*>(buffer);
            if (size == sizeof(CommandRecord)) {
                std::memcpy(buffer, bus, sizeof bus);
            } else if (size == sizeof(StatisticsRecord)) {
                // Machines in one process cannot wait for each other's year
                // end: each player's statistics as this machine holds them,
                // which lock-step keeps alike but for the local fields.
                for (int p = 0; p < MAX_PLAYERS; ++p) {
                    const StatisticsRecord s = statistics_of(p);
                    std::memcpy(records + p * size, &s, sizeof s);
                }
            } else {
                std::memmove(records + local_player() * size, own, static_cast<size_t>(size));
            }
        };
        machines.assign(static_cast<size_t>(count), Machine{});
        for (int k = 0; k < count; ++k) {
            player_state().local_player = k;
            machines[static_cast<size_t>(k)].take();
        }
    }
    // Runs code in machine k's state and keeps what it changed.
    void machine_state(int k, const std::function<void()>& what)
    {
        Machine& m = machines[static_cast<size_t>(k)];
        m.load();
        what();
        m.save();
    }
    // One frame on every machine: each ticks and writes its player's
    // command (script(player, frame)); the exchange hands every machine the
    // composite; each executes it and steps its world. `before_commands`
    // runs on each machine before its commands, as the view's pointer tests
    // run before the frame's command processing.
    template <typename Script>
    void frame_machines(int f, Script script, const std::function<void(int)>& before_commands = {})
    {
        const int count = static_cast<int>(machines.size());
        std::memset(bus, 0, sizeof bus);
        for (int k = 0; k < count; ++k)
            machine_state(k, [&] {
                clock->advance_ms(FRAME_MS);
                MainLoopState& m = main_loop_state();
                m.sim_flag = mode_simulates(m.mode);
                if (m.sim_flag)
                    game_tick();
                local_command() = script(k, f);
                local_command().sync = compute_sync_value();
                bus[k] = local_command();
            });
        for (int k = 0; k < count; ++k)
            machine_state(k, [&] {
                if (before_commands)
                    before_commands(k);
                process_commands();
                world_step();
            });
    }
    template <typename Script>
    void run_machines(int frames, Script script, const std::function<void(int)>& before_commands = {})
    {
        for (int f = 0; f < frames; ++f)
            frame_machines(f, script, before_commands);
    }

    // Machine k's saved regions, as a save would write them.
    std::vector<uint8_t> machine_image(int k)
    {
        std::vector<uint8_t> image;
        machine_state(k, [&] { image = saved_image(); });
        return image;
    }
    // The synchronised regions byte for byte, the hospital records alike
    // but for the fields only the local machine writes.
    void expect_machines_alike()
    {
        // The calls' control-panel bytes are each machine's own, and so is
        // what its saves carry in the hospital records' spare bytes (its
        // own census sums among them).
        const auto shared_image = [this](int k) {
            std::vector<uint8_t> image = machine_image(k);
            clear_call_panel_bytes(image.data() + save_row_offset(ROW_PLAYERCALL), SAVE_ROW_LENGTH[ROW_PLAYERCALL]);
            const std::vector<uint8_t> no_list(RODADEZI_SPARE_BYTES * MAX_PLAYERS, 0);
            scatter_spare_bytes(image.data() + save_row_offset(ROW_RODADEZI), MAX_PLAYERS, no_list.data());
            return image;
        };
        const std::vector<uint8_t> first = shared_image(0);
        for (size_t k = 1; k < machines.size(); ++k) {
            const std::vector<uint8_t> other = shared_image(static_cast<int>(k));
            for (int row = 0; row < SAVE_ROW_COUNT; ++row) {
                if (!is_synchronised_region(row))
                    continue;
                EXPECT_TRUE(std::equal(first.begin() + save_row_offset(row),
                                       first.begin() + save_row_offset(row) + SAVE_ROW_LENGTH[row],
                                       other.begin() + save_row_offset(row)))
                    << "machine " << k << " region " << row;
            }
            for (int p = 0; p < MAX_PLAYERS; ++p) {
                Rodadezi a;
                Rodadezi b;
                const size_t at = in_region(ROW_RODADEZI, sizeof(Rodadezi) * static_cast<size_t>(p));
                std::memcpy(&a, first.data() + at, sizeof a);
                std::memcpy(&b, other.data() + at, sizeof b);
                EXPECT_TRUE(shared_fields_equal(a, b)) << "machine " << k << " hospital " << p;
            }
        }
    }

    // Saves the world in `slot` and runs `frames` on; loads the slot and
    // runs them again: both ends must be one saved image. Then the program,
    // started headless from that slot twice, must reach one state hash.
    void expect_save_plays_alike(int slot, int frames)
    {
        ASSERT_TRUE(save(slot));
        run(frames);
        const std::vector<uint8_t> straight = saved_image();
        ASSERT_TRUE(load(slot));
        run(frames);
        EXPECT_EQ(saved_image(), straight);

        const auto folder = program_folder();
        const std::vector<std::string> args = {"-S", "-G" + std::to_string(slot)};
        const ProgramRun a = run_program(folder, args, 300);
        const ProgramRun b = run_program(folder, args, 300);
        ASSERT_FALSE(a.hash.empty()) << a.output;
        EXPECT_EQ(a.hash, b.hash);
    }

    // The program: a copy of the bench's DOS root (the data set, the level
    // set, the save folder with its games and the player's details), and a
    // headless run of `hospital` in it.
    std::filesystem::path program_folder() { return copied_folder(platform::files().root()); }
    // `environment` holds more settings for the run ("NAME=value ...").
    static ProgramRun run_program(const std::filesystem::path& folder, const std::vector<std::string>& args, int frames,
                                  const std::string& input = "", const std::string& level_set = LEVEL_SET,
                                  const std::string& environment = "")
    {
        if (!input.empty()) {
            std::FILE* script = std::fopen((folder / "input.txt").c_str(), "w");
            const bool written = script && std::fputs(input.c_str(), script) >= 0;
            if (!script || std::fclose(script) != 0 || !written)
                return ProgramRun{};
        }
        std::string command = "cd '" + folder.string() + "' && HOSPITAL_HEADLESS=1 HOSPITAL_STATE_HASH=1 " +
                              (input.empty() ? "" : "HOSPITAL_INPUT=input.txt ") +
                              (environment.empty() ? "" : environment + " ") + "HOSPITAL_FRAMES=" + std::to_string(frames) +
                              " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + HOSPITAL_BUILD_DIR +
                              "/hospital' -Q -N" + PLAYER_NAME + " -B" + level_set;
        for (const std::string& a : args)
            command += " " + a;
        command += " 2>&1";
        ProgramRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return run;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            run.output += buffer;
        const int status = ::pclose(pipe);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const std::string key = "state hash: ";
        if (const size_t at = run.output.rfind(key); at != std::string::npos)
            run.hash = run.output.substr(at + key.size(), 8);
        return run;
    }
    // A copy of the sample data set as the build made it, for a run of
    // its own levels (level set "FULL").
    std::filesystem::path sample_data_folder()
    {
        return copied_folder(std::filesystem::path(HOSPITAL_BUILD_DIR) / "data");
    }
    // A fresh folder of the test's own holding a copy of `from`, removed
    // with the bench.
    std::filesystem::path copied_folder(const std::filesystem::path& from)
    {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        const std::filesystem::path to =
            std::filesystem::temp_directory_path() /
            ("bench-" + std::to_string(::getpid()) + "-" + std::to_string(folders.size()) + "-" + test);
        std::filesystem::remove_all(to);
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
        folders.push_back(to);
        return to;
    }
    static std::vector<uint8_t> program_file(const std::filesystem::path& folder, const std::string& name)
    {
        const auto bytes = datakit::read_binary_file((folder / name).string());
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    // The last frame a run showed, as HOSPITAL_FRAME_DUMP wrote it (an
    // 8-bit BMP): its size and its colour numbers, rows from the top.
    struct ProgramPicture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
        uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    };
    static ProgramPicture program_picture(const std::filesystem::path& folder, const std::string& name)
    {
        const std::vector<uint8_t> bmp = program_file(folder, name);
        ProgramPicture p;
        if (bmp.size() < 54)
            return p;
        const auto word = [&](size_t at) {
            return static_cast<int32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | uint32_t{bmp[at + 3]} << 24);
        };
        const size_t data = static_cast<size_t>(word(10));
        const int width = word(18), height = word(22);
        if (width <= 0 || height == 0)
            return p;
        const int rows = height < 0 ? -height : height;
        const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
        if (data + stride * static_cast<size_t>(rows) > bmp.size())
            return p;
        p.width = width;
        p.height = rows;
        for (int y = 0; y < rows; ++y) {
            const size_t row = data + stride * static_cast<size_t>(height < 0 ? y : rows - 1 - y);
            p.pixels.insert(p.pixels.end(), bmp.begin() + static_cast<ptrdiff_t>(row),
                            bmp.begin() + static_cast<ptrdiff_t>(row) + width);
        }
        return p;
    }
};
