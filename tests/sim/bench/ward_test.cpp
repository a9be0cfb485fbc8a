// The ward's nurse on the bench: she calls the head of the ward's queue in
// while a bed is free, examines the patient as it arrives and puts it to
// bed; the patient waits out its stay there and goes on to its deferred
// step, leaving the bed free. With every bed taken nobody is called.
#include "game/core/command_codes.h"
#include "game/sim/arrivals.h"
#include "game/sim/diagnosis.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int STEP_WARD = 42;
constexpr int OBJECT_BED = 8;

struct WardBench : SimBench {
    uint16_t ward = 0;
    uint16_t nurse = 0;

    void open_ward(int beds)
    {
        start(BenchLevel::staffed(2, 1, 0, 0));
        without_rivals();
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
        ward = build_room(0, ROOM_KIND_WARD, 0, 0, 5, 5);
        for (int i = 1; i < beds; ++i)
            ASSERT_NE(place_in_room(ward, OBJECT_BED, 0), 0);
        nurse = hire(0, STAFF_NURSE, room_cell(0, 2, 2));
        bool on_duty = false;
        for (int f = 0; f < 300 && !on_duty; ++f) {
            frame();
            on_duty = thing_record(nurse)->state == STAFF_WARD;
        }
        ASSERT_EQ(+thing_record(nurse)->room, ward);
        ASSERT_TRUE(on_duty) << "she takes the ward's duty";
    }
    // A patient of condition 16 sent to the ward before its treatment.
    static uint16_t send_to_ward()
    {
        rodadezi_record(0)->diseases[STEP_WARD].treatable = 1;
        const uint16_t p = create_patient(start_cell(0), 16, 0);
        EXPECT_NE(p, 0);
        Thing& t = *thing_record(p);
        t.patient.money = 100000;
        t.patient.step = STEP_WARD;
        t.patient.deferred_step = 1;
        t.patient.diagnosis_progress = 100;
        t.state = PATIENT_CHOOSE_ROOM;
        return p;
    }
    std::vector<uint16_t> beds() const
    {
        std::vector<uint16_t> out;
        for (uint16_t o = room_record(ward)->first_object; o != 0; o = thing_record(o)->object.next_object)
            if (thing_record(o)->sub_kind == OBJECT_BED)
                out.push_back(o);
        return out;
    }
};

TEST_F(WardBench, TheNursePutsTheCalledPatientToBedAndItGoesOnAfterItsStay)
{
    open_ward(2);
    const uint16_t p = send_to_ward();
    bool called = false, in_bed = false, gone_on = false;
    uint16_t bed = 0;
    int in_bed_frames = 0;
    for (int f = 0; f < 3000 && !gone_on; ++f) {
        frame();
        const Thing& n = *thing_record(nurse);
        const Thing& t = *thing_record(p);
        ASSERT_EQ(+t.kind, THING_PATIENT);
        called = called || (n.partner == p && n.step_count == 1);
        if (t.state == PATIENT_WAIT_IN_ROOM && t.room == ward && t.target != 0 &&
            thing_record(t.target)->object.user == p) {
            in_bed = true;
            bed = t.target;
            ++in_bed_frames;
        }
        gone_on = in_bed && t.state != PATIENT_WAIT_IN_ROOM && t.patient.step != STEP_WARD;
    }
    EXPECT_TRUE(called) << "the nurse called the patient in";
    ASSERT_TRUE(in_bed) << "the patient lay in a bed of the ward";
    ASSERT_TRUE(gone_on) << "it went on after its stay";
    const Thing& t = *thing_record(p);
    EXPECT_GE(in_bed_frames, 300) << "it stays in bed for its countdown";
    EXPECT_LT(in_bed_frames, 600);
    EXPECT_GT(+t.patient.diagnosis_progress, 100) << "the nurse examined it";
    EXPECT_EQ(+t.patient.step, 1) << "on to the deferred step";
    EXPECT_EQ(+t.patient.deferred_step, 0);
    EXPECT_NE(+thing_record(bed)->object.user, p) << "its bed is free again";
    EXPECT_EQ(+thing_record(nurse)->partner, 0);
}

TEST_F(WardBench, WithEveryBedTakenNobodyIsCalled)
{
    open_ward(1);
    const std::vector<uint16_t> taken = beds();
    ASSERT_FALSE(taken.empty());
    for (uint16_t b : taken)
        thing_record(b)->object.user = nurse;
    const uint16_t p = send_to_ward();
    bool queued = false;
    for (int f = 0; f < 1500; ++f) {
        frame();
        queued = queued || thing_record(p)->patient.queue_room == ward;
        EXPECT_NE(+thing_record(nurse)->partner, p);
        EXPECT_NE(+thing_record(nurse)->step_count, 1);
    }
    EXPECT_TRUE(queued) << "the patient waits in the ward's queue";
    for (uint16_t b : taken)
        thing_record(b)->object.user = 0;
}

// The called patient gives up on its way and leaves the world; the next
// patient to arrive takes its record and is called to the reception desk.
// Its arrival there is not the called patient's arrival in the ward: the
// nurse lets the call go and the newcomer stays where it was called.
TEST_F(WardBench, APatientInTheRecordOfTheCalledOneThatLeftIsNotPutToBed)
{
    open_ward(2);
    const uint16_t p = send_to_ward();
    bool called = false;
    for (int f = 0; f < 1500 && !called; ++f) {
        frame();
        const Thing& n = *thing_record(nurse);
        called = n.partner == p && n.step_count == 1 && thing_record(p)->state != PATIENT_CALLED_IN;
    }
    ASSERT_TRUE(called) << "the nurse called the patient in";
    thing_record(p)->state = PATIENT_VANISH;
    for (int f = 0; f < 5 && thing_record(p)->kind == THING_PATIENT; ++f)
        frame();
    ASSERT_NE(+thing_record(p)->kind, THING_PATIENT) << "it left the world";
    const uint16_t newcomer = create_patient(start_cell(0), 16, 0);
    ASSERT_EQ(newcomer, p) << "the next patient takes the free record";
    Thing& t = *thing_record(newcomer);
    t.state = PATIENT_CALLED_IN;
    const uint16_t x = t.x, y = t.y;
    for (int f = 0; f < 300 && thing_record(nurse)->step_count == 1; ++f)
        frame();
    EXPECT_EQ(+t.state, PATIENT_CALLED_IN) << "it waits for whoever called it";
    EXPECT_EQ(+t.x, +x);
    EXPECT_EQ(+t.y, +y);
    EXPECT_EQ(+t.room, 0u) << "it is not in the ward";
    EXPECT_NE(+thing_record(nurse)->partner, newcomer);
    EXPECT_EQ(+thing_record(nurse)->step_count, 0) << "the nurse is free again";
}

} // namespace
