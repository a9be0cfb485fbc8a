#include "game/sim/outcome.h"

// LEAST BODY: there are no goals, so no level is won or lost here.
void check_level_won() {}
void check_level_outcome() {}
void count_net_criterion(int, int) {}
void net_criteria_progress(int) {}
