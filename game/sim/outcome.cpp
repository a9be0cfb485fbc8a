#include "game/sim/outcome.h"

// Seams until the goals are built: no level is won or lost here.
void check_level_won() {}
void check_level_outcome() {}
void count_net_criterion(int, int) {}
