// The staff model on its own: the hire list, applicants, wages and
// promotions, the upkeep step, pay claims, the work table.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/level_tables.h"
#include "game/sim/saved_words.h"
#include "game/sim/sim_state.h"
#include "game/sim/sim_topics.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "tests/world/world_fixture.h"

namespace {

struct StaffModel : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        game_clock().tick = 10000;
    }

    // Month 0's row of the level's staff rows.
    static void month_zero_row(int nurses, int doctors, int handymen, int receptionists, uint32_t seed = 4242)
    {
        StaffLevelRow& row = level_tables().staff_levels[0];
        row = StaffLevelRow{};
        row.Nurses = static_cast<uint16_t>(nurses);
        row.Doctors = static_cast<uint16_t>(doctors);
        row.Handymen = static_cast<uint16_t>(handymen);
        row.Receptionists = static_cast<uint16_t>(receptionists);
        row.ShrkRate = 5;
        row.SurgRate = 5;
        row.RschRate = 5;
        row.ConsRate = 4;
        row.JrRate = 3;
        row.Seed = seed;
        level_tables().staff_levels[1].Month = 500;
    }

    static std::vector<uint16_t> applicants()
    {
        std::vector<uint16_t> list;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t->kind == THING_STAFF && t->owner == HIRE_LIST_OWNER && t->state == STAFF_STATE_ON_HIRE_LIST)
                list.push_back(static_cast<uint16_t>(i));
        }
        return list;
    }

    static int count_of_kind(int kind)
    {
        int n = 0;
        for (uint16_t a : applicants())
            n += thing_record(a)->sub_kind == kind;
        return n;
    }

    // An employed staff member of player 0, made from an applicant.
    static uint16_t employee(int kind, uint16_t qualifications, uint16_t skill)
    {
        const uint16_t s = create_staff(kind, 0);
        Thing& t = *thing_record(s);
        t.owner = 0;
        t.state = STAFF_STATE_IDLE;
        t.staff.qualifications = qualifications;
        t.staff.skill = skill;
        t.x = 20 << 8 | 0x80;
        t.y = 20 << 8 | 0x80;
        return s;
    }
};

// Filling from a month 0 row of 3, 4, 2 and 1 should give 10 applicants. Main seed is checked
// unchanged, so the fill must take its draws from somewhere else.
TEST_F(StaffModel, AMonthZeroRowFillsTheListToItsTargetsWithoutTouchingTheMainSeed)
{
    month_zero_row(3, 4, 2, 1);
    const uint32_t main_seed = random_state().main_seed;
    fill_hire_list();
    EXPECT_EQ(+random_state().main_seed, main_seed);
    EXPECT_EQ(applicants().size(), 10u);
    // Targets are listed in month_zero_row's argument order: nurses, doctors, handymen,
    // receptionists. Kind indices 0 to 3 are checked against them in that order.
    const int targets[HIRE_LIST_KINDS] = {3, 4, 2, 1};
    for (int kind = 0; kind < HIRE_LIST_KINDS; ++kind) {
        EXPECT_EQ(count_of_kind(kind), targets[kind]) << kind;
        EXPECT_EQ(+hire_list().applicants_of_kind[kind], targets[kind]) << kind;
    }
    EXPECT_EQ(+hire_list().applicants, 10);

    // At the target nobody more is made; a lower target removes nobody.
    fill_hire_list();
    EXPECT_EQ(applicants().size(), 10u);
    // Lowering the doctor target to 1 updates the stored target. The four doctors already on the
    // list are kept.
    level_tables().staff_levels[0].Doctors = 1;
    fill_hire_list();
    EXPECT_EQ(count_of_kind(STAFF_DOCTOR), 4);
    EXPECT_EQ(+hire_list().targets[STAFF_DOCTOR], 1);
}

// At month 2 no row has that month, so neither row 0 (month 0) nor row 1 (month 3) is taken. The
// target of 1 set by hand is used and one nurse is made. Only at month 3 does row 1's target of 5
// replace it.
TEST_F(StaffModel, RowsAfterTheMonthAndBeforeItLeaveTheSettingsAsTheyWere)
{
    month_zero_row(2, 0, 0, 0);
    level_tables().staff_levels[1] = StaffLevelRow{};
    level_tables().staff_levels[1].Month = 3;
    level_tables().staff_levels[1].Nurses = 5;
    // Row 2's month of 500 is far past any month index this test reaches.
    level_tables().staff_levels[2].Month = 500;
    sim_state().month_index = 2; // no row for month 2
    // This hand-set target is what the fill works from while no row matches the month.
    hire_list().targets[STAFF_NURSE] = 1;
    fill_hire_list();
    EXPECT_EQ(+hire_list().targets[STAFF_NURSE], 1);
    EXPECT_EQ(count_of_kind(STAFF_NURSE), 1);
    sim_state().month_index = 3;
    fill_hire_list();
    EXPECT_EQ(+hire_list().targets[STAFF_NURSE], 5);
    EXPECT_EQ(count_of_kind(STAFF_NURSE), 5);
}

TEST_F(StaffModel, TheSameSeedMakesTheSameApplicantsInTheSameOrder)
{
    // Fills from a row with the given seed and records the raw bytes of every applicant in record
    // order. It frees each one, so the next call starts from an empty list.
    auto made = [](uint32_t seed) {
        month_zero_row(2, 3, 1, 1, seed);
        fill_hire_list();
        std::vector<uint8_t> bytes;
        for (uint16_t a : applicants()) {
            const auto* b = reinterpret_cast<const uint8_t*>(thing_record(a));
            bytes.insert(bytes.end(), b, b + sizeof(Thing));
            free_hire_list_entry(a);
        }
        return bytes;
    };
    const std::vector<uint8_t> first = made(77);
    EXPECT_EQ(+hire_list().applicants, 0);
    // The same seed must give byte-for-byte the same applicants, and a seed one higher must not.
    EXPECT_EQ(made(77), first);
    EXPECT_NE(made(78), first);
}

// One case of doctor generation. The rates are copied straight into the hire list, and each of the
// case's 30 doctors is checked against the two masks and the skill range.
struct ApplicantCase {
    const char* name;
    uint8_t rates[5]; // ShrkRate, SurgRate, RschRate, ConsRate, JrRate
    uint16_t must;    // doctors' qualifications all have these
    uint16_t never;   // and none of these
    int low, high;    // doctors' skill
};

TEST_F(StaffModel, DoctorsQualificationsAndSkillFollowTheRates)
{
    // For each case, every doctor made must hold all bits of `must`, none of `never`, and a skill
    // within low..high.
    const ApplicantCase cases[] = {
        {"every doctor a consultant", {0, 0, 0, 1, 0}, 0x90, 0x168, 700, 1000},
        {"all rates 0: plain doctors", {0, 0, 0, 0, 0}, 0x10, 0x1E8, 300, 700},
        {"every doctor a junior", {0, 0, 0, 0, 1}, 0x18, 0x1E0, 30, 300},
        {"every one of the three extras", {1, 1, 1, 0, 0}, 0x170, 0x88, 300, 700},
    };
    for (const ApplicantCase& c : cases) {
        HireListState& list = hire_list();
        list.ShrkRate = c.rates[0];
        list.SurgRate = c.rates[1];
        list.RschRate = c.rates[2];
        list.ConsRate = c.rates[3];
        list.JrRate = c.rates[4];
        // The seed is reset per case, so each case draws the same sequence. create_staff draws
        // from this tertiary seed, as the face test shows by comparing its value after the call.
        interaction_words().tertiary_seed = 12345;
        for (int i = 0; i < 30; ++i) {
            const uint16_t d = create_staff(STAFF_DOCTOR, 0);
            ASSERT_NE(d, 0) << c.name;
            const Thing& t = *thing_record(d);
            EXPECT_EQ(+t.staff.qualifications & c.must, c.must) << c.name;
            EXPECT_EQ(+t.staff.qualifications & c.never, 0) << c.name;
            EXPECT_GE(+t.staff.skill, c.low) << c.name;
            EXPECT_LE(+t.staff.skill, c.high) << c.name;
            // Each doctor is freed before the next is made, so 30 creations never fill the list or
            // the record pool.
            free_hire_list_entry(d);
        }
    }
}

// Makes 200 applicants, cycling through the four kinds so each kind is made 50 times. Every one is
// checked for the shared fields, then for the fields of its kind.
TEST_F(StaffModel, EveryApplicantHasTheFieldsOfItsKind)
{
    const uint32_t tick = game_clock().tick;
    interaction_words().tertiary_seed = 99;
    int female_doctors = 0;
    for (int i = 0; i < 200; ++i) {
        const int kind = i % HIRE_LIST_KINDS;
        const uint16_t s = create_staff(kind, 0);
        ASSERT_NE(s, 0);
        const Thing& t = *thing_record(s);
        EXPECT_EQ(+t.kind, THING_STAFF);
        EXPECT_EQ(+t.owner, HIRE_LIST_OWNER);
        EXPECT_EQ(+t.state, STAFF_STATE_ON_HIRE_LIST);
        EXPECT_EQ(+t.happiness, 100);
        EXPECT_EQ(+t.warmth, 50);
        EXPECT_GE(+t.staff.rest_factor, 1);
        EXPECT_LE(+t.staff.rest_factor, 10);
        // Leaving the hire list is set 2500 to 4999 ticks after the tick the applicant was made.
        EXPECT_GE(+t.staff.leave_hire_list_tick, static_cast<int32_t>(tick + 2500));
        EXPECT_LE(+t.staff.leave_hire_list_tick, static_cast<int32_t>(tick + 4999));
        // An applicant's wage starts equal to the wage it asks.
        EXPECT_EQ(+t.staff.wage, +t.staff.wage_asked);
        EXPECT_LT(+t.staff.name_parts[0], 26);
        EXPECT_LT(+t.staff.name_parts[1], 33);
        EXPECT_LT(+t.staff.name_parts[2], 26);
        switch (kind) {
        case STAFF_NURSE:
            EXPECT_EQ(+t.staff.qualifications, QUALIFIED_NURSE);
            EXPECT_EQ(+t.staff.sex, 1);
            EXPECT_EQ(+t.layers[5], 1);
            break;
        case STAFF_DOCTOR:
            female_doctors += t.staff.sex;
            break;
        case STAFF_HANDYMAN:
            EXPECT_EQ(+t.staff.qualifications, QUALIFIED_HANDYMAN);
            EXPECT_EQ(+t.staff.sex, 0);
            EXPECT_EQ(+t.staff.handyman_priority[0], 33);
            EXPECT_EQ(+t.staff.handyman_priority[1], 33);
            EXPECT_EQ(+t.staff.handyman_priority[2], 34);
            break;
        default:
            EXPECT_EQ(+t.staff.qualifications, QUALIFIED_RECEPTIONIST);
            EXPECT_EQ(+t.staff.sex, 1);
            // The only face check for receptionists is that part 0 never takes this value.
            EXPECT_NE(+t.staff.face_parts[0], 12);
            break;
        }
        free_hire_list_entry(s);
    }
    // 53 in 100 doctors are women: of 50, neither none nor all.
    EXPECT_GT(female_doctors, 10);
    EXPECT_LT(female_doctors, 40);
}

TEST_F(StaffModel, TheAskedWageIsTheKindsMinimumTheSkillShareAndTheQualifications)
{
    struct Case {
        int kind;
        uint16_t qualifications;
        uint16_t skill;
        uint16_t divisor;
        int32_t asked;
    } cases[] = {
        {STAFF_DOCTOR, QUALIFIED_DOCTOR, 500, 10, 400},                        // 270 + 50 + 80
        {STAFF_DOCTOR, QUALIFIED_DOCTOR | QUALIFIED_SURGEON, 500, 10, 550},    // + 150
        {STAFF_DOCTOR, QUALIFIED_DOCTOR | QUALIFIED_CONSULTANT, 800, 10, 630}, // 270 + 80 + 80 + 200
        {STAFF_NURSE, QUALIFIED_NURSE, 999, 10, 249},                          // 150 + 99
        {STAFF_DOCTOR, QUALIFIED_DOCTOR, 500, 0, 350},                         // a divisor of 0 adds nothing
        {STAFF_HANDYMAN, QUALIFIED_HANDYMAN, 1000, 0, 95},
    };
    for (const Case& c : cases) {
        // SalaryAbilityDivisor is a level value set per case. The skill share is skill divided by
        // it, truncated: the nurse's 999 / 10 adds 99.
        level_tables().gbv.SalaryAbilityDivisor = c.divisor;
        const uint16_t s = employee(c.kind, c.qualifications, c.skill);
        compute_staff_wage(s);
        EXPECT_EQ(+thing_record(s)->staff.wage_asked, c.asked) << c.kind << " " << c.skill;
        // Each case's employee is deleted so the next case starts with no leftover records.
        delete_thing(s);
    }
}

// Without the face_part_count hook, face parts 3 to 5 come out 0. With the hook, each part falls
// below its count. Both runs leave the tertiary seed at the same value, so the number of draws
// does not depend on the hook.
TEST_F(StaffModel, AFaceBankWithoutPartsGivesPartZeroAndDrawsAlike)
{
    interaction_words().tertiary_seed = 5;
    const uint16_t without = create_staff(STAFF_NURSE, 0);
    const uint32_t seed_after = interaction_words().tertiary_seed;
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(+thing_record(without)->staff.face_parts[i], 0);
    // The expected bounds for face parts 3, 4 and 5 are 3, 4 and 5, which are this hook's counts
    // for parts 0, 1 and 2.
    interface_hooks().face_part_count = [](int part) { return 3 + part; };
    interaction_words().tertiary_seed = 5;
    const uint16_t with = create_staff(STAFF_NURSE, 0);
    EXPECT_EQ(+interaction_words().tertiary_seed, seed_after);
    for (int i = 3; i < 6; ++i)
        EXPECT_LT(+thing_record(with)->staff.face_parts[i], 3 + (i - 3));
    // Hooks are reset so later tests see the default face bank again.
    interface_hooks_reset();
}

TEST_F(StaffModel, WithEveryRecordTakenTheListHoldsWhatFitted)
{
    // Leave 30 records free: 5 above the staff's reserve of 25.
    int taken = 0;
    // Records are taken until allocate_thing(30) returns 0, which leaves 30 free. The kind
    // THING_EFFECT keeps them out of the applicant scan.
    for (uint16_t i = allocate_thing(30); i != 0; i = allocate_thing(30), ++taken)
        thing_record(i)->kind = THING_EFFECT;
    ASSERT_GT(taken, 0);
    month_zero_row(10, 10, 10, 10);
    fill_hire_list();
    // Only 5 of the 40 wanted applicants fit above the reserve.
    EXPECT_EQ(applicants().size(), 5u);
    EXPECT_EQ(+hire_list().applicants, 5);
    // All five went to nurses, the first kind, so nurses are made before any other kind here.
    EXPECT_EQ(+hire_list().applicants_of_kind[STAFF_NURSE], 5);
}

// Events the advisor was given, and what the advisor was told about staff
// in the wrong room.
std::vector<int>& staff_advisor_events()
{
    // The hook takes a lambda with no captures. This function-local static is how that lambda
    // reaches the list the test reads.
    static std::vector<int> events;
    return events;
}

// A junior doctor (0x18) with skill 350 is promoted only once gbv.PromoDoc months have fully
// passed. Doctor 0x10 with skill 750 works the same way with gbv.PromoCon. One tick short keeps
// the old qualifications, and too little skill blocks promotion however long the doctor has
// worked. Each promotion posts exactly one advisor event.
TEST_F(StaffModel, AJuniorStaysJuniorUntilTheMonthsOfPromotionHavePassed)
{
    staff_advisor_events().clear();
    interface_hooks().post_advisor_event = [](int event, int) { staff_advisor_events().push_back(event); };
    const GlobalValues& gbv = level_tables().gbv;
    struct Case {
        uint16_t qualifications;
        uint16_t skill;
        int months_less_ticks; // ticks worked: the months less this
        int months;
        uint16_t after;
        int event;
    } cases[] = {
        {0x18, 350, 1, gbv.PromoDoc, 0x18, 0},     {0x18, 350, 0, gbv.PromoDoc, 0x10, 10},
        {0x18, 250, 0, gbv.PromoDoc + 5, 0x18, 0}, // not skilled enough
        {0x10, 750, 1, gbv.PromoCon, 0x10, 0},     {0x10, 750, 0, gbv.PromoCon, 0x90, 13},
        {0x10, 650, 0, gbv.PromoCon + 5, 0x10, 0},
    };
    for (const Case& c : cases) {
        staff_advisor_events().clear();
        const uint16_t d = employee(STAFF_DOCTOR, c.qualifications, c.skill);
        // Ticks worked are the case's months of ticks less months_less_ticks. A value of 1 leaves
        // the doctor one tick short of promotion.
        const uint32_t worked = static_cast<uint32_t>(c.months * TICKS_PER_MONTH - c.months_less_ticks);
        // arrival_tick is 16 bits wide, so the current tick less the ticks worked is cut to 16
        // bits before it is stored.
        thing_record(d)->staff.arrival_tick = static_cast<uint16_t>(game_clock().tick - worked);
        // compute_staff_wage applies the promotion itself: the qualifications are read straight
        // after it, with no other call in between.
        compute_staff_wage(d);
        EXPECT_EQ(+thing_record(d)->staff.qualifications, c.after) << c.qualifications << " " << c.skill;
        if (c.event)
            EXPECT_EQ(staff_advisor_events(), std::vector<int>{c.event});
        else
            EXPECT_TRUE(staff_advisor_events().empty());
        delete_thing(d);
    }
    interface_hooks_reset();
}

// Happiness changes by SalaryTooLow while the wage is below the asked wage, and by SalaryTooHigh
// once it is at or above it. The result is held within 0..100. For example, 99 + 3 stops at 100
// and 1 - 2 stops at 0.
TEST_F(StaffModel, TheWageStepAddsTheLevelsValuesToHappiness)
{
    struct Case {
        int16_t too_low, too_high;
        int32_t wage_less; // below the asked wage by
        int16_t happiness, after;
    } cases[] = {
        {-2, 3, 1, 50, 48}, {-2, 3, 0, 50, 53}, {4, 3, 10, 50, 54}, {-2, 3, 1, 1, 0}, {-2, 3, -5, 99, 100},
    };
    for (const Case& c : cases) {
        level_tables().gbv.SalaryTooLow = c.too_low;
        level_tables().gbv.SalaryTooHigh = c.too_high;
        const uint16_t s = employee(STAFF_NURSE, QUALIFIED_NURSE, 400);
        Thing& t = *thing_record(s);
        // The first call sets wage_asked, so the wage can be set relative to it. The second call
        // then applies the happiness change being tested.
        compute_staff_wage(s);
        t.staff.wage = t.staff.wage_asked - c.wage_less;
        t.happiness = c.happiness;
        compute_staff_wage(s);
        EXPECT_EQ(+t.happiness, c.after) << c.too_low << " " << c.wage_less;
        delete_thing(s);
    }
}

// Tiredness above CrackUpTired (600 against 500) takes 1 happiness per step. 450 leaves happiness
// alone, and 300 adds 1. WorkLight of 0 keeps tiredness fixed over the three steps, so each case
// stays in its band.
TEST_F(StaffModel, TheUpkeepStepMovesHappinessByTirednessOnceAStep)
{
    level_tables().gbv.CrackUpTired = 500;
    level_tables().gbv.WorkLight = 0;
    struct Case {
        int16_t tiredness;
        int change;
    } cases[] = {{600, -1}, {450, 0}, {300, 1}};
    for (const Case& c : cases) {
        const uint16_t s = employee(STAFF_HANDYMAN, QUALIFIED_HANDYMAN, 400);
        Thing& t = *thing_record(s);
        t.staff.tiredness = c.tiredness;
        t.happiness = 50;
        for (int step = 1; step <= 3; ++step) {
            // next_needs_tick one tick in the past makes the step due. The repeat call right after
            // changes nothing, so the step must move next_needs_tick forward.
            t.next_needs_tick = static_cast<uint16_t>(game_clock().tick - 1);
            update_staff_needs(s);
            EXPECT_EQ(+t.happiness, 50 + step * c.change) << c.tiredness;
            // Between steps nothing changes.
            update_staff_needs(s);
            EXPECT_EQ(+t.happiness, 50 + step * c.change) << c.tiredness;
        }
        delete_thing(s);
    }
}

// WorkLight of 900 on tiredness 900 stops at 1000, and happiness 0 stays at 0. Discontent rises by
// 1 while unhappy and does not fall below 0 while happy.
TEST_F(StaffModel, TheUpkeepStepKeepsItsValuesInRange)
{
    level_tables().gbv.WorkLight = 900;
    const uint16_t s = employee(STAFF_DOCTOR, QUALIFIED_DOCTOR, 400);
    Thing& t = *thing_record(s);
    t.staff.tiredness = 900;
    t.happiness = 0;
    t.staff.discontent = 0;
    t.next_needs_tick = static_cast<uint16_t>(game_clock().tick - 1);
    update_staff_needs(s);
    EXPECT_EQ(+t.staff.tiredness, 1000);
    EXPECT_EQ(+t.happiness, 0);
    EXPECT_EQ(+t.staff.discontent, 1); // unhappy
    t.happiness = 90;
    t.staff.discontent = 0;
    t.next_needs_tick = static_cast<uint16_t>(game_clock().tick - 1);
    update_staff_needs(s);
    EXPECT_EQ(+t.staff.discontent, 0); // happy, but never below 0
    // Receptionists and applicants have no upkeep.
    const uint16_t r = employee(STAFF_RECEPTIONIST, QUALIFIED_RECEPTIONIST, 400);
    thing_record(r)->staff.tiredness = 10;
    thing_record(r)->next_needs_tick = static_cast<uint16_t>(game_clock().tick - 1);
    update_staff_needs(r);
    EXPECT_EQ(+thing_record(r)->staff.tiredness, 10);
}

TEST_F(StaffModel, RestRecoversLessWhileVeryTired)
{
    struct Case {
        int16_t tiredness;
        int amount;
        int16_t after;
    } cases[] = {
        {100, 30, 70},  // below half of RecoveryFactor 400: as given
        {800, 30, 785}, // 400 x 30 / 800 = 15
        {1000, 5, 995}, // 400 x 5 / 1000 = 2, at least RecoveryMinimum 5
        {10, 30, 0},
    };
    for (const Case& c : cases) {
        const uint16_t s = employee(STAFF_NURSE, QUALIFIED_NURSE, 400);
        thing_record(s)->staff.tiredness = c.tiredness;
        thing_record(s)->happiness = 100;
        // Recovery leaves happiness untouched and never takes tiredness below 0: 10 less 30 stops
        // at 0.
        recover_tiredness(s, c.amount);
        EXPECT_EQ(+thing_record(s)->staff.tiredness, c.after) << c.tiredness;
        EXPECT_EQ(+thing_record(s)->happiness, 100);
        delete_thing(s);
    }
}

// Skill sets the rested speed: 800 and 700 walk at 64, 500 at 32, and 200 at 16. Passing VeryTired
// halves the speed and passing CrackUpTired halves it again, so skill 800 goes 64, 32, 16. At
// speed 16, frame_ticks becomes 2.
TEST_F(StaffModel, WalkingSpeedFollowsSkillAndTiredness)
{
    level_tables().gbv.VeryTired = 500;
    level_tables().gbv.CrackUpTired = 800;
    struct Case {
        uint16_t skill;
        int16_t tiredness;
        uint8_t speed, frame_ticks;
    } cases[] = {
        {800, 100, 64, 1}, {800, 600, 32, 1}, {800, 900, 16, 2}, {700, 100, 64, 1},
        {500, 100, 32, 1}, {500, 600, 16, 2}, {200, 100, 16, 2},
    };
    for (const Case& c : cases) {
        const uint16_t s = employee(STAFF_DOCTOR, QUALIFIED_DOCTOR, c.skill);
        Thing& t = *thing_record(s);
        t.staff.tiredness = c.tiredness;
        set_staff_walk_speed(s);
        EXPECT_EQ(+t.speed, c.speed) << c.skill << " " << c.tiredness;
        EXPECT_EQ(+t.frame_ticks, c.frame_ticks) << c.skill << " " << c.tiredness;
        // Between cell centres nothing changes.
        t.x = static_cast<uint16_t>(t.x + 1);
        t.speed = 7;
        set_staff_walk_speed(s);
        EXPECT_EQ(+t.speed, 7);
        delete_thing(s);
    }
}

// The timer counts down by one per call and draws nothing until it reaches 1. The next call then
// draws a facing from the main seed and restarts the timer at 256 / speed.
TEST_F(StaffModel, TheWalkStateTurnsAtEachCellsTime)
{
    const uint16_t s = employee(STAFF_DOCTOR, QUALIFIED_DOCTOR, 400);
    Thing& t = *thing_record(s);
    t.state = STAFF_STATE_WALK;
    t.speed = 32;
    t.timer = 3;
    const uint32_t seed = random_state().main_seed;
    // Two calls take the timer from 3 to 1 without a draw.
    staff_walk_state(s);
    staff_walk_state(s);
    EXPECT_EQ(+t.timer, 1);
    EXPECT_EQ(+random_state().main_seed, seed) << "no draw before the cell's time";
    staff_walk_state(s);
    EXPECT_EQ(+t.timer, 8); // 256 / 32
    EXPECT_LT(+t.facing, 4);
    EXPECT_NE(+random_state().main_seed, seed);
    t.speed = 0;
    t.timer = 1;
    staff_walk_state(s);
    EXPECT_EQ(+t.timer, 1) << "without a step, a turn every tick";
}

// Three marked cells lie on or next to the nurse's cell and one lies two cells off. Happiness
// falls by 3 in all from 50, so the far cell does not count.
TEST_F(StaffModel, LitterAroundAStaffMemberOutsideRoomsSpoilsHisMood)
{
    const uint16_t s = employee(STAFF_NURSE, QUALIFIED_NURSE, 400);
    Thing& t = *thing_record(s);
    t.happiness = 50;
    cell(20, 20).tile_bits = 1; // on his cell
    cell(21, 20).tile_bits = 5; // vomit beside him
    cell(20, 19).tile_bits = 7; // a lasting kind
    cell(22, 20).tile_bits = 1; // two cells away
    staff_surroundings_mood(s);
    EXPECT_EQ(+t.happiness, 47);
}

// Player 0 has four members, all carrying QUALIFIED_DOCTOR. The count of 2 leaves out two of them,
// so it goes by sub_kind, tiredness and owner. Player 1's one rested doctor is counted apart.
TEST_F(StaffModel, RestedDoctorsAreThePlayersDoctorsBelowTired)
{
    const struct {
        int kind;
        int16_t tiredness;
        int owner;
    } staff[] = {{STAFF_DOCTOR, 100, 0},
                 {STAFF_DOCTOR, 900, 0},
                 {STAFF_FIFTH, 100, 0},
                 {STAFF_NURSE, 100, 0},
                 {STAFF_DOCTOR, 100, 1}};
    for (const auto& m : staff) {
        // The STAFF_FIFTH member is made as a doctor and only afterwards given that sub_kind.
        const uint16_t s = employee(m.kind == STAFF_FIFTH ? STAFF_DOCTOR : m.kind, QUALIFIED_DOCTOR, 400);
        thing_record(s)->sub_kind = static_cast<uint8_t>(m.kind);
        thing_record(s)->staff.tiredness = m.tiredness;
        thing_record(s)->owner = static_cast<uint8_t>(m.owner);
    }
    EXPECT_EQ(count_rested_doctors(0), 2);
    EXPECT_EQ(count_rested_doctors(1), 1);
}

TEST_F(StaffModel, APayClaimOpensAfterMonthsOfDiscontentAndEndsInResignation)
{
    const uint16_t s = employee(STAFF_HANDYMAN, QUALIFIED_HANDYMAN, 400);
    Thing& t = *thing_record(s);
    // Player 0's record is set to one employee before any resignation runs.
    rodadezi_record(0)->staff_employed = 1;
    t.staff.wage = 300;
    t.staff.discontent = 200; // above ResignMax 100
    t.staff.arrival_tick = static_cast<uint16_t>(game_clock().tick - 5 * TICKS_PER_MONTH);
    // Discontent of 200 is over ResignMax, but after 5 months of work no claim opens.
    EXPECT_EQ(check_staff_resignation(s), 0) << "not before six months";
    t.staff.arrival_tick = static_cast<uint16_t>(game_clock().tick - 10 * TICKS_PER_MONTH);
    const int32_t balance = rodadezi_record(0)->balance;
    EXPECT_EQ(check_staff_resignation(s), 1);
    EXPECT_TRUE(staff_claim_open(s));
    EXPECT_EQ(staff_claims_made(s), 1);
    // The claim's deadline is CLAIM_TICKS after the tick it opened, and it posts one pay-claim
    // call to player 0.
    EXPECT_EQ(+t.staff.claim_deadline, static_cast<int32_t>(game_clock().tick + CLAIM_TICKS));
    EXPECT_EQ(count_player_calls(CALL_PAY_CLAIM, s, 0), 1);
    // While open: 1 every time, until the deadline.
    game_clock().tick += CLAIM_TICKS - 1;
    EXPECT_EQ(check_staff_resignation(s), 1);
    EXPECT_EQ(+t.owner, 0);
    // At the deadline tick itself the claim ends in resignation. The member goes back to
    // HIRE_LIST_OWNER, the call is removed and the flag cleared, with no payment from the balance.
    game_clock().tick += 1;
    EXPECT_EQ(check_staff_resignation(s), 1);
    EXPECT_EQ(+t.owner, HIRE_LIST_OWNER) << "resigned";
    EXPECT_EQ(+rodadezi_record(0)->balance, balance) << "no severance";
    EXPECT_EQ(count_player_calls(CALL_PAY_CLAIM, s, 0), 0);
    EXPECT_FALSE(t.staff.staff_flags & STAFF_FLAG_CLAIM_OPEN);
}

TEST_F(StaffModel, DroppingAClaimClosesItsCallAndFlag)
{
    const uint16_t s = employee(STAFF_NURSE, QUALIFIED_NURSE, 400);
    Thing& t = *thing_record(s);
    t.staff.discontent = 200;
    // claim_again lets a claim open without the months of work, once discontent is above a quarter
    // of ResignMax (25 against 100).
    t.staff.claim_again = 1;
    ASSERT_EQ(check_staff_resignation(s), 1); // discontent above a quarter of ResignMax
    ASSERT_TRUE(staff_claim_open(s));
    // Dropping the claim clears the open flag, removes the player call and sets claim_call back to
    // 0.
    drop_pay_claim(s, true);
    EXPECT_FALSE(staff_claim_open(s));
    EXPECT_EQ(count_player_calls(CALL_PAY_CLAIM, s, 0), 0);
    EXPECT_EQ(+t.staff.claim_call, 0);
    // Without claim_again and too new, nothing opens; claim_again is
    // cleared while discontent stays low.
    t.staff.discontent = 10;
    t.staff.arrival_tick = static_cast<uint16_t>(game_clock().tick);
    EXPECT_EQ(check_staff_resignation(s), 0);
    EXPECT_EQ(+t.staff.claim_again, 0);
}

TEST_F(StaffModel, RaisesAreCappedAndBonusesPaidOnceForAll)
{
    const uint16_t a = employee(STAFF_NURSE, QUALIFIED_NURSE, 400);
    const uint16_t b = employee(STAFF_DOCTOR, QUALIFIED_DOCTOR, 400);
    thing_record(a)->staff.wage = 85000;
    thing_record(b)->staff.wage = 500;
    thing_record(a)->happiness = 70;
    thing_record(a)->staff.discontent = 9;
    // 85000 + 10000 is held at MAX_WAGE. The raise also sets happiness to 100 and clears
    // discontent.
    raise_staff_wage(a, 10000, 0);
    EXPECT_EQ(+thing_record(a)->staff.wage, MAX_WAGE);
    EXPECT_EQ(+thing_record(a)->happiness, 100);
    EXPECT_EQ(+thing_record(a)->staff.discontent, 0);
    // A member of 0 raises every member of the given player: the capped wage stays at MAX_WAGE,
    // and 500 becomes 600.
    raise_staff_wage(0, 100, 0);
    EXPECT_EQ(+thing_record(a)->staff.wage, MAX_WAGE);
    EXPECT_EQ(+thing_record(b)->staff.wage, 600);
    raise_staff_wage(b, 100, 1); // not player 1's
    EXPECT_EQ(+thing_record(b)->staff.wage, 600);

    const int32_t balance = rodadezi_record(0)->balance;
    // With the fourth-from-last argument 0, the bonus returns the total it would cost, 250 for
    // each of two members. Nothing is taken from the balance.
    EXPECT_EQ(give_staff_bonus(0, 250, 0, 0), 500);
    EXPECT_EQ(+rodadezi_record(0)->balance, balance) << "asked, not paid";
    thing_record(b)->happiness = 10;
    // Paid, the same bonus takes 500 from the balance and lifts the doctor from 10 to 60. A bonus
    // for one member of 100 costs 100 and brings him to 100.
    EXPECT_EQ(give_staff_bonus(0, 250, 1, 0), 500);
    EXPECT_EQ(+rodadezi_record(0)->balance, balance - 500);
    EXPECT_EQ(+thing_record(b)->happiness, 60);
    EXPECT_EQ(give_staff_bonus(b, 100, 1, 0), 100);
    EXPECT_EQ(+rodadezi_record(0)->balance, balance - 600);
    EXPECT_EQ(+thing_record(b)->happiness, 100);
}

// Both lookups must agree for each staff kind and room kind. A doctor sent where his
// qualifications do not fit gets STAFF_STATE_LEAVE_ROOM, and a handyman gets the same state in
// room kind 0 as in room kind 8.
TEST_F(StaffModel, TheWorkTableGivesEachKindItsStateInEachRoomKind)
{
    struct Case {
        int kind;
        uint16_t qualifications;
        int room_kind;
        uint16_t state;
    } cases[] = {
        {STAFF_RECEPTIONIST, QUALIFIED_RECEPTIONIST, 0, 12},
        {STAFF_RECEPTIONIST, QUALIFIED_RECEPTIONIST, ROOM_RECEPTION, 12},
        {STAFF_DOCTOR, QUALIFIED_DOCTOR, 0, STAFF_STATE_IDLE},
        {STAFF_DOCTOR, QUALIFIED_DOCTOR, 7, 6},                           // the GP's office
        {STAFF_DOCTOR, QUALIFIED_DOCTOR, 8, STAFF_STATE_LEAVE_ROOM},      // needs a psychiatrist
        {STAFF_DOCTOR, QUALIFIED_DOCTOR | QUALIFIED_PSYCHIATRIST, 8, 36}, // is one
        {STAFF_NURSE, QUALIFIED_NURSE, 8, STAFF_STATE_LEAVE_ROOM},
        {STAFF_NURSE, QUALIFIED_NURSE, 9, 50}, // the ward
        {STAFF_DOCTOR, QUALIFIED_DOCTOR, 9, STAFF_STATE_LEAVE_ROOM},
        {STAFF_HANDYMAN, QUALIFIED_HANDYMAN, 8, 60},
        {STAFF_HANDYMAN, QUALIFIED_HANDYMAN, 0, 60},
        {STAFF_NURSE, QUALIFIED_NURSE, 25, STAFF_STATE_RESTING}, // the staff room
        {STAFF_DOCTOR, QUALIFIED_DOCTOR | QUALIFIED_RESEARCHER, 28, 62},
        {STAFF_DOCTOR, QUALIFIED_DOCTOR, 22, 70}, // training
    };
    for (const Case& c : cases) {
        const uint16_t s = employee(c.kind, c.qualifications, 400);
        EXPECT_EQ(staff_duty_state_for_room(c.room_kind, s), c.state) << c.kind << " in " << c.room_kind;
        EXPECT_EQ(staff_work_cell(c.room_kind, s), c.state);
        delete_thing(s);
    }
    // Every row gives a state to every kind, and nothing past the table.
    for (int column = 0; column < STAFF_WORK_ROWS; ++column)
        for (int kind = 0; kind < STAFF_KINDS; ++kind)
            EXPECT_NE(staff_work_table(column, kind), 0) << column << " " << kind;
    EXPECT_EQ(staff_work_table(STAFF_WORK_ROWS, 0), 0);
    EXPECT_EQ(staff_work_table(0, STAFF_KINDS), 0);
    EXPECT_EQ(staff_work_table(-1, 0), 0);
}

} // namespace

namespace {

// Room kind 7 holds one staff member and kind 10 holds two. A newcomer always takes a slot: in the
// office he displaces the holder, and in a full theatre he displaces slot 1's holder.
TEST_F(StaffModel, ARoomsStaffSlotsTakeTheNewcomer)
{
    Room& office = *room_record(1);
    office.kind = 7;
    Room& theatre = *room_record(2);
    theatre.kind = 10;
    const uint16_t a = employee(STAFF_DOCTOR, QUALIFIED_DOCTOR, 400);
    const uint16_t b = employee(STAFF_DOCTOR, QUALIFIED_DOCTOR, 400);
    const uint16_t c = employee(STAFF_DOCTOR, QUALIFIED_DOCTOR, 400);
    seat_staff_in_room(a, 1);
    seat_staff_in_room(b, 1);
    EXPECT_EQ(+office.staff_slot_1, b) << "one post: the newcomer takes it";
    EXPECT_EQ(+office.staff_slot_2, 0);
    EXPECT_EQ(thing_record(a)->state, STAFF_STATE_IDLE) << "the one before him leaves";
    // a, displaced from the office, is seated first in the theatre, so he takes slot 1 and b takes
    // slot 2.
    seat_staff_in_room(a, 2);
    seat_staff_in_room(b, 2);
    EXPECT_EQ(+theatre.staff_slot_1, a);
    EXPECT_EQ(+theatre.staff_slot_2, b);
    seat_staff_in_room(c, 2);
    EXPECT_EQ(+theatre.staff_slot_1, c) << "both taken: the first makes way";
    EXPECT_EQ(+theatre.staff_slot_2, b);
}

} // namespace
