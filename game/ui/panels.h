// Panel screens and the return from them.
#pragma once

struct GaSprite;

// Back to the interface mode saved before a panel screen.
void restore_ui_mode();
// Shows the loading picture while start-up runs; false when it cannot be
// shown.
bool show_loading_screen();
// Fades the display to black in 10 steps.
void fade_out_palette();
// Whether a panel screen is shown, and leaving it.
bool panel_screen_shown();
// Pointer kind n of the shown panel screen's sheet; null when it has none.
const GaSprite* panel_pointer_sprite(int kind);
void leave_panel_screen(int panel, int flag, int no_redraw);
// The control panel's pause indicator runs for the frames.
void show_pause_indicator(int frames);
// The rat-shooting level's panel sprite bank.
void load_rat_panel_bank();
