#include "game/sim/outcome.h"

void net_criterion_reset() { net_criterion() = NetCriterion{}; }

// LEAST BODY: there are no goals, so no level is won or lost here.
void check_level_won() {}
void check_level_outcome() {}
void count_net_criterion(int, int) {}
void net_criteria_progress(int) {}
// LEAST BODY: no network criterion is ever active, so it has no value and
// no months left.
int32_t net_criterion_value() { return 0; }
int net_criterion_months_left() { return 0; }
