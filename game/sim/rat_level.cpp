#include "game/sim/rat_level.h"

void rat_level_state_reset() { rat_level_state() = RatLevelState{}; }

// Outside a rat-shooting level the margins are 4 and 16; the level's
// weapons change the inner one.
int rat_inner_margin() { return 4; }
int rat_outer_margin() { return 16; }

// LEAST BODY (the disasters issue): no rat runs; the world is left as it is.
void spawn_rat(int) {}
