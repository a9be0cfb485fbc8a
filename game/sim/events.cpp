#include "game/sim/events.h"

// LEAST BODY: emergencies, reputation events and research are not built;
// these change nothing.
void accept_emergency(uint16_t, int) {}
void apply_reputation_event(int, int, int, int, int32_t) {}
void set_research_share(int, int, int) {}
void rat_blast(uint16_t, int) {}
void leave_shot_rat_litter(int, int) {}

// LEAST BODY: a level starts without rats, rivals, emergencies, disasters
// or paired sequences; these change nothing.
void start_rat_mode(int) {}
void setup_computer_players() {}
void pick_next_emergency() {}
void schedule_disaster() {}
void index_paired_sequences() {}

// LEAST BODY (the events issue): no patient is a vaccination target.
bool hover_vaccination_target(uint16_t) { return false; }
