#include "game/ui/panels.h"

#include <cstdio>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/ui/menus.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/screens/fax.h"
#include "game/ui/staff_face.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "game/world/level_map.h"
#include "game/world/parcels.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/datatable.h"
#include "library/files.h"
#include "library/keyboard.h"
#include "library/memory.h"
#include "library/mouse.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/sound.h"
#include "library/spritesheet.h"

PanelScreenState& panel_screen_state()
{
    static PanelScreenState state;
    return state;
}

void panel_screen_state_reset() { panel_screen_state() = PanelScreenState{}; }

namespace {

constexpr int FADE_STEPS = 10;
constexpr int LEAVE_FADE_STEPS = 5;
constexpr int FADE_WHOLE = 1;
constexpr int LOADING_WIDTH = 640;
constexpr int LOADING_HEIGHT = 480;
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_SPACE = 57;
constexpr uint8_t KEY_RELEASED = 0x80;
constexpr int DIRTY_FRAMES = 3;
constexpr int GAME_FONT = 1;
constexpr const char* POINTER_SHEET = "qdata/spointer";

// The room edit window's stages and the tool each gives back.
constexpr int ROOM_EDIT_STAGE_PLACING = 6;
constexpr int ROOM_EDIT_STAGE_PLACING_MORE = 10;
struct StageTool {
    uint16_t stage;
    int tool;
};
constexpr StageTool ROOM_EDIT_TOOLS[] = {{0, 1}, {2, 2}, {4, 2}, {8, 11}};

// Each row's background (".dat" and ".pal") and sprite sheet (".tab" and
// ".dat"); "" for none.
struct PanelFiles {
    const char* background;
    const char* sheet;
};

constexpr PanelFiles PANEL_FILES[PANEL_SCREEN_COUNT] = {
    {"qdata/area01v", ""},           {"qdata/town01v", "qdata/town02v"}, {"qdata/drugn01v", "qdata/drugn02v"},
    {"qdata/stat01v", "qdata/stat02v"}, {"qdata/graph01v", "qdata/graph02v"}, {"qdata/pol01v", "qdata/pol02v"},
    {"qdata/res01v", "qdata/res02v"},   {"qdata/bank01v", "qdata/bank02v"}, {"qdata/staff01v", "qdata/staff02v"},
    {"qdata/score01v", ""},          {"qdata/bid01v", "qdata/bid02v"},   {"qdata/pref01v", "qdata/pref02v"},
    {"qdata/pref01v", "qdata/pref02v"}, {"qdata/main01m", "qdata/main02m"}, {"qdata/fame01v", "qdata/fame02v"},
    {"qdata/award01v", "qdata/award03v"}, {"qdata/award02v", "qdata/award03v"}, {"qdata/pref01v", "qdata/pref02v"},
    {"qdata/title01v", ""},          {"qdata/fax01v", "qdata/fax02v"},   {"qdata/rep01v", "qdata/rep02v"},
    {"qdata/load01v", ""},           {"qdata/brief01v", ""},             {"qdata/cred01v", ""},
    {"", "qdata/lettr02v"},
};

// Loads the whole file into the buffer: false unless it fits and loads
// whole.
bool load_whole(const char* name, uint8_t* buffer, uint32_t size)
{
    const int length = GaFileLengthRnc(name);
    return length > 0 && static_cast<uint32_t>(length) <= size && GaFileLoadAt(name, buffer, size) == length;
}

// A background picture of the screen's size and its palette. The picture's
// rows are as wide as the screen; false unless both load whole.
bool load_picture(const char* stem, uint8_t* pixels, uint8_t* palette)
{
    const GaScreen& s = ga_screen();
    const uint32_t size = static_cast<uint32_t>(s.screen_width) * static_cast<uint32_t>(s.screen_height);
    char name[64];
    std::snprintf(name, sizeof name, "%s.dat", stem);
    // A picture of another size than the screen's, or a palette of another
    // size than a palette's, is a damaged file: refused, not shown.
    const int length = GaFileLengthRnc(name);
    if (length >= 0 && length != static_cast<int>(size))
        GaDataFileRefused(name, "%d bytes, where a picture of the %d x %d screen has %u", length, s.screen_width,
                          s.screen_height, static_cast<unsigned>(size));
    if (length != static_cast<int>(size) || !load_whole(name, pixels, size))
        return false;
    std::snprintf(name, sizeof name, "%s.pal", stem);
    const int palette_length = GaFileLengthRnc(name);
    if (palette_length < 0 || !GaPaletteFileCheck(name, palette_length))
        return false;
    return load_whole(name, palette, PANEL_PALETTE_SIZE);
}

void show_picture(const uint8_t* pixels)
{
    GaScreen& s = ga_screen();
    if (!s.work_buffer)
        return;
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaBufferCopyRows(pixels, s.work_buffer, s.screen_height);
    GaScreenSwap();
}

// A file's length, 0 for none or an empty one.
uint32_t file_length(const char* stem, const char* extension)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s.%s", stem, extension);
    const int length = GaFileLengthRnc(name);
    return length > 0 ? static_cast<uint32_t>(length) : 0;
}

// The file into the block at `at`, which must take exactly the length
// measured before; the position after it. Null on a mismatch.
uint8_t* load_into(const char* stem, const char* extension, uint8_t* at, uint32_t length)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s.%s", stem, extension);
    if (length == 0 || GaFileLengthRnc(name) != static_cast<int>(length) ||
        GaFileLoadAt(name, at, length) != static_cast<int>(length))
        return nullptr;
    return at + length;
}

void set_sheet_down(PanelSheet& sheet)
{
    if (sheet.first)
        GaSpriteSheetReset(sheet.first, sheet.end, sheet.data);
    sheet = PanelSheet{};
}

// The sheet STEM.tab and STEM.dat, loaded at [tab, tab_end) and
// [dat, dat_end), checked against its format and set up.
bool set_sheet_up(PanelSheet& sheet, const char* stem, uint8_t* tab, uint8_t* tab_end, uint8_t* dat, uint8_t* dat_end)
{
    char tab_name[64];
    char dat_name[64];
    std::snprintf(tab_name, sizeof tab_name, "%s.tab", stem);
    std::snprintf(dat_name, sizeof dat_name, "%s.dat", stem);
    if (!GaSpriteSheetCheck(tab_name, tab, static_cast<uint32_t>(tab_end - tab), dat_name,
                            static_cast<uint32_t>(dat_end - dat)))
        return false;
    sheet.first = reinterpret_cast<GaSprite*>(tab);
    sheet.end = tab_end;
    sheet.data = dat;
    sheet.data_end = dat_end;
    return GaSpriteSheetSetup(sheet.first, sheet.end, sheet.data, sheet.data_end) == 1;
}

// Sprite n of a loaded sheet; null past its end.
const GaSprite* sheet_sprite(const PanelSheet& sheet, int n)
{
    if (!sheet.first || n < 0)
        return nullptr;
    const GaSprite* sprite = sheet.first + n;
    return reinterpret_cast<const uint8_t*>(sprite + 1) <= sheet.end ? sprite : nullptr;
}

// The panel's block given back; its sheets and map with it.
void free_panel_block()
{
    PanelScreenState& p = panel_screen_state();
    set_sheet_down(p.pointers);
    set_sheet_down(p.sheet);
    if (p.map && level_map_state().map == p.map)
        level_map_state().map = nullptr;
    p.map = nullptr;
    p.level = 0;
    if (p.block)
        ui_hooks().free_panel_block();
    p.block = nullptr;
}

void set_video_mode_for(int mode, bool music)
{
    if (ui_hooks().video_mode() != mode)
        ui_hooks().set_panel_video_mode(mode, music);
}

// The room edit window's tool, or the placement under way, back.
void restore_room_edit_tool()
{
    const uint16_t stage = window_state().stage;
    if (stage == ROOM_EDIT_STAGE_PLACING || stage == ROOM_EDIT_STAGE_PLACING_MORE) {
        const PlacementState& place = placement_state();
        if (const int kind = first_object_to_place())
            begin_object_placement(kind, place.place_mode, place.place_room, place.place_cell);
        return;
    }
    for (const StageTool& t : ROOM_EDIT_TOOLS)
        if (t.stage == stage)
            interface_hooks().set_cursor_for_action(t.tool);
}

} // namespace

bool load_panel_background(int panel)
{
    if (panel < 0 || panel >= PANEL_SCREEN_COUNT || !PANEL_FILES[panel].background[0])
        return false;
    PanelScreenState& p = panel_screen_state();
    uint8_t* background = area_data(AREA_B_SCREEN);
    if (!background || !load_picture(PANEL_FILES[panel].background, background, p.palette))
        return false;
    ui_hooks().request_palette(p.palette);
    return true;
}

bool enter_panel_screen(int panel, int fade, int tool_mode, int level, int resolution)
{
    if (panel < 0 || panel >= PANEL_SCREEN_COUNT)
        return false;
    PanelScreenState& p = panel_screen_state();
    // At most one panel block: a panel entered over another replaces it.
    free_panel_block();
    set_video_mode_for(resolution, true);
    p.panel = static_cast<uint8_t>(panel);

    const PanelFiles& files = PANEL_FILES[panel];
    const uint32_t pointer_dat = file_length(POINTER_SHEET, "dat");
    const uint32_t pointer_tab = file_length(POINTER_SHEET, "tab");
    const uint32_t sheet_tab = files.sheet[0] ? file_length(files.sheet, "tab") : 0;
    const uint32_t sheet_dat = files.sheet[0] ? file_length(files.sheet, "dat") : 0;
    // A packed map unpacks in place: it needs its leeway beyond its size.
    const uint32_t map_size = level > 0 ? ui_hooks().level_map_file_size(level) : 0;
    const uint32_t map_room = map_size ? map_size + PANEL_MAP_LEEWAY : 0;
    const uint32_t total = pointer_dat + pointer_tab + sheet_tab + sheet_dat + map_room + PANEL_BLOCK_SLACK;
    p.block = ui_hooks().take_panel_block(total);
    if (!p.block)
        return false;

    if (fade)
        fade_out_palette();
    if (files.background[0]) {
        if (!load_panel_background(panel))
            return false;
        show_picture(area_data(AREA_B_SCREEN));
        p.shown = 1;
    }

    uint8_t* at = p.block;
    uint8_t* dat = at;
    uint8_t* tab = (at = load_into(POINTER_SHEET, "dat", at, pointer_dat)) ? at : nullptr;
    if (!tab || !(at = load_into(POINTER_SHEET, "tab", tab, pointer_tab)) ||
        !set_sheet_up(p.pointers, POINTER_SHEET, tab, at, dat, tab))
        return false;
    p.shown = 1;

    if (files.sheet[0]) {
        tab = at;
        uint8_t* tab_end = load_into(files.sheet, "tab", tab, sheet_tab);
        uint8_t* dat_end = tab_end ? load_into(files.sheet, "dat", tab_end, sheet_dat) : nullptr;
        if (!dat_end || !set_sheet_up(p.sheet, files.sheet, tab, tab_end, tab_end, dat_end))
            return false;
        at = dat_end;
    }

    if (level > 0) {
        LevelMap* map = reinterpret_cast<LevelMap*>(at);
        if (map_size == 0 || !ui_hooks().load_level_map_copy(level, at, map_room))
            return false;
        p.map = map;
        p.level = static_cast<uint8_t>(level);
        // The world keeps the cells it took; the copy only forgets the
        // parcels the players own.
        level_map_state().map = map;
        apply_parcels(1);
    }
    interface_hooks().set_cursor_for_action(tool_mode);
    return true;
}

void leave_panel_screen(int tool_mode, int back_to_game, int reset_sheet)
{
    PanelScreenState& p = panel_screen_state();
    if ((back_to_game && ui_hooks().low_resolution_layout()) || ui_hooks().video_mode() == PANEL_MODE_LOW)
        set_video_mode_for(PANEL_MODE_LOW, back_to_game != 0);
    p.shown = 0;
    if (reset_sheet)
        set_sheet_down(p.sheet);
    GaMouseRemoveFromScreen();
    GaSoundStopAllSamples();
    free_panel_block();

    GaPaletteFade(nullptr, LEAVE_FADE_STEPS, FADE_WHOLE);
    // The screen had every click while it showed: the one that closed it
    // (or any other it left latched) does not land on what comes back.
    GaScreen& s = ga_screen();
    s.press_left = s.release_left = s.press_right = s.release_right = s.press_middle = s.release_middle = 0;
    ui_hooks().mark_screen_dirty(0, 0, s.screen_width, s.screen_height, DIRTY_FRAMES);
    ui_hooks().reinstall_pointer();
    interface_hooks().set_cursor_for_action(tool_mode);
    ui_hooks().mark_screen_dirty(0, 0, s.screen_width, s.screen_height, DIRTY_FRAMES);
    if (!back_to_game)
        return;

    if (ui_hooks().low_resolution_layout())
        build_menu_bar();
    forget_face_parts();
    request_control_panel_redraw();
    ui_hooks().select_font(GAME_FONT);
    close_game_windows();
    ui_hooks().back_to_game_screen();
    const uint8_t kind = window_state().open_kind;
    if (kind == WINDOW_ROOM_EDIT)
        restore_room_edit_tool();
    if (kind != WINDOW_NONE)
        ui_hooks().load_window_sprites(kind, 0);
}

const GaSprite* panel_sheet_sprite(int n) { return sheet_sprite(panel_screen_state().sheet, n); }

const GaSprite* panel_pointer_sprite(int kind) { return sheet_sprite(panel_screen_state().pointers, kind); }

const uint8_t* panel_background() { return area_data(AREA_B_SCREEN); }

void remember_screen_mode() { panel_screen_state().saved_mode = static_cast<uint16_t>(ui_hooks().game_mode()); }

void restore_ui_mode()
{
    FaxState& f = fax_state();
    if (!f.saved_held) {
        ui_hooks().enter_game_mode(panel_screen_state().saved_mode);
        return;
    }
    // The fax, or the mode, that the closing fax covered comes back.
    const FaxSaved saved = f.saved;
    f.saved = FaxSaved{};
    f.saved_held = 0;
    f.type = saved.type;
    f.step = saved.step;
    f.value = saved.value;
    f.close_delay = saved.close_delay;
    switch (saved.mode) {
    case FAX_MODE_FAX:
        // The earlier fax sets itself up again.
        f.step = FAX_SET_UP;
        ui_hooks().enter_game_mode(FAX_MODE_FAX);
        break;
    case FAX_MODE_GAME:
    case FAX_MODE_GAME_MODAL:
        leave_panel_screen(0, 1, 1);
        ui_hooks().enter_game_mode(saved.mode);
        break;
    default:
        ui_hooks().enter_game_mode(saved.mode);
        break;
    }
}

bool show_loading_screen()
{
    if (ui_hooks().video_mode() != PANEL_MODE_HIGH && !ui_hooks().try_video_mode(PANEL_MODE_HIGH))
        return false;
    const GaScreen& s = ga_screen();
    if (s.screen_width != LOADING_WIDTH || s.screen_height != LOADING_HEIGHT)
        return false;
    fade_out_palette();
    // Straight into the work buffer, whose rows are the screen's: the panel
    // background stays for the screen to come back to.
    PanelScreenState& p = panel_screen_state();
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    if (s.work_buffer && load_picture(PANEL_FILES[PANEL_ROW_LOADING].background, s.work_buffer, p.loading_palette)) {
        GaScreenSwap();
        GaPaletteFade(p.loading_palette, FADE_STEPS, FADE_WHOLE);
    } else {
        GaScreenClear(0);
        GaScreenSwap();
    }
    return true;
}

void fade_out_palette() { GaPaletteFade(nullptr, FADE_STEPS, FADE_WHOLE); }

void fade_to_palette(const uint8_t* palette)
{
    fade_out_palette();
    GaScreenClear(0);
    GaScreenSwap();
    ui_hooks().request_palette(palette);
}

bool panel_screen_shown() { return panel_screen_state().shown != 0; }

// The panel shows the pause text in its strip while the game is paused:
// drawn whole at the next frame.
void show_pause_indicator(int) { request_control_panel_redraw(); }

bool close_screen_on_key()
{
    GaKeyState& k = ga_keyboard_state().key_state;
    if (k.last_scan_code & KEY_RELEASED)
        k.last_scan_code = 0;
    if (k.last_scan_code != KEY_ESC && k.last_scan_code != KEY_SPACE)
        return false;
    k.last_scan_code = 0;
    sound_hooks().play_world_sound(Sound::CLOSE);
    return true;
}

bool count_screen_idle(int32_t* x, int32_t* y, uint16_t* idle, uint16_t frames)
{
    const GaScreen& screen = ga_screen();
    if (screen.pointer_x != *x || screen.pointer_y != *y) {
        *x = screen.pointer_x;
        *y = screen.pointer_y;
        *idle = frames;
        return false;
    }
    return *idle > 0 && --*idle == 0;
}

RatPanelState& rat_panel_state()
{
    static RatPanelState state;
    return state;
}

void rat_panel_state_reset() { rat_panel_state() = RatPanelState{}; }

const GaSprite* rat_panel_sprite(int n) { return sheet_sprite(rat_panel_state().sheet, n); }

void load_rat_panel_bank()
{
    constexpr const char* RAT_PANEL_SHEET = "data/panel04v";
    constexpr int HIGH_RESOLUTION = 13;
    if (ga_screen().screen_width < 640)
        return;
    RatPanelState& r = rat_panel_state();
    if (!r.block) {
        const uint32_t tab = file_length(RAT_PANEL_SHEET, "tab");
        const uint32_t dat = file_length(RAT_PANEL_SHEET, "dat");
        if (tab == 0 || dat == 0)
            return;
        r.block = static_cast<uint8_t*>(GaMemoryAlloc(tab + dat));
        uint8_t* const data = r.block ? load_into(RAT_PANEL_SHEET, "tab", r.block, tab) : nullptr;
        if (!data || !load_into(RAT_PANEL_SHEET, "dat", data, dat) ||
            !set_sheet_up(r.sheet, RAT_PANEL_SHEET, r.block, data, data, data + dat)) {
            // A sheet that did not load whole is not drawn from.
            if (r.block)
                GaMemoryFree(r.block);
            r = RatPanelState{};
            return;
        }
    }
    layout_control_panel(HIGH_RESOLUTION);
}
