/*
 * Holds the simulation's topics in one constant table of accessors, resets and, for the two saved
 * regions, hashes, handed out as a span; reset_saved_words uses the accessors' addresses to pick
 * out the views over the interaction block.
 */
#include "game/sim/sim_topics.h"

#include "game/sim/census.h"
#include "game/sim/disease_needs.h"
#include "game/sim/level_tables.h"
#include "game/sim/paired_sequences.h"
#include "game/sim/saved_words.h"
#include "game/sim/screen_flags.h"

namespace {

// The saved regions of their own first, in the order a saved game holds
// them; then the saved words of the interaction block (game/sim/
// saved_words.h: views over the core's block, reset after it, hashed with
// it), then what is not saved.
constexpr StateTopic TOPICS[] = {
    state_topic<awards_state>("awards", awards_state_reset, TOPIC_GAME, hash_awards_state),
    state_topic<event_state>("game-wide events", event_state_reset, TOPIC_GAME, hash_event_state),

    state_topic<sim_state>("simulation", sim_state_reset),
    state_topic<disaster_state>("disasters", disaster_state_reset),
    state_topic<rat_level_state>("rat level", rat_level_state_reset),
    state_topic<hire_list>("hire list", hire_list_reset),
    state_topic<arrival_state>("arrivals", arrival_state_reset),
    state_topic<level_insurers>("insurers", level_insurers_reset),
    state_topic<net_criterion>("network criterion", net_criterion_reset),
    state_topic<level_outcome>("level outcome", level_outcome_reset),
    state_topic<emergency_schedule>("emergency schedule", emergency_schedule_reset),
    state_topic<league_tables>("league tables", league_tables_reset),
    state_topic<deaths_at_year_end>("deaths at the year end", deaths_at_year_end_reset),

    state_topic<level_tables>("level tables", level_tables_reset),
    state_topic<census_stats>("census", census_stats_reset),
    state_topic<criteria_results>("criteria results", criteria_results_reset),
    state_topic<screen_flags>("screen flags", screen_flags_reset),
    state_topic<award_rows>("award rows", award_rows_reset),
    state_topic<disease_needs>("disease needs", disease_needs_reset),
    state_topic<paired_sequence_index>("paired sequences", paired_sequence_index_reset),
};

} // namespace

std::span<const StateTopic> sim_state_topics() { return TOPICS; }

// Resets all twenty topics: saved regions, saved words and unsaved records alike.
void reset_every_sim_topic() { reset_state_topics(TOPICS, true); }

void reset_saved_words()
{
    // The block is cleared first, so each view's reset then writes its defaults (SimState's
    // growing quake direction, say) over the zeroed bytes; the other order would wipe those
    // defaults out.
    interaction_block_reset();
    const auto* block = reinterpret_cast<const uint8_t*>(&interaction_block());
    for (const StateTopic& t : TOPICS) {
        const auto* record = static_cast<const uint8_t*>(t.record());
        // A topic is reset only when its record's address falls within the block's bytes, so the
        // regions of their own and the unsaved records keep their state.
        if (record >= block && record < block + sizeof(InteractionBlock))
            t.reset();
    }
}
