// The level's goals and outcome.
#pragma once
#include <cstdint>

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
