// Small steps the front-end screens share: the panel's background into the
// work buffer, a pause within a frame, and the clearing of the mouse
// latches and the key.
#pragma once
#include <cstdint>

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
