// Room blueprints: each player marks out a rectangle of cells by command,
// confirms it (the walls are then marked), places its door and windows and
// has the walls built as soon as nobody stands in the area. Everything that
// changes a blueprint runs inside command execution or the frame's build
// step, alike on every machine. What only the local player sees (the
// pointer, the advisor's message, the sounds, the build window) the
// commands show from what these answer.
#pragma once
#include <cstdint>

#include "game/world/blueprint_record.h"

// Flags of BlueprintState::problems, read by the tutorial and the advisor.
constexpr uint8_t BP_BAD_CELL = 0x02;  // a cell of the rectangle may not be built on
constexpr uint8_t BP_TOO_SMALL = 0x04; // smaller than the room kind's minimum

// Pointer kinds that show what a press would grab while marking out.
constexpr int POINTER_OUTSIDE = 3;
constexpr int POINTER_TOP_BOTTOM_EDGE = 5;
constexpr int POINTER_SIDE_EDGE = 6;
constexpr int POINTER_CORNER = 7;
constexpr int POINTER_INSIDE = 8;

// Floors a blueprint lays: the plain blueprint floor, the four centre
// tiles of a blueprint with even sides, and what the wall pass leaves.
constexpr uint8_t FLOOR_BLUEPRINT = 23;
constexpr uint8_t FLOOR_CENTRE_TOP_LEFT = 38;
constexpr uint8_t FLOOR_CENTRE_TOP_RIGHT = 37;
constexpr uint8_t FLOOR_CENTRE_BOTTOM_LEFT = 36;
constexpr uint8_t FLOOR_CENTRE_BOTTOM_RIGHT = 39;
constexpr uint8_t FLOOR_BUILT = 19;

struct BlueprintState {
    uint8_t problems;      // BP_ flags of the last test
    uint8_t invalid_shown; // the drawn blueprint showed a refused cell
    uint8_t refusal;       // the advisor's message for the last refused confirmation
};
BlueprintState& blueprint_state();
void blueprint_state_reset();

// Offset of the blueprint's `room` in its bytes (the hospital record's
// `blueprint` field starts the Blueprint).
constexpr int BLUEPRINT_ROOM = 8;
uint16_t blueprint_room(int player);
void set_blueprint_room(int player, uint16_t room);

// Clears the player's blueprint and starts one of the room kind.
void start_blueprint(int player, int room_kind);
// One step of marking out at the cell; held 1 while the button is down.
// With the button up and no drag running, the pointer kind that shows what
// a press there would grab; 0 otherwise.
int drag_blueprint(int player, int held, uint16_t cell);
// 1 when the rectangle was accepted (the walls are marked), 0 when refused
// (BlueprintState::refusal says why).
int confirm_blueprint(int player);
// Removes the outline marks and the markers and lays the saved floor again.
void erase_blueprint_marks(int player);
// Asks for the walls: they go up now, or in a later frame once the area is
// clear.
void build_room_from_blueprint(int player);
// Once a frame after the thing update: builds the blueprints that wait.
void finish_pending_blueprints();

// The tests.
int blueprint_rect_ok(int x1, int y1, int x2, int y2, int player);
int blueprint_size_ok(int x1, int y1, int x2, int y2, int player);
int blueprint_cell_ok(int cell, int player);
int no_room_at(int cell);
int blueprint_crosses_wall(int x, int y, int x1, int y1, int x2, int y2);
// 1 when every room of the player (from its first entrance room on) and
// both first use cells of each of its reception desks can be reached with
// the edges as they stand.
int blueprint_keeps_access(int player);
// The same with the blueprint's outline counted as wall.
int check_blueprint_access(int player);

// Marks (on 1) or unmarks (on 0) the edges round the blueprint.
void mark_blueprint_outline(int player, int on);
// The wall markers round the rectangle, and with with_floor the blueprint
// floor inside it.
void write_blueprint_marks(int x1, int y1, int x2, int y2, int with_floor);
// 1 when no thing stands on a cell of the room.
int blueprint_clear_of_things(uint16_t room);
// 1 when the person stood in its owner's blueprint and was sent out.
int evict_from_blueprint(uint16_t person);
