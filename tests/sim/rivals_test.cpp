/*
 * Checks computer-run rival hospitals. The tests cover how setup gives records their
 * personalities, how a rival steps through its action list by sections, how its task list fills
 * and empties, how it hires from the hire list, and how its patients go into per-month buckets
 * that are later booked into its accounts. RivalsTest clears the computer table rows and the
 * buckets before each test. It also routes the hire window's applicant hook to looked_at(), so a
 * test chooses which applicant the local player is viewing. make_rival turns a record into a
 * computer player with the starting reputation sums and counts, recomputed overall and for each
 * disease.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/level_tables.h"
#include "game/sim/reputation.h"
#include "game/sim/rivals.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/hospital_fixture.h"

namespace {

// The record the tests make into a rival.
constexpr int RIVAL = 1;
// The condition given to every test patient.
constexpr int RIVALS_CONDITION = 5;

// The applicant the hooked hire window reports; 0 while none is set.
uint16_t& looked_at()
{
    static uint16_t applicant;
    return applicant;
}

// The local hospital (player 0) and three empty records; the computer
// table's rows as a test sets them.
struct RivalsTest : HospitalTest {
    void SetUp() override
    {
        HospitalTest::SetUp();
        for (ComputerRow& r : level_tables().computer)
            r = ComputerRow{};
        looked_at() = 0;
        interface_hooks().hire_window_applicant = [] { return looked_at(); };
        // Earlier tests' patients would otherwise still be in the buckets.
        clear_computer_buckets();
    }
    void TearDown() override
    {
        interface_hooks() = InterfaceHooks{};
        HospitalTest::TearDown();
    }
    // Player p made a rival with a balance, its reputations at the start.
    static Rodadezi& make_rival(int p, int32_t balance)
    {
        Rodadezi& r = *rodadezi_record(p);
        r.player_type = PLAYER_TYPE_COMPUTER;
        r.balance = balance;
        r.reputation_sum = REPUTATION_START_SUM;
        r.reputation_count = REPUTATION_START_COUNT;
        recompute_reputation(0, p);
        for (int d = 0; d < DISEASE_COUNT; ++d) {
            r.diseases[d].reputation_sum = REPUTATION_START_SUM;
            r.diseases[d].reputation_count = REPUTATION_START_COUNT;
            recompute_reputation(d, p);
        }
        r.policy_certainty = 1000;
        return r;
    }
    // A task entry is two bytes, low byte first, read here as one operation code.
    static int task(const Rodadezi& r, int i) { return r.cp_tasks[i][0] | r.cp_tasks[i][1] << 8; }
    // A patient owned by the rival, with the condition and health given.
    static uint16_t patient(int condition, int16_t health)
    {
        const uint16_t t = allocate_thing(0);
        Thing* p = thing_record(t);
        p->kind = THING_PATIENT;
        p->owner = RIVAL;
        p->patient.disease = static_cast<uint8_t>(condition);
        p->patient.health = health;
        p->patient.diagnosis_difficulty = 100;
        return t;
    }
    // An applicant on the hire list, registered through count_hire_list_arrival so
    // hire_list().applicants counts them.
    static uint16_t applicant(int kind, int32_t wage, uint16_t skill, uint16_t qualifications)
    {
        const uint16_t t = allocate_thing(0);
        Thing* s = thing_record(t);
        s->kind = THING_STAFF;
        s->sub_kind = static_cast<uint8_t>(kind);
        s->owner = HIRE_LIST_OWNER;
        s->state = STAFF_STATE_ON_HIRE_LIST;
        s->staff.wage = wage;
        s->staff.skill = skill;
        s->staff.qualifications = qualifications;
        count_hire_list_arrival(t);
        return t;
    }
    // The sum of every field in every month's bucket, which is nonzero once anything was written.
    static int64_t bucket_total(int p)
    {
        int64_t n = 0;
        for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m) {
            const ComputerBucket* b = computer_bucket(p, m);
            n += b->money + b->reputation_sum + b->reputation_count + b->cures + b->deaths + b->patients;
        }
        return n;
    }
};

TEST_F(RivalsTest, PlayingPersonalitiesTakeTheEmptyRecordsFirstAndTheRestAreDrawn)
{
    struct Case {
        const char* what;
        std::vector<int> playing;
        std::vector<int> first; // the personalities of records 1, 2, 3 that must come first
    };
    // Rows marked Playing fill records 1, 2 and 3 in row order, and a fourth marked row gets no
    // record. Records left over draw other rows, with no row taken twice.
    const Case cases[] = {
        {"three marked", {2, 7, 15}, {2, 7, 15}},
        {"four marked, three records", {0, 3, 4, 9}, {0, 3, 4}},
        {"one marked", {11}, {11}},
        {"none marked", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Earlier cases' records are reset so their personalities cannot count.
        for (int p = 1; p < MAX_PLAYERS; ++p)
            *rodadezi_record(p) = Rodadezi{};
        for (ComputerRow& r : level_tables().computer)
            r.Playing = 0;
        for (const int row : k.playing)
            level_tables().computer[row].Playing = 1;
        // Each rival copies the local hospital's owned cells.
        h->owned_cells = 321;
        setup_computer_players();
        std::set<int> rows;
        for (int p = 1; p < MAX_PLAYERS; ++p) {
            const Rodadezi& r = *rodadezi_record(p);
            EXPECT_EQ(r.player_type, PLAYER_TYPE_COMPUTER);
            EXPECT_EQ(+r.owned_cells, 321);
            EXPECT_EQ(r.cp_section, 1);
            // Each rival starts in section 1, at that section's first position.
            EXPECT_EQ(+r.cp_action_position, find_computer_section(1));
            if (static_cast<size_t>(p - 1) < k.first.size()) {
                EXPECT_EQ(r.cp_personality, k.first[static_cast<size_t>(p - 1)]) << "record " << p;
            }
            rows.insert(r.cp_personality);
            EXPECT_LT(r.cp_personality, COMPUTER_ROWS);
        }
        EXPECT_EQ(rows.size(), 3u) << "no personality twice";
        EXPECT_EQ(h->player_type, 1) << "the local hospital stays";
    }
}

TEST_F(RivalsTest, TheActionListOpensTheHospitalAtItsRowAndMovesToSectionTwo)
{
    // A balance of 0 means no purchase can be made, so the list only walks past its rows.
    Rodadezi& r = make_rival(RIVAL, 0); // nothing is affordable
    r.cp_section = 1;
    // The receptionist and the doctor the section hires are there, so the
    // check for missing staff lets the list go on.
    r.staff_per_kind[STAFF_RECEPTIONIST] = 1;
    r.staff_per_kind[STAFF_DOCTOR] = 1;
    r.cp_action_position = static_cast<uint16_t>(find_computer_section(1));
    int steps = 0;
    while (!r.open && steps < COMPUTER_ACTIONS) {
        step_computer_player(RIVAL);
        // Each step's pending action is dropped before the next step.
        r.cp_pending_action = 0;
        ++steps;
    }
    // The seventh step is the row that opens the hospital.
    EXPECT_EQ(steps, 7) << "the open row is the seventh";
    for (int i = 0; i < 4; ++i) {
        step_computer_player(RIVAL);
        r.cp_pending_action = 0;
    }
    EXPECT_EQ(r.cp_section, 2);
    EXPECT_EQ(+r.cp_action_position, find_computer_section(2));
    EXPECT_EQ(find_computer_section(2), 11);
    // There is no section 9, and find_computer_section gives 0.
    EXPECT_EQ(find_computer_section(9), 0);

    // Without its doctor the section's last check steps back onto itself
    // and hires him at once.
    r.staff_per_kind[STAFF_DOCTOR] = 0;
    r.cp_section = 1;
    // Position 9 is section 1's staff check; with the doctor missing it stays there and sets a
    // doctor hire due on the current tick.
    r.cp_action_position = 9;
    step_computer_player(RIVAL);
    EXPECT_EQ(+r.cp_action_position, 9);
    EXPECT_EQ(+r.cp_pending_action, OP_HIRE);
    EXPECT_EQ(+r.cp_argument, STAFF_DOCTOR);
    EXPECT_EQ(+r.cp_next_action_tick, +game_clock().tick);
}

TEST_F(RivalsTest, ARivalThatCannotAffordAWantedRoomPostsALoanTaskAndBuildsNothing)
{
    const int kind = 11;
    // Kind 11 costs 5000 and needs no other room first.
    room_type_table().rows[kind].Cost = 5000;
    room_type_table().rows[kind].required_count = 0;
    Rodadezi& r = make_rival(RIVAL, 4999);
    r.cp_section = 2;
    r.cp_action_position = 13; // the rooms check of section 2
    // At 4999 the rival cannot build, so it posts a loan task and keeps its money.
    step_computer_player(RIVAL);
    EXPECT_EQ(+r.cp_pending_action, 0);
    EXPECT_EQ(+r.cp_rooms_built, 0);
    EXPECT_EQ(task(r, 0), OP_LOAN);
    EXPECT_EQ(+r.balance, 4999);
    r.balance = 5000;
    r.cp_action_position = 13;
    step_computer_player(RIVAL);
    EXPECT_EQ(+r.cp_pending_action, OP_BUILD);
    EXPECT_EQ(+r.cp_argument, kind);
    // Moving the clock to the action's due tick lets run_computer_players carry out the build,
    // which costs 5000 and leaves 0.
    game_clock().tick = r.cp_next_action_tick;
    run_computer_players();
    EXPECT_EQ(+r.cp_rooms_built, 1);
    EXPECT_EQ(list_head(RIVAL, LIST_FIRST_ROOM + kind), 1);
    EXPECT_EQ(+r.balance, 0);
    // The loan task moves no money: a rival never borrows.
    r.cp_action_position = 15;
    step_computer_player(RIVAL);
    EXPECT_EQ(task(r, 0), 0);
    game_clock().tick = r.cp_next_action_tick;
    run_computer_players();
    EXPECT_EQ(+r.loan, 0);
    EXPECT_EQ(+r.balance, 0);
}

TEST_F(RivalsTest, TheTaskListFillsFreeEntriesAndGivesThemBack)
{
    Rodadezi& r = make_rival(RIVAL, 0);
    // Entries alternate build (even) and hire (odd); the two calls past COMPUTER_TASKS are
    // dropped.
    for (int i = 0; i < COMPUTER_TASKS + 2; ++i)
        add_computer_task(i % 2 ? OP_HIRE : OP_BUILD, i, 1, RIVAL);
    for (int i = 0; i < COMPUTER_TASKS; ++i)
        EXPECT_EQ(task(r, i), i % 2 ? OP_HIRE : OP_BUILD) << "a full list takes nothing more";
    // The first hire entry, entry 1 with argument 1, becomes the pending action, marked as taken
    // from the task list.
    EXPECT_TRUE(find_computer_task(OP_HIRE, RIVAL));
    EXPECT_EQ(+r.cp_pending_action, OP_HIRE);
    EXPECT_EQ(+r.cp_argument, 1);
    EXPECT_EQ(+r.cp_from_task_list, 1);
    remove_computer_task(OP_HIRE, RIVAL);
    EXPECT_EQ(task(r, 1), 0);
    EXPECT_FALSE(find_computer_task(OP_LOAN, RIVAL));
    // This clears entry 0, the first build, leaving entries 0 and 1 free.
    remove_computer_task(OP_BUILD, RIVAL);
    r.cp_pending_action = OP_BUY;
    // The pending OP_BUY goes back into the last free entry, 1, not the first.
    requeue_computer_task(RIVAL);
    EXPECT_EQ(task(r, 1), OP_BUY) << "taken back into the last free entry";
    EXPECT_EQ(task(r, 0), 0);
}

TEST_F(RivalsTest, HiringTakesTheFirstFittingApplicantButNeverTheOneTheLocalPlayerIsLookingAt)
{
    Rodadezi& r = make_rival(RIVAL, 1000);
    const uint16_t nurse = applicant(STAFF_NURSE, 100, 300, QUALIFIED_NURSE);
    const uint16_t doctor = applicant(STAFF_DOCTOR, 500, 400, QUALIFIED_DOCTOR);
    const uint16_t surgeon = applicant(STAFF_DOCTOR, 600, 700, QUALIFIED_DOCTOR | QUALIFIED_SURGEON);
    looked_at() = doctor;
    // The doctor is skipped because the local player is viewing him, so the surgeon, the next
    // fitting doctor, is hired.
    ASSERT_TRUE(computer_hire_staff(STAFF_DOCTOR, 0, RIVAL));
    EXPECT_EQ(thing_record(surgeon)->kind, 0) << "the surgeon, as the doctor is being looked at";
    EXPECT_EQ(thing_record(doctor)->kind, THING_STAFF);
    // The charge is the 600 wage plus a fifth of it, 720, leaving 280.
    EXPECT_EQ(+r.balance, 1000 - 720) << "a year's wage and a fifth, taken from the balance";
    EXPECT_EQ(+r.cp_wage_bill, 600);
    EXPECT_EQ(+r.cp_staff_skill[STAFF_DOCTOR], 700);
    EXPECT_EQ(+r.staff_per_kind[STAFF_DOCTOR], 1);
    EXPECT_EQ(+r.surgeons, 1);
    EXPECT_EQ(list_head(RIVAL, LIST_STAFF_COUNT + 5), 1) << "the surgeons' qualification counted";
    EXPECT_FALSE(computer_hire_staff(STAFF_DOCTOR, 0, RIVAL)) << "only the doctor being looked at is left";
    ASSERT_TRUE(computer_hire_staff(STAFF_NURSE, QUALIFIED_NURSE, RIVAL));
    EXPECT_EQ(thing_record(nurse)->kind, 0);
    // The nurse costs 100 plus 20, so 280 - 120 leaves 160.
    EXPECT_EQ(+r.balance, 160);
    looked_at() = 0;
    // The doctor's 500 plus a fifth is 600, above the 160 left, so he stays on the list as its one
    // applicant.
    EXPECT_FALSE(computer_hire_staff(STAFF_DOCTOR, 0, RIVAL)) << "600 is more than the 160 left";
    EXPECT_EQ(thing_record(doctor)->kind, THING_STAFF);
    EXPECT_EQ(hire_list().applicants, 1);
}

TEST_F(RivalsTest, APatientChangesOnlyTheBucketsUntilTheyAreBooked)
{
    Rodadezi& r = make_rival(RIVAL, 50000);
    // Disease 1 is the GP's office: treatable, with a charge of 300.
    r.diseases[1].treatable = 1;
    r.diseases[1].charge = 300;
    r.diseases[RIVALS_CONDITION].treatable = 1;
    r.cp_staff_skill[STAFF_DOCTOR] = 900;
    r.staff_per_kind[STAFF_DOCTOR] = 1;
    level_tables().expertise[1].staff_mask = QUALIFIED_DOCTOR;
    c->day = 3;
    c->month = 4;
    sim_state().month_index = 4;
    // Handling must leave every booked figure as it was, so they are compared to this copy.
    const Rodadezi before = r;
    for (int i = 0; i < 40; ++i) {
        const uint16_t p = patient(RIVALS_CONDITION, 900);
        // Each patient raises patient_demand, which reaches 40 after the loop.
        computer_handle_patient(p, RIVAL);
        delete_thing(p);
    }
    EXPECT_EQ(+r.balance, +before.balance);
    EXPECT_EQ(+r.reputation_sum, +before.reputation_sum);
    EXPECT_EQ(+r.reputation_count, +before.reputation_count);
    EXPECT_EQ(+r.cures, +before.cures);
    EXPECT_EQ(+r.deaths, +before.deaths);
    EXPECT_EQ(+r.patient_demand, 40);
    EXPECT_GT(bucket_total(RIVAL), 0);
    int32_t patients = 0;
    int32_t money = 0;
    for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m) {
        patients += computer_bucket(RIVAL, m)->patients;
        money += computer_bucket(RIVAL, m)->money;
        // Starting from the 3rd of month 4, patients fall only into the buckets of months 4, 5 and
        // 6.
        if (m < 4 || m > 6) {
            EXPECT_EQ(+computer_bucket(RIVAL, m)->patients, 0) << "steps of five days from the 3rd of month 4";
        }
    }
    EXPECT_EQ(patients, 40);
    EXPECT_GE(money, 40 * 300) << "every patient saw the GP";
    // The month's bucket is booked: its money and patients, and no more.
    const ComputerBucket now = *computer_bucket(RIVAL, 4);
    // Booking month 4 adds its money and cures, takes its patients off the demand, and zeroes the
    // bucket.
    book_computer_bucket(RIVAL);
    EXPECT_EQ(+r.balance, before.balance + now.money);
    EXPECT_EQ(+r.cures, before.cures + now.cures);
    EXPECT_EQ(+r.patient_demand, 40 - now.patients);
    EXPECT_EQ(+computer_bucket(RIVAL, 4)->money, 0);
    EXPECT_EQ(+computer_bucket(RIVAL, 4)->patients, 0);
}

TEST_F(RivalsTest, ARivalWithoutStaffOrPersonalityHandlesPatientsWithoutAFault)
{
    struct Case {
        const char* what;
        bool gp;
        int16_t health;
        int demand;
    };
    // Each case must still give every patient a bucket entry and never more outcomes than
    // patients. Without a GP's office every patient goes home with no cure or death.
    const Case cases[] = {{"no GP's office", false, 500, 0},
                          {"a GP but no staff", true, 500, 0},
                          {"dying patients", true, 1, 0},
                          {"a crowd at the door", true, 500, 10000}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_computer_buckets();
        Rodadezi& r = make_rival(RIVAL, 0);
        r.diseases[1].treatable = k.gp ? 1 : 0;
        r.patient_demand = k.demand;
        for (int i = 0; i < 50; ++i) {
            const uint16_t p = patient(RIVALS_CONDITION, k.health);
            computer_handle_patient(p, RIVAL);
            delete_thing(p);
        }
        int32_t handled = 0;
        int32_t outcomes = 0;
        for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m) {
            handled += computer_bucket(RIVAL, m)->patients;
            outcomes += computer_bucket(RIVAL, m)->cures + computer_bucket(RIVAL, m)->deaths;
        }
        EXPECT_EQ(handled, 50);
        EXPECT_LE(outcomes, 50);
        if (!k.gp) {
            EXPECT_EQ(outcomes, 0) << "every patient went home";
        }
    }
}

TEST_F(RivalsTest, BucketsAreBookedEveryFifthDayAndAtTheMonthEndWithTheWages)
{
    Rodadezi& r = make_rival(RIVAL, 1000);
    r.cp_wage_bill = 300;
    // Month index 13 makes bucket 1 the one booked.
    sim_state().month_index = 13;
    struct Case {
        int day;
        bool monthly;
        int32_t balance;
    };
    // Days 5 and 10 each book the bucket's 100, while days 4 and 6 book nothing. The month-end
    // update books 100 and pays the 300 wage bill: 1200 + 100 - 300 = 1000.
    const Case cases[] = {{4, false, 1000}, {5, false, 1100}, {6, false, 1100}, {10, false, 1200}, {7, true, 1000}};
    for (const Case& k : cases) {
        computer_bucket(RIVAL, 1)->money = 100;
        c->day = static_cast<uint8_t>(k.day);
        if (k.monthly)
            computer_monthly_update();
        else
            computer_daily_update();
        EXPECT_EQ(+r.balance, k.balance) << "day " << k.day;
        // The bucket is emptied again so the next case starts from the same 100.
        computer_bucket(RIVAL, 1)->money = 0;
    }
}

} // namespace
