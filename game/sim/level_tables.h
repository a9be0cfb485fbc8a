// The tables of the current level: prices, rates, thresholds, goals, the
// arrival and staff schedules, events and rivals. The program's own values
// stand in them at start; the level settings files overwrite what they name
// (a field that no file sets keeps its value from the level before), and
// level start derives the rest: the disease lists and the starting cash of
// the local player's level. Not saved: a loaded game reads its level's
// settings again.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/world/simulation_hooks.h"

constexpr int EXPERTISE_ROWS = 47;
constexpr int TOWN_ROWS = 16;     // one per level number 0..15
constexpr int STAFF_KIND_ROWS = 10;
constexpr int CRITERIA_ROWS = 10;
constexpr int NET_CRITERIA_ROWS = 20;
constexpr int POPN_ROWS = 30;
constexpr int STAFF_LEVEL_ROWS = 30;
constexpr int EMERGENCY_ROWS = 20;
constexpr int QUAKE_ROWS = 16;
constexpr int COMPUTER_ROWS = 20;
constexpr int VISUAL_DISEASES = 14;     // conditions 2..15
constexpr int NON_VISUAL_DISEASES = 20; // conditions 16..35
constexpr int FIRST_VISUAL_DISEASE = 2;
constexpr int FIRST_NON_VISUAL_DISEASE = 16;
constexpr int LEVEL_DISEASE_LIST_SIZE = VISUAL_DISEASES + NON_VISUAL_DISEASES;
constexpr uint8_t CURED_BY_DRUG = 39;   // an Expertise object kind: no machine
constexpr uint8_t LEVEL_KIND_RAT_HUNT = 1;
constexpr uint8_t LEVEL_KIND_STAFF = 2;

// ExpertiseRow::flags: the ward's row (42) comes first; the row is
// treatable only once the ward is.
constexpr uint8_t EXPERTISE_WARD_FIRST = 0x01;

#pragma pack(push, 1)
// One row per condition or disease step (row 0 empty, 1 the general
// diagnosis, 2..35 the diseases, 36..43 the diagnosis rooms, 44 the autopsy).
struct ExpertiseRow {
    uint16_t staff_mask;     // StaffQualification bits
    uint16_t StartPrice;
    uint8_t object_kind;     // the machine of the step; CURED_BY_DRUG
    uint8_t research_type;   // 0 none, 1 drug, 2 cure machine, 3 diagnosis machine
    uint8_t diagnosis_list;
    uint8_t flags;           // EXPERTISE_WARD_FIRST
    uint8_t outcome;
    uint8_t room_kind;
    uint8_t ContRate;
    uint8_t critical;
    uint32_t RschReqd;
    uint16_t MaxDiagDiff;
    uint8_t Known;
};
static_assert(sizeof(ExpertiseRow) == 19);
static_assert(offsetof(ExpertiseRow, StartPrice) == 2);
static_assert(offsetof(ExpertiseRow, object_kind) == 4);
static_assert(offsetof(ExpertiseRow, ContRate) == 10);
static_assert(offsetof(ExpertiseRow, RschReqd) == 12);
static_assert(offsetof(ExpertiseRow, MaxDiagDiff) == 16);
static_assert(offsetof(ExpertiseRow, Known) == 18);

// One row per level number.
struct TownRow {
    uint32_t StartCash;
    uint8_t unused1;
    uint8_t special_row;
    uint8_t level_kind;      // 0 normal, LEVEL_KIND_RAT_HUNT, LEVEL_KIND_STAFF
    uint32_t IllRate;        // one arriving patient in IllRate has a visual condition
    uint8_t unused2[3];
    uint16_t InflationRate;  // hundredths of a percent
    uint16_t InterestRate;   // hundredths of a percent a year
    uint16_t insured_one_in;
    uint8_t unused3[9];
};
static_assert(sizeof(TownRow) == 29);
static_assert(offsetof(TownRow, level_kind) == 6);
static_assert(offsetof(TownRow, IllRate) == 7);
static_assert(offsetof(TownRow, InflationRate) == 14);
static_assert(offsetof(TownRow, InterestRate) == 16);
static_assert(offsetof(TownRow, insured_one_in) == 18);

// One row per staff kind.
struct StaffRow {
    uint16_t MinSalary;
    uint8_t unused[11];
};
static_assert(sizeof(StaffRow) == 13);

// The level's single values and short arrays (gbv).
struct GlobalValues {
    uint16_t LandCostPerTile;
    uint16_t DisasterLaunch;
    uint16_t EpidemicCompLo;
    int16_t SalaryAdd[9];
    uint16_t SalaryAbilityDivisor;
    uint16_t ResearchPointsDivisor;
    uint16_t ReduceContRate;
    uint16_t AutopsyRschPercent;
    uint16_t AutopsyRepHitPercent;
    uint16_t StartRating;
    uint16_t StartCost;
    uint16_t NotTired;
    uint16_t Tired;
    uint16_t VeryTired;
    uint16_t CrackUpTired;
    uint16_t RecoveryFactor;
    uint16_t RecoveryMinimum;
    uint16_t ScoreMaxInc;
    uint16_t MinDrugCost;
    uint16_t RestStanding;
    uint16_t RestSofa;
    uint16_t RestGame;
    uint16_t RestSnooker;
    uint16_t WorkLight;
    uint16_t ModifyFreq;
    uint16_t HowContagious;
    uint16_t MaxDiagDiff;
    uint16_t VacCost;
    uint16_t ReduceContMonths;
    uint16_t ReduceContPeepCount;
    uint16_t HoldVisualMonths;
    uint16_t HoldVisualPeepCount;
    uint16_t TrainingRate;
    uint16_t DoctorThreshold;
    uint16_t ConsultantThreshold;
    uint16_t MaxObjectStrength;
    uint16_t ResearchIncrement;
    uint16_t MayorLaunch;
    uint16_t QPoints;
    uint16_t DistPoints;
    uint16_t NoStaffPoints;
    int16_t LitterDrop;
    int16_t BowelOverflows;
    int16_t VomitLimit;
    int16_t LeaveMax;
    int16_t ResignMax;
    int16_t Happy;
    int16_t Unhappy;
    int16_t VeryUnhappy;
    int16_t DrinkHappy;
    int16_t ToiletHappy;
    int16_t SalaryTooHigh;
    int16_t BowelFull;
    uint16_t LitterRandom;
    int16_t SalaryTooLow;
    uint16_t TrainingValue[3];
    uint16_t EpidemicFine;
    uint16_t EpidemicCompHi;
    uint16_t MinimumAbductTime;
    uint16_t AbductionsPerYear;
    uint8_t AllocRand;
    uint8_t AllocTotalRep;
    uint8_t AllocIndRep;
    uint8_t PromoDoc;
    uint8_t PromoCon;
    uint8_t AllocDelay;
    uint8_t DrugImproveRate;
    uint8_t ContagiousSpreadFactor;
    uint8_t RschImproveCostPercent;
    uint8_t RschImproveIncrementPercent;
    uint16_t AbilityThreshold[3];
    uint32_t RemoveRatHoleChance;
};

// The goals of win_criteria and lose_criteria; the last three fields are
// written by the evaluation.
struct CriteriaRow {
    uint16_t Criteria;
    uint16_t MaxMin;
    int32_t Value;
    int32_t Bound;
    uint16_t Group;
    uint16_t met;
    int32_t current;
    uint16_t progress;
};
static_assert(sizeof(CriteriaRow) == 22);
static_assert(offsetof(CriteriaRow, Value) == 4);
static_assert(offsetof(CriteriaRow, Group) == 12);
static_assert(offsetof(CriteriaRow, progress) == 20);

struct NetCriteriaRow {
    uint16_t Criteria;
    uint16_t used;           // cleared at level start
    int32_t Value;
    uint16_t Month;
    uint16_t TimeToDo;
};
static_assert(sizeof(NetCriteriaRow) == 12);
static_assert(offsetof(NetCriteriaRow, Month) == 8);

struct PopulationRow {
    uint16_t Month;
    int16_t Change;
};
static_assert(sizeof(PopulationRow) == 4);

struct StaffLevelRow {
    uint16_t Month;
    uint16_t Nurses;
    uint16_t Doctors;
    uint16_t Handymen;
    uint16_t Receptionists;
    uint8_t ShrkRate;
    uint8_t SurgRate;
    uint8_t RschRate;
    uint8_t ConsRate;
    uint8_t JrRate;
    uint32_t Seed;
};
static_assert(sizeof(StaffLevelRow) == 19);
static_assert(offsetof(StaffLevelRow, ShrkRate) == 10);
static_assert(offsetof(StaffLevelRow, Seed) == 15);

struct EmergencyRow {
    uint16_t StartMonth;
    uint16_t EndMonth;
    uint8_t Min;
    uint8_t Max;
    uint8_t Illness;
    uint8_t PercWin;
    uint16_t Bonus;
};
static_assert(sizeof(EmergencyRow) == 10);

struct QuakeRow {
    uint16_t StartMonth;
    uint16_t EndMonth;
    uint16_t Severity;
};
static_assert(sizeof(QuakeRow) == 6);

// A rival's personality.
struct ComputerRow {
    uint8_t Skill;
    uint8_t StaffLevels;
    uint8_t Luck;
    uint8_t Speed;
    uint8_t Comfort;
    uint8_t GuessAt;
    uint8_t start_section;
    uint8_t Playing;
    uint8_t unused;
};
static_assert(sizeof(ComputerRow) == 9);

// The thresholds and prizes of the yearly awards (awards_trophies).
struct AwardValues {
    uint8_t RatKillsAbsolute;
    uint8_t CansofCoke;
    uint8_t PlantBonus;
    uint8_t TrophyStaffHappinessBonus;
    uint8_t TrophyMayorBonus;
    uint8_t CuresAward;
    uint8_t CuresPoor;
    uint8_t DeathsAward;
    uint8_t DeathsPoor;
    uint8_t CuresVDeathsAward;
    uint8_t CuresVDeathsPoor;
    uint8_t EmergencyAward;
    uint8_t EmergencyPoor;
    uint8_t StaffHappinessAward;
    uint8_t StaffHappinessPoor;
    uint8_t PeepHappinessAward;
    uint8_t PeepHappinessPoor;
    uint8_t WaitingTimesAward;
    uint8_t WaitingTimesPoor;
    uint8_t WellKeptTechAward;
    uint8_t WellKeptTechPoor;
    uint16_t RatKillsAbsoluteBonus;
    uint16_t CansofCokeBonus;
    uint16_t TrophyReputationBonus;
    uint16_t RatKillsPercentageBonus;
    uint16_t TrophyCuresBonus;
    uint16_t TrophyDeathBonus;
    uint16_t ReputationAward;
    uint16_t ReputationPoor;
    int16_t Reputation;
    uint8_t Plant;
    uint8_t TrophyStaffHappiness;
    uint8_t RatKillsPercentage;
    uint8_t TrophyMayor;
    uint8_t PopulationPercentageAward;
    uint8_t PopulationPercentagePoor;
    uint32_t HospValueAward;
    uint32_t HospValuePoor;
    uint8_t CleanlinessAward;
    uint8_t CleanlinessPoor;
    int16_t CuresBonus;
    int16_t CuresPenalty;
    int16_t DeathsBonus;
    int16_t DeathsPenalty;
    int16_t CuresVDeathsBonus;
    int16_t CuresVDeathsPenalty;
    int16_t AwardReputationBonus;
    int16_t AwardReputationPenalty;
    int8_t PopulationPercentageBonus;
    int8_t PopulationPercentagePenalty;
    int8_t CleanlinessBonus;
    int8_t CleanlinessPenalty;
    int8_t EmergencyBonus;
    int8_t EmergencyPenalty;
    int8_t AwardStaffHappinessBonus;
    int8_t AwardStaffHappinessPenalty;
    int8_t PeepHappinessBonus;
    int8_t PeepHappinessPenalty;
    int8_t WaitingTimesBonus;
    int8_t WaitingTimesPenalty;
    int8_t WellKeptTechBonus;
    int8_t WellKeptTechPenalty;
    int8_t ResearchBonus;
    int8_t ResearchPenalty;
    int16_t HospValueBonus;
    int16_t HospValuePenalty;
    uint32_t NewTechAward;
    uint32_t NewTechPoor;
};
#pragma pack(pop)

struct LevelTables {
    uint8_t month_lengths[12]; // days of each month; no leap years
    ExpertiseRow expertise[EXPERTISE_ROWS];
    TownRow towns[TOWN_ROWS];
    StaffRow staff[STAFF_KIND_ROWS];
    GlobalValues gbv;
    CriteriaRow win_criteria[CRITERIA_ROWS];
    CriteriaRow lose_criteria[CRITERIA_ROWS];
    NetCriteriaRow net_criteria[NET_CRITERIA_ROWS];
    PopulationRow popn[POPN_ROWS];
    StaffLevelRow staff_levels[STAFF_LEVEL_ROWS];
    EmergencyRow emergency_control[EMERGENCY_ROWS];
    QuakeRow quake_control[QUAKE_ROWS];
    ComputerRow computer[COMPUTER_ROWS];
    AwardValues awards_trophies;
    // The arrival weights of the visual and the non-visual conditions, and
    // the month index from which each visual condition may arrive.
    uint16_t visuals[VISUAL_DISEASES];
    uint16_t non_visuals[NON_VISUAL_DISEASES];
    uint16_t visuals_available[VISUAL_DISEASES];

    // Derived when the level's settings are read. The weights as running
    // sums (the last is the total; held at 65,535), so that a value below
    // the total picks a condition by weight; the weights themselves stay as
    // read, so reading the settings again gives the same sums.
    uint16_t visual_sums[VISUAL_DISEASES];
    uint16_t non_visual_sums[NON_VISUAL_DISEASES];
    uint16_t disease_list[LEVEL_DISEASE_LIST_SIZE]; // conditions that can occur
    uint16_t disease_count;
    // Derived at level start and after a load (derive_start_cash).
    int32_t start_cash; // towns.StartCash of the local player's level
};

LevelTables& level_tables();
// The program's own values everywhere, nothing derived.
void level_tables_reset();

// Days of a month 0-11; a month index outside the table (from a damaged
// saved game) counts as the month it would be after wrapping.
int month_length(int month);

// start_cash from towns.StartCash of the local hospital's level (row 1 for
// a level byte past the table): at level start and after a load.
void derive_start_cash();

// The level's values as the world reads them (game/world/simulation_hooks.h
// says what each is).
int level_queue_points();
int level_land_cost_per_tile();
int level_distance_points();
int expertise_object_kind(int row);
uint16_t expertise_staff_mask(int row);
int expertise_room_kind(int row);
bool expertise_needs_ward(int row);
int level_leave_max();
int level_no_staff_points();
EffectLevelValues level_effect_values();
