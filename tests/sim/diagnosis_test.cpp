// Diagnosis on a bare world: the gain of an examination, the check at the
// GP's office, the choice of diagnosis rooms, the guess, the outcomes of
// each kind of step and the calls that ask the player.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/charges.h"
#include "game/sim/diagnosis.h"
#include "game/sim/diagnosis_tables.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/treatment.h"
#include "game/world/player_calls.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/treatable_diseases.h"
#include "tests/sim/patient_care_fixture.h"

namespace {

// Policy thresholds for every test: a stopped diagnosis at 90 % or more certainty is guessed, and
// one at 10 % or less sends the patient home. Anything between asks the player.
struct DiagnosisTest : PatientCareTest {
    void SetUp() override
    {
        PatientCareTest::SetUp();
        h->policy_certainty = 1000;
        h->policy_guess_threshold = 90;
        h->policy_send_home_threshold = 10;
    }
    // known_disease 1 stands for a patient not yet diagnosed: the diagnosis tests expect it to
    // become the disease only once diagnosis finishes.
    static uint16_t patient(int disease, int step, int x = 20, int y = 20)
    {
        const uint16_t p = put_thing(THING_PATIENT, x, y);
        Thing& t = *thing_record(p);
        t.patient.health = 500;
        t.patient.disease = static_cast<uint8_t>(disease);
        t.patient.known_disease = 1;
        t.patient.step = static_cast<uint8_t>(step);
        return p;
    }
    // Every staff member is placed at cell 22,20 beside the default patient cell, as a doctor with
    // happiness 50.
    static uint16_t staff(uint16_t qualifications = QUALIFIED_DOCTOR, int skill = 500)
    {
        const uint16_t s = put_thing(THING_STAFF, 22, 20);
        Thing& t = *thing_record(s);
        t.sub_kind = STAFF_DOCTOR;
        t.staff.qualifications = qualifications;
        t.staff.skill = static_cast<uint16_t>(skill);
        t.happiness = 50;
        return s;
    }
    void treatable(std::initializer_list<int> rows)
    {
        for (int row : rows)
            h->diseases[row].treatable = 1;
    }
    // The gain the next examination by the staff member draws.
    static int next_gain(uint16_t s)
    {
        // The random state is saved and restored, so the gain can be previewed without being
        // consumed, and the next real examination draws the same number.
        const RandomState saved = random_state();
        const int gain = compute_diagnosis_gain(s);
        random_state() = saved;
        return gain;
    }
    static uint32_t next_draw()
    {
        const RandomState saved = random_state();
        const uint32_t draw = game_random();
        random_state() = saved;
        return draw;
    }
};

// Progress grows by gain + room suitability − difficulty when this is positive, and otherwise
// stays. Each case sets the difficulty from the previewed gain, so "beyond" is exactly that
// excess, for example 100 + 300 = 400.
TEST_F(DiagnosisTest, AnExaminationAddsWhatItsGainAndTheRoomBringBeyondTheDifficulty)
{
    struct Case {
        int disease;
        int step;
        int beyond;   // gain + suitability - difficulty
        int progress; // the progress expected from 100
        int health;   // the health expected from 500
    };
    const Case cases[] = {
        {16, 1, 0, 100, 500},    // no more than the difficulty: nothing
        {16, 1, 1, 101, 500},    // one beyond
        {16, 1, 300, 400, 500},  //
        {5, 39, 0, 100, 495},    // suitability -200, still nothing, and 5 health
        {5, 39, 50, 150, 495},   //
        {5, 37, 1, 101, 500},    // suitability +400
        {16, 41, -1, 100, 500},  // suitability +400, one short
        {16, 20, 900, 100, 500}, // a treatment step examines nothing
    };
    for (const Case& c : cases) {
        const uint16_t p = patient(c.disease, c.step);
        const uint16_t s = staff();
        Thing& t = *thing_record(p);
        t.patient.diagnosis_progress = 100;
        // The suitability depends on the disease and the step; the case comments give the values
        // this depends on, such as −200 for disease 5 at step 39.
        const int suitability = room_suitability(c.disease, c.step);
        const int difficulty = next_gain(s) + suitability - c.beyond;
        t.patient.diagnosis_difficulty = static_cast<uint16_t>(difficulty);
        // The state is saved so the treatment step can show that no gain was drawn at all.
        const RandomState before = random_state();
        add_diagnosis_progress(s, p);
        EXPECT_EQ(val(t.patient.diagnosis_progress), c.progress) << c.disease << " " << c.step << " " << c.beyond;
        EXPECT_EQ(val(t.patient.health), c.health) << c.disease << " " << c.step;
        // The examiner gains a skill point in every case, including the treatment step that adds
        // no progress.
        EXPECT_EQ(val(thing_record(s)->staff.skill), 501) << "the examiner learns";
        if (c.step == 20) {
            EXPECT_EQ(val(random_state().main_seed), before.main_seed) << "no gain drawn";
        }
    }
}

// The gain is skill + (250 − a draw from 0 to 500) + terms. The terms are +200 for a consultant,
// −100 for a junior, +100 below NotTired, −100 from Tired, −200 from VeryTired and −400 when
// cracked up. At 300 tiredness the terms are 0.
TEST_F(DiagnosisTest, TheGainSumsItsTermsAndTheSkillStaysWithinItsRange)
{
    LevelTables& l = level_tables();
    l.gbv.NotTired = 200;
    l.gbv.Tired = 600;
    l.gbv.VeryTired = 800;
    struct Case {
        uint16_t qualifications;
        int tiredness;
        bool cracked;
        int terms; // the gain less ability and random
    };
    const Case cases[] = {
        {QUALIFIED_DOCTOR, 300, false, 0},
        {QUALIFIED_DOCTOR | QUALIFIED_CONSULTANT, 300, false, 200},
        {QUALIFIED_DOCTOR | QUALIFIED_JUNIOR, 300, false, -100},
        {QUALIFIED_DOCTOR, 100, false, 100},
        {QUALIFIED_DOCTOR, 600, false, -100},
        {QUALIFIED_DOCTOR, 900, false, -200},
        {QUALIFIED_DOCTOR, 300, true, -400},
    };
    for (const Case& c : cases) {
        const uint16_t s = staff(c.qualifications, 400);
        Thing& t = *thing_record(s);
        t.staff.tiredness = static_cast<int16_t>(c.tiredness);
        t.staff.cracked_up = c.cracked ? 1 : 0;
        const RandomState saved = random_state();
        // This replays the draw the gain will make, then restores the state, so
        // compute_diagnosis_gain draws the same number.
        const int random = 250 - random_between(0, 500);
        random_state() = saved;
        EXPECT_EQ(compute_diagnosis_gain(s), 400 + random + c.terms) << c.qualifications << " " << c.tiredness;
    }
    // The room adds 5 x (width + height + objects - required + windows / 2).
    const uint16_t s = staff(QUALIFIED_DOCTOR, 400);
    Thing& t = *thing_record(s);
    t.staff.tiredness = 300;
    // The room is given width 4, height 3 and no objects, with 3 windows, of which 3 / 2 = 1
    // counts. Its bonus is held at 0 when the required count makes it negative.
    Room& r = make_room(5, 7, 0, 10, 10, 4, 3);
    r.window_count = 3;
    t.room = 5;
    const RandomState saved = random_state();
    const int random = 250 - random_between(0, 500);
    random_state() = saved;
    const RoomType* type = room_type(7);
    const int expected_room = 5 * (4 + 3 + 0 - type->required_count + 1);
    EXPECT_EQ(compute_diagnosis_gain(s), 400 + random + (expected_room > 0 ? expected_room : 0));

    // After an examination the skill is skill + 1, raised to 30 and held at 1000. So 10 and 29
    // both end at 30, 30 ends at 31 and 1000 stays. The treatment step 20 is used so no gain is
    // drawn.
    for (const auto& [skill, after] :
         {std::pair{10, 30}, std::pair{1000, 1000}, std::pair{29, 30}, std::pair{30, 31}}) {
        const uint16_t examiner = staff(QUALIFIED_DOCTOR, skill);
        add_diagnosis_progress(examiner, patient(16, 20));
        EXPECT_EQ(val(thing_record(examiner)->staff.skill), after) << skill;
    }
}

// At FULL_DIAGNOSIS or more the check sets step and known_disease to 16, counts a diagnosis and
// sets the outcome flag. Below it the patient goes to a room of the disease's list that is built,
// here 36 or 41. With none built, the step becomes 0 and the patient is flagged incomplete.
TEST_F(DiagnosisTest, TheCheckDiagnosesAtFullProgressAndOtherwiseSendsOnToADiagnosisRoom)
{
    treatable({16, 36, 41});
    struct Case {
        int progress;
        bool rooms; // the hospital has the list's rooms
        int step;   // the step after the check; -1 one of the list
        int staff_icon;
        uint8_t diagnosis_flags;
    };
    const Case cases[] = {
        {1000, true, 16, ICON_DIAGNOSED, 0},
        {1500, true, 16, ICON_DIAGNOSED, 0},
        {999, true, -1, ICON_FURTHER_DIAGNOSIS, 0},
        {999, false, 0, ICON_NO_DIAGNOSIS_LEFT, DIAGNOSIS_INCOMPLETE},
    };
    for (const Case& c : cases) {
        // Rows 36 and 41 are switched per case, while 16 stays treatable throughout.
        h->diseases[36].treatable = c.rooms;
        h->diseases[41].treatable = c.rooms;
        const uint16_t p = patient(16, 1);
        const uint16_t s = staff();
        Thing& t = *thing_record(p);
        t.patient.diagnosis_progress = static_cast<int16_t>(c.progress);
        const uint16_t diagnoses = h->diagnoses;
        diagnosis_complete(s, p);
        if (c.step >= 0)
            EXPECT_EQ(+t.patient.step, c.step) << c.progress;
        else
            EXPECT_TRUE(t.patient.step == 36 || t.patient.step == 41) << +t.patient.step;
        EXPECT_EQ(+thing_record(s)->icon, c.staff_icon) << c.progress;
        EXPECT_EQ(t.patient.diagnosis_flags & DIAGNOSIS_INCOMPLETE, c.diagnosis_flags) << c.progress;
        const bool diagnosed = c.progress >= FULL_DIAGNOSIS;
        EXPECT_EQ(val(t.patient.known_disease), diagnosed ? 16 : 1);
        EXPECT_EQ(val(h->diagnoses), diagnoses + (diagnosed ? 1 : 0));
        EXPECT_EQ((t.patient.outcome_flags & OUTCOME_DIAGNOSED) != 0, diagnosed);
    }
    // A disease diagnosed the first time is discovered: the new-disease
    // call, once.
    EXPECT_EQ(val(h->diseases[16].known), 1);
    EXPECT_EQ(count_player_calls(CALL_NEW_DISEASE, 16, 0), 1);
}

TEST_F(DiagnosisTest, AnUntreatableDiagnosisWaitsAndAWardFirstDiseaseGoesToTheWard)
{
    // Row 16 is not treatable here, so the diagnosed patient keeps step 16, waits for the player
    // and shows the waiting icon.
    const uint16_t p = patient(16, 1);
    Thing& t = *thing_record(p);
    t.patient.diagnosis_progress = 1000;
    diagnosis_complete(staff(), p);
    EXPECT_EQ(+t.patient.step, 16);
    EXPECT_EQ(t.patient.care_flags & (CARE_WAITS_FOR_PLAYER | CARE_WAITING), CARE_WAITS_FOR_PLAYER | CARE_WAITING);
    EXPECT_EQ(+t.icon, ICON_WAITING_FOR_PLAYER);

    // With the ward-first flag, and now treatable, the patient goes to the ward step first, and
    // the disease is kept as the deferred step.
    level_tables().expertise[16].flags = EXPERTISE_WARD_FIRST;
    treatable({16});
    const uint16_t q = patient(16, 1);
    thing_record(q)->patient.diagnosis_progress = 1000;
    diagnosis_complete(staff(), q);
    EXPECT_EQ(+thing_record(q)->patient.step, EXPERTISE_WARD);
    EXPECT_EQ(+thing_record(q)->patient.deferred_step, 16);
}

TEST_F(DiagnosisTest, TheOldestVisitIsForgottenAndThatRoomMayBeChosenAgain)
{
    treatable({36});
    // Disease 9's list offers room 36 alone.
    const uint16_t p = patient(9, 36);
    Thing& t = *thing_record(p);
    // The ten visit slots are full, and room 36 is in the oldest one, so it cannot be chosen.
    const uint8_t visits[10] = {36, 37, 37, 37, 37, 37, 37, 37, 37, 37};
    std::copy(std::begin(visits), std::end(visits), t.patient.visited_rooms);
    EXPECT_EQ(choose_diagnosis_room(p), 0) << "room 36 was visited";
    t.patient.step = 38;
    // Remembering shifts every slot one place toward the front, dropping 36, and writes the
    // current step, 38, into the last slot.
    remember_diagnosis_room(p);
    const uint8_t after[10] = {37, 37, 37, 37, 37, 37, 37, 37, 37, 38};
    EXPECT_TRUE(std::equal(std::begin(after), std::end(after), t.patient.visited_rooms));
    EXPECT_EQ(choose_diagnosis_room(p), 36);
    EXPECT_EQ(+t.patient.step, 36);

    // An empty slot takes the visit; step 0 is never remembered.
    const uint16_t q = patient(9, 1);
    remember_diagnosis_room(q);
    thing_record(q)->patient.step = 0;
    remember_diagnosis_room(q);
    EXPECT_EQ(val(thing_record(q)->patient.visited_rooms[0]), 1);
    EXPECT_EQ(val(thing_record(q)->patient.visited_rooms[1]), 0);
}

TEST_F(DiagnosisTest, WithNoRoomOfTheListNoRoomIsChosenAndNoNumberDrawn)
{
    struct Case {
        int disease;
        std::vector<int> rooms;
    };
    const Case cases[] = {
        {16, {}},       // list 1, none of its rooms built
        {8, {36, 37}},  // list 0
        {16, {44, 45}}, // rooms not on the list
    };
    // Every row is cleared first, so only the listed rooms count as built in each case.
    for (const Case& c : cases) {
        for (int row = 0; row < DISEASE_COUNT; ++row)
            h->diseases[row].treatable = 0;
        for (int row : c.rooms)
            h->diseases[row].treatable = 1;
        const uint16_t p = patient(c.disease, 1);
        const uint32_t seed = random_state().main_seed;
        EXPECT_EQ(choose_diagnosis_room(p), 0) << c.disease;
        EXPECT_EQ(+thing_record(p)->patient.step, 0);
        // The seed is unchanged, so the choice draws no number when there is nothing to choose
        // from.
        EXPECT_EQ(val(random_state().main_seed), seed) << c.disease;
    }
}

// The certainty is min(progress / 10, 99) %, and the guess is wrong when it is below the next draw
// % 100. Even at progress 3000 it is 99 %, so a draw of 99 still makes it wrong. Either way, step
// and known_disease become the disease, and the incomplete flag gives way to under-way.
TEST_F(DiagnosisTest, TheGuessIsWrongWhenItsCertaintyFallsBelowTheDraw)
{
    treatable({16});
    for (int progress : {0, 300, 890, 990, 1000, 3000}) {
        const uint16_t p = patient(16, 1);
        Thing& t = *thing_record(p);
        t.patient.diagnosis_progress = static_cast<int16_t>(progress);
        t.patient.diagnosis_flags = DIAGNOSIS_INCOMPLETE;
        const int percent = std::min(progress / 10, 99);
        const bool wrong = percent < static_cast<int>(next_draw() % 100);
        reset_patient_diagnosis(p);
        EXPECT_EQ((t.patient.diagnosis_flags & DIAGNOSIS_WRONG) != 0, wrong) << progress;
        EXPECT_EQ(t.patient.diagnosis_flags & (DIAGNOSIS_INCOMPLETE | DIAGNOSIS_UNDER_WAY), DIAGNOSIS_UNDER_WAY);
        EXPECT_EQ(+t.patient.step, 16);
        EXPECT_EQ(+t.patient.known_disease, 16);
    }
}

TEST_F(DiagnosisTest, EachOutcomeKindTakesItsStepChargeAndFlags)
{
    treatable({1, 16, 36});
    LevelTables& l = level_tables();
    // Row 45 is given outcome kind 0. The charges 100 × row let the quoted charge show which row
    // became the next step.
    l.expertise[45].outcome = 0;
    for (int row : {1, 16, 36})
        h->diseases[row].charge = 100 * row;
    struct Case {
        int step;
        int deferred;
        uint8_t diagnosis_flags;
        int progress;
        int step_after;
        bool quoted; // the next step's charge is due afterwards, else nothing
        uint8_t flags_after;
        int health_after;
        std::vector<Sound> sounds;
    };
    const Case cases[] = {
        {45, 0, 0, 0, 0, false, 0, 500, {}},                                             // kind 0: home
        {36, 0, 0, 0, 1, true, 0, 500, {}},                                              // kind 1: back to the GP
        {16, 0, 0, 0, 0, false, DIAGNOSIS_CURED, 1000, {Sound::GOOD_NEWS}},           // kind 2: cured
        {16, 0, DIAGNOSIS_WRONG, 0, 0, false, DIAGNOSIS_WRONG, 0, {Sound::PATIENT_DIES}}, // kind 2, wrong
        {1, 0, 0, 1000, 16, true, 0, 500, {}},                                           // kind 4: diagnosed
        {42, 16, 0, 0, 16, true, 0, 500, {}},                                            // kind 5: deferred step
        {42, 0, 0, 0, 1, true, 0, 500, {}},                                              // kind 5: back to the GP
    };
    // Each case starts with the sounds cleared, waiting time 50 and money 100000, so the price
    // test always passes. The expected charge_due is read from the row of the expected next step.
    for (const Case& c : cases) {
        sounds.clear();
        const uint16_t p = patient(16, c.step);
        const uint16_t s = staff();
        Thing& t = *thing_record(p);
        t.patient.deferred_step = static_cast<uint8_t>(c.deferred);
        t.patient.diagnosis_flags = c.diagnosis_flags;
        t.patient.diagnosis_progress = static_cast<int16_t>(c.progress);
        t.patient.waiting_time = 50;
        t.patient.money = 100000;
        const uint16_t cures = h->cures;
        choose_next_patient_step(s, p);
        EXPECT_EQ(+t.patient.step, c.step_after) << c.step;
        EXPECT_EQ(val(t.patient.charge_due), c.quoted ? h->diseases[c.step_after].charge : 0) << c.step;
        EXPECT_EQ(t.patient.diagnosis_flags & (DIAGNOSIS_CURED | DIAGNOSIS_WRONG), c.flags_after) << c.step;
        EXPECT_EQ(val(t.patient.health), c.health_after) << c.step;
        EXPECT_EQ(sounds, c.sounds) << c.step;
        EXPECT_EQ(val(t.patient.waiting_time), 0);
        // Only the cured case adds to the cures. A wrong cure sets health to 0 and the died flag,
        // and leaves the patient out of the room-choosing state.
        EXPECT_EQ(val(h->cures), cures + (c.flags_after == DIAGNOSIS_CURED ? 1 : 0)) << c.step;
        if (c.health_after > 0)
            EXPECT_EQ(+t.state, PATIENT_CHOOSE_ROOM) << c.step;
        else
            EXPECT_TRUE(t.patient.outcome_flags & OUTCOME_DIED) << c.step;
    }
}

TEST_F(DiagnosisTest, AFailedPriceTestSendsThePatientHome)
{
    treatable({1, 36});
    // The patient at step 36 is sent back to the GP's office, whose charge is five times full
    // price, and it cannot pay with no money. So it goes home with the refused flag rather than to
    // row 1.
    h->diseases[1].price_factor = 5 * FULL_PRICE;
    const uint16_t p = patient(16, 36);
    thing_record(p)->patient.money = 0;
    choose_next_patient_step(staff(), p);
    EXPECT_EQ(+thing_record(p)->patient.step, 0);
    EXPECT_TRUE(thing_record(p)->patient.outcome_flags & OUTCOME_REFUSED_CHARGE);
}

TEST_F(DiagnosisTest, TheSeventhPatientNeedingACallGoesHomeCountedAsSentHome)
{
    struct Case {
        uint8_t diagnosis_flags;
        uint8_t care_flags;
        int call;
        uint8_t outcome;
    };
    const Case cases[] = {
        {DIAGNOSIS_INCOMPLETE, 0, CALL_PATIENT_UNDIAGNOSED, OUTCOME_SENT_HOME},
        {0, CARE_WAITS_FOR_PLAYER, CALL_PATIENT_UNTREATABLE, OUTCOME_GAVE_UP},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> patients;
        // One more patient than MOST_PATIENT_CALLS is made, each at its own cell. The first ones
        // each get a player call and wait, keeping step 16, while the extra one goes home.
        for (int i = 0; i < MOST_PATIENT_CALLS + 1; ++i) {
            const uint16_t p = patient(16, 16, 20 + i, 30);
            Thing& t = *thing_record(p);
            t.patient.diagnosis_flags = c.diagnosis_flags;
            t.patient.care_flags = c.care_flags;
            decide_patient_next_step(p, 1);
            patients.push_back(p);
        }
        EXPECT_EQ(count_player_calls(c.call, 0, 0), MOST_PATIENT_CALLS);
        for (int i = 0; i < MOST_PATIENT_CALLS; ++i) {
            const Thing& t = *thing_record(patients[static_cast<size_t>(i)]);
            EXPECT_EQ(+t.state, PATIENT_WAIT_FOR_CURE) << i;
            EXPECT_NE(val(t.call_id), 0) << i;
            EXPECT_EQ(+t.patient.step, 16);
        }
        const Thing& last = *thing_record(patients.back());
        EXPECT_EQ(+last.state, PATIENT_CHOOSE_ROOM);
        EXPECT_EQ(+last.patient.step, 0);
        EXPECT_EQ(last.patient.outcome_flags & c.outcome, c.outcome);
        // In both cases the patient sent home counts once in disease 16's sent_home, which is
        // reset before the next case.
        EXPECT_EQ(val(h->diseases[16].sent_home), 1);
        h->diseases[16].sent_home = 0;
    }
}

TEST_F(DiagnosisTest, AStopShortOfCertaintyGuessesAsksOrSendsHomeByThePolicy)
{
    treatable({16});
    h->diseases[16].known = 1;
    struct Case {
        int progress;
        int step_after;
        uint8_t state;
        bool guessed;
    };
    // The certainty is progress / 10 compared with the policy thresholds set up for every test:
    // 950 gives 95 %, 500 gives 50 % and 100 gives 10 %.
    const Case cases[] = {
        {950, 16, PATIENT_CHOOSE_ROOM, true},   // 95 % >= 90 %: the guess
        {500, 0, PATIENT_WAIT_FOR_CURE, false}, // between: ask the player
        {100, 0, PATIENT_CHOOSE_ROOM, false},   // 10 % <= 10 %: home
    };
    for (const Case& c : cases) {
        // Room 36 sends the patient back to the GP's office, where the
        // check finds no further room.
        const uint16_t p = patient(16, 36);
        Thing& t = *thing_record(p);
        t.patient.diagnosis_flags = DIAGNOSIS_INCOMPLETE;
        t.patient.diagnosis_progress = static_cast<int16_t>(c.progress);
        level_tables().expertise[36].outcome = 0;
        choose_next_patient_step(staff(), p);
        EXPECT_EQ(+t.state, c.state) << c.progress;
        EXPECT_EQ((t.patient.diagnosis_flags & DIAGNOSIS_UNDER_WAY) != 0, c.guessed) << c.progress;
        if (c.guessed) {
            EXPECT_EQ(+t.patient.step, c.step_after);
        }
    }
    // Only the 10 % case sends a patient home, so the count is 1 after all three cases.
    EXPECT_EQ(val(h->diseases[16].sent_home), 1);
}

TEST_F(DiagnosisTest, AnAutopsyPatientWalksToTheResearchRoomAndNoStaffCallIsPosted)
{
    // The count covers only call slots that exist and name at least one kind of staff.
    const auto calls = [] {
        int n = 0;
        for (int i = 0; i < STAFF_CALLS; ++i)
            n += staff_call(i) && staff_call(i)->staff_mask != 0;
        return n;
    };
    // The research room is set up as room 3, with a door cell, and made the head of player 0's
    // list for that room kind, so the autopsy step can find it.
    Room& research = make_room(3, ROOM_RESEARCH, 0, 30, 30, 4, 4);
    research.door_cell = static_cast<uint16_t>(cell_index(31, 34));
    set_list_head(0, LIST_FIRST_ROOM + ROOM_RESEARCH, 3);
    treatable({STEP_AUTOPSY});
    const uint16_t p = patient(16, STEP_AUTOPSY);
    thing_record(p)->patient.money = 100000;
    thing_record(p)->state = PATIENT_CHOOSE_ROOM;
    patient_choose_room_state(p);
    EXPECT_EQ(+thing_record(p)->patient.step, STEP_AUTOPSY);
    EXPECT_EQ(thing_record(p)->room_on_way, 3);
    EXPECT_EQ(+room_record(3)->queue_incoming, 1);
    // The patient heads for room 3 and joins its incoming queue, yet no staff call is posted.
    EXPECT_EQ(calls(), 0) << "the researchers call it in themselves";

    // Beside it, a patient for a room of another step brings a call.
    Room& office = make_room(4, ROOM_KIND_GP_OFFICE, 0, 40, 30, 4, 4);
    office.door_cell = static_cast<uint16_t>(cell_index(41, 34));
    set_list_head(0, LIST_FIRST_ROOM + ROOM_KIND_GP_OFFICE, 4);
    treatable({1});
    // A GP office set up the same way, with a patient at step 1 in the next cell, does bring
    // exactly one call, so the empty count above is not caused by the setup.
    const uint16_t q = patient(16, 1, 21, 20);
    thing_record(q)->patient.money = 100000;
    patient_choose_room_state(q);
    EXPECT_EQ(+thing_record(q)->room_on_way, 4);
    EXPECT_EQ(calls(), 1);
}

} // namespace
