/*
 * Checks how per-hospital and per-condition reputation sums and counts become a reputation from 0
 * to 1000, and how each event type moves them. It also checks how events on a condition move the
 * overall values and the condition's charge. The fixture fills four player records with types 1,
 * 2, 0 and 1, and gives the overall index 0 and every condition the starting sum and count, full
 * price factors and starting charges, recomputing through at(). A computer player's events go to
 * monthly buckets instead of its record, and empty records are left as they are. Conditions,
 * players or months out of range change nothing.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/players.h"
#include "game/sim/charges.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/level_tables.h"
#include "game/sim/reputation.h"
#include "game/sim/sim_topics.h"
#include "tests/world/world_fixture.h"

namespace {

// A condition index used to check a condition's values next to the overall ones.
constexpr int REPUTATION_CONDITION = 11;

// Player 0 human, player 1 a computer, player 2 empty; every sum and count
// at 20.
struct ReputationTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        // Indexed by player: 1 is human, 2 computer and 0 empty.
        const uint8_t types[MAX_PLAYERS] = {1, 2, 0, 1};
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            Rodadezi* h = rodadezi_record(p);
            ASSERT_NE(h, nullptr);
            h->player_type = types[p];
            at(p, 0, REPUTATION_START_SUM, REPUTATION_START_COUNT);
            for (int d = 1; d < DISEASE_COUNT; ++d) {
                at(p, d, REPUTATION_START_SUM, REPUTATION_START_COUNT);
                h->diseases[d].price_factor = FULL_PRICE;
                h->diseases[d].charge = level_tables().expertise[d].StartPrice; // its value at 500
            }
        }
    }
    // Sets the sum and count of index 0 (overall) or a condition.
    static void at(int p, int index, int32_t sum, int32_t count)
    {
        Rodadezi* h = rodadezi_record(p);
        if (index == 0) {
            h->reputation_sum = sum;
            h->reputation_count = count;
        } else {
            h->diseases[index].reputation_sum = sum;
            h->diseases[index].reputation_count = count;
        }
        // Recomputing right after setting keeps the stored reputation in step with the sum and
        // count, which tests read without another call.
        recompute_reputation(index, p);
    }
    static Rodadezi& hospital(int p) { return *rodadezi_record(p); }
};

TEST_F(ReputationTest, ReputationIsTheSumPerCountWithinItsRange)
{
    struct Case {
        int32_t sum, count, reputation;
    };
    // Reputation is sum * 500 / count, clamped to 0 to 1000: 21/20 gives 525 and 20/21 gives 476.
    // A count of 0 or below gives 500, and 2000000000 over 1 gives 1000.
    const Case cases[] = {{20, 20, 500},   {21, 20, 525}, {20, 21, 476}, {0, 20, 0},           {-50, 20, 0},
                          {100, 20, 1000}, {5, 0, 500},   {5, -3, 500},  {2000000000, 1, 1000}};
    for (const Case& k : cases) {
        at(0, 0, k.sum, k.count);
        EXPECT_EQ(val(hospital(0).reputation), k.reputation) << k.sum << "/" << k.count;
        at(0, REPUTATION_CONDITION, k.sum, k.count);
        EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION].reputation), k.reputation) << k.sum << "/" << k.count;
    }
}

TEST_F(ReputationTest, EventsMoveTheOverallSumByStepsAndPercentages)
{
    struct Case {
        int type;
        int32_t count; // the overall count before
        int32_t amount;
        int32_t sum_change;
        int32_t count_change;
    };
    // Percentage events take a truncated share of the count before the event. Bad diagnosis takes
    // 5 % (40 gives 2, 19 gives 0), inspection 10 % (55 gives 5), and emergency lost 4 % times the
    // amount (100 and 3 give 12). Types 1, 2, 4, 7, 8, 10, 26 and 1000 change nothing.
    const Case cases[] = {
        {REPUTATION_CURE, 20, 0, 1, 0},
        {1, 20, 0, 0, 0},
        {2, 20, 0, 0, 0},
        {4, 20, 0, 0, 0},
        {7, 20, 0, 0, 0},
        {8, 20, 0, 0, 0},
        {10, 20, 0, 0, 0},
        {REPUTATION_DEATH, 20, 0, -1, 0},
        {REPUTATION_BAD_DIAGNOSIS, 19, 0, 0, 0}, // 5 % of 19 is 0
        {REPUTATION_BAD_DIAGNOSIS, 40, 0, -2, 0},
        {REPUTATION_COMPUTER_DIAGNOSIS, 20, 0, 1, 0},
        {REPUTATION_RESEARCH_FIRST, 100, 0, 5, 0},
        {REPUTATION_EXPLOSION, 100, 0, -10, 0},
        {REPUTATION_EMERGENCY_WON, 100, 0, 2, 0},
        {REPUTATION_EMERGENCY_LOST, 100, 3, -12, 0},
        {REPUTATION_EMERGENCY_LOST, 20, 3, 0, 0}, // 4 % of 20 is 0, times 3
        {REPUTATION_EPIDEMIC_DECLARED, 100, 0, -2, 0},
        {REPUTATION_INSPECTION, 55, 0, -5, 0},
        {REPUTATION_VISITOR_GOOD, 100, 0, 4, 0},
        {REPUTATION_VISITOR_FAIR, 100, 0, 2, 0},
        {REPUTATION_VISITOR_BAD, 100, 0, -4, 0},
        {REPUTATION_AUTOPSY_FOUND_OUT, 100, 0, -20, 0},
        {REPUTATION_UNSENT_20, 20, 0, -1, 0},
        {REPUTATION_FIRST_DIAGNOSIS, 20, 0, 1, 0},
        {REPUTATION_PATIENT_COUNTED, 20, 0, 0, 1},
        {REPUTATION_TROPHY, 200, 15, 30, 0},
        {REPUTATION_AWARD, 200, -10, -20, 0},
        {REPUTATION_UNSENT_25, 20, 0, -1, 0},
        {26, 100, 0, 0, 0},
        {1000, 100, 0, 0, 0},
    };
    for (const Case& k : cases) {
        // Each case starts from sum 20 and its own count.
        at(0, 0, 20, k.count);
        apply_reputation_event(0, k.type, 0, 0, k.amount);
        EXPECT_EQ(val(hospital(0).reputation_sum), 20 + k.sum_change) << "type " << k.type;
        EXPECT_EQ(val(hospital(0).reputation_count), k.count + k.count_change) << "type " << k.type;
    }
}

TEST_F(ReputationTest, ACureRaisesTheConditionAndThenTheOverallReputation)
{
    // A cure on a condition adds one to both its sum and the overall sum, and 21/20 gives 525 for
    // each.
    apply_reputation_event(REPUTATION_CONDITION, REPUTATION_CURE, 0, 0, 0);
    EXPECT_EQ(val(hospital(0).reputation), 525);
    EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION].reputation), 525);
    EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION].reputation_sum), 21);

    apply_reputation_event(0, REPUTATION_PATIENT_COUNTED, 0, 0, 0);
    // Counting on a condition also counts overall. The overall count goes from 20 to 22 over the
    // two calls, and the condition's goes to 21, with a reputation of 476.
    apply_reputation_event(REPUTATION_CONDITION + 1, REPUTATION_PATIENT_COUNTED, 0, 0, 0);
    EXPECT_EQ(val(hospital(0).reputation_count), 22);
    EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION + 1].reputation), 476);
}

TEST_F(ReputationTest, PatientCountedLowersTheReputation)
{
    apply_reputation_event(0, REPUTATION_PATIENT_COUNTED, 0, 0, 0);
    EXPECT_EQ(val(hospital(0).reputation_count), 21);
    // 20 * 500 / 21 = 476.
    EXPECT_EQ(val(hospital(0).reputation), 476);
}

TEST_F(ReputationTest, ResearchOnAConditionTakesItsOwnCount)
{
    at(0, 0, 20, 20);           // 5 % of the overall count: 1
    at(0, REPUTATION_CONDITION, 100, 100); // 5 % of the condition's: 5
    // Research adds 5 % of the condition's count (100 gives 5) both to the condition's sum and to
    // the overall sum, which goes from 20 to 25.
    apply_reputation_event(REPUTATION_CONDITION, REPUTATION_RESEARCH_FIRST, 0, 0, 0);
    EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION].reputation_sum), 105);
    EXPECT_EQ(val(hospital(0).reputation_sum), 25);
    // Other percentages on a condition are of the overall count.
    apply_reputation_event(REPUTATION_CONDITION, REPUTATION_EXPLOSION, 0, 0, 0);
    EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION].reputation_sum), 103);
}

TEST_F(ReputationTest, ReputationStaysWithinItsRangeHoweverFarTheSumRuns)
{
    // Each autopsy event takes 20 % of the count and drives the sums below zero, while reputation
    // stops at 0.
    for (int i = 0; i < 300; ++i)
        apply_reputation_event(REPUTATION_CONDITION, REPUTATION_AUTOPSY_FOUND_OUT, 0, 0, 0);
    EXPECT_EQ(val(hospital(0).reputation), 0);
    EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION].reputation), 0);
    EXPECT_LT(val(hospital(0).reputation_sum), 0);
    at(0, 0, 20, 20);
    at(0, REPUTATION_CONDITION, 20, 20);
    for (int i = 0; i < 300; ++i)
        apply_reputation_event(REPUTATION_CONDITION, REPUTATION_TROPHY, 0, 0, 100);
    EXPECT_EQ(val(hospital(0).reputation), 1000);
    EXPECT_EQ(val(hospital(0).diseases[REPUTATION_CONDITION].reputation), 1000);
}

TEST_F(ReputationTest, AComputerPlayersEventsGoIntoItsBucket)
{
    // A full copy of player 1's record, for a byte-for-byte comparison.
    const Rodadezi before = hospital(1);
    // The third argument picks the month bucket and the fourth the player.
    apply_reputation_event(REPUTATION_CONDITION, REPUTATION_CURE, 4, 1, 0);
    apply_reputation_event(REPUTATION_CONDITION, REPUTATION_PATIENT_COUNTED, 4, 1, 0);
    apply_reputation_event(0, REPUTATION_DEATH, 7, 1, 0);
    apply_reputation_event(0, REPUTATION_INSPECTION, 7, 1, 0); // 10 % of its overall count 20
    // Its record is untouched: its reputations, and so its charges, stay.
    EXPECT_EQ(std::memcmp(&before, &hospital(1), sizeof before), 0);
    const ComputerBucket* april = computer_bucket(1, 4);
    const ComputerBucket* july = computer_bucket(1, 7);
    ASSERT_NE(april, nullptr);
    ASSERT_NE(july, nullptr);
    EXPECT_EQ(+april->reputation_sum, 1);
    EXPECT_EQ(+april->reputation_count, 1);
    EXPECT_EQ(+april->disease_sum[REPUTATION_CONDITION], 1);
    EXPECT_EQ(+april->disease_count[REPUTATION_CONDITION], 1);
    // July: -1 for the death and -2 for the inspection. Overall-only events leave the condition's
    // bucket entries at 0.
    EXPECT_EQ(+july->reputation_sum, -3);
    EXPECT_EQ(+july->reputation_count, 0);
    EXPECT_EQ(+july->disease_sum[REPUTATION_CONDITION], 0);
    // Nobody else's buckets moved.
    for (int p : {0, 2, 3})
        for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m)
            EXPECT_EQ(+computer_bucket(p, m)->reputation_sum, 0) << p << " " << m;
    // A month past the buckets goes nowhere.
    apply_reputation_event(0, REPUTATION_CURE, 12, 1, 0);
    EXPECT_EQ(+computer_bucket(1, 11)->reputation_sum, 0);
    EXPECT_EQ(computer_bucket(1, 12), nullptr);
}

TEST_F(ReputationTest, AnEmptyRecordIsLeftAlone)
{
    // Player 2 has type 0. Its events touch neither its record nor its buckets.
    const Rodadezi before = hospital(2);
    apply_reputation_event(REPUTATION_CONDITION, REPUTATION_CURE, 0, 2, 0);
    apply_reputation_event(0, REPUTATION_PATIENT_COUNTED, 0, 2, 0);
    EXPECT_EQ(std::memcmp(&before, &hospital(2), sizeof before), 0);
    for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m)
        EXPECT_EQ(+computer_bucket(2, m)->reputation_sum, 0);
}

TEST_F(ReputationTest, AnEventOnAConditionRecomputesItsCharge)
{
    Rodadezi& h = hospital(0);
    h.diseases[REPUTATION_CONDITION].charge = 900;
    // 525 of 500: the value, and with it the charge, rises by 5 %.
    EXPECT_EQ(apply_reputation_event(REPUTATION_CONDITION, REPUTATION_CURE, 0, 0, 0), 945);
    EXPECT_EQ(val(h.diseases[REPUTATION_CONDITION].charge), 945);
    // Overall only: no charge follows.
    h.diseases[1].charge = 1;
    // An event on index 0 returns 0 and leaves the condition charges, here diseases[1], untouched.
    EXPECT_EQ(apply_reputation_event(0, REPUTATION_CURE, 0, 0, 0), 0);
    EXPECT_EQ(val(h.diseases[1].charge), 1);
    // A condition past the table changes nothing.
    const int32_t sum = h.reputation_sum;
    // Index DISEASE_COUNT and player MAX_PLAYERS are each one past the end. Both calls return 0,
    // and the overall sum is unchanged.
    EXPECT_EQ(apply_reputation_event(DISEASE_COUNT, REPUTATION_CURE, 0, 0, 0), 0);
    EXPECT_EQ(val(h.reputation_sum), sum);
    EXPECT_EQ(apply_reputation_event(0, REPUTATION_CURE, 0, MAX_PLAYERS, 0), 0);
}

} // namespace
