/*
 * Tests the monthly arrival rate built from the level's popn rows, and the timing of regular
 * arrivals against the resulting interval. They also cover how a hospital is picked for an
 * arrival, by round robin or by weights, and the value-for-money clamp. Further tests check the
 * fields of each created patient, the records held in reserve, the choice of disease and emergency
 * patients brought by a landed helicopter. The fixture makes player 0 the local player and players
 * 1 to 3 computer players. It opens every hospital on level 1 and resets the level tables before
 * and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/arrivals.h"
#include "game/sim/level_tables.h"
#include "game/sim/patient_tables.h"
#include "game/sim/patients.h"
#include "game/sim/sim_state.h"
#include "game/sim/sim_topics.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "tests/world/world_fixture.h"

namespace {

struct ArrivalsTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        level_tables_reset();
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            Rodadezi& h = *rodadezi_record(p);
            // Player type 1 is the local hospital and type 2 a computer one. The arrival tests
            // rely on this when they count patients on the map.
            h.player_type = p == 0 ? 1 : 2;
            h.open = 1;
            h.level = 1;
        }
    }
    void TearDown() override
    {
        // The level tables are reset again on teardown, so rows set by one test do not carry into
        // the next.
        level_tables_reset();
        WorldTest::TearDown();
    }
    static void set_month(int m) { sim_state().month_index = static_cast<uint16_t>(m); }
    static int patients_on_map()
    {
        int n = 0;
        // Index 0 is skipped, and any thing of kind THING_PATIENT counts.
        for (int i = 1; i < MAX_THINGS; ++i)
            n += thing_record(i)->kind == THING_PATIENT;
        return n;
    }
};

TEST_F(ArrivalsTest, RateGrowsByTheChangeEveryMonthUntilAnotherRowSetsIt)
{
    // Each popn row holds a start month and a monthly change. From month 0 the rate grows by 2,
    // and from month 5 by -1.
    level_tables().popn[0] = {0, 2};
    level_tables().popn[1] = {5, -1};
    const struct {
        int month;
        int rate;
    } steps[] = {{0, 2}, {1, 4}, {2, 6}, {3, 8}, {4, 10}, {5, 9}, {6, 8}};
    for (const auto& s : steps) {
        set_month(s.month);
        update_arrival_rate();
        EXPECT_EQ(+arrival_state().rate, s.rate) << "month " << s.month;
        EXPECT_EQ(+arrival_state().interval, 1500 / s.rate) << "month " << s.month;
    }
}

TEST_F(ArrivalsTest, RateOfZeroOrAbove1500GivesNoInterval)
{
    const struct {
        int change;
        int interval;
    } cases[] = {{0, 0}, {1500, 1}, {1501, 0}, {-1, 0}, {750, 2}};
    for (const auto& c : cases) {
        arrival_state_reset();
        level_tables().popn[0] = {0, static_cast<int16_t>(c.change)};
        update_arrival_rate();
        EXPECT_EQ(+arrival_state().interval, c.interval) << "change " << c.change;
    }
}

TEST_F(ArrivalsTest, OneRegularArrivalPerIntervalAtTheHalfDayInItsFirst25Ticks)
{
    level_tables().popn[0] = {0, 10}; // interval 150
    level_tables().non_visual_sums[NON_VISUAL_DISEASES - 1] = 1;
    for (int i = 0; i < NON_VISUAL_DISEASES; ++i)
        level_tables().non_visual_sums[i] = 1;
    level_tables().gbv.AllocDelay = 12; // round robin over the four hospitals
    update_arrival_rate();
    std::vector<uint32_t> arrival_ticks;
    // Ticks step by 25 over ten intervals of 150, and the arrived counter shows which ticks
    // produced a patient.
    for (uint32_t tick = 25; tick <= 1500; tick += 25) {
        game_clock().tick = tick;
        const uint16_t before = arrival_state().arrived;
        update_patient_arrivals();
        if (arrival_state().arrived != before)
            arrival_ticks.push_back(tick);
    }
    ASSERT_EQ(arrival_ticks.size(), 10u);
    for (size_t i = 0; i < arrival_ticks.size(); ++i)
        EXPECT_EQ(arrival_ticks[i] / 150, i + 1) << "one arrival in each interval";
    // Hospitals 1 to 3 are the computer's: only hospital 0's patients stay.
    EXPECT_EQ(patients_on_map(), 3);
    // Ten arrivals shared in turn over four hospitals give 3, 3, 2, 2. Hospital 1 counts its 3
    // patients even though none of them is put on the map.
    EXPECT_EQ(+rodadezi_record(0)->patients, 3);
    EXPECT_EQ(+rodadezi_record(1)->patients, 3);
    EXPECT_EQ(+rodadezi_record(3)->arrivals_this_month, 2);
}

TEST_F(ArrivalsTest, NobodyArrivesOnARatLevelOrWithoutAnInterval)
{
    // A change of 1501 makes the interval 0, so the loop below must neither add patients nor draw
    // a random number.
    level_tables().popn[0] = {0, 1501};
    update_arrival_rate();
    const uint32_t seed = random_state().main_seed;
    for (uint32_t tick = 0; tick < 3000; tick += 25) {
        game_clock().tick = tick;
        update_patient_arrivals();
    }
    EXPECT_EQ(+arrival_state().arrived, 0);
    EXPECT_EQ(+random_state().main_seed, seed) << "nothing drawn";
    level_tables().popn[0] = {0, 10};
    arrival_state_reset();
    update_arrival_rate();
    // The rat hunt stops arrivals even at tick 0, when the interval is valid.
    sim_state().rat_hunt = 1;
    game_clock().tick = 0;
    update_patient_arrivals();
    EXPECT_EQ(+arrival_state().arrived, 0);
}

TEST_F(ArrivalsTest, RoundRobinWhileAllocDelayLastsAndAClosedHospitalLosesItsTurn)
{
    level_tables().gbv.AllocDelay = 3;
    rodadezi_record(2)->open = 0;
    set_month(2);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(choose_arrival_rodadezi(16));
    // Hospital 2 is closed, so its turn yields NO_HOSPITAL and the turn moves on to 3 rather than
    // being retried.
    EXPECT_EQ(got, (std::vector<int>{0, 1, NO_HOSPITAL, 3, 0, 1}));
    // From month 3 the weights decide; with no reputation anywhere the
    // chance draw picks.
    set_month(3);
    // AllocRand 1 makes game_random() % 1 always 0, so each call takes the chance draw.
    level_tables().gbv.AllocRand = 1;
    rodadezi_record(2)->open = 1;
    const int p = choose_arrival_rodadezi(16);
    EXPECT_TRUE(p >= 0 && p < MAX_PLAYERS);
}

TEST_F(ArrivalsTest, ValueForMoneyIsHeldWithin50And150AndACharge0NeverDivides)
{
    const struct {
        int32_t value, charge;
        int vfm;
    } cases[] = {{100, 200, 50}, {100, 100, 100}, {100, 0, 150}, {0, 0, 150},
                 {100, 50, 150}, {100, 80, 125},  {0, 100, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(value_for_money(c.value, c.charge), c.vfm) << c.value << " / " << c.charge;
}

TEST_F(ArrivalsTest, TheWeightsSortedAscendingPickByReputationAndValueForMoney)
{
    // Only hospital 2 has a reputation for the condition: every weighted
    // choice is hospital 2.
    LevelTables& l = level_tables();
    l.gbv.AllocDelay = 0;
    l.gbv.AllocRand = 50;
    l.gbv.AllocIndRep = 1;
    rodadezi_record(2)->diseases[16].reputation = 500;
    int weighted = 0;
    for (int i = 0; i < 200; ++i) {
        // The seed is saved, one draw is taken and the seed is restored. This predicts whether the
        // call below will take the 1-in-50 chance path without changing what that call draws.
        const uint32_t seed = random_state().main_seed;
        const bool chance = game_random() % 50 == 0;
        random_state().main_seed = seed;
        const int p = choose_arrival_rodadezi(16);
        if (!chance) {
            EXPECT_EQ(p, 2);
            ++weighted;
        }
    }
    // About 49 of every 50 picks are weighted, so fewer than 150 of 200 would mean the weights
    // were not used.
    EXPECT_GT(weighted, 150);
}

TEST_F(ArrivalsTest, ComputerPlayersPatientNeverAppearsOnTheMap)
{
    const uint16_t patient = create_patient(0, 16, 1);
    ASSERT_NE(patient, 0);
    // Neither the thing's cell link nor cell 0's list holds the new patient.
    EXPECT_EQ(+thing_record(patient)->prev_in_cell, 0);
    EXPECT_NE(+map_cell(0)->first_thing, patient);
}

// Holds the randomly drawn fields of one patient, so two runs can be compared whole with the
// defaulted ==.
struct CreatedPatient {
    int32_t money;
    int16_t health;
    uint8_t insurer;
    uint16_t difficulty;
    int8_t contagion;
    uint8_t sub_kind;
    bool operator==(const CreatedPatient&) const = default;
};

TEST_F(ArrivalsTest, ThousandPatientsFromAPinnedSeedKeepEveryRuleAndRepeat)
{
    LevelTables& l = level_tables();
    l.towns[1].insured_one_in = 4;
    l.gbv.BowelFull = 90;
    l.gbv.HowContagious = 3;
    l.gbv.ReduceContRate = 100;
    for (int c = 2; c < 36; ++c) {
        l.expertise[c].MaxDiagDiff = static_cast<uint16_t>(c * 10);
        l.expertise[c].ContRate = 3;
    }
    l.expertise[20].critical = 1;
    auto make = [&](std::vector<CreatedPatient>& out, int& insured) {
        // Both runs start from seed 1234, so they must draw the same numbers.
        random_state().main_seed = 1234;
        insured = 0;
        for (int i = 0; i < 1000; ++i) {
            // Conditions cycle through 2 to 35, and every seventh patient is created while a
            // cover-up is running.
            const int condition = 2 + i % 34;
            rodadezi_record(0)->coverup_running = i % 7 == 0;
            const uint16_t index = create_patient(static_cast<uint16_t>(cell_index(10, 10)), condition, 0);
            ASSERT_NE(index, 0);
            const Thing& t = *thing_record(index);
            const PatientFields& f = t.patient;
            EXPECT_EQ(+t.kind, THING_PATIENT);
            EXPECT_TRUE(f.money >= 5000 && f.money <= 99999) << f.money;
            EXPECT_TRUE(f.health >= 200 && f.health <= 1000) << f.health;
            for (int8_t h : f.health_history)
                EXPECT_EQ(h, f.health / 10);
            EXPECT_EQ(+f.step, 1);
            EXPECT_EQ(+f.known_disease, 1);
            EXPECT_EQ(+f.disease, condition);
            EXPECT_TRUE(f.diagnosis_difficulty >= 1 && f.diagnosis_difficulty <= condition * 10);
            EXPECT_TRUE(f.insurer_mask == 0 || f.insurer_mask == 1 || f.insurer_mask == 2 || f.insurer_mask == 4);
            insured += f.insurer_mask != 0;
            // The bowel starts at half of BowelFull, 45, and only for condition 29.
            EXPECT_EQ(+f.bowel, condition == 29 ? 45 : 0);
            // Condition 20 is marked critical above. Critical patients, and patients created
            // during a cover-up, never start contagious.
            if (condition == 20 || rodadezi_record(0)->coverup_running) {
                EXPECT_EQ(+f.contagion, 0) << "condition " << condition;
            }
            EXPECT_TRUE(f.contagion >= 0 && f.contagion <= 3);
            EXPECT_EQ(+t.happiness, 100);
            EXPECT_EQ(+t.warmth, 50);
            EXPECT_EQ(+f.refreshment, 100);
            EXPECT_EQ(+t.speed, 32);
            EXPECT_LT(+t.sub_kind, PERSON_MODELS);
            out.push_back({f.money, f.health, f.insurer_mask, f.diagnosis_difficulty, f.contagion, t.sub_kind});
            // Each record is freed again, so the thousand creations never run out of records.
            delete_thing(index);
        }
    };
    std::vector<CreatedPatient> first, second;
    int insured_first = 0, insured_second = 0;
    make(first, insured_first);
    const uint32_t end_seed = random_state().main_seed;
    make(second, insured_second);
    // The second run ending on the same seed shows that it drew exactly as many numbers as the
    // first.
    EXPECT_EQ(+random_state().main_seed, end_seed);
    EXPECT_TRUE(first == second);
    // Town 1 insures one patient in four, so about 250 of the thousand are insured.
    EXPECT_GT(insured_first, 150) << "about one in four";
    EXPECT_LT(insured_first, 350);
}

TEST_F(ArrivalsTest, NoRecordIsTakenFromTheFiftyKeptFree)
{
    int made = 0;
    while (create_patient(0, 16, 1) != 0)
        ++made;
    // Creation stops with RESERVE_PATIENT records still free, besides index 0.
    EXPECT_EQ(made, MAX_THINGS - 1 - RESERVE_PATIENT);
}

TEST_F(ArrivalsTest, DiseaseChoiceFollowsTheRunningSumsAndTheVisualMonths)
{
    LevelTables& l = level_tables();
    l.towns[1].IllRate = 1; // every patient wants a visual condition
    // All visual sums are zeroed first, and then from index 3 upward they hold 5. As running sums,
    // only index 3 adds weight, and index 3 is condition 5.
    for (int i = 0; i < VISUAL_DISEASES; ++i)
        l.visual_sums[i] = 0;
    l.visual_sums[3] = 5; // only condition 5 has weight
    for (int i = 3; i < VISUAL_DISEASES; ++i)
        l.visual_sums[i] = 5;
    for (int i = 0; i < NON_VISUAL_DISEASES; ++i)
        l.non_visual_sums[i] = static_cast<uint16_t>(i >= 7 ? 1 : 0); // only condition 23
    // Condition 5 may arrive only from month 4.
    l.visuals_available[3] = 4;
    set_month(3);
    EXPECT_EQ(choose_arrival_disease(), 23) << "condition 5 may not come yet";
    set_month(4);
    EXPECT_EQ(choose_arrival_disease(), 5);
    l.gbv.HoldVisualPeepCount = 10;
    EXPECT_EQ(choose_arrival_disease(), 23) << "too few arrivals for a visual condition";
    for (uint16_t& s : l.non_visual_sums)
        s = 0;
    // When every non-visual sum is 0, no disease is chosen and the result is 0.
    EXPECT_EQ(choose_arrival_disease(), 0) << "no weights";
}

TEST_F(ArrivalsTest, ALandedHelicopterBringsOneEmergencyPatientPerHalfDay)
{
    Rodadezi& h = *rodadezi_record(0);
    const uint16_t heli = put_thing(THING_HELICOPTER, 40, 40);
    h.emergency_helicopter = heli;
    h.helicopter_landed = 1;
    h.emergency_to_bring = 3;
    h.emergency_condition = 18;
    h.helipad_cell = static_cast<uint16_t>(cell_index(40, 41));
    // Each update brings one patient until emergency_to_bring is used up. The fourth update adds
    // none.
    for (int step = 1; step <= 4; ++step) {
        update_patient_arrivals();
        EXPECT_EQ(patients_on_map(), step < 4 ? step : 3) << step;
    }
    EXPECT_EQ(+h.patients, 3);
    EXPECT_EQ(+h.arrivals_this_month, 3);
    EXPECT_EQ(+h.helicopter_landed, 0);
    // State 6 is the helicopter's state after its last patient has been set down.
    EXPECT_EQ(+thing_record(heli)->state, 6) << "the helicopter leaves";
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing& t = *thing_record(i);
        if (t.kind != THING_PATIENT)
            continue;
        EXPECT_EQ(+t.state, PATIENT_CHOOSE_ROOM);
        EXPECT_TRUE(t.patient.care_flags & CARE_EMERGENCY);
        EXPECT_EQ(+t.patient.known_disease, 18) << "the charge is accepted";
        // Every emergency patient is placed on the helipad cell, not on the helicopter's own cell.
        EXPECT_EQ(thing_cell(t), cell_index(40, 41));
    }
    EXPECT_EQ(+arrival_state().arrived, 0) << "emergencies are not regular arrivals";
}

} // namespace
