/*
 * Keeps each player's Blueprint inside its hospital record and carries it through marking out,
 * confirmation and building. drag_blueprint reshapes the rectangle from presses and pointer moves.
 * confirm_blueprint runs the size, cell, wall-crossing and access tests, whose outcome lands in
 * the shared BlueprintState. It then writes the wall markers and floor, fills the Room record and
 * moves build_state to STAGE_OUTLINED. build_room_from_blueprint raises the walls at once or
 * leaves STAGE_PENDING, which finish_pending_blueprints retries each frame until the area is
 * empty. evict_from_blueprint sends people inside the rectangle to a reachable cell just outside
 * it.
 */
#include "game/world/blueprints.h"

#include <cstring>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/cell_markers.h"
#include "game/world/detour_states.h"
#include "game/world/doors.h"
#include "game/world/furnishing.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "game/world/walls.h"

// The three hospital-record fields laid end to end must match Blueprint's layout, because
// player_blueprint reads them through one reinterpret_cast.
static_assert(offsetof(Rodadezi, held_sync) - offsetof(Rodadezi, blueprint) == offsetof(Blueprint, held));
static_assert(offsetof(Rodadezi, building_state) - offsetof(Rodadezi, blueprint) == offsetof(Blueprint, build_state));
static_assert(sizeof(Rodadezi::blueprint) + sizeof(Rodadezi::held_sync) + sizeof(Rodadezi::building_state) ==
              sizeof(Blueprint));
// Keeps the header's BLUEPRINT_ROOM in step with the struct.
static_assert(offsetof(Blueprint, room) == BLUEPRINT_ROOM);

namespace {

// Tile bits a confirmed blueprint clears over its rectangle.
constexpr uint8_t TILE_BLUEPRINT_CLEARS = TILE_WALL_ENDS | TILE_WALL_GOES_ON;

// The cell at (x, y), or -1 off the map (map_cell(-1) is null).
int cell_at(int x, int y) { return on_map(x, y) ? cell_index(x, y) : -1; }

// Bounds are inclusive, so x1=3, x2=5 gives a width of 3.
struct Rect {
    int x1, y1, x2, y2;
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
};

Rect rect_of(const Blueprint& b) { return Rect{b.x1, b.y1, b.x2, b.y2}; }

Room* blueprint_room_record(const Blueprint& b)
{
    Room* r = room_index_ok(b.room) ? room_record(b.room) : nullptr;
    // A slot of kind 0 counts as no room.
    return r && r->kind != 0 ? r : nullptr;
}

// Where a cell lies against the rectangle, for the press and the pointer.
enum Spot {
    SPOT_OUTSIDE,
    SPOT_TOP_LEFT,
    SPOT_BOTTOM_LEFT,
    SPOT_TOP_RIGHT,
    SPOT_BOTTOM_RIGHT,
    SPOT_LEFT,
    SPOT_RIGHT,
    SPOT_TOP,
    SPOT_BOTTOM,
    SPOT_INSIDE
};

Spot spot_of(const Rect& r, int x, int y)
{
    if (!r.holds(x, y))
        return SPOT_OUTSIDE;
    const bool left = x == r.x1, right = x == r.x2, top = y == r.y1, bottom = y == r.y2;
    // Corners are tested before edges. A one-cell rectangle is therefore SPOT_TOP_LEFT, and a
    // one-wide column reports left before right.
    if (left && top)
        return SPOT_TOP_LEFT;
    if (left && bottom)
        return SPOT_BOTTOM_LEFT;
    if (right && top)
        return SPOT_TOP_RIGHT;
    if (right && bottom)
        return SPOT_BOTTOM_RIGHT;
    if (left)
        return SPOT_LEFT;
    if (right)
        return SPOT_RIGHT;
    if (top)
        return SPOT_TOP;
    if (bottom)
        return SPOT_BOTTOM;
    return SPOT_INSIDE;
}

int pointer_kind_for(Spot s)
{
    switch (s) {
    case SPOT_OUTSIDE:
        return POINTER_OUTSIDE;
    case SPOT_TOP_LEFT:
    case SPOT_BOTTOM_LEFT:
    case SPOT_TOP_RIGHT:
    case SPOT_BOTTOM_RIGHT:
        return POINTER_CORNER;
    case SPOT_TOP:
    case SPOT_BOTTOM:
        return POINTER_TOP_BOTTOM_EDGE;
    case SPOT_LEFT:
    case SPOT_RIGHT:
        return POINTER_SIDE_EDGE;
    case SPOT_INSIDE:
        break;
    }
    return POINTER_INSIDE;
}

void set_anchor(Blueprint& b, int x, int y)
{
    b.anchor_x = static_cast<uint8_t>(x);
    b.anchor_y = static_cast<uint8_t>(y);
}

void set_anchor2(Blueprint& b, int x, int y)
{
    b.anchor2_x = static_cast<uint8_t>(x);
    b.anchor2_y = static_cast<uint8_t>(y);
}

void set_rect(Blueprint& b, int x1, int y1, int x2, int y2)
{
    b.x1 = static_cast<uint8_t>(x1);
    b.y1 = static_cast<uint8_t>(y1);
    b.x2 = static_cast<uint8_t>(x2);
    b.y2 = static_cast<uint8_t>(y2);
}

// A press with no drag running: what the press grabs.
void begin_drag(Blueprint& b, int x, int y)
{
    const Rect r = rect_of(b);
    b.show = SHOW_MARKING_OUT;
    b.drag = DRAG_CORNER;
    // A corner grab anchors the opposite corner. An edge grab anchors both ends of the opposite
    // edge.
    switch (spot_of(r, x, y)) {
    case SPOT_OUTSIDE:
        // A press outside starts a new one-cell rectangle at the press.
        set_rect(b, x, y, x, y);
        set_anchor(b, x, y);
        return;
    case SPOT_TOP_LEFT:
        set_anchor(b, r.x2, r.y2);
        return;
    case SPOT_BOTTOM_LEFT:
        set_anchor(b, r.x2, r.y1);
        return;
    case SPOT_TOP_RIGHT:
        set_anchor(b, r.x1, r.y2);
        return;
    case SPOT_BOTTOM_RIGHT:
        set_anchor(b, r.x1, r.y1);
        return;
    case SPOT_LEFT:
        set_anchor(b, r.x2, r.y1);
        set_anchor2(b, r.x2, r.y2);
        break;
    case SPOT_RIGHT:
        set_anchor(b, r.x1, r.y1);
        set_anchor2(b, r.x1, r.y2);
        break;
    case SPOT_TOP:
        set_anchor(b, r.x1, r.y2);
        set_anchor2(b, r.x2, r.y2);
        break;
    case SPOT_BOTTOM:
        set_anchor(b, r.x1, r.y1);
        set_anchor2(b, r.x2, r.y1);
        break;
    case SPOT_INSIDE:
        set_anchor(b, x, y);
        b.drag = DRAG_MOVE;
        return;
    }
    // Only the four edge cases fall through to here; every other case has returned.
    b.drag = DRAG_EDGE;
}

int min_of(int a, int b) { return a < b ? a : b; }
int max_of(int a, int b) { return a > b ? a : b; }

// The move of a grabbed rectangle, held on the map: the rectangle and the
// point it was grabbed at move together, as far as the map's edge lets
// them.
void move_blueprint(Blueprint& b, int x, int y)
{
    const Rect r = rect_of(b);
    // Take rectangle (5,5)-(8,7) grabbed at (6,6) with the pointer at (0,6). dx=-6 would put x1 at
    // -1, so dx becomes -5, giving (0,5)-(3,7) with the anchor at (1,6). The anchor keeps its
    // offset inside the rectangle.
    int dx = x - b.anchor_x;
    int dy = y - b.anchor_y;
    if (r.x1 + dx < 0)
        dx = -r.x1;
    if (r.x2 + dx > MAP_SIZE - 1)
        dx = MAP_SIZE - 1 - r.x2;
    if (r.y1 + dy < 0)
        dy = -r.y1;
    if (r.y2 + dy > MAP_SIZE - 1)
        dy = MAP_SIZE - 1 - r.y2;
    set_rect(b, r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy);
    set_anchor(b, b.anchor_x + dx, b.anchor_y + dy);
}

// The door cell of the player's first entrance room: where the access
// tests and the eviction start. 0 when the hospital has none.
int entrance_door_cell(int player)
{
    const Rodadezi* hospital = rodadezi_record(player);
    const Room* entrance =
        hospital && room_index_ok(hospital->entrance_rooms[0]) ? room_record(hospital->entrance_rooms[0]) : nullptr;
    // Also 0 when the hospital record or its first entrance index is missing.
    return entrance ? entrance->door_cell : 0;
}

// The player's building bit on the map: its own bit in a network game,
// player 0's in a single-player one.
bool player_may_build(const MapCell& c, int player)
{
    // A cell marked OWNER_OUTSIDE is refused whatever the player bits say.
    return !(c.owner_bits & OWNER_OUTSIDE) && (c.owner_bits & (1u << player));
}

// Whether the cell's edges carry a wall with a window, as the crossing
// test looks at them.
bool window_edges(const Rect& r, int x, int y)
{
    const MapCell* c = map_cell_at(x, y);
    if (!c)
        return false;
    // Row y2+1 contributes only its north edge and column x2+1 only its west edge, the edges the
    // outline lays there.
    if (y != r.y2 + 1 && (block_flags(c->west_edge) & BLOCK_WINDOW))
        return true;
    return x != r.x2 + 1 && (block_flags(c->north_edge) & BLOCK_WINDOW);
}

} // namespace

BlueprintState& blueprint_state()
{
    // A single state shared by all players, so each test overwrites the flags the previous one
    // left.
    static BlueprintState state;
    return state;
}

void blueprint_state_reset() { blueprint_state() = BlueprintState{}; }

Blueprint* player_blueprint(int player)
{
    Rodadezi* hospital = rodadezi_record(player);
    return hospital ? reinterpret_cast<Blueprint*>(hospital->blueprint) : nullptr;
}

uint16_t blueprint_room(int player)
{
    const Blueprint* b = player_blueprint(player);
    return b ? b->room : 0;
}

void set_blueprint_room(int player, uint16_t room)
{
    if (Blueprint* b = player_blueprint(player))
        b->room = room;
}

void start_blueprint(int player, int room_kind)
{
    Blueprint* b = player_blueprint(player);
    if (!b)
        return;
    // Zeroes all 61 bytes: the rectangle (back to 0,0), the held objects, build_state and
    // saved_floor.
    std::memset(b, 0, sizeof *b);
    b->drag = DRAG_NONE;
    b->room_kind = static_cast<uint8_t>(room_kind);
}

int drag_blueprint(int player, int held, uint16_t cell)
{
    Blueprint* b = player_blueprint(player);
    if (!b || !cell_on_map(cell))
        return 0;
    const int x = cell_column(cell);
    const int y = cell_row(cell);
    // Releasing the button ends any drag. Hovering with no drag only reports what a press would
    // grab.
    if (!held) {
        if (b->drag == DRAG_NONE)
            return pointer_kind_for(spot_of(rect_of(*b), x, y));
        b->drag = DRAG_NONE;
        return 0;
    }
    switch (b->drag) {
    case DRAG_NONE:
        begin_drag(*b, x, y);
        break;
    case DRAG_CORNER:
        // With the anchor at (10,10) and the pointer at (7,12), the result is (7,10)-(10,12): the
        // rectangle flips freely round the anchor.
        set_rect(*b, min_of(b->anchor_x, x), min_of(b->anchor_y, y), max_of(b->anchor_x, x), max_of(b->anchor_y, y));
        break;
    case DRAG_EDGE:
        // Anchors on one row mean a top or bottom edge was grabbed, so only y follows the pointer.
        if (b->anchor_y == b->anchor2_y)
            set_rect(*b, b->anchor_x, min_of(b->anchor_y, y), b->anchor2_x, max_of(b->anchor_y, y));
        else
            set_rect(*b, min_of(b->anchor_x, x), b->anchor_y, max_of(b->anchor_x, x), b->anchor2_y);
        break;
    case DRAG_MOVE:
        move_blueprint(*b, x, y);
        break;
    default:
        break;
    }
    return 0;
}

int blueprint_size_ok(int x1, int y1, int x2, int y2, int player)
{
    const Blueprint* b = player_blueprint(player);
    const RoomType* type = b ? room_type(b->room_kind) : nullptr;
    // A missing blueprint or room type fails the test. An inverted range gives a width or height
    // of 0 or less.
    const bool ok = type && x2 - x1 + 1 >= type->min_width && y2 - y1 + 1 >= type->min_height;
    if (ok)
        blueprint_state().problems &= static_cast<uint8_t>(~BP_TOO_SMALL);
    else
        blueprint_state().problems |= BP_TOO_SMALL;
    return ok ? 1 : 0;
}

int no_room_at(int cell)
{
    if (!room_at_tile(cell))
        return 1;
    // Sets the flag on failure but never clears it; callers clear BP_BAD_CELL before a pass.
    blueprint_state().problems |= BP_BAD_CELL;
    return 0;
}

int blueprint_cell_ok(int cell, int player)
{
    const MapCell* c = map_cell(cell);
    if (!c || player < 0 || player >= MAX_PLAYERS) {
        blueprint_state().problems |= BP_BAD_CELL;
        return 0;
    }
    // Patients and staff do not block a cell; any other thing on it does.
    if (search_cell(cell, [](const Thing& t) { return t.kind != THING_PATIENT && t.kind != THING_STAFF; })) {
        blueprint_state().problems |= BP_BAD_CELL;
        return 0;
    }
    if (c->flags & (CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER))
        return 0;
    if (!player_may_build(*c, player)) {
        blueprint_state().problems |= BP_BAD_CELL;
        return 0;
    }
    return 1;
}

int blueprint_crosses_wall(int x, int y, int x1, int y1, int x2, int y2)
{
    const Rect r{x1, y1, x2, y2};
    // Checks the cell itself, then its neighbour beyond when it sits on the last column or row.
    // For a cell in the extra row or column, it checks the neighbour inside.
    if (window_edges(r, x, y))
        return 1;
    if (r.holds(x, y) && ((x == x2 && window_edges(r, x + 1, y)) || (y == y2 && window_edges(r, x, y + 1))))
        return 1;
    if ((x == x2 + 1 && window_edges(r, x - 1, y)) || (y == y2 + 1 && window_edges(r, x, y - 1)))
        return 1;
    return 0;
}

int blueprint_rect_ok(int x1, int y1, int x2, int y2, int player)
{
    // The size test runs first and sets its own flag. The cell loop stops at the first refused
    // cell.
    blueprint_state().problems &= static_cast<uint8_t>(~BP_BAD_CELL);
    if (!blueprint_size_ok(x1, y1, x2, y2, player))
        return 0;
    // The south and east walls lie on the row and column beyond the
    // rectangle: they must be on the map too.
    if (x1 > x2 || y1 > y2 || !on_map(x1, y1) || !on_map(x2 + 1, y2 + 1)) {
        blueprint_state().problems |= BP_BAD_CELL;
        return 0;
    }
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const int cell = cell_index(x, y);
            if (!no_room_at(cell) || !blueprint_cell_ok(cell, player) || blueprint_crosses_wall(x, y, x1, y1, x2, y2))
                return 0;
        }
    return 1;
}

int blueprint_keeps_access(int player)
{
    int start = entrance_door_cell(player);
    // Rooms are visited in index order, each reached from the previous room's door. One
    // unreachable room or a missing record fails the whole test.
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r)
            return 0;
        // Entrance and reception rooms, rooms still being built and other players' rooms are
        // skipped.
        if (r->kind == 0 || r->kind == ROOM_ENTRANCE || r->kind == ROOM_RECEPTION || r->state == ROOM_BUILDING ||
            r->owner != player)
            continue;
        if (!cell_is_reachable(start, r->door_cell))
            return 0;
        // Chaining the start means every counted room is joined to the entrance through those
        // before it.
        start = r->door_cell;
    }
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t)
            return 0;
        if (t->kind != THING_OBJECT || t->sub_kind != OBJECT_RECEPTION_DESK || t->owner != player)
            continue;
        // Desks are reached from the last counted room's door, or the entrance door when none was
        // counted.
        if (!cell_is_reachable(start, t->object.use_cells[USE_STAFF]) ||
            !cell_is_reachable(start, t->object.use_cells[USE_PATIENT]))
            return 0;
    }
    return 1;
}

int check_blueprint_access(int player)
{
    // The outline counts as wall only for this test. It is unmarked again before returning.
    mark_blueprint_outline(player, 1);
    const int ok = blueprint_keeps_access(player);
    mark_blueprint_outline(player, 0);
    return ok;
}

void mark_blueprint_outline(int player, int on)
{
    const Blueprint* b = player_blueprint(player);
    if (!b)
        return;
    const Rect r = rect_of(*b);
    auto mark = [on](int x, int y, int side) {
        if (on)
            mark_edge(cell_at(x, y), side);
        else
            unmark_edge(cell_at(x, y), side);
    };
    // North edges on rows y1 and y2+1, west edges on columns x1 and x2+1: the same edges
    // outline_marker draws.
    for (int x = r.x1; x <= r.x2; ++x) {
        mark(x, r.y1, EDGE_NORTH);
        mark(x, r.y2 + 1, EDGE_NORTH);
    }
    for (int y = r.y1; y <= r.y2; ++y) {
        mark(r.x1, y, EDGE_WEST);
        mark(r.x2 + 1, y, EDGE_WEST);
    }
}

void write_blueprint_marks(int x1, int y1, int x2, int y2, int with_floor)
{
    // A corner piece at the top-left, north pieces along the top and bottom walls, and west pieces
    // down both sides.
    set_cell_marker(cell_at(x1, y1), MARKER_CORNER_WALL, 0);
    for (int x = x1 + 1; x <= x2; ++x)
        set_cell_marker(cell_at(x, y1), MARKER_NORTH_WALL, 0);
    for (int x = x1; x <= x2; ++x)
        set_cell_marker(cell_at(x, y2 + 1), MARKER_NORTH_WALL, 0);
    set_cell_marker(cell_at(x2 + 1, y1), MARKER_WEST_WALL, 0);
    for (int y = y1 + 1; y <= y2; ++y) {
        set_cell_marker(cell_at(x1, y), MARKER_WEST_WALL, 0);
        set_cell_marker(cell_at(x2 + 1, y), MARKER_WEST_WALL, 0);
    }
    if (with_floor) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (MapCell* c = map_cell_at(x, y))
                    c->floor = FLOOR_BLUEPRINT;
        const int w = x2 - x1 + 1;
        const int h = y2 - y1 + 1;
        // For a 2 by 2 rectangle at (4,4), cx=5 and cy=5, so the four centre tiles cover the whole
        // rectangle.
        if (w > 0 && h > 0 && w % 2 == 0 && h % 2 == 0) {
            const int cx = x1 + w / 2;
            const int cy = y1 + h / 2;
            const struct {
                int x, y;
                uint8_t floor;
            } centre[] = {{cx - 1, cy - 1, FLOOR_CENTRE_TOP_LEFT},
                          {cx, cy - 1, FLOOR_CENTRE_TOP_RIGHT},
                          {cx - 1, cy, FLOOR_CENTRE_BOTTOM_LEFT},
                          {cx, cy, FLOOR_CENTRE_BOTTOM_RIGHT}};
            for (const auto& c : centre)
                if (MapCell* m = map_cell_at(c.x, c.y))
                    m->floor = c.floor;
        }
    }
    interface_hooks().redraw_world_views();
}

void erase_blueprint_marks(int player)
{
    Blueprint* b = player_blueprint(player);
    if (!b)
        return;
    const Rect r = rect_of(*b);
    mark_blueprint_outline(player, 0);
    // Clears through x2+1 and y2+1 to reach the south and east wall markers.
    clear_cell_markers(r.x1, r.y1, r.x2 + 1, r.y2 + 1);
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            if (MapCell* c = map_cell_at(x, y))
                c->floor = b->saved_floor;
    // The rectangle shows again for marking out, and the build stage returns to idle.
    b->show = SHOW_MARKING_OUT;
    b->build_state = STAGE_IDLE;
    interface_hooks().redraw_world_views();
}

int confirm_blueprint(int player)
{
    Blueprint* b = player_blueprint(player);
    if (!b)
        return 0;
    const Rect r = rect_of(*b);
    Room* room = blueprint_room_record(*b);
    // Without a room record (the table was full) the marks could never
    // become a room: the blueprint is refused like a bad rectangle.
    const int refusal = !room || !blueprint_rect_ok(r.x1, r.y1, r.x2, r.y2, player) ? ADVISOR_BLUEPRINT_REFUSED
                        : !check_blueprint_access(player)                           ? ADVISOR_BLUEPRINT_CUTS_OFF
                                                                                    : 0;
    blueprint_state().refusal = static_cast<uint8_t>(refusal);
    if (refusal)
        return 0;
    const RoomType* type = room_type(b->room_kind);
    // door_stage starts at the room kind's door kind, or 0 without a type, before the door is
    // placed.
    b->door_stage = type ? type->door_kind : 0;
    b->show = SHOW_HIDDEN;
    // Read before write_blueprint_marks overwrites the floor. blueprint_rect_ok has already put
    // every cell on the map.
    b->saved_floor = map_cell_at(r.x1, r.y1)->floor;
    write_blueprint_marks(r.x1, r.y1, r.x2, r.y2, 1);
    room->built_tick = static_cast<int32_t>(game_clock().tick);
    room->top_left_cell = static_cast<uint16_t>(cell_index(r.x1, r.y1));
    room->width = static_cast<uint8_t>(r.width());
    room->height = static_cast<uint8_t>(r.height());
    note_room_change();
    simulation_hooks().clear_rat_holes_in_area(player, r.x1, r.y1, r.width(), r.height());
    // Unlike check_blueprint_access, the outline edges stay marked after confirmation.
    mark_blueprint_outline(player, 1);
    b->build_state = STAGE_OUTLINED;
    for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x)
            map_cell_at(x, y)->tile_bits &= static_cast<uint8_t>(~TILE_BLUEPRINT_CLEARS);
    return 1;
}

int blueprint_clear_of_things(uint16_t room)
{
    // Reads the rectangle stored in the Room record, not the blueprint's. A missing record counts
    // as clear.
    const Room* r = room_record(room);
    if (!r)
        return 1;
    const int left = cell_column(r->top_left_cell);
    const int top = cell_row(r->top_left_cell);
    for (int y = top; y < top + r->height; ++y)
        for (int x = left; x < left + r->width; ++x)
            if (const MapCell* c = map_cell_at(x, y); c && c->first_thing > 0)
                return 0;
    return 1;
}

void build_room_from_blueprint(int player)
{
    Blueprint* b = player_blueprint(player);
    // A request with no room being built (none was allocated, or it is
    // gone) has nothing to build.
    if (!b || !blueprint_room_record(*b))
        return;
    const uint16_t room = b->room;
    // Set before the test, so a blocked request stays pending for finish_pending_blueprints to
    // retry.
    b->build_state = STAGE_PENDING;
    if (!blueprint_clear_of_things(room))
        return;
    // Walls, floor, door pairing for door kind 0, furnishing, then the room joins the head of its
    // kind's list.
    b->build_state = STAGE_IDLE;
    build_walls_from_markers(player);
    lay_room_floor(b->room_kind, player);
    const RoomType* type = room_type(b->room_kind);
    if (type && type->door_kind == 0)
        pair_double_door(room);
    start_room_furnishing(room);
    set_list_head(player, LIST_FIRST_ROOM + b->room_kind, room);
}

void finish_pending_blueprints()
{
    auto build_if_pending = [](int player) {
        const Blueprint* b = player_blueprint(player);
        if (b && b->build_state == STAGE_PENDING)
            build_room_from_blueprint(player);
    };
    // A single-player game checks only player 0. A network game goes from the highest player down,
    // skipping hospitals not in the game.
    if (!is_network_game()) {
        build_if_pending(0);
        return;
    }
    for (int p = MAX_PLAYERS - 1; p >= 0; --p) {
        const Rodadezi* hospital = rodadezi_record(p);
        if (hospital && hospital->in_game == IN_GAME)
            build_if_pending(p);
    }
}

namespace {

// One side of the eviction: the candidate columns (top, bottom) or rows
// (left, right) of the side, the person's own first, the others drawn at
// random; the first target just outside that can be reached wins.
bool evict_through_side(Thing& person, const Rect& r, int side, int start)
{
    // North and south sides vary over columns, east and west over rows.
    const bool across = side == DIR_NORTH || side == DIR_SOUTH;
    const int first = across ? r.x1 : r.y1;
    int count = across ? r.width() : r.height();
    // Keeps count within the candidates array.
    if (count <= 0 || count > MAP_SIZE)
        return false;
    int candidates[MAP_SIZE];
    for (int i = 0; i < count; ++i)
        candidates[i] = first + i;
    // Positions carry 8 fractional bits. The person stands inside the rectangle, so pick starts in
    // range at their own column or row.
    const int own = across ? person.x >> 8 : person.y >> 8;
    int pick = own - first;
    while (count > 0) {
        const int c = candidates[pick];
        int tx = 0, ty = 0;
        switch (side) {
        case DIR_NORTH:
            tx = c, ty = r.y1 - 1;
            break;
        case DIR_EAST:
            tx = r.x2 + 1, ty = c;
            break;
        case DIR_SOUTH:
            tx = c, ty = r.y2 + 1;
            break;
        default:
            tx = r.x1 - 1, ty = c;
            break;
        }
        const MapCell* target = map_cell_at(tx, ty);
        // The target must be inside the hospital, outside every room and reachable from the
        // entrance door.
        if (target && !(target->owner_bits & OWNER_OUTSIDE) && !room_at_tile(cell_index(tx, ty)) &&
            cell_is_reachable(start, cell_index(tx, ty))) {
            // The old state and the exit cell are saved before the person is switched to the leave
            // state.
            person.saved_state = person.state;
            person.saved_dest_x = static_cast<uint8_t>(tx);
            person.saved_dest_y = static_cast<uint8_t>(ty);
            person.state = person.kind == THING_PATIENT ? STATE_PATIENT_LEAVE_BLUEPRINT : STATE_STAFF_LEAVE_BLUEPRINT;
            person.timer = 0;
            return true;
        }
        // The failed candidate is replaced by the last one, and the next pick is drawn at random
        // from those left.
        candidates[pick] = candidates[count - 1];
        --count;
        if (count > 0)
            pick = static_cast<int>(game_random() % static_cast<uint32_t>(count));
    }
    return false;
}

} // namespace

int evict_from_blueprint(uint16_t person)
{
    Thing* t = thing_record(person);
    const Blueprint* b = t && is_person(*t) ? player_blueprint(t->owner) : nullptr;
    if (!b)
        return 0;
    const Rect r = rect_of(*b);
    const int x = t->x >> 8;
    const int y = t->y >> 8;
    if (!r.holds(x, y))
        return 0;
    // Distances are indexed as the side numbers evict_through_side reads. For (10,10)-(15,12) with
    // the person at (11,12), they are {2,4,0,1}: the sides are tried in the order south, west,
    // north, east.
    const int distance[4] = {y - r.y1, r.x2 - x, r.y2 - y, x - r.x1};
    const int start = entrance_door_cell(t->owner);
    bool tried[4] = {};
    for (int round = 0; round < 4; ++round) {
        int side = -1;
        for (int s = 0; s < 4; ++s)
            if (!tried[s] && (side < 0 || distance[s] <= distance[side]))
                side = s;
        tried[side] = true;
        if (evict_through_side(*t, r, side, start))
            return 1;
    }
    return 0;
}
