// Finishing, editing, rebuilding and demolishing rooms. A room under
// construction is finished and paid for once; a finished room is taken
// back into its owner's blueprint to move its objects, emptied for a new
// rectangle or demolished. Objects lifted while editing wait in the
// owner's blueprint `held` list and are placed again free of charge; what
// is still held when editing ends is refunded at its full list price.
#pragma once
#include <cstdint>

#include "game/world/rooms.h"

struct RoomEditState {
    uint8_t edit_flag;     // an existing room is being edited
    uint16_t picked_thing; // the thing chosen for a move command
    // The kind of the last room the local player finished outside editing
    // (the advisor reads it).
    uint8_t last_finished_kind;
};

RoomEditState& room_edit_state();
void room_edit_state_reset();

// The local player's choice of a room to edit, made with the pointer. It
// stays on this machine (outside the saved blueprint): one machine's
// pointer never decides what the others' records hold.
struct EditSelection {
    uint16_t edit_room; // the highlighted room; 0 none
    uint8_t show;       // the rectangle is shown
    uint8_t x1, y1, x2, y2;
};

EditSelection& edit_selection();
void edit_selection_reset();
// The room at the cell (not room kind 6) becomes the highlighted room and
// the rectangle; nothing is highlighted where no such room stands.
void select_room_for_edit(int cell);

// A demolished room is refunded this percentage of its kind's Cost when
// its price had been paid (held objects: held_objects.h).
constexpr int DEMOLISH_REFUND_PERCENT = 50;

// The player's room under edit that waits for its door to clear, or 0.
uint16_t room_waiting_for_clear_door(int player);
// 1 when nobody is inside the room and nobody uses its door.
int room_door_clear(uint16_t room);
// The player's room under edit, whose door is now clear, is furnished and
// no longer waits for its door.
void end_room_door_wait(int player);

// The player's room under construction or edit is finished: in use, paid
// for once, its held objects refunded.
void finish_room_build(int player);
// Lifts an object into its owner's held list and starts placing it again;
// move 1 for an object in the room under edit, 0 for one outside rooms.
void pick_up_object(uint16_t thing, int move);
// Refunds and frees every object the player holds (in a network game those
// of kind 17 stay).
void discard_held_objects(int player);
// Empties the player's room under edit into the held list and takes its
// walls away: the player marks out a new rectangle for the same record.
void clear_room_for_rebuild(int player);
// Puts back the use marks of the objects standing just outside the room.
void restore_use_marks(uint16_t room);
void cancel_room_edit(int player);
// The player's room under edit is removed, half its price refunded when
// it was paid.
void demolish_room(int player);
// The player leaves or restarts a blueprint that is not finished: what it
// marked on the map is cleared, its held objects refunded, a room record it
// took and never walled freed (half its price back when it was paid), a
// walled room it was furnishing or editing left standing, and the
// blueprint cleared. Nothing happens when the player builds nothing.
void abandon_blueprint(int player);
// 1 while the local player's blueprint is being marked out or any cell
// carries an outline marker (a game cannot be saved then).
int room_build_in_progress();
