/*
 * Gathers every topic of game state into one ordered list and resets or hashes the whole game
 * through it: the world's topics, then the simulation's, then this file's own table running from
 * the world view down to the level file. The list is built once, on first use, and kept for the
 * rest of the program, so the span it hands out stays valid. Both resets send the same list to
 * reset_state_topics and differ only in the flag they pass. There are two hashes. One runs over
 * every topic through hash_state_topics. The other ignores topics and reads the save-region rows,
 * hashing only synchronised rows and hashing a cleared copy of any row that has local bytes.
 */
#include "game/shell/state_topics.h"

#include <vector>

#include "game/core/session.h"
#include "game/core/state_hash.h"
#include "game/display/bookmarks.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/font_cache.h"
#include "game/display/game_keyboard.h"
#include "game/display/interface_drawing.h"
#include "game/display/resolution_sprites.h"
#include "game/display/screenshot.h"
#include "game/display/utilities.h"
#include "game/files/level_file.h"
#include "game/files/level_sets.h"
#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/frontend/briefing_text.h"
#include "game/frontend/front_end.h"
#include "game/frontend/game_setup.h"
#include "game/frontend/level_start.h"
#include "game/frontend/load_screen.h"
#include "game/frontend/new_game.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/session/lobby.h"
#include "game/session/net_exchanges.h"
#include "game/session/net_levels.h"
#include "game/session/net_pause.h"
#include "game/session/network_setup.h"
#include "game/session/replay.h"
#include "game/session/resync.h"
#include "game/settings/diagnostics.h"
#include "game/settings/install_settings.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "game/shell/main_loop.h"
#include "game/shell/pause_shade.h"
#include "game/shell/startup.h"
#include "game/sim/sim_topics.h"
#include "game/sound/ambient_sound.h"
#include "game/sound/announcer.h"
#include "game/sound/block_pool.h"
#include "game/sound/music.h"
#include "game/sound/sample_bank.h"
#include "game/sound/sound.h"
#include "game/ui/button_repeat.h"
#include "game/ui/confirm_box.h"
#include "game/ui/high_scores.h"
#include "game/ui/key_commands.h"
#include "game/ui/menus.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/ui/screens/awards_screen.h"
#include "game/ui/screens/bank_manager_screen.h"
#include "game/ui/screens/bank_statement_screen.h"
#include "game/ui/screens/casebook_screen.h"
#include "game/ui/screens/fax.h"
#include "game/ui/screens/graphs_screen.h"
#include "game/ui/screens/hall_of_fame.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/screens/parcel_table.h"
#include "game/ui/screens/policy_screen.h"
#include "game/ui/screens/research_screen.h"
#include "game/ui/screens/save_slots.h"
#include "game/ui/screens/staff_management.h"
#include "game/ui/screens/status_report.h"
#include "game/ui/screens/town_map.h"
#include "game/ui/staff_face.h"
#include "game/ui/string_lists.h"
#include "game/ui/thing_windows.h"
#include "game/ui/tooltips.h"
#include "game/ui/typing.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/ui/windows/hire_window.h"
#include "game/ui/windows/queue_window.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/ui/windows/salary_window.h"
#include "game/view/anim_check.h"
#include "game/view/dirty_cells.h"
#include "game/view/frame_drawing.h"
#include "game/view/pie_chart.h"
#include "game/view/pixel_buffer.h"
#include "game/view/screen_layout.h"
#include "game/view/tile_contents.h"
#include "game/view/view_mouse.h"
#include "game/view/view_passes.h"
#include "game/view/wave.h"
#include "game/view/world_view.h"
#include "game/view/zoom_boxes.h"
#include "game/world/player_calls.h"
#include "game/world/world_topics.h"
#include "net/network.h"

namespace {

// The advisor's saved flag word is a saved region of its own.
uint32_t hash_shared_flags(uint32_t hash)
{
    // Passed to the advisor topic as its fourth argument. It reads only the saved flag word from
    // the advisor record and chains that word onto the hash it is given, so the value returned
    // depends on the running hash and on the flags together.
    const uint32_t flags = advisor_state().saved_flags;
    return hash_word(hash, flags);
}

// Room by room from the view up, after the core's and the world's
// (game/world/world_topics.cpp) and the simulation's
// (game/sim/sim_topics.cpp).
constexpr StateTopic TOPICS_ABOVE_SIM[] = {
    state_topic<view_state>("world view", view_state_reset),
    state_topic<dirty_grid>("dirty cells", dirty_grid_reset),
    state_topic<shown_cells>("cells on the screen", shown_cells_reset),
    state_topic<pixel_buffer>("pixel buffer", pixel_buffer_reset),
    state_topic<wave_state>("wave", wave_state_reset),
    state_topic<zoom_box_state>("zoom boxes", zoom_box_state_reset),
    state_topic<anim_check_state>("animation table check", anim_check_state_reset),
    state_topic<frame_draw_state>("frame boxes", frame_draw_state_reset),
    state_topic<thing_sound_state>("frame sounds of things", thing_sound_state_reset),
    state_topic<hover_state>("pointer tests", hover_state_reset),
    state_topic<view_mouse_state>("pointer over the world", view_mouse_state_reset),
    state_topic<view_tile_table>("view tile table", view_tile_table_reset),
    state_topic<pie_chart_state>("pie chart", pie_chart_state_reset),
    // Holds the loaded pointer banks; start-up puts the 640 x 480 set in force.
    state_topic<screen_layout_state>("screen layout", screen_layout_reset, TOPIC_RESOURCE),

    state_topic<window_state>("windows", window_state_reset),
    state_topic<window_tables>("window tables", window_tables_reset),
    state_topic<window_system_state>("window system", window_system_state_reset),
    state_topic<tooltip_state>("tooltips", tooltip_state_reset),
    state_topic<string_list_state>("string lists", string_list_state_reset),
    state_topic<menu_state>("menus", menu_state_reset),
    state_topic<advisor_state>("advisor", advisor_state_reset, TOPIC_GAME, hash_shared_flags),
    state_topic<tutorial_state>("tutorial", tutorial_state_reset),
    state_topic<confirm_box_state>("confirm box", confirm_box_state_reset),
    state_topic<face_cache_state>("face parts read", face_cache_state_reset),
    state_topic<staff_text_state>("staff descriptions", staff_text_state_reset),
    state_topic<thing_window_state>("thing windows", thing_window_state_reset),
    state_topic<salary_window_state>("salary window", salary_window_state_reset),
    state_topic<queue_window_state>("queue window", queue_window_state_reset),
    state_topic<fax_state>("fax", fax_state_reset),
    state_topic<town_map_state>("town map", town_map_state_reset),
    state_topic<parcel_table>("parcel table", parcel_table_reset),
    state_topic<typing_state>("typing", typing_state_reset),
    state_topic<panel_screen_state>("panel screen", panel_screen_state_reset, TOPIC_RESOURCE),
    state_topic<policy_screen_state>("policy screen", policy_screen_state_reset),
    state_topic<statement_screen_state>("bank statement screen", statement_screen_state_reset),
    state_topic<casebook_state>("casebook", casebook_state_reset),
    state_topic<research_screen_state>("research screen", research_screen_state_reset),
    state_topic<bank_screen_state>("bank manager screen", bank_screen_state_reset),
    state_topic<button_repeat_state>("button repeat", button_repeat_state_reset),
    state_topic<high_score_state>("high scores", high_score_state_reset),
    state_topic<hall_of_fame_state>("hall of fame", hall_of_fame_state_reset),
    state_topic<awards_screen_state>("awards screen", awards_screen_state_reset),
    state_topic<letter_state>("end-of-level letter", letter_state_reset),
    state_topic<status_report_state>("status report", status_report_state_reset),
    state_topic<graphs_screen_state>("graphs screen", graphs_screen_state_reset),
    state_topic<staff_management_state>("staff management", staff_management_state_reset),
    state_topic<save_slot_state>("save slots", save_slot_state_reset),
    state_topic<control_panel_state>("control panel", control_panel_state_reset),
    state_topic<rat_panel_state>("rat panel sheet", rat_panel_state_reset, TOPIC_RESOURCE),
    state_topic<key_command_state>("key commands", key_command_state_reset),
    state_topic<edit_window_state>("room edit window", edit_window_state_reset),

    state_topic<command_state>("commands", command_state_reset),
    state_topic<session_state>("network session", session_state_reset),
    state_topic<player_details>("player details", player_details_reset),
    state_topic<shell_options>("options", shell_options_reset),
    state_topic<install_settings>("install settings", install_settings_reset),
    state_topic<calendar_steps>("calendar steps", calendar_steps_reset),
    state_topic<main_loop_state>("main loop", main_loop_state_reset),
    state_topic<pause_shade>("pause shade", pause_shade_reset),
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
    state_topic<lobby_state>("lobby", lobby_state_reset),
    state_topic<game_chat_state>("game chat", game_chat_state_reset),
    state_topic<net_exchange_state>("network exchanges", net_exchange_state_reset),
    state_topic<net_level_state>("network levels", net_level_state_reset),
    state_topic<network_setup_state>("network set-up", network_setup_state_reset),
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

std::span<const StateTopic> game_state_topics()
{
    // A function-local static is initialised exactly once, even when several threads call at the
    // same time. Each later call returns a span over this same vector, which is never changed
    // afterwards.
    static const std::vector<StateTopic> topics = [] {
        // World topics come first. The vector keeps world, simulation and shell topics in this
        // order, and that is the order in which reset_state_topics and hash_state_topics receive
        // them, so moving a block changes the sequence those calls are given.
        std::vector<StateTopic> all(world_state_topics().begin(), world_state_topics().end());
        all.insert(all.end(), sim_state_topics().begin(), sim_state_topics().end());
        // Then the shell's own table, with its TOPIC_RESOURCE entries (screen layout, panel
        // screen, display, sound, level file and the others) in the same list as the plain ones,
        // each at its place in the table.
        all.insert(all.end(), std::begin(TOPICS_ABOVE_SIM), std::end(TOPICS_ABOVE_SIM));
        return all;
    }();
    // Converts to a span over the static vector's elements; the elements are not copied.
    return topics;
}

// init_game_state calls this before it sets any start-up values. Passing false is the only
// difference from reset_every_state_topic below.
void reset_game_topics() { reset_state_topics(game_state_topics(), false); }

// Same list and same order, with true passed instead; what the flag selects is decided inside
// reset_state_topics.
void reset_every_state_topic() { reset_state_topics(game_state_topics(), true); }

// Covers every topic in the combined list, including the advisor's flag word through
// hash_shared_flags. synchronised_state_hash reads save-region rows instead and never consults the
// topic list.
uint32_t state_hash() { return hash_state_topics(game_state_topics()); }

uint32_t synchronised_state_hash()
{
    // Lays out the save-region rows first, so that every address and length read below is current;
    // without this the loop would hash whatever rows the previous fill left behind.
    fill_save_regions();
    // Each row's bytes are chained onto the running value, so the result depends on the order of
    // the rows as well as on their content.
    uint32_t hash = HASH_START;
    const SaveRegions& regions = save_regions();
    // Stops at SAVE_ROW_COUNT or at the first row whose address is null, whichever comes first.
    // Rows after a null one are never looked at, even if they hold addresses.
    for (int row = 0; row < SAVE_ROW_COUNT && regions.rows[row].address; ++row) {
        const SaveRegion& r = regions.rows[row];
        // A row that is not synchronised adds nothing, so changes to it leave this hash the same.
        if (!is_synchronised_region(row))
            continue;
        // A row with a clearer holds bytes that must not reach the hash, and these are blanked
        // before hashing.
        if (const ClearLocalBytes clear = local_bytes_clearer(row)) {
            // The copy lets the clearer change bytes without touching live state. For example, a
            // 40-byte row is copied into a 40-byte vector, cleared there, and those 40 bytes are
            // hashed while the row itself is left as it was.
            std::vector<uint8_t> shared(r.address, r.address + r.length);
            // The clearer is handed the copy, 0 and the row's full length, and works on the copy
            // only.
            clear(shared.data(), 0, r.length);
            hash = hash_bytes(hash, shared.data(), shared.size());
        } else {
            // Without a clearer the live bytes are hashed where they lie, with no copy made.
            hash = hash_bytes(hash, r.address, r.length);
        }
    }
    // Still HASH_START when no synchronised row comes before the first null address or the row
    // limit.
    return hash;
}
