// Panel screens and the return from them: full-screen pictures with a
// palette of their own (the background, kept in *B_SCREEN) and a sprite
// sheet for what the screen draws over them; the loading picture.
//
// A panel's sheets (and, for the town map and the bid, a copy of the level
// map) live in one block of the shared pool, taken on entering and freed on
// leaving: the pointers' sheet first, then the panel's sheet, then the map.
#pragma once
#include <cstdint>

struct GaSprite;
struct LevelMap;

constexpr int PANEL_SCREEN_COUNT = 25;
constexpr int PANEL_PALETTE_SIZE = 768;
// Room kept in the panel's pool block beyond the files it holds.
constexpr uint32_t PANEL_BLOCK_SLACK = 64;
// Room after a level map copy for unpacking a packed map in place.
constexpr uint32_t PANEL_MAP_LEEWAY = 256;
// The panel rows that hold the level map (the town map and the bid).
constexpr int PANEL_ROW_TOWN_MAP = 1;
constexpr int PANEL_ROW_BID = 10;
constexpr int PANEL_ROW_LOADING = 21;
// The screen modes a panel asks for.
constexpr int PANEL_MODE_LOW = 1;   // 320 x 200
constexpr int PANEL_MODE_HIGH = 13; // 640 x 480

// A sprite sheet's .tab and .dat inside the panel's block.
struct PanelSheet {
    GaSprite* first; // the sprites [first, end); null: none loaded
    uint8_t* end;
    uint8_t* data;
    uint8_t* data_end;
};

struct PanelScreenState {
    uint8_t shown;                          // a panel screen is held
    uint8_t panel;                          // its row
    uint8_t palette[PANEL_PALETTE_SIZE];    // its background's palette
    uint8_t loading_palette[PANEL_PALETTE_SIZE];
    uint8_t* block;      // the panel's block of the shared pool; null none
    PanelSheet sheet;    // what the screen draws
    PanelSheet pointers; // the panel screens' pointers
    uint8_t level;       // the level whose map the block holds; 0 none
    LevelMap* map;       // that copy, inside the block
    uint16_t saved_mode; // the interface mode to come back to
};

PanelScreenState& panel_screen_state();
// Forgets the panel (without freeing: tests reset the heap).
void panel_screen_state_reset();

// Enters panel row `panel` (0 to 24) at screen mode `resolution`
// (PANEL_MODE_LOW or PANEL_MODE_HIGH; the mode is switched when it differs,
// and a mode that cannot be set ends the program): the sheets' and the
// level map's sizes are summed and one block of the shared pool taken for
// them (the sample cache flushed first); with fade the palette fades to
// black; the background goes to *B_SCREEN and the work buffer and is shown,
// its palette becomes the one the display fades to; the pointers' sheet,
// the row's sheet and, with a level, that level's map (the owned parcels
// forgotten as a saved game's load does) are loaded into the block; the
// tool mode is set.
//
// False for a row outside the table, when the pool has no room or a file
// does not load whole: what was loaded stays until the panel is left, and
// the caller leaves it.
bool enter_panel_screen(int panel, int fade, int tool_mode, int level, int resolution);
// Leaves the panel: the screen mode back to 320 x 200 where the game runs
// so, the block freed, the palette faded to black, the tool mode set; with
// back_to_game the game screen comes back (menus, palette, MODE_GAME, a
// whole redraw, the room edit window's tool or placement, the open window
// kind's sprites); with reset_sheet the panel sheet is set down.
void leave_panel_screen(int tool_mode, int back_to_game, int reset_sheet);
// Loads the row's background into the buffer (screen-sized rows) and its
// palette into the panel palette; the palette becomes the pending one when
// both load whole. False otherwise.
bool load_panel_background(int panel);
// Sprite n of the shown panel's sheet; null when there is none.
const GaSprite* panel_sheet_sprite(int n);
// Pointer kind n of the shown panel screen's sheet; null when it has none.
const GaSprite* panel_pointer_sprite(int kind);
// The background picture of the panel screen last entered.
const uint8_t* panel_background();

// The interface mode word kept before a panel screen, and the way back.
void remember_screen_mode();
void restore_ui_mode();
// Shows the loading picture (panel row 21) at 640 x 480 (switching the
// mode from 320 x 200) with a fade to black before it and a fade to its
// palette after it; false when the mode cannot be set. A picture that does
// not load leaves the screen clear.
bool show_loading_screen();
// Fades the display to black in 10 steps.
void fade_out_palette();
// Fades to black in 10 steps, shows the cleared work buffer and makes the
// palette the pending one.
void fade_to_palette(const uint8_t* palette);
bool panel_screen_shown();
// The control panel's pause indicator runs for the frames.
void show_pause_indicator(int frames);

// The full screens' close keys: a last key with its top bit set (a
// release) is cleared; Esc or Space is taken, plays sound effect 66 and
// gives true; any other key false.
bool close_screen_on_key();
// A full screen's idle countdown, once a frame: a pointer that moved since
// the last frame (kept in *x, *y) starts it again at `frames`; otherwise it
// counts down, and true comes once, in the frame it runs out.
bool count_screen_idle(int32_t* x, int32_t* y, uint16_t* idle, uint16_t frames);
// The rat-shooting level's panel sprite bank: at 640 x 480 its sheet
// ("data/panel04v") is loaded and the control panel laid out again over
// it; at 320 x 200 the panel sheet serves.
void load_rat_panel_bank();

// The rat level's panel sheet, kept loaded once a rat level used it.
struct RatPanelState {
    PanelSheet sheet;
    uint8_t* block; // the sheet's own memory block; null none
};
RatPanelState& rat_panel_state();
// Forgets the sheet (without freeing: tests reset the heap).
void rat_panel_state_reset();
// Sprite n of the rat level's panel sheet; null while it is not loaded.
const GaSprite* rat_panel_sprite(int n);
