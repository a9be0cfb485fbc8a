#include "game/sim/rat_level.h"

void rat_level_state_reset() { rat_level_state() = RatLevelState{}; }

// Outside a rat-shooting level the margins are 4 and 16; the level's
// weapons change the inner one.
int rat_inner_margin() { return 4; }
int rat_outer_margin() { return 16; }

// LEAST BODY (the rats issue, #46): no rat appears and the rat-shooting
// level does not move on.
void update_rat_level() {}
void daily_rat_chance() {}
