/*
 * Tests how yearly trophies, awards and poor marks are chosen and paid. This includes the
 * comparison of one field across all four hospital records, which gives a double or triple bonus
 * to a clear best and a double penalty to the worst. Further tests check reputation prizes that
 * fall back to money, the patient counts needed before trophies or awards are given, the range of
 * trophy texts and the reputation, death and rat trophies. Also covered are the sorted league
 * tables and the clearing of the year's statistics. The fixture gives every record the starting
 * reputation, puts player 1 under computer control and zeroes the award values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/core/players.h"
#include "game/sim/awards.h"
#include "game/sim/level_tables.h"
#include "game/sim/reputation.h"
#include "tests/sim/hospital_fixture.h"

namespace {

// These are graph series indices, used with c->graphs[s][0][month].
constexpr int SERIES_PATIENTS = 4;
constexpr int SERIES_REPUTATION = 7;

// The local hospital (player 0) on level 2 with the yearly values a test
// sets; player 1 a computer player, players 2 and 3 empty.
struct AwardsTest : HospitalTest {
    void SetUp() override
    {
        HospitalTest::SetUp();
        rodadezi_record(1)->player_type = 2;
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            Rodadezi* r = rodadezi_record(p);
            r->reputation_sum = REPUTATION_START_SUM;
            r->reputation_count = REPUTATION_START_COUNT;
            // The reputation is recomputed after the sums are set, so each record starts with a
            // consistent reputation.
            recompute_reputation(0, p);
        }
        h->level = 2;
        // Patients who were not all cured: no cures trophy.
        h->patients = 5;
        level_tables().awards_trophies = AwardValues{};
    }
    // Every month of a graph series of the local books.
    void series(int s, int32_t value)
    {
        // All twelve months of series s get the same value, so tests can then change a single
        // month.
        for (int m = 0; m < 12; ++m)
            c->graphs[s][0][m] = value;
    }
    static const AwardRows& rows() { return award_rows(); }
    static bool has_trophy(int kind)
    {
        for (int i = 0; i < award_rows().trophy_count; ++i)
            if (award_rows().trophies[i].kind == kind)
                return true;
        return false;
    }
    static bool has_award(int kind)
    {
        for (int i = 0; i < award_rows().award_count; ++i)
            if (award_rows().awards[i].kind == kind)
                return true;
        return false;
    }
    int32_t balance() const { return h->balance; }
};

TEST_F(AwardsTest, ComparingWithTheOthersGivesTheBonusTwiceOrThriceAndThePenaltyTwiceForTheWorst)
{
    struct Case {
        const char* what;
        int32_t mine, others[3];
        uint8_t sign, variant;
        int32_t amount;
    };
    // Award above 100, poor mark below 50; bonus 1000, penalty -400. The
    // others are the computer player and the two empty records, which take
    // part in a single-player game.
    const Case cases[] = {
        {"not the best", 200, {300, 0, 0}, AWARD_GIVEN, 0, 1000},
        {"best, more than all others together", 200, {150, 40, 0}, AWARD_GIVEN, 2, 3000},
        {"best, not more than the others together", 200, {150, 60, 0}, AWARD_GIVEN, 1, 2000},
        {"best and equal to a rival", 200, {200, 0, 0}, AWARD_GIVEN, 1, 2000},
        {"every other above", 200, {201, 300, 400}, AWARD_GIVEN, 0, 1000},
        {"between the thresholds", 80, {10, 0, 0}, 0, 0, 0},
        {"poor, not the worst", 40, {30, 90, 90}, POOR_MARK, 0, -400},
        {"poor and the worst", 40, {50, 60, 41}, POOR_MARK, 1, -800},
    };
    // The rows are cleared for each case, so award_count shows only this case's result.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        award_rows_reset();
        h->hospital_value = k.mine;
        for (int p = 1; p < MAX_PLAYERS; ++p)
            rodadezi_record(p)->hospital_value = k.others[p - 1];
        const int32_t before = balance();
        // The field is read at its offset with width 4, with higher values counted as better. The
        // kind is 6, the award threshold 100 and the poor threshold 50, with a bonus of 1000 and a
        // penalty of -400 paid in money.
        compare_players_for_award(offsetof(Rodadezi, hospital_value), 4, true, 6, 100, 50, PAID_IN_MONEY, 1000, -400);
        if (k.sign == 0) {
            EXPECT_EQ(rows().award_count, 0);
            continue;
        }
        ASSERT_EQ(rows().award_count, 1);
        const AwardRow r = rows().awards[0];
        EXPECT_EQ(r.sign, k.sign);
        EXPECT_EQ(r.kind, 6);
        // The text is kind × 3 + 1 + variant, so kind 6 uses texts 19 to 21.
        EXPECT_EQ(r.text, 6 * 3 + 1 + k.variant);
        EXPECT_EQ(+r.amount, k.amount);
        EXPECT_EQ(r.money, PRIZE_MONEY);
        EXPECT_EQ(balance() - before, k.amount);
    }
}

TEST_F(AwardsTest, AReputationPrizeThatCannotMoveTheReputationPaysMoneyInstead)
{
    // The sums are set so that the reputation comes out at 1000, as the assert below checks.
    h->reputation_sum = 1000000;
    h->reputation_count = 100;
    recompute_reputation(0, 0);
    ASSERT_EQ(+h->reputation, 1000);
    const int32_t before = balance();
    // The reputation is already at 1000 and cannot rise, so the prize is paid as AWARD_FALLBACK
    // money.
    record_award(5, AWARD_GIVEN, 0, 20, PAID_IN_REPUTATION);
    EXPECT_EQ(balance() - before, AWARD_FALLBACK);
    EXPECT_EQ(rows().awards[0].money, PRIZE_MONEY);
    EXPECT_EQ(+rows().awards[0].amount, AWARD_FALLBACK);
    record_trophy(2, 10, PAID_IN_REPUTATION);
    EXPECT_EQ(balance() - before, AWARD_FALLBACK + TROPHY_FALLBACK);
    EXPECT_EQ(+rows().trophies[0].amount, TROPHY_FALLBACK);

    // Where the reputation can move, the row shows its change.
    h->reputation_sum = 20;
    h->reputation_count = 20;
    recompute_reputation(0, 0);
    record_award(5, POOR_MARK, 0, -50, PAID_IN_REPUTATION);
    EXPECT_EQ(rows().awards[1].money, PRIZE_REPUTATION);
    EXPECT_LT(+rows().awards[1].amount, 0);
    // The row shows the recorded reputation less 500 as its amount.
    EXPECT_EQ(rows().awards[1].amount, +h->reputation - 500);
}

TEST_F(AwardsTest, TrophiesNeedSixPatientsAndAwardsMoreThanThreePerLevel)
{
    AwardValues& a = level_tables().awards_trophies;
    a.CansofCoke = 1;
    a.CansofCokeBonus = 700;
    a.HospValueAward = 1000;
    a.HospValueBonus = 10;
    // The hospital value is far above HospValueAward, so only the patient count decides award 6.
    h->hospital_value = 500000;
    struct Case {
        int32_t patients;
        bool trophy, award;
    };
    // Level 2: awards from more than 6 patients in the graph's twelve months.
    const Case cases[] = {{0, false, false}, {5, false, false}, {6, true, false}, {7, true, true}};
    for (const Case& k : cases) {
        // The drinks sold are set again before each case, so drinks never block trophy 8.
        awards_state().statistics.drinks_sold = 5;
        series(SERIES_PATIENTS, 0);
        c->graphs[SERIES_PATIENTS][0][3] = k.patients;
        compute_yearly_trophies();
        compute_yearly_awards();
        EXPECT_EQ(has_trophy(8), k.trophy) << k.patients;
        EXPECT_EQ(has_award(6), k.award) << k.patients;
    }
}

TEST_F(AwardsTest, TrophyTextsLieInTheirKindsThreeAndRatTrophiesNeedRats)
{
    AwardValues& a = level_tables().awards_trophies;
    a.CansofCoke = 1;
    a.CansofCokeBonus = 100;
    a.TrophyDeathBonus = 100;
    a.RatKillsAbsolute = 0;
    a.RatKillsPercentage = 0;
    a.RatKillsAbsoluteBonus = 5;
    a.RatKillsPercentageBonus = 100;
    series(SERIES_PATIENTS, 10);
    bool seen[TROPHY_ROWS * 3 + 1] = {};
    // Setting low_byte to the current deaths each year means no death is counted for that year,
    // and the death trophy stays reachable.
    for (int year = 0; year < 60; ++year) {
        awards_state().statistics.drinks_sold = 5;
        deaths_at_year_end().low_byte = static_cast<uint8_t>(h->deaths);
        compute_yearly_trophies();
        ASSERT_GE(rows().trophy_count, 2);
        // Every trophy's text must lie within its kind's three, 3k + 1 to 3k + 3. The seen array
        // records which texts occur.
        for (int i = 0; i < rows().trophy_count; ++i) {
            const TrophyRow& r = rows().trophies[i];
            EXPECT_GE(r.text, 3 * r.kind + 1);
            EXPECT_LE(r.text, 3 * r.kind + 3);
            seen[r.text] = true;
            EXPECT_NE(r.kind, 5) << "no rats were shot";
            EXPECT_NE(r.kind, 6);
        }
    }
    EXPECT_TRUE(seen[4 * 3 + 1] && seen[4 * 3 + 2] && seen[4 * 3 + 3]) << "all three texts of kind 4 occur";
    awards_state().statistics.rats_shot = 3;
    awards_state().statistics.shots_fired = 4;
    compute_yearly_trophies();
    int rat_trophies = 0;
    for (int i = 0; i < rows().trophy_count; ++i)
        rat_trophies += rows().trophies[i].kind == 5 || rows().trophies[i].kind == 6 ? 1 : 0;
    EXPECT_EQ(rat_trophies, 2);
    EXPECT_EQ(rows().rats_shot, 3);
    // The percentage is 3 rats shot for 4 shots fired, 3 × 100 / 4 = 75.
    EXPECT_EQ(rows().shooting_percentage, 75);
}

TEST_F(AwardsTest, TheTrophiesFollowTheirYearlyValues)
{
    AwardValues& a = level_tables().awards_trophies;
    a.Reputation = 600;
    a.TrophyReputationBonus = 900;
    a.TrophyDeathBonus = 300;
    a.TrophyStaffHappiness = 255; // the staff's and the plants' trophies are out of reach
    a.Plant = 255;
    series(SERIES_PATIENTS, 10);
    series(SERIES_REPUTATION, 600);
    // One month at 599 is enough to deny the reputation trophy, since every month must reach 600.
    c->graphs[SERIES_REPUTATION][0][5] = 599;
    h->deaths = 7;
    // Deaths are 7 against 6 at the year's end, so one death happened this year and the death
    // trophy is denied.
    deaths_at_year_end().low_byte = 6;
    const int32_t before = balance();
    compute_yearly_trophies();
    EXPECT_EQ(rows().trophy_count, 0) << "a month below the reputation, and a death this year";
    // The year-end count is brought up to 7, so the second run below sees no new death.
    EXPECT_EQ(deaths_at_year_end().low_byte, 7);
    c->graphs[SERIES_REPUTATION][0][5] = 600;
    compute_yearly_trophies();
    ASSERT_EQ(rows().trophy_count, 2);
    EXPECT_EQ(rows().trophies[0].kind, 1);
    EXPECT_EQ(rows().trophies[1].kind, 4);
    EXPECT_EQ(rows().trophies[0].money, PRIZE_MONEY);
    // Both trophies pay money: 900 for reputation and 300 for deaths.
    EXPECT_EQ(balance() - before, 900 + 300);
}

TEST_F(AwardsTest, TheLeagueTablesSortTheFourHospitalsBestFirst)
{
    const int32_t cures[MAX_PLAYERS] = {5, 30, 30, 2};
    const int32_t deaths[MAX_PLAYERS] = {9, 1, 4, 0};
    const int32_t balances[MAX_PLAYERS] = {-5000, 70000, 200, 1 << 28};
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* r = rodadezi_record(p);
        r->cures = static_cast<uint16_t>(cures[p]);
        r->deaths = static_cast<uint16_t>(deaths[p]);
        r->balance = balances[p];
    }
    rodadezi_record(2)->loan = 100;
    // Player 2's worth is its balance 200, less its loan of 100, plus the 50 insurance owed to it:
    // 150.
    rodadezi_record(2)->insurance_owed[1][4] = 50;
    sum_yearly_values();
    const LeagueTables& t = league_tables();
    struct Expected {
        int table;
        int players[LEAGUE_ENTRIES];
        uint32_t values[LEAGUE_ENTRIES];
    };
    // Ties keep the lower player first, as with 1 before 2 on 30 cures. The cure percentage is
    // cures × 100 / (cures + deaths + 1). For example, 30 × 100 / 32 = 93 and 2 × 100 / 3 = 66.
    const Expected expected[] = {
        {LEAGUE_CURES, {1, 2, 0, 3}, {30, 30, 5, 2}},
        {LEAGUE_DEATHS, {3, 1, 2, 0}, {0, 1, 4, 9}},
        {LEAGUE_CURE_PERCENTAGE, {1, 2, 3, 0}, {93, 85, 66, 33}},
        // Worth is signed in its 27 bits: a debt keeps its sign, a fortune
        // beyond them the highest figure.
        {LEAGUE_WORTH, {3, 1, 2, 0}, {LEAGUE_VALUE_HIGHEST, 70000, 150, static_cast<uint32_t>(-5000) & LEAGUE_VALUE_MAX}},
    };
    for (const Expected& e : expected)
        for (int i = 0; i < LEAGUE_ENTRIES; ++i) {
            EXPECT_EQ(league_player(t.entries[e.table][i]), e.players[i]) << "table " << e.table << " entry " << i;
            EXPECT_EQ(league_value(t.entries[e.table][i]), e.values[i]) << "table " << e.table << " entry " << i;
        }
}

TEST_F(AwardsTest, TheYearsStatisticsAreClearedButTheAwardsStillSeeThem)
{
    YearlyStatistics& s = awards_state().statistics;
    s.drinks_sold = 4;
    s.visitor_rating_sum = 9;
    s.visits = 2;
    s.emergencies = 3;
    s.emergency_score = 8;
    s.machine_exploded = 1;
    s.research_gathered = 400;
    s.research_spent = 300;
    s.rats_shot = 2;
    s.shots_fired = 5;
    awards_state().yearly.machines[4] = 7;
    series(SERIES_PATIENTS, 10);
    level_tables().awards_trophies.NewTechAward = 200;
    level_tables().awards_trophies.ResearchBonus = 10;
    // Trophies are computed before the reset, because they need this year's figures.
    compute_yearly_trophies();
    reset_yearly_statistics();
    const YearlyStatistics cleared{};
    // The reset zeroes every byte of the statistics.
    EXPECT_EQ(std::memcmp(&awards_state().statistics, &cleared, sizeof cleared), 0);
    EXPECT_EQ(+awards_state().yearly.machines[4], 7u) << "the census's arrays stay";
    compute_yearly_awards();
    EXPECT_TRUE(has_award(11)) << "300 research points spent this year";
    EXPECT_TRUE(has_award(12)) << "a machine exploded this year";
}

TEST_F(AwardsTest, TwelveValuesAreComparedAllAtLeastOrAllAtMost)
{
    int32_t v[12];
    for (int i = 0; i < 12; ++i)
        v[i] = 10 + i;
    // The values are 10 to 21. All are at least 10 but not all are at least 11. All are at most 21
    // but not all are at most 20.
    EXPECT_EQ(compare_twelve_values(v, 10, true), 1);
    EXPECT_EQ(compare_twelve_values(v, 11, true), 0);
    EXPECT_EQ(compare_twelve_values(v, 21, false), 1);
    EXPECT_EQ(compare_twelve_values(v, 20, false), 0);
}

} // namespace
