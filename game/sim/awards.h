// The yearly awards' records: the yearly statistics arrays and counters
// (saved as one region of their own), the league tables of all players and
// the deaths count kept from the last year end (saved words of the
// interaction block). Where each lies: game/sim/saved_words.h.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int YEARLY_SLOTS = 13; // slot 0, then slots 1-12 for January to December
constexpr int LEAGUE_TABLES = 8;
constexpr int LEAGUE_ENTRIES = 4;

#pragma pack(push, 1)
// The census's yearly arrays: the month end writes the slot of the month
// just begun.
struct YearlyArrays {
    uint32_t staff_happiness[YEARLY_SLOTS];   // average x 256
    uint32_t patient_happiness[YEARLY_SLOTS]; // average x 256
    uint32_t waiting_time[YEARLY_SLOTS];      // average x 256
    uint32_t plant_health[YEARLY_SLOTS];      // score x 1,638,400 / plants
    uint32_t machine_wear[YEARLY_SLOTS];      // sum
    uint32_t machines[YEARLY_SLOTS];          // machines counted
};
static_assert(sizeof(YearlyArrays) == 312);

// The year's counters, cleared at the year end.
struct YearlyStatistics {
    uint16_t drinks_sold;
    int32_t visitor_rating_sum;
    uint8_t visits;
    uint8_t emergencies;
    int32_t emergency_score;
    uint8_t machine_exploded;
    int32_t research_gathered;
    int32_t research_spent;
    int32_t rats_shot;
    int32_t shots_fired;
};
static_assert(sizeof(YearlyStatistics) == 29);

// The region of the saved game that holds them.
struct AwardsState {
    YearlyArrays yearly;
    YearlyStatistics statistics;
};
static_assert(sizeof(AwardsState) == 341);

// Eight tables of the four players, best first: worth, score, cures,
// deaths, cure percentage, staff, patients, hospital value. An entry holds
// a 27-bit value and a 5-bit player number.
struct LeagueTables {
    uint32_t entries[LEAGUE_TABLES][LEAGUE_ENTRIES];
};
static_assert(sizeof(LeagueTables) == 128);
#pragma pack(pop)

AwardsState& awards_state();
void awards_state_reset();
// Its part of the state hash: the whole region.
uint32_t hash_awards_state(uint32_t hash);

LeagueTables& league_tables();
void league_tables_reset();

// The low byte of the local hospital's deaths at the last year end.
struct DeathsAtYearEnd {
    uint8_t low_byte;
};
DeathsAtYearEnd& deaths_at_year_end();
void deaths_at_year_end_reset();

// League tables' entries: the value in the high 27 bits, the player in
// the low 5.
constexpr int LEAGUE_PLAYER_BITS = 5;
constexpr uint32_t LEAGUE_VALUE_MAX = (1u << 27) - 1;
// The figures a table holds: 27 bits, signed.
constexpr int32_t LEAGUE_VALUE_LOWEST = -(1 << 26);
constexpr int32_t LEAGUE_VALUE_HIGHEST = (1 << 26) - 1;
enum LeagueTable : int {
    LEAGUE_WORTH = 0,
    LEAGUE_SCORE = 1,
    LEAGUE_CURES = 2,
    LEAGUE_DEATHS = 3,
    LEAGUE_CURE_PERCENTAGE = 4,
    LEAGUE_STAFF = 5,
    LEAGUE_PATIENTS = 6,
    LEAGUE_HOSPITAL_VALUE = 7,
};
inline uint32_t league_value(uint32_t entry) { return entry >> LEAGUE_PLAYER_BITS; }
inline int league_player(uint32_t entry) { return static_cast<int>(entry & ((1u << LEAGUE_PLAYER_BITS) - 1)); }

constexpr int TROPHY_ROWS = 9;
constexpr int AWARD_ROWS = 13;
// TrophyRow::money and AwardRow::money.
constexpr uint8_t PRIZE_REPUTATION = 0;
constexpr uint8_t PRIZE_MONEY = 1;
// The type record_trophy and record_award are given.
constexpr int PAID_IN_REPUTATION = 1;
constexpr int PAID_IN_MONEY = 2;
// AwardRow::sign.
constexpr uint8_t AWARD_GIVEN = 1;
constexpr uint8_t POOR_MARK = 255;
// What a reputation prize pays instead when the reputation does not move.
constexpr int32_t TROPHY_FALLBACK = 5000;
constexpr int32_t AWARD_FALLBACK = 2500;

#pragma pack(push, 1)
struct TrophyRow {
    uint8_t kind;
    uint8_t text; // kind x 3 + 1..3
    int16_t amount;
    uint8_t money; // PRIZE_
};
struct AwardRow {
    uint8_t sign; // 0 none, AWARD_GIVEN or POOR_MARK
    uint8_t kind;
    uint8_t text; // kind x 3 + 1 + variant
    int16_t amount;
    uint8_t money; // PRIZE_
};
#pragma pack(pop)

// What the awards screen shows of the last year end: the trophies and
// awards in the order given, the local player's rats shot and shooting
// percentage, and the year's statistics as the trophies saw them (the
// awards judge them after the year's counters are cleared). Kept on this
// machine, not saved.
struct AwardRows {
    TrophyRow trophies[TROPHY_ROWS];
    AwardRow awards[AWARD_ROWS];
    uint8_t trophy_count;
    uint8_t award_count;
    int32_t rats_shot;
    int32_t shooting_percentage;
    YearlyStatistics year;
};
AwardRows& award_rows();
void award_rows_reset();

// 1 when every one of the twelve values is >= the bound (at_least) or <=
// it (otherwise).
int compare_twelve_values(const int32_t* values, int64_t bound, bool at_least);
// Judges one award kind for the local player by the field at `offset` of
// the hospital records (`width` 1, 2 or 4 bytes, signed or not), read at
// the same place in the others' records.
void compare_players_for_award(size_t offset, int width, bool is_signed, int kind, int64_t award_threshold,
                               int64_t poor_threshold, int type, int bonus, int penalty);
void record_award(int kind, uint8_t sign, int variant, int amount, int type);
void record_trophy(int kind, int amount, int type);

// The year end's steps, in the calendar's order: the year's values summed,
// the trophies, the year's statistics cleared, the awards screen opened and
// the awards given.
void sum_yearly_values();
void compute_yearly_trophies();
void reset_yearly_statistics();
void open_awards_screen();
void compute_yearly_awards();
