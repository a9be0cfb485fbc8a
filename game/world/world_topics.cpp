/*
 * Gathers the core's and the world's state topics into one constant table. Each row ties a state
 * type to a display name and its reset function, and some rows also give a kind and a hash
 * function. The three functions below share this table and add no logic of their own: one exposes
 * it, one resets it and one hashes it. A new world topic therefore only needs a new row.
 */
#include "game/world/world_topics.h"

#include "game/core/dev_log.h"
#include "game/core/interaction.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/world/action_sequences.h"
#include "game/world/anim_tables.h"
#include "game/world/blueprints.h"
#include "game/world/cut_sprites.h"
#include "game/world/doors.h"
#include "game/world/footprint_extents.h"
#include "game/world/furnishing.h"
#include "game/world/level_map.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/parcels.h"
#include "game/world/player_calls.h"
#include "game/world/queues.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/sprite_sets.h"
#include "game/world/status_icons.h"
#include "game/world/thing_loop.h"
#include "game/world/tile_tables.h"

namespace {

// The core's topics, then the world's. The topics with a part in the state
// hash come first, in the order the hash takes them.
constexpr StateTopic TOPICS[] = {
    state_topic<memory_areas>("memory areas", memory_areas_reset, TOPIC_RESOURCE, hash_saved_areas),
    state_topic<game_clock>("game clock", game_clock_reset, TOPIC_GAME, hash_tick_counts),
    state_topic<random_state>("random streams", random_state_reset, TOPIC_GAME, hash_main_seed),
    state_topic<interaction_block>("interaction block", interaction_block_reset, TOPIC_GAME, hash_interaction_block),
    state_topic<player_state>("players", player_state_reset),
    state_topic<dev_log_state>("developer log", dev_log_reset),

    state_topic<routing_state>("routing", routing_state_reset),
    state_topic<room_type_table>("room types", room_types_reset),
    state_topic<room_menu_state>("room menu", room_menu_state_reset),
    state_topic<tile_table_state>("tile tables", tile_table_state_reset),
    state_topic<cut_sprite_state>("cut-away sprites", cut_sprite_state_reset),
    state_topic<sprite_sets>("sprite sets", sprite_sets_reset, TOPIC_RESOURCE),
    state_topic<room_edit_state>("room editing", room_edit_state_reset),
    state_topic<edit_selection>("room edit selection", edit_selection_reset),
    state_topic<object_type_table>("object types", object_types_reset),
    state_topic<object_state>("objects", object_state_reset),
    state_topic<placement_state>("furnishing", placement_state_reset),
    state_topic<blueprint_state>("blueprints", blueprint_state_reset),
    state_topic<door_state>("doors", door_state_reset),
    state_topic<door_preview>("door preview", door_preview_reset),
    state_topic<thing_loop_state>("thing loop", thing_loop_state_reset),
    state_topic<action_sequence_state>("action sequences", action_sequence_state_reset),
    state_topic<anim_tables>("animation tables", anim_tables_reset, TOPIC_RESOURCE),
    state_topic<script_files>("script files", script_files_reset, TOPIC_RESOURCE),
    state_topic<script_run_state>("script runs", script_run_state_reset),
    state_topic<thing_handlers>("thing handlers", thing_handlers_reset, TOPIC_RESOURCE),
    state_topic<parcel_state>("parcels", parcel_state_reset),
    state_topic<footprint_extents>("footprint extents", footprint_extents_reset),
    state_topic<level_map_state>("level map", level_map_state_reset, TOPIC_RESOURCE),
    state_topic<player_call_state>("player calls", player_call_state_reset),
    state_topic<queue_highlight_state>("queue highlight", queue_highlight_state_reset),
    state_topic<icon_attention>("icon attention", icon_attention_reset),
};

} // namespace

// The span views a static constant table, so it stays valid for the whole run and shows every row,
// game and resource topics alike.
std::span<const StateTopic> world_state_topics() { return TOPICS; }

// The true flag is what takes the TOPIC_RESOURCE rows into the reset along with the rest, so this
// wipes loaded resources as well as game state.
void reset_every_world_topic() { reset_state_topics(TOPICS, true); }

// Only the first four rows, all of them the core's, carry a hash function, so the world's own
// topics cannot change this value.
uint32_t world_state_hash() { return hash_state_topics(TOPICS); }
