#include "game/shell/state_topics.h"

#include "game/core/dev_log.h"
#include "game/core/interaction.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/shell/ambient_sound.h"
#include "game/shell/announcer.h"
#include "game/shell/block_pool.h"
#include "game/shell/bookmarks.h"
#include "game/shell/commands.h"
#include "game/shell/cursor.h"
#include "game/shell/diagnostics.h"
#include "game/shell/display.h"
#include "game/shell/briefing_text.h"
#include "game/shell/font_cache.h"
#include "game/shell/front_end.h"
#include "game/shell/game_clock.h"
#include "game/shell/game_keyboard.h"
#include "game/shell/game_setup.h"
#include "game/shell/install_settings.h"
#include "game/shell/interface_drawing.h"
#include "game/shell/language.h"
#include "game/shell/level_sets.h"
#include "game/shell/level_start.h"
#include "game/shell/load_screen.h"
#include "game/shell/level_file.h"
#include "game/shell/main_loop.h"
#include "game/shell/music.h"
#include "game/shell/net_pause.h"
#include "game/shell/new_game.h"
#include "game/shell/options.h"
#include "game/shell/player_details.h"
#include "game/shell/replay.h"
#include "game/shell/resolution_sprites.h"
#include "game/shell/resync.h"
#include "game/shell/sample_bank.h"
#include "game/shell/save_game.h"
#include "game/shell/save_regions.h"
#include "game/shell/screenshot.h"
#include "game/shell/session.h"
#include "game/shell/sound.h"
#include "game/shell/startup.h"
#include "game/shell/text.h"
#include "game/shell/utilities.h"
#include "game/sim/awards.h"
#include "game/sim/event_state.h"
#include "game/sim/level_tables.h"
#include "game/sim/sim_state.h"
#include "game/ui/advisor.h"
#include "game/ui/confirm_box.h"
#include "game/ui/control_panel.h"
#include "game/ui/fax.h"
#include "game/ui/menus.h"
#include "game/ui/panels.h"
#include "game/ui/parcel_table.h"
#include "game/ui/town_map.h"
#include "game/ui/tutorial.h"
#include "game/ui/typing.h"
#include "game/ui/windows.h"
#include "game/view/anim_check.h"
#include "game/view/dirty_cells.h"
#include "game/view/frame_drawing.h"
#include "game/view/pixel_buffer.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/view/view_passes.h"
#include "game/view/wave.h"
#include "game/view/world_view.h"
#include "game/view/zoom_boxes.h"
#include "game/world/action_sequences.h"
#include "game/world/anim_tables.h"
#include "game/world/blueprints.h"
#include "game/world/cut_sprites.h"
#include "game/world/doors.h"
#include "game/world/footprint_extents.h"
#include "game/world/furnishing.h"
#include "game/world/level_map.h"
#include "game/world/player_calls.h"
#include "game/world/queues.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/parcels.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/sprite_sets.h"
#include "game/world/thing_loop.h"
#include "game/world/sprite_sets.h"
#include "game/world/tile_tables.h"
#include "net/network.h"

namespace {

// Layer by layer from the core up. The topics with a part in the state hash
// come first, in the order the hash takes them.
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
    state_topic<thing_handlers>("thing handlers", thing_handlers_reset, TOPIC_RESOURCE),
    state_topic<sprite_sets>("sprite sets", sprite_sets_reset, TOPIC_RESOURCE),
    state_topic<parcel_state>("parcels", parcel_state_reset),
    state_topic<footprint_extents>("footprint extents", footprint_extents_reset),
    state_topic<level_map_state>("level map", level_map_state_reset, TOPIC_RESOURCE),
    state_topic<player_call_state>("player calls", player_call_state_reset),
    state_topic<queue_highlight_state>("queue highlight", queue_highlight_state_reset),

    state_topic<sim_state>("simulation", sim_state_reset),
    state_topic<level_tables>("level tables", level_tables_reset),
    state_topic<awards_state>("awards", awards_state_reset),
    state_topic<event_state>("game-wide events", event_state_reset),

    state_topic<view_state>("world view", view_state_reset),
    state_topic<dirty_grid>("dirty cells", dirty_grid_reset),
    state_topic<pixel_buffer>("pixel buffer", pixel_buffer_reset),
    state_topic<wave_state>("wave", wave_state_reset),
    state_topic<zoom_box_state>("zoom boxes", zoom_box_state_reset),
    state_topic<anim_check_state>("animation table check", anim_check_state_reset),
    state_topic<frame_draw_state>("frame boxes", frame_draw_state_reset),
    state_topic<thing_sound_state>("frame sounds of things", thing_sound_state_reset),
    state_topic<hover_state>("pointer tests", hover_state_reset),
    state_topic<view_tile_table>("view tile table", view_tile_table_reset),
    // Holds the loaded pointer banks; start-up puts the 640 x 480 set in force.
    state_topic<screen_layout_state>("screen layout", screen_layout_reset, TOPIC_RESOURCE),

    state_topic<window_state>("windows", window_state_reset),
    state_topic<menu_state>("menus", menu_state_reset),
    state_topic<advisor_state>("advisor", advisor_state_reset),
    state_topic<tutorial_state>("tutorial", tutorial_state_reset),
    state_topic<confirm_box_state>("confirm box", confirm_box_state_reset),
    state_topic<fax_state>("fax", fax_state_reset),
    state_topic<town_map_state>("town map", town_map_state_reset),
    state_topic<parcel_table>("parcel table", parcel_table_reset),
    state_topic<typing_state>("typing", typing_state_reset),
    state_topic<panel_screen_state>("panel screen", panel_screen_state_reset, TOPIC_RESOURCE),
    state_topic<control_panel_state>("control panel", control_panel_state_reset),

    state_topic<command_state>("commands", command_state_reset),
    state_topic<session_state>("network session", session_state_reset),
    state_topic<player_details>("player details", player_details_reset),
    state_topic<shell_options>("options", shell_options_reset),
    state_topic<install_settings>("install settings", install_settings_reset),
    state_topic<calendar_steps>("calendar steps", calendar_steps_reset),
    state_topic<main_loop_state>("main loop", main_loop_state_reset),
    state_topic<startup_state>("start-up", startup_state_reset),
    state_topic<text_reader_state>("text reader", text_reader_state_reset),
    state_topic<front_end_state>("front end", front_end_state_reset),
    state_topic<game_setup_state>("game set-up", game_setup_state_reset),
    state_topic<level_start_state>("level start", level_start_state_reset),
    state_topic<load_screen_state>("load screen", load_screen_state_reset),
    state_topic<briefing_text>("briefing text", briefing_text_reset),
    state_topic<new_game_state>("new game", new_game_state_reset),
    state_topic<level_set_state>("level sets", level_set_state_reset, TOPIC_RESOURCE),
    state_topic<net_pause_state>("network pause", net_pause_state_reset),
    // Holds the provider and the composite copy, heap blocks that
    // GaNetwork_Stop gives back.
    state_topic<network_state>("network library", network_state_reset, TOPIC_RESOURCE),
    state_topic<cursor_state>("cursor", cursor_state_reset),
    state_topic<camera_bookmarks>("camera bookmarks", clear_bookmarks),
    state_topic<interface_colours>("interface colours", interface_colours_reset),
    state_topic<shade_colours>("shade colours", shade_colours_reset),
    state_topic<window_sprite_cache>("window sprites", window_sprite_cache_reset),
    state_topic<replay_state>("replay", replay_state_reset),
    state_topic<screen_message>("screen message", screen_message_reset),
    state_topic<resync_state>("resync", resync_state_reset),
    state_topic<announcer_state>("announcer", announcer_state_reset),
    state_topic<ambient_state>("ambient sound", ambient_state_reset),
    state_topic<music_state>("music", music_state_reset),
    state_topic<save_regions>("save regions", save_regions_reset),
    state_topic<autosave_state>("autosave", autosave_state_reset),
    state_topic<screenshot_state>("screenshots", screenshot_state_reset, TOPIC_RESOURCE),
    state_topic<display_layer>("display", display_layer_reset, TOPIC_RESOURCE),
    state_topic<game_keyboard_state>("game keyboard", game_keyboard_state_reset, TOPIC_RESOURCE),
    state_topic<language_state>("language", language_state_reset, TOPIC_RESOURCE),
    state_topic<sound_state>("sound", sound_state_reset, TOPIC_RESOURCE),
    state_topic<sample_bank>("sample bank", sample_bank_reset, TOPIC_RESOURCE),
    state_topic<font_cache>("font cache", font_cache_state_reset, TOPIC_RESOURCE),
    state_topic<resolution_sprites>("resolution sprites", resolution_sprites_reset, TOPIC_RESOURCE),
    state_topic<shared_pool>("shared pool", shared_pool_reset, TOPIC_RESOURCE),
    state_topic<level_file_state>("level file", level_file_state_reset, TOPIC_RESOURCE),
};

} // namespace

std::span<const StateTopic> game_state_topics() { return TOPICS; }

void reset_game_topics() { reset_state_topics(TOPICS, false); }

void reset_every_state_topic() { reset_state_topics(TOPICS, true); }

uint32_t state_hash() { return hash_state_topics(TOPICS); }
