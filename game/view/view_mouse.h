// The pointer over the world view: edge scrolling, the pointer's shape
// telling what a click would do, and the player's commands for a press,
// a held button or the pointer resting; over the control panel the presses
// go to the panel's buttons (through view_hooks.h).
#pragma once
#include <cstdint>

// Pointer contexts.
enum PointerContext : uint16_t {
    CONTEXT_NONE = 0,
    CONTEXT_VACCINATION_TARGET = 1,
    CONTEXT_NOT_VACCINATION_TARGET = 2,
    CONTEXT_THING = 3,
    CONTEXT_ROOM_OBJECT = 4,
    CONTEXT_RAT_NEAR = 5,
    CONTEXT_RAT = 6,
    CONTEXT_CALL_ICON = 7,
    CONTEXT_ADVISOR = 8,
};

// The pointer's actions (what the control panel describes).
enum PointerAction : uint8_t {
    POINTER_ACTION_NONE = 0,
    POINTER_ACTION_STAFF = 1,
    POINTER_ACTION_PATIENT = 2,
    POINTER_ACTION_BREAKABLE = 3,
    POINTER_ACTION_ROOM_OBJECT = 4,
    POINTER_ACTION_VISITOR = 5,
    POINTER_ACTION_USES = 6,
};

// Pointer kinds of the pointer bank.
constexpr uint8_t POINTER_ARROW = 1;
constexpr uint8_t POINTER_RAT_NEAR = 10;
constexpr uint8_t POINTER_RAT = 11;
constexpr uint8_t POINTER_NOT_VACCINATION = 12;
constexpr uint8_t POINTER_VACCINATION = 13;
constexpr uint8_t POINTER_STAFF = 16;
constexpr uint8_t POINTER_BREAKABLE = 17;
constexpr uint8_t POINTER_PATIENT = 18;
constexpr uint8_t POINTER_ROOM_OBJECT = 19;

constexpr uint16_t ACTION_FRAMES = 100; // the action falls back to 0 after them

// The icons over the view's corner (ViewHooks::view_icon_at).
enum ViewIcon : int { VIEW_ICON_NONE = 0, VIEW_ICON_CLOCK = 1, VIEW_ICON_COVER_UP = 2 };

// Messages of the control panel's strip (language section 2) for marking
// another hospital's staff member. Entries 15 and 16 are the room edit
// window's hints, so the two refusals have entries of their own.
constexpr int MESSAGE_ALREADY_MARKED = 32;
constexpr int MESSAGE_SKILL_TOO_LOW = 33;
constexpr int MESSAGE_MARKED = 17;

// Scroll bits of the local command record's flags byte.
constexpr uint8_t EDGE_UP = 1, EDGE_DOWN = 2, EDGE_LEFT = 4, EDGE_RIGHT = 8;

struct ViewMouseState {
    uint16_t context; // PointerContext, rewritten every frame
    uint8_t action;   // PointerAction
    uint8_t previous_action;
    uint16_t action_thing; // the thing acted on
    uint16_t countdown;    // frames until the action falls back to 0
    uint8_t over_panel;    // the pointer is over the control panel
    uint8_t panel_entry;   // the panel button under the pointer (99 none)
    uint8_t menu_arrow;    // the arrow was put up for an open menu
    uint8_t saved_pointer_kind;
    uint8_t advisor_hit;
    // Carrying a staff member (tool mode 3): the test's cell and kind, its
    // answer and the carried animation row.
    uint16_t held_test_cell;
    uint8_t held_kind;
    uint8_t held_tested;
    uint8_t may_drop;
    uint16_t carried_row;
    // What the hover shows, kept here and never in the things' saved
    // fields: the room whose queue shows icon 26 and the frame it was last
    // shown in (the thing drawer reads them).
    uint16_t queue_icon_room;
    uint32_t queue_icon_frame;
    // Tool mode 6: the cell marker being placed (a row of the marker
    // table). Tool mode 18: the patient being sent and the room whose queue
    // he is sent from.
    uint8_t marker_kind;
    uint16_t send_patient;
    uint16_t send_from_room;
    // The patients the icons over the view last showed (epidemic,
    // emergency).
    uint16_t epidemic_shown;
    uint16_t emergency_shown;
};

ViewMouseState& view_mouse_state();
void view_mouse_state_reset();

// The scroll bits of a pointer position at edges (left, top, right,
// bottom): left 4 or else right 8, up 1 or else down 2.
uint8_t edge_scroll_bits(int x, int y, int left, int top, int right, int bottom);

// The per-frame entry.
void game_view_mouse();
// The handlers the latches choose.
void game_view_click();
void game_view_left_held();
void game_view_right_click();
void game_view_right_held();
void game_view_hover();
// Tool mode 3's drop test for the carried staff member, and the figure
// drawn under the pointer (in the refusal colours where he may not go).
void draw_held_staff();
// Icon 26 over every person in the room's queue, shown from the local
// pointer only; sound 1 when the room differs from the one shown in the
// previous frame or that showing was not in the previous frame.
void show_room_queue_icons(uint16_t room);
