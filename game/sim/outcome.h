// The level's goals and outcome.
#pragma once
#include <cstdint>

// The network criterion in force for the local player, a saved word of the
// interaction block (game/sim/saved_words.h).
#pragma pack(push, 1)
struct NetCriterion {
    uint16_t code; // the net_criteria row's Criteria; 0 none
    uint16_t done;
    int32_t target;          // the row's Value
    uint16_t deadline;       // month index
    uint16_t cures_at_start; // the hospital's cures when it became active
};
#pragma pack(pop)
static_assert(sizeof(NetCriterion) == 12);

NetCriterion& net_criterion();
void net_criterion_reset();

// At the end of every third month: whether the winning goals are met.
void check_level_won();
// In the end-of-level sequence: the level's outcome.
void check_level_outcome();
// In a network game, for the local player: notes that the event happened
// when it is the game's current criterion.
constexpr int NET_CRITERION_PARCEL = 3; // a parcel was bought
void count_net_criterion(int event, int player);
// The player's next network criterion (network games, local player).
void net_criteria_progress(int player);
// The active network criterion of the local player: its target value, and
// the months left to its deadline (the deadline month minus the months
// elapsed since the game began); both 0 while none is active. The
// information box of the network objective shows them.
int32_t net_criterion_value();
int net_criterion_months_left();
