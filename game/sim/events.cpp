#include "game/sim/events.h"

#include "game/core/simulation_calls.h"

// Do nothing: there are no emergencies, reputation events or research yet.
void accept_emergency(uint16_t, int) {}
void apply_reputation_event(int, int, int, int, int32_t) {}
void set_research_share(int, int, int) {}
void rat_blast(uint16_t, int) {}
void leave_shot_rat_litter(int, int) {}

// Flags nothing: there is no research yet.
void set_expertise_research_flag(int, int, bool) {}

// Do nothing: there is no research yet.
void add_research_points(uint16_t, int) {}
void perform_autopsy(uint16_t) {}
// A level starts without rats, rivals, emergencies, disasters or paired
// sequences: these do nothing.
void start_rat_mode(int) {}
void setup_computer_players() {}
void pick_next_emergency() {}
void schedule_disaster() {}
void index_paired_sequences() {}
