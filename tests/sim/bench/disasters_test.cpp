// Earthquakes, explosions and the hospitals' incidents in a bench hospital:
// the quake's schedule and phases and its wear on machines, a machine's
// explosion with its debris, blast, dead and queue, the heating and vomit
// incidents, and a save and load in the middle of each.
#include <cstring>
#include <set>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/sim/arrivals.h"
#include "game/sim/awards.h"
#include "game/sim/death.h"
#include "game/sim/disasters.h"
#include "game/sim/events.h"
#include "game/sim/explosions.h"
#include "game/sim/level_tables.h"
#include "game/sim/patient_tables.h"
#include "game/sim/patients.h"
#include "game/sim/rats.h"
#include "game/sim/reputation.h"
#include "game/sim/saved_words.h"
#include "game/sim/sim_state.h"
#include "game/world/cell_markers.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/queues.h"
#include "game/world/staff_calls.h"
#include "game/world/sound_hooks.h"
#include "game/world/tile_tables.h"
#include "tests/packed_value.h"
#include "tests/shell/machines.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int ROOM_MACHINE = 14; // its one required object is machine kind 22
constexpr int MACHINE_KIND = 22;

// Returns one list kept for the whole run, so the lambda installed in start_open can append to it
// without capturing anything; start_open empties it at the start of each test.
std::vector<int>& announcements()
{
    static std::vector<int> list;
    return list;
}

// A SimBench with helpers for the disaster tests: an opened hospital for player 0, finding a
// room's machine, counting records of a kind, placing waiting patients and forcing a quake that
// may begin at once.
struct DisasterBench : SimBench {
    // The order matters: the level starts, rivals go, and the countdown reset is posted and run
    // for one frame before machine kind 22 is made available to player 0's record and the
    // announcement hook is installed.
    void start_open(const BenchLevel& level = {})
    {
        start(level);
        without_rivals();
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
        rodadezi_record(0)->object_kinds[MACHINE_KIND].available = 1;
        announcements().clear();
        // Replaces the announcement hook, so each number queued during the test, such as a
        // quake's, lands in announcements() for later checks.
        sound_hooks().queue_announcement = [](int n) { announcements().push_back(n); };
    }
    // The machine of a room of kind 17.
    static uint16_t machine_of(uint16_t room)
    {
        // Scans from record 1 and returns the first object of MACHINE_KIND whose object.room is
        // the room; 0 stands for none, so record 0 is never looked at.
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing& t = *thing_record(i);
            if (t.kind == THING_OBJECT && t.sub_kind == MACHINE_KIND && t.object.room == room)
                return static_cast<uint16_t>(i);
        }
        return 0;
    }
    // Compares each record's kind from 1 upward; with THING_FREE it counts the free records.
    static int count_things(int kind)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            n += thing_record(i)->kind == kind;
        return n;
    }
    // Makes a patient at the cell with create_patient and sets it to PATIENT_WAIT.
    static uint16_t patient_at(uint16_t cell)
    {
        const uint16_t p = create_patient(cell, 1, 0);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
        // return void.
        EXPECT_NE(p, 0);
        thing_record(p)->state = PATIENT_WAIT;
        return p;
    }
    // A quake that may begin at once, with no row left to schedule after it.
    static void quake_now(int severity)
    {
        // Overwrites the whole state first, so no phase or counter survives from an earlier quake;
        // setting every bit of rows_used leaves schedule_disaster no row to consider once this
        // quake ends.
        DisasterState& d = disaster_state();
        d = DisasterState{};
        d.scheduled = 1;
        d.start_tick = game_clock().tick;
        d.severity = static_cast<uint8_t>(severity);
        d.rows_used = 0xFFFF;
    }
    // Frames until the quake's phase is `phase` again after leaving it, at
    // most `most`; the ticks at which each phase began.
    std::vector<uint32_t> run_quake(int most)
    {
        // Indexed by phase, so phases are taken to lie in 0..4; an entry stays 0 for a phase never
        // entered.
        std::vector<uint32_t> began(5, 0);
        int last = disaster_state().phase;
        for (int f = 0; f < most; ++f) {
            frame();
            const int now = disaster_state().phase;
            if (now != last) {
                began[now] = game_clock().tick;
                // Leaving last unchanged on the way out keeps began[DISASTER_WAITING] as the tick
                // the quake ended.
                if (now == DISASTER_WAITING)
                    break;
                last = now;
            }
        }
        return began;
    }
};

// Predicts the draw game_random makes from a given seed: the main seed is swapped in, drawn from
// and put back, so the simulation's own sequence is left as it was.
uint32_t draw_with_seed(uint32_t seed)
{
    const uint32_t kept = random_state().main_seed;
    random_state().main_seed = seed;
    const uint32_t v = game_random();
    random_state().main_seed = kept;
    return v;
}

TEST_F(DisasterBench, QuakeRowsAreConsideredOnceInOrderAndOnlyOpenWindowsFire)
{
    start_open();
    // Each row is {StartMonth, EndMonth, Severity}; used is the rows_used bit mask after one call.
    struct Case {
        const char* name;
        uint16_t month;
        QuakeRow rows[3];
        int scheduled_row; // -1 none
        uint16_t used;     // rows used afterwards
    };
    // Traces: month 0 with {1,2,5} schedules row 0 and marks only bit 0; {2,2,5} is marked used
    // and skipped, so row 1 is scheduled and the mask is 0x0003; in month 5 the window 1..3 has
    // passed, so row 1, 4..9, fires; in the last case neither row fires and the mask ends with
    // every bit set.
    const Case cases[] = {
        {"an open window", 0, {{1, 2, 5}, {3, 4, 6}, {}}, 0, 0x0001},
        {"start equal to end never fires", 0, {{2, 2, 5}, {3, 4, 6}, {}}, 1, 0x0003},
        {"a passed window is used up", 5, {{1, 3, 5}, {4, 9, 7}, {}}, 1, 0x0003},
        {"nothing qualifies", 5, {{1, 5, 5}, {2, 2, 7}, {}}, -1, 0xFFFF},
    };
    for (const Case& c : cases) {
        // The whole table is cleared, so rows beyond the three set here are empty in every case.
        for (QuakeRow& r : level_tables().quake_control)
            r = QuakeRow{};
        for (int i = 0; i < 3; ++i)
            level_tables().quake_control[i] = c.rows[i];
        sim_state().month_index = c.month;
        // A fresh state each case, so rows_used starts at zero.
        disaster_state() = DisasterState{};
        // Taken just before the call, so draw_with_seed reproduces the schedule's first draw.
        const uint32_t seed = random_state().main_seed;
        schedule_disaster();
        const DisasterState& d = disaster_state();
        EXPECT_EQ(+val(d.rows_used), +c.used) << c.name;
        EXPECT_EQ(+d.scheduled, +c.scheduled_row >= 0 ? 1 : 0) << c.name;
        if (c.scheduled_row < 0)
            continue;
        const QuakeRow& r = c.rows[c.scheduled_row];
        // The window in ticks, at 1500 a month: for {1,2,5} it is 2 * 1500 = 3000, so the start
        // tick is draw % 3000 + 1500, in [1500, 4500).
        const uint32_t window = (uint32_t{r.EndMonth} - r.StartMonth + 1) * 1500;
        EXPECT_EQ(+val(d.start_tick), +draw_with_seed(seed) % window + r.StartMonth * 1500u) << c.name;
        EXPECT_GE(+val(d.start_tick), +r.StartMonth * 1500u) << c.name;
        EXPECT_LT(+val(d.start_tick), +(r.EndMonth + 1u) * 1500u) << c.name;
        EXPECT_EQ(+d.severity, +r.Severity) << c.name;
    }
    // The next call goes on after the rows already considered.
    for (QuakeRow& r : level_tables().quake_control)
        r = QuakeRow{};
    // The first call takes row 0 with severity 5 and marks bit 0; the second starts after it,
    // takes row 1 with severity 6, and the mask becomes 0x0003.
    level_tables().quake_control[0] = {1, 2, 5};
    level_tables().quake_control[1] = {3, 4, 6};
    sim_state().month_index = 0;
    disaster_state() = DisasterState{};
    schedule_disaster();
    schedule_disaster();
    EXPECT_EQ(+disaster_state().severity, 6);
    EXPECT_EQ(+val(disaster_state().rows_used), 0x0003);
}

TEST_F(DisasterBench, AQuakeBeginsOnItsDayRunsItsPhasesAndWearsEachMachineOnce)
{
    start_open();
    const uint16_t room = build_room(0, ROOM_MACHINE, 0, 0, 3, 3);
    const uint16_t machine = machine_of(room);
    ASSERT_NE(machine, 0);
    // A waiting patient, to watch its shake flag during the strong phase.
    const uint16_t shaken = patient_at(start_cell(0));
    // Without a model that can shake, the flag checks below would prove nothing.
    ASSERT_TRUE(model_can(thing_record(shaken)->sub_kind, SHAKES));
    // Taken before the quake, so the wear it adds can be measured.
    const int32_t uses = thing_record(machine)->object.uses;
    // A start tick 30 ticks on: the phase waits for the first day step that
    // reaches it.
    quake_now(5);
    disaster_state().start_tick = game_clock().tick + 30;
    // Rounds up to the next multiple of 50: a start tick of 1030 gives (1030 + 49) / 50 * 50 =
    // 1050.
    const uint32_t first_day = (disaster_state().start_tick + 49) / 50 * 50;
    std::set<int> shake_seen;
    std::vector<uint32_t> began(5, 0);
    int last = DISASTER_WAITING;
    // Bounded at 2000 frames, so a quake that never ends shows up as failed expectations rather
    // than a hang.
    for (int f = 0; f < 2000; ++f) {
        frame();
        const int now = disaster_state().phase;
        // Records the flag on each strong-shaking frame; the set must end as {DIAGNOSIS_SHAKE}
        // alone, so the flag was set on every one of them.
        if (now == DISASTER_STRONG_SHAKING)
            shake_seen.insert(thing_record(shaken)->patient.diagnosis_flags & DIAGNOSIS_SHAKE);
        if (now != last) {
            began[now] = game_clock().tick;
            if (now == DISASTER_WAITING)
                break;
            last = now;
        }
    }
    EXPECT_EQ(began[DISASTER_START], first_day);
    // Light shaking begins exactly one 50-tick day after the start.
    EXPECT_EQ(began[DISASTER_LIGHT_SHAKING], first_day + 50);
    // Strong shaking begins more than 250 and at most 550 ticks after light shaking.
    EXPECT_GT(began[DISASTER_STRONG_SHAKING], began[DISASTER_LIGHT_SHAKING] + 250);
    EXPECT_LE(began[DISASTER_STRONG_SHAKING], began[DISASTER_LIGHT_SHAKING] + 550);
    EXPECT_LT(began[DISASTER_DYING_DOWN] - began[DISASTER_STRONG_SHAKING], STRONG_SHAKING_TICKS)
        << "the shake reached 12 first";
    EXPECT_GT(began[DISASTER_WAITING], began[DISASTER_DYING_DOWN]);
    EXPECT_EQ(+disaster_state().phase, DISASTER_WAITING);
    EXPECT_EQ(shake_seen, std::set<int>{DIAGNOSIS_SHAKE});
    EXPECT_EQ(+thing_record(shaken)->patient.diagnosis_flags & DIAGNOSIS_SHAKE, 0) << "cleared at the end";
    // Wear equals the severity of 5, added once for the whole quake and not once per frame.
    EXPECT_EQ(+val(thing_record(machine)->object.uses), uses + 5);
    // Two announcements, each within the three numbers starting at QUAKE_ANNOUNCEMENT.
    ASSERT_EQ(announcements().size(), 2u);
    for (int n : announcements()) {
        EXPECT_GE(n, QUAKE_ANNOUNCEMENT);
        EXPECT_LT(n, QUAKE_ANNOUNCEMENT + 3);
    }
    // quake_now marked every row used, so nothing is scheduled after the quake.
    EXPECT_EQ(+disaster_state().scheduled, 0) << "no row left";
}

// The sample data set's first level has a quake row of its own: its level
// start schedules the quake within the row's window and with its severity,
// the same way every time.
TEST_F(DisasterBench, TheSampleLevelSchedulesItsQuakeWithinItsWindow)
{
    start_sample(1);
    const QuakeRow row = level_tables().quake_control[0];
    // A row with equal months never fires, so the checks below need StartMonth below EndMonth.
    ASSERT_LT(+row.StartMonth, +row.EndMonth) << "a row that can fire";
    const DisasterState d = disaster_state();
    ASSERT_EQ(+d.scheduled, 1);
    EXPECT_GE(+val(d.start_tick), row.StartMonth * 1500u);
    EXPECT_LT(+val(d.start_tick), (row.EndMonth + 1u) * 1500u);
    EXPECT_EQ(+d.severity, +row.Severity);
    EXPECT_EQ(+d.phase, DISASTER_WAITING);
    // Starting the level again must give the same start tick, so the schedule's draw does not
    // depend on state left over from the first start.
    start_sample(1);
    EXPECT_EQ(+val(disaster_state().start_tick), +val(d.start_tick));
}

TEST_F(DisasterBench, TheQuakeSparesTheRoomItsOwnerIsRebuilding)
{
    start_open();
    const uint16_t room = build_room(0, ROOM_MACHINE, 0, 0, 3, 3);
    const uint16_t machine = machine_of(room);
    ASSERT_NE(machine, 0);
    for (bool editing : {false, true}) {
        // With player 0 rebuilding this room, the quake skips its machine; otherwise the machine
        // takes wear equal to the severity, 7.
        set_blueprint_room(0, editing ? room : 0);
        // Zeroed first, so the expected use count equals the severity.
        thing_record(machine)->object.uses = 0;
        disaster_state().severity = 7;
        damage_all_objects();
        EXPECT_EQ(+val(thing_record(machine)->object.uses), editing ? 0 : 7) << editing;
    }
    // Cleared afterwards, so no blueprint room is left behind.
    set_blueprint_room(0, 0);
}

TEST_F(DisasterBench, AMachineExplodesKillingItsRoomAndSendingItsQueueBack)
{
    start_open(BenchLevel::staffed(0, 2, 0, 0));
    const uint16_t room = build_room(0, ROOM_MACHINE, 0, 0, 3, 3);
    const uint16_t machine = machine_of(room);
    ASSERT_NE(machine, 0);
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    enter_room(room, doctor);
    std::vector<uint16_t> inside;
    // Two patients inside the room, who must all die in the blast.
    for (int i = 0; i < 2; ++i) {
        inside.push_back(patient_at(room_cell(0, 2, 1 + i)));
        enter_room(room, inside.back());
    }
    Rodadezi& h = *rodadezi_record(0);
    // The two queued patients differ only in step; entries 1 and 20 are set treatable and not
    // treatable. After the blast the one at step 20 is sent to STEP_GP_OFFICE, while the one at
    // step 1 keeps its step, and both leave the queue.
    h.diseases[1].treatable = 1;
    h.diseases[20].treatable = 0;
    const uint16_t keeps = patient_at(room_cell(0, 1, 5));
    const uint16_t back = patient_at(room_cell(0, 2, 5));
    thing_record(back)->patient.step = 20;
    thing_record(keeps)->patient.step = 1;
    join_queue_back(keeps, room);
    join_queue_back(back, room);
    // keeps joined first, so it heads the queue.
    ASSERT_EQ(+room_record(room)->queue_head, keeps);

    const int32_t balance = h.balance;
    const int exploded = h.machines_exploded;
    // Zeroed, so exactly one explosion is expected in the statistics.
    awards_state().statistics.machine_exploded = 0;
    // Read before the blast, because the machine's record is freed by it.
    const int machine_cell = thing_cell(*thing_record(machine));
    const int facing = thing_record(machine)->facing;
    explode_machine(machine);

    const Room& r = *room_record(room);
    EXPECT_EQ(+r.kind, ROOM_WRECK);
    EXPECT_EQ(+r.state, ROOM_WRECK_STATE);
    // The doctor's record is freed by the explosion itself, with no wage booked to the balance.
    EXPECT_EQ(+thing_record(doctor)->kind, THING_FREE) << "removed at once";
    EXPECT_EQ(+val(h.balance), balance) << "no wage booked";
    for (uint16_t p : inside)
        EXPECT_TRUE(thing_record(p)->patient.outcome_flags & OUTCOME_DIED);
    EXPECT_EQ(+val(h.machines_exploded), exploded + 1);
    EXPECT_EQ(+awards_state().statistics.machine_exploded, 1);
    EXPECT_EQ(+val(r.queue_head), 0);
    EXPECT_EQ(+thing_record(back)->patient.step, STEP_GP_OFFICE);
    EXPECT_EQ(+thing_record(keeps)->patient.step, 1);
    EXPECT_EQ(+val(thing_record(keeps)->patient.queue_room), 0);
    EXPECT_EQ(+thing_record(machine)->kind, THING_FREE) << "the blast took the machine";
    // The remains marker is offset by the machine's facing.
    EXPECT_EQ(get_cell_marker(machine_cell), MARKER_MACHINE_REMAINS + facing) << "its remains lie where it stood";
    const int particles = count_things(THING_DEBRIS);
    EXPECT_GT(particles, 0);
    EXPECT_LE(particles, DEBRIS_MOST);

    // Every particle stays above the floor and inside the room until it goes.
    const int left = cell_column(r.top_left_cell);
    const int top = cell_row(r.top_left_cell);
    // Checks every frame until the debris is gone; the check after the loop requires that to
    // happen within 200 frames.
    for (int f = 0; f < 200 && count_things(THING_DEBRIS) > 0; ++f) {
        frame();
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing& t = *thing_record(i);
            if (t.kind != THING_DEBRIS)
                continue;
            EXPECT_GE(+val(t.debris.height), 0);
            EXPECT_GE(+t.x >> 8, left);
            EXPECT_LT(+t.x >> 8, +left + r.width - 1);
            EXPECT_GE(+t.y >> 8, top);
            EXPECT_LT(+t.y >> 8, +top + r.height - 1);
        }
    }
    EXPECT_EQ(count_things(THING_DEBRIS), 0);

    // An empty room's explosion: the overall reputation sum falls by 10 %
    // of the count (the deaths above moved it too).
    const uint16_t second = build_room(0, ROOM_MACHINE, 6, 0, 9, 3);
    const int32_t sum = h.reputation_sum;
    const int32_t count = h.reputation_count;
    explode_machine(machine_of(second));
    // Integer division: a count of 57 lowers the sum by 570 / 100 = 5.
    EXPECT_EQ(+val(h.reputation_sum), sum - count * 10 / 100);
    EXPECT_EQ(+val(h.machines_exploded), exploded + 2);
}

TEST_F(DisasterBench, DebrisTakesOnlyTheRecordsBeyondTheFiftyKept)
{
    start_open();
    const uint16_t cell = start_cell(0);
    for (int free_beyond : {0, 10, 40, 500}) {
        // Debris left from the previous case is deleted first.
        for (int i = 1; i < MAX_THINGS; ++i)
            if (thing_record(i)->kind == THING_DEBRIS)
                delete_thing(i);
        // Fill the table with effects until `free_beyond` records are free
        // below the last 50.
        std::vector<uint16_t> fillers;
        int free_count = 0;
        // Counts only the free records below the reserved top RESERVE_PATIENT records, which
        // debris must never take.
        for (int i = 1; i < MAX_THINGS - RESERVE_PATIENT; ++i)
            free_count += thing_record(i)->kind == THING_FREE;
        // Free records are turned into THING_EFFECT by their kind alone until free_beyond of them
        // remain below the reserve; the loop afterwards frees them again, so each case starts from
        // the same table.
        for (int i = 1; i < MAX_THINGS - RESERVE_PATIENT && free_count > free_beyond; ++i)
            if (thing_record(i)->kind == THING_FREE) {
                thing_record(i)->kind = THING_EFFECT;
                fillers.push_back(static_cast<uint16_t>(i));
                --free_count;
            }
        spawn_explosion_debris(cell, ANIM_DEBRIS);
        // With 0 free records no debris is made; with 10 there are 10 particles; with 500 there
        // are at most DEBRIS_MOST.
        EXPECT_EQ(count_things(THING_DEBRIS), std::min(free_beyond, DEBRIS_MOST)) << free_beyond;
        for (int i = MAX_THINGS - RESERVE_PATIENT; i < MAX_THINGS; ++i)
            EXPECT_NE(+thing_record(i)->kind, THING_DEBRIS);
        for (uint16_t i : fillers)
            thing_record(i)->kind = THING_FREE;
    }
}

TEST_F(DisasterBench, ABlastAtTheMapsEdgeTouchesOnlyItsOwnRoom)
{
    start_open();
    // Two rooms in the map's corner: the blast's and one east of it.
    const uint16_t blasted = allocate_room(0, ROOM_MACHINE);
    const uint16_t other = allocate_room(0, ROOM_MACHINE);
    ASSERT_NE(blasted, 0);
    ASSERT_NE(other, 0);
    for (uint16_t id : {blasted, other}) {
        Room& r = *room_record(id);
        r.top_left_cell = id == blasted ? 0 : 4;
        r.width = 4;
        r.height = 4;
    }
    // A wall code of the block table on every edge of both rooms.
    uint8_t wall = 0;
    // The first block code whose edge counts as a wall and not as a door.
    for (int code = 1; code < BLOCK_TYPES && !wall; ++code) {
        const uint8_t f = tile_table_state().block_types[code].flags;
        if ((f & EDGE_IS_WALL) && !(f & EDGE_IS_DOOR))
            wall = static_cast<uint8_t>(code);
    }
    ASSERT_NE(wall, 0);
    // Walls on the north and west edges of every cell of both rooms, 8 columns by 4 rows.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y)
            map_cell_at(x, y)->north_edge = map_cell_at(x, y)->west_edge = wall;
    std::vector<int> before(MAP_CELLS);
    for (int cell = 0; cell < MAP_CELLS; ++cell)
        before[static_cast<size_t>(cell)] = get_cell_marker(cell);
    int broken = 0;
    // The blast draws random numbers, so 20 seeds are tried.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        random_state().main_seed = seed;
        damage_blast_area(0, blasted);
        for (int cell = 0; cell < MAP_CELLS; ++cell) {
            const int marker = get_cell_marker(cell);
            // Anything outside columns and rows 0..3, the other room included, must keep its
            // marker.
            if (cell_column(cell) >= 4 || cell_row(cell) >= 4)
                EXPECT_EQ(marker, before[static_cast<size_t>(cell)]) << cell;
            else if (marker >= MARKER_BROKEN_NORTH_WALL && marker <= MARKER_BROKEN_WEST_WALL)
                ++broken;
        }
        // Cleared after each seed, so a break is not counted again under the next seed.
        clear_cell_markers(0, 0, 3, 3);
    }
    EXPECT_GT(broken, 0) << "walls near the centre break";
    // An explosion whose centre would lie off the map takes the machine's
    // own cell.
    EXPECT_EQ(cell_at_offset(0, EXPLOSION_CENTRE_OFFSET), -1);
}

// Incidents.

struct IncidentCase {
    const char* name;
    int handymen;
    int radiators; // standing in the hospital
    bool heating_possible;
};

// Player 0's radiators made `n` as a player makes them: every one standing
// taken away, then n put down in the building's free inside. The hospital
// keeps its own count and its list of them.
void stand_radiators(int n)
{
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (t->kind == THING_OBJECT && t->sub_kind == RADIATOR_KIND && t->owner == 0) {
            ASSERT_EQ(remove_object(static_cast<uint16_t>(i), 0), 1);
        }
    }
    int placed = 0;
    // Tries every second column and row of a 20 by 16 area, up to 80 spots, until n radiators
    // stand.
    for (int dy = 0; dy < 16 && placed < n; dy += 2)
        for (int dx = 0; dx < 20 && placed < n; dx += 2)
            if (place_object(SimBench::room_cell(0, dx, dy), RADIATOR_KIND, 0, 0) != 0)
                ++placed;
    ASSERT_EQ(placed, n);
}

TEST_F(DisasterBench, AHeatingIncidentNeedsMoreRadiatorsThanHandymenCanKeep)
{
    start_open();
    Rodadezi& h = *rodadezi_record(0);
    // The cases bracket the limit: with no handyman any radiator allows a heating incident, and
    // one handyman covers eight radiators but not nine.
    const IncidentCase cases[] = {
        {"no handyman, no radiator", 0, 0, false},
        {"no handyman, one radiator", 0, 1, true},
        {"one handyman, eight radiators", 1, 8, false},
        {"one handyman, nine radiators", 1, 9, true},
    };
    // The roll counter is set to this value before each call, so every call rolls.
    const int launch = level_tables().gbv.DisasterLaunch;
    for (const IncidentCase& c : cases) {
        stand_radiators(c.radiators);
        ASSERT_EQ(+h.radiators_bought, c.radiators) << c.name;
        EXPECT_EQ(list_head(0, LIST_FIRST_OBJECT + RADIATOR_KIND) != 0, c.radiators > 0) << c.name;
        std::set<int> kinds;
        // 40 seeds collect which incident kinds a roll can start.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            h.incident = INCIDENT_NONE;
            h.heating_locked = 0;
            h.staff_per_kind[STAFF_HANDYMAN] = static_cast<uint16_t>(c.handymen);
            h.days_since_incident_roll = static_cast<uint16_t>(launch);
            random_state().main_seed = seed;
            start_player_incidents(0);
            kinds.insert(h.incident);
            // A roll resets the counter whatever it starts.
            EXPECT_EQ(+val(h.days_since_incident_roll), 0) << c.name;
        }
        const bool heating = kinds.count(INCIDENT_TOO_COLD) || kinds.count(INCIDENT_TOO_HOT);
        EXPECT_EQ(heating, +c.heating_possible) << c.name;
    }
}

TEST_F(DisasterBench, AHeatingIncidentLocksTheHeatingAndCountsDownFasterWithMoreHandymen)
{
    start_open();
    Rodadezi& h = *rodadezi_record(0);
    struct Case {
        int handymen;
        int radiators;
        int days_a_day;
    };
    // Across these cases the countdown falls by one more day per handyman: 0 handymen give 1 a
    // day, 1 gives 2, and 2 give 3.
    const Case cases[] = {{0, 1, 1}, {1, 6, 2}, {2, 9, 3}};
    for (const Case& c : cases) {
        h.incident = INCIDENT_TOO_COLD;
        h.saved_heating_level = 6;
        h.heating_level = 0;
        h.heating_locked = 1;
        h.incident_days_left = 12;
        h.staff_per_kind[STAFF_HANDYMAN] = static_cast<uint16_t>(c.handymen);
        h.radiators_bought = static_cast<uint16_t>(c.radiators);
        start_player_incidents(0);
        EXPECT_EQ(+h.incident_days_left, +12 - c.days_a_day) << c.handymen;
    }
    // Locked: the heating command changes nothing; at the end the level
    // comes back and the lock goes.
    h.incident_days_left = 1;
    h.staff_per_kind[STAFF_HANDYMAN] = 0;
    // While locked, the heating command leaves the level at 0.
    post(0, CMD_SET_TOWN_MAP_BITS, 9);
    frame();
    EXPECT_EQ(+h.heating_level, 0);
    // Ending the incident restores the saved level of 6 and drops the lock, after which the same
    // command sets 9.
    start_player_incidents(0);
    EXPECT_EQ(+h.incident, INCIDENT_NONE);
    EXPECT_EQ(+h.heating_level, 6);
    EXPECT_EQ(+h.heating_locked, 0);
    post(0, CMD_SET_TOWN_MAP_BITS, 9);
    frame();
    EXPECT_EQ(+h.heating_level, 9);
}

TEST_F(DisasterBench, AVomitWaveNeedsLitterAndEndsTwiceAsFastOnceTidy)
{
    start_open();
    Rodadezi& h = *rodadezi_record(0);
    const uint16_t p = patient_at(start_cell(0));
    // The nausea a wave gives each patient: ten above VomitLimit.
    const int16_t sick = static_cast<int16_t>(level_tables().gbv.VomitLimit + 10);
    struct Case {
        int litter;
        int days_a_day;
        bool nausea;
    };
    // Litter 11 keeps the wave at one day a day and makes the patient sick; at litter 10 the count
    // falls by two and no one is sick.
    for (const Case& c : {Case{11, 1, true}, Case{10, 2, false}}) {
        h.incident = INCIDENT_VOMIT_WAVE;
        h.incident_days_left = 8;
        h.litter_level = static_cast<uint16_t>(c.litter);
        thing_record(p)->patient.nausea = 0;
        start_player_incidents(0);
        EXPECT_EQ(+h.incident_days_left, +8 - c.days_a_day) << c.litter;
        EXPECT_EQ(+val(thing_record(p)->patient.nausea), +c.nausea ? sick : 0) << c.litter;
    }
    // A roll of a wave without litter starts nothing; the next roll comes
    // DisasterLaunch + 1 days later.
    h.incident = INCIDENT_NONE;
    h.litter_level = 0;
    h.radiators_bought = 0;
    h.days_since_incident_roll = 0;
    const int launch = level_tables().gbv.DisasterLaunch;
    // For DisasterLaunch days the seed stays put: no draw is made.
    for (int day = 1; day <= launch; ++day) {
        const uint32_t seed = random_state().main_seed;
        start_player_incidents(0);
        EXPECT_EQ(+random_state().main_seed, seed) << "no roll on day " << day;
    }
    const uint32_t seed = random_state().main_seed;
    // The day after, a roll draws; with no litter and no radiators it leaves the incident at
    // INCIDENT_NONE and resets the counter.
    start_player_incidents(0);
    EXPECT_NE(+random_state().main_seed, seed) << "a roll";
    EXPECT_EQ(+h.incident, INCIDENT_NONE);
    EXPECT_EQ(+val(h.days_since_incident_roll), 0);
}

TEST_F(DisasterBench, ASaveAndLoadDuringAQuakeAndAnIncidentChangesNothingThatFollows)
{
    start_open();
    build_room(0, ROOM_MACHINE, 0, 0, 3, 3);
    quake_now(3);
    Rodadezi& h = *rodadezi_record(0);
    h.incident = INCIDENT_TOO_HOT;
    h.saved_heating_level = 4;
    h.heating_level = 10;
    h.heating_locked = 1;
    h.incident_days_left = 20;
    // Up to 400 frames until light shaking, so the save falls inside the quake.
    for (int f = 0; f < 400 && disaster_state().phase != DISASTER_LIGHT_SHAKING; ++f)
        frame();
    ASSERT_EQ(+disaster_state().phase, DISASTER_LIGHT_SHAKING);
    ASSERT_NE(+sim_state().quake_strength, 0) << "shaking";
    // Rats run too, between three holes.
    h.rat_holes_used = 3;
    h.rat_holes[0] = {cell_at(building_left(0) + 2, BUILDING_TOP + 20), DIR_EAST};
    h.rat_holes[1] = {cell_at(building_left(0) + 20, BUILDING_TOP + 20), DIR_SOUTH};
    h.rat_holes[2] = {cell_at(building_left(0) + 14, BUILDING_TOP), DIR_NORTH};
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(spawn_rat(0), 0);
    run(5);

    // From outside: the program runs the save twice to one state hash.
    ASSERT_TRUE(save(3));
    // The headless program is run twice from the same save; equal hashes show the save replays the
    // same way each time.
    const ProgramRun a = run_program(program_folder(), {"-S", "-G3"}, 300);
    const ProgramRun b = run_program(program_folder(), {"-S", "-G3"}, 300);
    ASSERT_EQ(+a.exit_code, 0) << a.output;
    ASSERT_FALSE(a.hash.empty()) << a.output;
    EXPECT_EQ(a.hash, b.hash);

    // Snapshot of the bench's state; the run from it gives the image without a save and load in
    // between.
    Machine kept;
    kept.take();
    run(600);
    const std::vector<uint8_t> straight = saved_image();
    EXPECT_NE(+disaster_state().phase, DISASTER_LIGHT_SHAKING) << "the quake went on";

    // Back to the snapshot, then a round trip through slot 3; after 600 frames the image must
    // match the straight run byte for byte.
    kept.load();
    ASSERT_TRUE(save(3));
    ASSERT_TRUE(load(3));
    command_state().records[0] = CommandRecord{};
    run(600);
    EXPECT_TRUE(saved_image() == straight);
    for (int i = 0; i < AREA_COUNT; ++i)
        memory_areas().areas[i].data = own_areas[i];
}

// Each machine of a network game draws its own presentation numbers: the
// shake's phase, which moves only that machine's camera, must not part the
// synchronised state.
TEST_F(DisasterBench, TwoMachinesWithTheirOwnPresentationDrawsStayInStepThroughAQuake)
{
    start(BenchLevel::hospitals(2));
    for (int p = 0; p < 2; ++p)
        rodadezi_record(p)->object_kinds[MACHINE_KIND].available = 1;
    const uint16_t room = build_room(0, ROOM_MACHINE, 0, 0, 3, 3);
    const uint16_t machine = machine_of(room);
    ASSERT_NE(machine, 0);
    const int32_t uses = thing_record(machine)->object.uses;
    quake_now(4);
    // Two machines; each gets its own second seed below, 1000 and 8919, so only their presentation
    // draws differ.
    start_machines(2);
    for (int k = 0; k < 2; ++k)
        machine_state(k, [k] { random_state().second_seed = 1000 + 7919 * static_cast<uint32_t>(k); });
    const auto nothing = [](int, int) { return CommandRecord{}; };
    bool phases_differed = false;
    bool strong_seen = false;
    int f = 0;
    for (; f < 2000; ++f) {
        frame_machines(f, nothing);
        int phase[2];
        int quake_phase[2];
        SimState words[2];
        for (int k = 0; k < 2; ++k)
            machine_state(k, [&phase, &quake_phase, &words, k] {
                phase[k] = disaster_state().phase;
                quake_phase[k] = view_state().quake_phase;
                words[k] = sim_state();
            });
        ASSERT_EQ(phase[0], phase[1]) << "frame " << f;
        // The quake's words, which the simulation reads, stay alike.
        ASSERT_EQ(std::memcmp(&words[0], &words[1], sizeof(SimState)), 0) << "frame " << f;
        // Only the view's shake phase may differ; the test requires that it does at least once.
        phases_differed |= quake_phase[0] != quake_phase[1];
        // The full comparison of the machines runs once, on the first frame of strong shaking.
        if (phase[0] == DISASTER_STRONG_SHAKING && !strong_seen) {
            strong_seen = true;
            expect_machines_alike();
        }
        if (strong_seen && phase[0] == DISASTER_WAITING)
            break;
    }
    ASSERT_TRUE(strong_seen);
    ASSERT_LT(f, 2000) << "the quake ended";
    EXPECT_TRUE(phases_differed) << "the machines shook their cameras each its own way";
    // The shake dies down after the quake's last phase.
    for (int g = 1; g <= 200; ++g)
        frame_machines(f + g, nothing);
    expect_machines_alike();
    for (int k = 0; k < 2; ++k)
        machine_state(k, [machine, uses, k] {
            // Wear of 4, the quake's severity, on both machines.
            EXPECT_EQ(+val(thing_record(machine)->object.uses), uses + 4) << "machine " << k;
            EXPECT_EQ(+sim_state().quake_strength, 0) << "machine " << k;
        });
}

TEST_F(DisasterBench, AQuittingPlayersMachinesExplodeAndNoOneElses)
{
    start(BenchLevel::hospitals(2));
    for (int p = 0; p < 2; ++p)
        rodadezi_record(p)->object_kinds[MACHINE_KIND].available = 1;
    const uint16_t mine = build_room(0, ROOM_MACHINE, 0, 0, 3, 3);
    const uint16_t quitting = build_room(1, ROOM_MACHINE, 0, 0, 3, 3);
    const uint16_t kept = machine_of(mine);
    ASSERT_NE(kept, 0);
    ASSERT_NE(machine_of(quitting), 0);
    // Clearing out player 1 explodes only that player's machine room; player 0's room and machine
    // remain and its explosion count stays 0.
    clear_out_hospital(1);
    EXPECT_EQ(+room_record(quitting)->kind, ROOM_WRECK);
    EXPECT_EQ(machine_of(quitting), 0);
    EXPECT_EQ(+val(rodadezi_record(1)->machines_exploded), 1);
    EXPECT_EQ(+room_record(mine)->kind, ROOM_MACHINE);
    EXPECT_EQ(machine_of(mine), kept);
    EXPECT_EQ(+val(rodadezi_record(0)->machines_exploded), 0);
}

} // namespace
