// Doors and windows of a room being built: the door-type table, the search
// for the door or window position nearest the pointer with its preview, and
// placing or removing it as cell markers for the wall pass; and the pairing
// of the two halves of a double door once the walls stand.
#pragma once
#include <cstddef>
#include <cstdint>

// Sides of a room's walls, as the door-type rows count them.
enum WallSide : uint8_t { SIDE_TOP = 0, SIDE_BOTTOM = 1, SIDE_LEFT = 2, SIDE_RIGHT = 3 };

constexpr int DOOR_TYPE_ROWS = 24;
// Row side + 20 puts a plain wall back where a window was.
constexpr int DOOR_ROW_PLAIN_WALL = 20;

#pragma pack(push, 1)
struct DoorType {
    uint8_t cell_count;     // cells the opening takes (3 or 1)
    int16_t cells[3];       // offsets from the chosen position
    uint16_t anim;          // preview animation
    uint16_t markers[3];    // marker per cell (low byte used)
    int16_t outside_offset; // the room's door_cell = position + this
    int16_t inside_offset;  // its door_cell_2 = position + this
    uint16_t floors[3];     // floor per cell (low byte used)
    uint16_t floor_back;    // each floor goes to position + the cell's offset - this
    uint8_t sets_door_cells;
};
#pragma pack(pop)
static_assert(sizeof(DoorType) == 28);
static_assert(offsetof(DoorType, cells) == 1);
static_assert(offsetof(DoorType, anim) == 7);
static_assert(offsetof(DoorType, markers) == 9);
static_assert(offsetof(DoorType, outside_offset) == 15);
static_assert(offsetof(DoorType, inside_offset) == 17);
static_assert(offsetof(DoorType, floors) == 19);
static_assert(offsetof(DoorType, floor_back) == 25);
static_assert(offsetof(DoorType, sets_door_cells) == 27);

// Row `row` of the door types; null past the table or for an empty row.
const DoorType* door_type(int row);

// Per player: the last preview showed a refused cell, so the next
// placement does nothing. Set alike on every machine by the search.
struct DoorState {
    uint8_t preview_refused[4];
};
DoorState& door_state();
void door_state_reset();

// The local player's preview for the renderer: the opening's cells with
// their animation and whether each is refused, and the floor shown under
// each. It decides nothing.
struct DoorPreview {
    uint8_t count; // 0: nothing to show
    uint16_t anim;
    uint16_t cells[3];
    uint8_t refused[3];
    uint16_t floor_cells[3];
    uint8_t floors[3];
};
DoorPreview& door_preview();
void door_preview_reset();

// Picks and previews the door or window position nearest the pointer cell.
void find_blueprint_door_position(uint16_t pointer_cell, int player);

// What placing a door or window came to, for the command to show.
enum DoorOutcome : uint8_t {
    DOOR_NOTHING,  // no room, no position, or no window to take out
    DOOR_REFUSED,  // the preview showed a refused cell
    DOOR_CUTS_OFF, // the hospital's rooms could no longer be reached
    DOOR_PLACED,   // the door: windows come next
    WINDOW_PLACED,
    WINDOW_ALREADY_THERE, // refused: it would be counted twice
    WINDOW_REMOVED,
};
// Places the previewed door or window, or (remove 1) takes a window out.
int place_blueprint_door(int player, int remove);
// Links the two halves of the room's double door.
void pair_double_door(uint16_t room);
