// A staff member who rests in the staff room goes back to work: a nurse
// from the pharmacy walks out of the staff room through its door, is idle
// outside it, and answers her room's call; a rested researcher goes to the
// research room and works its machines, a rested doctor without the
// qualification does not.
#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/sim/awards.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int ROOM_PHARMACY = 11;
constexpr int ROOM_STAFF_ROOM = 25;

struct StaffRestBench : SimBench {};

TEST_F(StaffRestBench, ARestedNurseGoesOutOfTheStaffRoomAndBackToHerRoomsCall)
{
    start(BenchLevel::staffed(2, 0, 0, 0, {}));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t pharmacy = build_room(0, ROOM_PHARMACY, 6, 0, 9, 3);
    const uint16_t staff_room = build_room(0, ROOM_STAFF_ROOM, 12, 0, 15, 3);
    const uint16_t nurse = hire(0, STAFF_NURSE, room_cell(0, 7, 1));
    run(20);
    ASSERT_EQ(+thing_record(nurse)->room, pharmacy);
    rodadezi_record(0)->policy_rest_threshold = 500;
    thing_record(nurse)->staff.tiredness = 600;
    thing_record(nurse)->staff.staff_flags |= STAFF_FLAG_REST; // she asks to rest

    bool rested = false, outside_seen = false, back = false;
    for (int f = 0; f < 20000 && !back; ++f) {
        frame();
        const Thing& t = *thing_record(nurse);
        if (!rested && t.room == staff_room && t.state == STAFF_STATE_RESTING) {
            rested = true;
            // Her room calls for a nurse while she rests.
            ASSERT_EQ(post_staff_call(QUALIFIED_NURSE, pharmacy, 1, 1, 0), 1);
        }
        if (rested && !outside_seen && t.room == 0 && t.staff.tiredness == 0) {
            outside_seen = true;
            EXPECT_EQ(thing_cell(t), +room_record(staff_room)->door_cell)
                << "out of the staff room she stands outside its door";
        }
        back = outside_seen && t.room == pharmacy;
    }
    EXPECT_TRUE(rested) << "she rested in the staff room";
    EXPECT_TRUE(outside_seen) << "she came out rested";
    ASSERT_TRUE(back) << "she answered her room's call";
    EXPECT_EQ(+thing_record(nurse)->state, STAFF_ROOM_DUTY);
}

// A rest starts when the tired person reaches the staff room, whatever he
// was doing when he was sent there: a doctor who had just called a patient
// in (his call's countdown running) rests as soon, and as long, as one who
// had not, within a few days on a sofa.
TEST_F(StaffRestBench, ADoctorSentToRestFromCallingAPatientRestsAtOnce)
{
    constexpr int OBJECT_SOFA = 19;
    constexpr int FRAMES_A_DAY = 50;
    int rest_frames[2] = {};
    for (const int16_t countdown : {int16_t{0}, CALL_TICKS}) {
        start(BenchLevel::staffed(0, 1, 0, 0, {"#gbv.RestSofa 120"}));
        without_rivals();
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
        build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
        const uint16_t staff_room = build_room(0, ROOM_STAFF_ROOM, 12, 0, 15, 3);
        ASSERT_NE(place_in_room(staff_room, OBJECT_SOFA, 0), 0);
        const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
        run(20);
        Thing& t = *thing_record(doctor);
        t.wait = countdown; // as a call to a patient leaves it
        t.staff.tiredness = 800;
        t.staff.staff_flags |= STAFF_FLAG_REST;
        int resting = 0;
        for (int f = 0; f < 10000 && t.staff.tiredness > 0; ++f) {
            frame();
            resting += t.room == staff_room && t.state == STAFF_STATE_RESTING;
        }
        EXPECT_EQ(+t.staff.tiredness, 0) << "countdown " << countdown;
        EXPECT_GT(resting, 0) << "countdown " << countdown;
        EXPECT_LT(resting, 5 * FRAMES_A_DAY) << "countdown " << countdown;
        rest_frames[countdown != 0] = resting;
    }
    EXPECT_LT(std::abs(rest_frames[1] - rest_frames[0]), FRAMES_A_DAY) << rest_frames[0] << " " << rest_frames[1];
}

// A rested nurse of a hospital with a ward is sent to the ward: she walks
// out of the staff room by its door and on to the ward, where she takes the
// post when it is free; when another nurse holds it she is idle outside,
// never left standing in the staff room.
class RestedNurseWithAWardBench : public SimBench, public testing::WithParamInterface<bool> {};

TEST_P(RestedNurseWithAWardBench, WalksOutOfTheStaffRoomToTheWard)
{
    const bool ward_staffed = GetParam();
    start(BenchLevel::staffed(2, 0, 0, 0, {}));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t ward = build_room(0, ROOM_KIND_WARD, 0, 0, 5, 5);
    const uint16_t staff_room = build_room(0, ROOM_STAFF_ROOM, 12, 0, 15, 3);
    if (ward_staffed) {
        const uint16_t other = hire(0, STAFF_NURSE, room_cell(0, 2, 2));
        run(20);
        ASSERT_EQ(+thing_record(other)->room, ward);
    }
    const uint16_t nurse = hire(0, STAFF_NURSE, room_cell(0, 13, 1));
    run(5);
    ASSERT_EQ(+thing_record(nurse)->room, staff_room);
    ASSERT_EQ(+thing_record(nurse)->state, STAFF_STATE_RESTING);
    thing_record(nurse)->staff.tiredness = 300;
    bool rested = false, out = false, in_ward = false;
    for (int f = 0; f < 8000 && !(out && (ward_staffed || in_ward)); ++f) {
        frame();
        const Thing& t = *thing_record(nurse);
        rested = rested || t.staff.tiredness == 0;
        out = out || (rested && t.room != staff_room);
        in_ward = in_ward || (t.room == ward && t.state == STAFF_WARD);
    }
    ASSERT_TRUE(rested);
    EXPECT_TRUE(out) << "rested, she leaves the staff room (state " << +thing_record(nurse)->state << ")";
    EXPECT_EQ(in_ward, !ward_staffed) << "she takes the ward's free post";
}

INSTANTIATE_TEST_SUITE_P(Wards, RestedNurseWithAWardBench, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "staffed" : "free");
                         });

struct RestedDoctorCase {
    const char* name;
    uint16_t qualifications;
    bool to_research;
};

struct RestedDoctorBench : SimBench, testing::WithParamInterface<RestedDoctorCase> {};

TEST_P(RestedDoctorBench, OnlyAResearcherGoesFromRestToTheResearchRoomAndGathersPoints)
{
    const RestedDoctorCase& c = GetParam();
    start(BenchLevel::staffed(0, 2, 0, 0, {}));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    // The room's own desk and filing cabinet are what he works at.
    const uint16_t research = build_room(0, ROOM_KIND_RESEARCH, 0, 0, 5, 4);
    const uint16_t staff_room = build_room(0, ROOM_STAFF_ROOM, 12, 0, 15, 3);
    const uint16_t doctor = applicant(STAFF_DOCTOR);
    ASSERT_NE(doctor, 0);
    thing_record(doctor)->staff.qualifications = c.qualifications;
    hire(0, STAFF_DOCTOR, room_cell(0, 13, 1));
    run(5);
    ASSERT_EQ(+thing_record(doctor)->room, staff_room);
    ASSERT_EQ(+thing_record(doctor)->state, STAFF_STATE_RESTING);
    thing_record(doctor)->staff.tiredness = 300;
    awards_state().statistics.research_gathered = 0;

    bool rested = false, in_research = false, at_machines = false;
    for (int f = 0; f < 8000; ++f) {
        frame();
        const Thing& t = *thing_record(doctor);
        rested = rested || (t.staff.tiredness == 0 && t.room != staff_room);
        in_research = in_research || t.room == research || t.room_on_way == research;
        at_machines = at_machines || (t.room == research && t.state == STAFF_MACHINE_DUTY);
    }
    EXPECT_TRUE(rested) << "he rested and left the staff room";
    EXPECT_EQ(in_research, c.to_research);
    EXPECT_EQ(at_machines, c.to_research);
    if (c.to_research) {
        EXPECT_GT(+awards_state().statistics.research_gathered, 0) << "his work at the machines gives points";
    } else {
        EXPECT_EQ(+awards_state().statistics.research_gathered, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Doctors, RestedDoctorBench,
                         testing::Values(RestedDoctorCase{"researcher", QUALIFIED_DOCTOR | QUALIFIED_RESEARCHER, true},
                                         RestedDoctorCase{"doctor", QUALIFIED_DOCTOR, false}),
                         [](const testing::TestParamInfo<RestedDoctorCase>& i) { return std::string(i.param.name); });

// A rested handyman or receptionist (who have no work to go back to from
// the staff room) walks out of it and is idle outside.
class RestedStaffBench : public SimBench, public testing::WithParamInterface<int> {};

TEST_P(RestedStaffBench, WalksOutOfTheStaffRoom)
{
    const int kind = GetParam();
    start(BenchLevel::staffed(0, 0, 1, 1, {}));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t staff_room = build_room(0, ROOM_STAFF_ROOM, 12, 0, 15, 3);
    const uint16_t person = hire(0, kind, room_cell(0, 13, 1));
    run(5);
    ASSERT_EQ(+thing_record(person)->room, staff_room);
    ASSERT_EQ(+thing_record(person)->state, STAFF_STATE_RESTING);
    thing_record(person)->staff.tiredness = 300;
    bool out = false;
    for (int f = 0; f < 8000 && !out; ++f) {
        frame();
        out = thing_record(person)->room != staff_room;
    }
    EXPECT_TRUE(out) << "rested, he leaves the staff room";
    EXPECT_EQ(+thing_record(person)->staff.tiredness, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RestedStaffBench, testing::Values(STAFF_HANDYMAN, STAFF_RECEPTIONIST),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == STAFF_HANDYMAN ? "handyman" : "receptionist");
                         });

} // namespace
