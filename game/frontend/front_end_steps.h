// Small steps the front-end screens share: the panel's background into the
// work buffer, a pause within a frame, the clearing of the mouse latches and
// the key, the translucency tables and palettes they switch between, their
// buttons, and the entry into a game loaded from a slot.
#pragma once
#include <cstdint>

#include "game/display/interface_drawing.h"
#include "game/view/zoom_boxes.h"

// The background of the panel screen last entered, over the whole screen.
void copy_background();
// Waits on the clock (which also brings the input in).
void wait_milliseconds(uint32_t ms);
// The press latches of the three buttons.
void clear_press_latches();
// The press, hold and release latches of the three buttons.
void clear_mouse_latches();
// The last key and the first unread press.
void clear_key();

// The palette in force, or the game's when none is.
const uint8_t* current_palette();
// The translucency table of a screen (the file made for `percent`) and the
// shade colours, from the palette in force.
void load_screen_translucency(uint8_t percent, const char* file);
// The game's 66 % table, from the palette in force.
void load_game_translucency();

// Corners included.
bool button_contains(const ButtonRect& r, int32_t x, int32_t y);
void draw_pressed_button(const ButtonRect& r);
// The zoom box over a button's rectangle.
ZoomItem button_zoom_item(const ButtonRect& r, int8_t group, bool filled);

// A game just loaded into its level is played: the game's pointer, palette
// and translucency, MODE_GAME, the whole game screen drawn.
void enter_loaded_game();
