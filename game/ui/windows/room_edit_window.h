// The room edit window (kind 5): beside the world view while the local
// player marks out, walls and furnishes a room. It shows the room kind, a
// hint for the step, four buttons whose use follows the build mode, and
// while objects are placed the kinds still to place, from which the next
// is picked. The object under the pointer is tested and drawn once a frame
// by check_object_placement.
#pragma once
#include <cstdint>

struct Window;
struct Button;
struct Hotspot;

// Build modes (WindowState::stage while the window is open).
constexpr int BUILD_MODE_MARK_OUT = 0;
constexpr int BUILD_MODE_PICK_UP = 8;
// The four buttons' bits in WindowState::choice (disabled) and ::item
// (drawn in their alternate look), in list order.
constexpr uint16_t EDIT_LEAVE = 0x1;
constexpr uint16_t EDIT_FURNISH = 0x2;
constexpr uint16_t EDIT_PICK_UP = 0x4;
constexpr uint16_t EDIT_NEXT = 0x8;
// The number of the leave button in the window's list (the art before it).
constexpr int EDIT_FIRST_BUTTON_HIGH = 9;
constexpr int EDIT_FIRST_BUTTON_LOW = 8;
// The list's most rows.
constexpr int EDIT_LIST_ROWS_HIGH = 8;
constexpr int EDIT_LIST_ROWS_LOW = 6;
// WindowState::flags: the tutorial's once-reported refusals (bit 4 is
// WINDOW_FLAG_ROOM_COMPLETE): the object under the pointer does not fit,
// or a blueprint cell is in the way; the blueprint is smaller than its
// room kind allows.
constexpr uint8_t WINDOW_FLAG_PLACEMENT_INVALID = 0x02;
constexpr uint8_t WINDOW_FLAG_BLUEPRINT_TOO_SMALL = 0x04;
// The pointer's tool for picking objects up.
constexpr int ACTION_PICK_UP_OBJECTS = 11;

// The window's own state beside the shared window words; not saved.
struct EditWindowState {
    int16_t hint;           // entry of language section 2 (10 to 16)
    int32_t hovered_row;    // the object kind of the list row under the pointer; -1 none
    uint8_t single_move;    // one object outside rooms is being moved
    uint16_t previous_cell; // the pointer's cell of the previous placement test
    uint16_t target_cell;   // where the object was last tested
    uint8_t valid;          // the last test's result
    uint8_t tested;         // a test has been made since placement began
};
EditWindowState& edit_window_state();
void edit_window_state_reset();

// The number of the window's button that the tutorial's "edit confirm"
// names: next, 12 at 640 x 480 and 11 at 320 x 200.
int edit_confirm_button();

// Once a frame while an object is being placed, with the cell under the
// pointer: the object (and its companion) tested at its candidate cell
// when the pointer moved or the recheck flag is set, and drawn there, grey
// when it does not fit. True with the cell, kind and orientation when it
// may be placed.
bool check_object_placement(uint16_t pointer_cell, uint16_t* cell, uint8_t* kind, uint8_t* orientation);

// Where a row of the list of objects to place writes its object name and
// its counter, and where the row ends, from the window's corner, at
// 640 x 480 (high) or 320 x 200.
struct EditRowText {
    int name_x, count_x, right;
};
EditRowText room_edit_row_text(bool high);

void room_edit_click(Window* window, Button* button);
void draw_room_edit(Window* window);
void room_edit_tip(const Hotspot* row);
