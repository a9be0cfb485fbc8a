// The level's goals: what each criterion measures, the win progress, the
// score's yearly growth, the win and its bonus, the quarterly and the year
// end's checks, and the network criteria.
#include <gtest/gtest.h>

#include <set>

#include "game/core/random.h"
#include "game/core/session.h"
#include "game/sim/census.h"
#include "game/sim/level_tables.h"
#include "game/sim/outcome.h"
#include "game/sim/sim_state.h"
#include "game/sim/sim_topics.h"
#include "tests/world/world_fixture.h"

namespace {

// What the outcome told the rooms above it.
struct Told {
    // The static fields let the captureless hook lambdas record what they were told. -1 means
    // nothing has been told yet.
    static inline int level_end_state = -1;
    static inline int win_waits = 0;
    static inline int exchanges = 0;
    static inline int value = -1;
    static inline int decide = -1;
};

struct Goals : WorldTest {
    Rodadezi* h = nullptr;

    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        // The statics outlive each test, so SetUp puts them back before the hooks run again.
        Told::level_end_state = -1;
        Told::win_waits = 0;
        Told::exchanges = 0;
        Told::value = Told::decide = -1;
        // Each hook only records its arguments or counts its calls; the tests read these back
        // instead of driving the interface.
        interface_hooks().set_level_end_state = [](int s) { Told::level_end_state = s; };
        interface_hooks().enter_win_wait = [] { ++Told::win_waits; };
        interface_hooks().exchange_player_value = [](int value, int decide) {
            ++Told::exchanges;
            Told::value = value;
            Told::decide = decide;
        };
        h = rodadezi_record(0);
        ASSERT_NE(h, nullptr);
        // Level 1, reputation 500 and score 10000 are the baseline that the cases' expected
        // progress and growth are computed from.
        h->level = 1;
        h->reputation = 500;
        h->score = 10000;
        h->score_at_level_start = 10000;
    }
    void TearDown() override
    {
        // go_network marks session players active, so the session is reset before the world
        // fixture tears down.
        session_state_reset();
        WorldTest::TearDown();
    }

    static CriteriaRow& win_row(int i) { return level_tables().win_criteria[i]; }
    static CriteriaRow& lose_row(int i) { return level_tables().lose_criteria[i]; }
    // Fills one criteria row. In the cases, MaxMin 1 means the current value must reach Value and
    // MaxMin 0 means it must stay at or below it. Bound is where progress counts from.
    static void set(CriteriaRow& r, uint16_t code, uint16_t max_min, int32_t value, int32_t bound, uint16_t group)
    {
        r.Criteria = code;
        r.MaxMin = max_min;
        r.Value = value;
        r.Bound = bound;
        r.Group = group;
    }
    // Two active players make the game a network game for the net criteria tests.
    static void go_network()
    {
        player_state().player_count = 2;
        session_state().players[0].active = 1;
        session_state().players[1].active = 1;
    }
};

TEST_F(Goals, EachCriterionMeasuresItsValue)
{
    struct Case {
        const char* what;
        int table;
        uint16_t code;
        uint16_t max_min;
        int32_t value;
        int32_t balance, loan;
        uint16_t patients, deaths, diagnoses;
        int32_t current;
        bool met;
    };
    // Code 5 is deaths per hundred patients and stays 0 up to 10 patients. With 11 deaths in 11
    // patients it is 100, above 50, so the row is not met. Code 3 gives 10 diagnoses in 20
    // patients as 50. The winning balance row counts 60000 minus a 20000 loan as 40000. The losing
    // balance row ignores the loan, and -10000 is met at a bound of -10000 while -9999 is not.
    const Case cases[] = {
        {"10 patients: no death rate yet", LOSING_ROWS, 5, 0, 50, 0, 0, 10, 10, 0, 0, true},
        {"11 patients, 11 deaths: 100 %", LOSING_ROWS, 5, 0, 50, 0, 0, 11, 11, 0, 100, false},
        {"diagnoses per hundred patients", WINNING_ROWS, 3, 1, 50, 0, 0, 20, 0, 10, 50, true},
        {"winning balance row takes off the loan", WINNING_ROWS, 2, 1, 50000, 60000, 20000, 0, 0, 0, 40000, false},
        {"losing balance row tests the balance alone", LOSING_ROWS, 2, 0, -10000, -10000, 50000, 0, 0, 0, -10000, true},
        {"a balance above the losing row", LOSING_ROWS, 2, 0, -10000, -9999, 0, 0, 0, 0, -9999, false},
        {"reputation", WINNING_ROWS, 1, 1, 500, 0, 0, 0, 0, 0, 500, true},
        {"no code is always met", WINNING_ROWS, 0, 1, 1000, 0, 0, 0, 0, 0, 0, true},
        {"code 7 is never met", WINNING_ROWS, 7, 0, 0, 0, 0, 0, 0, 0, 0, false},
        {"code 50 is never met", LOSING_ROWS, 50, 0, 10, 0, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the tables between cases so only row 0 holds a criterion.
        reset_every_sim_topic();
        h->balance = c.balance;
        h->loan = c.loan;
        h->patients = c.patients;
        h->deaths = c.deaths;
        h->diagnoses = c.diagnoses;
        CriteriaRow& r = c.table == WINNING_ROWS ? win_row(0) : lose_row(0);
        set(r, c.code, c.max_min, c.value, 0, 1);
        // evaluate_criteria returns 1 in every case here. evaluate_win_or_lose returns 1 exactly
        // when the row is met.
        EXPECT_EQ(+evaluate_criteria(c.table, 0), 1);
        EXPECT_EQ(+r.current, +c.current);
        EXPECT_EQ(+r.met != 0, +c.met);
        EXPECT_EQ(+evaluate_win_or_lose(c.table, 0), +c.met ? 1 : 0);
    }
}

TEST_F(Goals, ProgressRunsFromTheBoundToTheValue)
{
    struct Case {
        uint16_t code;
        int32_t value, bound;
        uint16_t progress;
    };
    // Progress is 100 x (current - Bound) / (Value - Bound), held between 0 and 200. Reputation
    // 500 toward 400 from 200 gives 300 / 200 = 150. Toward 300 from 280 it gives 220 / 20 = 1100,
    // which is held at 200.
    const Case cases[] = {
        {1, 1000, 0, 50},   // reputation 500 half way
        {1, 700, 300, 50},  // half way from 300
        {1, 500, 500, 0},   // Value equal to its Bound: 0, no division
        {1, 400, 200, 150}, // past the value
        {1, 300, 280, 200}, // held at 200
        {1, 1000, 900, 0},  // below the bound: never negative
        {7, 1000, 0, 0},    // unknown code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " from " << c.bound);
        set(win_row(0), c.code, 1, c.value, c.bound, 1);
        // Running evaluate_criteria on the winning table fills each row's progress.
        evaluate_criteria(WINNING_ROWS, 0);
        EXPECT_EQ(+win_row(0).progress, +c.progress);
    }
}

TEST_F(Goals, WinProgressIsTheBestGroups)
{
    // Group 1 half met (reputation 500 of 1000 and cures 0 of 50), group 2
    // all met.
    set(win_row(0), 1, 1, 1000, 0, 1);
    set(win_row(1), 4, 1, 50, 0, 1);
    set(win_row(2), 1, 1, 400, 0, 2);
    // Group 1 averages 50 and 0 to 25, and group 2 scores 100. The best group's 100 becomes the
    // percent and is stored in the hospital's win_progress. The census keeps the groups' average,
    // (25 + 100) / 2 = 62.
    EXPECT_EQ(win_progress_percent(0), 100);
    EXPECT_EQ(+h->win_progress, 100);
    EXPECT_EQ(+criteria_results().best_group, 2);
    EXPECT_EQ(+census_stats().win_progress_average, (25u + 100u) / 2);

    // Unmet rows score what they reach: at least 1000 from 500 scores 50;
    // at most 10 deaths in a hundred from 20 scores 50; a negative worth
    // scores nothing for a balance row.
    reset_every_sim_topic();
    // Gives 20 deaths in 100 patients, so the at-most-10 row scores 10 / 20 x 100 = 50. The -5
    // balance scores 0, leaving groups 1 and 2 tied at 50.
    h->patients = 100;
    h->deaths = 20;
    h->balance = -5;
    set(win_row(0), 1, 1, 1000, 0, 1);
    set(win_row(1), 5, 0, 10, 0, 2);
    set(win_row(2), 2, 1, 1000, 0, 3);
    EXPECT_EQ(win_progress_percent(0), 50);
    EXPECT_EQ(+criteria_results().best_group, 1) << "the first of the best";

    // A score beyond 100 counts once the level has been won.
    reset_every_sim_topic();
    set(win_row(0), 2, 1, -100, 0, 1);
    // The balance row's worth is -200 with no loan.
    h->balance = -200;
    h->loan = 0;
    EXPECT_EQ(win_progress_percent(0), 0) << "a negative worth scores nothing for a balance row";
    set(win_row(0), 4, 1, -100, 0, 1);
    h->cures = 0;
    EXPECT_EQ(win_progress_percent(0), 100) << "met";
    set(win_row(0), 6, 1, -100, 0, 1);
    h->hospital_value = -300;
    EXPECT_EQ(win_progress_percent(0), 100);
    // The same row now reports 200, because the 100 ceiling applies only while the level is not
    // won.
    level_outcome().won = 1;
    EXPECT_EQ(win_progress_percent(0), 200);

    // No winning rows: no progress.
    reset_every_sim_topic();
    EXPECT_EQ(win_progress_percent(0), 0);
    EXPECT_EQ(+criteria_results().best_group, 0);
}

TEST_F(Goals, CriteriaAverageOfTheLosingRowsWithACode)
{
    // criteria_average returns 0 when no losing row has a code.
    EXPECT_EQ(criteria_average(), 0) << "none";
    set(lose_row(0), 1, 0, 1000, 0, 1); // 50 %
    set(lose_row(3), 1, 0, 500, 0, 1);  // 100 %
    set(lose_row(4), 0, 0, 1000, 0, 1); // no code: not counted
    // Rows with a code average (50 + 100) / 2 = 75, returned scaled by 256.
    EXPECT_EQ(criteria_average(), 75 * 256);
}

TEST_F(Goals, ScoreGrowsByTheFirstRowReachingTheProgress)
{
    struct Case {
        int32_t reputation_target; // one winning row: reputation 500 at least this
        int32_t score, at_start;
        int32_t grown;
    };
    const Case cases[] = {
        {1000, 10000, 10000, 10500},      // 50 %: 5 %
        {10000, 10000, 10000, 10000},     // 5 %: nothing
        {500, 1000, 1000, 1500},          // 100 %, a small score: 50 %
        {500, 2000000, 2000000, 2080000}, // over a million: 4 %
        {500, 10000, 0, 10400},           // above ScoreMaxInc % of the start: rate B
        {500, 199000000, 1, 200000000},   // held at 200,000,000
        {500, 1500000000, 1, 200000000},  // no overflow on the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        set(win_row(0), 1, 1, c.reputation_target, 0, 1);
        // A score far above ScoreMaxInc (300) percent of the level-start score switches to rate B:
        // 10000 against a start of 0 grows 4 % to 10400. 199,000,000 at 4 % would pass 200,000,000
        // and is held there.
        h->score = c.score;
        h->score_at_level_start = c.at_start;
        yearly_growth(0);
        EXPECT_EQ(+h->score, +c.grown);
    }
}

TEST_F(Goals, AQuarterlyCheckWinsWithABonusAndTheWinWait)
{
    set(win_row(0), 1, 1, 400, 0, 1);
    // The set gathers every distinct bonus so the random part's whole range can be checked.
    std::set<int32_t> bonuses;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Sixty seeds, 7919 apart, sample the random draw. level_outcome_reset clears the previous
        // win so each seed can win again.
        random_state().main_seed = seed * 7919;
        level_outcome_reset();
        // check_level_won reads the hospital's stored win_progress, so the percent has to be
        // computed before each check.
        win_progress_percent(0);
        Told::win_waits = 0;
        check_level_won();
        ASSERT_EQ(+level_outcome().outcome, LEVEL_WON);
        EXPECT_EQ(+level_outcome().won, 1);
        EXPECT_EQ(Told::level_end_state, LEVEL_END_WON);
        EXPECT_EQ(Told::win_waits, 1);
        bonuses.insert(+level_outcome().win_bonus);
    }
    // (100 / 2 + 55..59) x 10,000 / 100: never 60.
    EXPECT_EQ(bonuses, (std::set<int32_t>{10500, 10600, 10700, 10800, 10900}));
    // Winning at this display size sets no bonus level.
    EXPECT_EQ(+level_outcome().bonus_level, 0) << "not at 640 x 480";
}

TEST_F(Goals, TheQuarterlyCheckKeepsAwayFromLateLevelsLowProgressAndASkip)
{
    set(win_row(0), 1, 1, 400, 0, 1);
    // Reputation 500 against 400 puts win_progress at 100 before the checks below.
    win_progress_percent(0);

    // Level 12 is left alone by the quarterly check; the year-end test shows it being won there.
    h->level = 12;
    check_level_won();
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED) << "level 12";

    h->level = 1;
    h->win_progress = 99;
    check_level_won();
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED) << "below 100";

    h->win_progress = 100;
    // skip_check makes one call do nothing and is cleared by it, so the next call wins.
    level_outcome().skip_check = 1;
    check_level_won();
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED) << "skipped once";
    EXPECT_EQ(+level_outcome().skip_check, 0);
    EXPECT_EQ(Told::win_waits, 0);
    check_level_won();
    EXPECT_EQ(+level_outcome().outcome, LEVEL_WON);
}

TEST_F(Goals, TheYearEndWinsOrLoses)
{
    set(win_row(0), 1, 1, 1000, 0, 1);
    set(lose_row(0), 2, 0, -10000, 0, 1);
    // A level 12 hospital with reputation 500 of the needed 1000 and a balance of 0 neither wins
    // nor loses.
    h->level = 12;
    h->balance = 0;
    win_progress_percent(0);
    check_level_outcome();
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED) << "neither";
    EXPECT_EQ(Told::level_end_state, -1);

    // A balance of -10000 meets the losing row, so the year end reports a loss.
    h->balance = -10000;
    check_level_outcome();
    EXPECT_EQ(+level_outcome().outcome, LEVEL_LOST);
    EXPECT_EQ(Told::level_end_state, LEVEL_END_LOST);

    // Reaching 1000 reputation and recomputing progress lets the year end report a win even after
    // the earlier loss.
    h->reputation = 1000;
    win_progress_percent(0);
    check_level_outcome();
    EXPECT_EQ(+level_outcome().outcome, LEVEL_WON) << "a level 12 is won at the year end";
    EXPECT_EQ(Told::level_end_state, LEVEL_END_WON);
    EXPECT_EQ(Told::win_waits, 0) << "the level-end sequence goes on";
}

TEST_F(Goals, ANetworkCriterionIsJudgedFromItsDeadline)
{
    go_network();
    // Row 0 becomes due at month 2, so month index 3 picks it. The deadline is 3 + TimeToDo 12 =
    // 15. Row 1 is due at month 40 and is left waiting. Marking row 0 as used keeps it from being
    // picked again.
    NetCriteriaRow& row = level_tables().net_criteria[0];
    row.Criteria = NET_CRITERION_PARCEL;
    row.Month = 2;
    row.TimeToDo = 12;
    level_tables().net_criteria[1].Criteria = 4;
    level_tables().net_criteria[1].Month = 40;
    sim_state().month_index = 3;
    net_criteria_progress(0);
    EXPECT_EQ(+net_criterion().code, NET_CRITERION_PARCEL);
    EXPECT_EQ(+net_criterion().deadline, 15);
    EXPECT_EQ(+row.used, 1);
    EXPECT_EQ(+criteria_results().new_net_criterion, 1);

    // The count grows only for the criterion's own event and player; both calls here miss, so done
    // stays 0.
    count_net_criterion(NET_CRITERION_EMERGENCY, 0);
    EXPECT_EQ(+net_criterion().done, 0) << "another event";
    count_net_criterion(NET_CRITERION_PARCEL, 1);
    EXPECT_EQ(+net_criterion().done, 0) << "another player";

    // One month before the deadline, the exchange hook is told value 0 and decide 0.
    sim_state().month_index = 14;
    check_net_outcome(0);
    EXPECT_EQ(+net_criterion().code, NET_CRITERION_PARCEL) << "still in progress";
    EXPECT_EQ(Told::value, 0);
    EXPECT_EQ(Told::decide, 0);

    // At the deadline, with nothing done, the hook gets value 1 and decide 1. The criterion is
    // cleared because no other row is due yet.
    sim_state().month_index = 15;
    check_net_outcome(0);
    EXPECT_EQ(Told::value, 1) << "no parcel bought: failed";
    EXPECT_EQ(Told::decide, 1);
    EXPECT_EQ(+net_criterion().code, 0) << "the next row is not due before month 40";
    EXPECT_EQ(+sim_state().game_decided, 0);

    // Met winning goals decide the game for everyone; met losing ones make
    // the local player quit.
    set(win_row(0), 1, 1, 400, 0, 1);
    // Met winning rows set game_decided to 2.
    win_progress_percent(0);
    check_net_outcome(0);
    EXPECT_EQ(+sim_state().game_decided, 2);
    // Win progress is zeroed so that the losing row, with reputation 500 at or below 600, is what
    // decides, setting game_decided to 1.
    h->win_progress = 0;
    set(lose_row(0), 1, 0, 600, 0, 1);
    check_net_outcome(0);
    EXPECT_EQ(+sim_state().game_decided, 1);
}

TEST_F(Goals, NetworkCriteriaAgainstTheOtherPlayers)
{
    go_network();
    Rodadezi* other = rodadezi_record(1);
    NetCriteriaRow& row = level_tables().net_criteria[0];
    // Code 8 compares the local reputation, 500 from SetUp, with the other player's.
    row.Criteria = 8; // reputation below every other player's
    sim_state().month_index = 0;
    net_criteria_progress(0);
    // Against the other player's 600 the hook is told 1.
    other->reputation = 600;
    check_net_outcome(0);
    EXPECT_EQ(Told::value, 1);
    // Row 1 also has code 8, so the next progress call picks it now that row 0 is marked used.
    level_tables().net_criteria[1].Criteria = 8;
    net_criteria_progress(0);
    other->reputation = 500;
    check_net_outcome(0);
    EXPECT_EQ(Told::value, 0) << "level with the other";
}

} // namespace
