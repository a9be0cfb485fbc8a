// The tool mode (what the pointer does) and the pointer kind it shows.
#pragma once
#include <cstdint>

#include "game/world/interface_hooks.h" // the ACTION_ numbers

constexpr uint16_t TOOL_CARRY_STAFF = 3;
constexpr uint16_t TOOL_ROOM_EDIT_WAIT = 14;
constexpr uint16_t TOOL_INFO_BOX = ACTION_INFO_BOX;

struct CursorState {
    uint16_t tool_mode;
    uint8_t pointer_kind;
    uint8_t previous_pointer_kind;
};

CursorState& cursor_state();
void cursor_state_reset();

// The pointer sprite of a kind; the current kind becomes the previous one.
void select_cursor_sprite(int kind);
// The menu item that takes tool 13.
void menu_tool_13();

// Tool mode = action; the pointer kind of the action is shown (0: the plain
// pointer). While the pointer is over a window the pointer stays as it is
// and the window system's pointer-over-window flag is cleared.
void set_cursor_for_action(int action);
