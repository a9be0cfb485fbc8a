/*
 * Views the core's interaction block as the packed InteractionWords record, whose offsets the
 * header's static_asserts fix, so every accessor's read or write lands in the block's own bytes.
 */
#include "game/sim/saved_words.h"

// Every accessor of a saved word of the interaction block returns its row.
InteractionWords& interaction_words() { return *reinterpret_cast<InteractionWords*>(&interaction_block()); }

// Each accessor goes through interaction_words afresh, so none keeps a pointer of its own.
SimState& sim_state() { return interaction_words().sim; }
DisasterState& disaster_state() { return interaction_words().disaster; }
RatLevelState& rat_level_state() { return interaction_words().rat_level; }
HireListState& hire_list() { return interaction_words().hire_list; }
ArrivalState& arrival_state() { return interaction_words().arrivals; }
LevelInsurers& level_insurers() { return interaction_words().insurers; }
NetCriterion& net_criterion() { return interaction_words().net_criterion; }
LevelOutcome& level_outcome() { return interaction_words().outcome; }
EmergencySchedule& emergency_schedule() { return interaction_words().emergencies; }
LeagueTables& league_tables() { return interaction_words().league; }
DeathsAtYearEnd& deaths_at_year_end() { return interaction_words().deaths_at_year_end; }
