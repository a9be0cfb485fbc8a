// The state registry's second part (game/core/state_topics.h): the
// simulation's topics, which follow the core's and the world's
// (game/world/world_topics.h) in the game's whole list
// (game/shell/state_topics.h). The simulation's tests reset them with those.
#pragma once
#include <span>

#include "game/core/state_topics.h"

std::span<const StateTopic> sim_state_topics();

// Every topic of the simulation to its defaults.
void reset_every_sim_topic();
// The interaction block cleared, and every saved word of the simulation in
// it (game/sim/saved_words.h) to its defaults.
void reset_saved_words();
