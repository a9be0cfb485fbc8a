#include "game/ui/window_system.h"

WindowState& window_state()
{
    static WindowState state{WINDOW_NONE, 0, 0, 0, 0, 0, 0};
    return state;
}

void window_state_reset() { window_state() = WindowState{WINDOW_NONE, 0, 0, 0, 0, 0, 0}; }

// LEAST BODY: no window opens; these change nothing.
void window_mouse() {}
void draw_windows() {}
int count_windows() { return 0; }
void close_game_windows() { window_state().open_kind = WINDOW_NONE; }
void close_open_window() { window_state().open_kind = WINDOW_NONE; }
void request_window_redraw() { window_state().redraw_requested = 1; }

// LEAST BODY: the build, hire, queue and person windows show nothing; these
// change nothing.
void select_hire_window() {}
uint16_t find_next_applicant(int, uint16_t, int) { return 0; }
void open_edit_window() {}
void set_build_mode(int) {}
void show_object_kind(int) {}
void set_single_object_move(int) {}
void return_to_room_edit(int) {}
void reduce_order_count(int, int) {}
void open_staff_manage_window(uint16_t) {}
void close_person_window(int) {}
void open_person_window(int, uint16_t, int& x, int& y, int& w, int& h)
{
    x = 0;
    y = 0;
    w = 0;
    h = 0;
}
// LEAST BODY: no slot shows a thing: the person windows keep none.
uint16_t window_slot_thing(int) { return 0; }
void open_queue_window(uint16_t, uint16_t) {}
void set_handyman_priority(uint16_t, int) {}
void clear_build_lists() {}

// The build window's room kind is its choice.
void show_room_kind(int room_kind) { window_state().choice = static_cast<uint16_t>(room_kind); }
