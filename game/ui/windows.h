// The in-game windows and the person and object windows.
#pragma once
#include <cstdint>

constexpr uint8_t WINDOW_NONE = 99;

struct WindowState {
    uint8_t open_kind;          // WINDOW_NONE when no window is open
    uint8_t person_window_open; // a person or object window is open
    uint8_t redraw_requested;
};

WindowState& window_state();
void window_state_reset();

void window_mouse();
void draw_windows();
// The number of open windows (0 to 2).
int count_windows();
// Closes the in-game windows and every view but the first, clears the tooltip.
void close_game_windows();
// Closes the window of the open kind, if any.
void close_open_window();
// Asks the open windows to draw themselves again.
void request_window_redraw();
