// The ui room (game/ui/) holds the interface: the window system and what
// windows and screens share here, the control panel and the advisor in panel/,
// the full screens in screens/, each window in windows/. It may call the
// simulation, the world and the core (not the view); it calls the rooms above
// through ui_hooks.h and the sound through the world's sound_hooks.h.
//
// The window system: the in-game windows and the person and object windows.
#pragma once
#include <cstdint>

#include "game/world/interface_hooks.h"

constexpr uint8_t WINDOW_NONE = 99;

struct WindowState {
    uint8_t open_kind;          // WINDOW_NONE when no window is open
    uint8_t person_window_open; // a person or object window is open
    uint8_t redraw_requested;
    // The build, furnish and hire windows' state.
    uint8_t stage;         // the build-window mode
    uint16_t choice;       // the chosen category or staff kind
    uint16_t item;         // the chosen entry (an applicant)
    uint16_t carried_hire; // the applicant on the pointer; 0 none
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

// Window kinds the commands open and close.
enum WindowKind : uint8_t {
    WINDOW_CONFIRM = 4,
    WINDOW_ROOM_EDIT = 5,
    WINDOW_QUEUE = 6,
    WINDOW_BUILD = 9,
    WINDOW_FURNISH = 10,
    WINDOW_HIRE = 11,
    WINDOW_STAFF_MANAGE = 12,
    WINDOW_13 = 13,
};

// The staff hire window as the open window: mode 1, first applicant.
void select_hire_window();
// The next (direction 1) or previous (0) applicant of a staff category
// after `current`; `current` when none lies beyond it, 0 when none at all.
uint16_t find_next_applicant(int direction, uint16_t current, int category);
// The room edit window, when no window is open.
void open_edit_window();
// Modes of the build window (set_build_mode and what the window shows are
// in game/world/interface_hooks.h).
constexpr int BUILD_MODE_DOOR = 2;
constexpr int BUILD_MODE_WINDOWS = 4;
void return_to_room_edit(int flag);
// Lowers the ordered count of an object kind, not below 0.
void reduce_order_count(int kind, int count);
void open_staff_manage_window(uint16_t staff);
// The person or object window in a slot (1 patient, 2 staff, 3 object).
void close_person_window(int slot);
// Fills the slot with the thing and opens its window kind; returns the
// slot's view rectangle for the second view.
void open_person_window(int slot, uint16_t thing, int& view_x, int& view_y, int& view_width, int& view_height);
// The thing shown in a thing-window slot (1 patient, 2 staff, 3 object), 0
// when the slot shows none.
uint16_t window_slot_thing(int slot);
// The queue window for a room.
void open_queue_window(uint16_t room, uint16_t value);
// Raises one of a handyman's three priorities (button 0..2).
void set_handyman_priority(uint16_t handyman, int button);
// The build window's lists emptied.
void clear_build_lists();

// The build and furnishing window: its mode (0 marking out, 2 the door, 4
// windows, 6 furnishing, 8 picking up, 10 corridor objects), the room kind it shows and the object kind
// being placed; the flag that one object outside rooms is being moved.
void set_build_mode(int mode);
void show_room_kind(int room_kind);
void show_object_kind(int object_kind);
void set_single_object_move(int on);
