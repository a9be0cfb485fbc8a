/*
 * Checks the level tables, object types, room types and staff keys as reset_every_sim_topic leaves
 * them, before any settings file is read. Each test compares a sample of rows or fields against
 * expected defaults through the level_tables(), object_types() and room_types() accessors. Stored
 * numbers are unwrapped with val() before comparison. The last test covers derive_start_cash,
 * which copies the local hospital's level row into the table's start_cash.
 */
#include <gtest/gtest.h>

#include "game/sim/level_tables.h"
#include "game/sim/sim_topics.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "tests/world/world_fixture.h"

namespace {

// The tables as they stand before any settings file is read.
struct LevelTablesTest : WorldTest {
    // Every test gets freshly reset tables, so values changed by another test cannot leak in.
    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
    }
    // Read-only shorthand; the tests only compare and never write.
    static const LevelTables& t() { return level_tables(); }
};

TEST_F(LevelTablesTest, TownsHoldTheProgramsValuesForEveryLevel)
{
    struct Case {
        int level;
        uint32_t start_cash;
        uint8_t special_row, level_kind, ill_rate;
        uint16_t inflation, interest, insured;
    };
    // Start cash climbs by 10 per level from 50000 at level 1 (level 12 has 50110). Levels 13 and
    // 14 repeat 50110 as rat-hunt levels, and level 15 resumes at 50120. Level 0 has no cash but
    // shares level 1's rates. Among the sampled rows, levels 5, 13 and 14 carry a non-zero special
    // row and level kind.
    const Case cases[] = {
        {0, 0, 0, 0, 10, 450, 525, 3},
        {1, 50000, 0, 0, 10, 450, 525, 3},
        {2, 50010, 0, 0, 20, 350, 350, 3},
        {3, 50020, 0, 0, 18, 5000, 6500, 10},
        {4, 50030, 0, 0, 24, 100, 125, 5},
        {5, 50040, 3, LEVEL_KIND_STAFF, 24, 100, 125, 5},
        {6, 50050, 0, 0, 24, 100, 125, 5},
        {9, 50080, 0, 0, 24, 100, 125, 5},
        {12, 50110, 0, 0, 24, 100, 125, 5},
        {13, 50110, 1, LEVEL_KIND_RAT_HUNT, 24, 100, 125, 5},
        {14, 50110, 2, LEVEL_KIND_RAT_HUNT, 24, 100, 125, 5},
        {15, 50120, 0, 0, 24, 100, 125, 5},
    };
    // Each expectation is tagged with the level, so a failure names the row.
    for (const Case& k : cases) {
        const TownRow& r = t().towns[k.level];
        EXPECT_EQ(val(r.StartCash), k.start_cash) << k.level;
        EXPECT_EQ(r.special_row, k.special_row) << k.level;
        EXPECT_EQ(r.level_kind, k.level_kind) << k.level;
        EXPECT_EQ(val(r.IllRate), k.ill_rate) << k.level;
        EXPECT_EQ(val(r.InflationRate), k.inflation) << k.level;
        EXPECT_EQ(val(r.InterestRate), k.interest) << k.level;
        EXPECT_EQ(val(r.insured_one_in), k.insured) << k.level;
    }
}

TEST_F(LevelTablesTest, ExpertiseRowsHoldTheirColumns)
{
    struct Case {
        int row;
        uint16_t mask, price;
        uint8_t object, research, list, flags, outcome, room, critical, known;
        uint16_t max_diag;
    };
    // Row 0 is all zero except critical. The surgeon rows 14, 21 and 35 share mask 0x020 and room
    // kind 10 and differ only in price and critical. Rows 5 and 33 share mask 0x004 and room kind
    // 11, and row 42 points at room kind 9. Row 46 is the one sampled row with Known 0.
    const Case cases[] = {
        {0, 0x000, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},         {1, 0x010, 200, 6, 0, 1, 0, 4, 7, 0, 1, 100},
        {5, 0x004, 900, 39, 1, 5, 0, 2, 11, 1, 1, 100},   {14, 0x020, 2000, 30, 2, 1, 3, 2, 10, 1, 1, 100},
        {21, 0x020, 8000, 30, 2, 1, 3, 2, 10, 0, 1, 100}, {33, 0x004, 200, 39, 1, 1, 0, 2, 11, 0, 1, 100},
        {35, 0x020, 6000, 30, 2, 1, 3, 2, 10, 0, 1, 100}, {42, 0x004, 400, 8, 0, 0, 0, 5, 9, 0, 1, 100},
        {44, 0x100, 0, 55, 0, 0, 0, 2, 28, 0, 1, 100},    {46, 0x000, 0, 40, 2, 0, 0, 0, 0, 0, 0, 100},
    };
    for (const Case& k : cases) {
        const ExpertiseRow& r = t().expertise[k.row];
        EXPECT_EQ(val(r.staff_mask), k.mask) << k.row;
        EXPECT_EQ(val(r.StartPrice), k.price) << k.row;
        EXPECT_EQ(r.object_kind, k.object) << k.row;
        EXPECT_EQ(r.research_type, k.research) << k.row;
        EXPECT_EQ(r.diagnosis_list, k.list) << k.row;
        EXPECT_EQ(r.flags, k.flags) << k.row;
        EXPECT_EQ(r.outcome, k.outcome) << k.row;
        EXPECT_EQ(r.room_kind, k.room) << k.row;
        EXPECT_EQ(r.critical, k.critical) << k.row;
        EXPECT_EQ(r.Known, k.known) << k.row;
        EXPECT_EQ(val(r.MaxDiagDiff), k.max_diag) << k.row;
        // ContRate and RschReqd start at zero for every sampled row; only a settings file would
        // set them.
        EXPECT_EQ(r.ContRate, 0) << k.row;
        EXPECT_EQ(val(r.RschReqd), 0u) << k.row;
    }
}

TEST_F(LevelTablesTest, ObjectRoomAndStaffKeysStartWithTheProgramsValues)
{
    // The costs are indexed by kind minus one, because kind 0 has no entry.
    const int32_t costs[] = {2000, 200, 0,   50,  40,  10,   50,   0,    3000, 0,    0,    0,    500, 5000,  100,  30,
                             3000, 300, 250, 700, 150, 1500, 6000, 6000, 3000, 2000, 3000, 2000, 0,   10000, 2000, 200,
                             0,    0,   0,   100, 300, 0,    1000, 1000, 1500, 1000, 50,   20,   10,  1000,  1000, 0,
                             0,    200, 200, 0,   0,   5000, 9000, 1000, 450,  1000, 1000, 1000, 1000};
    // Ties the array length to the number of kinds: a new kind fails to compile until its cost is
    // listed.
    static_assert(sizeof costs / sizeof costs[0] == OBJECT_KIND_COUNT - 1);
    // These kinds start unavailable and become available at 24. The other kinds' StartAvail and
    // WhenAvail are not checked.
    const int machines[] = {9, 14, 22, 23, 24, 25, 26, 27, 41, 42, 46, 47, 54, 55};
    for (int kind = 1; kind < OBJECT_KIND_COUNT; ++kind) {
        const ObjectType& o = object_types()[kind];
        bool machine = false;
        // A linear scan of the small list decides whether the current kind counts as a machine.
        for (int m : machines)
            machine = machine || m == kind;
        // Strength 12 and AvailableForLevel 1 are expected for every kind from 1 up.
        EXPECT_EQ(val(o.StartCost), costs[kind - 1]) << kind;
        EXPECT_EQ(o.StartStrength, 12) << kind;
        EXPECT_EQ(o.AvailableForLevel, 1) << kind;
        if (machine) {
            EXPECT_EQ(o.StartAvail, 0) << kind;
            EXPECT_EQ(val(o.WhenAvail), 24) << kind;
        }
    }
    // One cost per room kind; the first seven kinds cost nothing.
    const int32_t room_costs[ROOM_KINDS] = {0,     0,    0,    0,    0,    0,    0,     2000,  2500, 3000, 20000,
                                            10000, 6000, 8000, 7000, 7000, 6000, 8000,  20000, 8000, 5000, 5000,
                                            2000,  8000, 8000, 1500, 2500, 2000, 10000, 2000,  8000};
    for (int kind = 0; kind < ROOM_KINDS; ++kind)
        EXPECT_EQ(val(room_types()[kind].Cost), room_costs[kind]) << kind;
    // Minimum salaries for the first five staff keys, in table order.
    const uint16_t salaries[] = {150, 270, 95, 80, 500};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(val(t().staff[kind].MinSalary), salaries[kind]) << kind;
}

TEST_F(LevelTablesTest, GlobalValuesStartWithTheProgramsValues)
{
    const GlobalValues& g = t().gbv;
    struct Case {
        const char* key;
        int32_t value, expected;
    };
    // Each case copies the field's value when the array is built, so the key string serves only as
    // a label in failure messages.
    const Case cases[] = {
        {"LandCostPerTile", g.LandCostPerTile, 100},
        {"SalaryAdd[4]", g.SalaryAdd[4], 80},
        {"SalaryAdd[8]", g.SalaryAdd[8], 50},
        {"SalaryAbilityDivisor", g.SalaryAbilityDivisor, 10},
        {"SalaryTooLow", g.SalaryTooLow, -2},
        {"SalaryTooHigh", g.SalaryTooHigh, 3},
        {"PromoDoc", g.PromoDoc, 6},
        {"PromoCon", g.PromoCon, 9},
        {"DoctorThreshold", g.DoctorThreshold, 300},
        {"ConsultantThreshold", g.ConsultantThreshold, 700},
        {"ScoreMaxInc", g.ScoreMaxInc, 300},
        {"VacCost", g.VacCost, 50},
        {"EpidemicFine", g.EpidemicFine, 100},
        {"EpidemicCompLo", g.EpidemicCompLo, 100},
        {"EpidemicCompHi", g.EpidemicCompHi, 2000},
        {"StartRating", g.StartRating, 25},
        {"StartCost", g.StartCost, 100},
        {"MaxObjectStrength", g.MaxObjectStrength, 50},
        {"ResearchIncrement", g.ResearchIncrement, 5},
        {"DrugImproveRate", g.DrugImproveRate, 1},
        {"RschImproveCostPercent", g.RschImproveCostPercent, 40},
        {"RschImproveIncrementPercent", g.RschImproveIncrementPercent, 5},
        {"AutopsyRschPercent", g.AutopsyRschPercent, 34},
        {"ModifyFreq", g.ModifyFreq, 16},
        {"WorkLight", g.WorkLight, 2},
        {"RestStanding", g.RestStanding, 4},
        {"RestSofa", g.RestSofa, 10},
        {"RestGame", g.RestGame, 150},
        {"RestSnooker", g.RestSnooker, 260},
        {"NotTired", g.NotTired, 400},
        {"Tired", g.Tired, 800},
        {"VeryTired", g.VeryTired, 1200},
        {"CrackUpTired", g.CrackUpTired, 3000},
        {"RecoveryFactor", g.RecoveryFactor, 400},
        {"RecoveryMinimum", g.RecoveryMinimum, 5},
        {"ResignMax", g.ResignMax, 100},
        {"Happy", g.Happy, 70},
        {"Unhappy", g.Unhappy, 25},
        {"VeryUnhappy", g.VeryUnhappy, 10},
        {"TrainingValue[2]", g.TrainingValue[2], 20},
        {"TrainingRate", g.TrainingRate, 25},
        {"AbilityThreshold[0]", g.AbilityThreshold[0], 150},
        {"AbilityThreshold[2]", g.AbilityThreshold[2], 175},
        {"LeaveMax", g.LeaveMax, 100},
        {"LitterDrop", g.LitterDrop, 50},
        {"LitterRandom", g.LitterRandom, 5000},
        {"DrinkHappy", g.DrinkHappy, 2},
        {"ToiletHappy", g.ToiletHappy, 1},
        {"BowelFull", g.BowelFull, 50},
        {"BowelOverflows", g.BowelOverflows, 75},
        {"VomitLimit", g.VomitLimit, 100},
        {"QPoints", g.QPoints, 5},
        {"DistPoints", g.DistPoints, 1},
        {"NoStaffPoints", g.NoStaffPoints, 10},
        {"HowContagious", g.HowContagious, 20},
        {"ReduceContMonths", g.ReduceContMonths, 0},
        {"ReduceContRate", g.ReduceContRate, 100},
        {"ContagiousSpreadFactor", g.ContagiousSpreadFactor, 40},
        {"HoldVisualMonths", g.HoldVisualMonths, 0},
        {"AllocDelay", g.AllocDelay, 2},
        {"AllocRand", g.AllocRand, 5},
        {"AllocIndRep", g.AllocIndRep, 10},
        {"DisasterLaunch", g.DisasterLaunch, 105},
        {"MayorLaunch", g.MayorLaunch, 130},
        // Stored though nothing reads them.
        {"ResearchPointsDivisor", g.ResearchPointsDivisor, 16},
        {"MinDrugCost", g.MinDrugCost, 50},
        {"MaxDiagDiff", g.MaxDiagDiff, 750},
        {"MinimumAbductTime", g.MinimumAbductTime, 1},
        {"AbductionsPerYear", g.AbductionsPerYear, 3},
        {"AutopsyRepHitPercent", g.AutopsyRepHitPercent, 40},
        {"AllocTotalRep", g.AllocTotalRep, 5},
        {"RemoveRatHoleChance", static_cast<int32_t>(g.RemoveRatHoleChance), 4000},
    };
    // A mismatch reports the key's name.
    for (const Case& k : cases)
        EXPECT_EQ(k.value, k.expected) << k.key;
}

TEST_F(LevelTablesTest, TheSectionsOtherPartsOwnStartEmpty)
{
    const LevelTables& l = t();
    // The criteria, population, staff level, computer player and visual sections are all zero
    // here; only month_lengths comes pre-filled.
    EXPECT_EQ(val(l.win_criteria[0].Criteria), 0);
    EXPECT_EQ(val(l.lose_criteria[9].Criteria), 0);
    EXPECT_EQ(val(l.popn[0].Change), 0);
    EXPECT_EQ(val(l.staff_levels[0].Seed), 0u);
    EXPECT_EQ(l.computer[19].Playing, 0);
    EXPECT_EQ(l.visuals[0], 0);
    EXPECT_EQ(l.non_visuals[19], 0);
    EXPECT_EQ(l.month_lengths[1], 28);
    // Month 13 gives the same 28 as index 1 of the table.
    EXPECT_EQ(month_length(13), 28);
}

TEST_F(LevelTablesTest, StartCashIsTheLocalHospitalsLevelRow)
{
    Rodadezi* h = rodadezi_record(0);
    ASSERT_NE(h, nullptr);
    // Levels 1 to 15 take their row's StartCash. Levels 16 and 255 fall outside the sampled rows
    // and come out at 50000, the same as level 1. The level is stored as uint8_t, so 255 is the
    // largest value that can be tried.
    for (auto [level, cash] : {std::pair{3, 50020}, {1, 50000}, {15, 50120}, {16, 50000}, {255, 50000}}) {
        h->level = static_cast<uint8_t>(level);
        // derive_start_cash reads the local hospital's level, so the level must be written first.
        derive_start_cash();
        EXPECT_EQ(val(level_tables().start_cash), cash) << level;
    }
}

} // namespace
