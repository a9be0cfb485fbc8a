/*
 * Tests the charging rules on one hospital: a condition's value from its StartPrice and
 * reputation, the damped recomputation of charges, the price level that weighs charges against
 * values, payment from the patient's money or as a debt on an insurer, and the random acceptance
 * of a charge. Each test starts from ChargesTest::SetUp, which resets every player's record
 * through hospital_at_start and fixes the date and the level's three insurers. patient() then
 * makes a patient of player 0 whose disease number equals its step. Tests that draw numbers set
 * main_seed first, so each seed gives a fixed outcome.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/sim/charges.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/reputation.h"
#include "game/world/status_icons.h"
#include "tests/sim/hospital_fixture.h"

namespace {

constexpr int CONDITION = 11; // a drug condition, StartPrice 900
constexpr int DEFERRED = 42;  // the ward, StartPrice 400

// A human hospital (player 0, the local one) at reputation 500 everywhere,
// every charge at 100 %, with the level's insurers the companies given.
struct ChargesTest : HospitalTest {
    // Only player 0 gets player type 1; every other record is reset with type 0, so later tests
    // can tell the local hospital's reactions from another's.
    void SetUp() override
    {
        HospitalTest::SetUp();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            hospital_at_start(p, p == 0 ? 1 : 0);
        c->day = 1;
        c->month = 5;
        level_insurers() = LevelInsurers{{6, 8, 1}}; // delays 10, 3, 3; bonuses 40, 3, 15
    }

    // Resets one player's record to the level start: all three insurers accepted (mask 7), start
    // reputation overall and for every row, full price and a charge equal to the row's StartPrice.
    // With reputation 500 and full price, each row's charge then equals its value, which the
    // acceptance tests rely on.
    static void hospital_at_start(int player, uint8_t type)
    {
        Rodadezi* r = rodadezi_record(player);
        r->player_type = type;
        r->accepted_insurers = 7;
        r->reputation_sum = REPUTATION_START_SUM;
        r->reputation_count = REPUTATION_START_COUNT;
        // The reputation is recomputed only after its sum and count are written, because
        // recompute_reputation reads them; the loop below keeps the same order for each row.
        recompute_reputation(0, player);
        for (int d = 0; d < DISEASE_COUNT; ++d) {
            RodadeziDisease& row = r->diseases[d];
            row.reputation_sum = REPUTATION_START_SUM;
            row.reputation_count = REPUTATION_START_COUNT;
            recompute_reputation(d, player);
            row.price_factor = FULL_PRICE;
            row.charge = level_tables().expertise[d].StartPrice;
        }
    }

    // A patient of player 0 at the given step, with money and insurers.
    uint16_t patient(int step, int32_t money, uint8_t insurers = 0, int deferred = 0)
    {
        // The patient is made at cell 20,20 each time; tests that make several delete each one
        // before the next.
        const uint16_t t = put_thing(THING_PATIENT, 20, 20);
        Thing* p = thing_record(t);
        p->owner = 0;
        p->patient.step = static_cast<uint8_t>(step);
        p->patient.deferred_step = static_cast<uint8_t>(deferred);
        // The disease is set to the step number, so the row being charged, CONDITION or DEFERRED,
        // is also the patient's condition.
        p->patient.disease = static_cast<uint8_t>(step);
        p->patient.money = money;
        p->patient.insurer_mask = insurers;
        p->patient.health = 1000;
        return t;
    }
};

// The value is StartPrice × reputation / 500, raised to StartPrice when lower. For CONDITION, 900
// × 1000 / 500 = 1800 and 900 × 750 / 500 = 1350, while 250 and 0 would give 450 and 0, so both
// are raised to 900. Row 1 at overall 1000 gives 400, twice its StartPrice, and DEFERRED at
// overall 750 gives 400 × 750 / 500 = 600.
TEST_F(ChargesTest, DiseaseValueFollowsTheReputationButNeverFallsBelowTheBase)
{
    struct Case {
        int condition;
        int32_t condition_reputation;
        int32_t overall_reputation;
        int32_t value;
    };
    const Case cases[] = {
        {CONDITION, 500, 500, 900}, {CONDITION, 1000, 0, 1800}, {CONDITION, 750, 0, 1350},
        {CONDITION, 0, 1000, 900},  {CONDITION, 250, 250, 900}, // never below the base
        {1, 0, 1000, 400},                                      // the GP's office follows the overall reputation
        {DEFERRED, 0, 750, 600},                                // so do the rows above 35
        {0, 1000, 1000, 0},                                     // condition 0 is worth nothing
    };
    for (const Case& k : cases) {
        // Both reputations are set in every case, so the case shows which one the row follows:
        // CONDITION ignores the overall 1000 in its fourth case.
        h->diseases[k.condition].reputation = k.condition_reputation;
        h->reputation = k.overall_reputation;
        EXPECT_EQ(disease_value(k.condition, 0), k.value) << k.condition << " " << k.condition_reputation;
    }
    // A row index past the table and a player index past the players both give 0 rather than
    // reading out of range.
    EXPECT_EQ(disease_value(DISEASE_COUNT, 0), 0);
    EXPECT_EQ(disease_value(CONDITION, MAX_PLAYERS), 0);
}

TEST_F(ChargesTest, DiseaseValueOfAHighStartPriceDoesNotOverflow)
{
    level_tables().expertise[CONDITION].StartPrice = 65535;
    h->diseases[CONDITION].reputation = 1000;
    // 65535 × 1000 / 500 = 131070, which does not fit in 16 bits, so the product must be taken in
    // a wider type than StartPrice's.
    EXPECT_EQ(disease_value(CONDITION, 0), 131070);
}

// With two players the game counts as a network game, and a condition that no other hospital marks
// treatable gets its base added once more: 900 + 900 = 1800. Marking it treatable at player 3
// removes the bonus, but the hospital's own flag does not. Going back to one player removes it
// too.
TEST_F(ChargesTest, NetworkGameAddsTheBaseForAConditionNoOtherHospitalTreats)
{
    player_state().player_count = 2;
    ASSERT_TRUE(is_network_game());
    EXPECT_EQ(disease_value(CONDITION, 0), 1800);
    rodadezi_record(3)->diseases[CONDITION].treatable = 1;
    EXPECT_EQ(disease_value(CONDITION, 0), 900);
    // Its own treatable flag does not count against it.
    rodadezi_record(3)->diseases[CONDITION].treatable = 0;
    h->diseases[CONDITION].treatable = 1;
    EXPECT_EQ(disease_value(CONDITION, 0), 1800);
    player_state().player_count = 1;
    EXPECT_EQ(disease_value(CONDITION, 0), 900);
}

// The target is StartPrice × price_factor / FULL_PRICE (20000 doubles 1000 to 2000, and 5000
// halves it to 500). The stored charge is kept when it differs from the target by less than target
// / 100, with integer division. For example, 1009 − 1000 = 9 < 10 keeps 1000, 992 − 1000 gives 8 <
// 9 and keeps it, and 991 gives 9, which is not below 9, so it replaces it. The new charge is both
// returned and stored.
TEST_F(ChargesTest, RecomputedChargeMovesOnlyByAHundredthOfItself)
{
    struct Case {
        uint16_t start_price;
        int32_t stored;
        int32_t price_factor;
        int32_t after;
    };
    const Case cases[] = {
        {1009, 1000, FULL_PRICE, 1000},                               // 9 is less than 1009 / 100
        {1010, 1000, FULL_PRICE, 1010},                               // 10 is not
        {990, 1000, FULL_PRICE, 990},   {991, 1000, FULL_PRICE, 991}, // 9 is 991 / 100
        {992, 1000, FULL_PRICE, 1000},  {1000, 1000, 20000, 2000},
        {50, 49, FULL_PRICE, 50}, // below 100 any change replaces it
        {1000, 0, 5000, 500},
    };
    for (const Case& k : cases) {
        level_tables().expertise[CONDITION].StartPrice = k.start_price;
        h->diseases[CONDITION].charge = k.stored;
        h->diseases[CONDITION].price_factor = k.price_factor;
        // The returned value is checked first, then the stored field, since the function must
        // write what it returns.
        EXPECT_EQ(recompute_charge(CONDITION, 0), k.after) << k.start_price << " " << k.stored;
        EXPECT_EQ(val(h->diseases[CONDITION].charge), k.after);
    }
}

// Row 1 starts at charge 0 and row 46 at 1 with price factor 20000 and StartPrice 300. Both lie
// far from their targets of 200 and 600, so the damping cannot hide a player that was skipped.
TEST_F(ChargesTest, RecomputeAllChargesReachesEveryPlayerAndCondition)
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        rodadezi_record(p)->diseases[1].charge = 0;
        rodadezi_record(p)->diseases[46].price_factor = 20000;
        rodadezi_record(p)->diseases[46].charge = 1;
    }
    level_tables().expertise[46].StartPrice = 300;
    recompute_all_charges();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(val(rodadezi_record(p)->diseases[1].charge), 200) << p;
        EXPECT_EQ(val(rodadezi_record(p)->diseases[46].charge), 600) << p;
    }
}

// The price level is 100 × (sum of treatable rows' charges) / (sum of their values), cut to a
// whole number and held between 0 and 300. When the values sum to 0, as with row 0 alone, the
// level becomes 100 and the stale 7 is overwritten.
TEST_F(ChargesTest, PriceLevelWeighsChargesAgainstValues)
{
    // Only condition 0 treatable: its value is 0, so there is nothing to
    // divide by.
    h->diseases[0].treatable = 1;
    h->price_level = 7;
    average_disease_value(0);
    EXPECT_EQ(val(h->price_level), 100);

    struct Case {
        int32_t charge_11;
        int32_t charge_42;
        uint16_t level;
    };
    // Values 900 and 400: the charges' sum as a percentage of 1300.
    const Case cases[] = {{900, 400, 100}, {1800, 800, 200}, {450, 0, 34}, {9000, 4000, 300}, {-900, -400, 0}};
    h->diseases[CONDITION].treatable = 1;
    h->diseases[DEFERRED].treatable = 1;
    for (const Case& k : cases) {
        h->diseases[CONDITION].charge = k.charge_11;
        h->diseases[DEFERRED].charge = k.charge_42;
        average_disease_value(0);
        EXPECT_EQ(val(h->price_level), k.level) << k.charge_11;
    }
    // A condition not marked treatable does not count.
    h->diseases[DEFERRED].treatable = 0;
    h->diseases[CONDITION].charge = 450;
    average_disease_value(0);
    // With only CONDITION treatable, 450 / 900 gives 50.
    EXPECT_EQ(val(h->price_level), 50);
}

TEST_F(ChargesTest, AQuoteOnlyRecordsTheCharge)
{
    const uint16_t t = patient(CONDITION, 5000);
    // A quote only fills charge_due from the condition's charge. It moves no money, changes no
    // balance and writes no statement row, yet still reports success.
    EXPECT_EQ(charge_patient(t, CHARGE_QUOTE), 1);
    EXPECT_EQ(val(thing_record(t)->patient.charge_due), 900);
    EXPECT_EQ(val(thing_record(t)->patient.money), 5000);
    EXPECT_EQ(val(h->balance), 0);
    EXPECT_EQ(c->statement_rows, 0);
}

TEST_F(ChargesTest, APatientPaysFromItsMoney)
{
    const uint16_t t = patient(CONDITION, 5000);
    h->diseases[CONDITION].charge = 700;
    // A pending charge_due is paid as quoted (900) even though the charge has since dropped to
    // 700. Paying clears it to 0, and the amount reaches the balance, the row's earnings and one
    // statement row for the condition.
    thing_record(t)->patient.charge_due = 900; // quoted before the change
    EXPECT_EQ(charge_patient(t, CHARGE_TREATMENT), 1);
    const Thing& p = *thing_record(t);
    EXPECT_EQ(val(p.patient.money), 4100);
    EXPECT_EQ(val(p.patient.charge_due), 0);
    EXPECT_EQ(val(h->balance), 900);
    EXPECT_EQ(val(h->diseases[CONDITION].earnings), 900);
    ASSERT_EQ(c->statement_rows, 1);
    EXPECT_EQ(c->statement[0].category, MONEY_PATIENT_PAYS);
    EXPECT_EQ(c->statement[0].argument, CONDITION);

    // Nothing quoted: the condition's charge is taken.
    EXPECT_EQ(charge_patient(t, CHARGE_TREATMENT), 1);
    EXPECT_EQ(val(thing_record(t)->patient.money), 3400);
    EXPECT_EQ(val(h->balance), 1600);
}

TEST_F(ChargesTest, APatientWhoCannotPayIsNotCharged)
{
    // 899 is one short of the 900 charge, and there is no insurer to fall back on. The call fails
    // and changes nothing, and the quoted amount stays pending for a later try.
    const uint16_t t = patient(CONDITION, 899);
    EXPECT_EQ(charge_patient(t, CHARGE_TREATMENT), 0);
    const Thing& p = *thing_record(t);
    EXPECT_EQ(val(p.patient.money), 899);
    EXPECT_EQ(val(p.patient.charge_due), 900) << "the amount stays pending";
    EXPECT_EQ(val(h->balance), 0);
    EXPECT_EQ(val(h->diseases[CONDITION].earnings), 0);
    EXPECT_EQ(c->statement_rows, 0);
    // An insurer the hospital does not accept does not help.
    h->accepted_insurers = 0x06;
    thing_record(t)->patient.insurer_mask = 0x01;
    EXPECT_EQ(charge_patient(t, CHARGE_TREATMENT), 0);
}

TEST_F(ChargesTest, AnInsuredPatientsChargeIsOwedAfterTheCompanysDelay)
{
    struct Case {
        uint8_t month;
        uint8_t insurers; // the patient's
        uint8_t accepted; // the hospital's
        int insurer;      // who owes
        int owed_month;
    };
    // The insurer is the lowest bit of patient mask & accepted mask, and the debt goes to month
    // (c->month + that insurer's delay) % 12. For example, (5 + 10) % 12 = 3, (11 + 3) % 12 = 2,
    // and 0x03 & 0x06 = 0x02 picks insurer 1, giving (5 + 3) % 12 = 8.
    const Case cases[] = {
        {5, 0x01, 7, 0, 3},                         // company 6 delays 10 months: June's charge is owed in April
        {1, 0x01, 7, 0, 11},   {11, 0x02, 7, 1, 2}, // company 8 delays 3
        {5, 0x06, 7, 1, 8},                         // the lowest shared insurer
        {5, 0x03, 0x06, 1, 8},                      // only accepted ones count
        {0, 0x04, 7, 2, 3},
    };
    for (const Case& k : cases) {
        // The owed table is cleared for each case, so the total check below proves the charge went
        // into exactly one cell.
        std::memset(h->insurance_owed, 0, sizeof h->insurance_owed);
        c->month = k.month;
        h->accepted_insurers = k.accepted;
        const uint16_t t = patient(CONDITION, 0, k.insurers);
        EXPECT_EQ(charge_patient(t, CHARGE_TREATMENT), 1);
        EXPECT_EQ(val(h->insurance_owed[k.insurer][k.owed_month]), 900) << int(k.month) << " " << int(k.insurers);
        int32_t total = 0;
        for (int i = 0; i < LEVEL_INSURERS; ++i)
            for (int m = 0; m < 12; ++m)
                total += h->insurance_owed[i][m];
        EXPECT_EQ(total, 900);
        EXPECT_EQ(val(thing_record(t)->patient.money), 0);
        delete_thing(t);
    }
    // Insured payments are only owed, so after all cases the balance is still 0 and no statement
    // row was written.
    EXPECT_EQ(val(h->balance), 0);
    EXPECT_EQ(c->statement_rows, 0);
}

// At full price the charge equals the value, and across 200 seeds a patient holding exactly 900,
// or insured by the company with the 15 % bonus, always accepts. The acceptance records the
// condition as the last one priced and does not raise the advisor's warning.
TEST_F(ChargesTest, AChargeAtTheValueIsAcceptedFromThoseWhoCanPay)
{
    for (uint32_t seed = 0; seed < 200; ++seed) {
        random_state().main_seed = seed * 7919u;
        const bool insured = seed % 2;
        const uint16_t t = patient(CONDITION, insured ? 0 : 900, insured ? 0x04 : 0);
        EXPECT_EQ(accepts_charge(t), 1) << seed;
        delete_thing(t);
    }
    EXPECT_EQ(interface_record().last_priced_condition, CONDITION);
    EXPECT_FALSE(interface_record().charges_too_high_advised);
}

TEST_F(ChargesTest, APatientWhoCannotPayAlwaysRefuses)
{
    for (uint32_t seed = 0; seed < 50; ++seed) {
        random_state().main_seed = seed * 104729u;
        // With a price factor of 5000, 449 is one short of half the 900 value, and the patient
        // refuses for every seed.
        h->diseases[CONDITION].price_factor = 5000; // even at half the value
        const uint16_t t = patient(CONDITION, 449);
        const int32_t count = h->reputation_count;
        EXPECT_EQ(accepts_charge(t), 0) << seed;
        const Thing& p = *thing_record(t);
        EXPECT_EQ(p.icon, 19);
        EXPECT_TRUE(p.patient.outcome_flags & OUTCOME_REFUSED_CHARGE);
        // A refusal sets the refused flag and adds one to the hospital's reputation count. With
        // the flag already set, the second refusal adds nothing.
        EXPECT_EQ(val(h->reputation_count), count + 1) << "counted once";
        // A second refusal counts it no more.
        EXPECT_EQ(accepts_charge(t), 0);
        EXPECT_EQ(val(h->reputation_count), count + 1);
        delete_thing(t);
    }
    // The patients belong to player 0, the local human, so their refusals raise the too-high
    // advice.
    EXPECT_TRUE(interface_record().charges_too_high_advised);
}

TEST_F(ChargesTest, AnotherPlayersRefusalDoesNotTellTheAdvisor)
{
    // Player 1 is made a human hospital with its own start reputation. Its patient's refusal
    // counts only in its own record, and the local advisor is not told.
    hospital_at_start(1, 1);
    const uint16_t t = patient(CONDITION, 0);
    thing_record(t)->owner = 1;
    EXPECT_EQ(accepts_charge(t), 0);
    EXPECT_FALSE(interface_record().charges_too_high_advised);
    EXPECT_EQ(val(rodadezi_record(1)->reputation_count), REPUTATION_START_COUNT + 1);
}

// Both patients have no money, so only the insurer's bonus on the value can cover the 130 %
// charge. The bounds only show that the 3 % bonus gives mixed outcomes over the 100 seeds, not a
// rate.
TEST_F(ChargesTest, TheInsurersBonusRaisesTheValue)
{
    // 130 % of the value: a bonus of 40 % covers it whatever the draw; one
    // of 3 % leaves it to the draw, and some patients refuse.
    h->diseases[CONDITION].price_factor = 13000;
    int refused_with_small_bonus = 0;
    for (uint32_t seed = 0; seed < 100; ++seed) {
        random_state().main_seed = seed * 31337u;
        const uint16_t big = patient(CONDITION, 0, 0x01); // company 6: 40 %
        EXPECT_EQ(accepts_charge(big), 1) << seed;
        const uint16_t small = patient(CONDITION, 0, 0x02); // company 8: 3 %
        refused_with_small_bonus += accepts_charge(small) == 0;
        delete_thing(big);
        delete_thing(small);
    }
    EXPECT_GT(refused_with_small_bonus, 0);
    EXPECT_LT(refused_with_small_bonus, 100);
}

TEST_F(ChargesTest, ADeferredStepMustBeAcceptedToo)
{
    // The step's own charge is fine; the ward's is far beyond the money.
    h->diseases[DEFERRED].price_factor = 20000;
    for (uint32_t seed = 0; seed < 30; ++seed) {
        random_state().main_seed = seed * 65537u;
        const uint16_t t = patient(CONDITION, 900, 0, DEFERRED);
        EXPECT_EQ(accepts_charge(t), 0) << seed;
        delete_thing(t);
        const uint16_t fine = patient(CONDITION, 900, 0, 0);
        EXPECT_EQ(accepts_charge(fine), 1) << seed;
        delete_thing(fine);
    }
}

// The three draws after seed 99 are read in advance. Each case resets the seed after making the
// patient, so the draw that follows accepts_charge shows how many numbers acceptance used: one per
// charge priced, with no draw for the deferred step once the first is refused.
TEST_F(ChargesTest, EachRoundDrawsOnce)
{
    random_state().main_seed = 99;
    game_random();
    const uint32_t second = game_random();
    const uint32_t third = game_random();
    struct Case {
        int32_t money;
        int deferred;
        int accepted;
        uint32_t next_draw;
    };
    const Case cases[] = {
        {900, 0, 1, second},       // one round
        {900, DEFERRED, 1, third}, // two rounds
        {0, DEFERRED, 0, second},  // refused in the first: no second round
    };
    for (const Case& k : cases) {
        const uint16_t t = patient(CONDITION, k.money, 0, k.deferred);
        random_state().main_seed = 99;
        EXPECT_EQ(accepts_charge(t), k.accepted);
        EXPECT_EQ(game_random(), k.next_draw) << k.money << " " << k.deferred;
        delete_thing(t);
    }
}

} // namespace
