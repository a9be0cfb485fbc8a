// Where the local player's object under the pointer goes and what it would
// cover: the cell that keeps it inside the room, the wall a wall-mounted
// object hangs on, and the highlight of the cells it would take. All of it
// serves the pointer of this machine only; none of it decides the world.
#pragma once
#include <cstdint>

// The highlight is emptied.
void reset_area_highlight();
// Widens the highlight over the footprint and the six use cells of the
// object at the cell, flagging each cell: bit 7 of its flags when it
// already has an object bit, else bit 6.
void highlight_object_area(uint16_t cell, int kind, int orientation);
// Once a frame: the flags of the highlighted cells are cleared and the
// highlight emptied.
void clear_area_highlight();
