/*
 * Holds the current level's tables in one lazily built object and fills it with the program's
 * defaults: a zeroed base, then the calendar, the expertise and town rows, the staff minimum
 * salaries and the global values. level_tables builds it on its first call, and level_tables_reset
 * writes the defaults over the same object again. The remaining functions read single values out
 * of it for the world; the row lookups return 0 or false for a row outside 0..46.
 */
#include "game/sim/level_tables.h"

#include <cstring>
#include <iterator>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/world/simulation_hooks.h"

namespace {

// Days per month from January on; February is always 28.
constexpr uint8_t CALENDAR_MONTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The columns of an Expertise row that are the program's own, with the
// initial StartPrice and Known.
struct ExpertiseValues {
    uint16_t staff_mask;
    uint16_t price;
    uint8_t object_kind;
    uint8_t research_type;
    uint8_t diagnosis_list;
    uint8_t flags;
    uint8_t outcome;
    uint8_t room_kind;
    uint8_t critical;
    uint8_t known;
};

// Indexed by expertise row; columns follow the order of ExpertiseValues. For example, row 1 gives
// staff mask 0x010, StartPrice 200, object kind 6 and room kind 7. Columns missing here, such as
// ContRate and RschReqd, stay zero from the memset in fresh. Rows 45 and 46 start with Known 0.
constexpr ExpertiseValues EXPERTISE_VALUES[EXPERTISE_ROWS] = {
    {0x000, 0, 0, 0, 0, 0, 0, 0, 1, 0}, // 0
    {0x010, 200, 6, 0, 1, 0, 4, 7, 0, 1}, // 1
    {0x010, 1600, 9, 2, 2, 0, 2, 17, 1, 1}, // 2
    {0x010, 1800, 46, 2, 3, 0, 2, 23, 1, 1}, // 3
    {0x040, 1600, 18, 0, 4, 0, 2, 8, 1, 1}, // 4
    {0x004, 900, 39, 1, 5, 0, 2, 11, 1, 1}, // 5
    {0x010, 900, 54, 2, 6, 0, 2, 30, 0, 1}, // 6
    {0x010, 500, 26, 2, 7, 0, 2, 20, 1, 1}, // 7
    {0x010, 5000, 23, 2, 0, 0, 2, 18, 1, 1}, // 8
    {0x004, 900, 24, 2, 8, 0, 2, 21, 1, 1}, // 9
    {0x010, 900, 25, 2, 9, 0, 2, 19, 1, 1}, // 10
    {0x004, 900, 39, 1, 1, 0, 2, 11, 0, 1}, // 11
    {0x010, 1300, 47, 2, 6, 0, 2, 24, 0, 1}, // 12
    {0x004, 900, 39, 1, 1, 0, 2, 11, 0, 1}, // 13
    {0x020, 2000, 30, 2, 1, 3, 2, 10, 1, 1}, // 14
    {0x004, 200, 39, 1, 10, 0, 2, 11, 1, 1}, // 15
    {0x004, 200, 39, 1, 1, 0, 2, 11, 0, 1}, // 16
    {0x004, 200, 39, 1, 1, 0, 2, 11, 0, 1}, // 17
    {0x020, 200, 30, 2, 1, 3, 2, 10, 0, 1}, // 18
    {0x020, 8000, 30, 2, 1, 3, 2, 10, 0, 1}, // 19
    {0x020, 8000, 30, 2, 1, 3, 2, 10, 0, 1}, // 20
    {0x020, 8000, 30, 2, 1, 3, 2, 10, 0, 1}, // 21
    {0x040, 3700, 18, 0, 1, 0, 2, 8, 0, 1}, // 22
    {0x040, 3700, 18, 0, 1, 0, 2, 8, 0, 1}, // 23
    {0x004, 800, 39, 1, 1, 0, 2, 11, 0, 1}, // 24
    {0x004, 8000, 39, 1, 1, 0, 2, 11, 0, 1}, // 25
    {0x040, 200, 18, 0, 1, 0, 2, 8, 0, 1}, // 26
    {0x040, 200, 18, 0, 1, 0, 2, 8, 0, 1}, // 27
    {0x004, 200, 39, 1, 1, 0, 2, 11, 0, 1}, // 28
    {0x004, 200, 39, 1, 1, 0, 2, 11, 0, 1}, // 29
    {0x020, 200, 30, 2, 1, 3, 2, 10, 0, 1}, // 30
    {0x040, 200, 18, 0, 1, 0, 2, 8, 0, 1}, // 31
    {0x004, 200, 39, 1, 1, 0, 2, 11, 0, 1}, // 32
    {0x004, 200, 39, 1, 1, 0, 2, 11, 0, 1}, // 33
    {0x020, 8000, 30, 2, 1, 3, 2, 10, 0, 1}, // 34
    {0x020, 6000, 30, 2, 1, 3, 2, 10, 0, 1}, // 35
    {0x010, 800, 14, 3, 0, 0, 1, 13, 0, 1}, // 36
    {0x010, 400, 42, 3, 0, 0, 1, 15, 0, 1}, // 37
    {0x010, 300, 13, 3, 0, 0, 1, 12, 0, 1}, // 38
    {0x010, 600, 27, 3, 0, 0, 1, 16, 0, 1}, // 39
    {0x010, 400, 22, 3, 0, 0, 1, 14, 0, 1}, // 40
    {0x010, 400, 20, 0, 0, 0, 1, 27, 0, 1}, // 41
    {0x004, 400, 8, 0, 0, 0, 5, 9, 0, 1}, // 42
    {0x040, 400, 18, 0, 0, 0, 1, 8, 0, 1}, // 43
    {0x100, 0, 55, 0, 0, 0, 2, 28, 0, 1}, // 44
    {0x000, 0, 41, 2, 0, 0, 0, 0, 0, 0}, // 45
    {0x000, 0, 40, 2, 0, 0, 0, 0, 0, 0}, // 46
};

struct TownValues {
    uint32_t start_cash;
    uint8_t special_row;
    uint8_t level_kind;
    uint8_t ill_rate;
    uint16_t inflation_rate;
    uint16_t interest_rate;
    uint16_t insured_one_in;
};

// One row per level number. For example, row 1 starts with cash 50000, inflation 450 (4.5%) and
// interest 525. Rows 13 and 14 are rat-hunt levels with special rows 1 and 2, and row 5 is a staff
// level with special row 3.
constexpr TownValues TOWN_VALUES[TOWN_ROWS] = {
    {0, 0, 0, 10, 450, 525, 3},
    {50000, 0, 0, 10, 450, 525, 3},
    {50010, 0, 0, 20, 350, 350, 3},
    {50020, 0, 0, 18, 5000, 6500, 10},
    {50030, 0, 0, 24, 100, 125, 5},
    {50040, 3, LEVEL_KIND_STAFF, 24, 100, 125, 5},
    {50050, 0, 0, 24, 100, 125, 5},
    {50060, 0, 0, 24, 100, 125, 5},
    {50070, 0, 0, 24, 100, 125, 5},
    {50080, 0, 0, 24, 100, 125, 5},
    {50090, 0, 0, 24, 100, 125, 5},
    {50100, 0, 0, 24, 100, 125, 5},
    {50110, 0, 0, 24, 100, 125, 5},
    {50110, 1, LEVEL_KIND_RAT_HUNT, 24, 100, 125, 5},
    {50110, 2, LEVEL_KIND_RAT_HUNT, 24, 100, 125, 5},
    {50120, 0, 0, 24, 100, 125, 5},
};

// Only the first five staff kinds get a minimum salary; rows 5 to 9 keep the zero from the memset.
constexpr uint16_t MIN_SALARIES[] = {150, 270, 95, 80, 500};

// g{} value-initialises every field, so any field not named below stays 0, for example
// ReduceContMonths and HoldVisualPeepCount.
GlobalValues initial_global_values()
{
    GlobalValues g{};
    g.LandCostPerTile = 100;
    g.DisasterLaunch = 105;
    g.EpidemicCompLo = 100;
    const int16_t salary_add[9] = {0, 0, 0, 0, 80, 150, 120, 200, 50};
    // The sizes match (nine int16_t on each side), so the whole SalaryAdd array is overwritten.
    std::memcpy(g.SalaryAdd, salary_add, sizeof salary_add);
    g.SalaryAbilityDivisor = 10;
    g.ResearchPointsDivisor = 16;
    g.ReduceContRate = 100;
    g.AutopsyRschPercent = 34;
    g.AutopsyRepHitPercent = 40;
    g.StartRating = 25;
    g.StartCost = 100;
    g.NotTired = 400;
    g.Tired = 800;
    g.VeryTired = 1200;
    g.CrackUpTired = 3000;
    g.RecoveryFactor = 400;
    g.RecoveryMinimum = 5;
    g.ScoreMaxInc = 300;
    g.MinDrugCost = 50;
    g.RestStanding = 4;
    g.RestSofa = 10;
    g.RestGame = 150;
    g.RestSnooker = 260;
    g.WorkLight = 2;
    g.ModifyFreq = 16;
    g.HowContagious = 20;
    g.MaxDiagDiff = 750;
    g.VacCost = 50;
    g.TrainingRate = 25;
    g.DoctorThreshold = 300;
    g.ConsultantThreshold = 700;
    g.MaxObjectStrength = 50;
    g.ResearchIncrement = 5;
    g.MayorLaunch = 130;
    g.QPoints = 5;
    g.DistPoints = 1;
    g.NoStaffPoints = 10;
    g.LitterDrop = 50;
    g.BowelOverflows = 75;
    g.VomitLimit = 100;
    g.LeaveMax = 100;
    g.ResignMax = 100;
    g.Happy = 70;
    g.Unhappy = 25;
    g.VeryUnhappy = 10;
    g.DrinkHappy = 2;
    g.ToiletHappy = 1;
    g.SalaryTooHigh = 3;
    g.BowelFull = 50;
    g.LitterRandom = 5000;
    // The only negative default.
    g.SalaryTooLow = -2;
    const uint16_t training_value[3] = {10, 15, 20};
    std::memcpy(g.TrainingValue, training_value, sizeof training_value);
    g.EpidemicFine = 100;
    g.EpidemicCompHi = 2000;
    g.MinimumAbductTime = 1;
    g.AbductionsPerYear = 3;
    g.AllocRand = 5;
    g.AllocTotalRep = 5;
    g.AllocIndRep = 10;
    g.PromoDoc = 6;
    g.PromoCon = 9;
    g.AllocDelay = 2;
    g.DrugImproveRate = 1;
    g.ContagiousSpreadFactor = 40;
    g.RschImproveCostPercent = 40;
    g.RschImproveIncrementPercent = 5;
    const uint16_t ability_threshold[3] = {150, 100, 175};
    std::memcpy(g.AbilityThreshold, ability_threshold, sizeof ability_threshold);
    g.RemoveRatHoleChance = 4000;
    return g;
}

void fresh(LevelTables& t)
{
    // Zeroes the whole object first, so the criteria, schedules, awards, arrival weights, running
    // sums, disease list and start_cash are all empty until the settings are read and derived.
    std::memset(&t, 0, sizeof t);
    std::memcpy(t.month_lengths, CALENDAR_MONTHS, sizeof CALENDAR_MONTHS);
    for (int i = 0; i < EXPERTISE_ROWS; ++i) {
        const ExpertiseValues& v = EXPERTISE_VALUES[i];
        ExpertiseRow& r = t.expertise[i];
        r.staff_mask = v.staff_mask;
        r.StartPrice = v.price;
        r.object_kind = v.object_kind;
        r.research_type = v.research_type;
        r.diagnosis_list = v.diagnosis_list;
        r.flags = v.flags;
        r.outcome = v.outcome;
        r.room_kind = v.room_kind;
        r.critical = v.critical;
        r.Known = v.known;
        // Every row except the empty row 0 starts with a MaxDiagDiff of 100.
        r.MaxDiagDiff = i == 0 ? 0 : 100;
    }
    for (int i = 0; i < TOWN_ROWS; ++i) {
        const TownValues& v = TOWN_VALUES[i];
        TownRow& r = t.towns[i];
        r.StartCash = v.start_cash;
        r.special_row = v.special_row;
        r.level_kind = v.level_kind;
        r.IllRate = v.ill_rate;
        r.InflationRate = v.inflation_rate;
        r.InterestRate = v.interest_rate;
        r.insured_one_in = v.insured_one_in;
    }
    // The loop is bounded by the source array, never by STAFF_KIND_ROWS.
    for (size_t i = 0; i < std::size(MIN_SALARIES); ++i)
        t.staff[i].MinSalary = MIN_SALARIES[i];
    t.gbv = initial_global_values();
}

} // namespace

LevelTables& level_tables()
{
    // A function-local static is initialised once, on the first call. The lambda is needed because
    // fresh fills a reference rather than returning a value. Every later call returns the same
    // object.
    static LevelTables tables = [] {
        LevelTables t;
        fresh(t);
        return t;
    }();
    return tables;
}

// Resets the same object in place, so references taken earlier remain valid and see the defaults.
void level_tables_reset() { fresh(level_tables()); }

// The month is cast to unsigned before taking the remainder. For example, 13 gives 1 (28 days),
// and -1 becomes 4294967295, which gives 3 (30 days).
int month_length(int month) { return level_tables().month_lengths[static_cast<unsigned>(month) % 12]; }

void derive_start_cash()
{
    const Rodadezi* h = rodadezi_record(local_player());
    // A missing record or a level byte of 16 or more falls back to row 1. For example, level 13
    // gives 50110 and level 20 gives 50000.
    const int row = h && h->level < TOWN_ROWS ? h->level : 1;
    level_tables().start_cash = static_cast<int32_t>(level_tables().towns[row].StartCash);
}

int level_queue_points() { return level_tables().gbv.QPoints; }
int level_land_cost_per_tile() { return level_tables().gbv.LandCostPerTile; }

int level_distance_points() { return level_tables().gbv.DistPoints; }

// The next four lookups check the row range first; row 47 or -1 gives 0, or false for the ward
// check.
int expertise_object_kind(int row)
{
    return row >= 0 && row < EXPERTISE_ROWS ? level_tables().expertise[row].object_kind : 0;
}

uint16_t expertise_staff_mask(int row)
{
    return row >= 0 && row < EXPERTISE_ROWS ? level_tables().expertise[row].staff_mask : 0;
}

int expertise_room_kind(int row)
{
    return row >= 0 && row < EXPERTISE_ROWS ? level_tables().expertise[row].room_kind : 0;
}

bool expertise_needs_ward(int row)
{
    // Tests bit 0x01 of flags. With the defaults, rows 14, 18-21, 30, 34 and 35 carry flags 3 and
    // return true.
    return row >= 0 && row < EXPERTISE_ROWS && (level_tables().expertise[row].flags & EXPERTISE_WARD_FIRST);
}

int level_leave_max() { return level_tables().gbv.LeaveMax; }

int level_no_staff_points() { return level_tables().gbv.NoStaffPoints; }

// With the defaults, the values are DrinkHappy 2, ToiletHappy 1, BowelFull 50, RestSofa 10,
// RestSnooker 260 and RestGame 150, in that order.
EffectLevelValues level_effect_values()
{
    const GlobalValues& g = level_tables().gbv;
    return {g.DrinkHappy, g.ToiletHappy, g.BowelFull, g.RestSofa, g.RestSnooker, g.RestGame};
}
