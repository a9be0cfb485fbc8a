/*
 * Builds at compile time the table of level-configuration keys, one entry per named setting, and
 * maps each section id to the bytes of the table holding it. An entry carries a name, a type code
 * whose low three bits give the element width in bytes, a section id, an offset, a stride, an
 * element count and an allowed range. Element i of a key lies at offset + i x stride in the bytes
 * level_config_section returns for its section. consteval checks stop the build when a key's width
 * differs from its field or an offset or stride passes 16 bits.
 */
#include <cstddef>
#include <iterator>

#include "game/core/rodadezi.h"
#include "game/files/level_settings.h"
#include "game/sim/level_tables.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"

namespace {

// A key's width must be its field's: a mismatch stops the build.
consteval uint16_t checked(uint16_t type, size_t field_size, size_t elements_in_field)
{
    // A consteval function that reaches a throw is not a constant expression, so a mismatch
    // becomes a compile error rather than a run-time throw. The field must be exactly
    // elements_in_field times the width in type & 7. SalaryAdd's field, for example, must hold
    // nine of its type's width.
    if (static_cast<size_t>(type & 7) * elements_in_field != field_size)
        throw "a level key's width differs from its field";
    // The type comes back unchanged, so the checked call can stand in the entry as its type.
    return type;
}

consteval uint16_t narrow(size_t n)
{
    // The same throw trick applies here. Offsets and strides are stored as uint16_t, so 65535 is
    // the largest a key may use; a row struct past that size fails the build.
    if (n > 0xFFFF)
        throw "a level key's offset or stride does not fit 16 bits";
    // The check above makes this cast lossless.
    return static_cast<uint16_t>(n);
}

// One field in every row of a section's table.
#define FIELD(section, Row, field, type, elements, min, max)                                                           \
    {                                                                                                                  \
#section "." #field, checked(type, sizeof(Row::field), 1), KEY_SECTION(section), narrow(offsetof(Row, field)), \
            narrow(sizeof(Row)), elements, min, max                                                                    \
    }
// A single value, or a short array, of a section that has one row.
#define VALUE(section, Values, field, type, elements, min, max)                                                        \
    {                                                                                                                  \
#section "." #field, checked(type, sizeof(Values::field), elements), KEY_SECTION(section),                     \
            narrow(offsetof(Values, field)), narrow((type)&7), elements, min, max                                      \
    }
// A whole array under its own name.
#define WHOLE(array, type, elements, min, max)                                                                         \
    {                                                                                                                  \
#array, checked(type, sizeof(LevelTables::array), elements), KEY_SECTION(array), 0, narrow((type)&7),          \
            elements, min, max                                                                                         \
    }

// Pastes the section's lower-case macro argument onto SECTION_ID_, so FIELD(expertise, ...)
// reaches SECTION_ID_expertise. The macros above can use it before this definition because a macro
// body is expanded only where the macro is used. FIELD passes 1 to checked because its elements
// are rows spaced sizeof(Row) apart, each holding one value. VALUE and WHOLE pack their elements
// back to back, so their stride is the width itself, type & 7.
#define KEY_SECTION(section) SECTION_ID_##section
// Each lower-case name a macro uses as a section needs its constant here. A name without one
// leaves SECTION_ID_name undeclared, and the entry fails to compile.
constexpr uint8_t SECTION_ID_expertise = SECTION_EXPERTISE;
constexpr uint8_t SECTION_ID_objects = SECTION_OBJECTS;
constexpr uint8_t SECTION_ID_towns = SECTION_TOWNS;
constexpr uint8_t SECTION_ID_rooms = SECTION_ROOMS;
constexpr uint8_t SECTION_ID_staff = SECTION_STAFF;
constexpr uint8_t SECTION_ID_gbv = SECTION_GBV;
constexpr uint8_t SECTION_ID_win_criteria = SECTION_WIN_CRITERIA;
constexpr uint8_t SECTION_ID_lose_criteria = SECTION_LOSE_CRITERIA;
constexpr uint8_t SECTION_ID_net_criteria = SECTION_NET_CRITERIA;
constexpr uint8_t SECTION_ID_popn = SECTION_POPN;
constexpr uint8_t SECTION_ID_staff_levels = SECTION_STAFF_LEVELS;
constexpr uint8_t SECTION_ID_emergency_control = SECTION_EMERGENCY_CONTROL;
constexpr uint8_t SECTION_ID_quake_control = SECTION_QUAKE_CONTROL;
constexpr uint8_t SECTION_ID_computer = SECTION_COMPUTER;
constexpr uint8_t SECTION_ID_awards_trophies = SECTION_AWARDS_TROPHIES;
constexpr uint8_t SECTION_ID_visuals = SECTION_VISUALS;
constexpr uint8_t SECTION_ID_non_visuals = SECTION_NON_VISUALS;
constexpr uint8_t SECTION_ID_visuals_available = SECTION_VISUALS_AVAILABLE;

// FIELD(expertise, ExpertiseRow, ContRate, KEY_U8, 47, 0, 100) expands to "expertise.ContRate",
// KEY_U8 checked against the field, SECTION_EXPERTISE, offsetof(ExpertiseRow, ContRate), stride
// sizeof(ExpertiseRow), 47 elements and range 0..100. gbv and awards_trophies keys index into
// their one struct. WHOLE keys start at offset 0 of their array and carry its bare name. The
// section prefix keeps names apart, so expertise.MaxDiagDiff and gbv.MaxDiagDiff are different
// keys. Win and lose criteria share CriteriaRow but differ in range.
constexpr LevelConfigKey KEYS[] = {
    FIELD(expertise, ExpertiseRow, StartPrice, KEY_U16, 47, 0, 1000000),
    FIELD(expertise, ExpertiseRow, ContRate, KEY_U8, 47, 0, 100),
    FIELD(expertise, ExpertiseRow, RschReqd, KEY_U32, 47, 0, 1000000),
    FIELD(expertise, ExpertiseRow, MaxDiagDiff, KEY_U16, 47, 1, 1000),
    FIELD(expertise, ExpertiseRow, Known, KEY_U8, 47, 0, 1),
    FIELD(objects, ObjectType, StartCost, KEY_U32, 62, 0, 1000000),
    FIELD(objects, ObjectType, StartAvail, KEY_U8, 62, 0, 1),
    FIELD(objects, ObjectType, AvailableForLevel, KEY_U8, 62, 0, 1),
    FIELD(objects, ObjectType, WhenAvail, KEY_U16, 62, 0, 240),
    FIELD(objects, ObjectType, StartStrength, KEY_U8, 62, 1, 255),
    FIELD(towns, TownRow, StartCash, KEY_U32, 12, 0, 100000),
    FIELD(towns, TownRow, IllRate, KEY_U32, 12, 0, 100),
    FIELD(towns, TownRow, InterestRate, KEY_U16, 12, 0, 10000),
    FIELD(towns, TownRow, InflationRate, KEY_U16, 12, 0, 10000),
    FIELD(rooms, RoomType, Cost, KEY_S32, 31, 0, 50000),
    FIELD(staff, StaffRow, MinSalary, KEY_U16, 10, 0, 1000),
    VALUE(gbv, GlobalValues, LandCostPerTile, KEY_U16, 1, 0, 10000),
    VALUE(gbv, GlobalValues, DisasterLaunch, KEY_U16, 1, 0, 10000),
    VALUE(gbv, GlobalValues, EpidemicCompLo, KEY_U16, 1, 0, 10000),
    VALUE(gbv, GlobalValues, SalaryAdd, KEY_S16, 9, -1000, 1000),
    VALUE(gbv, GlobalValues, SalaryAbilityDivisor, KEY_U16, 1, 0, 100),
    VALUE(gbv, GlobalValues, ResearchPointsDivisor, KEY_U16, 1, 0, 100),
    VALUE(gbv, GlobalValues, ReduceContRate, KEY_U16, 1, 0, 100),
    VALUE(gbv, GlobalValues, AutopsyRschPercent, KEY_U16, 1, 0, 100),
    VALUE(gbv, GlobalValues, AutopsyRepHitPercent, KEY_U16, 1, 0, 100),
    VALUE(gbv, GlobalValues, StartRating, KEY_U16, 1, 1, 100),
    VALUE(gbv, GlobalValues, StartCost, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, NotTired, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, Tired, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, VeryTired, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, CrackUpTired, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, RecoveryFactor, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, RecoveryMinimum, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, ScoreMaxInc, KEY_U16, 1, 1, 10000),
    VALUE(gbv, GlobalValues, MinDrugCost, KEY_U16, 1, 1, 5000),
    VALUE(gbv, GlobalValues, RestStanding, KEY_U16, 1, 1, 5000),
    VALUE(gbv, GlobalValues, RestSofa, KEY_U16, 1, 1, 5000),
    VALUE(gbv, GlobalValues, RestGame, KEY_U16, 1, 1, 5000),
    VALUE(gbv, GlobalValues, RestSnooker, KEY_U16, 1, 1, 5000),
    VALUE(gbv, GlobalValues, WorkLight, KEY_U16, 1, 1, 5000),
    VALUE(gbv, GlobalValues, ModifyFreq, KEY_U16, 1, 1, 5000),
    VALUE(gbv, GlobalValues, HowContagious, KEY_U16, 1, 1, 1000),
    VALUE(gbv, GlobalValues, MaxDiagDiff, KEY_U16, 1, 1, 1000),
    VALUE(gbv, GlobalValues, VacCost, KEY_U16, 1, 1, 1000),
    VALUE(gbv, GlobalValues, ReduceContMonths, KEY_U16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, ReduceContPeepCount, KEY_U16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, HoldVisualMonths, KEY_U16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, HoldVisualPeepCount, KEY_U16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, TrainingRate, KEY_U16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, DoctorThreshold, KEY_U16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, ConsultantThreshold, KEY_U16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, MaxObjectStrength, KEY_U16, 1, 1, 500),
    VALUE(gbv, GlobalValues, ResearchIncrement, KEY_U16, 1, 1, 500),
    VALUE(gbv, GlobalValues, MayorLaunch, KEY_U16, 1, 1, 500),
    VALUE(gbv, GlobalValues, QPoints, KEY_U16, 1, 0, 50),
    VALUE(gbv, GlobalValues, DistPoints, KEY_U16, 1, 0, 50),
    VALUE(gbv, GlobalValues, NoStaffPoints, KEY_U16, 1, 0, 50),
    VALUE(gbv, GlobalValues, LitterDrop, KEY_S16, 1, 0, 500),
    VALUE(gbv, GlobalValues, BowelOverflows, KEY_S16, 1, 0, 500),
    VALUE(gbv, GlobalValues, VomitLimit, KEY_S16, 1, 0, 500),
    VALUE(gbv, GlobalValues, LeaveMax, KEY_S16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, ResignMax, KEY_S16, 1, 0, 1000),
    VALUE(gbv, GlobalValues, Happy, KEY_S16, 1, 0, 100),
    VALUE(gbv, GlobalValues, Unhappy, KEY_S16, 1, 0, 100),
    VALUE(gbv, GlobalValues, VeryUnhappy, KEY_S16, 1, 0, 100),
    VALUE(gbv, GlobalValues, DrinkHappy, KEY_S16, 1, 0, 50),
    VALUE(gbv, GlobalValues, ToiletHappy, KEY_S16, 1, 0, 50),
    VALUE(gbv, GlobalValues, SalaryTooHigh, KEY_S16, 1, 0, 50),
    VALUE(gbv, GlobalValues, BowelFull, KEY_S16, 1, 0, 200),
    VALUE(gbv, GlobalValues, LitterRandom, KEY_U16, 1, 0, 60000),
    VALUE(gbv, GlobalValues, SalaryTooLow, KEY_S16, 1, -50, 50),
    VALUE(gbv, GlobalValues, TrainingValue, KEY_U16, 3, 1, 1000),
    VALUE(gbv, GlobalValues, EpidemicFine, KEY_U16, 1, 1, 20000),
    VALUE(gbv, GlobalValues, EpidemicCompHi, KEY_U16, 1, 0, 20000),
    VALUE(gbv, GlobalValues, MinimumAbductTime, KEY_U16, 1, 0, 500),
    VALUE(gbv, GlobalValues, AbductionsPerYear, KEY_U16, 1, 0, 500),
    VALUE(gbv, GlobalValues, AllocRand, KEY_U8, 1, 1, 255),
    VALUE(gbv, GlobalValues, AllocTotalRep, KEY_U8, 1, 1, 255),
    VALUE(gbv, GlobalValues, AllocIndRep, KEY_U8, 1, 1, 255),
    VALUE(gbv, GlobalValues, PromoDoc, KEY_U8, 1, 1, 255),
    VALUE(gbv, GlobalValues, PromoCon, KEY_U8, 1, 1, 255),
    VALUE(gbv, GlobalValues, AllocDelay, KEY_U8, 1, 0, 255),
    VALUE(gbv, GlobalValues, DrugImproveRate, KEY_U8, 1, 1, 100),
    VALUE(gbv, GlobalValues, ContagiousSpreadFactor, KEY_U8, 1, 0, 100),
    VALUE(gbv, GlobalValues, RschImproveCostPercent, KEY_U8, 1, 0, 100),
    VALUE(gbv, GlobalValues, RschImproveIncrementPercent, KEY_U8, 1, 0, 100),
    VALUE(gbv, GlobalValues, AbilityThreshold, KEY_U16, 3, 0, 1000),
    VALUE(gbv, GlobalValues, RemoveRatHoleChance, KEY_U32, 1, 1, 10000),
    FIELD(win_criteria, CriteriaRow, Criteria, KEY_U16, 10, 0, 50),
    FIELD(win_criteria, CriteriaRow, Group, KEY_U16, 10, 0, 50),
    FIELD(win_criteria, CriteriaRow, MaxMin, KEY_U16, 10, 0, 1),
    FIELD(win_criteria, CriteriaRow, Value, KEY_S32, 10, -9000000, 9000000),
    FIELD(win_criteria, CriteriaRow, Bound, KEY_S32, 10, -9000000, 9000000),
    FIELD(lose_criteria, CriteriaRow, Criteria, KEY_U16, 10, 0, 50),
    FIELD(lose_criteria, CriteriaRow, Group, KEY_U16, 10, 0, 50),
    FIELD(lose_criteria, CriteriaRow, MaxMin, KEY_U16, 10, 0, 1),
    FIELD(lose_criteria, CriteriaRow, Value, KEY_S32, 10, -5000000, 5000000),
    FIELD(lose_criteria, CriteriaRow, Bound, KEY_S32, 10, -5000000, 5000000),
    FIELD(net_criteria, NetCriteriaRow, Criteria, KEY_U16, 20, 0, 50),
    FIELD(net_criteria, NetCriteriaRow, Value, KEY_S32, 20, -5000000, 5000000),
    FIELD(net_criteria, NetCriteriaRow, Month, KEY_U16, 20, 0, 120),
    FIELD(net_criteria, NetCriteriaRow, TimeToDo, KEY_U16, 20, 0, 120),
    FIELD(popn, PopulationRow, Month, KEY_U16, 30, 0, 500),
    FIELD(popn, PopulationRow, Change, KEY_S16, 30, -50, 50),
    FIELD(staff_levels, StaffLevelRow, Month, KEY_U16, 30, 0, 500),
    FIELD(staff_levels, StaffLevelRow, Nurses, KEY_U16, 30, 0, 30),
    FIELD(staff_levels, StaffLevelRow, Doctors, KEY_U16, 30, 0, 30),
    FIELD(staff_levels, StaffLevelRow, Handymen, KEY_U16, 30, 0, 30),
    FIELD(staff_levels, StaffLevelRow, Receptionists, KEY_U16, 30, 0, 30),
    FIELD(staff_levels, StaffLevelRow, ShrkRate, KEY_U8, 30, 1, 255),
    FIELD(staff_levels, StaffLevelRow, SurgRate, KEY_U8, 30, 0, 255),
    FIELD(staff_levels, StaffLevelRow, RschRate, KEY_U8, 30, 0, 255),
    FIELD(staff_levels, StaffLevelRow, ConsRate, KEY_U8, 30, 0, 255),
    FIELD(staff_levels, StaffLevelRow, JrRate, KEY_U8, 30, 0, 255),
    FIELD(staff_levels, StaffLevelRow, Seed, KEY_U32, 30, 0, 9999999),
    FIELD(emergency_control, EmergencyRow, StartMonth, KEY_U16, 20, 0, 500),
    FIELD(emergency_control, EmergencyRow, EndMonth, KEY_U16, 20, 0, 500),
    FIELD(emergency_control, EmergencyRow, Min, KEY_U8, 20, 0, 20),
    FIELD(emergency_control, EmergencyRow, Max, KEY_U8, 20, 0, 20),
    FIELD(emergency_control, EmergencyRow, Illness, KEY_U8, 20, 0, 36),
    FIELD(emergency_control, EmergencyRow, PercWin, KEY_U8, 20, 0, 100),
    FIELD(emergency_control, EmergencyRow, Bonus, KEY_U16, 20, 0, 20000),
    FIELD(quake_control, QuakeRow, StartMonth, KEY_U16, 16, 0, 500),
    FIELD(quake_control, QuakeRow, EndMonth, KEY_U16, 16, 0, 500),
    FIELD(quake_control, QuakeRow, Severity, KEY_U16, 16, 0, 20),
    FIELD(computer, ComputerRow, Skill, KEY_U8, 20, 1, 5),
    FIELD(computer, ComputerRow, StaffLevels, KEY_U8, 20, 0, 9),
    FIELD(computer, ComputerRow, Comfort, KEY_U8, 20, 0, 9),
    FIELD(computer, ComputerRow, Luck, KEY_U8, 20, 0, 4),
    FIELD(computer, ComputerRow, Speed, KEY_U8, 20, 0, 100),
    FIELD(computer, ComputerRow, GuessAt, KEY_U8, 20, 0, 100),
    FIELD(computer, ComputerRow, Playing, KEY_U8, 20, 0, 1),
    VALUE(awards_trophies, AwardValues, RatKillsAbsolute, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, CansofCoke, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, PlantBonus, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, TrophyStaffHappinessBonus, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, TrophyMayorBonus, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, CuresAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, CuresPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, DeathsAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, DeathsPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, CuresVDeathsAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, CuresVDeathsPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, EmergencyAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, EmergencyPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, StaffHappinessAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, StaffHappinessPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, PeepHappinessAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, PeepHappinessPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, WaitingTimesAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, WaitingTimesPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, WellKeptTechAward, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, WellKeptTechPoor, KEY_U8, 1, 0, 255),
    VALUE(awards_trophies, AwardValues, RatKillsAbsoluteBonus, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, CansofCokeBonus, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, TrophyReputationBonus, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, RatKillsPercentageBonus, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, TrophyCuresBonus, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, TrophyDeathBonus, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, ReputationAward, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, ReputationPoor, KEY_U16, 1, 0, 60000),
    VALUE(awards_trophies, AwardValues, Reputation, KEY_S16, 1, 0, 1000),
    VALUE(awards_trophies, AwardValues, Plant, KEY_U8, 1, 0, 100),
    VALUE(awards_trophies, AwardValues, TrophyStaffHappiness, KEY_U8, 1, 0, 100),
    VALUE(awards_trophies, AwardValues, RatKillsPercentage, KEY_U8, 1, 0, 100),
    VALUE(awards_trophies, AwardValues, TrophyMayor, KEY_U8, 1, 0, 100),
    VALUE(awards_trophies, AwardValues, PopulationPercentageAward, KEY_U8, 1, 0, 100),
    VALUE(awards_trophies, AwardValues, PopulationPercentagePoor, KEY_U8, 1, 0, 100),
    VALUE(awards_trophies, AwardValues, HospValueAward, KEY_U32, 1, 0, 2000000),
    VALUE(awards_trophies, AwardValues, HospValuePoor, KEY_U32, 1, 0, 2000000),
    VALUE(awards_trophies, AwardValues, CleanlinessAward, KEY_U8, 1, 1, 255),
    VALUE(awards_trophies, AwardValues, CleanlinessPoor, KEY_U8, 1, 1, 255),
    VALUE(awards_trophies, AwardValues, CuresBonus, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, CuresPenalty, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, DeathsBonus, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, DeathsPenalty, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, CuresVDeathsBonus, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, CuresVDeathsPenalty, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, AwardReputationBonus, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, AwardReputationPenalty, KEY_S16, 1, -32000, 32000),
    VALUE(awards_trophies, AwardValues, PopulationPercentageBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, PopulationPercentagePenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, CleanlinessBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, CleanlinessPenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, EmergencyBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, EmergencyPenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, AwardStaffHappinessBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, AwardStaffHappinessPenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, PeepHappinessBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, PeepHappinessPenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, WaitingTimesBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, WaitingTimesPenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, WellKeptTechBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, WellKeptTechPenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, ResearchBonus, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, ResearchPenalty, KEY_S8, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, HospValueBonus, KEY_S16, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, HospValuePenalty, KEY_S16, 1, -127, 127),
    VALUE(awards_trophies, AwardValues, NewTechAward, KEY_U32, 1, 0, 4000000),
    VALUE(awards_trophies, AwardValues, NewTechPoor, KEY_U32, 1, 0, 4000000),
    WHOLE(non_visuals, KEY_U16, 20, 0, 10000),
    WHOLE(visuals, KEY_U16, 14, 0, 10000),
    WHOLE(visuals_available, KEY_U16, 14, 0, 1000),
};
// Adding or removing a key stops the build until LEVEL_CONFIG_KEY_COUNT is changed to match, so
// the table's length and that constant never disagree.
static_assert(std::size(KEYS) == LEVEL_CONFIG_KEY_COUNT);

#undef FIELD
#undef VALUE
#undef WHOLE
#undef KEY_SECTION

// Reports the byte size of count objects of T starting at first, and hands back the same address
// as bytes. For example, &t.gbv with count 1 gives sizeof(GlobalValues).
template <typename T>
uint8_t* bytes_of(T* first, uint32_t count, uint32_t* size)
{
    *size = static_cast<uint32_t>(sizeof(T)) * count;
    // A byte pointer may view any object's storage, which is how a key's offset and stride are
    // applied to the section.
    return reinterpret_cast<uint8_t*>(first);
}

} // namespace

// Returns the first of LEVEL_CONFIG_KEY_COUNT entries. The table is a namespace-scope constant, so
// the pointer stays valid for the whole program.
const LevelConfigKey* level_config_keys() { return KEYS; }

// Gives the bytes, and their size, of the table a section id names; a key's offset and stride
// index into these bytes. Most rows come from level_tables(), but the objects and rooms sections
// come from object_types() and room_types().
uint8_t* level_config_section(int section, uint32_t* size)
{
    // Taken by reference, so the pointers returned point into the live tables and not into a copy.
    LevelTables& t = level_tables();
    // One case for each SECTION_ID_ constant above, so every key in the table reaches a section
    // here.
    switch (section) {
    case SECTION_EXPERTISE:
        return bytes_of(t.expertise, EXPERTISE_ROWS, size);
    // Object and room rows sit outside LevelTables. Their FIELD keys take their offsets and
    // strides from ObjectType and RoomType.
    case SECTION_OBJECTS:
        return bytes_of(object_types(), OBJECT_KIND_COUNT, size);
    case SECTION_TOWNS:
        return bytes_of(t.towns, TOWN_ROWS, size);
    case SECTION_ROOMS:
        return bytes_of(room_types(), ROOM_KINDS, size);
    case SECTION_STAFF:
        return bytes_of(t.staff, STAFF_KIND_ROWS, size);
    // gbv is a single struct, and its VALUE keys' offsets are taken within GlobalValues.
    case SECTION_GBV:
        return bytes_of(&t.gbv, 1, size);
    case SECTION_WIN_CRITERIA:
        return bytes_of(t.win_criteria, CRITERIA_ROWS, size);
    case SECTION_LOSE_CRITERIA:
        return bytes_of(t.lose_criteria, CRITERIA_ROWS, size);
    case SECTION_NET_CRITERIA:
        return bytes_of(t.net_criteria, NET_CRITERIA_ROWS, size);
    case SECTION_POPN:
        return bytes_of(t.popn, POPN_ROWS, size);
    case SECTION_STAFF_LEVELS:
        return bytes_of(t.staff_levels, STAFF_LEVEL_ROWS, size);
    case SECTION_EMERGENCY_CONTROL:
        return bytes_of(t.emergency_control, EMERGENCY_ROWS, size);
    case SECTION_QUAKE_CONTROL:
        return bytes_of(t.quake_control, QUAKE_ROWS, size);
    case SECTION_COMPUTER:
        return bytes_of(t.computer, COMPUTER_ROWS, size);
    // The awards section is likewise one struct, and its offsets are taken within AwardValues.
    case SECTION_AWARDS_TROPHIES:
        return bytes_of(&t.awards_trophies, 1, size);
    // visuals and visuals_available both span VISUAL_DISEASES entries. Their WHOLE keys walk them
    // at a stride of the element width.
    case SECTION_VISUALS:
        return bytes_of(t.visuals, VISUAL_DISEASES, size);
    case SECTION_NON_VISUALS:
        return bytes_of(t.non_visuals, NON_VISUAL_DISEASES, size);
    case SECTION_VISUALS_AVAILABLE:
        return bytes_of(t.visuals_available, VISUAL_DISEASES, size);
    // An unknown section id gives null with size 0, so a caller sees an empty section and not a
    // leftover size.
    default:
        *size = 0;
        return nullptr;
    }
}
