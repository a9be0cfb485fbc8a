// The game's own exchanges in a network game beside the command records:
// the players' statistics at each year's end, and each player's result of
// the network criterion. Each registers its own record in the library's
// exchange buffer for one exchange; the command records are registered
// again before the next frame's exchange.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/players.h"

#pragma pack(push, 1)
// One player's statistics, from the sender's hospital record into every
// machine's copy of that player's record.
struct StatisticsRecord {
    uint8_t header[4]; // the network library's
    int32_t score;
    int32_t balance;
    int32_t loan;
    uint16_t cures;
    uint16_t deaths;
    uint16_t patients;
    uint16_t owned_cells;
    int32_t reputation;
    uint16_t patient_happiness;
    uint16_t plants_bought;
    uint16_t radiators_bought;
    uint8_t heating_level;
    uint8_t heating_locked;
    uint16_t machines_exploded;
    uint16_t objects_class4_bought;
    uint16_t staff_employed;
    uint16_t staff_kind0;
    uint16_t staff_kind1;
    uint8_t reserved[6];
    uint16_t objects_class3_bought;
    uint16_t litter_level;
    uint8_t rat_holes_used;
    int32_t hospital_value;
    int32_t reputation_sum;
    int32_t reputation_count;
};

// One player's value (the network criterion's result: 0 passed, 1 failed).
struct ValueRecord {
    uint8_t header[4];
    uint8_t value;
    uint8_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(StatisticsRecord) == 69);
static_assert(offsetof(StatisticsRecord, owned_cells) == 22);
static_assert(offsetof(StatisticsRecord, reputation) == 24);
static_assert(offsetof(StatisticsRecord, heating_locked) == 35);
static_assert(offsetof(StatisticsRecord, staff_kind1) == 44);
static_assert(offsetof(StatisticsRecord, objects_class3_bought) == 52);
static_assert(offsetof(StatisticsRecord, rat_holes_used) == 56);
static_assert(offsetof(StatisticsRecord, hospital_value) == 57);
static_assert(offsetof(StatisticsRecord, reputation_count) == 65);
static_assert(sizeof(ValueRecord) == 6);

// The outcome byte that exchange_player_value decides.
enum NetDecision : uint8_t {
    NET_NOBODY_PASSED = 1, // every player sent 1
    NET_LOCAL_FAILED = 2,  // some player sent 0, the local player 1
    NET_LOCAL_PASSED = 3,  // the local player sent 0
};

struct NetExchangeState {
    StatisticsRecord statistics[MAX_PLAYERS]; // the exchange buffer of the year end
    ValueRecord values[MAX_PLAYERS];          // that of the network criterion
    uint8_t failed[MAX_PLAYERS];              // 1 for each player who sent 1
    // 2 once players both passed and failed the same criterion; the
    // screens show who failed from it.
    uint16_t mixed_results;
};

NetExchangeState& net_exchange_state();
void net_exchange_state_reset();

// The statistics of a player's hospital as this machine holds them (the
// header left 0).
StatisticsRecord statistics_of(int player);
// Each player's StatisticsRecord fields, as that player's machine holds them,
// into every machine's record of that player (two or more players).
void exchange_start_data();
// The local player's value to every machine (two or more players): the
// players who sent 1 are marked; with both kinds present the mixed flag
// becomes 2; with `decide` the level's outcome byte becomes NET_NOBODY_PASSED,
// NET_LOCAL_FAILED or NET_LOCAL_PASSED.
void exchange_player_value(int value, int decide);
// The month end's hook: it does nothing.
void empty_hook();
