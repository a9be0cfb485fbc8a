/*
 * Exercises the staff and patient script interpreters one rule at a time: repeats, chained rows,
 * the entry queue, the failure rule, malformed files, objects, doors, room staff places, partners,
 * the per-turn budget and random draws. A test assembles a small script with load_staff or
 * load_patient, starts an entry with start, which clears script_pc and queues the entry, and then
 * either calls run_staff_script or run_patient_script directly or advances the world with tick. An
 * entry number is a byte offset into the assembled file, so script_pc is read as an offset: entry
 * 10's first row sits at 10 and the next at 11. Results are read back from the thing records, the
 * object records and the frame-to-animation map of the fixture. State handlers registered with
 * set_thing_handler are plain functions, so what they record lives in globals that each test
 * resets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/world/blueprints.h"
#include "tests/world/script_fixture.h"

namespace {

// Filled by note_handled, the state-90 handler of the update test; a plain function cannot reach
// the fixture, so the record lives here and SetUp clears it.
std::vector<int> handled;
void note_handled(uint16_t thing) { handled.push_back(thing); }

// Every test here gets one staff member of sub kind 1 at (20, 20) and one patient of sub kind 3 at
// (30, 30), created after the base SetUp has built the animation tables.
struct ScriptsTest : ScriptTest {
    uint16_t staff = 0;
    uint16_t patient = 0;
    void SetUp() override
    {
        ScriptTest::SetUp();
        handled.clear();
        staff = person(THING_STAFF, 1, 20, 20);
        patient = person(THING_PATIENT, 3, 30, 30);
    }
    static Thing& t(uint16_t thing) { return *thing_record(thing); }
};

// Repeats.

TEST_F(ScriptsTest, APositiveRepeatRunsOneMoreTimeThanItSays)
{
    // Rows are raw table rows written as "row N"; runs counts the calls spent on the row before
    // script_pc moves on, e.g. row 82 takes 11 calls, so its repeat is 10.
    const struct {
        int row;
        int runs;
    } cases[] = {{210, 2}, {82, 11}, {201, 11}, {116, 1}};
    for (const auto& c : cases) {
        load_staff("entry 10\n row " + std::to_string(c.row) + "\n nothing\n");
        start(staff, 10);
        int runs = 0;
        // Each call re-runs the row while script_pc stays at 10; the cap of 100 ends the loop for
        // a row that never advances instead of hanging the test.
        while (t(staff).script_pc == 10 && runs < 100) {
            EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
            ++runs;
        }
        EXPECT_EQ(runs, c.runs) << "row " << c.row;
        EXPECT_EQ(val(t(staff).script_pc), 11);
    }
}

// A negative repeat draws its count, so the sweep over seeds collects every count seen; row 61
// must give exactly 2 to 5 runs and rows 189 and 211 exactly 2 to 4, none outside and none
// missing.
TEST_F(ScriptsTest, ANegativeRepeatRunsTwoToOneMoreThanItsSizeTimes)
{
    const struct {
        int row;
        std::set<int> counts;
    } cases[] = {{61, {2, 3, 4, 5}}, {189, {2, 3, 4}}, {211, {2, 3, 4}}};
    for (const auto& c : cases) {
        load_staff("entry 10\n row " + std::to_string(c.row) + "\n nothing\n");
        std::set<int> seen;
        for (uint32_t seed = 1; seed < 200; ++seed) {
            // The seed is set before start so each sweep step draws from a known seed.
            random_state().main_seed = seed;
            start(staff, 10);
            int runs = 0;
            while (t(staff).script_pc == 10 && runs < 100) {
                run_staff_script(staff);
                ++runs;
            }
            seen.insert(runs);
        }
        EXPECT_EQ(seen, c.counts) << "row " << c.row;
    }
}

// Chains, entries and the queue.

TEST_F(ScriptsTest, AChainOfContinuingRowsRunsInOneCallUpToARowWithout)
{
    // Rows at 10, 11 and 12 carry continue=1, so the first call runs them and row 13, whose state
    // 38 is set, then stops with script_pc at 14; the second call runs 14 and the entry ends at
    // the file's end.
    load_staff("entry 10\n nothing continue=1\n nothing continue=1\n nothing continue=1\n nothing state=38\n"
               " nothing\n");
    start(staff, 10);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
    EXPECT_EQ(val(t(staff).script_pc), 14);
    EXPECT_EQ(t(staff).state, 38);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
    EXPECT_EQ(val(t(staff).script_pc), 0);
    // With no entry running, the interpreter reports idle instead of ran.
    EXPECT_EQ(run_staff_script(staff), SCRIPT_IDLE);
}

// In one call the unknown row at 10 is passed and the row at 11 still runs, setting state 26 and
// leaving script_pc at 12.
TEST_F(ScriptsTest, APatientRowThePatientInterpreterDoesNotKnowOnlyAdvances)
{
    load_patient("entry 10\n skip\n nothing state=26\n nothing\n");
    start(patient, 10);
    EXPECT_EQ(run_patient_script(patient), SCRIPT_RAN);
    EXPECT_EQ(val(t(patient).script_pc), 12);
    EXPECT_EQ(t(patient).state, 26);
}

// While entry 10 runs, both requests return 0 and are queued: 20 as next and 30 as third, each
// with its destination cell.
TEST_F(ScriptsTest, TheEndOfAnEntryStartsTheNextQueuedOneAtItsDestinationOrRestoresTheReturnState)
{
    load_staff("entry 10\n nothing\nentry 20\n nothing state=38\n nothing\nentry 30\n nothing\n");
    start(staff, 10);
    t(staff).return_state = 40;
    EXPECT_EQ(queue_script_entry(staff, 20, cell_index(24, 22)), 0);
    EXPECT_EQ(queue_script_entry(staff, 30, cell_index(25, 22)), 0);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
    // Entry 10 ended and 20 ran its first row at once.
    EXPECT_EQ(val(t(staff).script_pc), 21);
    EXPECT_EQ(t(staff).state, 38);
    EXPECT_EQ(t(staff).dest_x, 24);
    EXPECT_EQ(t(staff).dest_y, 22);
    EXPECT_EQ(val(t(staff).next_entry), 30);
    EXPECT_EQ(t(staff).next_dest_x, 25);
    EXPECT_EQ(val(t(staff).third_entry), 0);
    // At 21 entry 20 ends, 30 moves up, starts at (25, 22) and ends on its single row, so the
    // return state 40 is restored and cleared.
    run_staff_script(staff); // 20 ends, 30 starts and ends: the queue is empty
    EXPECT_EQ(t(staff).dest_x, 25);
    EXPECT_EQ(val(t(staff).script_pc), 0);
    EXPECT_EQ(val(t(staff).next_entry), 0);
    EXPECT_EQ(t(staff).state, 40);
    EXPECT_EQ(t(staff).return_state, 0);
}

// The end gives return_state 40 over the state 38 the person had, and clearing return_state to 0
// means a later end cannot give it a second time.
TEST_F(ScriptsTest, AnEntryEndingWithNothingQueuedGivesTheReturnStateOnce)
{
    load_staff("entry 10\n nothing\n");
    start(staff, 10);
    t(staff).state = 38;
    t(staff).return_state = 40;
    run_staff_script(staff);
    EXPECT_EQ(t(staff).state, 40);
    EXPECT_EQ(t(staff).return_state, 0);
}

// The first request while busy fills next_entry and sets last_entry; each later one overwrites
// third_entry and its destination, so 30 and 40 are lost, and last_entry stays at 20.
TEST_F(ScriptsTest, ThreeRequestsWhileAScriptRunsKeepOnlyTheLastAsThird)
{
    load_staff("entry 10\n nothing\n nothing\n");
    start(staff, 10);
    EXPECT_EQ(queue_script_entry(staff, 20, cell_index(1, 2)), 0);
    EXPECT_EQ(val(t(staff).last_entry), 20);
    queue_script_entry(staff, 30, cell_index(3, 4));
    queue_script_entry(staff, 40, 0);
    queue_script_entry(staff, 50, cell_index(5, 6));
    EXPECT_EQ(val(t(staff).next_entry), 20);
    EXPECT_EQ(val(t(staff).third_entry), 50);
    EXPECT_EQ(t(staff).third_dest_x, 5);
    EXPECT_EQ(t(staff).third_dest_y, 6);
    EXPECT_EQ(val(t(staff).last_entry), 20);
}

// With no entry running and a pending entry 70, the request returns 1 having started 70; the
// request itself goes behind it as next_entry, and its cell 0 overwrites the 9 set in next_dest_x.
TEST_F(ScriptsTest, AnIdlePersonWithAPendingEntryStartsItAndQueuesTheRequestBehind)
{
    t(staff).pending_entry = 70;
    t(staff).next_dest_x = 9;
    EXPECT_EQ(queue_script_entry(staff, 20, 0), 1);
    EXPECT_EQ(val(t(staff).script_pc), 70);
    EXPECT_EQ(val(t(staff).pending_entry), 0);
    EXPECT_EQ(val(t(staff).last_entry), 20);
    EXPECT_EQ(val(t(staff).next_entry), 20);
    EXPECT_EQ(t(staff).next_dest_x, 0) << "cell 0 is queued too";
}

// The pending row stores 30 without starting it: entry 10 ends with nothing queued and script_pc
// 0, and only the request for 40 starts 30 ahead of it.
TEST_F(ScriptsTest, AScriptSetsItsOwnPendingEntryWhichComesBeforeTheNextRequest)
{
    load_staff("entry 10\n pending 30\nentry 30\n nothing state=38\n nothing\nentry 40\n nothing\n");
    start(staff, 10);
    run_staff_script(staff);
    EXPECT_EQ(val(t(staff).script_pc), 0);
    EXPECT_EQ(val(t(staff).pending_entry), 30);
    EXPECT_EQ(queue_script_entry(staff, 40, 0), 1);
    EXPECT_EQ(val(t(staff).script_pc), 30);
    EXPECT_EQ(val(t(staff).next_entry), 40);
}

TEST_F(ScriptsTest, ScriptsThatKeepStartingEachOtherAreCutOffAndGoOnNextCall)
{
    // Entry 10 sets itself as pending: each end starts it again before 20.
    load_staff("entry 10\n pending 10\nentry 20\n nothing\n");
    // With 20 queued, each end of entry 10 starts the pending 10 again; the call must still
    // return, leaving the loop cut off with script_pc not zero.
    start(staff, 10);
    t(staff).next_entry = 20;
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
    EXPECT_NE(val(t(staff).script_pc), 0);

    // Two partners that run each other's scripts.
    const uint16_t other = person(THING_STAFF, 1, 21, 20);
    // Two staff members each starting the other's entry 10 through partner_runs; the call has to
    // return ran instead of recursing without end.
    load_staff("entry 10\n partner_runs 10\n nothing\n");
    t(staff).partner = other;
    t(other).partner = staff;
    start(staff, 10);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
}

// The failure rule and what a file may hold.

TEST_F(ScriptsTest, AMissingPreconditionRetriesWithoutAFailStateAndGivesUpWithOne)
{
    // The take row's precondition is not met here; with fail_state 0 the person goes to the retry
    // state and keeps both script_pc and the queued entry 20.
    load_staff("entry 10\n take 19\n");
    start(staff, 10);
    t(staff).next_entry = 20;
    EXPECT_EQ(run_staff_script(staff), SCRIPT_FAILED);
    EXPECT_EQ(t(staff).state, STATE_STAFF_RETRY);
    EXPECT_EQ(val(t(staff).script_pc), 10);
    EXPECT_EQ(val(t(staff).next_entry), 20);

    // A non-zero fail_state turns the same failure into giving up: the person takes state 48, the
    // entry and the queue are dropped, and it is shown standing.
    t(staff).fail_state = 48;
    EXPECT_EQ(run_staff_script(staff), SCRIPT_FAILED);
    EXPECT_EQ(t(staff).state, 48);
    EXPECT_EQ(val(t(staff).script_pc), 0);
    EXPECT_EQ(val(t(staff).next_entry), 0);
    EXPECT_EQ(val(t(staff).last_entry), 0);
    EXPECT_EQ(animation_of(staff), person_column_animation(staff, COLUMN_STAFF_STAND));
}

// Fifty ticks of retrying change nothing without a fail_state, so only outside code can move such
// a person on.
TEST_F(ScriptsTest, APersonWithoutAFailStateNeverLeavesAFailingInstructionByItself)
{
    load_staff("entry 10\n take 19\n");
    start(staff, 10);
    run_staff_script(staff);
    tick(50);
    EXPECT_EQ(val(t(staff).script_pc), 10);
    EXPECT_EQ(t(staff).state, STATE_STAFF_RETRY);
}

// Each file has ten padding bytes so entry 10 is the byte under test; rows 0 to 236 exist, so 237
// and 255 lie past the table, and 236 is the end row.
TEST_F(ScriptsTest, AnythingOutsideTheFileOrTheTableTakesTheFailurePath)
{
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        int entry;
        int result;
        int pc_after;
    } cases[] = {
        {"an entry past the file", std::vector<uint8_t>(20), 5000, SCRIPT_FAILED, 5000},
        {"a byte past the table", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 237, 0}, 10, SCRIPT_FAILED, 10},
        {"the last byte value", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0}, 10, SCRIPT_FAILED, 10},
        {"an operand the file cuts off", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 10, SCRIPT_FAILED, 10},
        {"a partner operand cut off", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8}, 10, SCRIPT_FAILED, 10},
        {"the end row, which does nothing", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 236, 1, 0}, 10, SCRIPT_RAN, 11},
        {"an entry that runs off the end", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 10, SCRIPT_RAN, 0},
        {"no file at all", {}, 10, SCRIPT_FAILED, 10},
    };
    // The partner operand case needs a partner to be set, so the staff member is paired with this
    // patient in every case.
    const uint16_t other = person(THING_PATIENT, 0, 22, 20);
    for (const auto& c : cases) {
        load_staff_bytes(c.file);
        // An empty vector still hands load_staff_bytes a pointer, so the file record is reset to
        // hold no staff file at all.
        if (c.file.empty())
            script_files_reset();
        t(staff).partner = other;
        // Every case starts with fail_state 0 and state 52, so afterwards a failure shows as the
        // retry state and a successful run leaves 52 untouched.
        t(staff).fail_state = 0;
        t(staff).state = 52;
        start(staff, c.entry);
        EXPECT_EQ(run_staff_script(staff), c.result) << c.what;
        EXPECT_EQ(val(t(staff).script_pc), c.pc_after) << c.what;
        EXPECT_EQ(t(staff).state, c.result == SCRIPT_FAILED ? STATE_STAFF_RETRY : 52) << c.what;
    }
}

// Objects.

struct ObjectScriptTest : ScriptsTest {
    uint16_t chair = 0;
    void SetUp() override
    {
        ScriptsTest::SetUp();
        // Staff use cell (20, 21), patient use cell (21, 21); in-use cells beside.
        chair = object(THING_OBJECT, 19, 20, 22,
                       {cell_index(20, 21), cell_index(21, 21), cell_index(20, 21), cell_index(19, 22),
                        cell_index(21, 22), cell_index(19, 22)});
        Thing& o = t(chair);
        o.facing = DIR_WEST;
        o.object.use_type = 1;
        // Positions count 256ths of a cell: the occupant is placed mid column 20 (128) and a
        // quarter into row 22 (64), i.e. x 5248, y 5696.
        o.object.use_x = 20 * 256 + 128;
        o.object.use_y = 22 * 256 + 64;
        // Layers 10 to 12 and draw_variant 248 are copied to a staff occupant, so the occupy test
        // can see them arrive and the release see them cleared.
        o.object.layers[10] = 7;
        o.object.layers[11] = 8;
        o.object.layers[12] = 9;
        o.draw_variant = 248;
        t(staff).target = chair;
        load_staff("entry 10\n occupy\n animate 10\n release\n");
        load_patient("entry 10\n occupy\n animate 1\n release\nentry 160\n release\n");
    }
};

// At (20, 20) the staff member is off the staff use cell (20, 21), so occupy reports busy, stays
// on its row and leaves the chair free.
TEST_F(ObjectScriptTest, OccupyingAnObjectAwayFromItsUseCellIsBusyAndStaysOnTheInstruction)
{
    start(staff, 10);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_BUSY);
    EXPECT_EQ(val(t(staff).script_pc), 10);
    EXPECT_EQ(t(staff).state, STATE_STAFF_RETRY);
    EXPECT_EQ(t(chair).object.busy, 0);
}

TEST_F(ObjectScriptTest, AnObjectInUseOrOffTheMapCannotBeOccupied)
{
    // Centred on the staff use cell, so only the chair's own condition can refuse: variant 0 is a
    // busy chair, variant 1 a chair in state 18 instead of 2.
    move_thing(staff, 20 * 256 + 128, 21 * 256 + 128);
    for (int variant = 0; variant < 2; ++variant) {
        t(chair).object.busy = variant == 0;
        t(chair).state = variant == 1 ? 18 : 2;
        start(staff, 10);
        EXPECT_EQ(run_staff_script(staff), SCRIPT_BUSY) << variant;
    }
}

TEST_F(ObjectScriptTest, AStaffMemberOccupiesUsesAndReleasesAnObject)
{
    move_thing(staff, 20 * 256 + 128, 21 * 256 + 128);
    start(staff, 10);
    // Occupy and the animate row run in one call: the chair becomes busy with state 4 and this
    // user, the person takes the chair's facing, position, layers and draw variant, and the
    // chair's cell gets flag 0x20.
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN); // occupy, then the animation starts
    const Thing& s = t(staff);
    const Thing& o = t(chair);
    EXPECT_EQ(o.object.busy, 1);
    EXPECT_EQ(val(o.object.user), staff);
    EXPECT_EQ(o.state, 4);
    EXPECT_EQ(s.facing, DIR_WEST);
    EXPECT_EQ(val(s.x), 20 * 256 + 128);
    EXPECT_EQ(val(s.y), 22 * 256 + 64);
    EXPECT_EQ(val(s.use_cell), cell_index(19, 22));
    EXPECT_EQ(s.draw_variant, 248);
    EXPECT_EQ(cell(20, 22).flags & 0x20, 0x20);
    EXPECT_EQ(s.layers[10], 7);
    EXPECT_EQ(s.layers[12], 9);
    EXPECT_EQ(s.state, STATE_STAFF_ANIMATE);
    EXPECT_EQ(animation_of(staff), person_column_animation(staff, 10));

    // The cycle of CYCLE frames plays out and the release row runs: the chair returns to state 2,
    // the staff member is moved onto its use_cell (19, 22) and loses the borrowed look, and the
    // entry ends.
    tick(CYCLE); // the sitting cycle completes: release
    EXPECT_EQ(val(s.target), 0);
    EXPECT_EQ(o.object.busy, 0);
    EXPECT_EQ(val(o.object.user), 0);
    EXPECT_EQ(o.state, 2);
    // Shifting by 8 turns a position into its cell, here column 19.
    EXPECT_EQ(val(s.x) >> 8, 19);
    EXPECT_EQ(val(s.y) >> 8, 22);
    EXPECT_EQ(s.draw_variant, 0);
    EXPECT_EQ(s.layers[10], 0);
    EXPECT_EQ(val(s.script_pc), 0);
    EXPECT_EQ(animation_of(staff), person_column_animation(staff, COLUMN_STAFF_STAND));
}

TEST_F(ObjectScriptTest, APatientLendsItsLookToTheObjectAndIsResetOutOfIt)
{
    // The patient's layers 0 to 4 hold 40 to 44 so their copy into the chair's layers 0 to 4 can
    // be checked.
    t(patient).target = chair;
    for (int i = 0; i < 5; ++i)
        t(patient).layers[i] = static_cast<uint8_t>(40 + i);
    move_thing(patient, 21 * 256 + 128, 21 * 256 + 128);
    start(patient, 10);
    EXPECT_EQ(run_patient_script(patient), SCRIPT_RAN);
    EXPECT_EQ(t(chair).object.layers[0], 40);
    EXPECT_EQ(t(chair).object.layers[4], 44);
    EXPECT_EQ(val(t(patient).use_cell), cell_index(21, 22));
    // Non-default speed, frame ticks and fail_state, so the reset can be seen to restore
    // PATIENT_SPEED and PATIENT_FRAME_TICKS and clear fail_state.
    t(patient).speed = 5;
    t(patient).frame_ticks = 9;
    t(patient).fail_state = 24;

    // The reset runs the patient's entry 160 at once; its release frees the chair and leaves the
    // patient on (21, 21), where it stood before occupying, not on use_cell (21, 22).
    reset_person_script(patient); // entry 160 lets go at once
    EXPECT_EQ(val(t(chair).object.user), 0);
    EXPECT_EQ(val(t(patient).target), 0);
    EXPECT_EQ(val(t(patient).x) >> 8, 21);
    EXPECT_EQ(val(t(patient).y) >> 8, 21); // back on its use cell
    EXPECT_EQ(t(patient).speed, PATIENT_SPEED);
    EXPECT_EQ(t(patient).frame_ticks, PATIENT_FRAME_TICKS);
    EXPECT_EQ(t(patient).fail_state, 0);
    EXPECT_EQ(val(t(patient).script_pc), 0);
}

TEST_F(ObjectScriptTest, ResetWithoutAnObjectInUseQueuesNothingAndCentresThePerson)
{
    // Offsets 3 and 250 within cell (20, 20) both snap to the centre, 128, in the reset; the
    // targeted but unoccupied chair keeps no user.
    t(staff).x = 20 * 256 + 3;
    t(staff).y = 20 * 256 + 250;
    t(staff).script_pc = 10;
    t(staff).next_entry = 20;
    t(staff).return_state = 40;
    t(staff).timer = 7;
    reset_person_script(staff);
    EXPECT_EQ(val(t(staff).x), 20 * 256 + 128);
    EXPECT_EQ(val(t(staff).y), 20 * 256 + 128);
    EXPECT_EQ(val(t(staff).script_pc), 0);
    EXPECT_EQ(val(t(staff).next_entry), 0);
    EXPECT_EQ(t(staff).return_state, 0);
    EXPECT_EQ(val(t(staff).timer), 0);
    EXPECT_EQ(val(t(chair).object.user), 0);
}

TEST_F(ObjectScriptTest, WalkingToTheTargetHeadsForTheUseCellOfThePersonsKind)
{
    load_staff("entry 10\n walk_to_target\n");
    load_patient("entry 10\n walk_to_target\n");
    // The staff member heads for slot 0, (20, 21), in state 18 with the walking animation; the
    // patient below heads for slot 1, (21, 21), in state 22.
    start(staff, 10);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
    EXPECT_EQ(t(staff).dest_x, 20);
    EXPECT_EQ(t(staff).dest_y, 21);
    EXPECT_EQ(t(staff).state, 18);
    EXPECT_EQ(t(staff).facing, DIR_SOUTH);
    EXPECT_EQ(animation_of(staff), person_column_animation(staff, COLUMN_WALK));

    t(patient).target = chair;
    start(patient, 10);
    EXPECT_EQ(run_patient_script(patient), SCRIPT_RAN);
    EXPECT_EQ(t(patient).dest_x, 21);
    EXPECT_EQ(t(patient).dest_y, 21);
    EXPECT_EQ(t(patient).state, 22);

    // Walking to a target only works for an object, so a staff member as target fails the row.
    t(patient).target = staff; // not an object
    start(patient, 10);
    EXPECT_EQ(run_patient_script(patient), SCRIPT_FAILED);
}

TEST_F(ObjectScriptTest, AbandoningStopsAfterTwelveStepsEvenWhenEveryStepRuns)
{
    // Entry 240 holds twenty rows that all succeed, yet abandoning runs at most twelve, leaving
    // script_pc at 252 and the person in its fail_state 52, standing.
    std::string source = "entry 10\n nothing\nentry 240\n";
    for (int i = 0; i < 20; ++i)
        source += " nothing\n";
    load_staff(source);
    t(staff).fail_state = 52;
    t(staff).target = 0;
    t(staff).dest_x = 20;
    t(staff).dest_y = 20;
    abandon_complex(staff);
    EXPECT_EQ(val(t(staff).script_pc), 240 + 12);
    EXPECT_EQ(t(staff).state, 52);
    EXPECT_EQ(animation_of(staff), person_column_animation(staff, COLUMN_STAFF_STAND));
}

TEST_F(ObjectScriptTest, AbandoningLetsGoOfTheObjectAndSendsAStaffMembersPartnerAway)
{
    load_staff("entry 10\n occupy\n animate 10\n release\nentry 240\n release\n");
    // The staff member first occupies the chair, so abandoning has an object to let go of; the
    // partner and dest cell are set after the occupy.
    move_thing(staff, 20 * 256 + 128, 21 * 256 + 128);
    start(staff, 10);
    run_staff_script(staff);
    t(staff).partner = patient;
    t(staff).dest_x = 19;
    t(staff).dest_y = 22;
    abandon_complex(staff);
    EXPECT_EQ(val(t(chair).object.user), 0);
    // After abandoning, the staff member is in cell (20, 22), where occupying placed it, not in
    // the dest cell (19, 22) set just before.
    EXPECT_EQ(val(t(staff).x) >> 8, 20) << "back where it stood";
    EXPECT_EQ(val(t(staff).y) >> 8, 22);
}

// A staff member breaking off his work sends his partner out of the room
// and to a waiting area, unless the partner is dying: its death goes on.
TEST_F(ObjectScriptTest, AbandoningLeavesADyingPartnerToItsDeath)
{
    // The hooks take lambdas without captures, so the counts they raise are statics, reset for
    // each case.
    static int sent;
    static int left;
    simulation_hooks().send_patient_to_reception = [](uint16_t) { ++sent; };
    simulation_hooks().leave_current_room = [](uint16_t) { ++left; };
    load_staff("entry 240\n release\n");
    struct Case {
        int16_t health;
        int moved;
    };
    // A partner with health 300 is taken out of the room and sent on once each; one with health 0
    // triggers neither hook.
    for (const Case& c : {Case{300, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.health);
        sent = left = 0;
        t(patient).patient.health = c.health;
        t(staff).partner = patient;
        t(staff).room = 0;
        abandon_complex(staff);
        EXPECT_EQ(left, c.moved);
        EXPECT_EQ(sent, c.moved);
    }
}

// Effect 2 on this patient: happiness 98 ends at 100, warmth 75 at 60, bowel 30 at 40, money 100
// at 80, and the 20 taken is added to the drinks takings of record 1, the patient's owner.
TEST_F(ObjectScriptTest, EffectsChangeThePersonAndChargeThePatient)
{
    Thing& p = t(patient);
    p.happiness = 98;
    p.warmth = 75;
    p.patient.money = 100;
    p.patient.bowel = 30;
    p.owner = 1;
    // The icon is set and then forced to 12 in the record, so effect 2 can be seen to clear it to
    // 0.
    set_status_icon(patient, 12);
    p.icon = 12; // shown and counting
    apply_script_effect(patient, 2);
    EXPECT_EQ(val(p.happiness), 100);
    EXPECT_EQ(val(p.warmth), 60);
    EXPECT_EQ(val(p.patient.refreshment), 100);
    EXPECT_EQ(val(p.patient.bowel), 40);
    EXPECT_EQ(val(p.patient.litter_urge), 10);
    EXPECT_EQ(val(p.patient.money), 80);
    EXPECT_EQ(p.icon, 0);
    EXPECT_EQ(val(rodadezi_record(1)->drinks_takings), 20);

    // Effect 4 takes another 10, from money 80 to 70, and adds it to the other takings.
    apply_script_effect(patient, 4);
    EXPECT_EQ(val(rodadezi_record(1)->other_takings), 10);
    EXPECT_EQ(val(p.patient.money), 70);

    p.patient.disease = 29;
    p.patient.waiting_time = 9;
    // With disease 29, effect 6 lowers bowel from 40 to 25 and clears the waiting time.
    apply_script_effect(patient, 6);
    EXPECT_EQ(val(p.patient.bowel), 25);
    EXPECT_EQ(val(p.patient.waiting_time), 0);

    p.target = chair;
    // With the chair as target, effect 24 counts one use on the chair; effect 99 then lifts a
    // happiness of -5 to 0.
    apply_script_effect(patient, 24);
    EXPECT_EQ(val(t(chair).object.uses), 1);
    p.happiness = -5;
    apply_script_effect(patient, 99);
    EXPECT_EQ(val(p.happiness), 0);
}

// Doors.

struct DoorTest : ScriptsTest {
    uint16_t door = 0;
    void SetUp() override
    {
        ScriptsTest::SetUp();
        // A room of columns 10..13, rows 10..13 with its door south at (12, 14).
        Room& r = make_room(1, 12, 0, 10, 10, 4, 4);
        r.door_cell = static_cast<uint16_t>(cell_index(12, 14));
        r.door_cell_2 = static_cast<uint16_t>(cell_index(12, 13));
        door = object(THING_ANIMATED_OBJECT, 3, 12, 14, {cell_index(12, 14), 0, 0, cell_index(12, 13)});
        t(door).facing = DIR_SOUTH;
        t(door).object.room = 1;
        // The door's x sits at offset 100, off the cell centre, so a passer taking the door's x
        // can be told from one centred on the cell.
        t(door).x = 12 * 256 + 100;
        move_thing(staff, 12 * 256 + 128, 14 * 256 + 128);
        t(staff).frame_ticks = 1;
        load_staff("entry 10\n pass_door\n finish_door\nentry 20\n pass_door argument=1\n finish_door\n");
        load_patient("entry 10\n pass_door\n finish_door\n");
    }
};

TEST_F(DoorTest, AStaffMemberPassesASingleDoorIntoTheRoom)
{
    start(staff, 10);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_RAN);
    const Thing& s = t(staff);
    const Thing& d = t(door);
    // From outside, passing turns the staff member north towards the inside cell (12, 13), lines
    // it up on the door's x, takes the door (busy, this user, state 4) and sets flag 0x10 on the
    // door cell.
    EXPECT_EQ(s.facing, DIR_NORTH);
    EXPECT_EQ(val(s.use_cell), cell_index(12, 13));
    EXPECT_EQ(val(s.target), door);
    EXPECT_EQ(val(s.x), val(d.x));
    EXPECT_EQ(s.state, STATE_STAFF_ANIMATE);
    EXPECT_EQ(animation_of(staff), person_column_animation(staff, COLUMN_STAFF_SINGLE_DOOR));
    EXPECT_EQ(d.object.busy, 1);
    EXPECT_EQ(val(d.object.user), staff);
    EXPECT_EQ(d.state, 4);
    EXPECT_EQ(cell(12, 14).flags & 0x10, 0x10);

    // After the cycle, finish_door centres the person on (12, 13), makes that its destination,
    // frees the door back to state 2 and clears the flag.
    tick(CYCLE);
    EXPECT_EQ(val(s.x), 12 * 256 + 128);
    EXPECT_EQ(val(s.y), 13 * 256 + 128);
    EXPECT_EQ(s.dest_x, 12);
    EXPECT_EQ(s.dest_y, 13);
    EXPECT_EQ(val(s.target), 0);
    EXPECT_EQ(val(d.object.user), 0);
    EXPECT_EQ(d.object.busy, 0);
    EXPECT_EQ(d.state, 2);
    EXPECT_EQ(cell(12, 14).flags & 0x10, 0);
}

TEST_F(DoorTest, ADoubleDoorSwingsItsOtherHalfOpenAndItselfShut)
{
    // Sub kind 52 with after_frame pointing to a second half at (13, 14) makes a double door.
    const uint16_t half = object(THING_ANIMATED_OBJECT, 53, 13, 14, {});
    t(door).sub_kind = 52;
    t(door).object.after_frame = half;
    // With no state-16 handler the swings are not advanced by ticks, so both halves can be caught
    // in state 16.
    set_thing_handler(THING_ANIMATED_OBJECT, 16, nullptr); // the swings stay to be seen
    t(staff).frame_ticks = 4;
    cell(12, 14).flags |= 0x10; // was set before: stays set
    start(staff, 10);
    run_staff_script(staff);
    EXPECT_EQ(animation_of(staff), person_column_animation(staff, COLUMN_STAFF_DOOR));
    // The other half swings open on animation 1016, facing 0, with the passer's frame_ticks 4;
    // after the cycle the door itself swings shut on 1024.
    EXPECT_EQ(t(half).state, 16);
    EXPECT_EQ(frame_owner[t(half).frame], std::make_pair(1016, 0));
    EXPECT_EQ(t(half).frame_ticks, 4);
    t(staff).frame_ticks = 1;
    tick(CYCLE);
    EXPECT_EQ(t(door).state, 16);
    EXPECT_EQ(frame_owner[t(door).frame], std::make_pair(1024, 0));
    EXPECT_EQ(cell(12, 14).flags & 0x10, 0x10);
}

TEST_F(DoorTest, ADoorSomeoneElseIsPassingMakesAStaffMemberRetryWithoutTheFailureRule)
{
    // A door busy with the patient refuses even with fail_state 48 set: the staff member retries
    // on the same row instead of taking state 48.
    t(door).object.busy = 1;
    t(door).object.user = patient;
    t(staff).fail_state = 48;
    start(staff, 10);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_BUSY);
    EXPECT_EQ(t(staff).state, STATE_STAFF_RETRY);
    EXPECT_EQ(val(t(staff).script_pc), 10);
    t(door).object.busy = 0;
    t(door).object.user = 0;
    tick(); // the retry cycle completes (a one-frame cycle) and the door is passed
    EXPECT_EQ(val(t(staff).target), door);
    EXPECT_EQ(t(staff).state, STATE_STAFF_ANIMATE);
}

// Each case sets up one refusal or allowance; the same setup can give staff NO_ROOM where a
// patient gets FAILED, BUSY or even RAN.
TEST_F(DoorTest, DoorsThatMayNotBePassedAreRefused)
{
    const struct {
        const char* what;
        bool staff;
        int entry;
        void (*setup)(Room&, uint16_t door);
        int result;
    } cases[] = {
        {"no door here", true, 10, [](Room&, uint16_t d) { move_thing(d, 40 * 256, 40 * 256); }, SCRIPT_NO_ROOM},
        {"no door here", false, 10, [](Room&, uint16_t d) { move_thing(d, 40 * 256, 40 * 256); }, SCRIPT_FAILED},
        {"another room's door", true, 10, [](Room& r, uint16_t) { r.door_cell = 5; }, SCRIPT_NO_ROOM},
        {"awaiting clearing", true, 10, [](Room& r, uint16_t) { r.awaiting_clear = 1; }, SCRIPT_NO_ROOM},
        {"awaiting clearing", false, 10, [](Room& r, uint16_t) { r.awaiting_clear = 1; }, SCRIPT_BUSY},
        {"a reception room", false, 10, [](Room& r, uint16_t) { r.kind = ROOM_RECEPTION; }, SCRIPT_BUSY},
        {"the blueprint's room", true, 10, [](Room&, uint16_t) { set_blueprint_room(0, 1); }, SCRIPT_NO_ROOM},
        {"the blueprint's room", false, 10, [](Room&, uint16_t) { set_blueprint_room(0, 1); }, SCRIPT_RAN},
        {"a staff place taken", true, 20, [](Room& r, uint16_t) { r.staff_slot_1 = 99; }, SCRIPT_NO_ROOM},
        {"a staff place free", true, 20, [](Room&, uint16_t) {}, SCRIPT_RAN},
    };
    for (const auto& c : cases) {
        // TearDown and SetUp rebuild the world for each case, so a blueprint room or room field
        // set by one case does not carry into the next.
        TearDown();
        SetUp();
        const uint16_t who = c.staff ? staff : patient;
        move_thing(who, 12 * 256 + 128, 14 * 256 + 128);
        c.setup(*room_record(1), door);
        start(who, c.entry);
        EXPECT_EQ(run_person_script(who), c.result) << c.what << (c.staff ? " (staff)" : " (patient)");
        // A refused pass must not leave the door with a user.
        if (c.result != SCRIPT_RAN) {
            EXPECT_EQ(val(t(door).object.user), 0) << c.what;
        }
    }
}

TEST_F(DoorTest, AStaffPlaceIsTheFirstFreeOfTwoOnlyInAnOperatingTheatre)
{
    // The use cell (11, 11) lies in room 1, so the claim looks at that room's places.
    t(staff).use_cell = static_cast<uint16_t>(cell_index(11, 11));
    const struct {
        int kind;
        uint16_t slot_1;
        uint16_t slot_2;
        int result;
        uint16_t slot_2_after;
    } cases[] = {
        {12, 0, 0, 1, 0}, {12, 9, 0, 0, 0}, {12, 9, 1, 1, 1}, {10, 9, 0, 1, 1}, {10, 9, 8, 0, 8}, {10, 1, 8, 1, 8},
    };
    for (const auto& c : cases) {
        Room& r = *room_record(1);
        r.kind = static_cast<uint8_t>(c.kind);
        r.staff_slot_1 = c.slot_1;
        r.staff_slot_2 = c.slot_2;
        EXPECT_EQ(claim_room_staff_slot(staff), c.result) << c.kind << " " << c.slot_1 << " " << c.slot_2;
        EXPECT_EQ(val(r.staff_slot_2), c.slot_2_after);
    }
    // From (50, 50), a use cell in no room, the claim succeeds.
    t(staff).use_cell = static_cast<uint16_t>(cell_index(50, 50));
    EXPECT_EQ(claim_room_staff_slot(staff), 1) << "no room there";
}

// Partners and the person's own update.

TEST_F(ScriptsTest, AnUpdateRowRunsThePersonsStateHandlerAfterItsChain)
{
    // The update row sets the chain going first: rows 10 and 11 run, leaving script_pc at 12, and
    // then the handler for state 90 runs once for the patient.
    set_thing_handler(THING_PATIENT, 90, note_handled);
    load_patient("entry 10\n update_now\n nothing\n nothing\n");
    t(patient).state = 90;
    start(patient, 10);
    run_patient_script(patient);
    EXPECT_EQ(handled, std::vector<int>{patient});
    EXPECT_EQ(val(t(patient).script_pc), 12);
}

// A state handler that runs the patient's script again, as the animate and
// walk states do; it gives up far beyond any bound a turn may have, so a
// turn without one ends here too.
int reruns = 0;
// The cap of 100000 ends the recursion even if nothing else bounds it; the entry is started again
// when it has ended so each nested run has rows to execute.
void rerun_script(uint16_t thing)
{
    if (++reruns >= 100000)
        return;
    if (thing_record(thing)->script_pc == 0)
        queue_script_entry(thing, 10, 0);
    run_patient_script(thing);
}

TEST_F(ScriptsTest, UpdatesThatRunTheScriptAgainShareOneBudgetForTheTurn)
{
    // Each run asks for six updates, each of which starts the entry again,
    // nested: without one budget for the whole turn the work grows as a
    // power of the nesting depth.
    set_thing_handler(THING_PATIENT, 90, rerun_script);
    load_patient("entry 10\n update_now\n update_now\n update_now\n update_now\n update_now\n update_now\n");
    t(patient).state = 90;
    reruns = 0;
    start(patient, 10);
    EXPECT_EQ(run_patient_script(patient), SCRIPT_RAN);
    // More than eight reruns show the updates nest; at most a thousand show the whole nesting
    // shares one budget.
    EXPECT_GT(reruns, 8) << "the updates nest";
    EXPECT_LE(reruns, 1000) << "a turn runs at most a thousand instructions and updates";
    // The next turn has a budget of its own and goes on.
    const int first_turn = reruns;
    // A second call gets a budget of its own, so reruns grows again but by no more than another
    // thousand.
    run_patient_script(patient);
    EXPECT_GT(reruns, first_turn);
    EXPECT_LE(reruns, 2 * 1000);
}

TEST_F(ScriptsTest, AStaffMemberStartsItsPartnersEntryAndWaitsForIt)
{
    load_staff("entry 10\n partner_runs 40\n nothing state=38\n nothing\n");
    load_patient("entry 40\n nothing state=16\n nothing\n");
    t(staff).partner = patient;
    start(staff, 10);
    // The partner's entry 40 starts and runs its first row in the same call, with
    // STATE_PARTNER_READY as its return state, while the staff member waits for it.
    run_staff_script(staff);
    EXPECT_EQ(val(t(patient).script_pc), 41);
    EXPECT_EQ(t(patient).state, STATE_PATIENT_ANIMATE);
    EXPECT_EQ(t(patient).return_state, STATE_PARTNER_READY);
    EXPECT_EQ(t(staff).state, STATE_STAFF_WAIT_PARTNER);
    tick(); // the patient's entry ends in state 32; the staff member goes on
    EXPECT_EQ(t(patient).state, STATE_PARTNER_READY);
    // Once the partner shows STATE_PARTNER_READY, the next tick lets the staff member finish its
    // entry.
    tick();
    EXPECT_EQ(val(t(staff).script_pc), 0);

    t(staff).partner = 0;
    start(staff, 10);
    EXPECT_EQ(run_staff_script(staff), SCRIPT_FAILED) << "no partner";
}

TEST_F(ScriptsTest, TheMachineAnimationsDependOnTheStaffInTheRoom)
{
    // Staff of the fifth kind in the room's occupant list.
    Room& r = make_room(1, 12, 0, 24, 24, 4, 4);
    // Both staff of sub kind 4 are in room 1's occupant list; the staff member running the script
    // is not, so only first and second count.
    const uint16_t first = person(THING_STAFF, 4, 25, 26);
    const uint16_t second = person(THING_STAFF, 4, 26, 26);
    r.first_occupant = first;
    t(staff).room = 1;
    const uint16_t machine = put_thing(THING_OBJECT, 25, 25);
    t(staff).target = machine;
    const struct {
        const char* op;
        int staff_in_room;
        int column;
        int machine_animation;
    } cases[] = {
        {"one_staff_animation", 1, 19, 1388}, {"one_staff_animation", 2, 20, 1387},
        {"two_staff_animation", 2, 22, 1388}, {"two_staff_animation", 1, 21, 1386},
    };
    // One staff there gives column 19 for the staff member and 1388 for the machine, two give 20
    // and 1387; for two_staff_animation two give 22 and 1388, one gives 21 and 1386.
    for (const auto& c : cases) {
        // Linking second behind first is what makes two staff in the room.
        t(first).next_in_room = c.staff_in_room == 2 ? second : 0;
        load_staff(std::string("entry 10\n ") + c.op + "\n");
        start(staff, 10);
        run_staff_script(staff);
        EXPECT_EQ(animation_of(staff), person_column_animation(staff, c.column)) << c.op << c.staff_in_room;
        EXPECT_EQ(animation_of(machine), c.machine_animation) << c.op << c.staff_in_room;
    }
}

TEST_F(ScriptsTest, APatientWaitingForItsPartnerGoesOnWhenThePartnerWaitsToo)
{
    load_patient("entry 10\n nothing state=26\n nothing\n");
    const uint16_t desk = put_thing(THING_OBJECT, 31, 30);
    t(desk).object.layers[11] = 5;
    t(patient).partner = staff;
    // The patient's target desk carries layer 11 and the staff partner carries layers 60 to 64, so
    // the copy when both wait can be checked.
    t(patient).target = desk;
    t(patient).return_state = 44;
    for (int i = 0; i < 5; ++i)
        t(staff).layers[i] = static_cast<uint8_t>(60 + i);
    start(patient, 10);
    run_patient_script(patient);
    tick();
    EXPECT_EQ(t(patient).state, STATE_PATIENT_WAIT_PARTNER);
    // When the partner shows STATE_PATIENT_PARTNER_WAITS, the patient takes its return state 44
    // and ends its entry, the partner is put into STATE_PATIENT_RETRY, its layers 0 to 4 land in
    // the patient's 5 to 9, and the desk's layer 11 in the patient's 11.
    t(staff).state = STATE_PATIENT_PARTNER_WAITS;
    tick();
    EXPECT_EQ(t(patient).state, 44);
    EXPECT_EQ(val(t(patient).script_pc), 0);
    EXPECT_EQ(t(staff).state, STATE_PATIENT_RETRY);
    EXPECT_EQ(t(patient).layers[5], 60);
    EXPECT_EQ(t(patient).layers[9], 64);
    EXPECT_EQ(t(patient).layers[11], 5);
}

TEST_F(ScriptsTest, ARandomPairedSequenceTakesOneDraw)
{
    load_staff("entry 10\n random_paired\n");
    start(staff, 10);
    // One step applied to a copy of the seed gives the expected seed; a second draw or none would
    // leave main_seed different.
    uint32_t expected = random_state().main_seed;
    random_step(expected);
    run_staff_script(staff);
    EXPECT_EQ(random_state().main_seed, expected);
}

} // namespace
