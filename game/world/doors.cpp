/*
 * Places a blueprint room's door and then its windows. find_blueprint_door_position picks the
 * outline cell nearest the pointer, builds the local player's preview, and stores the chosen cell
 * and table row in the player's blueprint. place_blueprint_door reads these, writes the row's cell
 * markers and floors, and moves the blueprint from its door stage to windows; after that, each
 * call adds or removes a window. Per-player refusal flags carry the preview's verdict from the
 * first call to the second. pair_double_door links the two halves of a placed double door found on
 * the room's door cells.
 */
#include "game/world/doors.h"

#include <cstdlib>
#include <initializer_list>

#include "game/core/players.h"
#include "game/world/blueprints.h"
#include "game/world/cell_markers.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {

// Object kinds 3, 52 and 53 are the object_kind values the door marker rows carry.
constexpr uint8_t DOOR_OBJECT = 3;
constexpr uint8_t DOUBLE_DOOR_LEFT = 52;
constexpr uint8_t DOUBLE_DOOR_RIGHT = 53;
constexpr uint16_t WINDOW_CODE = 126; // the value of a window marker
// Flag ORed into the cell one column left and one row down from each half of a sideways double
// door.
constexpr uint8_t CELL_DOOR_SIDEWAYS = 0x20;

// A three-cell row, which always records the room's door cells.
constexpr DoorType row3(int16_t a, int16_t b, int16_t c, uint16_t anim, uint16_t m1, uint16_t m2, uint16_t m3,
                        int16_t outside, int16_t inside, uint16_t f1, uint16_t f2, uint16_t f3, uint16_t back)
{
    return DoorType{3, {a, b, c}, anim, {m1, m2, m3}, outside, inside, {f1, f2, f3}, back, 1};
}

// A one-cell row. Its sets argument says whether it records the room's door cells: the single-door
// rows do, the window and plain wall rows do not.
constexpr DoorType row1(uint16_t anim, uint16_t marker, int16_t outside, int16_t inside, uint16_t floor, uint16_t back,
                        uint8_t sets)
{
    return DoorType{1, {0, 0, 0}, anim, {marker, 0, 0}, outside, inside, {floor, 0, 0}, back, sets};
}

// Rows side + 4 x stage (stage 0 double door, 1 single door, 2 window);
// 12..19 are empty; 20..23 a plain wall back in place of a window.
constexpr DoorType DOOR_TYPES[DOOR_TYPE_ROWS] = {
    row3(0, 1, 2, 63, 69, 36, 67, -127, 1, 24, 23, 25, 0),
    row3(0, 1, 2, 63, 71, 38, 67, 1, -127, 28, 23, 29, 128),
    row3(0, 128, 256, 64, 72, 39, 68, 127, 128, 31, 23, 30, 0),
    row3(0, 128, 256, 64, 70, 37, 68, 128, 127, 27, 23, 26, 1),
    row1(63, 4, -128, 0, 25, 0, 1),
    row1(63, 6, 0, -128, 29, 128, 1),
    row1(64, 7, -1, 0, 30, 0, 1),
    row1(64, 5, 0, -1, 26, 1, 1),
    row1(65, 8, -128, 0, 32, 0, 0),
    row1(65, 8, 0, -128, 34, 128, 0),
    row1(66, 9, -1, 0, 35, 0, 0),
    row1(66, 9, 0, -1, 33, 1, 0),
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    row1(60, 1, -128, 0, 23, 0, 0),
    row1(60, 1, 0, -128, 23, 128, 0),
    row1(61, 2, -1, 0, 23, 0, 0),
    row1(61, 2, 0, -1, 23, 1, 0),
};

// The door object's orientation on a side: that of the side's single-door
// marker.
int single_door_orientation(int side)
{
    // Example: side 0 reads marker 4, whose step 1 gives orientation 0, and side 1 reads marker 6,
    // whose step 3 gives orientation 2.
    const CellMarker* m = cell_marker_row(DOOR_TYPES[side + 4].markers[0] & 0xFF);
    return m->step - STEP_DOOR_FIRST;
}

uint16_t marker_value(int cell)
{
    const CellMarker* m = cell_marker_row(get_cell_marker(cell));
    return m ? m->value : 0;
}

bool marker_is_corner(int cell)
{
    const CellMarker* m = cell_marker_row(get_cell_marker(cell));
    // True when both edge bits are set, as on markers 3 and 10..13.
    return m && (m->edges & MARKER_CORNER) == MARKER_CORNER;
}

// The cell whose floor the row lays for one of its cells; -1 off the map.
int floor_cell(const DoorType& t, int cell) { return cell_at_offset(cell, -t.floor_back); }

// Every cell of the row at the position, its floor cells and the door
// cells it records lie on the map.
bool row_on_map(const DoorType& t, int position)
{
    // Fails on the first row cell or floor cell that lies off the map.
    for (int i = 0; i < t.cell_count; ++i) {
        const int cell = cell_at_offset(position, t.cells[i]);
        if (cell < 0 || floor_cell(t, cell) < 0)
            return false;
    }
    return !t.sets_door_cells ||
           (cell_at_offset(position, t.outside_offset) >= 0 && cell_at_offset(position, t.inside_offset) >= 0);
}

bool cell_refused(int cell, int stage, int side)
{
    // A window is refused only where the cell's marker stands for a door object, so a window never
    // replaces a door.
    if (stage == DOOR_STAGE_WINDOWS) {
        const CellMarker* m = cell_marker_row(get_cell_marker(cell));
        const int kind = m ? m->object_kind : 0;
        return kind == DOOR_OBJECT || kind == DOUBLE_DOOR_LEFT || kind == DOUBLE_DOOR_RIGHT;
    }
    // Door stages test the single-door object at its side's orientation, even for a double door.
    if (!object_cells_free(static_cast<uint16_t>(cell), DOOR_OBJECT, single_door_orientation(side)))
        return true;
    const int front = cell_at_offset(cell, DOOR_TYPES[side + 4].outside_offset);
    const MapCell* c = map_cell(front);
    // The cell in front must be on the map, must not be outside ground, and must not lie in a
    // room.
    return !c || (c->owner_bits & OWNER_OUTSIDE) || room_at_tile(front);
}

struct Candidate {
    int cell = -1;
    int side = 0;
    int distance = 0;
};

} // namespace

const DoorType* door_type(int row)
{
    // Rows 12..19 have a cell count of 0 and return null, as rows past the table do.
    if (row < 0 || row >= DOOR_TYPE_ROWS || DOOR_TYPES[row].cell_count == 0)
        return nullptr;
    return &DOOR_TYPES[row];
}

DoorState& door_state()
{
    static DoorState state;
    return state;
}

void door_state_reset() { door_state() = DoorState{}; }

DoorPreview& door_preview()
{
    static DoorPreview preview;
    return preview;
}

void door_preview_reset() { door_preview() = DoorPreview{}; }

void find_blueprint_door_position(uint16_t pointer_cell, int player)
{
    Blueprint* b = player_blueprint(player);
    if (!b || !cell_on_map(pointer_cell))
        return;
    // The refusal flag is reset for every player, local or not, because place_blueprint_door reads
    // it.
    door_state().preview_refused[player] = 0;
    const bool local = is_local_player(player);
    if (local)
        door_preview_reset();
    const Room* room = room_index_ok(b->room) ? room_record(b->room) : nullptr;
    const int stage = b->door_stage;
    // Past the windows stage there is nothing to place.
    if (!room || stage > DOOR_STAGE_WINDOWS)
        return;
    const int x1 = cell_column(room->top_left_cell);
    const int y1 = cell_row(room->top_left_cell);
    const int w = room->width;
    const int h = room->height;
    const int px = cell_column(pointer_cell);
    const int py = cell_row(pointer_cell);
    // A double door takes three cells and needs a wall beside the first.
    const int last = stage == 0 ? 3 : 2;
    Candidate best;
    auto consider = [&](int x, int y, int side, int neighbour, int wall_bits) {
        if (!on_map(x, y))
            return;
        const int cell = cell_index(x, y);
        // Only a double door checks its neighbour: cell + MAP_SIZE on the left and right sides,
        // cell - 1 on the top and bottom. That cell's wall marker must match in its low two bits.
        if (stage == 0 && (wall_marker(cell_at_offset(cell, neighbour)) & 3) != wall_bits)
            return;
        // Manhattan distance to the pointer. Ties keep the earlier candidate, tried left then
        // right for each row, then top then bottom for each column.
        const int distance = std::abs(x - px) + std::abs(y - py);
        if (best.cell < 0 || distance < best.distance)
            best = Candidate{cell, side, distance};
    };
    // A side of 3 or less gives no candidates along it.
    if (h > 3)
        for (int r = 1; r <= h - last; ++r) {
            consider(x1, y1 + r, SIDE_LEFT, MAP_SIZE, MARKER_WEST_WALL);
            consider(x1 + w, y1 + r, SIDE_RIGHT, MAP_SIZE, MARKER_WEST_WALL);
        }
    if (w > 3)
        for (int c = 1; c <= w - last; ++c) {
            consider(x1 + c, y1, SIDE_TOP, -1, MARKER_NORTH_WALL);
            consider(x1 + c, y1 + h, SIDE_BOTTOM, -1, MARKER_NORTH_WALL);
        }
    if (best.cell < 0)
        return;
    if (best.cell == room->top_left_cell && px == x1)
        best.side = SIDE_LEFT;
    // Example: a window on side 1 uses row 1 + 4 x 2 = 9.
    const int row = best.side + 4 * stage;
    const DoorType& t = DOOR_TYPES[row];
    DoorPreview preview{};
    preview.anim = t.anim;
    for (int i = 0; i < t.cell_count; ++i) {
        const int cell = cell_at_offset(best.cell, t.cells[i]);
        // Any refused cell, for any player, refuses the whole placement.
        const bool refused = cell < 0 || cell_refused(cell, stage, best.side);
        if (refused)
            door_state().preview_refused[player] = 1;
        // The preview lists only cells whose floor cell is on the map.
        if (local && cell >= 0 && floor_cell(t, cell) >= 0) {
            const int n = preview.count++;
            preview.cells[n] = static_cast<uint16_t>(cell);
            preview.refused[n] = refused;
            preview.floor_cells[n] = static_cast<uint16_t>(floor_cell(t, cell));
            preview.floors[n] = static_cast<uint8_t>(t.floors[i]);
        }
    }
    if (local)
        door_preview() = preview;
    // Stored for place_blueprint_door, which reads these without searching again.
    b->door_pos = static_cast<uint16_t>(best.cell);
    b->door_row = static_cast<uint8_t>(row);
}

int place_blueprint_door(int player, int remove)
{
    Blueprint* b = player_blueprint(player);
    Room* room = b && room_index_ok(b->room) ? room_record(b->room) : nullptr;
    if (!room)
        return DOOR_NOTHING;
    // A refused preview blocks placement before anything is written.
    if (door_state().preview_refused[player])
        return DOOR_REFUSED;
    const DoorType* t = door_type(b->door_row);
    const int position = b->door_pos;
    if (!t || !row_on_map(*t, position))
        return DOOR_NOTHING;
    // The door cells are written before the access check, so they stay set even when that check
    // returns DOOR_CUTS_OFF.
    if (t->sets_door_cells) {
        room->door_cell = static_cast<uint16_t>(cell_at_offset(position, t->outside_offset));
        room->door_cell_2 = static_cast<uint16_t>(cell_at_offset(position, t->inside_offset));
    }
    if (!check_blueprint_access(player))
        return DOOR_CUTS_OFF;
    const int first = cell_at_offset(position, t->cells[0]);
    // A window counts as present when the row's first cell carries a marker of value 126.
    const bool window_there = b->door_stage == DOOR_STAGE_WINDOWS && marker_value(first) == WINDOW_CODE;
    int change = 1;
    if (remove) {
        if (!window_there)
            return DOOR_NOTHING;
        // Removal swaps in the plain wall row of the same side. Example: row 9 gives 20 + 9 % 4 =
        // row 21.
        t = door_type(DOOR_ROW_PLAIN_WALL + b->door_row % 4);
        change = -1;
    } else if (window_there) {
        // A window where one already stands would be counted twice.
        return WINDOW_ALREADY_THERE;
    }
    for (int i = 0; i < t->cell_count; ++i) {
        const int cell = cell_at_offset(position, t->cells[i]);
        // A cell whose current marker has both edge bits gets the marker 6 higher. Example: marker
        // 4 becomes 10.
        const int n = (t->markers[i] & 0xFF) + (marker_is_corner(cell) ? 6 : 0);
        set_cell_marker(cell, n, 0);
        // The floor cell is on the map here, since row_on_map checked every cell of this position.
        map_cell(floor_cell(*t, cell))->floor = static_cast<uint8_t>(t->floors[i]);
    }
    interface_hooks().redraw_world_views();
    // Placing the door moves the blueprint to the windows stage. The window count changes only
    // during that stage.
    if (b->door_stage != DOOR_STAGE_WINDOWS) {
        b->door_stage = DOOR_STAGE_WINDOWS;
        return DOOR_PLACED;
    }
    const int count = room->window_count + change;
    // The count is clamped to 0..255.
    room->window_count = static_cast<uint8_t>(count < 0 ? 0 : count > 255 ? 255 : count);
    return remove ? WINDOW_REMOVED : WINDOW_PLACED;
}

void pair_double_door(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return;
    int first_cell = r->door_cell;
    // The first half is looked for on door_cell, then on door_cell_2.
    uint16_t first = cell_on_map(first_cell) ? find_anim_thing_on_cell(first_cell, room) : 0;
    if (!first) {
        first_cell = r->door_cell_2;
        first = cell_on_map(first_cell) ? find_anim_thing_on_cell(first_cell, room) : 0;
    }
    Thing* a = thing_record(first);
    if (!a)
        return;
    // A door set into a west edge (facing east or west) has its other half
    // to the north, one in a north edge to the west.
    const bool sideways = a->facing == 1 || a->facing == 3;
    // The other half must be found on that cell with the same room, or nothing is linked.
    const int second_cell = cell_at_offset(first_cell, sideways ? -MAP_SIZE : -1);
    const uint16_t second = second_cell >= 0 ? find_anim_thing_on_cell(second_cell, room) : 0;
    Thing* b = thing_record(second);
    if (!b)
        return;
    // The second half becomes a plain object, and the halves are linked both ways: first to second
    // through after_frame, and back through door_first_half.
    b->kind = THING_OBJECT;
    a->object.after_frame = second;
    b->object.door_first_half = first;
    if (sideways)
        for (int cell : {first_cell, second_cell})
            if (MapCell* c = map_cell_at(cell_column(cell) - 1, cell_row(cell) + 1))
                c->flags |= CELL_DOOR_SIDEWAYS;
}
