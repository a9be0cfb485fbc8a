/*
 * Turns a player's cell markers into walls, windows, door objects and desks, lays the floor of a
 * room under construction, and strips a room's walls and doors away. build_walls_from_markers
 * walks the cells in index order and runs each marked cell of the player through run_marker, which
 * may hand back another marker for the same cell, so a whole chain runs before the walk moves on.
 * lay_room_floor ends by restyling every room through update_room_wall_sprites. remove_room_walls
 * relies on edge_kept so that walls shared with neighbouring rooms survive.
 */
#include "game/world/walls.h"

#include <vector>

#include "game/core/map_changes.h"
#include "game/core/players.h"
#include "game/world/blueprints.h"
#include "game/world/cell_markers.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/simulation_hooks.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "game/world/wall_styles.h"

namespace {

// Bit 7 of a room's state; the wall pass sets any room carrying it to ROOM_READY.
constexpr uint8_t ROOM_STATE_PENDING_USE = 0x80;
// Object sub-kinds of the two halves of a double door, removed with the room's walls as animated
// objects are.
constexpr uint8_t DOUBLE_DOOR_LEFT = 52;
constexpr uint8_t DOUBLE_DOOR_RIGHT = 53;
// The longest chain of markers one cell may run through (23..26 name the
// next marker); the table's chains are two long.
constexpr int MARKER_CHAIN_LIMIT = 8;

// The cell at (x, y), or -1 off the map.
int cell_at(int x, int y) { return on_map(x, y) ? cell_index(x, y) : -1; }

// Does nothing where map_cell_at gives no cell.
void set_neighbour_bit(int x, int y)
{
    if (MapCell* c = map_cell_at(x, y))
        c->flags |= CELL_WALL_NEIGHBOUR;
}

// North edges use even codes and west edges odd ones (126 and 127 for window pieces), so each
// side's range is tested with its own parity.
bool even_between(uint8_t code, int low, int high) { return code >= low && code <= high && code % 2 == 0; }
bool odd_between(uint8_t code, int low, int high) { return code >= low && code <= high && code % 2 == 1; }

// Step 0: the outline walls.
void outline_wall(int cell, const CellMarker& m)
{
    MapCell& c = *map_cell(cell);
    const int x = cell_column(cell);
    const int y = cell_row(cell);
    if (m.edges < MARKER_CORNER)
        set_neighbour_bit(x - 1, y - 1);
    // The edge becomes a fresh wall unless it is a wall end or an even window code 126..138, so a
    // window laid on this edge earlier survives the outline.
    if ((m.edges & MARKER_NORTH) && !(block_flags(c.north_edge) & BLOCK_WALL_END) &&
        !even_between(c.north_edge, WINDOW_PIECE_NORTH, 138))
        c.north_edge = WALL_FRESH_NORTH;
    if ((m.edges & MARKER_WEST) && !(block_flags(c.west_edge) & BLOCK_WALL_END) &&
        !odd_between(c.west_edge, WINDOW_PIECE_WEST, 139))
        c.west_edge = WALL_FRESH_WEST;
    // When this cell has a north edge and the cell up and to the right has a west edge, the cell
    // directly above is flagged as well.
    const MapCell* north_east = map_cell_at(x + 1, y - 1);
    if (c.north_edge && north_east && north_east->west_edge)
        set_neighbour_bit(x, y - 1);
}

bool faces_north_or_south(int orientation) { return orientation % 2 == 0; }

// A door object in the given orientation; false when it could not be made.
bool door_object(int cell, int kind, int orientation)
{
    // The orientation travels through the shared placement state, so it must be written just
    // before place_door_object reads it; a zero result means no door was made.
    placement_state().place_orientation = static_cast<uint8_t>(orientation);
    return place_door_object(static_cast<uint16_t>(cell), kind) != 0;
}

// Runs marker n on the cell; the marker to run next on the same cell (a
// chain, or a plain wall where a door could not be made), 0 when done.
int run_marker(int cell, int n, int player)
{
    const CellMarker& m = *cell_marker_row(n);
    MapCell& c = *map_cell(cell);
    const int x = cell_column(cell);
    const int y = cell_row(cell);
    note_map_change();
    switch (m.step) {
    case STEP_OUTLINE_WALL:
        outline_wall(cell, m);
        return 0;
    case 1:
    case 2:
    case 3:
    case STEP_DOOR_LAST: {
        // Even orientations face north or south and so go on a north edge; odd ones go on a west
        // edge.
        const int orientation = m.step - STEP_DOOR_FIRST;
        const bool north = faces_north_or_south(orientation);
        // A door that cannot be placed falls back to the plain north or west wall marker, which
        // the caller's chain then runs on this cell.
        if (!door_object(cell, m.value, orientation))
            return north ? MARKER_NORTH_WALL : MARKER_WEST_WALL;
        mark_edge(cell, north ? EDGE_NORTH : EDGE_WEST);
        set_neighbour_bit(x - 1, y - 1);
        return 0;
    }
    case STEP_WINDOW:
        if ((m.edges & MARKER_NORTH) && !(block_flags(c.north_edge) & BLOCK_WALL_END))
            c.north_edge = WINDOW_PIECE_NORTH;
        if ((m.edges & MARKER_WEST) && !(block_flags(c.west_edge) & BLOCK_WALL_END))
            c.west_edge = WINDOW_PIECE_WEST;
        set_neighbour_bit(x - 1, y - 1);
        return 0;
    case STEP_EDGE_PIECE:
        // Markers with edges 9 or more do nothing. Below that, the cell is flagged as an object
        // footprint; edges 7 sets both edge pieces, and otherwise m.value goes onto the edge that
        // which_edge names.
        if (m.edges >= 9)
            return 0;
        c.flags |= CELL_OBJECT_FOOTPRINT;
        if (m.edges == 7) {
            c.north_edge = EDGE_PIECE_NORTH;
            c.west_edge = EDGE_PIECE_WEST;
        } else if (m.which_edge == EDGE_NORTH) {
            c.north_edge = static_cast<uint8_t>(m.value);
        } else {
            c.west_edge = static_cast<uint8_t>(m.value);
        }
        return 0;
    case STEP_DOOR_NORTH_A:
    case STEP_DOOR_NORTH_B:
        door_object(cell, m.value, 0);
        return 0;
    case STEP_DOOR_WEST_A:
    case STEP_DOOR_WEST_B:
        door_object(cell, m.value, 1);
        return 0;
    case 15:
    case 16:
    case 17:
    case STEP_DESK_LAST: {
        // Only markers 32..35 place a desk, passing n - 32 (0..3). Markers 32 and 34 pair with the
        // cell to the east, and 33 and 35 with the cell below. The partner's marker is cleared, so
        // when the walk reaches that later cell it finds nothing to run.
        if (n < 32 || n > 35)
            return 0;
        const bool east = n == 32 || n == 34;
        set_cell_marker(east ? cell_at(x + 1, y) : cell_at(x, y + 1), 0, 0);
        place_object(static_cast<uint16_t>(cell), m.value, n - 32, player);
        return 0;
    }
    case STEP_NORTH_CODE:
        c.north_edge = static_cast<uint8_t>(m.value);
        return 0;
    case STEP_WEST_CODE:
        c.west_edge = static_cast<uint8_t>(m.value);
        return 0;
    // Writes one side of a double door, then returns m.value as the next marker for this same
    // cell.
    case STEP_NORTH_THEN:
    case STEP_NORTH_THEN_B:
        c.north_edge = DOUBLE_DOOR_SIDE_NORTH;
        return m.value;
    case STEP_WEST_THEN:
    case STEP_WEST_THEN_B:
        c.west_edge = DOUBLE_DOOR_SIDE_WEST;
        return m.value;
    default:
        return 0;
    }
}

// The room at a cell by index, 0 when none.
int room_index_at(int x, int y)
{
    const int cell = cell_at(x, y);
    return cell < 0 ? 0 : room_number_at_tile(cell);
}

bool another_room(int index, int room) { return index != 0 && index != room; }

// Whether an edge of the room's walls stays when the room is taken away:
// a wall end or fence stays, and so does an edge a neighbouring room keeps.
// (bx, by) is the cell on the far side of the edge's own cell.
bool edge_kept(uint8_t code, int room, int x, int y, int ax, int ay, int bx, int by)
{
    if (block_flags(code) & BLOCK_WALL_END)
        return true;
    // For example, the north edge of (x, y) stays if (x, y - 1) is in another room, or if (x, y +
    // 1) is in another room while (x, y) itself is in a room.
    if (another_room(room_index_at(ax, ay), room))
        return true;
    return another_room(room_index_at(bx, by), room) && room_index_at(x, y) != 0;
}

// Collects the things on a cell that match, so they can be removed after
// the walk.
template <typename Match>
std::vector<uint16_t> things_on_cell(int cell, Match match)
{
    std::vector<uint16_t> out;
    search_cell(cell, [&](const Thing& t) {
        if (match(t))
            out.push_back(static_cast<uint16_t>(&t - thing_table()));
        return false;
    });
    return out;
}

} // namespace

void build_walls_from_markers(int player)
{
    MapCell* cells = map_cells();
    if (!cells || player < 0 || player >= MAX_PLAYERS)
        return;
    // In a network game each player owns cells through its own bit, 1 << player; otherwise bit 0
    // stands for the one player.
    const uint8_t bit = static_cast<uint8_t>(is_network_game() ? 1u << player : 1u);
    for (int i = 0; i < MAP_CELLS; ++i) {
        MapCell& c = cells[i];
        // Cells the player does not own keep their markers, except cells marked OWNER_OUTSIDE,
        // whose markers are wiped.
        if (!(c.owner_bits & bit)) {
            if (c.owner_bits & OWNER_OUTSIDE)
                set_cell_marker(i, 0, 0);
            continue;
        }
        int n = wall_marker(i);
        // The chain ends when run_marker returns 0 or a number outside 1..LAST_WALL_MARKER, and
        // after at most MARKER_CHAIN_LIMIT runs, so a marker that names itself still stops.
        for (int chain = 0; n >= 1 && n <= LAST_WALL_MARKER && chain < MARKER_CHAIN_LIMIT; ++chain) {
            set_cell_marker(i, 0, 0);
            if (Room* r = room_at_tile(i))
                r->owner = static_cast<uint8_t>(player);
            n = run_marker(i, n, player);
        }
    }
    // Blueprint floor turns into built floor only after every marker has run.
    for (int i = 0; i < MAP_CELLS; ++i)
        if ((cells[i].owner_bits & bit) && block_flags(cells[i].floor) == BLOCK_BLUEPRINT)
            cells[i].floor = FLOOR_BUILT;
    for (int i = 1; i < MAX_ROOMS; ++i)
        if (Room* r = room_record(i); r && (r->state & ROOM_STATE_PENDING_USE))
            r->state = ROOM_READY;
    interface_hooks().redraw_world_views();
}

void lay_room_floor(int room_kind, int player)
{
    const RoomType* type = room_type(room_kind);
    for (int i = 1; i < MAX_ROOMS; ++i) {
        Room* r = room_record(i);
        // Only the player's first room in ROOM_BUILDING is handled; the break below ends the
        // search.
        if (!r || r->state != ROOM_BUILDING || r->owner != player)
            continue;
        const int left = cell_column(r->top_left_cell);
        const int top = cell_row(r->top_left_cell);
        // When the kind has no room type, the floor is left as it is, but the walls are still
        // restyled.
        for (int y = top; y < top + r->height; ++y)
            for (int x = left; x < left + r->width; ++x)
                if (MapCell* c = map_cell_at(x, y); c && type)
                    c->floor = static_cast<uint8_t>(type->floor_tile);
        update_room_wall_sprites();
        // Object placement starts only for the local player's own room, and only if
        // first_object_to_place gives a non-zero kind.
        if (r->owner == local_player() && is_local_player(player))
            if (const int kind = first_object_to_place())
                begin_object_placement(kind, 0, static_cast<uint16_t>(i), r->top_left_cell);
        break;
    }
    interface_hooks().redraw_world_views();
}

void remove_room_walls(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r)
        return;
    const int player = r->owner;
    const int x1 = cell_column(r->top_left_cell);
    const int y1 = cell_row(r->top_left_cell);
    note_map_change();
    const int w = r->width;
    const int h = r->height;
    for (int y = y1; y < y1 + h; ++y)
        for (int x = x1; x < x1 + w; ++x)
            if (const int cell = cell_at(x, y); cell >= 0)
                clear_cell_objects(static_cast<uint16_t>(cell), player);
    // The walk runs one cell past the room on each side, because the south wall is the north edges
    // of row y1 + h and the east wall is the west edges of column x1 + w. For a 3 by 2 room at
    // (10, 5), that covers rows 5..7 and columns 10..13.
    for (int y = y1; y <= y1 + h; ++y)
        for (int x = x1; x <= x1 + w; ++x) {
            const int cell = cell_at(x, y);
            MapCell* c = map_cell(cell);
            if (!c)
                continue;
            // North edges are cleared only for columns x1..x1 + w - 1 and west edges only for rows
            // y1..y1 + h - 1, so edges beyond the room's corners are left alone.
            const bool column_inside = x < x1 + w;
            const bool row_inside = y < y1 + h;
            if (column_inside && !edge_kept(c->north_edge, room, x, y, x, y - 1, x, y + 1))
                c->north_edge = 0;
            if (row_inside && !edge_kept(c->west_edge, room, x, y, x - 1, y, x + 1, y))
                c->west_edge = 0;
            // A door facing north or south sits on a north edge, so it is removed only where that
            // edge belongs to the room; a west-facing door is handled the same way.
            auto door_part = [column_inside, row_inside](const Thing& t) {
                const bool door =
                    t.kind == THING_ANIMATED_OBJECT ||
                    (t.kind == THING_OBJECT && (t.sub_kind == DOUBLE_DOOR_LEFT || t.sub_kind == DOUBLE_DOOR_RIGHT));
                return door && (faces_north_or_south(t.facing) ? column_inside : row_inside);
            };
            for (uint16_t thing : things_on_cell(cell, door_part))
                remove_object(thing, player);
            simulation_hooks().remove_rat_holes_at(player, cell);
        }
    // Tile flags are rebuilt once, after every edge and object is gone.
    recompute_tile_flags();
    interface_hooks().count_finished_rooms(-1);
}
