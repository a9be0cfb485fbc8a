#include "game/files/save_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/core/map_changes.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/files/files_hooks.h"
#include "game/files/level_file.h"
#include "game/files/level_settings.h"
#include "game/files/save_regions.h"
#include "game/files/saved_game_check.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/save_folder.h"
#include "game/settings/text.h"
#include "game/sim/level_tables.h"
#include "game/sim/rivals.h"
#include "game/sim/sim_state.h"
#include "game/sound/announcer.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/screens/casebook_screen.h"
#include "game/ui/window_system.h"
#include "game/view/dirty_cells.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/world/blueprints.h"
#include "game/world/parcels.h"
#include "game/world/room_edit.h"
#include "library/files.h"

AutosaveState& autosave_state()
{
    static AutosaveState state;
    return state;
}

void autosave_state_reset() { autosave_state() = AutosaveState{}; }

namespace {

constexpr int SAVE_PATH_MAX = 256;
// The slot's whole file, when it is a saved game the world can take.
bool read_checked_save(int slot, std::vector<uint8_t>& image)
{
    char path[SAVE_PATH_MAX];
    if (!save_file_path(slot, path, sizeof path) || GaFileLength(path) != static_cast<int>(SAVED_GAME_SIZE))
        return false;
    const int handle = GaFileOpen(path, GA_FILE_READ_ONLY);
    if (handle < 0)
        return false;
    image.assign(SAVED_GAME_SIZE, 0);
    const int got = GaFileRead(handle, image.data(), SAVED_GAME_SIZE);
    GaFileClose(handle);
    if (got != static_cast<int>(SAVED_GAME_SIZE))
        return false;
    SavedGameFault fault;
    if (!saved_game_check(image.data(), image.size(), &fault)) {
        console_print("The saved game %s is refused: %s: %s.\n", path, fault.region, fault.why);
        return false;
    }
    return true;
}

// The file's level number and level-set name become the game's, and the
// level's settings are read.
void take_over_level(const std::vector<uint8_t>& image)
{
    ShellOptions& o = shell_options();
    o.level_number = image[save_row_offset(ROW_LEVEL)];
    std::memcpy(o.level_set_name, image.data() + save_row_offset(ROW_LEVEL_SET), sizeof o.level_set_name);
    read_level_config(o.level_number);
}

// A file the checks accepted, taken over; panel message 28 otherwise.
bool accept_save_slot(int slot, std::vector<uint8_t>& image)
{
    if (!read_checked_save(slot, image)) {
        show_panel_message(MESSAGE_NOT_A_SAVED_GAME);
        return false;
    }
    take_over_level(image);
    return true;
}

bool write_save_file(int slot)
{
    char path[SAVE_PATH_MAX];
    if (!save_file_path(slot, path, sizeof path)) {
        console_print("The game cannot be saved: the player's name does not make a file name\n");
        return false;
    }
    // A data folder or SAVE_OVERRIDE without its save folder gets one.
    make_folder_for_file(path);
    const int handle = GaFileOpen(path, GA_FILE_CREATE);
    if (handle < 0) {
        console_print("The game could not be saved: %s cannot be written\n", path);
        return false;
    }
    std::vector<uint8_t> image(SAVED_GAME_SIZE);
    copy_regions_to_image(image.data());
#ifndef NDEBUG
    // Every save a test or a play test makes runs in this build: one the
    // load would refuse is the writer's fault, so it stops the run here.
    SavedGameFault fault;
    if (!saved_game_check(image.data(), image.size(), &fault)) {
        console_print("The game wrote a saved game its own load refuses: %s: %s.\n", fault.region, fault.why);
        std::abort();
    }
#endif
    const int written = GaFileWrite(handle, image.data(), SAVED_GAME_SIZE);
    const bool closed = GaFileClose(handle) == 1;
    if (written != static_cast<int>(SAVED_GAME_SIZE) || !closed) {
        console_print("The game could not be saved: %s was not written whole\n", path);
        return false;
    }
    return true;
}

// A saved game keeps the main view in the 640 x 480 geometry, so that it
// shows the same part of the map whatever the resolution it is loaded at.
constexpr int32_t SAVED_TILE_WIDTH = SAVED_VIEW_TILE_WIDTH;
constexpr int32_t SAVED_TILE_HEIGHT = SAVED_VIEW_TILE_HEIGHT;

bool at_low_resolution() { return screen_layout().tile_width != SAVED_TILE_WIDTH; }

// The main view's scroll point in the saved geometry: the top corner of the
// tile under its centre. Returns the point to put back after the save.
ScreenPoint view_to_saved_geometry()
{
    WorldView& v = world_view(MAIN_VIEW);
    const ScreenPoint kept{v.scroll_x, v.scroll_y};
    if (at_low_resolution()) {
        const TileHit t = world_point_tile(v.scroll_x, v.scroll_y);
        v.scroll_x = (t.x - t.y) * SAVED_TILE_WIDTH / 2;
        v.scroll_y = (t.x + t.y) * SAVED_TILE_HEIGHT / 2;
    }
    return kept;
}

// A loaded view at 320 x 200: centred on the tile its saved point shows in
// the saved geometry (whose pixels are twice as large each way).
void view_from_saved_geometry()
{
    if (!at_low_resolution())
        return;
    WorldView& v = world_view(MAIN_VIEW);
    v.scroll_x >>= 1;
    v.scroll_y >>= 1;
    const TileHit t = world_point_tile(v.scroll_x, v.scroll_y);
    centre_view_on_tile(MAIN_VIEW, t.x, t.y);
}

bool send_regions(int target)
{
    if (!files_hooks().send_page_checksums(target))
        return false;
    for (int row = 0; row < SAVE_ROW_COUNT; ++row) {
        const SaveRegion& r = save_regions().rows[row];
        if (is_synchronised_region(row) && !files_hooks().transfer_changed_pages(target, r.address, r.length))
            return false;
    }
    return true;
}

bool receive_regions(int source)
{
    if (!files_hooks().receive_page_checksums(source) || !fill_save_regions())
        return false;
    for (int row = 0; row < SAVE_ROW_COUNT; ++row) {
        const SaveRegion& r = save_regions().rows[row];
        if (is_synchronised_region(row) && !files_hooks().transfer_changed_pages(-1, r.address, r.length)) {
            note_map_change();
            return false;
        }
    }
    note_map_change();
    return true;
}

// What a loaded game shares with a resynchronised one.
void after_load()
{
    main_loop_state().new_frame = 1;
    reset_advisor();
    reset_casebook_cursor();
    // The books weigh the balance against the loaded level's starting cash.
    derive_start_cash();
    // The rivals' buckets are not saved: whatever they held is lost.
    clear_computer_buckets();
}

bool load_network_state(int source)
{
    Rodadezi* local = rodadezi_record(local_player());
    const uint8_t level = local ? local->level : 0;
    const bool received = receive_regions(source);
    if (Rodadezi* h = rodadezi_record(local_player()))
        h->level = level;
    after_load();
    return received;
}

bool load_file_state(int slot)
{
    std::vector<uint8_t> image;
    if (!accept_save_slot(slot, image))
        return false;
    stop_earthquake();
    close_game_windows();
    close_open_window();
    if (!load_level_file(shell_options().level_number))
        return false;
    if (!fill_save_regions()) {
        release_level_block();
        return false;
    }
    copy_image_to_regions(image.data());
    view_from_saved_geometry();
    apply_parcels(1);
    after_load();
    // The file holds nothing of a tutorial: the game goes on as an ordinary
    // one, with its rivals, its opening countdown and the advisor's hints.
    stop_tutorial();
    release_level_block();
    return true;
}

} // namespace

bool save_file_path(int slot, char* out, size_t size)
{
    char number[12];
    std::snprintf(number, sizeof number, "%d", slot);
    return save_base_path(out, size, number);
}

bool can_save_now(bool report)
{
    const int p = local_player();
    const bool busy = cursor_state().tool_mode != 0 || blueprint_room(p) != 0 || room_edit_state().edit_flag != 0;
    if (busy && report)
        show_panel_message(MESSAGE_NOT_SAVED);
    return !busy;
}

bool save_game(int slot, int target)
{
    if (is_network_game() ? target == SAVE_FILE : !can_save_now(true))
        return false;
    const ScreenPoint kept = view_to_saved_geometry();
    const bool filled = fill_save_regions();
    bool done;
    if (target != SAVE_FILE) {
        done = filled && send_regions(target);
    } else {
        done = filled && write_save_file(slot);
        // A failed write has said so on the console; the panel shows its
        // message once the control panel draws one.
        show_panel_message(done ? MESSAGE_SAVED : MESSAGE_NOT_SAVED);
        if (done)
            save_player_details();
    }
    world_view(MAIN_VIEW).scroll_x = kept.x;
    world_view(MAIN_VIEW).scroll_y = kept.y;
    return done;
}

bool load_game(int slot, int source)
{
    if (source != SAVE_FILE)
        return load_network_state(source);
    if (is_network_game())
        return false;
    return load_file_state(slot);
}

bool check_save_slot(int slot)
{
    std::vector<uint8_t> image;
    return accept_save_slot(slot, image);
}

int read_save_level(int slot)
{
    char path[SAVE_PATH_MAX];
    const int handle = save_file_path(slot, path, sizeof path) ? GaFileOpen(path, GA_FILE_READ_ONLY) : -1;
    if (handle < 0)
        return -1;
    uint8_t bytes[2];
    const bool read = GaFileSeek(handle, save_row_offset(ROW_LEVEL), 0) >= 0 && GaFileRead(handle, bytes, 2) == 2;
    GaFileClose(handle);
    return read ? bytes[0] : -1;
}

void autosave_on_month_change()
{
    if (is_network_game() || !player_details().autosave_on)
        return;
    // Only a game in play is saved: between a level's end and the next
    // level's set-up the world is the ended level's while the level number
    // is already the next one's. A save due then waits for the play.
    if (!mode_simulates(main_loop_state().mode))
        return;
    const ControlBlock* books = control_block();
    if (!books)
        return;
    AutosaveState& a = autosave_state();
    const uint16_t date = static_cast<uint16_t>(books->month + books->day);
    // Due once on day 28, and after a refusal until it goes through.
    const bool due = a.retry || (books->day == AUTOSAVE_DAY && date != a.saved_date);
    if (!due)
        return;
    if (!can_save_now(false)) {
        a.retry = 1;
        return;
    }
    save_game(SAVE_SLOT_AUTOSAVE, SAVE_FILE);
    a.saved_date = date;
    a.retry = 0;
}

void restart_level()
{
    if (is_network_game())
        return;
    stop_earthquake();
    reset_advisor();
    close_game_windows();
    close_open_window();
    request_window_redraw();
    files_hooks().start_level(shell_options().level_number, true);
    MainLoopState& m = main_loop_state();
    mark_screen_dirty(0, 0, display_width(), display_height(), 1);
    centre_view_on_tile_index(view_state().active_view, level_start_cell(local_player()));
    m.info_level_start = 1;
    m.new_frame = 1;
    m.pending_palette = interface_colours().current_palette;
    clear_announcements();
}

void stop_earthquake()
{
    SimState& s = sim_state();
    s.quake_strength = 0;
    s.quake_divisor = 0;
    s.quake_amplitude = 0;
    s.quake_phase = 0;
    s.quake_direction = QUAKE_GROWING;
}
