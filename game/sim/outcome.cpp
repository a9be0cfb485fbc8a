#include "game/sim/outcome.h"

// No level is won or lost here: there are no goals yet.
void check_level_won() {}
void check_level_outcome() {}
void count_net_criterion(int, int) {}
void net_criteria_progress(int) {}
