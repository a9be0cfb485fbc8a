// Examination and treatment procedures, paired sequences and teaching on
// the bench: a machine that breaks down ends nothing, the operating
// theatre waits for its second surgeon, sequences play row by row, and a
// consultant's lesson raises his students by the divisors of the rule.
#include <vector>

#include "game/core/random.h"
#include "game/sim/arrivals.h"
#include "game/sim/level_tables.h"
#include "game/sim/paired_sequences.h"
#include "game/sim/patients.h"
#include "game/sim/procedures.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/training.h"
#include "game/world/object_search.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/simulation_hooks.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

// Helpers that set a thing's fields directly, so the procedure, sequence and teaching rules can be
// driven without going through hiring or arrivals.
struct ProcedureBench : SimBench {
    static uint16_t patient_at(uint16_t cell, int step)
    {
        // The step is cut to a byte and set after the script reset, so the patient starts his
        // script fresh at the step the test picks; a failed creation is reported and returns 0
        // without touching a record.
        const uint16_t p = create_patient(cell, 1, 0);
        EXPECT_NE(p, 0);
        if (Thing* t = thing_record(p)) {
            reset_person_script(p);
            t->patient.step = static_cast<uint8_t>(step);
        }
        return p;
    }
    // The first applicant of the kind taken on by player 0 without a hire:
    // the fields alone, for the rules that read them.
    static uint16_t take_on(int kind)
    {
        // Only the owner and the state are written, so the staff member counts as player 0's and
        // starts in state 0 without paying or queueing anything.
        const uint16_t s = applicant(kind);
        EXPECT_NE(s, 0);
        Thing& t = *thing_record(s);
        t.owner = 0;
        t.state = 0;
        return s;
    }
    // Steps a local copy of the main seed, so the test learns the draw the code under test will
    // make next while the stream itself stays where it is.
    static uint32_t next_random()
    {
        uint32_t seed = random_state().main_seed;
        return random_step(seed);
    }
};

// A procedure's end through a machine: one that breaks down leaves the step
// unfinished (the patient kept, the room not idle); a sound one ends it.
TEST_F(ProcedureBench, AMachineThatBreaksDownFinishesNothing)
{
    start(BenchLevel::staffed(0, 2, 0, 0));
    without_rivals();
    // Rows are searched from 1, so a row of 0 also means none was found; the row found is used
    // below as the patient's step.
    int row = 0;
    for (int i = 1; i < EXPERTISE_ROWS && !row; ++i)
        if (level_tables().expertise[i].room_kind == 17)
            row = i;
    ASSERT_NE(row, 0) << "a step done in room kind 17";
    // The machine kind comes from the same expertise row as the step, so the machine the procedure
    // looks for is the one the room holds.
    const int machine_kind = level_tables().expertise[row].object_kind;
    const uint16_t room = build_room(0, 17, 0, 0, 5, 5);
    // What the explosion does to the room is the disasters' own test; here
    // the procedure alone.
    simulation_hooks().explode_machine = [](uint16_t) {};
    // The same room and machine are used twice: with 15 uses against a strength of 10 the machine
    // breaks, with 0 uses it stays sound.
    for (const bool breaks : {true, false}) {
        const uint16_t doctor = take_on(STAFF_DOCTOR);
        Thing& d = *thing_record(doctor);
        // The high byte carries the cell coordinate and the low byte 0x80, placing the doctor
        // inside column 1 and row 1 of the room.
        d.x = static_cast<uint16_t>((room_x(0, 1) << 8) | 0x80);
        d.y = static_cast<uint16_t>((room_y(1) << 8) | 0x80);
        enter_room(room, doctor);
        const uint16_t p = patient_at(room_cell(0, 2, 2), row);
        enter_room(room, p);
        const uint16_t machine = find_object_in_room(room_cell(0, 1, 1), machine_kind, 0, 0, 0);
        ASSERT_NE(machine, 0);
        Thing& m = *thing_record(machine);
        m.object.strength = 10;
        m.object.uses = breaks ? 15 : 0;
        // Cleared first, so a nonzero value after the sound pass can only come from the
        // procedure's end.
        room_record(room)->reserved = 0;
        d.partner = p;
        d.state = STAFF_PROCEDURE;
        // 10 is the value the breaking pass expects to find unchanged after the call.
        d.step_count = 10;
        thing_record(p)->state = PATIENT_IN_PROCEDURE;
        // A single call of the handler decides the step, with the doctor already partnered to the
        // patient and in STAFF_PROCEDURE.
        staff_procedure_state(doctor);
        if (breaks) {
            EXPECT_EQ(+d.partner, p);
            EXPECT_EQ(+d.state, STAFF_PROCEDURE);
            EXPECT_EQ(+d.step_count, 10);
            EXPECT_EQ(+room_record(room)->reserved, 0);
        } else {
            EXPECT_EQ(+d.partner, 0);
            EXPECT_NE(+d.state, STAFF_PROCEDURE);
            EXPECT_NE(+room_record(room)->reserved, 0);
        }
        // The patient and the doctor leave before the second pass, so it starts with a fresh pair
        // in an empty room.
        leave_world(p);
        leave_room(doctor);
    }
}

// In the operating theatre steps 71 and 72 wait until the second surgeon
// assists (state 24).
TEST_F(ProcedureBench, TheTheatreWaitsForItsSecondSurgeon)
{
    start(BenchLevel::staffed(0, 2, 0, 0));
    without_rivals();
    const uint16_t surgeon = take_on(STAFF_DOCTOR);
    const uint16_t second = take_on(STAFF_DOCTOR);
    const uint16_t p = patient_at(start_cell(0), 1);
    Thing& s = *thing_record(surgeon);
    Thing& a = *thing_record(second);
    s.partner = p;
    // The second doctor is named to the surgeon through staff.last_spot before each step.
    s.staff.last_spot = second;
    for (const uint8_t step : {71, 72}) {
        s.state = STAFF_PROCEDURE;
        s.step_count = step;
        // On room duty the assistant must hold the step back: step_count stays at 71 or 72.
        a.state = STAFF_ROOM_DUTY;
        staff_procedure_state(surgeon);
        EXPECT_EQ(+s.step_count, step) << "nothing while the second one is not in state 24";
        // His script is reset before he assists, so last_entry afterwards shows the entry this
        // call started for him.
        reset_person_script(second);
        a.state = STAFF_ASSIST;
        staff_procedure_state(surgeon);
        EXPECT_EQ(+s.step_count, step + 1);
        EXPECT_EQ(+a.last_entry, step == 71 ? ENTRY_SURGEON_ASSIST_STEP_71 : ENTRY_SURGEON_ASSIST_STEP_72)
            << "the second one plays his part";
        // After the surgeon's reset the assistant is named again, so the next step finds him.
        reset_person_script(surgeon);
        s.staff.last_spot = second;
    }
}

TEST_F(ProcedureBench, TheSequenceTableIsIndexedBySeparators)
{
    start();
    // The table ends in one PAIRED_END row and has no other before it, so a walk through it stops
    // only at the last row.
    EXPECT_EQ(PAIRED_TABLE[PAIRED_ROWS - 1].first, PAIRED_END);
    int separators = 0;
    for (int i = 0; i < PAIRED_ROWS - 1; ++i) {
        EXPECT_NE(PAIRED_TABLE[i].first, PAIRED_END) << i;
        separators += PAIRED_TABLE[i].first == PAIRED_SEPARATOR;
    }
    // One separator before each sequence plus one after the last gives PAIRED_SEQUENCES + 1.
    EXPECT_EQ(separators, PAIRED_SEQUENCES + 1);
    const PairedSequenceState& index = paired_sequence_index();
    for (int n = 1; n <= PAIRED_SEQUENCES; ++n) {
        // starts[n] is the first row of sequence n: the row before it is its separator and it is
        // not one itself, so no sequence is empty.
        ASSERT_GT(index.starts[n], 0) << n;
        EXPECT_EQ(PAIRED_TABLE[index.starts[n] - 1].first, PAIRED_SEPARATOR) << n;
        EXPECT_NE(PAIRED_TABLE[index.starts[n]].first, PAIRED_SEPARATOR) << n << " is not empty";
    }
    // Sequence 1 begins with the pair (16, 17) played once.
    const PairedRow& one = PAIRED_TABLE[index.starts[1]];
    EXPECT_EQ(one.first, 16);
    EXPECT_EQ(one.second, 17);
    EXPECT_EQ(one.repeat, 1);
}

// Sequence 3 plays (18, 16), (0, 17), (16, 0); a row of two zeros is a pause
// of its repeat count; a number past the table takes the failure path.
TEST_F(ProcedureBench, PairedSequencesPlayRowByRow)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    without_rivals();
    const uint16_t staff = take_on(STAFF_DOCTOR);
    const uint16_t p = patient_at(start_cell(0), 1);
    Thing& s = *thing_record(staff);
    Thing& q = *thing_record(p);
    s.partner = p;
    // Starting the sequence puts the staff member in STAFF_PAIRED_SEQUENCE and sets out its first
    // row.
    start_paired_sequence(staff, 3);
    EXPECT_EQ(+s.state, STAFF_PAIRED_SEQUENCE);
    struct Row {
        uint8_t staff_active;
        uint8_t patient_active;
    };
    // A side plays a row when its number there is nonzero and stays idle on a zero: (18, 16) both,
    // (0, 17) the patient, (16, 0) the staff member.
    const Row rows[] = {{PAIRED_PLAYING, PAIRED_PLAYING}, {PAIRED_IDLE, PAIRED_PLAYING}, {PAIRED_PLAYING, PAIRED_IDLE}};
    for (const Row& r : rows) {
        EXPECT_EQ(+s.sequence_active, +r.staff_active);
        EXPECT_EQ(+q.sequence_active, +r.patient_active);
        // Both have played their row out.
        if (s.sequence_active == PAIRED_PLAYING)
            s.sequence_active = PAIRED_FINISHED;
        if (q.sequence_active == PAIRED_PLAYING)
            q.sequence_active = PAIRED_FINISHED;
        paired_sequence_state(staff);
    }
    // After the third row the position is back at 0, both sides are idle, and the staff member has
    // left the sequence state.
    EXPECT_EQ(+s.sequence_pos, 0);
    EXPECT_EQ(+s.sequence_active, PAIRED_IDLE);
    EXPECT_EQ(+q.sequence_active, PAIRED_IDLE);
    EXPECT_NE(+s.state, STAFF_PAIRED_SEQUENCE) << "the script goes on";

    // Sequence 4: a row, then a pause of two.
    const PairedRow& pause = PAIRED_TABLE[paired_sequence_index().starts[4] + 1];
    ASSERT_EQ(pause.first, 0);
    ASSERT_EQ(pause.second, 0);
    start_paired_sequence(staff, 4);
    // The first row is marked finished so that this call reaches the pause.
    s.sequence_active = PAIRED_FINISHED;
    q.sequence_active = PAIRED_FINISHED;
    paired_sequence_state(staff);
    const uint8_t at_pause = s.sequence_pos;
    int ticks = 0;
    // Counts the calls until the position moves off the pause; the cap of 10 makes a stuck pause
    // fail the test instead of hanging it.
    while (s.sequence_pos == at_pause && ticks < 10) {
        EXPECT_EQ(+s.sequence_active, PAIRED_IDLE);
        EXPECT_EQ(+q.sequence_active, PAIRED_IDLE);
        paired_sequence_state(staff);
        ++ticks;
    }
    EXPECT_EQ(ticks, pause.repeat);

    // 0, one past the last sequence and 255 must each leave the state at fail_state and the
    // position at 0.
    for (const int number : {0, PAIRED_SEQUENCES + 1, 255}) {
        reset_person_script(staff);
        s.state = STAFF_ROOM_DUTY;
        s.fail_state = STAFF_ROOM_DUTY;
        s.sequence_pos = 0;
        start_paired_sequence(staff, number);
        EXPECT_EQ(+s.state, STAFF_ROOM_DUTY) << number;
        EXPECT_EQ(+s.sequence_pos, 0) << number;
    }
}

// A lesson: d = students / 4 + 1, K grows with each student (in the room's
// order) who lacks one of the consultant's specialities; a student at or
// above the draw learns nothing.
TEST_F(ProcedureBench, TeachingFollowsTheDivisors)
{
    start(BenchLevel::staffed(0, 12, 0, 0));
    without_rivals();
    const uint16_t room = build_room(0, ROOM_KIND_TRAINING, 0, 0, 7, 7);
    for (int i = 0; i < 7; ++i)
        place_in_room(room, OBJECT_TRAINING_SEAT, 0);
    std::vector<uint16_t> seats;
    for (uint16_t o = room_record(room)->first_object; o != 0; o = thing_record(o)->object.next_object)
        if (thing_record(o)->sub_kind == OBJECT_TRAINING_SEAT)
            seats.push_back(o);
    // The eight students each need their own seat below.
    ASSERT_GE(seats.size(), 8u);
    GlobalValues& g = level_tables().gbv;
    // Fixed rates give the expected results below: a gain of max(90 / q, 1) and lecture training
    // of max(40 / q, 1).
    g.TrainingRate = 90;
    g.TrainingValue[LESSON_LECTURE] = 40;
    const uint16_t consultant = take_on(STAFF_DOCTOR);
    enter_room(room, consultant);
    std::vector<uint16_t> students;
    for (int i = 0; i < 8; ++i) {
        const uint16_t s = take_on(STAFF_DOCTOR);
        Thing& t = *thing_record(s);
        t.staff.qualifications = QUALIFIED_DOCTOR;
        t.target = seats[static_cast<size_t>(i)];
        thing_record(seats[static_cast<size_t>(i)])->object.user = s;
        enter_room(room, s);
        students.push_back(s);
    }
    // The room's list, newest first.
    std::vector<uint16_t> order;
    // The lacking flags follow this list, the room's occupants without the consultant.
    for (uint16_t i = room_record(room)->first_occupant; i != 0; i = thing_record(i)->next_in_room)
        if (i != consultant)
            order.push_back(i);
    ASSERT_EQ(order.size(), 8u);

    struct Case {
        uint16_t specialities;
        bool lacking[8]; // by list order: lacks the surgeon's speciality
    };
    // With no speciality nobody can lack one, so K stays 1; with the surgeon speciality, students
    // 0, 2, 3 and 6 in list order lack it.
    const Case cases[] = {
        {0, {}},
        {QUALIFIED_SURGEON, {true, false, true, true, false, false, true, false}},
    };
    for (const Case& c : cases) {
        Thing& ct = *thing_record(consultant);
        ct.staff.qualifications = static_cast<uint16_t>(QUALIFIED_DOCTOR | QUALIFIED_CONSULTANT | c.specialities);
        ct.staff.skill = 1000;
        // Seeds are skipped while the next draw mod 1000 is below 200, so draw - 1 is at least 199
        // and a student's skill never goes negative.
        uint32_t seed = 1;
        random_state().main_seed = seed;
        while (next_random() % 1000 < 200)
            random_state().main_seed = ++seed;
        const int draw = static_cast<int>(next_random() % 1000);
        std::vector<int> skill_before, progress_before;
        for (size_t i = 0; i < order.size(); ++i) {
            Thing& t = *thing_record(order[i]);
            t.staff.qualifications =
                c.lacking[i] || c.specialities == 0 ? QUALIFIED_DOCTOR : QUALIFIED_DOCTOR | QUALIFIED_SURGEON;
            // Even places sit one below the draw and learn; odd places sit at the draw and must
            // learn nothing.
            t.staff.skill = static_cast<uint16_t>(i % 2 == 0 ? draw - 1 : draw);
            t.staff.training[0] = 0;
            skill_before.push_back(t.staff.skill);
        }
        teach_students(consultant, LESSON_LECTURE);
        const int d = 8 / 4 + 1;
        EXPECT_EQ(d, 3);
        // K rises before a student is checked, even for the ones at the draw; in the surgeon case
        // student 0 has q = 3 * 2 = 6 (gain 15, training 6), student 2 q = 9 (10, 4), student 4 q
        // = 12 (7, 0) and student 6 q = 15 (6, 2).
        int k = 1;
        for (size_t i = 0; i < order.size(); ++i) {
            const Thing& t = *thing_record(order[i]);
            if (c.lacking[i])
                ++k;
            if (i % 2 == 1) {
                EXPECT_EQ(+t.staff.skill, skill_before[i]) << "at the draw: nothing learnt";
                EXPECT_EQ(+t.staff.training[0], 0);
                continue;
            }
            const int q = d * k;
            const int gain = std::max(90 / q, 1);
            EXPECT_EQ(+t.staff.skill, skill_before[i] + gain) << i;
            EXPECT_EQ(+t.staff.training[0], c.lacking[i] ? std::max(40 / q, 1) : 0) << i;
        }
    }

    // A student passing the threshold qualifies: the surgeon count and the
    // staff count of the qualification rise.
    const uint16_t s = order[0];
    Thing& t = *thing_record(s);
    t.staff.qualifications = QUALIFIED_DOCTOR;
    t.staff.skill = 0;
    // The student sits exactly at the threshold in training[0], with skill 0 below any nonzero
    // draw.
    t.staff.training[0] = static_cast<uint8_t>(g.AbilityThreshold[0]);
    const uint16_t surgeons = rodadezi_record(0)->surgeons;
    const uint16_t counted = list_head(0, LIST_STAFF_COUNT + 5);
    random_state().main_seed = 7;
    // The seed is moved on while the next draw is 0, so skill 0 stays below it.
    while (next_random() % 1000 == 0)
        ++random_state().main_seed;
    teach_students(consultant, LESSON_LECTURE);
    EXPECT_TRUE(t.staff.qualifications & QUALIFIED_SURGEON);
    // Qualifying raises both player 0's surgeon count and the head of list LIST_STAFF_COUNT + 5 by
    // one.
    EXPECT_EQ(+rodadezi_record(0)->surgeons, surgeons + 1);
    EXPECT_EQ(list_head(0, LIST_STAFF_COUNT + 5), counted + 1);

    // A consultant of skill 0 draws nothing and teaches nobody.
    thing_record(consultant)->staff.skill = 0;
    const uint32_t before = random_state().main_seed;
    const uint16_t skill = thing_record(order[2])->staff.skill;
    thing_record(order[2])->staff.skill = 0;
    teach_students(consultant, LESSON_LECTURE);
    // An unchanged seed shows that the lesson made no draw at all.
    EXPECT_EQ(random_state().main_seed, before);
    EXPECT_EQ(+thing_record(order[2])->staff.skill, 0);
    (void)skill;
}

} // namespace
