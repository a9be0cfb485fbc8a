// Room blueprints: each player marks out a rectangle, confirms it, and the
// walls are built when the area is clear.
#pragma once
#include <cstdint>

// Once a frame after the thing update: builds the blueprints that are ready.
void finish_pending_blueprints();

// Offset of the blueprint's `room` (the index of the Room being built or
// edited) in the blueprint bytes of the player's Rodadezi record.
constexpr int BLUEPRINT_ROOM = 8;
uint16_t blueprint_room(int player);
void set_blueprint_room(int player, uint16_t room);

// Clears the player's blueprint and starts one of the room kind.
void start_blueprint(int player, int room_kind);
// One step of marking out at the cell; held 1 while the button is down.
void drag_blueprint(int player, int held, uint16_t cell);
// 1 when the rectangle was accepted, 0 when refused.
int confirm_blueprint(int player);
// Removes the outline marks and lays the saved floor again.
void erase_blueprint_marks(int player);
// Accepts the blueprint: walls, room record, furnishing starts.
void build_room_from_blueprint(int player);
// 1 when every room of the player (from its first entrance room on) and
// both first use cells of each of its reception desks can be reached with
// the edges as they stand.
int blueprint_keeps_access(int player);
