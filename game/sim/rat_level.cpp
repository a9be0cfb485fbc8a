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
const SpecialLevelRow* special_level_row(int row)
{
    static constexpr SpecialLevelRow ROWS[SPECIAL_LEVEL_ROWS] = {
        {},
        {100, 10, 32, 10, 5684990, 3, 50},
        {50, 15, 32, 10, 2467894, 5, 30},
        {0, 0, 0, 0, 4598213, 3, 30},
    };
    return row >= 0 && row < SPECIAL_LEVEL_ROWS ? &ROWS[row] : nullptr;
}
// LEAST BODY (the disasters issue): no rat runs; the world is left as it is.
void spawn_rat(int) {}

// LEAST BODY (the disasters issue, #46): the rat checks keep no such mark;
// nothing is armed.
void arm_immediate_rat() {}
