// Every examination and treatment room on the bench: a patient whose step
// is done in the room walks there, is called in by the room's staff, goes
// through the room's procedure with the sample scripts and goes on: from a
// diagnosis room back to the GP's office with more diagnosis, from a
// treatment room cured and on its way home.
#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

#include "game/core/command_codes.h"
#include "game/sim/arrivals.h"
#include "game/sim/diagnosis.h"
#include "game/sim/diagnosis_tables.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/anim_tables.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct RoomCase {
    int room_kind;
    int step;       // the expertise row done in the room
    int staff_kind; // StaffKind of those put in the room
    uint16_t qualifications;
    int staff_count;
    int size; // the room's side
    int staff_row = 1;    // the row of the room the staff are put down on
    int staff_column = 1; // and the column of the first of them
};

std::ostream& operator<<(std::ostream& o, const RoomCase& c) { return o << "room kind " << c.room_kind; }

constexpr int STEP_GP_OFFICE = 1;
constexpr uint16_t DOCTOR = QUALIFIED_DOCTOR;
constexpr uint16_t PSYCHIATRIST = QUALIFIED_DOCTOR | QUALIFIED_PSYCHIATRIST;
constexpr uint16_t SURGEON = QUALIFIED_DOCTOR | QUALIFIED_SURGEON;

const RoomCase ROOM_CASES[] = {
    // Diagnosis rooms.
    {8, 43, STAFF_DOCTOR, PSYCHIATRIST, 1, 6},
    {12, 38, STAFF_DOCTOR, DOCTOR, 1, 6},
    {13, 36, STAFF_DOCTOR, DOCTOR, 1, 6},
    {14, 40, STAFF_DOCTOR, DOCTOR, 1, 6},
    {15, 37, STAFF_DOCTOR, DOCTOR, 1, 6},
    {16, 39, STAFF_DOCTOR, DOCTOR, 1, 6},
    {27, 41, STAFF_DOCTOR, DOCTOR, 1, 6},
    // Treatment rooms.
    {17, 2, STAFF_DOCTOR, DOCTOR, 1, 6},
    {18, 8, STAFF_DOCTOR, DOCTOR, 1, 6},
    {19, 10, STAFF_DOCTOR, DOCTOR, 1, 6},
    {20, 7, STAFF_DOCTOR, DOCTOR, 1, 6},
    {21, 9, STAFF_NURSE, QUALIFIED_NURSE, 1, 6},
    {23, 3, STAFF_DOCTOR, DOCTOR, 1, 6},
    {24, 12, STAFF_DOCTOR, DOCTOR, 1, 6},
    {30, 6, STAFF_DOCTOR, DOCTOR, 1, 6},
    // The operating theatre: two surgeons dress behind the screen and
    // operate together (put down clear of the objects by the wall).
    {10, 14, STAFF_DOCTOR, SURGEON, 2, 6, 3},
};

struct RoomProcedureBench : SimBench, testing::WithParamInterface<RoomCase> {
    // The first applicant of the kind, given the qualifications, hired and
    // put down inside the room.
    uint16_t hire_into(uint16_t room, int kind, uint16_t qualifications, int k, int staff_row, int staff_column)
    {
        const uint16_t s = applicant(kind);
        EXPECT_NE(s, 0);
        if (s == 0)
            return 0;
        thing_record(s)->staff.qualifications = qualifications;
        const Room& r = *room_record(room);
        const uint16_t cell = static_cast<uint16_t>(
            cell_index(cell_column(r.top_left_cell) + staff_column + k, cell_row(r.top_left_cell) + staff_row));
        hire(0, kind, cell);
        return s;
    }

    // The room built and staffed, a patient sent to it, seen and gone on.
    // With `droppable_only`, false (and nothing checked) when the interface
    // would not let the staff be put down on their cell: one not reachable
    // from the door.
    // `each_frame` looks at the patient after every frame of the visit.
    bool seen_and_gone_on(const RoomCase& c, bool droppable_only = false,
                          const std::function<void(uint16_t)>& each_frame = {});
};

bool RoomProcedureBench::seen_and_gone_on(const RoomCase& c, bool droppable_only,
                                          const std::function<void(uint16_t)>& each_frame)
{
    start(BenchLevel::staffed(2, 4, 0, 0));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    EXPECT_EQ(+level_tables().expertise[c.step].room_kind, c.room_kind);
    const uint16_t room = build_room(0, c.room_kind, 0, 0, c.size - 1, c.size - 1);
    EXPECT_NE(room, 0);
    if (room == 0)
        return false;
    if (droppable_only) {
        const Room& r = *room_record(room);
        const int cell =
            cell_index(cell_column(r.top_left_cell) + c.staff_column, cell_row(r.top_left_cell) + c.staff_row);
        if (!cell_is_reachable(r.door_cell_2, cell))
            return false;
    }
    // Where a diagnosis room sends its patients back to.
    build_room(0, ROOM_GP_OFFICE, 10, 0, 13, 3);
    std::vector<uint16_t> staff;
    for (int k = 0; k < c.staff_count; ++k)
        staff.push_back(hire_into(room, c.staff_kind, c.qualifications, k, c.staff_row, c.staff_column));
    run(50);
    for (uint16_t s : staff)
        EXPECT_EQ(+thing_record(s)->room, room) << "the staff member works in the room";

    Rodadezi& h = *rodadezi_record(0);
    const bool diagnosis = c.step >= FIRST_DIAGNOSIS_STEP;
    const int disease = diagnosis ? 16 : c.step;
    h.diseases[disease].treatable = 1;
    h.diseases[c.step].treatable = 1;
    const uint16_t p = create_patient(start_cell(0), disease, 0);
    EXPECT_NE(p, 0);
    if (p == 0)
        return true;
    Thing& t = *thing_record(p);
    t.patient.step = static_cast<uint8_t>(c.step);
    t.patient.money = 100000;
    t.patient.diagnosis_progress = diagnosis ? 100 : 1000;
    t.patient.known_disease = static_cast<uint8_t>(disease);
    t.state = PATIENT_CHOOSE_ROOM;
    const int cures = h.cures;

    bool inside = false, examined = false, left = false;
    int stateless_frames = 0; // frames the patient spent in the room in state 0, which no handler runs
    int dressed_at_work = 0; // the most staff in surgical dress while one works on the patient
    for (int f = 0; f < 6000 && !left; ++f) {
        frame();
        const Thing& q = *thing_record(p);
        if (q.kind != THING_PATIENT)
            break;
        if (each_frame)
            each_frame(p);
        inside = inside || q.room == room;
        if (q.room == room && q.state == 0)
            ++stateless_frames;
        for (uint16_t s : staff) {
            const Thing& st = *thing_record(s);
            examined = examined || (st.state == STAFF_PROCEDURE && st.partner == p);
        }
        if (examined && !left)
            dressed_at_work = std::max(dressed_at_work, count_staff_in_room(room));
        left = inside && examined && q.room != room && q.patient.step != c.step;
    }
    EXPECT_TRUE(inside) << "the patient came into the room";
    EXPECT_TRUE(examined) << "the staff ran the room's procedure with it";
    EXPECT_EQ(stateless_frames, 0) << "the patient always had a state in the room";
    EXPECT_TRUE(left) << "the patient went on";
    if (!left)
        return true;
    const Thing& q = *thing_record(p);
    if (diagnosis) {
        EXPECT_EQ(+q.patient.step, STEP_GP_OFFICE) << "back to the GP's office";
        EXPECT_GT(+q.patient.diagnosis_progress, 100) << "with more of its diagnosis";
    } else {
        EXPECT_EQ(+q.patient.step, 0) << "home";
        EXPECT_EQ(+h.cures, cures + 1) << "cured";
    }
    for (uint16_t s : staff)
        EXPECT_NE(+thing_record(s)->partner, p) << "the staff let go of the patient";
    if (c.room_kind == ROOM_KIND_OPERATING_THEATRE) {
        EXPECT_EQ(dressed_at_work, 2) << "both surgeons operated in surgical dress";
        // A surgeon who leaves his work changes back into a doctor.
        EXPECT_EQ(+thing_record(staff[0])->sub_kind, STAFF_FIFTH) << "still dressed in his theatre";
        release_staff_work(staff[0]);
        EXPECT_EQ(+thing_record(staff[0])->sub_kind, STAFF_DOCTOR);
        EXPECT_EQ(count_staff_in_room(room), 1);
    }
    return true;
}

TEST_P(RoomProcedureBench, APatientIsSeenInTheRoomAndGoesOn) { EXPECT_TRUE(seen_and_gone_on(GetParam())); }

// The frames of the animation a start row begins, up to its last.
std::set<uint16_t> chain_from(uint32_t row)
{
    std::set<uint16_t> frames;
    const AnimStart* start = anim_start(row);
    for (uint32_t f = start ? start->frame : 0, guard = 0; start && guard < 500; ++guard) {
        const AnimFrame* a = anim_frame(f);
        if (!a || !frames.insert(static_cast<uint16_t>(f)).second)
            break;
        f = a->next;
    }
    return frames;
}

// The treatment that gives a patient its old look back: the patient plays
// its present look's treatment at the machine while the machine plays the
// same action in the look before the condition; the patient ends on the
// machine's frame, in its old look, and the machine shows itself again.
TEST_F(RoomProcedureBench, TheLookChangingTreatmentPlaysTheOldLookAtTheMachine)
{
    constexpr int MACHINE_COLUMN = 1; // a patient using a machine
    int played = 0, ended = 0;
    uint8_t last_state = 0;
    const RoomCase c{18, 8, STAFF_DOCTOR, DOCTOR, 1, 6};
    ASSERT_TRUE(seen_and_gone_on(c, false, [&](uint16_t patient) {
        const Thing& q = *thing_record(patient);
        const uint8_t was = last_state;
        last_state = q.state;
        if (q.state == PATIENT_PAIRED_ANIM) {
            const Thing& m = *thing_record(q.partner);
            ASSERT_NE(+q.sub_kind, +q.patient.saved_model) << "the look of the condition";
            const auto old_look = chain_from(person_animation(q.patient.saved_model, MACHINE_COLUMN) + (q.facing & 3));
            const auto now_look = chain_from(person_animation(q.sub_kind, MACHINE_COLUMN) + (q.facing & 3));
            EXPECT_EQ(old_look.count(static_cast<uint16_t>(m.frame)), 1u) << "the machine plays the old look";
            EXPECT_EQ(now_look.count(static_cast<uint16_t>(q.frame)), 1u) << "the patient its present one";
            ++played;
        } else if (was == PATIENT_PAIRED_ANIM) {
            EXPECT_EQ(+q.state, PATIENT_IN_PROCEDURE);
            const auto old_look = chain_from(person_animation(q.patient.saved_model, MACHINE_COLUMN) + (q.facing & 3));
            EXPECT_EQ(old_look.count(static_cast<uint16_t>(q.frame)), 1u) << "the patient took the machine's frame";
            // The machine it played with, found again by the kind of the
            // room's step: it is back on its own first frame.
            bool own_look = false;
            const Room& r = *room_record(static_cast<int>(q.room));
            for (uint16_t o = r.first_object; o != 0; o = thing_record(o)->object.next_object) {
                const Thing& m = *thing_record(o);
                const ObjectType* type = object_type(m.sub_kind);
                own_look =
                    own_look || (type && chain_from(type->anim + m.facing).count(static_cast<uint16_t>(m.frame)) == 1 &&
                                 m.sub_kind == simulation_hooks().expertise_object_kind(8));
            }
            EXPECT_TRUE(own_look) << "the machine shows itself again";
            ++ended;
        }
    }));
    EXPECT_GT(played, 0) << "the treatment was played";
    EXPECT_EQ(ended, 1);
}

// The psychiatrist's session ends in the same way wherever in his room he
// was put down: standing on his chair's use cell, beside it or across the
// room, the patient lies on the couch before the session is over.
TEST_F(RoomProcedureBench, APsychiatristFromEveryCellHeMayStandOn)
{
    int sessions = 0;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE(testing::Message() << "put down at (" << column << ", " << row << ")");
            const RoomCase c{8, 43, STAFF_DOCTOR, PSYCHIATRIST, 1, 6, row, column};
            sessions += seen_and_gone_on(c, true) ? 1 : 0;
            if (HasFailure())
                return;
        }
    // The chair, the couch and the plant take a few cells; every other cell
    // has a session.
    EXPECT_GE(sessions, 20);
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, RoomProcedureBench, testing::ValuesIn(ROOM_CASES),
                         [](const testing::TestParamInfo<RoomCase>& i) {
                             return "RoomKind" + std::to_string(i.param.room_kind);
                         });

} // namespace
