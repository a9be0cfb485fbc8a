/*
 * Fills the interface's hook table (ui_hooks) with the shell's functions, one install function per
 * group of screens: staff windows, panels, management screens, drop-down menus, level end, advisor
 * and reports. Most hooks are small wrappers that read or write shared singletons such as
 * view_state, main_loop_state, music_state, player_details and startup_state, checking ranges the
 * interface passes in. face_layout is shared by read_face_bank and face_part_count, and each of
 * them forgets the cached face parts while the open bank is in use. prepare_level_end stores the
 * played resolution that stay_after_level_end reads later, so the first must run before the
 * second. draw_standing_person serves as a hook of its own and also draws the person inside
 * draw_dragged_person.
 */
#include "game/shell/ui_seams.h"

#include <algorithm>
#include <cstdio>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/display/resolution_sprites.h"
#include "game/display/startup_state.h"
#include "game/display/utilities.h"
#include "game/files/level_file.h"
#include "game/files/save_game.h"
#include "game/frontend/briefing_text.h"
#include "game/frontend/front_end.h"
#include "game/frontend/level_start.h"
#include "game/session/commands.h"
#include "game/session/handlers.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/save_folder.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/sound/block_pool.h"
#include "game/sound/movies.h"
#include "game/sound/music.h"
#include "game/sound/sample_bank.h"
#include "game/sound/sound.h"
#include "game/sound/sound_effects.h"
#include "game/ui/screens/full_screens.h"
#include "game/ui/staff_face.h"
#include "game/ui/typing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/view/frame_drawing.h"
#include "game/view/layout_entries.h"
#include "game/view/pie_chart.h"
#include "game/view/pixel_buffer.h"
#include "game/view/projection.h"
#include "game/view/resolution_switch.h"
#include "game/view/screen_layout.h"
#include "game/view/thing_drawers.h"
#include "game/view/view_mouse.h"
#include "game/view/view_renderer.h"
#include "game/view/world_view.h"
#include "game/world/anim_tables.h"
#include "game/world/map.h"
#include "game/world/person_animations.h"
#include "game/world/things.h"
#include "library/files.h"
#include "library/movie.h"
#include "library/screen.h"
#include "library/sound.h"

// scale is 16.16 fixed point, so 0x10000 draws at full size and 0x8000 at half size.
void draw_preview_frame(uint32_t frame, bool mirrored, int x, int y, int32_t scale)
{
    // The frame's elements lie round its origin: the least offsets put the
    // box's corner where asked.
    int left = 0;
    // The first element seeds left and top through `any`. Seeding them with 0 instead would stop
    // the box moving right or down when every offset is positive.
    int top = 0;
    bool any = false;
    for_each_frame_element(frame, mirrored, [&](const PlacedElement& p) {
        left = any ? std::min(left, p.left) : p.left;
        top = any ? std::min(top, p.oy) : p.oy;
        any = true;
    });
    // A frame with no elements draws nothing.
    if (!any)
        return;
    const GaScreen& s = ga_screen();
    // The least offset is scaled and taken off, and the window origin is subtracted too. Example:
    // left -20 at scale 0x8000 gives (-20 * 32768) >> 16 = -10, so ox = x + 10 - window_x. The
    // product is formed in 64 bits so that it cannot overflow int.
    const int ox = x - static_cast<int>((int64_t{left} * scale) >> 16) - s.window_x;
    const int oy = y - static_cast<int>((int64_t{top} * scale) >> 16) - s.window_y;
    draw_anim_frame_scaled(frame, ox, oy, 0, mirrored, scale);
}

void draw_frame_at_cell(uint32_t frame, bool mirrored, uint16_t cell, bool grey)
{
    // A cell off the map draws nothing.
    if (!cell_on_map(cell))
        return;
    const ScreenLayout& l = screen_layout();
    const ScreenPoint anchor = tile_to_view_pixel(view_state().active_view, cell_column(cell), cell_row(cell));
    const GaScreen& s = ga_screen();
    // The frame sits half a tile right of and half a tile above the cell's view pixel. Example:
    // with tiles 64 by 32, an anchor of (100, 200) gives (132, 184) before the window origin is
    // taken off.
    const int x = anchor.x + l.tile_width / 2 - s.window_x;
    const int y = anchor.y - l.tile_height / 2 - s.window_y;
    // A null table draws the frame with its own colours.
    draw_anim_frame_remap(frame, x, y, grey ? interface_colours().grey_table : nullptr, mirrored);
}

bool check_placement_at_pointer(uint16_t* cell, uint8_t* kind, uint8_t* orientation)
{
    return check_object_placement(view_state().cursor_cell, cell, kind, orientation);
}

void local_last_command(uint8_t* code, uint16_t* arg1)
{
    // Reads only the local player's entry of the per-player table of last commands.
    const CommandRecord& last = command_state().last[local_player()];
    *code = last.code;
    *arg1 = last.arg1;
}

uint8_t local_pending_code() { return local_command().code; }

bool may_drop_here() { return view_mouse_state().may_drop != 0; }

namespace {

// Origin codes passed to GaFileSeek: from the start of the file, and from its end to measure the
// file's length.
constexpr int SEEK_FROM_START = 0;
constexpr int SEEK_FROM_END = 2;
constexpr uint16_t DIALOG_CASEBOOK = 1;
constexpr int POINTER_CASEBOOK = 9;
constexpr int FACING_VIEWER = 2;
constexpr uint16_t DRAW_LIT = 0x4; // the blink's translucent look

// out[0] is the face width and out[1..3] the per-part values that face_part_count multiplies by
// that width; out[4] is the frame constant. The small set of constants is chosen at low
// resolution, or when start-up asked for low-resolution faces.
void face_layout(int out[5])
{
    // The small faces can be in use at 640 x 480 too. The open bank is
    // theirs: after a change of resolution the other bank is opened, and
    // the parts read from the first are forgotten.
    if (open_face_bank_in_use())
        forget_face_parts();
    const bool small = screen_layout().resolution == RESOLUTION_LOW || startup_state().low_resolution_faces != 0;
    const int first = small ? CONSTANT_FACE_LAYOUT_SMALL : CONSTANT_FACE_LAYOUT;
    for (int i = 0; i < 4; ++i)
        out[i] = layout_constant(first + i);
    out[4] = layout_constant(CONSTANT_FACE_FRAME);
}

// Returns the number of bytes read, which can be fewer than size. It returns 0 when there is no
// bank, when the offset is negative, when size is 0 or less, or when the seek or the read fails.
int read_face_bank(int32_t offset, uint8_t* out, int size)
{
    StartupState& s = startup_state();
    if (open_face_bank_in_use())
        forget_face_parts();
    if (s.face_bank < 0 || offset < 0 || size <= 0 || GaFileSeek(s.face_bank, offset, SEEK_FROM_START) < 0)
        return 0;
    const int got = GaFileRead(s.face_bank, out, static_cast<uint32_t>(size));
    return got < 0 ? 0 : got;
}

// The slot is stored unchecked.
void follow_in_main_view(int slot) { view_state().main_follow = static_cast<uint8_t>(slot); }

// Points the follow slot at the newest view (view_count - 1), and does so only when a second view
// exists. Example: with view_count 2, follow[slot] becomes 1.
void follow_in_window_view(int slot)
{
    ViewState& v = view_state();
    if (slot >= 0 && slot < FOLLOW_SLOTS && v.view_count > 1)
        v.follow[slot] = static_cast<uint8_t>(v.view_count - 1);
}

// Scroll limits pack a cell as column in the low 7 bits and row above them. Example: 645 is column
// 645 & 127 = 5 and row 645 >> 7 = 5. The first cell is inclusive and the last exclusive on both
// axes.
bool cell_in_scroll_limits(int x, int y)
{
    const ViewState& v = view_state();
    return x >= (v.scroll_first_cell & 127) && x < (v.scroll_last_cell & 127) && y >= (v.scroll_first_cell >> 7) &&
           y < (v.scroll_last_cell >> 7);
}

void open_casebook(int disease)
{
    // The condition is selected before the dialog screen restarts, so that the restart finds it.
    select_casebook_condition(disease);
    MainLoopState& m = main_loop_state();
    enter_mode(MODE_DIALOG);
    m.dialog_number = DIALOG_CASEBOOK;
    restart_dialog_screen(DIALOG_CASEBOOK);
    int x = 0;
    int y = 0;
    // The casebook pointer is installed where the pointer already is, so it does not jump.
    pointer_position(x, y);
    pointer_install(POINTER_CASEBOOK, x, y);
}

void enter_modal_mode() { enter_mode(MODE_GAME_MODAL); }

// Returns the new view's index, or -1 when open_second_view added no view.
int open_picture_view(int x1, int y1, int x2, int y2)
{
    ViewState& v = view_state();
    const int before = v.view_count;
    open_second_view(x1, y1, x2, y2);
    return v.view_count > before ? v.view_count - 1 : -1;
}

void centre_picture_view(int view, int x, int y)
{
    // An out-of-range view index is ignored.
    if (view >= 0 && view < view_state().view_count)
        centre_view_on_tile(view, x, y);
}

void make_main_view_current() { view_state().active_view = 0; }

int cursor_cell() { return view_state().cursor_cell; }

// The condition whose patients the views draw in cycling colours; the
// queue row draws them so too.
constexpr int DISEASE_COLOUR_CYCLING = 6;

void draw_standing_person(uint16_t person, int x, int y, bool lit)
{
    Thing* t = thing_record(person);
    // A missing thing leads to NO_ANIMATION and so to a null start, which returns before t is
    // used. Below that return, t is therefore never null.
    const int animation = t ? stand_animation(person) : NO_ANIMATION;
    const AnimStart* start =
        animation != NO_ANIMATION ? anim_start(static_cast<uint32_t>(animation + FACING_VIEWER)) : nullptr;
    if (!start)
        return;
    if (t->kind == THING_PATIENT && t->patient.disease == DISEASE_COLOUR_CYCLING) {
        // The cycling drawer draws a thing's own frame: the patient shows
        // the standing frame for this drawing and has his own back at once.
        const auto frame = t->frame;
        const auto mirrored = t->mirrored;
        t->frame = static_cast<decltype(t->frame)>(start->frame);
        t->mirrored = start->mirror != 0;
        draw_flashing_thing(person, x, y);
        t->frame = frame;
        t->mirrored = mirrored;
        return;
    }
    // lit draws with DRAW_LIT; otherwise no draw flags are set.
    draw_frame_elements(*t, start->frame, x, y, lit ? DRAW_LIT : 0, false, start->mirror != 0);
}

void read_music(JukeboxMusic* out)
{
    const MusicState& m = music_state();
    *out = JukeboxMusic{};
    out->track_count = std::min<int>(m.track_count, JUKEBOX_TRACKS);
    out->current = m.current;
    out->playing = m.music_playing != 0;
    out->repeat = m.music_repeat != 0;
    out->music_on = player_details().music_on != 0;
    for (int i = 0; i < out->track_count; ++i) {
        out->enabled[i] = m.enabled[i] != 0;
        out->titles[i] = m.tracks[i].title;
    }
}

// A negative argument leaves its flag unchanged. Example: (1, -1) sets playing only.
void set_music_flags(int playing, int repeat)
{
    MusicState& m = music_state();
    if (playing >= 0)
        m.music_playing = static_cast<uint8_t>(playing);
    if (repeat >= 0)
        m.music_repeat = static_cast<uint8_t>(repeat);
}

void set_track_enabled(int track, bool on)
{
    // Tracks outside 0..MUSIC_TRACKS-1 are ignored.
    if (track >= 0 && track < MUSIC_TRACKS)
        music_state().enabled[track] = on ? 1 : 0;
}

} // namespace

// Each entry is a plain assignment, so calling this again leaves the same table.
void install_window_seams()
{
    UiHooks& h = ui_hooks();
    h.face_layout = face_layout;
    h.read_face_bank = read_face_bank;
    h.follow_in_main_view = follow_in_main_view;
    h.follow_in_window_view = follow_in_window_view;
    h.cell_in_scroll_limits = cell_in_scroll_limits;
    h.open_casebook = open_casebook;
    h.enter_modal_mode = enter_modal_mode;
    h.open_picture_view = open_picture_view;
    h.centre_view_on_tile = centre_picture_view;
    h.make_main_view_current = make_main_view_current;
    h.cursor_cell = cursor_cell;
    h.select_pointer = select_cursor_sprite;
    h.draw_standing_person = draw_standing_person;
    h.read_music = read_music;
    h.set_music_flags = set_music_flags;
    h.set_track_enabled = set_track_enabled;
    h.play_music_track = play_music_track;
    h.next_music_track = next_music_track;
    h.previous_music_track = previous_music_track;
    h.pause_music_sequence = pause_music;
    h.resume_music_sequence = resume_music;
    h.stop_music = stop_music;
    h.end_music_sequence = end_music_sequence;
    h.music_unavailable = music_unavailable;
}

namespace {

constexpr int EXIT_PANEL_MODE = 10;
constexpr int LOW_RESOLUTION = 1;

int video_mode() { return startup_state().video_mode; }

bool low_resolution_layout() { return screen_layout().resolution == LOW_RESOLUTION; }

// Music is paused around the change and resumed only when the caller asked for music and the
// player has music on. A failed change ends the program with exit code 10 and the mode.
void set_panel_video_mode(int mode, bool music)
{
    if (music)
        pause_music();
    if (!change_resolution(mode))
        end_program_after_fatal_error(EXIT_PANEL_MODE, mode);
    if (music && player_details().music_on)
        resume_music();
}

// Unlike set_panel_video_mode, a failed change here just returns false.
bool try_video_mode(int mode) { return change_resolution(mode); }

// The level map's block and a panel's share the pool's one screen cell: the
// level file's block goes first, so that its record never names a block a
// panel now holds.
uint8_t* take_panel_block(uint32_t size)
{
    // The level block is released and the sample cache flushed before the allocation, even when
    // the allocation then fails and null is returned.
    release_level_block();
    flush_sample_cache();
    SharedPool& shared = shared_pool();
    PoolBlock* block = pool_alloc(shared.pool, size, POOL_OWNER_SCREEN);
    if (!block)
        return nullptr;
    // The block is locked and recorded as the screen block, which free_panel_block later frees.
    pool_lock(block);
    shared.screen_block = block;
    return pool_block_data(block);
}

void free_panel_block()
{
    SharedPool& shared = shared_pool();
    // The record is cleared either way, so a second call finds null and frees nothing.
    if (shared.screen_block)
        pool_free(shared.pool, shared.screen_block);
    shared.screen_block = nullptr;
}

uint32_t level_map_file_size(int level)
{
    char path[INSTALL_PATH_SIZE + 32];
    level_map_path(level, path, sizeof path);
    // Returns LEVEL_FILE_SIZE only when the file's length matches it exactly; any other length, or
    // a failed lookup, gives 0.
    return GaFileLengthRnc(path) == static_cast<int>(LEVEL_FILE_SIZE) ? LEVEL_FILE_SIZE : 0;
}

bool load_level_map_copy(int level, uint8_t* into, uint32_t size)
{
    // A buffer smaller than a level file is rejected before anything is read.
    if (size < LEVEL_FILE_SIZE)
        return false;
    char path[INSTALL_PATH_SIZE + 32];
    level_map_path(level, path, sizeof path);
    // Succeeds only when exactly LEVEL_FILE_SIZE bytes were loaded and the map passes
    // level_map_valid.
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
    // The current palette is queued to be applied in game mode, and new_frame is set so that the
    // next frame is drawn whole.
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
    // A slot whose path cannot be formed counts as empty.
    if (!save_file_path(slot, path, sizeof path))
        return false;
    // A slot exists when its file can be opened for reading; the handle is closed at once.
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

namespace {

uint32_t frame_count() { return main_loop_state().frame_count; }

bool centre_current_view_in_map(int x, int y)
{
    ViewState& v = view_state();
    // An active view index outside the slots falls back to the main view.
    const int view = v.active_view < VIEW_SLOTS ? v.active_view : 0;
    WorldView& w = v.views[view];
    const int32_t old_x = w.scroll_x;
    const int32_t old_y = w.scroll_y;
    centre_view_on_tile(view, x, y);
    // A centring that would scroll outside the map is undone, and the old scroll position is kept.
    if (is_scroll_outside_map(w.scroll_x, w.scroll_y, false)) {
        w.scroll_x = old_x;
        w.scroll_y = old_y;
        return false;
    }
    return true;
}

} // namespace

// ---- the drop-down menus

namespace {

constexpr int OUTPUT_MUSIC = 2;

uint8_t* preference_byte(int offset)
{
    // Gives a byte of the player's details by its offset. Example: an offset equal to
    // sizeof(PlayerDetails), or any negative one, gives null.
    if (offset < 0 || offset >= static_cast<int>(sizeof(PlayerDetails)))
        return nullptr;
    return reinterpret_cast<uint8_t*>(&player_details()) + offset;
}

bool output_available(int kind)
{
    // Kind 2 asks about music; every other kind asks about the sample bank.
    return kind == OUTPUT_MUSIC ? sound_state().music_available != 0 : sample_bank().ready != 0;
}

void set_music_volume(int ms, int volume)
{
    // Volume is clamped to 0..127. Example: 200 becomes 127 and -5 becomes 0.
    GaSoundSetMusicVolume(static_cast<uint16_t>(ms), static_cast<uint8_t>(std::clamp(volume, 0, 127)));
}

void menu_switch_resolution(int mode)
{
    // Music resumes only when the player has music on. No failure of the switch is checked here.
    pause_music();
    switch_resolution(mode);
    if (player_details().music_on)
        resume_music();
}

int level_number() { return shell_options().level_number; }

int menu_spacing() { return layout_constant(CONSTANT_MENU_SPACING); }

// The queue window's picture of a dragged person: drawn into the pixel
// buffer and copied over the screen, its transparent pixels left out.
constexpr int DRAG_PICTURE_SIDE = 64;
constexpr int DRAG_ANCHOR_X = 32, DRAG_ANCHOR_Y = 58;

// Without a pixel buffer nothing is drawn.
void draw_dragged_person(uint16_t person, int x, int y)
{
    if (!pixel_buffer_data())
        return;
    const GaScreen& g = ga_screen();
    // The 64-by-64 buffer is placed so that its point (32, 58) lands on (x, y). Example: (200,
    // 150) with the window at 0 puts the buffer's corner at (168, 92). The person is then drawn at
    // that point inside it.
    setup_pixel_buffer(x - DRAG_ANCHOR_X - g.window_x, y - DRAG_ANCHOR_Y - g.window_y, DRAG_PICTURE_SIDE,
                       DRAG_PICTURE_SIDE, PIXEL_TRANSPARENT, true);
    draw_into_pixel_buffer();
    draw_standing_person(person, DRAG_ANCHOR_X, DRAG_ANCHOR_Y, false);
    end_pixel_buffer_drawing();
    blit_pixel_buffer(0, 0, 0, DRAG_PICTURE_SIDE, DRAG_PICTURE_SIDE);
}

} // namespace

void install_management_screen_hooks()
{
    UiHooks& h = ui_hooks();
    h.frame_count = frame_count;
    h.stop_channel_sound = stop_sound_effect;
    h.centre_current_view_in_map = centre_current_view_in_map;
}

// The face bank's part counts, which the simulation draws applicants' face
// parts modulo: the pictures of the part that the open bank holds whole,
// at most FACE_VARIANTS. Every machine's bank holds the same pictures (at
// its own size), so every machine counts alike.
int face_part_count(int part)
{
    // Parts outside 0..FACE_PARTS-1, and a bank that is not open, count 0.
    if (part < 0 || part >= FACE_PARTS)
        return 0;
    int v[5] = {};
    face_layout(v); // with the bank of the faces in use open
    StartupState& s = startup_state();
    if (s.face_bank < 0)
        return 0;
    const int64_t width = v[0];
    int64_t start = 0;
    // Every earlier part holds FACE_VARIANTS pictures of width * v[1+p] bytes. Example: width 40
    // and v[1] = 30 give 1200 bytes a picture, so part 1 starts at 1200 * FACE_VARIANTS.
    for (int p = 0; p < part; ++p)
        start += width * v[1 + p] * FACE_VARIANTS;
    const int64_t picture = width * v[1 + part];
    // Seeking to the end measures the file and leaves the bank's position at its end.
    // read_face_bank seeks before every read, so the two do not disturb each other.
    const int length = GaFileSeek(s.face_bank, 0, SEEK_FROM_END);
    if (picture <= 0 || length < 0 || length <= start)
        return 0;
    // Whole pictures left after the part's start, capped at FACE_VARIANTS. Example: 12000 bytes
    // left with pictures of 800 gives 15 before the cap. A bank too short to reach the part counts
    // 0.
    return static_cast<int>(std::min<int64_t>((length - start) / picture, FACE_VARIANTS));
}

void install_menu_seams()
{
    UiHooks& h = ui_hooks();
    h.preference_byte = preference_byte;
    h.output_available = output_available;
    h.stop_all_samples = stop_all_samples;
    h.set_music_volume = set_music_volume;
    h.switch_resolution = menu_switch_resolution;
    h.confirm_restart_level = confirm_restart_level;
    h.level_number = level_number;
    h.menu_spacing = menu_spacing;
    h.draw_dragged_person = draw_dragged_person;
}

// The year end's and the level end's screens.
namespace {

const char* save_folder() { return install_settings().save_path; }

bool make_folder(const char* path) { return make_folder_for_file(path); }

// Returns -1 outside level-end mode. Otherwise it returns the players minus the pause votes,
// floored at 0. Example: 3 players and 1 vote give 2; 2 players and 3 votes give 0.
int players_watching()
{
    const MainLoopState& m = main_loop_state();
    if (m.mode != MODE_LEVEL_END)
        return -1;
    const int votes = command_state().level_end_pause_votes;
    return m.level_end_players > votes ? m.level_end_players - votes : 0;
}

void continue_level_end(int state)
{
    // The mode is entered first, and then the state within it is set.
    enter_mode(MODE_LEVEL_END);
    main_loop_state().level_end_state = static_cast<uint16_t>(state);
}

} // namespace

void install_level_end_seams()
{
    UiHooks& h = ui_hooks();
    h.save_folder = save_folder;
    h.make_folder_for_file = make_folder;
    h.players_watching = players_watching;
    h.continue_level_end = continue_level_end;
}

// The advisor's seams: the bubble's width steps from the layout in force,
// and the one-shot bytes kept with the player's details.
namespace {

void advisor_bubble_tiles(int out[2])
{
    const ScreenLayout& l = screen_layout();
    // out[0] is the least bubble width in tiles and out[1] the greatest.
    out[0] = l.bubble_min_tiles;
    out[1] = l.bubble_max_tiles;
}

// Writes through this pointer land in the player's details.
uint8_t* advisor_one_shots() { return player_details().advisor_hints; }

} // namespace

void install_advisor_seams()
{
    UiHooks& h = ui_hooks();
    h.advisor_bubble_tiles = advisor_bubble_tiles;
    h.advisor_one_shots = advisor_one_shots;
}

// The report screens: the view's pie chart for the status report.
namespace {

void draw_report_pie(int cx, int cy, int rx, int ry, int thickness, int count, UiPieSlice* slices)
{
    // At most four slices are drawn; count is clamped to 0..4.
    PieSegment segments[4] = {};
    const int n = std::clamp(count, 0, 4);
    for (int i = 0; i < n; ++i) {
        PieSegment& g = segments[i];
        g.start = slices[i].start;
        g.end = slices[i].end;
        g.pull_out = slices[i].lift;
        g.top_colour = slices[i].top;
        g.start_side_colour = slices[i].side;
        // One side colour serves both cut sides and the rim.
        g.end_side_colour = slices[i].side;
        g.rim_colour = slices[i].side;
        g.outline_colour = slices[i].outline;
        // Every label sits at distance 320 (256 + 64).
        g.label_distance = 256 + 64;
    }
    draw_pie_chart(cx, cy, rx, ry, thickness, n, segments);
    // The label positions computed by draw_pie_chart are copied back into the caller's slices.
    for (int i = 0; i < n; ++i) {
        slices[i].label_x = segments[i].label_x;
        slices[i].label_y = segments[i].label_y;
        slices[i].label_right = segments[i].label_right;
    }
}

void refresh_picture_view(int view)
{
    // Only a view above 0 and below view_count is refreshed; the main view, index 0, is not.
    if (view > 0 && view < view_state().view_count)
        refresh_view(view);
}

// The end-of-level letter's movies and the ways on from it.
constexpr int LETTER_FADE_STEPS = 10;
constexpr int LETTER_FADE_WHOLE = 1;

int play_level_end_movie(int n, const char* caption)
{
    TypingState& t = typing_state();
    t.caption = caption;
    t.caption_movie = static_cast<uint8_t>(n);
    t.caption_frames = 0;
    // The reveal hook runs after each movie frame only when a caption is given, and it is cleared
    // again once the movie ends.
    ga_movie_state().post_frame_hook = caption ? reveal_text_step : nullptr;
    const int result = play_movie(n);
    ga_movie_state().post_frame_hook = nullptr;
    // A movie that cannot be played still leaves its line told: over a
    // clear screen, where and as the movie's last frame would show it.
    if (result == GA_MOVIE_NOT_PLAYED && caption) {
        GaScreen& s = ga_screen();
        display_clear_work_buffer();
        GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
        t.caption_frames = movie_row(n).caption_delay;
        reveal_text_step(s.work_buffer, s.screen_width, s.screen_height);
    }
    // The caption pointer is not kept past this call.
    t.caption = nullptr;
    return result;
}

// The screen layout the level was played in: the level end's movies need
// 640 x 480, and a level played on at 320 x 200 goes back to it.
uint8_t played_resolution = RESOLUTION_HIGH;

void prepare_level_end()
{
    // The resolution is recorded before the level-end screens change it, so that
    // stay_after_level_end can restore it.
    played_resolution = screen_layout().resolution;
    free_resolution_sprites();
    stop_music();
    fade_palette(startup_state().palette, LETTER_FADE_STEPS, LETTER_FADE_WHOLE);
}

// A level whose end the letter decided (lost, or the last one won) leads
// to the front end directly: unlike the player's own quit, it keeps no
// game to continue, since the one that ended is over.
void leave_ended_level(uint8_t front_end_step)
{
    enter_front_end_from_game(front_end_step);
    stop_music();
    cursor_state().tool_mode = 0;
}

void accept_level_end(int level, int32_t score)
{
    // The reached level is stored in the options and, when the local player has a record, in that
    // record along with the score.
    shell_options().level_number = static_cast<uint8_t>(level);
    if (Rodadezi* h = rodadezi_record(local_player())) {
        h->level = static_cast<uint8_t>(level);
        h->score = score;
    }
    // The last level won: the credits, then the main menu.
    if (level == 0) {
        leave_ended_level(FRONT_END_CREDITS_ENTER);
        return;
    }
    // Any other level goes to the level-start screen.
    level_start_state().state = LEVEL_START_ENTER;
    main_loop_state().mode = MODE_LEVEL_START;
}

void stay_after_level_end()
{
    // Undoes prepare_level_end: low resolution comes back only when the level was played at it.
    // Sprites and palette are restored and music resumes.
    if (played_resolution == RESOLUTION_LOW && screen_layout().resolution != RESOLUTION_LOW)
        menu_switch_resolution(RESOLUTION_LOW);
    load_resolution_sprites();
    fade_palette(startup_state().palette, LETTER_FADE_STEPS, LETTER_FADE_WHOLE);
    resume_music();
}

// The quit word's way back: the front end's state after a game, its mode,
// the music stopped and the screen cleared.
void leave_level_to_front_end()
{
    // A network game only raises the quit flag; a single-player game leaves at once.
    if (is_network_game())
        main_loop_state().quit = QUIT_TO_FRONT_END;
    else
        leave_ended_level(FRONT_END_AFTER_GAME);
}

} // namespace

void install_report_seams()
{
    UiHooks& h = ui_hooks();
    h.draw_pie_chart = draw_report_pie;
    h.refresh_picture_view = refresh_picture_view;
    h.play_level_end_movie = play_level_end_movie;
    h.prepare_level_end = prepare_level_end;
    h.accept_level_end = accept_level_end;
    h.stay_after_level_end = stay_after_level_end;
    h.leave_level_to_front_end = leave_level_to_front_end;
    h.run_screen_frame = run_screen_frame;
}
