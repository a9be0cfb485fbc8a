#include "game/sim/events.h"

// LEAST BODY: rat blasts are not built; these change nothing.
void rat_blast(uint16_t, int) {}
void leave_shot_rat_litter(int, int) {}

// LEAST BODY: a level starts without rats or disasters; these change
// nothing.
void start_rat_mode(int) {}
void schedule_disaster() {}

// LEAST BODY (the events issue, #45): no visitor or inspector; these
// change nothing.
void update_vip_visits() {}
void launch_health_inspector(int) {}
