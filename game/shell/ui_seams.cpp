// The interface's panel screens reach the shell, the sound's pool, the
// level files and the view through these entries of its hook table.
#include "game/shell/ui_seams.h"

#include <cstdio>

#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/display/startup_state.h"
#include "game/display/utilities.h"
#include "game/files/level_file.h"
#include "game/files/save_game.h"
#include "game/session/handlers.h"
#include "game/settings/install_settings.h"
#include "game/settings/player_details.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/sound/block_pool.h"
#include "game/sound/music.h"
#include "game/sound/sample_bank.h"
#include "game/ui/ui_hooks.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "library/files.h"

namespace {

constexpr int EXIT_PANEL_MODE = 10;
constexpr int LOW_RESOLUTION = 1;

int video_mode() { return startup_state().video_mode; }

bool low_resolution_layout() { return screen_layout().resolution == LOW_RESOLUTION; }

void set_panel_video_mode(int mode, bool music)
{
    if (music)
        pause_music();
    if (!change_resolution(mode))
        end_program_after_fatal_error(EXIT_PANEL_MODE, mode);
    if (music && player_details().music_on)
        resume_music();
}

bool try_video_mode(int mode) { return change_resolution(mode); }

// The level map's block and a panel's share the pool's one screen cell: the
// level file's block goes first, so that its record never names a block a
// panel now holds.
uint8_t* take_panel_block(uint32_t size)
{
    release_level_block();
    flush_sample_cache();
    SharedPool& shared = shared_pool();
    PoolBlock* block = pool_alloc(shared.pool, size, POOL_OWNER_SCREEN);
    if (!block)
        return nullptr;
    pool_lock(block);
    shared.screen_block = block;
    return pool_block_data(block);
}

void free_panel_block()
{
    SharedPool& shared = shared_pool();
    if (shared.screen_block)
        pool_free(shared.pool, shared.screen_block);
    shared.screen_block = nullptr;
}

void level_map_path(int level, char* path, size_t size)
{
    std::snprintf(path, size, "%slevels/level.l%d", level_path_prefix(), level);
}

uint32_t level_map_file_size(int level)
{
    char path[INSTALL_PATH_SIZE + 32];
    level_map_path(level, path, sizeof path);
    return GaFileLengthRnc(path) == static_cast<int>(LEVEL_FILE_SIZE) ? LEVEL_FILE_SIZE : 0;
}

bool load_level_map_copy(int level, uint8_t* into, uint32_t size)
{
    if (size != LEVEL_FILE_SIZE)
        return false;
    char path[INSTALL_PATH_SIZE + 32];
    level_map_path(level, path, sizeof path);
    return GaFileLoadAt(path, into, size) == static_cast<int>(LEVEL_FILE_SIZE) &&
           level_map_valid(*reinterpret_cast<const LevelMap*>(into));
}

void reinstall_pointer()
{
    int x = 0;
    int y = 0;
    pointer_position(x, y);
    pointer_install(cursor_state().pointer_kind, x, y);
}

void back_to_game_screen()
{
    MainLoopState& m = main_loop_state();
    m.pending_palette = interface_colours().current_palette;
    enter_mode(MODE_GAME);
    m.new_frame = 1;
    view_state().active_view = 0;
    redraw_game_screen();
}

void enter_game_mode(int mode) { enter_mode(static_cast<uint16_t>(mode)); }

bool save_slot_exists(int slot)
{
    char path[SAVE_PATH_SIZE + 64];
    if (!save_file_path(slot, path, sizeof path))
        return false;
    const int file = GaFileOpen(path, GA_FILE_READ_ONLY);
    if (file < 0)
        return false;
    GaFileClose(file);
    return true;
}

} // namespace

void install_panel_screen_hooks()
{
    UiHooks& h = ui_hooks();
    h.video_mode = video_mode;
    h.low_resolution_layout = low_resolution_layout;
    h.set_panel_video_mode = set_panel_video_mode;
    h.try_video_mode = try_video_mode;
    h.take_panel_block = take_panel_block;
    h.free_panel_block = free_panel_block;
    h.level_map_file_size = level_map_file_size;
    h.load_level_map_copy = load_level_map_copy;
    h.reinstall_pointer = reinstall_pointer;
    h.back_to_game_screen = back_to_game_screen;
    h.enter_game_mode = enter_game_mode;
    h.save_slot_exists = save_slot_exists;
}
