// The census pass: what patients and staff add, the averages it stores in
// the local hospital, the counts the events read, and the month's patients
// graph.
#include <gtest/gtest.h>

#include <cstring>

#include "game/sim/census.h"
#include "game/sim/sim_topics.h"
#include "game/world/object_types.h"
#include "tests/world/world_fixture.h"

namespace {

constexpr int NURSE = 0;
constexpr int DOCTOR = 1;
constexpr int HANDYMAN = 2;
constexpr int RECEPTIONIST = 3;

struct Census : WorldTest {
    Rodadezi* h = nullptr;
    // The next free map column; each thing put gets its own cell.
    int column = 10;

    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        h = rodadezi_record(0);
        ASSERT_NE(h, nullptr);
        // The pass counts only when tick_div32 is nonzero, as OnlyCensusTicksCount shows.
        game_clock().tick_div32 = 1;
    }

    uint16_t patient(int owner, int16_t happiness, uint8_t disease = 1)
    {
        const uint16_t i = put_thing(THING_PATIENT, column++, 10);
        Thing* t = thing_record(i);
        t->owner = static_cast<uint8_t>(owner);
        t->happiness = happiness;
        t->patient.disease = disease;
        return i;
    }
    uint16_t staff(int kind, int16_t happiness)
    {
        const uint16_t i = put_thing(THING_STAFF, column++, 12);
        Thing* t = thing_record(i);
        t->sub_kind = static_cast<uint8_t>(kind);
        t->happiness = happiness;
        t->state = 2;
        return i;
    }
    // One pass as the thing loop runs it (without the things' own steps).
    static void pass()
    {
        census_reset();
        census_start();
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            const uint16_t index = static_cast<uint16_t>(i);
            if (t->kind == THING_PATIENT)
                census_patient(index);
            else if (t->kind == THING_STAFF)
                census_staff(index);
            else if (t->kind == THING_OBJECT)
                census_object(index);
        }
        census_finish();
    }
    static void remove_people()
    {
        // Frees staff and patients so that a case starts without those of the case before.
        for (int i = 1; i < MAX_THINGS; ++i)
            if (thing_record(i)->kind == THING_STAFF || thing_record(i)->kind == THING_PATIENT)
                thing_record(i)->kind = THING_FREE;
    }
};

TEST_F(Census, WithNoPatientsThePatientAverageIsZero)
{
    h->patient_happiness = 77;
    pass();
    EXPECT_EQ(+h->patient_happiness, 0);
    // The patient count starts from 1, so it reads 1 with no patients; the least happiness stays
    // at 999.
    EXPECT_EQ(+census_stats().patients, 1) << "counted + 1";
    EXPECT_EQ(+census_stats().patient_happiness_least, 999);
}

TEST_F(Census, StaffHappinessCountsEveryoneOverTheMedicalStaff)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int16_t>> staff;
        uint16_t average;
    };
    // The sum over all staff is divided by the number of nurses, doctors and kind-4 staff. The
    // first case gives 220 / 2 = 110 and the last 100 / 2 = 50; with no such staff the average is
    // 0.
    const Case cases[] = {
        {"two doctors and two handymen", {{DOCTOR, 80}, {DOCTOR, 60}, {HANDYMAN, 50}, {HANDYMAN, 30}}, 110},
        {"only handymen and receptionists", {{HANDYMAN, 80}, {RECEPTIONIST, 60}}, 0},
        {"a nurse and a kind-4", {{NURSE, 40}, {4, 60}}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_people();
        for (const auto& [kind, happiness] : c.staff)
            staff(kind, happiness);
        pass();
        EXPECT_EQ(+h->staff_happiness, +c.average);
    }
}

TEST_F(Census, PatientsAddTheirNeedsAndConditions)
{
    const uint16_t a = patient(0, 30, 5);
    const uint16_t b = patient(0, 60, 5);
    patient(1, 90, 5); // another hospital's
    thing_record(a)->patient.waiting_time = 7;
    thing_record(b)->patient.waiting_time = 5;
    thing_record(a)->warmth = 20;
    thing_record(b)->warmth = 10;
    // The happiness sums take player 0's patients only (30 + 60), while the count of 3 is those
    // two plus one.
    pass();
    const CensusStats& s = census_stats();
    EXPECT_EQ(+s.patients, 3);
    EXPECT_EQ(+s.patient_happiness, 90);
    EXPECT_EQ(+s.patient_happiness_most, 60);
    EXPECT_EQ(+s.patient_happiness_least, 30);
    EXPECT_EQ(+s.patient_warmth_least, 10);
    EXPECT_EQ(+s.waiting_time, 12);
    EXPECT_EQ(+s.patients_with[5], 2);
    // The copy is indexed one below the condition, so condition 5 sits at index 4.
    EXPECT_EQ(+s.patient_count_copies[4], 2u);
    EXPECT_EQ(+h->patient_happiness, 30) << "90 over the count + 1";
}

TEST_F(Census, AConditionPastTheTableIsCountedNowhereThere)
{
    const uint16_t p = patient(0, 50, CENSUS_CONDITIONS);
    thing_record(p)->patient.waiting_time = 3;
    pass();
    const CensusStats& s = census_stats();
    EXPECT_EQ(+s.patients, 2) << "the patient is counted";
    for (int d = 0; d < CENSUS_CONDITIONS; ++d)
        EXPECT_EQ(+s.patients_with[d], 0) << d;
    EXPECT_EQ(+s.waiting_time, 3) << "the field after the table is the waiting time alone";
}

TEST_F(Census, APatientEntersTheMonthsGraphOnce)
{
    ControlBlock* c = control_block();
    patient(0, 50);
    const uint16_t other = patient(1, 50);
    // Three passes still leave 1 in each row. After the first pass the patient carries outcome
    // flag 0x20 and is not added again, and player 1's patient does not show in these rows.
    for (int i = 0; i < 3; ++i)
        pass();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(+c->graphs[4][row][11], 1) << row;
    // Another player's patient is marked as well, so that the things are
    // alike on every machine of a network game.
    EXPECT_TRUE(thing_record(other)->patient.outcome_flags & 0x20);
}

TEST_F(Census, EmergencyAndContagiousPatientsAreCountedForEveryHospital)
{
    const uint16_t e = patient(1, 50);
    thing_record(e)->patient.care_flags = 0x40;
    const uint16_t k = patient(1, 50);
    thing_record(k)->patient.contagion = 3;
    rodadezi_record(1)->emergency_inside = 9;
    pass();
    // The count replaces the 9 left from before. Care flag 0x40 marks the emergency and a nonzero
    // contagion marks the contagious case, both of player 1.
    EXPECT_EQ(+rodadezi_record(1)->emergency_inside, 1);
    EXPECT_EQ(+rodadezi_record(1)->contagious_patients, 1);
}

TEST_F(Census, AnEpidemicCaseOutsideEndsTheCoverUp)
{
    const uint16_t p = patient(0, 50);
    thing_record(p)->patient.care_flags = 0x20;
    map_cell(thing_cell(*thing_record(p)))->owner_bits |= OWNER_OUTSIDE;
    h->coverup_time_left = 60;
    pass();
    // Care flag 0x20 on a patient standing on an outside cell zeroes the cover-up time.
    EXPECT_EQ(+h->coverup_time_left, 0);
    EXPECT_EQ(+census_stats().patients, 1) << "nothing else is counted";
}

TEST_F(Census, MachinesAddTheirWearAndTheWorstIsKept)
{
    constexpr int MACHINE = 13;
    constexpr int NOT_A_MACHINE = 2;
    object_types()[MACHINE].machine_flag = 1;
    object_types()[NOT_A_MACHINE].machine_flag = 0;
    struct Machine {
        int kind;
        int32_t uses, strength;
    };
    // Wear = uses x 512 / (strength x 3): 128 at three quarters, 170 used
    // up, 227 past it; strength 0 (a damaged saved game) counts as used up.
    const Machine machines[] = {
        {MACHINE, 9, 12}, {MACHINE, 16, 12}, {MACHINE, 12, 12}, {MACHINE, 5, 0}, {NOT_A_MACHINE, 50, 1}};
    for (const Machine& m : machines) {
        Thing* t = thing_record(put_thing(THING_OBJECT, column++, 14));
        t->sub_kind = static_cast<uint8_t>(m.kind);
        t->object.uses = m.uses;
        t->object.strength = m.strength;
    }
    pass();
    const CensusStats& s = census_stats();
    EXPECT_EQ(+s.machines, 4);
    EXPECT_EQ(+s.machine_wear, 128u + 227u + 170u + 170u);
    EXPECT_EQ(+s.worst_wear, 227u) << "only machines used past their strength";
    EXPECT_EQ(+s.worst_machine_kind, MACHINE);
}

TEST_F(Census, OnlyCensusTicksCount)
{
    patient(0, 50);
    game_clock().tick_div32 = 0;
    pass();
    // The count stays at the 0 that census_reset left, not the 1 a counted pass shows.
    EXPECT_EQ(+census_stats().patients, 0) << "untouched";
}

} // namespace
