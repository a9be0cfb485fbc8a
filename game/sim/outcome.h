// The level's goals and outcome.
#pragma once

// At the end of every third month: whether the winning goals are met.
void check_level_won();
// In the end-of-level sequence: the level's outcome.
void check_level_outcome();
// In a network game, for the local player: notes that the event (3: a
// parcel was bought) happened when it is the game's current criterion.
void count_net_criterion(int event, int player);
