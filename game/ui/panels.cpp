#include "game/ui/panels.h"

// No panel screen is ever shown: these do nothing.
void restore_ui_mode() {}
bool show_loading_screen() { return false; }
void fade_out_palette() {}
bool panel_screen_shown() { return false; }
const GaSprite* panel_pointer_sprite(int) { return nullptr; }
void leave_panel_screen(int, int, int) {}
void show_pause_indicator(int) {}
void load_rat_panel_bank() {}
