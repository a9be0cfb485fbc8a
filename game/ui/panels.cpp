#include "game/ui/panels.h"

#include "game/ui/panel/control_panel.h"

#include <cstdio>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/ui_hooks.h"
#include "game/world/sound_hooks.h"
#include "library/boxes.h"
#include "library/files.h"
#include "library/keyboard.h"
#include "library/memory.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/spritesheet.h"

PanelScreenState& panel_screen_state()
{
    static PanelScreenState state;
    return state;
}

void panel_screen_state_reset() { panel_screen_state() = PanelScreenState{}; }

namespace {

constexpr int FADE_STEPS = 10;
constexpr int FADE_WHOLE = 1;
constexpr int LOADING_PANEL = 21;
constexpr int LOADING_WIDTH = 640;
constexpr int LOADING_HEIGHT = 480;
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_SPACE = 57;
constexpr int SOUND_CLOSE = 66;
constexpr const char* POINTER_SHEET = "qdata/spointer";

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
    if (GaFileLengthRnc(name) != static_cast<int>(size) || !load_whole(name, pixels, size))
        return false;
    std::snprintf(name, sizeof name, "%s.pal", stem);
    return GaFileLengthRnc(name) == PANEL_PALETTE_SIZE && load_whole(name, palette, PANEL_PALETTE_SIZE);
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

void free_sheet(PanelSheet& sheet)
{
    if (!sheet.block)
        return;
    GaSpriteSheetReset(sheet.first, sheet.end, sheet.data);
    GaMemoryFree(sheet.block);
    sheet = PanelSheet{};
}

// The sheet's .tab and .dat into one block of the heap, set up.
bool load_sheet(PanelSheet& sheet, const char* stem)
{
    char tab[64];
    char dat[64];
    std::snprintf(tab, sizeof tab, "%s.tab", stem);
    std::snprintf(dat, sizeof dat, "%s.dat", stem);
    const int tab_length = GaFileLengthRnc(tab);
    const int dat_length = GaFileLengthRnc(dat);
    if (tab_length <= 0 || dat_length <= 0)
        return false;
    const uint32_t size = static_cast<uint32_t>(tab_length) + static_cast<uint32_t>(dat_length);
    sheet.block = static_cast<uint8_t*>(GaMemoryAlloc(size));
    if (!sheet.block)
        return false;
    uint8_t* data = sheet.block + tab_length;
    if (!load_whole(tab, sheet.block, static_cast<uint32_t>(tab_length)) ||
        !load_whole(dat, data, static_cast<uint32_t>(dat_length)))
        return false;
    sheet.first = reinterpret_cast<GaSprite*>(sheet.block);
    sheet.end = data;
    sheet.data = data;
    sheet.data_end = data + dat_length;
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

} // namespace

bool enter_panel_screen(int panel, int fade, int, int, int)
{
    if (panel < 0 || panel >= PANEL_SCREEN_COUNT)
        return false;
    PanelScreenState& p = panel_screen_state();
    free_sheet(p.sheet);
    free_sheet(p.pointers);
    p.panel = static_cast<uint8_t>(panel);
    if (fade)
        fade_out_palette();
    const PanelFiles& files = PANEL_FILES[panel];
    if (files.background[0]) {
        uint8_t* background = area_data(AREA_B_SCREEN);
        if (!background || !load_picture(files.background, background, p.palette))
            return false;
        show_picture(background);
        ui_hooks().request_palette(p.palette);
    }
    p.shown = 1;
    if (!load_sheet(p.pointers, POINTER_SHEET))
        return false;
    return !files.sheet[0] || load_sheet(p.sheet, files.sheet);
}

const GaSprite* panel_sheet_sprite(int n) { return sheet_sprite(panel_screen_state().sheet, n); }

const GaSprite* panel_pointer_sprite(int kind) { return sheet_sprite(panel_screen_state().pointers, kind); }

const uint8_t* panel_background() { return area_data(AREA_B_SCREEN); }

// LEAST BODY: no interface mode is saved before a panel screen.
void restore_ui_mode() {}

bool show_loading_screen()
{
    const GaScreen& s = ga_screen();
    if (s.screen_width != LOADING_WIDTH || s.screen_height != LOADING_HEIGHT)
        return false;
    fade_out_palette();
    // Straight into the work buffer, whose rows are the screen's: the panel
    // background stays for the screen to come back to.
    PanelScreenState& p = panel_screen_state();
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    if (s.work_buffer && load_picture(PANEL_FILES[LOADING_PANEL].background, s.work_buffer, p.loading_palette)) {
        GaScreenSwap();
        GaPaletteFade(p.loading_palette, FADE_STEPS, FADE_WHOLE);
    } else {
        GaScreenClear(0);
        GaScreenSwap();
    }
    return true;
}

void fade_out_palette() { GaPaletteFade(nullptr, FADE_STEPS, FADE_WHOLE); }

bool panel_screen_shown() { return panel_screen_state().shown != 0; }

void leave_panel_screen(int, int, int)
{
    PanelScreenState& p = panel_screen_state();
    free_sheet(p.sheet);
    free_sheet(p.pointers);
    p.shown = 0;
}

// The panel shows the pause text in its strip while the game is paused:
// drawn whole at the next frame.
void show_pause_indicator(int) { request_control_panel_redraw(); }

bool close_screen_on_key()
{
    const GaKeyState& k = ga_keyboard_state().key_state;
    if (k.first_press != KEY_ESC && k.first_press != KEY_SPACE)
        return false;
    sound_hooks().play_world_sound(SOUND_CLOSE);
    return true;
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
    PanelSheet& sheet = rat_panel_state().sheet;
    if (!sheet.block && !load_sheet(sheet, RAT_PANEL_SHEET)) {
        // A sheet that did not load whole is not drawn from.
        if (sheet.block)
            GaMemoryFree(sheet.block);
        sheet = PanelSheet{};
        return;
    }
    layout_control_panel(HIGH_RESOLUTION);
}
