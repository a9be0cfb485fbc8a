// Treatment and health on a bare world: the band icon, the change held back
// inside a room, the health samples, the cure attempt with its dose, and
// the disease looks with the counting of a cure.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/books.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/death.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/sim/treatment.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "tests/sim/patient_care_fixture.h"

namespace {

struct TreatmentTest : PatientCareTest {
    // Places a patient at cell (20, 20) with the given health and disease, and with money high
    // enough that cost never stands in the way. step starts equal to the disease number; the cure
    // test reads step 0 as cured.
    static uint16_t patient(int health, int disease = 16)
    {
        const uint16_t p = put_thing(THING_PATIENT, 20, 20);
        Thing& t = *thing_record(p);
        t.patient.health = static_cast<int16_t>(health);
        t.patient.disease = static_cast<uint8_t>(disease);
        t.patient.step = static_cast<uint8_t>(disease);
        t.patient.money = 100000;
        return p;
    }
    static uint16_t nurse()
    {
        // Places a staff member two cells away with happiness 50, so a cure's +5 shows as 55.
        const uint16_t s = put_thing(THING_STAFF, 22, 20);
        thing_record(s)->happiness = 50;
        return s;
    }
    // The next cure draw fails against the chance (or succeeds, when
    // `cure` is set): draws are skipped until it does.
    static void next_cure_draw(int chance, bool cure)
    {
        // Peeks at the next random_between(0, 99) without using it by saving and restoring the
        // random state. If the result is not the wanted outcome, one game_random draw is spent and
        // the peek is tried again, up to 1000 times.
        for (int guard = 0; guard < 1000; ++guard) {
            const RandomState saved = random_state();
            const bool cures = random_between(0, 99) < chance;
            random_state() = saved;
            if (cures == cure)
                return;
            game_random();
        }
        FAIL() << "no such draw";
    }
    int32_t category_total(int category) const
    {
        int32_t total = 0;
        // Sums the statement rows of one money category.
        for (int i = 0; i < c->statement_rows; ++i)
            if (c->statement[i].category == category)
                total += c->statement[i].amount;
        return total;
    }
};

// The icon comes from the health before the change: 1..20 gives 5, each further band of 20 one
// less, down to 81..100 giving 1. Above 100 there is no band icon.
TEST_F(TreatmentTest, TheBandIconFollowsTheHealthBeforeTheChange)
{
    const std::pair<int, int> bands[] = {{1, 5},  {20, 5},  {21, 4}, {40, 4},  {41, 3},  {60, 3},
                                         {61, 2}, {80, 2},  {81, 1}, {100, 1}, {101, 0}, {1000, 0}};
    for (const auto& [health, icon] : bands) {
        const uint16_t p = patient(health);
        change_patient_health(p, 0);
        EXPECT_EQ(+thing_record(p)->icon, icon) << health;
    }
    // A band icon goes once the health is above the bands.
    const uint16_t p = patient(90);
    // The +200 takes health from 90 to 290, but the icon still comes from 90. The next call, at
    // 290, clears it.
    change_patient_health(p, 200);
    EXPECT_EQ(+thing_record(p)->icon, 1) << "by the health before";
    change_patient_health(p, 0);
    EXPECT_EQ(+thing_record(p)->icon, 0);
}

TEST_F(TreatmentTest, InsideARoomTheChangeWaitsAndOutsideItIsAppliedWithWhatWaited)
{
    const uint16_t p = patient(300);
    Thing& t = *thing_record(p);
    make_room(4, 11, 0, 18, 18, 4, 4);
    t.room = 4;
    // While t.room is non-zero, changes build up in health_pending (-450) and health stays at 300,
    // so the patient cannot die inside.
    change_patient_health(p, -400);
    change_patient_health(p, -50);
    EXPECT_EQ(val(t.patient.health), 300) << "no death inside a room";
    EXPECT_EQ(val(t.patient.health_pending), -450);
    EXPECT_EQ(t.patient.outcome_flags & OUTCOME_DIED, 0);
    t.room = 0;
    // Outside the room, the -1 is applied together with what waited: 300 - 451 stops at 0. This
    // sets OUTCOME_DIED and counts one death in each death total.
    change_patient_health(p, -1);
    EXPECT_EQ(val(t.patient.health), 0);
    EXPECT_EQ(val(t.patient.health_pending), 0);
    EXPECT_TRUE(t.patient.outcome_flags & OUTCOME_DIED);
    EXPECT_EQ(val(h->deaths), 1);
    EXPECT_EQ(val(h->diseases[16].deaths), 1);
    EXPECT_EQ(val(c->deaths), 1);
    // Dead, it changes no more and is not counted again.
    change_patient_health(p, 500);
    EXPECT_EQ(val(t.patient.health), 0);
    EXPECT_EQ(val(h->deaths), 1);
    // Health stays within 0..1000.
    const uint16_t q = patient(900);
    change_patient_health(q, 500);
    EXPECT_EQ(val(thing_record(q)->patient.health), 1000);
}

// Samples hold health / 10. A new sample is taken only when health has moved by 50 or more from
// the last sample times ten, with an empty history counting as 0. When the history is full, the
// first entry stays, the second is dropped and the new sample goes at the end.
TEST_F(TreatmentTest, HealthSamplesAreTakenOnALargeEnoughMove)
{
    struct Case {
        std::vector<int8_t> before;
        int health;
        std::vector<int8_t> after;
    };
    const Case cases[] = {
        {{}, 40, {}},                    // within 50 of no sample (0)
        {{}, 50, {5}},                   //
        {{50}, 549, {50}},               // within 50 of 500
        {{50}, 450, {50, 45}},           //
        {{50, 60}, 700, {50, 60, 70}},   // from the last sample
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 500, {1, 3, 4, 5, 6, 7, 8, 9, 10, 50}}, // full: the first stays
    };
    for (const Case& c : cases) {
        const uint16_t p = patient(c.health);
        Thing& t = *thing_record(p);
        // The history is zeroed before the case's samples are copied in, since a 0 entry counts as
        // no sample.
        std::fill(std::begin(t.patient.health_history), std::end(t.patient.health_history), int8_t{0});
        std::copy(c.before.begin(), c.before.end(), t.patient.health_history);
        record_health_sample(p);
        std::vector<int8_t> after(std::begin(t.patient.health_history), std::end(t.patient.health_history));
        std::vector<int8_t> expected = c.after;
        expected.resize(10, 0);
        EXPECT_EQ(after, expected) << c.health;
    }
}

TEST_F(TreatmentTest, ACureAttemptCuresByTheChanceAndFailsWithTheLossOfHealth)
{
    LevelTables& l = level_tables();
    h->diseases[16].drug_cost = 100;
    h->diseases[20].drug_cost = 100;
    struct Case {
        int disease;
        int chance;
        bool cure_draw;
        uint8_t diagnosis_flags;
        uint8_t care_flags;
        int health;
        int health_after;
        int step_after;
        std::vector<Sound> sounds;
    };
    // This makes disease 20 critical, so a failed cure of it kills the patient at full health.
    l.expertise[20].critical = 1;
    const Case cases[] = {
        {16, 100, true, 0, 0, 300, 1000, 0, {Sound::GOOD_NEWS}},
        {16, 100, false, DIAGNOSIS_WRONG, 0, 900, 0, 1, {Sound::PATIENT_DIES}}, // never cured
        {16, 60, false, 0, 0, 1000, 600, 1, {}},                              // takes 400
        {16, 60, false, 0, 0, 401, 1, 1, {}},
        {16, 60, false, 0, 0, 400, 0, 1, {Sound::PATIENT_DIES}},
        {16, 60, false, 0, CARE_EMERGENCY, 1000, 0, 1, {Sound::PATIENT_DIES}},
        {20, 60, false, 0, 0, 1000, 0, 1, {Sound::PATIENT_DIES}},               // critical
        {16, 0, false, 0, 0, 1000, 0, 1, {Sound::PATIENT_DIES}},
    };
    int attempts = 0;
    for (const Case& c : cases) {
        sounds.clear();
        h->diseases[c.disease].cure_percentage = static_cast<uint8_t>(c.chance);
        const uint16_t p = patient(c.health, c.disease);
        const uint16_t s = nurse();
        Thing& t = *thing_record(p);
        t.patient.diagnosis_flags = c.diagnosis_flags;
        t.patient.care_flags = c.care_flags;
        const uint16_t cures = h->cures;
        // Only a chance strictly between 0 and 100 needs the draw fixed. At 0 and 100 the result
        // does not depend on it, and the wrong-diagnosis case never cures even at 100.
        if (c.chance > 0 && c.chance < 100)
            next_cure_draw(c.chance, c.cure_draw);
        attempt_cure(s, p);
        ++attempts;
        const bool cured = c.step_after == 0;
        EXPECT_EQ(val(t.patient.health), c.health_after) << c.disease << " " << c.chance << " " << c.health;
        EXPECT_EQ(sounds, c.sounds) << c.chance << " " << c.health;
        EXPECT_EQ(val(h->cures), cures + (cured ? 1 : 0));
        EXPECT_EQ((t.patient.diagnosis_flags & DIAGNOSIS_CURED) != 0, cured);
        EXPECT_EQ(val(thing_record(s)->happiness), cured ? 55 : 50);
        EXPECT_EQ(val(t.patient.visited_rooms[0]), c.disease) << "the room is remembered";
        if (c.health_after > 0) {
            EXPECT_EQ(+t.patient.step, c.step_after);
        } else {
            EXPECT_TRUE(t.patient.outcome_flags & OUTCOME_DIED);
        }
    }
    // The dose of 100 is charged at every attempt: cure, failure and death alike.
    EXPECT_EQ(category_total(MONEY_TREATMENT), -100 * attempts) << "the dose at every attempt";
}

// The chance exists once the cure percentage for the patient's disease is above 0. A staff member
// has none.
TEST_F(TreatmentTest, TheCureChanceIsTheHospitalsForTheDisease)
{
    const uint16_t p = patient(500, 16);
    EXPECT_FALSE(has_cure_chance(p));
    h->diseases[16].cure_percentage = 1;
    EXPECT_TRUE(has_cure_chance(p));
    EXPECT_FALSE(has_cure_chance(nurse()));
}

// Applying a disease look sets the disease and changes layer 0 or the model. Undoing through
// set_disease_appearance restores them, counts one cure for the hospital and the disease, clears
// disease and known_disease, and sets OUTCOME_COUNTED.
TEST_F(TreatmentTest, ADiseaseLookIsGivenAndUndoneAndTheCureCountedOnce)
{
    struct Case {
        int disease;
        int model;
        int look0;         // before
        int look0_applied; // after mode 0
        int model_applied;
        int look0_undone; // after mode 1
        int model_undone;
    };
    const Case cases[] = {
        {2, 1, 3, 8, 1, 3, 1},     // a bigger head, and back
        {7, 1, 3, 7, 1, 3, 1},     //
        {8, 2, 3, 1, 14, 1, 2},    // the model kept and given back
        {10, 1, 3, 6, 1, 7, 1},    //
        {16, 1, 3, 3, 1, 3, 1},    // no look
    };
    for (const Case& c : cases) {
        const uint16_t p = patient(500, 0);
        Thing& t = *thing_record(p);
        t.sub_kind = static_cast<uint8_t>(c.model);
        t.layers[0] = static_cast<uint8_t>(c.look0);
        t.layers[2] = 9;
        set_disease_appearance(p, c.disease, APPEARANCE_APPLY);
        EXPECT_EQ(+t.patient.disease, c.disease);
        EXPECT_EQ(+t.layers[0], c.look0_applied) << c.disease;
        EXPECT_EQ(+t.sub_kind, c.model_applied) << c.disease;
        const uint16_t cures = h->cures;
        const uint16_t disease_cures = h->diseases[c.disease].cures;
        t.patient.known_disease = static_cast<uint8_t>(c.disease);
        set_disease_appearance(p, c.disease, APPEARANCE_UNDO);
        EXPECT_EQ(+t.layers[0], c.look0_undone) << c.disease;
        EXPECT_EQ(+t.sub_kind, c.model_undone) << c.disease;
        EXPECT_EQ(val(h->cures), cures + 1);
        EXPECT_EQ(val(h->diseases[c.disease].cures), disease_cures + 1);
        EXPECT_EQ(+t.patient.disease, 0);
        EXPECT_EQ(+t.patient.known_disease, 0);
        EXPECT_TRUE(t.patient.outcome_flags & OUTCOME_COUNTED);
    }
    EXPECT_EQ(val(c->cures), static_cast<int32_t>(std::size(cases))) << "the local player's month";

    // Undoing alone counts nothing; an emergency patient's cure saves one.
    const uint16_t p = patient(500, 0);
    set_disease_appearance(p, 2, APPEARANCE_APPLY);
    const uint16_t cures = h->cures;
    // undo_disease_look only reverses the look and counts nothing.
    undo_disease_look(p, 2);
    EXPECT_EQ(val(h->cures), cures);
    // For an emergency patient, the undo that counts the cure also adds one to emergency_saved and
    // clears CARE_EMERGENCY.
    thing_record(p)->patient.care_flags = CARE_EMERGENCY;
    set_disease_appearance(p, 2, APPEARANCE_UNDO);
    EXPECT_EQ(+h->emergency_saved, 1);
    EXPECT_EQ(thing_record(p)->patient.care_flags & CARE_EMERGENCY, 0);
}

} // namespace
