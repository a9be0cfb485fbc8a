// A training session on the bench: a consultant who is a surgeon teaches at
// the lectern of a training room, two plain doctors take seats as students,
// learn and in time qualify as surgeons themselves.
#include "game/core/command_codes.h"
#include "game/sim/level_tables.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/training.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int ROOM_TRAINING = 22;
constexpr int16_t CONSULTANT_SKILL = 900;
constexpr int16_t STUDENT_SKILL = 100;

struct TrainingBench : SimBench {
    // A doctor off the hire list with the qualifications and skill, put
    // down on the room's fifth row.
    uint16_t hire_doctor(uint16_t room, int k, uint16_t qualifications, int16_t skill)
    {
        const uint16_t s = applicant(STAFF_DOCTOR);
        EXPECT_NE(s, 0);
        if (s == 0)
            return 0;
        thing_record(s)->staff.qualifications = qualifications;
        thing_record(s)->staff.skill = skill;
        const Room& r = *room_record(room);
        hire(0, STAFF_DOCTOR,
             static_cast<uint16_t>(cell_index(cell_column(r.top_left_cell) + 1 + k, cell_row(r.top_left_cell) + 4)));
        return s;
    }
};

TEST_F(TrainingBench, SeatedStudentsLearnFromTheConsultantAndQualifyInHisSpeciality)
{
    start(BenchLevel::staffed(0, 4, 0, 0));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t room = build_room(0, ROOM_TRAINING, 0, 0, 5, 5);
    ASSERT_NE(place_in_room(room, OBJECT_TRAINING_SEAT, 0), 0);
    const uint16_t consultant =
        hire_doctor(room, 0, QUALIFIED_DOCTOR | QUALIFIED_CONSULTANT | QUALIFIED_SURGEON, CONSULTANT_SKILL);
    const uint16_t students[2] = {hire_doctor(room, 1, QUALIFIED_DOCTOR, STUDENT_SKILL),
                                  hire_doctor(room, 2, QUALIFIED_DOCTOR, STUDENT_SKILL)};
    bool seated[2] = {false, false}, taught = false;
    // A lesson takes its time: a student learns at most once in every
    // lesson, which lasts some twenty seconds of the normal speed's 25
    // ticks a second, and gains at most what one lesson gives.
    constexpr int LESSON_TICKS = 500;
    const int most_gain = level_tables().gbv.TrainingRate;
    int last_lesson[2] = {-LESSON_TICKS, -LESSON_TICKS}, lessons[2] = {0, 0};
    uint16_t skill[2] = {STUDENT_SKILL, STUDENT_SKILL};
    const auto qualified = [&students](int i) {
        return (thing_record(students[i])->staff.qualifications & QUALIFIED_SURGEON) != 0;
    };
    int f = 0;
    for (; f < 200000 && !(qualified(0) && qualified(1)); ++f) {
        // Rest and pay are other tests': the class is kept fresh and
        // content, or a session this long would send them off to a staff
        // room the bench lacks, or away for good.
        for (const uint16_t person : {consultant, students[0], students[1]}) {
            Thing& t = *thing_record(person);
            t.staff.tiredness = 0;
            t.staff.discontent = 0;
            t.happiness = 100;
        }
        frame();
        const Thing& c = *thing_record(consultant);
        taught = taught || (c.state == STAFF_CONSULTANT && c.room == room);
        for (int i = 0; i < 2; ++i) {
            const Thing& s = *thing_record(students[i]);
            const Thing* seat = thing_record(s.target);
            seated[i] = seated[i] || (s.state == STAFF_TRAINEE && seat && seat->sub_kind == OBJECT_TRAINING_SEAT &&
                                      seat->object.user == students[i]);
            EXPECT_LE(+s.staff.skill, 1000);
            if (s.staff.skill != skill[i]) {
                EXPECT_GE(f - last_lesson[i], LESSON_TICKS) << "student " << i << " learnt again at frame " << f;
                EXPECT_LE(s.staff.skill - skill[i], most_gain) << "student " << i << " at frame " << f;
                last_lesson[i] = f;
                skill[i] = s.staff.skill;
                ++lessons[i];
            }
        }
    }
    // Qualifying takes dozens of lessons: months of game time, not seconds.
    EXPECT_GT(f, 20 * LESSON_TICKS) << "frames until both qualified";
    EXPECT_GT(lessons[0], 20);
    EXPECT_TRUE(taught) << "the consultant teaches in the room";
    const Thing* lectern = thing_record(object_near_person(consultant, OBJECT_LECTERN, NEAR_ANY));
    ASSERT_NE(lectern, nullptr);
    EXPECT_EQ(+lectern->object.busy, 1) << "the lectern is prepared";
    EXPECT_EQ(+thing_record(consultant)->staff.skill, CONSULTANT_SKILL) << "the teacher learns nothing";
    for (int i = 0; i < 2; ++i) {
        const Thing& s = *thing_record(students[i]);
        EXPECT_TRUE(seated[i]) << "student " << i << " took a seat";
        EXPECT_GT(+s.staff.skill, STUDENT_SKILL) << "student " << i << " learnt";
        EXPECT_TRUE(s.staff.qualifications & QUALIFIED_SURGEON) << "student " << i << " qualified as a surgeon";
        EXPECT_FALSE(s.staff.qualifications & QUALIFIED_PSYCHIATRIST) << "a speciality the consultant lacks";
    }
}

// Sent to other work, a student in a training room walks out of it and
// into the other training room, where he learns.
TEST_F(TrainingBench, AStudentSentToOtherWorkWalksOutOfHisRoomAndIntoTheOther)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t here = build_room(0, ROOM_TRAINING, 0, 0, 5, 5);
    const uint16_t other = build_room(0, ROOM_TRAINING, 8, 0, 13, 5);
    ASSERT_NE(place_in_room(here, OBJECT_TRAINING_SEAT, 0), 0);
    ASSERT_NE(place_in_room(other, OBJECT_TRAINING_SEAT, 0), 0);
    const uint16_t student = hire_doctor(here, 0, QUALIFIED_DOCTOR, STUDENT_SKILL);
    run(5);
    ASSERT_EQ(+thing_record(student)->room, here);
    ASSERT_TRUE(seek_work(student));
    EXPECT_EQ(+thing_record(student)->room_on_way, other);
    bool out = false, arrived = false;
    for (int f = 0; f < 4000 && !arrived; ++f) {
        thing_record(student)->staff.tiredness = 0;
        frame();
        const Thing& t = *thing_record(student);
        out = out || t.room == 0;
        arrived = out && t.room == other && t.state == STAFF_TRAINEE;
    }
    EXPECT_TRUE(out) << "he leaves his room first";
    EXPECT_TRUE(arrived) << "he learns in the other room (room " << +thing_record(student)->room << ", state "
                         << +thing_record(student)->state << ")";
}

} // namespace
