#include "game/sim/events.h"

// LEAST BODY: rat blasts are not built; these change nothing.
void rat_blast(uint16_t, int) {}
void leave_shot_rat_litter(int, int) {}

// LEAST BODY: a level starts without rats or disasters; these change
// nothing.
void start_rat_mode(int) {}
void schedule_disaster() {}

// LEAST BODY (the events issue, #45): no visitor, epidemic or inspector;
// these change nothing.
void update_vip_visits() {}
bool update_epidemic_coverup(int) { return false; }
void launch_health_inspector(int) {}

// LEAST BODY (the events issue, #45): nobody is infected.
void spread_contagion(uint16_t, int) {}
// LEAST BODY (the events issue): no patient is a vaccination target.
bool hover_vaccination_target(uint16_t) { return false; }

// LEAST BODY (the events issue, #45): no patient awaits a nurse's
// vaccination.
bool vaccination_needs_nurse(int) { return false; }
// LEAST BODY (the events issue, #45): no epidemic starts and contagion
// stays as it is.
void start_epidemic(int, int) {}
void cure_contagion(uint16_t) {}
