#include "game/sim/events.h"

// Seams until emergencies, reputation and research are built.
void accept_emergency(uint16_t, int) {}
void apply_reputation_event(int, int, int, int, int32_t) {}
void set_research_share(int, int, int) {}
void rat_blast(uint16_t, int) {}
void leave_shot_rat_litter(int, int) {}
