// The state registry's first part (game/core/state_topics.h): the topics of
// the core and of the world, in their order. The game's whole list
// (game/shell/state_topics.h) begins with these; the world's tests reset and
// hash them alone.
#pragma once
#include <cstdint>
#include <span>

#include "game/core/state_topics.h"

std::span<const StateTopic> world_state_topics();

// Every topic of the core and the world, resources included, to its
// defaults (the heap blocks they held must have been given back).
void reset_every_world_topic();
// The state hash over these topics: the whole game's, as every topic with a
// part in the hash is the core's.
uint32_t world_state_hash();
