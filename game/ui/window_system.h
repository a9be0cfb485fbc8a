// The ui room (game/ui/) holds the interface: the window system and what
// windows and screens share here, the control panel and the advisor in panel/,
// the full screens in screens/, each window in windows/. It may call the
// simulation, the world and the core (not the view); it calls the rooms above
// through ui_hooks.h and the sound through the world's sound_hooks.h.
//
// The window system: the in-game windows float over the world view, at most
// two at a time, the front one taking the mouse. Each window kind is a row
// of the current resolution's window table (window_tables.h), its buttons a
// list in that resolution's button array; both come from the layout sources
// data-src/layout/windows-640x480.txt and windows-320x200.txt.
//
// How a window is built and used
// ------------------------------
// 1. Lay it out. In both layout sources give the kind's `window` row (its
//    position, sizes, flags and draw procedure) and one `button` line per
//    button, in the order the handler counts them (from 1): position
//    relative to the window's corner, size, flags (BUTTON_PUSH and the
//    others below), handler and the three sprite numbers of the window
//    sprite bank (normal, active, disabled). Hotspot rows for its tooltips
//    go in the same files (tooltips.h). The build generates the tables and
//    declares every procedure the lines name; define each in the window's
//    own file (game/ui/windows/<name>.cpp), as the confirmation box does:
//        void draw_confirm_box(Window* window);
//        void confirm_box_click(Window* window, Button* button);
// 2. Open it. Commands open the game's windows through
//    load_window_sprites(kind, 1) (game/display/utilities.h), which loads
//    the kind's bank and calls open_window(window_of_kind(kind)); code of
//    the interface calls ui_hooks().load_window_sprites(kind, 1).
//    open_window raises a window that is already open and refuses a third.
// 3. The frame. window_mouse() once a frame turns the pointer and buttons
//    into hover and pressed marks and calls a button's handler when it acts
//    (a push button on the release over it, a repeat button every held
//    frame); draw_windows() draws every open window back to front: its
//    frame, its buttons' sprites, then its draw procedure.
// 4. The handler finds which button acted by its number or its marks:
//        if (button_number(window, button) == 12) ...   // or walk the list:
//        for (Button* b = window->first; b; b = b->next)
//            if (b->flags & (BUTTON_HOVER | BUTTON_PRESSED)) ...
//    A button that acts for either mouse button reads which one did from
//    window_system_state().acted_left.
//    A handler posts the player's choice as a command
//    (ui_hooks().post_local_command) and plays its sound; the command's
//    handler changes the world on every machine.
// 5. Close it: close_window(window) (close_open_window() for the kind that
//    commands opened, close_game_windows() for the person and object
//    windows and the extra views).
//
// Tests drive all of this through the interface fixture
// (tests/ui/ui_fixture.h): it installs the hooks, writes small window banks
// and a font, opens windows and runs frames with the pointer and buttons
// it sets.
#pragma once
#include <cstdint>

#include "game/world/interface_hooks.h"

struct Window;
struct Button;
using WindowDraw = void (*)(Window* window);
using ButtonHandler = void (*)(Window* window, Button* button);

// Window::flags.
constexpr uint8_t WINDOW_MARK_ONLY = 0x01; // no border: the rectangle is marked for redraw every frame
constexpr uint8_t WINDOW_FRAMED_0 = 0x02;  // framed border, style 0 (without bit 0)
constexpr uint8_t WINDOW_FRAMED_1 = 0x04;  // framed border, style 1
constexpr uint8_t WINDOW_CENTRE_X = 0x20;  // kept centred across the buffer
constexpr uint8_t WINDOW_CENTRE_Y = 0x40;  // kept centred down the buffer
constexpr uint8_t WINDOW_MINIMISED = 0x80;
// Window::flags2.
constexpr uint8_t WINDOW_MAXIMISED = 0x01;
constexpr uint8_t WINDOW_MODAL = 0x06; // either bit

// One window kind's record: where it is, its three sizes and state, its
// buttons and what draws its contents. In memory only, never saved.
struct Window {
    int16_t x, y;             // top-left corner in work-buffer pixels
    int16_t saved_x, saved_y; // the position kept on minimise and maximise
    uint16_t width, height;   // the normal size
    uint16_t min_width, min_height;
    uint16_t max_width, max_height;
    uint8_t flags;
    uint8_t flags2;
    Button* first;   // the button list; null for none
    WindowDraw draw; // after the buttons; null for none
};

// Button::flags.
enum ButtonFlag : uint32_t {
    BUTTON_DISABLED = 0x1,           // drawn with the disabled sprite, never acts
    BUTTON_HOVER = 0x2,              // set and cleared by the system each frame
    BUTTON_PRESSED = 0x4,            // set when the button acts; a toggle keeps it
    BUTTON_LIT_OVER = 0x8,           // highlighted whenever the pointer is over it
    BUTTON_LIT_LEFT = 0x10,          // highlighted while over it with the left button held
    BUTTON_LIT_RIGHT = 0x20,         // the same with the right button
    BUTTON_ACTS_OVER = 0x40,         // acts whenever the pointer is over it
    BUTTON_REPEAT_LEFT = 0x80,       // acts every frame over it with the left button held; keeps a resize going
    BUTTON_REPEAT_RIGHT = 0x100,     // the same with the right button
    BUTTON_RELEASE_LEFT = 0x200,     // acts when the left button is released over it
    BUTTON_RELEASE_RIGHT = 0x400,    // the same with the right button
    BUTTON_INACTIVE = 0x800,         // drawn normally, never acts, no hover
    BUTTON_HIDDEN = 0x1000,          // neither drawn nor acting
    BUTTON_FOLLOW_BOTTOM = 0x10000,  // y follows the bottom edge on a resize
    BUTTON_FOLLOW_RIGHT = 0x20000,   // x follows the right edge
    BUTTON_RECENTRE_X = 0x40000,     // centred across the window after a resize
    BUTTON_RECENTRE_Y = 0x80000,     // centred down the window after a resize
    BUTTON_MIN_MAX = 0x200000,       // minimise / maximise
    BUTTON_CLOSE = 0x400000,         // closes the window
    BUTTON_RESIZE = 0x800000,        // a resize handle
    BUTTON_STRETCH_X = 0x1000000,    // its width follows the window's
    BUTTON_STRETCH_Y = 0x2000000,    // its height follows the window's
    BUTTON_TOGGLE = 0x4000000,       // acting flips the pressed bit, which stays
    BUTTON_PRESS_LEFT = 0x8000000,   // acts on a left press
    BUTTON_PRESS_RIGHT = 0x10000000, // acts on a right press
    BUTTON_UNDRAWN = 0x20000000,     // not drawn, still acts
};
// The four flag values the shipped tables use.
constexpr uint32_t BUTTON_PASSIVE = 0;         // drawn, never acts
constexpr uint32_t BUTTON_PUSH = 0x210;        // lit while the left button is held over it, acts on release
constexpr uint32_t BUTTON_PUSH_EITHER = 0x630; // the same for either button
constexpr uint32_t BUTTON_REPEAT = 0x90;       // acts every frame while the left button is held over it

// A button of a window's list. Positions are relative to the window's
// corner; sprite numbers index the window sprite bank. A button is a slider
// when slider_maximum > slider_minimum: it then edits *slider_value, and its
// active sprite is the knob.
struct Button {
    int16_t x, y;
    uint16_t width, height;
    uint32_t flags;
    Button* next; // null at the end of the list
    ButtonHandler handler;
    int32_t normal_sprite;
    int32_t active_sprite;   // drawn when exactly one of hover and pressed is set
    int32_t disabled_sprite; // drawn while BUTTON_DISABLED is set
    int16_t disabled_x, disabled_y;
    int16_t active_x, active_y;
    int32_t* slider_value;
    int32_t slider_minimum;
    int32_t slider_maximum;
};

constexpr int WINDOW_STACK_SIZE = 2;

enum WindowDrag : uint8_t { WINDOW_DRAG_NONE = 0, WINDOW_DRAG_RESIZE = 1, WINDOW_DRAG_SLIDER = 2 };

// The window system's frame-to-frame state; not saved.
struct WindowSystemState {
    Window* window_stack[WINDOW_STACK_SIZE]; // entry 0 the front window
    Button* active_button;                   // of a drag
    uint8_t drag_state;                      // WindowDrag
    int32_t previous_x, previous_y;          // the pointer, relative to the graphics window origin
    uint8_t previous_left, previous_right;   // held in the previous frame
    uint8_t pointer_over_window;             // the pointer is over the front window
    uint16_t saved_tool_mode;                // the tool mode before the pointer came over it
    uint8_t acted_left;                      // the button acting now acts for the left button
};

WindowSystemState& window_system_state();
void window_system_state_reset();

// The window's width and height as shown: the maximum size while maximised,
// the minimum size while minimised, else the normal size; 1 x 1 for none.
struct WindowSize {
    int width, height;
};
WindowSize window_size(const Window* window);

// Opens the window in front: raised when already open, inserted in front
// otherwise. False when the front window is modal or both places are taken.
// Clears the pointer-over-window flag and the previous frame's held
// buttons, so that a release begun before it opened does not act on it.
bool open_window(Window* window);
// Closes an open window (false when it was not open): its buttons lose
// their hover and non-toggle pressed marks.
bool close_window(Window* window);
// Moves an open window to the front; false when it was not open.
bool raise_window(Window* window);
// Puts the window in front, the others moving back; false when both places
// are taken.
bool insert_window(Window* window);
// The number of open windows, 0 to 2.
int count_windows();
// The window in front (entry 0), null for none.
Window* front_window();

// The pointer, or the last press, inside the window as shown (corners
// included); false for none.
bool pointer_over_window(const Window* window);
bool click_in_window(const Window* window);
// The pointer, or the last press, inside x1..x2, y1..y2 (inclusive),
// relative to the graphics window origin.
bool pointer_in_rect(int x1, int y1, int x2, int y2);
bool click_in_rect(int x1, int y1, int x2, int y2);

// Once a frame in MODE_GAME, MODE_GAME_MODAL, MODE_TOWN_MAP and MODE_BID:
// the pointer and buttons into marks, actions, resizes and slider drags.
void window_mouse();
// Once a frame in MODE_GAME and MODE_GAME_MODAL: every open window drawn,
// back to front.
void draw_windows();
// Clears every button's hover mark and every non-toggle's pressed mark.
void release_window_buttons(Window* window);
// After a size change of (dw, dh): the buttons follow, stretch or are
// centred by their flags.
void move_window_buttons(Window* window, int dw, int dh);
// The button's place in the current resolution's button array; -1 when it
// is not among its first 500.
int button_index(const Button* button);
// The button's number in its window's list, from 1; 0 when not in it.
int button_number(const Window* window, const Button* button);
// Button `number` (from 1) of the window's list; null past its end.
Button* window_button(Window* window, int number);

// The person and object windows (kinds 2, 0, 1 and 3) closed, every view
// but the first closed and view 0 made current, the tooltip cleared.
void close_game_windows();
// Closes the window kind that commands opened (WindowState::open_kind);
// none is open then.
void close_open_window();
// Asks the open windows to draw themselves again.
void request_window_redraw();

// Window kinds: rows of the window tables.
enum WindowKind : uint8_t {
    WINDOW_STAFF = 0,
    WINDOW_HANDYMAN = 1,
    WINDOW_PATIENT = 2,
    WINDOW_MACHINE = 3,
    WINDOW_CONFIRM = 4,
    WINDOW_ROOM_EDIT = 5,
    WINDOW_QUEUE = 6,
    WINDOW_BUILD = 9,
    WINDOW_FURNISH = 10,
    WINDOW_HIRE = 11,
    WINDOW_STAFF_MANAGE = 12,
    WINDOW_13 = 13,
};
constexpr uint8_t WINDOW_NONE = 99;

// WindowState::flags: room_complete (the room edit window's room has all it
// needs). The same byte's other flags have homes of their own: the
// tutorial's switch (TutorialState::running) and the blueprint tests'
// problems (BlueprintState::problems, game/world/blueprints.h).
constexpr uint8_t WINDOW_FLAG_ROOM_COMPLETE = 0x10;

// The window words the in-game windows share, for the local player; not
// saved. The offered kinds are RoomMenuState::offer_list
// (game/world/rooms.h); the placement counters, kinds to place and their
// backup are in PlacementState (game/world/furnishing.h).
struct WindowState {
    uint8_t open_kind = WINDOW_NONE; // the kind opened through a command
    uint8_t person_window_open;      // a person or object window is open
    uint8_t redraw_requested;
    uint16_t stage;              // window_stage: the open window's stage or build mode
    uint16_t choice;             // window_choice: the chosen category or staff kind, or a mask
    uint16_t item;               // window_item: the chosen entry (an applicant), or a mask
    uint16_t carried_hire;       // the applicant on the pointer; 0 none
    uint8_t hovered_object_kind; // furnish window: the row under the pointer
    uint8_t chosen_room_kind;    // build-room window: the row under the pointer, then the kind built
    uint8_t edit_object_kind;    // furnish: opened from the room edit window; room edit: the kind picked
    uint16_t tutorial_button;    // the tutorial's code of the button that flashes; 0 none
    uint8_t blink;               // frames counted while the tutorial runs
    uint8_t flags;               // WINDOW_FLAG_ROOM_COMPLETE
};

WindowState& window_state();
void window_state_reset();
// A level starts: the window kind commands opened closed, the window words
// back to none, the windows and the panel drawn whole in its first frame.
void reset_window_words();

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
// Raises one of a handyman's three priorities: 1 cleaning, 2 watering, 3
// repairs (the priority's place, the same in both resolutions' lists); any
// other number only clears his job counters.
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
