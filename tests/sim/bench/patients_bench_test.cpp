// Patients arriving at a bench hospital with a reception desk and nobody at
// it: they walk in to the desk, wait there until their patience runs out
// and walk home, where they leave the world.
#include <set>

#include "game/core/command_codes.h"
#include "game/sim/arrivals.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patients.h"
#include "game/sim/saved_words.h"
#include "game/world/object_types.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct PatientsBench : SimBench {
    // A patient every 50 ticks from month 0 for a hospital drawn at random
    // (the three others are closed: their patients do not come), little
    // patience.
    static BenchLevel level()
    {
        BenchLevel l = BenchLevel::with_level_lines({"#popn[0].Month.Change 0 30"});
        l.common = {"#gbv.AllocDelay 0", "#gbv.AllocRand 1", "#gbv.LeaveMax 20", "#gbv.ModifyFreq 10"};
        return l;
    }
    static uint16_t place_desk()
    {
        for (int dy = 6; dy < 16; ++dy)
            for (int dx = 6; dx < 16; ++dx)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(room_cell(0, dx, dy), OBJECT_RECEPTION_DESK, o, 0))
                        return place_object(room_cell(0, dx, dy), OBJECT_RECEPTION_DESK, o, 0);
        return 0;
    }
};

TEST_F(PatientsBench, PatientsWalkToTheDeskWaitThereAndLeaveTheWorldWhenTheyGiveUp)
{
    start(level());
    without_rivals();
    const uint16_t desk = place_desk();
    ASSERT_NE(desk, 0);
    const uint16_t desk_cell = thing_record(desk)->object.use_cells[USE_PATIENT];
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    ASSERT_TRUE(rodadezi_record(0)->open);
    std::set<int> seen, at_desk, gave_up, gone;
    for (int f = 0; f < 2500; ++f) {
        frame();
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing& t = *thing_record(i);
            if (t.kind != THING_PATIENT) {
                if (seen.count(i) && !gone.count(i) && gave_up.count(i))
                    gone.insert(i);
                continue;
            }
            EXPECT_EQ(+t.owner, 0);
            seen.insert(i);
            const int x = t.x >> 8, y = t.y >> 8;
            if (std::abs(x - cell_column(desk_cell)) <= 2 && std::abs(y - cell_row(desk_cell)) <= 2)
                at_desk.insert(i);
            if (t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP)
                gave_up.insert(i);
        }
    }
    EXPECT_GT(seen.size(), 5u) << "patients came";
    EXPECT_GT(at_desk.size(), 3u) << "they walked to the desk";
    EXPECT_GT(gave_up.size(), 2u) << "they gave up waiting";
    EXPECT_GT(gone.size(), 1u) << "and left the world at the exit";
    int patients = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        patients += rodadezi_record(p)->patients;
    EXPECT_EQ(patients, static_cast<int>(arrival_state().arrived)) << "a closed hospital's patient counts nowhere";
    // Every patient is in a state of the table, and its queue links name
    // patients of its own queue.
    static const std::set<int> STATES = {0,  4,  6,  8,  12, 14, 16, 18, 20, 22, 24, 26, 32, 34, 36, 38,
                                         42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 64, 66, 68, 70, 240};
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing& t = *thing_record(i);
        if (t.kind != THING_PATIENT)
            continue;
        EXPECT_TRUE(STATES.count(t.state)) << "patient " << i << " state " << int(t.state);
        for (uint16_t link : {t.patient.queue_prev, t.patient.queue_next}) {
            if (link == 0)
                continue;
            const Thing& o = *thing_record(link);
            EXPECT_EQ(+o.kind, THING_PATIENT) << i;
            EXPECT_EQ(+o.patient.queue_room, t.patient.queue_room) << i;
        }
    }
}

TEST_F(PatientsBench, TheSameLevelTwiceGivesTheSamePatients)
{
    std::vector<uint8_t> images[2];
    for (std::vector<uint8_t>& image : images) {
        start(level());
        ASSERT_NE(place_desk(), 0);
        post(0, CMD_RESET_COUNTDOWN);
        run(1200);
        image = saved_image();
        // A single-player level picks its insurers by the clock, not by
        // the world's draws.
        std::memset(&image[in_region(ROW_INTERACTION, offsetof(InteractionWords, insurers))], 0, sizeof(LevelInsurers));
    }
    EXPECT_TRUE(images[0] == images[1]);
}

TEST_F(PatientsBench, SendHomeMarksTheDiagnosisByteAndOnlyTheOwnerMaySendItsPatient)
{
    start(level());
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(600);
    uint16_t patient = 0;
    // The first arrivals come when the stream's draws bring them.
    for (int f = 0; f < 3000 && !patient; ++f) {
        for (int i = 1; i < MAX_THINGS && !patient; ++i)
            if (thing_record(i)->kind == THING_PATIENT)
                patient = static_cast<uint16_t>(i);
        if (!patient)
            frame();
    }
    ASSERT_NE(patient, 0);
    Thing& t = *thing_record(patient);
    t.patient.care_flags = CARE_CONTAGIOUS;
    post(1, CMD_SEND_HOME, patient);
    run(1);
    EXPECT_EQ(t.patient.diagnosis_flags & DIAGNOSIS_SENT_HOME, 0) << "player 1 does not own it";
    post(0, CMD_SEND_HOME, patient);
    run(1);
    EXPECT_TRUE(t.patient.diagnosis_flags & DIAGNOSIS_SENT_HOME);
    EXPECT_EQ(+t.patient.care_flags, CARE_CONTAGIOUS);
    EXPECT_EQ(+t.patient.step, 0);
}

} // namespace
