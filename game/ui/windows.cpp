#include "game/ui/windows.h"

WindowState& window_state()
{
    static WindowState state{WINDOW_NONE, 0, 0};
    return state;
}

void window_state_reset() { window_state() = WindowState{WINDOW_NONE, 0, 0}; }

// Seams until the window system is built: no window ever opens.
void window_mouse() {}
void draw_windows() {}
int count_windows() { return 0; }
void close_game_windows() { window_state().open_kind = WINDOW_NONE; }
void close_open_window() { window_state().open_kind = WINDOW_NONE; }
void request_window_redraw() { window_state().redraw_requested = 1; }
