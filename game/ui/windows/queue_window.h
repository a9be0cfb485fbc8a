// The room queue window (window kind 6): the people queuing for one room as
// a row of figures with four counts and the room's longest queue; the
// player drags a figure onto the front or back marker, out onto another
// room of the kind (or a receptionist or her desk), or opens a small menu
// on it with the right button. open_queue_window is declared with the
// window system.
#pragma once
#include <cstdint>

struct Window;
struct Button;

enum QueueButton : uint8_t {
    QUEUE_LOWER = 4, // 1 to 3 the plate
    QUEUE_RAISE = 5,
    QUEUE_CLOSE = 6,
};
constexpr int QUEUE_LIMIT_MAX = 30;
constexpr int QUEUE_DRAG_NONE = 0;
constexpr int QUEUE_DRAG_LEFT = 1;
constexpr int QUEUE_DRAG_RIGHT = 2;
constexpr int QUEUE_POINTER_DRAG = 18;
// The menu's rows, light shades of the panel under the window text's dark
// ink; the row under the pointer lighter still.
constexpr uint8_t QUEUE_MENU_COLOUR = 118;
constexpr uint8_t QUEUE_MENU_LIT_COLOUR = 122;

// The window's state on this machine; not saved.
struct QueueWindowState {
    uint16_t room;
    uint8_t selection;        // position in the queue from 1; 0 none
    uint16_t selected_person; // at the selection
    uint8_t drag;             // QUEUE_DRAG_
    uint16_t dragged_person;
    uint16_t found_person;         // under the pointer at the last position test
    uint8_t held_left, held_right; // in the previous frame
    uint8_t button;                // the last queue_window_button
};
QueueWindowState& queue_window_state();
void queue_window_state_reset();

// The room's queue walked from its head, never past its length (links may
// loop): the people on it, whether position n (from 1) holds one, and who.
int queue_count(uint16_t room);
bool queue_has_position(uint16_t room, int n);
uint16_t queue_person_at(uint16_t room, int n);
// The row's layout: the screen x of position n with the selection's gaps,
// and the position under the pointer (0 none), which also keeps the person
// found.
int queue_person_x(const Window* window, int n);
int queue_position_at_pointer(const Window* window);
// The queue's actions by number (the commands of the calls issue): 0 front,
// 1 back, 2 raise, 3 lower, 4 send home, 5 take out, 6 carry the selected
// person, 7 interaction mode 2, 8 to 10 to the first to third other player.
void queue_window_button(int button);

void queue_window_click(Window* window, Button* button);
void draw_queue_window(Window* window);
