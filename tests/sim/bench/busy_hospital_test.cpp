// A busy hospital, measured: the bench's level with three GP's offices and
// two reception desks built and staffed, and a crowd of patients let in at
// the entrances, run frame by frame through the real path. It prints the
// ticks a second of CPU and the share of each part of a frame (the game
// clock's tick, the commands, the world step that moves every person and
// object); the figures go in the log, not in an assertion, since the machines
// that run the tests are shared. What it checks is that the hospital it
// measures is the busy one it means to be, and that a second run of it ends
// in the same state.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/core/command_codes.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/shell/main_loop.h"
#include "game/sim/arrivals.h"
#include "game/sim/patients.h"
#include "game/sim/saved_words.h"
#include "game/sim/staff.h"
#include "game/view/projection.h"
#include "game/view/world_view.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int CROWD = 280;      // patients let in
constexpr int WARM_UP = 200;    // frames before the measured ones
constexpr int MEASURED = 600;   // frames measured
constexpr int FURNISHED = 200;  // objects in the hospital once it is furnished
constexpr int FIRE_EXTINGUISHER = 43;

double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of one copy of `bytes` bytes: the reference the figures
// are given beside.
double copy_seconds(size_t bytes)
{
    constexpr int COPIES = 2000;
    std::vector<uint8_t> from(bytes, 1), to(from.size());
    const double start = thread_seconds();
    for (int i = 0; i < COPIES; ++i) {
        from[static_cast<size_t>(i) % from.size()] = static_cast<uint8_t>(i);
        std::memcpy(to.data(), from.data(), from.size());
        asm volatile("" : : "r"(to.data()) : "memory");
    }
    return (thread_seconds() - start) / COPIES;
}

// CPU seconds of one copy of the map area (the 128 x 128 cells).
double map_copy_seconds() { return copy_seconds(sizeof(MapCell) * MAP_CELLS); }

struct Count {
    int patients = 0;
    int staff = 0;
    int objects = 0;
};

Count count_things()
{
    Count c;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t || t->owner == HIRE_LIST_OWNER)
            continue;
        c.patients += t->kind == THING_PATIENT;
        c.staff += t->kind == THING_STAFF;
        c.objects += t->kind == THING_OBJECT;
    }
    return c;
}

struct BusyHospital : SimBench {
    static BenchLevel level()
    {
        // Patients keep coming and are slow to give up.
        BenchLevel l = BenchLevel::staffed(4, 6, 3, 3, {"#popn[0].Month.Change 0 30"});
        l.common = {"#gbv.AllocDelay 0", "#gbv.AllocRand 1", "#gbv.LeaveMax 20000"};
        return l;
    }

    static uint16_t place_desk(int dx, int dy)
    {
        for (int y = dy; y < dy + 4; ++y)
            for (int x = dx; x < dx + 6; ++x)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(room_cell(0, x, y), OBJECT_RECEPTION_DESK, o, 0))
                        return place_object(room_cell(0, x, y), OBJECT_RECEPTION_DESK, o, 0);
        return 0;
    }

    // Sets out the furniture of a busy hospital's corridors and waiting
    // areas (benches, plants, radiators, fire extinguishers, drinks
    // machines) over the free floor until the hospital holds `wanted`
    // objects: on every other row, leaving every third column free to walk
    // through, in the first orientation the placement takes, and only where
    // it keeps every door in reach.
    static void furnish(int wanted)
    {
        static const int KINDS[] = {OBJECT_BENCH, PLANT, RADIATOR, FIRE_EXTINGUISHER, OBJECT_BENCH, DRINKS_MACHINE};
        int objects = count_things().objects;
        int next = 0;
        for (int y = BUILDING_TOP; y < BUILDING_TOP + BUILDING_SIZE && objects < wanted; y += 2)
            for (int x = building_left(0); x < building_left(0) + BUILDING_SIZE && objects < wanted; ++x)
                for (int k = 0; k < 6 && x % 3 != 2; ++k) {
                    const int kind = KINDS[(next + k) % 6];
                    bool placed = false;
                    for (int o = 0; o < 4 && !placed; ++o)
                        placed = can_place_object(cell_at(x, y), kind, o, 0) && place_object(cell_at(x, y), kind, o, 0);
                    if (placed) {
                        ++objects;
                        next = (next + k + 1) % 6;
                        break;
                    }
                }
    }

    // The saved image of the run as two runs must leave it: the insurers'
    // words are the level's own reading (as the duty bench's two runs leave
    // them out), and the call panel's bytes are each machine's own.
    static std::vector<uint8_t> comparable_image()
    {
        std::vector<uint8_t> image = saved_image();
        std::memset(&image[in_region(ROW_INTERACTION, offsetof(InteractionWords, insurers))], 0, sizeof(LevelInsurers));
        clear_call_panel_bytes(&image[save_row_offset(ROW_PLAYERCALL)], SAVE_ROW_LENGTH[ROW_PLAYERCALL]);
        return image;
    }

    // Builds and staffs the hospital and lets the crowd in.
    void open_hospital()
    {
        start(level());
        without_rivals();
        for (int i = 0; i < 3; ++i) {
            build_room(0, ROOM_GP_OFFICE, i * 5, 0, i * 5 + 3, 3);
            hire(0, STAFF_DOCTOR, room_cell(0, i * 5 + 1, 1));
        }
        for (int dx : {2, 12}) {
            const uint16_t desk = place_desk(dx, 9);
            ASSERT_NE(desk, 0);
            hire(0, STAFF_RECEPTIONIST, thing_record(desk)->object.use_cells[USE_STAFF]);
        }
        for (int i = 0; i < 3; ++i)
            hire(0, STAFF_HANDYMAN, room_cell(0, 6 + i, 14));
        for (int i = 0; i < 4; ++i)
            hire(0, STAFF_NURSE, room_cell(0, 8 + i, 15));
        furnish(FURNISHED);
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
        // Ten at a time at the entrances, as a crowd arrives.
        for (int made = 0; made < CROWD;) {
            for (int i = 0; i < 10 && made < CROWD; ++i, ++made)
            {
                const uint16_t patient = create_patient(entrance_cell(0, made % ENTRANCES), 1 + made % 3, 0);
                ASSERT_NE(patient, 0);
                send_patient_to_reception(patient);
            }
            frame();
        }
    }
};

TEST_F(BusyHospital, TicksPerSecondAndWhereTheTimeGoes)
{
    open_hospital();
    run(WARM_UP);
    const Count busy = count_things();
    EXPECT_GE(busy.patients, CROWD) << "the crowd is in";
    EXPECT_EQ(busy.staff, 12) << "three doctors, two receptionists, three handymen, four nurses";
    EXPECT_GE(busy.objects, FURNISHED * 9 / 10) << "the hospital is furnished";

    std::vector<uint16_t> cells_before(MAX_THINGS);
    for (int i = 1; i < MAX_THINGS; ++i)
        if (const Thing* t = thing_record(i))
            cells_before[static_cast<size_t>(i)] = static_cast<uint16_t>(thing_cell(*t));
    double tick_s = 0, commands_s = 0, world_s = 0;
    const uint32_t ticks_before = game_clock().tick;
    for (int f = 0; f < MEASURED; ++f) {
        // The bench's frame, timed part by part.
        clock->advance_ms(FRAME_MS);
        MainLoopState& m = main_loop_state();
        m.sim_flag = mode_simulates(m.mode);
        const double t0 = thread_seconds();
        if (m.sim_flag)
            game_tick();
        const double t1 = thread_seconds();
        process_commands();
        const double t2 = thread_seconds();
        world_step();
        const double t3 = thread_seconds();
        tick_s += t1 - t0;
        commands_s += t2 - t1;
        world_s += t3 - t2;
    }
    const uint32_t ticks = game_clock().tick - ticks_before;
    const double total = tick_s + commands_s + world_s;
    ASSERT_GT(ticks, 0u);
    int moved = 0;
    for (int i = 1; i < MAX_THINGS; ++i)
        if (const Thing* t = thing_record(i); t && t->kind == THING_PATIENT)
            moved += thing_cell(*t) != cells_before[static_cast<size_t>(i)];
    std::printf("  %d patients moved\n", moved);
    std::printf("busy hospital: %d patients, %d staff, %d objects; %u ticks in %.3f s of CPU: %.0f ticks/s\n",
                busy.patients, busy.staff, busy.objects, ticks, total, ticks / total);
    std::printf("  game tick %.1f%%, commands %.1f%%, world step %.1f%%\n", 100 * tick_s / total,
                100 * commands_s / total, 100 * world_s / total);
    // The reference, measured now: copies of the map area, which a busy
    // machine slows about as much as the run.
    const double copy_s = map_copy_seconds();
    std::printf("  reference: one copy of the map area %.2f us; a tick costs %.2f copies\n", copy_s * 1e6,
                total / ticks / copy_s);
    // Where the run ended: a change that only makes the game faster leaves
    // it as it was.
    const std::vector<uint8_t> image = comparable_image();
    uint32_t hash = 2166136261u;
    for (uint8_t byte : image)
        hash = (hash ^ byte) * 16777619u;
    std::printf("  state hash %08x\n", hash);
}

// CPU seconds of one copy of a 640 x 480 frame.
double frame_copy_seconds() { return copy_seconds(640 * 480); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The frames the program runs with the busy hospital on the screen: the
// main view over the crowd in the corridors and the offices, each frame the
// whole main loop's (the tick, the drawing of the view, the panel and the
// windows, the frame's copy to the screen, the world's step). It prints the
// median frame's CPU time and the same in copies of a 640 x 480 frame
// measured in the same run, running and paused; what it checks is that the
// view is the busy one it means to be.
TEST_F(BusyHospital, AFrameOfTheBusyView)
{
    constexpr int FRAMES = 300;
    open_hospital();
    run(WARM_UP);
    centre_view_on_tile(0, room_x(0, 10), room_y(9));
    MainLoopState& m = main_loop_state();
    m.mode = MODE_GAME;
    const double copy_s = frame_copy_seconds();
    for (const bool paused : {false, true}) {
        game_clock().paused = paused ? 1 : 0;
        for (int f = 0; f < 25; ++f)
            ASSERT_TRUE(run_frame());
        int people_drawn = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t && t->kind == THING_PATIENT) {
                const ScreenPoint p = tile_to_view_pixel(0, t->x >> 8, t->y >> 8);
                people_drawn += p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 432;
            }
        if (!paused) {
            EXPECT_GT(people_drawn, 100) << "the view shows the crowd";
        }
        std::vector<double> frames;
        for (int f = 0; f < FRAMES; ++f) {
            const double t0 = thread_seconds();
            ASSERT_TRUE(run_frame());
            frames.push_back(thread_seconds() - t0);
        }
        const double frame_s = median(frames);
        std::printf("busy view%s: %d patients on the screen; median frame %.1f us of CPU, %.1f copies of a frame\n",
                    paused ? ", paused" : "", people_drawn, frame_s * 1e6, frame_s / copy_s);
    }
    std::printf("  reference: one copy of a 640 x 480 frame %.2f us\n", copy_s * 1e6);
    game_clock().paused = 0;
}

TEST_F(BusyHospital, TwoRunsEndAlike)
{
    std::vector<uint8_t> images[2];
    for (std::vector<uint8_t>& image : images) {
        open_hospital();
        run(WARM_UP);
        image = comparable_image();
    }
    EXPECT_TRUE(images[0] == images[1]);
}

} // namespace
