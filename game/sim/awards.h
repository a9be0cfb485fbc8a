// The yearly awards' records: the yearly statistics arrays and counters
// (saved as one region of their own), the league tables of all players and
// the deaths count kept from the last year end (saved words of the
// interaction block). Where each lies: game/sim/saved_words.h.
#pragma once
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

// The year end's steps, in the calendar's order: the year's values summed,
// the trophies, the year's statistics cleared, the awards screen opened and
// the awards given.
void sum_yearly_values();
void compute_yearly_trophies();
void reset_yearly_statistics();
void open_awards_screen();
void compute_yearly_awards();
