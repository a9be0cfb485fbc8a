// The game's one list of state topics (game/core/state_topics.h), from the
// core up to the shell: the core's and the world's topics
// (game/world/world_topics.cpp), the simulation's (game/sim/sim_topics.cpp),
// then those of the rooms above (game/shell/state_topics.cpp), each room's
// in a block of its own. A record
// of global state joins it there, once, and from then on the game start,
// the tests' fixtures, the state hash and the tests that run several
// machines in one process all take it into account.
#pragma once
#include <cstdint>
#include <span>

#include "game/core/state_topics.h"

std::span<const StateTopic> game_state_topics();

// Every topic of kind TOPIC_GAME to its defaults (the start of
// init_game_state).
void reset_game_topics();
// Every topic, resources included: a fresh run, as tests start one. The
// heap blocks and drivers the resources held must have been given back.
void reset_every_state_topic();

// The state hash of the whole game, printed by HOSPITAL_STATE_HASH=1 and
// compared between runs, replays and machines.
uint32_t state_hash();
// The hash of a network game's machines: only the saved regions that every
// machine shares (is_synchronised_region), since each machine's books, view
// and interaction block are its own; within those, the bytes each machine
// keeps for itself (local_bytes_clearer) are left out.
uint32_t synchronised_state_hash();
