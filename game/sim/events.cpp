#include "game/sim/events.h"

// LEAST BODY (the events issue, #45): no visitor or inspector; these
// change nothing.
void update_vip_visits() {}
void launch_health_inspector(int) {}
