// Epidemics on a bench hospital: contagion passed to a neighbour, the
// epidemic's start, its declaration or cover-up by fax, the marks for
// vaccination, and a nurse who vaccinates a marked case.
#include <vector>

#include "game/core/books.h"
#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/shell/hooks.h"
#include "game/sim/arrivals.h"
#include "game/sim/epidemics.h"
#include "game/sim/event_state.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/ui/screens/fax.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "sim_bench.h"

namespace {

constexpr int EPIDEMIC_ILLNESS = 16;
constexpr int OTHER_ILLNESS = 17;

struct Epidemics : SimBench {
    static Rodadezi& hospital(int p = 0) { return *rodadezi_record(p); }
    // A patient of player 0 with the illness, standing on the lawn cell dx,
    // dy from the helipad (outside every room), not yet diagnosed.
    static uint16_t patient_at(int dx, int dy, int illness, int contagion)
    {
        // The cell index is column plus row times 128, so (0, -1) is the cell one row before the
        // helipad's and (2, 0) is two columns along it.
        const uint16_t cell = static_cast<uint16_t>(helipad(0) + dx + dy * 128);
        const uint16_t p = create_patient(cell, illness, 0);
        Thing* t = thing_record(p);
        // When no record comes back the helper returns 0 instead of writing through the missing
        // record.
        if (!t)
            return 0;
        // Clearing the known disease and the flags makes the patient an undiagnosed case with no
        // CARE_CONTAGIOUS mark, whatever create_patient set.
        t->patient.known_disease = 0;
        t->patient.contagion = static_cast<int8_t>(contagion);
        t->patient.care_flags = 0;
        t->patient.diagnosis_flags = 0;
        return p;
    }
    static Thing& thing(uint16_t p) { return *thing_record(p); }
    void start_epidemic_level()
    {
        // A spread factor of 100 lets contagion pass at all; the second test shows that with 0
        // nothing passes.
        start(BenchLevel::with_level_lines({"#gbv.ContagiousSpreadFactor 100"}));
        without_rivals();
    }
};

// Forty seeds give forty draws. Each must end in one of two exact states: a clean split or no
// change.
TEST_F(Epidemics, ASpreaderHalvesItsStrengthWithTheNeighbourItInfects)
{
    start_epidemic_level();
    int infected = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The main seed decides whether this spread succeeds. Multiplying by a fixed number keeps
        // each seed's draw apart from the others.
        random_state().main_seed = static_cast<uint32_t>(seed * 104729);
        // The neighbour stands one row from the spreader and is still healthy (contagion 0).
        const uint16_t spreader = patient_at(0, 0, EPIDEMIC_ILLNESS, 9);
        const uint16_t neighbour = patient_at(0, -1, OTHER_ILLNESS, 0);
        const int before = contagious_count();
        spread_contagion(spreader, 0);
        if (thing(neighbour).patient.contagion != 0) {
            ++infected;
            // Strength 9 is split: the neighbour gets 9 / 2 = 4 and the spreader keeps the other
            // 5.
            EXPECT_EQ(+thing(neighbour).patient.contagion, 4);
            EXPECT_EQ(+thing(spreader).patient.contagion, 5);
            EXPECT_EQ(+thing(neighbour).patient.disease, EPIDEMIC_ILLNESS) << "it takes the spreader's illness";
            EXPECT_EQ(contagious_count(), before + 1);
            EXPECT_EQ(last_illness_passed(), EPIDEMIC_ILLNESS);
        } else {
            EXPECT_EQ(+thing(spreader).patient.contagion, 9);
            EXPECT_EQ(+thing(neighbour).patient.disease, OTHER_ILLNESS);
        }
        // Both are deleted so the next seed starts with empty lawn cells and the same count.
        delete_thing(spreader);
        delete_thing(neighbour);
    }
    // The last test is an even draw: some are infected, some are not.
    EXPECT_GT(infected, 0);
    EXPECT_LT(infected, 40);
}

TEST_F(Epidemics, SomeNeighboursAreNeverInfected)
{
    start_epidemic_level();
    struct Case {
        const char* what;
        int contagion;
        bool diagnosed;
        int illness;
    };
    // Each case blocks infection its own way: contagion -1 marks a vaccinated patient, a positive
    // value an existing carrier, and a set known disease a diagnosed patient.
    const Case cases[] = {
        {"a vaccinated patient", -1, false, OTHER_ILLNESS},
        {"a contagious patient", 3, false, OTHER_ILLNESS},
        {"a diagnosed patient", 0, true, OTHER_ILLNESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int seed = 1; seed <= 20; ++seed) {
            random_state().main_seed = static_cast<uint32_t>(seed * 7919);
            const uint16_t spreader = patient_at(0, 0, EPIDEMIC_ILLNESS, 9);
            const uint16_t neighbour = patient_at(1, 0, c.illness, c.contagion);
            if (c.diagnosed)
                thing(neighbour).patient.known_disease = static_cast<uint8_t>(c.illness);
            spread_contagion(spreader, 0);
            // A refused spread must leave both sides as they were; the spreader keeps 9 because
            // nothing was split.
            EXPECT_EQ(+thing(neighbour).patient.contagion, +c.contagion);
            EXPECT_EQ(+thing(spreader).patient.contagion, 9);
            delete_thing(spreader);
            delete_thing(neighbour);
        }
    }
    // Without a spread factor and in the cold nothing passes at all.
    level_tables().gbv.ContagiousSpreadFactor = 0;
    const uint16_t spreader = patient_at(0, 0, EPIDEMIC_ILLNESS, 9);
    const uint16_t neighbour = patient_at(1, 0, OTHER_ILLNESS, 0);
    // Twenty tries, because a single miss could be the luck of one draw.
    for (int i = 0; i < 20; ++i)
        spread_contagion(spreader, 0);
    EXPECT_EQ(+thing(neighbour).patient.contagion, 0);
}

TEST_F(Epidemics, TheCountsMarkCureOrLeaveTheCases)
{
    start_epidemic_level();
    const uint16_t a = patient_at(0, 0, EPIDEMIC_ILLNESS, 5);
    const uint16_t b = patient_at(2, 0, EPIDEMIC_ILLNESS, 3);
    const uint16_t gave_up = patient_at(4, 0, EPIDEMIC_ILLNESS, 3);
    thing(gave_up).patient.diagnosis_flags = DIAGNOSIS_GAVE_UP;
    const uint16_t other = patient_at(6, 0, OTHER_ILLNESS, 3);
    // Before any mark the count mode finds nothing; the mark mode then flags a and b and returns
    // 2.
    EXPECT_EQ(count_epidemic_patients(EPIDEMIC_ILLNESS, EPIDEMIC_COUNT, 0), 0);
    // gave_up is skipped and loses its contagion, and other is skipped because its illness is not
    // the one asked for.
    EXPECT_EQ(count_epidemic_patients(EPIDEMIC_ILLNESS, EPIDEMIC_MARK, 0), 2);
    for (uint16_t p : {a, b})
        EXPECT_TRUE(thing(p).patient.care_flags & CARE_CONTAGIOUS);
    EXPECT_EQ(+thing(gave_up).patient.contagion, 0) << "a patient who left loses its contagion";
    EXPECT_EQ(+thing(other).patient.contagion, 3) << "another illness is no case";
    // The cure mode clears contagion and the mark on both cases and returns how many it cured.
    EXPECT_EQ(count_epidemic_patients(EPIDEMIC_ILLNESS, EPIDEMIC_CURE, 0), 2);
    for (uint16_t p : {a, b}) {
        EXPECT_EQ(+thing(p).patient.contagion, 0);
        EXPECT_FALSE(thing(p).patient.care_flags & CARE_CONTAGIOUS);
    }
    // A second cure finds no case, since contagion 0 no longer counts.
    EXPECT_EQ(count_epidemic_patients(EPIDEMIC_ILLNESS, EPIDEMIC_CURE, 0), 0);
}

TEST_F(Epidemics, DeclaringCuresAndPaysCoveringUpMarksAndWaits)
{
    start_epidemic_level();
    const uint16_t a = patient_at(0, 0, EPIDEMIC_ILLNESS, 5);
    const uint16_t b = patient_at(2, 0, EPIDEMIC_ILLNESS, 3);
    // Starting an epidemic sets the hospital's condition and posts exactly one epidemic call.
    start_epidemic(EPIDEMIC_ILLNESS, 0);
    ASSERT_EQ(+hospital().epidemic_condition, EPIDEMIC_ILLNESS);
    EXPECT_EQ(count_player_calls(CALL_EPIDEMIC, 0, 0), 1);
    start_epidemic(OTHER_ILLNESS, 0);
    EXPECT_EQ(+hospital().epidemic_condition, EPIDEMIC_ILLNESS) << "one epidemic at a time";
    const std::vector<uint8_t> before = saved_image();
    // Slot 6 keeps the state with the epidemic running, so the cover-up branch can start from it
    // after the declaration has changed things.
    ASSERT_TRUE(save(6));

    // With the fine set to 300, declaring must take exactly 300 from the balance and book it on
    // the last statement row.
    hospital().epidemic_fine = 300;
    const int32_t balance = hospital().balance;
    post(0, CMD_FAX_REPLY, FAX_DECLARE_EPIDEMIC);
    frame();
    EXPECT_EQ(+hospital().epidemic_condition, 0);
    EXPECT_EQ(+hospital().balance, balance - 300);
    EXPECT_EQ(+control_block()->statement[control_block()->statement_rows - 1].category, MONEY_EPIDEMIC_DECLARED);
    for (uint16_t p : {a, b})
        EXPECT_EQ(+thing(p).patient.contagion, 0);
    // A second declaration has no epidemic to answer: nothing is booked.
    post(0, CMD_FAX_REPLY, FAX_DECLARE_EPIDEMIC);
    frame();
    EXPECT_EQ(+hospital().balance, balance - 300);

    // Loading brings back the epidemic and the cases' contagion that the declaration cleared.
    ASSERT_TRUE(load(6));
    post(0, CMD_FAX_REPLY, FAX_COVER_UP);
    frame();
    EXPECT_EQ(+hospital().coverup_running, 1);
    // The cover-up starts with its full half-day budget; each update with cases counted takes one
    // off.
    EXPECT_EQ(+hospital().coverup_time_left, COVER_UP_HALF_DAYS);
    for (uint16_t p : {a, b}) {
        EXPECT_TRUE(thing(p).patient.care_flags & CARE_CONTAGIOUS);
        EXPECT_EQ(+thing(p).icon, ICON_EPIDEMIC);
    }
    // While cases are counted the time runs down; with none the inspection
    // is due at once.
    hospital().contagious_patients = 2;
    // The update returns false while time runs, true only on the update that ends the cover-up and
    // makes the inspection due.
    EXPECT_FALSE(update_epidemic_coverup(0));
    EXPECT_EQ(+hospital().coverup_time_left, COVER_UP_HALF_DAYS - 1);
    hospital().contagious_patients = 0;
    EXPECT_TRUE(update_epidemic_coverup(0));
    EXPECT_EQ(+hospital().coverup_running, 0);
    EXPECT_EQ(+hospital().inspection_due, 1);
    // Once the cover-up has stopped, further updates report nothing.
    EXPECT_FALSE(update_epidemic_coverup(0));
}

// The epidemic's call opened by the player: with cases in the hospital its
// fax asks for the answer; with none left by then (cured or gone while the
// call waited) there is nothing to declare or cover up and the epidemic is
// over, so a later contagious diagnosis can start another.
TEST_F(Epidemics, OpeningTheCallWithNoCaseLeftEndsTheEpidemic)
{
    struct Case {
        const char* what;
        int cases;
        bool fax;
    };
    const Case cases[] = {{"cases in the hospital", 2, true}, {"no case left", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bench is restarted for each case, so the first case's epidemic and fax leave nothing
        // behind.
        start_epidemic_level();
        // The UI hooks let the posted call open the fax screen in the main loop.
        install_ui_hooks();
        // Cases inside the building, where the census counts them.
        for (int i = 0; i < c.cases; ++i) {
            // Cells 4 and 6 apart along row 10, so the two cases never share a cell.
            const uint16_t p = create_patient(room_cell(0, 4 + 2 * i, 10), EPIDEMIC_ILLNESS, 0);
            ASSERT_NE(p, 0);
            thing(p).patient.contagion = 5;
        }
        start_epidemic(EPIDEMIC_ILLNESS, 0);
        ASSERT_EQ(count_player_calls(CALL_EPIDEMIC, 0, 0), 1);
        run(TICKS_PER_DAY); // the census counts the cases
        ASSERT_EQ(+hospital().contagious_patients, c.cases);
        // Opening the call removes it in both cases; only with cases counted does the fax open and
        // the epidemic stay.
        post(0, CMD_PLAYER_CALL, CALL_EPIDEMIC);
        frame();
        EXPECT_EQ(count_player_calls(CALL_EPIDEMIC, 0, 0), 0);
        EXPECT_EQ(main_loop_state().mode == MODE_FAX, c.fax);
        EXPECT_EQ(+hospital().epidemic_condition, c.fax ? EPIDEMIC_ILLNESS : 0);
        if (!c.fax) {
            start_epidemic(OTHER_ILLNESS, 0);
            EXPECT_EQ(+hospital().epidemic_condition, OTHER_ILLNESS) << "another epidemic may start";
        }
        // Fax state and mode are put back so the next case starts in game mode.
        fax_state_reset();
        main_loop_state().mode = MODE_GAME;
    }
}

TEST_F(Epidemics, MarksForVaccinationFollowTheCommandAndTheList)
{
    start_epidemic_level();
    const uint16_t a = patient_at(0, 0, EPIDEMIC_ILLNESS, 5);
    const uint16_t b = patient_at(2, 0, EPIDEMIC_ILLNESS, 5);
    const uint16_t other = patient_at(4, 0, OTHER_ILLNESS, 5);
    hospital().epidemic_condition = EPIDEMIC_ILLNESS;
    // A patient is a target only with the epidemic's illness and only for its own player.
    EXPECT_TRUE(vaccination_target(a, 0));
    EXPECT_FALSE(vaccination_target(other, 0)) << "not the epidemic's illness";
    EXPECT_FALSE(vaccination_target(a, 1)) << "another player's patient";

    // Marks are appended in order: a becomes the list head and b its successor.
    post(0, CMD_TOGGLE_PERSON_FLAG, a);
    frame();
    post(0, CMD_TOGGLE_PERSON_FLAG, b);
    frame();
    // The toggle on a non-target is ignored, so the open job count stays at 2.
    post(0, CMD_TOGGLE_PERSON_FLAG, other);
    frame();
    EXPECT_EQ(+hospital().first_vaccination, a);
    EXPECT_EQ(+thing(a).patient.vaccination_next, b);
    EXPECT_TRUE(on_vaccination_list(b));
    EXPECT_FALSE(on_vaccination_list(other));
    EXPECT_FALSE(is_marked_for_vaccination(other));
    EXPECT_EQ(+hospital().vaccination_jobs_open, 2);
    EXPECT_EQ(+thing(a).icon, ICON_VACCINATION_MARK);

    // Toggling a marked patient unmarks it; the head moves on to b and the count drops by one.
    post(0, CMD_TOGGLE_PERSON_FLAG, a);
    frame();
    EXPECT_FALSE(on_vaccination_list(a));
    EXPECT_EQ(+hospital().first_vaccination, b);
    EXPECT_EQ(+hospital().vaccination_jobs_open, 1);

    // A cure takes the patient off the list and out of the count.
    cure_contagion(b);
    EXPECT_EQ(+hospital().first_vaccination, 0);
    EXPECT_EQ(+hospital().vaccination_jobs_open, 0);
}

TEST_F(Epidemics, AnIdleNurseVaccinatesAMarkedCase)
{
    // Spread factor 0 keeps new cases from appearing. VacCost 70 is the charge checked at the end.
    start(BenchLevel::staffed(2, 0, 0, 0, {"#gbv.ContagiousSpreadFactor 0", "#gbv.VacCost 70"}));
    without_rivals();
    const uint16_t nurse = hire(0, STAFF_NURSE, start_cell(0));
    ASSERT_NE(nurse, 0);
    const uint16_t cell = static_cast<uint16_t>(start_cell(0) + 3);
    const uint16_t patient = create_patient(cell, EPIDEMIC_ILLNESS, 0);
    ASSERT_NE(patient, 0);
    Thing& p = thing(patient);
    p.patient.contagion = 4;
    p.patient.known_disease = EPIDEMIC_ILLNESS;
    // A long wait keeps the patient in place, so the nurse can reach it.
    p.state = PATIENT_WAIT; // stands still
    p.wait = 30000;
    // The condition is set directly so the mark command accepts this patient.
    hospital().epidemic_condition = EPIDEMIC_ILLNESS;
    post(0, CMD_TOGGLE_PERSON_FLAG, patient);
    frame();
    ASSERT_TRUE(on_vaccination_list(patient));
    const int32_t balance = hospital().balance;
    // The frame loop stops as soon as the job is done, with a cap of 1500 frames.
    for (int f = 0; f < 1500 && on_vaccination_list(patient); ++f)
        frame();
    EXPECT_FALSE(on_vaccination_list(patient));
    // Contagion -1 is the vaccinated value, the same one that blocked infection earlier.
    EXPECT_EQ(+p.patient.contagion, -1);
    EXPECT_EQ(+hospital().vaccination_jobs_open, 0);
    // The balance falls by exactly VacCost, 70.
    EXPECT_EQ(+hospital().balance, balance - 70);
}

// A nurse at work in a room walks out of it to a marked case and
// vaccinates it: once outside she is no longer one of the room's people.
TEST_F(Epidemics, ANurseInARoomWalksOutOfItToVaccinate)
{
    start(BenchLevel::staffed(2, 0, 0, 0, {"#gbv.ContagiousSpreadFactor 0"}));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    // The pharmacy covers columns 6 to 9 and rows 0 to 3, and the nurse is hired onto (7, 1),
    // inside it.
    const uint16_t pharmacy = build_room(0, ROOM_KIND_PHARMACY, 6, 0, 9, 3);
    const uint16_t nurse = hire(0, STAFF_NURSE, room_cell(0, 7, 1));
    const uint16_t patient = create_patient(static_cast<uint16_t>(start_cell(0) + 3), EPIDEMIC_ILLNESS, 0);
    ASSERT_NE(patient, 0);
    Thing& p = thing(patient);
    p.patient.contagion = 4;
    p.patient.known_disease = EPIDEMIC_ILLNESS;
    p.state = PATIENT_WAIT; // stands still
    p.wait = 30000;
    hospital().epidemic_condition = EPIDEMIC_ILLNESS;
    post(0, CMD_TOGGLE_PERSON_FLAG, patient);
    frame();
    ASSERT_TRUE(on_vaccination_list(patient));
    Thing& n = thing(nurse);
    // The loop waits until she is on room duty at the start of her script, so no walk is under way
    // when the job is given.
    for (int f = 0; f < 500 && !(n.state == STAFF_ROOM_DUTY && n.script_pc == 0); ++f)
        frame();
    ASSERT_EQ(+n.room, pharmacy);
    ASSERT_EQ(+n.state, STAFF_ROOM_DUTY) << "she is at work, no walk under way";
    // The assignment returns 1 when it hands her the job.
    ASSERT_EQ(assign_vaccination_job(nurse), 1);
    bool out_of_list = false;
    for (int f = 0; f < 1500 && on_vaccination_list(patient); ++f) {
        frame();
        // The flag latches true on the first frame she has left the room's people and stands on a
        // tile outside the pharmacy.
        out_of_list = out_of_list || (n.room == 0 && room_number_at_tile(thing_cell(n)) != pharmacy);
    }
    EXPECT_FALSE(on_vaccination_list(patient));
    EXPECT_EQ(+p.patient.contagion, -1);
    EXPECT_TRUE(out_of_list) << "outside the pharmacy she is still one of its people";
    EXPECT_NE(room_number_at_tile(thing_cell(n)), pharmacy);
    EXPECT_EQ(+n.room, 0);
}

} // namespace
