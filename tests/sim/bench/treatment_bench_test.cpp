// Diagnosis rooms and dying patients in a bench hospital: the walk to the
// room of a patient's step, the death that waits until the patient leaves
// its room, the patient who rises out of the world, and the death figure
// who takes a patient through a hole, at the map's edges too.
#include <set>

#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/sim/arrivals.h"
#include "game/sim/death.h"
#include "game/sim/diagnosis.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patients.h"
#include "game/sim/saved_words.h"
#include "game/sim/treatment.h"
#include "game/ui/screens/fax.h"
#include "game/world/anim_tables.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/queues.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/packed_value.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int ROOM_PHARMACY = 11;

// Shared helpers for the tests below. Each test builds its own hospital, so nothing carries over
// between tests but the bench itself.
struct TreatmentBench : SimBench {
    // A patient of condition 16 standing on the cell, planning its step.
    static uint16_t patient_at(uint16_t cell, int step = 1)
    {
        const uint16_t p = create_patient(cell, 16, 0);
        EXPECT_NE(p, 0);
        Thing& t = *thing_record(p);
        t.patient.step = static_cast<uint8_t>(step);
        t.patient.money = 100000;
        // Leaving the patient in PATIENT_CHOOSE_ROOM makes the next frame plan its step. The first
        // test relies on this: after a single frame, room_on_way is already set.
        t.state = PATIENT_CHOOSE_ROOM;
        return p;
    }
    // Scans records 1 to MAX_THINGS-1 and skips record 0. A negative sub_kind, the default, counts
    // every sub kind of the given kind.
    static int count_things(int kind, int sub_kind = -1)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing& t = *thing_record(i);
            if (t.kind == kind && (sub_kind < 0 || t.sub_kind == sub_kind))
                ++n;
        }
        return n;
    }
    // Frames until the thing's record is free, at most `most`; the frames
    // it took, or -1.
    int run_until_gone(uint16_t thing, int most)
    {
        // The record is checked before each frame, so a thing that is already free returns 0
        // without running a frame. A thing freed during the last frame is caught by the check
        // after the loop and returns `most`. Any result from 0 to `most` therefore means gone, and
        // only -1 means the thing still stands.
        for (int f = 0; f < most; ++f) {
            if (thing_record(thing)->kind == THING_FREE)
                return f;
            frame();
        }
        return thing_record(thing)->kind == THING_FREE ? most : -1;
    }
    // Posts CMD_RESET_COUNTDOWN and runs one frame so the command has been carried out before the
    // test builds or creates anything.
    void start_open()
    {
        start();
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
    }
};

TEST_F(TreatmentBench, APatientSetsOffForTheRoomOfItsStepAndCallsItsStaff)
{
    start_open();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t pharmacy = build_room(0, ROOM_PHARMACY, 8, 0, 11, 3);
    Rodadezi& h = *rodadezi_record(0);
    // Steps index the same table as the hospital's diseases, so steps 1 and 16 are made treatable.
    // Step 20, used below, is left untreatable on purpose.
    h.diseases[1].treatable = 1;
    h.diseases[16].treatable = 1;
    struct Case {
        int step;
        uint16_t room;
        uint16_t mask;
    };
    const Case cases[] = {{1, office, QUALIFIED_DOCTOR}, {16, pharmacy, QUALIFIED_NURSE}};
    for (const Case& c : cases) {
        const uint16_t p = patient_at(start_cell(0), c.step);
        // Read before the frame, so the +1 checked below counts only this patient's booking.
        const int incoming = room_record(c.room)->queue_incoming;
        frame();
        const Thing& t = *thing_record(p);
        EXPECT_EQ(val(t.room_on_way), c.room) << c.step;
        EXPECT_EQ(room_record(c.room)->queue_incoming, incoming + 1) << c.step;
        bool called = false;
        // Looks through every staff call slot for one that names this room with exactly the
        // qualification mask of the case, a doctor for the office and a nurse for the pharmacy.
        for (int i = 0; i < STAFF_CALLS; ++i)
            called = called || (staff_call(i)->room == c.room && staff_call(i)->staff_mask == c.mask);
        EXPECT_TRUE(called) << c.step;
        // After the call, the patient gets up to 400 frames to reach its room and join the queue.
        // The case that runs first leaves its patient in the world while the next one is checked.
        for (int f = 0; f < 400 && thing_record(p)->patient.queue_room != c.room; ++f)
            frame();
        EXPECT_EQ(val(thing_record(p)->patient.queue_room), c.room) << "it joined the queue";
    }
    // A step the hospital cannot give: home. A step whose room is missing:
    // it waits.
    const uint16_t home = patient_at(start_cell(0), 20);
    frame();
    EXPECT_EQ(+thing_record(home)->patient.step, 0);
    EXPECT_EQ(val(thing_record(home)->room_on_way), 0);
    // Step 17 is treatable, but its expertise names room kind 12. The patient is expected to wait
    // with CARE_WAITING in PATIENT_WAIT_FOR_CURE rather than go home, which is what the
    // untreatable step 20 does.
    h.diseases[17].treatable = 1;
    level_tables().expertise[17].room_kind = 12;
    const uint16_t waits = patient_at(start_cell(0), 17);
    run(3);
    EXPECT_TRUE(thing_record(waits)->patient.care_flags & CARE_WAITING);
    EXPECT_EQ(+thing_record(waits)->state, PATIENT_WAIT_FOR_CURE);
}

TEST_F(TreatmentBench, ADyingPatientInsideARoomDiesOnlyOnceItHasLeft)
{
    start_open();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t p = patient_at(room_cell(0, 1, 1), 1);
    Thing& t = *thing_record(p);
    t.state = PATIENT_WAIT;
    t.room = office;
    // While room is set, a blow of -1000 leaves health above zero and sets no death flag.
    change_patient_health(p, -1000);
    EXPECT_GT(static_cast<int>(t.patient.health), 0);
    EXPECT_EQ(t.patient.outcome_flags & OUTCOME_DIED, 0);
    t.room = 0;
    // A change of zero is enough to bring the held death on once the patient is outside a room.
    // Health falls to 0, OUTCOME_DIED is set and the hospital's death count becomes 1.
    change_patient_health(p, 0);
    EXPECT_EQ(static_cast<int>(t.patient.health), 0);
    EXPECT_TRUE(t.patient.outcome_flags & OUTCOME_DIED);
    EXPECT_EQ(val(rodadezi_record(0)->deaths), 1);
}

TEST_F(TreatmentBench, APatientWithoutTheFigureRisesOutOfTheWorld)
{
    start_open();
    const uint16_t p = patient_at(start_cell(0));
    thing_record(p)->state = PATIENT_WAIT;
    change_patient_health(p, -1000);
    EXPECT_TRUE(thing_record(p)->patient.outcome_flags & OUTCOME_DIED);
    std::set<int> states;
    // States are recorded before each frame, for at most 600 frames or until the record stops
    // being a patient. Both PATIENT_DYING and PATIENT_RISING must show up, and no death figure may
    // ever be made.
    for (int f = 0; f < 600 && thing_record(p)->kind == THING_PATIENT; ++f) {
        states.insert(thing_record(p)->state);
        frame();
    }
    EXPECT_EQ(+thing_record(p)->kind, THING_FREE) << "gone";
    EXPECT_TRUE(states.count(PATIENT_DYING));
    EXPECT_TRUE(states.count(PATIENT_RISING));
    EXPECT_EQ(count_things(THING_DEATH_FIGURE), 0);
}

// Before it rises, the dead patient lies on the floor a while: for more
// than a second of the normal speed its drawn frame is a figure lying flat,
// wider than it is tall and lower than it stood.
TEST_F(TreatmentBench, ADeadPatientLiesFlatBeforeItRises)
{
    start_open();
    const uint16_t p = patient_at(start_cell(0));
    thing_record(p)->state = PATIENT_WAIT;
    // Five frames give the patient a drawn standing frame whose height is the yardstick for lying
    // flat.
    run(5);
    const AnimFrame* standing = anim_frame(thing_record(p)->frame);
    ASSERT_NE(standing, nullptr);
    const int standing_height = standing->height;
    change_patient_health(p, -1000);
    int lying = 0, lying_then_rising = 0;
    for (int f = 0; f < 600 && thing_record(p)->kind == THING_PATIENT; ++f) {
        frame();
        const Thing& t = *thing_record(p);
        const AnimFrame* a = anim_frame(t.frame);
        // Flat means wider than tall and lower than two thirds of the standing height. For
        // example, with a standing height of 30, a frame 25 high fails, since 75 is not below 60,
        // while one 18 high passes, since 54 is below 60.
        const bool flat = a && a->width > a->height && a->height * 3 < standing_height * 2;
        // lying_then_rising keeps the count of flat frames seen before the rise. More than 25 such
        // frames is more than a second at 25 ticks a second.
        if (t.state == PATIENT_RISING)
            lying_then_rising = lying;
        else if (flat)
            ++lying;
    }
    EXPECT_GT(lying_then_rising, 25) << "frames lying flat before the rise";
}

TEST_F(TreatmentBench, TheFigureTakesThePatientThroughTheHoleAndNeitherRemains)
{
    start_open();
    const uint16_t cell = room_cell(0, 8, 4);
    const uint16_t p = patient_at(cell);
    Thing& t = *thing_record(p);
    t.state = PATIENT_DYING;
    // Starting at DYING_TAKEN, one frame is expected to bring the figure: the state moves to
    // DYING_FIGURE_COMES and the patient, figure and hole are linked to one another.
    t.step_count = DYING_TAKEN;
    frame();
    ASSERT_EQ(val(t.step_count), DYING_FIGURE_COMES);
    const uint16_t figure = t.partner;
    ASSERT_EQ(+thing_record(figure)->kind, THING_DEATH_FIGURE);
    const uint16_t hole = thing_record(figure)->death_figure.linked_thing;
    ASSERT_EQ(+thing_record(hole)->sub_kind, OBJECT_TEMPORARY);
    // cell + 384 is the first offset tried; the plant test below shows that the second offset is
    // cell + 385.
    EXPECT_EQ(thing_cell(*thing_record(hole)), cell + 384) << "the first offset fits";
    EXPECT_EQ(val(thing_record(figure)->partner), p);
    EXPECT_FALSE(spawn_death_figure(p)) << "one figure a patient";
    // The three waits run one after another, so the hole's budget starts only after the patient
    // and the figure are gone.
    EXPECT_GE(run_until_gone(p, 3000), 0) << "the patient is taken";
    EXPECT_GE(run_until_gone(figure, 3000), 0) << "the figure leaves";
    EXPECT_GE(run_until_gone(hole, 1000), 0) << "the hole closes";
    EXPECT_EQ(count_things(THING_OBJECT, OBJECT_TEMPORARY), 0);
}

TEST_F(TreatmentBench, OnlyAModelWhoseDeathBringsTheFigureMayBeTaken)
{
    start_open();
    for (int model : {0, 1, 2}) {
        const uint16_t p = patient_at(room_cell(0, 8, 4));
        Thing& t = *thing_record(p);
        t.sub_kind = static_cast<uint8_t>(model);
        t.state = PATIENT_DYING;
        t.step_count = 0;
        // Two draws are peeked and the generator is then restored, so patient_dying_state sees the
        // same sequence. Only model 0 uses the second draw's low bit. For example, if second is 7
        // the expected step is DYING_RISE + 1; if it is 6, DYING_RISE.
        const RandomState saved = random_state();
        game_random();
        const uint32_t second = game_random();
        random_state() = saved;
        patient_dying_state(p);
        const int expected = model == 0 ? DYING_RISE + static_cast<int>(second & 1) : DYING_RISE;
        EXPECT_EQ(val(t.step_count), expected) << model;
        EXPECT_EQ(val(t.draw_variant), 248) << model;
        // Whichever way, the patient leaves the world and nothing stays.
        EXPECT_GE(run_until_gone(p, 3000), 0) << model;
    }
    // Extra frames let any figure or hole from the three deaths finish before the world is checked
    // for leftovers.
    run(300);
    EXPECT_EQ(count_things(THING_DEATH_FIGURE), 0);
    EXPECT_EQ(count_things(THING_OBJECT, OBJECT_TEMPORARY), 0);
}

TEST_F(TreatmentBench, TheHoleOpensAtTheFirstOffsetThatFits)
{
    start_open();
    const uint16_t cell = room_cell(0, 8, 4);
    // The first offset's cell taken by a plant: the next one is used.
    ASSERT_NE(place_object(static_cast<uint16_t>(cell + 384), OBJECT_PLANT, 0, 0), 0);
    const uint16_t p = patient_at(cell);
    ASSERT_TRUE(spawn_death_figure(p));
    const uint16_t hole = thing_record(thing_record(p)->partner)->death_figure.linked_thing;
    EXPECT_EQ(thing_cell(*thing_record(hole)), cell + 385);
}

TEST_F(TreatmentBench, WithNoFreeRecordForTheFigureThePatientRisesInstead)
{
    start_open();
    const uint16_t p = patient_at(room_cell(0, 8, 4));
    std::vector<uint16_t> taken;
    // Takes every record that allocate_thing will hand out for RESERVE_PATIENT and marks each as
    // an effect so it stays taken. The death figure then cannot get a record.
    for (uint16_t i = allocate_thing(RESERVE_PATIENT); i != 0; i = allocate_thing(RESERVE_PATIENT)) {
        thing_record(i)->kind = THING_EFFECT;
        taken.push_back(i);
    }
    Thing& t = *thing_record(p);
    t.state = PATIENT_DYING;
    t.step_count = DYING_TAKEN;
    const int objects = count_things(THING_OBJECT);
    patient_dying_state(p);
    // With no record for the figure, the patient falls back to rising, and no hole object is left
    // behind.
    EXPECT_EQ(val(t.step_count), DYING_RISE);
    EXPECT_EQ(count_things(THING_DEATH_FIGURE), 0);
    EXPECT_EQ(count_things(THING_OBJECT), objects) << "no hole left behind";
    // The records are handed back so the bench's world is whole again at the end of the test.
    for (uint16_t i : taken)
        thing_record(i)->kind = THING_FREE;
}

TEST_F(TreatmentBench, APatientDyingInTheMapsFirstOrLastRowsStaysOnTheMap)
{
    start_open();
    // Column 60 on the two first and two last rows. spawn_death_figure may fail near an edge, so
    // positions are checked only when a figure exists, and then both the figure and its hole must
    // have a cell that is not negative.
    for (int row : {0, 1, MAP_SIZE - 2, MAP_SIZE - 1}) {
        const uint16_t p = patient_at(cell_at(60, row));
        thing_record(p)->state = PATIENT_WAIT;
        change_patient_health(p, -1000);
        EXPECT_TRUE(thing_record(p)->patient.outcome_flags & OUTCOME_DIED) << row;
        spawn_death_figure(p);
        if (const Thing* f = thing_record(thing_record(p)->partner); f && f->kind == THING_DEATH_FIGURE) {
            EXPECT_GE(thing_cell(*f), 0) << row;
            EXPECT_GE(thing_cell(*thing_record(f->death_figure.linked_thing)), 0) << row;
        }
        EXPECT_GE(run_until_gone(p, 3000), 0) << row;
    }
    run(600);
    EXPECT_EQ(count_things(THING_DEATH_FIGURE), 0);
    EXPECT_EQ(count_things(THING_OBJECT, OBJECT_TEMPORARY), 0);
}

TEST_F(TreatmentBench, PatientsWhoseHealthRunsOutDieTheSameWayInTwoRuns)
{
    std::vector<uint8_t> images[2];
    int deaths[2] = {};
    for (int run_number = 0; run_number < 2; ++run_number) {
        // A patient every 50 ticks, patient enough to wait until it dies.
        BenchLevel l = BenchLevel::with_level_lines({"#popn[0].Month.Change 0 30"});
        // The same level lines in both runs. Any difference between the runs must then come from
        // the simulation itself.
        l.common = {"#gbv.AllocDelay 0", "#gbv.AllocRand 1", "#gbv.LeaveMax 30000", "#gbv.ModifyFreq 10"};
        start(l);
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
        // Every patient is weak: its next needs step kills it.
        for (int f = 0; f < 1500; ++f) {
            frame();
            for (int i = 1; i < MAX_THINGS; ++i) {
                Thing& t = *thing_record(i);
                // Health is held at 1 for every patient on every frame, so the next needs step
                // kills it.
                if (t.kind == THING_PATIENT && t.patient.health > 1)
                    t.patient.health = 1;
            }
        }
        deaths[run_number] = rodadezi_record(0)->deaths;
        images[run_number] = saved_image();
        // The insurers region of the saved image is zeroed in both runs, so it takes no part in
        // the byte comparison below.
        std::memset(&images[run_number][in_region(ROW_INTERACTION, offsetof(InteractionWords, insurers))], 0,
                    sizeof(LevelInsurers));
    }
    EXPECT_GT(deaths[0], 2);
    // Both the death count and the whole saved image must match between the two runs.
    EXPECT_EQ(deaths[0], deaths[1]);
    EXPECT_TRUE(images[0] == images[1]);
    // A death under way at the end finishes with its figure gone.
    for (int f = 0; f < 600 && count_things(THING_DEATH_FIGURE) > 0; ++f)
        frame();
    EXPECT_EQ(count_things(THING_DEATH_FIGURE), 0);
}

// From outside: a save taken while one patient is being taken by the death
// figure and another rises runs headless twice to one state hash, and the
// figure, its hole and both patients are gone by the end.
TEST_F(TreatmentBench, TheProgramRunsADeathFromASaveTheSameWayTwice)
{
    start_open();
    const uint16_t taken = patient_at(room_cell(0, 8, 4));
    Thing& t = *thing_record(taken);
    t.state = PATIENT_DYING;
    t.step_count = DYING_TAKEN;
    const uint16_t rising = patient_at(room_cell(0, 2, 8));
    thing_record(rising)->state = PATIENT_WAIT;
    change_patient_health(rising, -1000);
    // After five frames one figure is at work and the second patient is mid-death, which is the
    // moment saved to slot 3.
    run(5);
    ASSERT_EQ(count_things(THING_DEATH_FIGURE), 1);
    ASSERT_TRUE(save(3));
    // Both runs load slot 3 headless for 1500 frames from the same folder. Equal state hashes show
    // the run from the save is repeatable.
    const ProgramRun a = run_program(program_folder(), {"-S", "-G3"}, 1500);
    const std::filesystem::path folder = program_folder();
    const ProgramRun b = run_program(folder, {"-S", "-G3"}, 1500);
    ASSERT_EQ(val(a.exit_code), 0) << a.output;
    ASSERT_FALSE(a.hash.empty()) << a.output;
    EXPECT_EQ(val(a.hash), b.hash);
    // The same save is loaded back into the bench and run for 1500 frames, to see that both deaths
    // finish and leave nothing.
    ASSERT_TRUE(load(3));
    run(1500);
    EXPECT_EQ(count_things(THING_DEATH_FIGURE), 0);
    EXPECT_EQ(count_things(THING_OBJECT, OBJECT_TEMPORARY), 0);
    EXPECT_NE(+thing_record(taken)->kind, THING_PATIENT);
    EXPECT_NE(+thing_record(rising)->kind, THING_PATIENT);
}

TEST_F(TreatmentBench, FaxAnswersActOnlyOnTheExecutingPlayersPatientWaitingForThem)
{
    struct Case {
        uint16_t answer;
        uint8_t care_flags;      // set on the waiting patient after the answer
        uint8_t diagnosis_flags; // the bits of these that are set
        uint8_t outcome_flags;
    };
    const Case cases[] = {
        {FAX_PATIENT_SEND_HOME, 0, 0, OUTCOME_SENT_HOME},
        {FAX_PATIENT_GUESS, 0, DIAGNOSIS_UNDER_WAY, 0},
        {FAX_PATIENT_WAIT, CARE_WAITING, 0, 0},
    };
    constexpr int N = static_cast<int>(std::size(cases));
    start(BenchLevel::hospitals(2));
    rodadezi_record(0)->diseases[16].treatable = 1;
    uint16_t waiting[N];
    for (uint16_t& w : waiting)
        w = patient_at(start_cell(0), 16);
    const uint16_t other = patient_at(start_cell(0), 16);
    // Index N is the other patient. Only the waiting ones carry CARE_WAITS_FOR_PLAYER, and each
    // patient gets its own call id from 40 upward.
    for (int i = 0; i <= N; ++i) {
        Thing& t = *thing_record(i < N ? waiting[i] : other);
        t.state = PATIENT_WAIT_FOR_CURE;
        t.patient.diagnosis_progress = 950;
        t.patient.diagnosis_flags = DIAGNOSIS_INCOMPLETE;
        t.patient.care_flags = i < N ? CARE_WAITS_FOR_PLAYER : 0;
        t.call_id = static_cast<uint16_t>(40 + i);
    }
    start_machines(2);
    // Frames 0..N-1: player 1 answers for player 0's waiting patients;
    // N..2N-1: player 0 for its patient that waits for nothing; then player
    // 0 for its waiting patients.
    const auto answer = [&](int p, int f) {
        CommandRecord r{};
        const int i = f % N;
        // With N = 3, frame 1 is player 1 answering GUESS for waiting[1]. Frame 4 is player 0
        // answering GUESS for other. Frame 7 is player 0 answering GUESS for waiting[1].
        if ((f < N && p == 1) || (f >= N && p == 0)) {
            r.code = CMD_FAX_REPLY;
            r.arg1 = cases[i].answer;
            r.arg2 = f >= N && f < 2 * N ? other : waiting[i];
        }
        return r;
    };
    // Runs the first 2N frames, whose answers are all expected to change nothing.
    run_machines(2 * N, answer);
    expect_machines_alike();
    // Machine 0 is checked here and machine 1 later. expect_machines_alike has already required
    // the two machines to agree.
    machine_state(0, [&] {
        for (uint16_t w : waiting)
            EXPECT_EQ(+thing_record(w)->patient.care_flags, CARE_WAITS_FOR_PLAYER);
        const Thing& o = *thing_record(other);
        EXPECT_EQ(+o.patient.care_flags, 0);
        EXPECT_EQ(o.patient.outcome_flags & (OUTCOME_SENT_HOME | OUTCOME_GAVE_UP), 0);
        EXPECT_EQ(+o.patient.diagnosis_flags, DIAGNOSIS_INCOMPLETE);
        EXPECT_EQ(val(o.call_id), 40 + N) << "its call stays its own";
    });
    // Now player 0 answers for its own waiting patients. Each answer must clear
    // CARE_WAITS_FOR_PLAYER and leave its case's flags set.
    for (int f = 2 * N; f < 3 * N; ++f)
        frame_machines(f, answer);
    expect_machines_alike();
    machine_state(1, [&] {
        for (int i = 0; i < N; ++i) {
            const Case& c = cases[i];
            const Thing& t = *thing_record(waiting[i]);
            EXPECT_EQ(t.patient.care_flags & CARE_WAITS_FOR_PLAYER, 0) << c.answer;
            EXPECT_EQ(t.patient.care_flags & c.care_flags, c.care_flags) << c.answer;
            EXPECT_EQ(t.patient.diagnosis_flags & c.diagnosis_flags, c.diagnosis_flags) << c.answer;
            EXPECT_EQ(t.patient.outcome_flags & c.outcome_flags, c.outcome_flags) << c.answer;
        }
    });
}

} // namespace
