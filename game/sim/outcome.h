// The level's goals and outcome.
#pragma once

// At the end of every third month: whether the winning goals are met.
void check_level_won();
// In the end-of-level sequence: the level's outcome.
void check_level_outcome();
