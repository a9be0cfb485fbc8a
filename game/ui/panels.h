// Panel screens and the return from them: full-screen pictures with a
// palette of their own (the background, kept in *B_SCREEN) and a sprite
// sheet for what the screen draws over them; the loading picture.
#pragma once
#include <cstdint>

struct GaSprite;

constexpr int PANEL_SCREEN_COUNT = 25;
constexpr int PANEL_PALETTE_SIZE = 768;

// A sprite sheet's .tab and .dat in one block of the heap.
struct PanelSheet {
    uint8_t* block;
    GaSprite* first; // the sprites [first, end)
    uint8_t* end;
    uint8_t* data;
    uint8_t* data_end;
};

struct PanelScreenState {
    uint8_t shown;                          // a panel screen is held
    uint8_t panel;                          // its row
    uint8_t palette[PANEL_PALETTE_SIZE];    // its background's palette
    uint8_t loading_palette[PANEL_PALETTE_SIZE];
    PanelSheet sheet;    // what the screen draws
    PanelSheet pointers; // the panel screens' pointers
};

PanelScreenState& panel_screen_state();
// Forgets the panel (without freeing: tests reset the heap).
void panel_screen_state_reset();

// Enters panel row `panel` (0 to 24): with fade the palette first fades to
// black; the background goes to *B_SCREEN and the work buffer and is shown,
// its palette becomes the one the display fades to at the end of the frame;
// the panel pointers ("qdata/spointer") and the row's sprite sheet are
// loaded. False when a file does not load whole (what was loaded stays until
// the panel is left).
//
// For now the screen's mode is not changed (the callers set it first), no
// level map is loaded and the tool mode is not set.
bool enter_panel_screen(int panel, int fade, int tool_mode, int level, int resolution);
// Sprite n of the shown panel's sheet; null when there is none.
const GaSprite* panel_sheet_sprite(int n);
// Pointer kind n of the shown panel screen's sheet; null when it has none.
const GaSprite* panel_pointer_sprite(int kind);
// The background picture of the panel screen last entered.
const uint8_t* panel_background();

// Back to the interface mode saved before a panel screen.
void restore_ui_mode();
// Shows the loading picture (panel row 21) at 640 x 480 with a fade to
// black before it and a fade to its palette after it; false when the screen
// is not at 640 x 480. A picture that does not load leaves the screen clear.
bool show_loading_screen();
// Fades the display to black in 10 steps.
void fade_out_palette();
// Whether a panel screen is shown, and leaving it: the sheet is freed and no
// panel is held. For now nothing else of the game's screen is restored.
bool panel_screen_shown();
void leave_panel_screen(int panel, int flag, int no_redraw);
// The control panel's pause indicator runs for the frames.
void show_pause_indicator(int frames);

// True on Esc or Space (with sound effect 66); the key is taken.
bool close_screen_on_key();
// The rat-shooting level's panel sprite bank: at 640 x 480 its sheet
// ("data/panel04v") is loaded and the control panel laid out again over
// it; at 320 x 200 the panel sheet serves.
void load_rat_panel_bank();

// The rat level's panel sheet, kept loaded once a rat level used it.
struct RatPanelState {
    PanelSheet sheet;
};
RatPanelState& rat_panel_state();
// Forgets the sheet (without freeing: tests reset the heap).
void rat_panel_state_reset();
// Sprite n of the rat level's panel sheet; null while it is not loaded.
const GaSprite* rat_panel_sprite(int n);
