#include "game/sim/sim_topics.h"

#include "game/sim/awards.h"
#include "game/sim/event_state.h"
#include "game/sim/level_tables.h"
#include "game/sim/sim_state.h"

namespace {

constexpr StateTopic TOPICS[] = {
    state_topic<sim_state>("simulation", sim_state_reset),
    state_topic<level_tables>("level tables", level_tables_reset),
    state_topic<awards_state>("awards", awards_state_reset),
    state_topic<event_state>("game-wide events", event_state_reset),
};

} // namespace

std::span<const StateTopic> sim_state_topics() { return TOPICS; }

void reset_every_sim_topic() { reset_state_topics(TOPICS, true); }
