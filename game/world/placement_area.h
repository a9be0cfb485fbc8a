// Where the local player's object under the pointer goes and what it would
// cover: the cell that keeps it inside the room, the wall a wall-mounted
// object hangs on, and the highlight of the cells it would take. All of it
// serves the pointer of this machine only; none of it decides the world.
#pragma once
#include <cstdint>

// The cell at which the object (pointed at with the grab offset) lies
// with all its footprint inside the placement room.
uint16_t clamp_object_to_room(uint16_t cell, int offset, int kind, int orientation);
// The cell of a wall-mounted object for the pointer cell: on the wall of
// the placement room the pointer is nearest to, as the kind's wall mode
// allows, pulled inside the room with its partner. The placement turns to
// face that wall (sound 34 when the orientation changes).
uint16_t choose_wall_side(uint16_t cell, int kind);

// The highlight is emptied.
void reset_area_highlight();
// Widens the highlight over the footprint and the six use cells of the
// object at the cell, flagging each cell: bit 7 of its flags when it
// already has an object bit, else bit 6.
void highlight_object_area(uint16_t cell, int kind, int orientation);
// Once a frame: the flags of the highlighted cells are cleared and the
// highlight emptied.
void clear_area_highlight();
