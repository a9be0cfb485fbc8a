// The level's goals and outcome.
#pragma once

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
