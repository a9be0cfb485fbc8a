// The interface's hooks into the rooms above it: the display (fonts, the
// tool mode, the game mode and the frame clock, the window sprite bank and
// the palette), the settings (texts, the language, the player's details),
// the session (the local player's command) and the view (dirty cells, the
// views). The interface cannot include their headers; it calls these
// entries instead.
//
// The shell points the entries at their functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); tests put their own in. An
// entry nobody installed keeps its default: a do-nothing, or the value its
// comment names.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as ui_hooks().name(...), define the function in its room
// and install it in game/shell/hooks.cpp.
#pragma once
#include <cstdint>

#include "game/world/sounds.h"

struct GaSprite;

// What the jukebox reads of the music (the sound front end's MusicState).
constexpr int JUKEBOX_TRACKS = 10;
struct JukeboxMusic {
    int track_count;
    int current;
    bool playing;  // music_playing
    bool repeat;   // music_repeat
    bool music_on; // music is switched on in the options
    bool enabled[JUKEBOX_TRACKS];
    const char* titles[JUKEBOX_TRACKS];
};

// A segment of the full screens' pie chart: angles 0..2047 a turn, how far
// it is pulled out (1/256 of the radius), its colours; the label's place
// comes back.
struct UiPieSlice {
    int32_t start, end, lift;
    uint8_t top, side, outline;
    int32_t label_x, label_y, label_right; // label_right: the label goes right of its point
};

struct UiHooks {
    // The palette the display fades to at the end of the frame; it then
    // becomes the current palette.
    void (*request_palette)(const uint8_t* palette) = [](const uint8_t*) {};

    // The display (game/display/): font n made current (font_cache.h).
    void (*select_font)(int font) = [](int) {};
    // The tool mode word (cursor.h; default 0).
    int (*tool_mode)() = [] { return 0; };
    // The frame's millisecond clock (main_loop_state.h; default 0).
    uint32_t (*frame_time)() = [] { return uint32_t{0}; };
    // The game mode is the front end's (default: no).
    bool (*front_end_shown)() = [] { return false; };
    // Back to the game mode from the modal one (MODE_GAME).
    void (*return_to_game_mode)() = [] {};
    // Sprite n of the window sprite bank in force (the kind's bank loaded at
    // 640 x 480, the shared bank at 320 x 200; utilities.h); null for none
    // (the default).
    const GaSprite* (*window_sprite)(int n) = [](int) -> const GaSprite* { return nullptr; };
    // The window of a kind is drawn next (-1: no window): window_sprite then
    // answers from that kind's bank (utilities.h).
    void (*draw_window_sprites)(int kind) = [](int) {};
    // The kind's sprite bank loaded and, with open, the window opened and
    // made the kind commands opened (utilities.h).
    void (*load_window_sprites)(int kind, int open) = [](int, int) {};
    // The current palette's entry nearest to a colour of 6-bit parts
    // (default 0).
    uint8_t (*nearest_colour)(int red, int green, int blue) = [](int, int, int) -> uint8_t { return 0; };

    // The settings (game/settings/): text `index` of a language section, ""
    // for none (language.h; default "").
    const char* (*language_text)(int section, int index) = [](int, int) -> const char* { return ""; };
    // The number of strings of a language section (default 0).
    int (*language_section_count)(int section) = [](int) { return 0; };
    // The language of the texts (0 English .. 5 Swedish; default 0).
    int (*language)() = [] { return 0; };
    // True the first time a room kind's introduction is asked for, which
    // marks it in the player's details (player_details.h); default: never.
    bool (*take_room_intro)(int room_kind) = [](int) { return false; };

    // The session (game/session/): the local player's command, written
    // while the record holds none (commands.h).
    void (*post_local_command)(uint8_t code, uint16_t arg1, uint16_t arg2) = [](uint8_t, uint16_t, uint16_t) {};

    // The game mode word (main_loop_state.h; default 0, MODE_GAME).
    int (*game_mode)() = [] { return 0; };
    // The town map shown at once, its step restarted (MODE_TOWN_MAP).
    void (*show_town_map)() = [] {};
    // The screenshot request of the end of the frame (main_loop_state.h).
    void (*request_screenshot)() = [] {};
    // Camera bookmark n (0..11) kept from the active view, or view 0 sent
    // to it (bookmarks.h).
    void (*set_bookmark)(int n) = [](int) {};
    void (*goto_bookmark)(int n) = [](int) {};
    // The quick slot of the quick save and load keys (options.h; default 0).
    int (*quick_slot)() = [] { return 0; };

    // The session (game/session/): the local player's record already holds
    // a command this frame (default: no).
    bool (*command_pending)() = [] { return false; };
    // Scroll bits (1 up, 2 down, 4 left, 8 right) into the local record's
    // flags byte, replacing those it held.
    void (*set_scroll_flags)(uint8_t bits) = [](uint8_t) {};
    // The players of a network game still connected (default 1), and the
    // index of the n-th (1..3) other active player (default -1: none).
    int (*count_network_players)() = [] { return 1; };
    int (*nth_other_active_player)(int n) = [](int) { return -1; };
    // A key typed while the chat line is open (lobby.h).
    void (*chat_key)(uint8_t modifiers, uint8_t key) = [](uint8_t, uint8_t) {};
    // Leaves the open build, edit or furnish step by the command that ends
    // it (the shell's post_leave_build_command).
    void (*post_leave_build_command)() = [] {};
    // The hidden-code effects of the mask (the shell's apply_hidden_code).
    void (*apply_hidden_code)(int mask) = [](int) {};

    // The view (game/view/): the pointer's action over the world (0 none, 1
    // staff, 2 patient, 3 breakable object, 4 room object, 5 visitor, 6 an
    // object with a use count) and the thing it acts on.
    int (*pointer_action)(uint16_t* thing) = [](uint16_t*) { return 0; };
    // The local player's room-edit selection cleared.
    void (*clear_room_edit_selection)() = [] {};
    // The scroll limits of the map: first and last cell.
    void (*set_scroll_limits)(uint16_t first, uint16_t last) = [](uint16_t, uint16_t) {};

    // The view (game/view/): a rectangle of the screen redrawn for `count`
    // frames (dirty_cells.h).
    void (*mark_screen_dirty)(int x1, int y1, int x2, int y2, int count) = [](int, int, int, int, int) {};
    // Every view but the first closed, each closed view's rectangle marked
    // for redraw, view 0 made current (world_view.h).
    void (*close_extra_views)() = [] {};

    // The view (game/view/frame_drawing.h): an animation frame drawn with
    // the corner of its box at screen (x, y), scaled by `scale` (16.16);
    // and a frame drawn at a cell's place in the current view, through the
    // grey remap table when `grey` (the placement preview).
    void (*draw_preview_frame)(uint32_t frame, bool mirrored, int x, int y, int32_t scale) = [](uint32_t, bool, int,
                                                                                                int, int32_t) {};
    void (*draw_frame_at_cell)(uint32_t frame, bool mirrored, uint16_t cell, bool grey) = [](uint32_t, bool, uint16_t,
                                                                                             bool) {};
    // What the tutorial watches: the command the last pass executed for the
    // local player (code 0 none), the code he has posted and not yet had
    // executed (commands.h), and whether a carried person may be put down at
    // the pointer (view_mouse.h; default no).
    void (*local_last_command)(uint8_t* code, uint16_t* arg1) = [](uint8_t* code, uint16_t* arg1) {
        *code = 0;
        *arg1 = 0;
    };
    uint8_t (*local_pending_code)() = [] { return uint8_t{0}; };
    bool (*may_drop)() = [] { return false; };
    // The staff windows (the shell's ui_seams.cpp). The face bank open now:
    // its width, its three parts' heights and the frame drawn round a face,
    // from the screen layout (all 0, the default: no bank).
    void (*face_layout)(int out[5]) = [](int out[5]) { out[0] = out[1] = out[2] = out[3] = out[4] = 0; };
    // Reads `size` bytes of the face bank from `offset` into `out`, opening
    // the bank when it is closed; the bytes read (default 0).
    int (*read_face_bank)(int32_t offset, uint8_t* out, int size) = [](int32_t, uint8_t*, int) { return 0; };
    // The main view centres on the thing of a thing-window slot (the view's
    // follow request; 0 none).
    void (*follow_in_main_view)(int slot) = [](int) {};
    // The window's own view, the last one opened, keeps on the thing of a
    // thing-window slot (the slot's follow request).
    void (*follow_in_window_view)(int slot) = [](int) {};
    // The map's scroll limits hold the cell (default: every cell does).
    bool (*cell_in_scroll_limits)(int x, int y) = [](int, int) { return true; };
    // Opens the casebook at a condition, on this machine only (dialog mode,
    // pointer kind 9).
    void (*open_casebook)(int disease) = [](int) {};
    // The game turns modal (MODE_GAME_MODAL), as for the confirmation box.
    void (*enter_modal_mode)() = [] {};
    // A second view over the screen rectangle x1..x2, y1..y2 (exclusive
    // ends): its index, -1 when none could be opened (the default).
    int (*open_picture_view)(int x1, int y1, int x2, int y2) = [](int, int, int, int) { return -1; };
    // The view shows the tile at its centre; nothing for a view not open.
    void (*centre_view_on_tile)(int view, int x, int y) = [](int, int, int) {};
    // View 0 becomes the current view.
    void (*make_main_view_current)() = [] {};
    // The queue window: the map cell under the pointer in the world view
    // (y x 128 + x; default 0), the pointer's picture (cursor.h), and a
    // person drawn standing at facing 2 with his frame's origin at (x, y),
    // lit when `lit` (the renderer's drawers; default: nothing drawn).
    int (*cursor_cell)() = [] { return 0; };
    void (*select_pointer)(int kind) = [](int) {};
    void (*draw_standing_person)(uint16_t person, int x, int y, bool lit) = [](uint16_t, int, int, bool) {};
    // The queue window's dragged person: drawn standing at facing 2 into a
    // 64 x 64 picture with his frame's origin 32 pixels right of and 58
    // down from its corner, the picture copied with that point at (x, y)
    // (the renderer's pixel buffer; default: nothing drawn).
    void (*draw_dragged_person)(uint16_t person, int x, int y) = [](uint16_t, int, int) {};

    // The jukebox and the music (the sound front end, music.h). The state
    // read (default: no tracks); music_playing and music_repeat set (-1
    // leaves one as it is); a track in or out of the playlist; the front
    // end's steps; the sequence paused (AIL_stop_sequence), resumed, ended;
    // whether no track may start now (default: none may).
    void (*read_music)(JukeboxMusic* out) = [](JukeboxMusic* out) { *out = JukeboxMusic{}; };
    void (*set_music_flags)(int playing, int repeat) = [](int, int) {};
    void (*set_track_enabled)(int track, bool on) = [](int, bool) {};
    void (*play_music_track)(int track) = [](int) {};
    void (*next_music_track)() = [] {};
    void (*previous_music_track)() = [] {};
    void (*pause_music_sequence)() = [] {};
    void (*resume_music_sequence)() = [] {};
    void (*stop_music)() = [] {};
    void (*end_music_sequence)() = [] {};
    bool (*music_unavailable)() = [] { return true; };
    // Panel screens (panels.h); game/shell/ui_seams.cpp fills these.
    // The screen mode set (1 for 320 x 200, 13 for 640 x 480; default 13).
    int (*video_mode)() = [] { return 13; };
    // The game's layout is the 320 x 200 one (default no).
    bool (*low_resolution_layout)() = [] { return false; };
    // The screen mode changed, with the music paused around it when `music`;
    // a mode that cannot be set ends the program (exit code 1).
    void (*set_panel_video_mode)(int mode, bool music) = [](int, bool) {};
    // The screen mode changed; false when it cannot be set (default).
    bool (*try_video_mode)(int mode) = [](int) { return false; };
    // The sample cache flushed and one block of the shared pool taken for a
    // panel screen (owner 99, kept locked); null when the pool has no room
    // (the default). Freeing gives it back.
    uint8_t* (*take_panel_block)(uint32_t size) = [](uint32_t) -> uint8_t* { return nullptr; };
    void (*free_panel_block)() = [] {};
    // The length of level n's map file; 0 when it has none (the default).
    uint32_t (*level_map_file_size)(int level) = [](int) { return uint32_t{0}; };
    // Level n's map file read into a buffer of `size` bytes (its unpacked
    // length and the unpacking's leeway) and checked as a level map; false
    // when it does not load whole or is no level map.
    bool (*load_level_map_copy)(int level, uint8_t* into, uint32_t size) = [](int, uint8_t*, uint32_t) {
        return false;
    };
    // The pointer set up again at its place.
    void (*reinstall_pointer)() = [] {};
    // Back to the game screen: the game palette pending, MODE_GAME, the
    // world redrawn whole from view 0, the game screen drawn once.
    void (*back_to_game_screen)() = [] {};
    // The interface mode word set (MODE_...).
    void (*enter_game_mode)(int mode) = [](int) {};
    // The save slot's file (the save folder, the player's name, ".h" and the
    // slot) opens for reading (default: no).
    bool (*save_slot_exists)(int slot) = [](int) { return false; };
    // The management screens (casebook, research, bank manager, town map);
    // game/shell/ui_seams.cpp fills these. Frames run (default 0).
    uint32_t (*frame_count)() = [] { return uint32_t{0}; };
    // Sound effect n stopped on the owner's channel.
    void (*stop_channel_sound)(int owner, Sound effect) = [](int, Sound) {};
    // The current view centred on the tile; when its scroll position then
    // lies outside the map's scroll limits the old one is put back and the
    // answer is false (the default: nothing moves, false).
    bool (*centre_current_view_in_map)(int x, int y) = [](int, int) { return false; };

    // The drop-down menus (menus.h); game/shell/ui_seams.cpp fills these.
    // The byte at `offset` of the player's details record (the preferences
    // the menus switch and tick); null outside the record (the default).
    uint8_t* (*preference_byte)(int offset) = [](int) -> uint8_t* { return nullptr; };
    // Output of a kind (0 sound effects, 1 announcements, 2 music) can be
    // heard on this machine (default: none can).
    bool (*output_available)(int kind) = [](int) { return false; };
    // Every sample that plays stopped (the sound front end).
    void (*stop_all_samples)() = [] {};
    // The music's volume (0..127) ramped to over `ms` milliseconds.
    void (*set_music_volume)(int ms, int volume) = [](int, int) {};
    // The view's switch to mode 13 (640 x 480) or 1 (320 x 200), the music
    // paused around it (resolution_switch.h).
    void (*switch_resolution)(int mode) = [](int) {};
    // The restart question in a game of one player (resolution_switch.h).
    void (*confirm_restart_level)() = [] {};
    // The level being played (default 1).
    int (*level_number)() = [] { return 1; };
    // The layout's spacing between menu items in pixels (default 0).
    int (*menu_spacing)() = [] { return 0; };

    // The year end's and the level end's screens. The install settings'
    // save folder, the prefix of every save path (default ""); the folders
    // of a file's path made (default: none made, false).
    const char* (*save_folder)() = [] { return ""; };
    bool (*make_folder_for_file)(const char* path) = [](const char*) { return false; };
    // The players still watching the year end's screens (the level end's
    // players less those who asked to go on); -1 outside the level end (the
    // default).
    int (*players_watching)() = [] { return -1; };
    // The game in the level-end mode at that sub-state.
    void (*continue_level_end)(int state) = [](int) {};

    // The advisor: the bubble's smallest and largest number of middle
    // tiles in the layout in force (default 3 and 32), and the twenty
    // one-shot bytes of the player's details (default: bytes of its own).
    void (*advisor_bubble_tiles)(int out[2]) = [](int out[2]) {
        out[0] = 3;
        out[1] = 32;
    };
    uint8_t* (*advisor_one_shots)() = [] {
        static uint8_t bytes[20];
        return bytes;
    };

    // The report screens. The pie chart centred at (cx, cy) with radii rx,
    // ry and the slab's thickness, each slice's label place written back
    // (default: nothing drawn, the labels at the centre).
    void (*draw_pie_chart)(int cx, int cy, int rx, int ry, int thickness, int count,
                           UiPieSlice* slices) = [](int cx, int cy, int, int, int, int count, UiPieSlice* slices) {
        for (int i = 0; i < count; ++i) {
            slices[i].label_x = cx;
            slices[i].label_y = cy;
        }
    };

    // The staff management screen's view drawn again (default: nothing).
    void (*refresh_picture_view)(int view) = [](int) {};

    // The end-of-level letter. Movie n, the caption drawn over its frames
    // when one is given: 1 played, 2 skipped, 0 not played (the default).
    int (*play_level_end_movie)(int n, const char* caption) = [](int, const char*) { return 0; };
    // Before the letter's movie: the resolution's sprites freed, the music
    // stopped, the default palette faded in (default: nothing).
    void (*prepare_level_end)() = [] {};
    // The letter accepted: the hospital goes on to `level` with `score` as
    // its score, through the level start; level 0 ends the game at the front
    // end (default: nothing).
    void (*accept_level_end)(int level, int32_t score) = [](int, int32_t) {};
    // Playing on after the letter: the resolution's sprites loaded, the
    // palette faded in, the music going on when it is switched on (default:
    // nothing).
    void (*stay_after_level_end)() = [] {};
    // The level is over: back to the front end's menu at 320 x 200
    // (default: nothing).
    void (*leave_level_to_front_end)() = [] {};
    // One pass of a screen that runs its own loop (the final letter of a
    // network game): waits for the frame, takes the input, shows the frame
    // and counts it; false when the program is to end (its frame limit,
    // the window closed), and the loop must stop (default: false).
    bool (*run_screen_frame)() = [] { return false; };
};

UiHooks& ui_hooks();
// Every entry back to its default.
void ui_hooks_reset();
