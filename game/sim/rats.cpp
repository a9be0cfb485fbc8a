/*
 * Keeps each player's rat holes in a fixed array of its Rodadezi record and runs the rats that
 * travel between them. add_rat_hole walks from the last littered cell to the first closed edge,
 * and removals keep the array packed by moving the last hole into the gap. spawn_rat needs at
 * least two holes, picks a source and a different destination, and the rat then passes through its
 * states: leaving a hole, running along routed waypoints in fixed-point steps, and entering a hole
 * or being deleted. Only north and west holes are drawn, as a litter kind on their cell, and only
 * those play a rat going in or out.
 */
#include "game/sim/rats.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/sim/rat_level.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/cell_markers.h"
#include "game/world/map.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/things.h"
#include "library/intmath.h"

namespace {

// The player's record with its hole count kept to the table.
Rodadezi* holes_of(int player)
{
    Rodadezi* h = player >= 0 && player < MAX_PLAYERS ? rodadezi_record(player) : nullptr;
    // The stored count is clamped to RAT_HOLES here, so callers index rat_holes within the array
    // even after a damaged count.
    if (h && h->rat_holes_used > RAT_HOLES)
        h->rat_holes_used = RAT_HOLES;
    return h;
}

bool visible_direction(int d) { return d == DIR_NORTH || d == DIR_WEST; }

void set_litter_kind(int cell, int kind)
{
    // Only the litter bits of the tile are replaced; the other bits stay.
    if (MapCell* c = map_cell(cell))
        c->tile_bits = static_cast<uint8_t>((c->tile_bits & ~TILE_LITTER_MASK) | kind);
}

// The edge a hole of direction d at the cell would stand in: 0 north and 3
// west are the cell's own, 1 east and 2 south those of the next cell. An
// edge beyond the map counts as open.
uint8_t hole_edge(int column, int row, int d)
{
    // Example: east at (10, 5) reads the west edge of (11, 5); south at (10, 5) reads the north
    // edge of (10, 6).
    const int x = d == DIR_EAST ? column + 1 : column;
    const int y = d == DIR_SOUTH ? row + 1 : row;
    const MapCell* c = map_cell_at(x, y);
    if (!c)
        return 0;
    return (d == DIR_NORTH || d == DIR_SOUTH) ? c->north_edge : c->west_edge;
}

bool open_or_marked(uint8_t code) { return code == 0 || (code >= EDGE_MARK_NORTH && code <= EDGE_MARK_WEST_TWICE); }

bool owned_by(int column, int row, int player)
{
    const MapCell* c = map_cell_at(column, row);
    // Owned means exactly this player's bit and no other.
    return c && c->owner_bits == (1u << player);
}

// The hole on the cell, searched from the last entry down; -1 none.
int hole_on_cell(const Rodadezi& h, int cell)
{
    for (int i = h.rat_holes_used - 1; i >= 0; --i)
        if (h.rat_holes[i].cell == cell)
            return i;
    return -1;
}

void center_on_tile(Thing& t)
{
    // The high byte (the tile) is kept and the low byte set to 128, the middle of a 256-unit tile.
    t.x = static_cast<uint16_t>((t.x & 0xFF00) | 128);
    t.y = static_cast<uint16_t>((t.y & 0xFF00) | 128);
}

// The frame after the thing's current one; true when it ends the animation
// (a frame past the table counts as the end).
bool step_to_last_frame(Thing& t)
{
    step_frame(t);
    const AnimFrame* f = anim_frame(t.frame);
    return !f || (f->flags & ANIM_FRAME_LAST);
}

} // namespace

void add_rat_hole(int player)
{
    Rodadezi* h = holes_of(player);
    if (!h || h->rat_holes_used >= RAT_HOLES)
        return;
    // One random direction serves both the walk and the hole.
    const int d = static_cast<int>(game_random() & 3);
    int column = cell_column(h->last_litter_cell);
    int row = cell_row(h->last_litter_cell);
    // The walk goes from the last littered cell in direction d while the edge ahead is open or
    // marked; the hole goes on the first cell with a closed edge. Leaving the player's land or
    // passing MAP_SIZE steps gives up with no hole.
    for (int steps = 0;; ++steps) {
        if (steps > MAP_SIZE || !owned_by(column, row, player))
            return; // left the owned area first
        if (!open_or_marked(hole_edge(column, row, d)))
            break;
        column += DIRECTION_DX[d];
        row += DIRECTION_DY[d];
    }
    const int cell = cell_index(column, row);
    // No hole inside a room or on a cell that already has one.
    if (room_at_tile(cell) || hole_on_cell(*h, cell) >= 0)
        return;
    // A drawn hole takes the cell's litter bits: any litter there is removed first, then the hole
    // kind is written.
    if (visible_direction(d)) {
        remove_litter(cell, player);
        set_litter_kind(cell, d == DIR_NORTH ? LITTER_HOLE_NORTH : LITTER_HOLE_WEST);
    }
    // Appended after the used holes; the full check at the top keeps this inside the array.
    RatHole& hole = h->rat_holes[h->rat_holes_used];
    hole.cell = static_cast<uint16_t>(cell);
    hole.direction = static_cast<uint8_t>(d);
    h->rat_holes_used = static_cast<uint8_t>(h->rat_holes_used + 1);
}

void remove_random_rat_hole(int player)
{
    const Rodadezi* h = holes_of(player);
    if (h && h->rat_holes_used > 0)
        remove_rat_hole(player, static_cast<int>(game_random() % h->rat_holes_used));
}

void remove_rat_hole(int player, int index)
{
    Rodadezi* h = holes_of(player);
    if (!h || index < 0 || index >= h->rat_holes_used)
        return;
    RatHole& hole = h->rat_holes[index];
    if (visible_direction(hole.direction))
        set_litter_kind(hole.cell, 0);
    const int last = h->rat_holes_used - 1;
    // The last hole fills the gap and its old slot is zeroed, so the order of holes is not kept.
    hole = h->rat_holes[last];
    h->rat_holes[last] = RatHole{};
    h->rat_holes_used = static_cast<uint8_t>(last);
}

void remove_rat_holes_at(int player, int cell)
{
    const Rodadezi* h = holes_of(player);
    if (!h)
        return;
    // Only the first hole found on the cell is removed.
    for (int i = 0; i < h->rat_holes_used; ++i)
        if (h->rat_holes[i].cell == cell) {
            remove_rat_hole(player, i);
            return;
        }
}

void clear_rat_holes_in_area(int player, int x, int y, int width, int height)
{
    const Rodadezi* h = holes_of(player);
    if (!h)
        return;
    const auto inside = [&](int cell) {
        const int column = cell_column(cell);
        const int row = cell_row(cell);
        return column >= x && column < x + width && row >= y && row < y + height;
    };
    // Going downwards, the hole moved into slot i comes from a higher index already checked; the i
    // < used test stops at a slot emptied by removal.
    for (int i = h->rat_holes_used - 1; i >= 0; --i)
        if (i < h->rat_holes_used && inside(h->rat_holes[i].cell))
            remove_rat_hole(player, i);
    // Any litter still left in the area is then removed as well.
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            if (const MapCell* c = map_cell_at(column, row); c && (c->tile_bits & TILE_LITTER_MASK))
                remove_litter(cell_index(column, row), player);
}

void daily_rat_chance()
{
    const auto chance = [](int player) {
        const Rodadezi* h = holes_of(player);
        if (!h)
            return;
        // Per player and call: a new hole with litter_level chances in 100 (litter 30 gives 30 in
        // 100), removal of one hole with 10 in 4000, and a rat with 10 in 100.
        if (static_cast<int>(game_random() % 100) < h->litter_level)
            add_rat_hole(player);
        if (game_random() % 4000 < 10)
            remove_random_rat_hole(player);
        if (game_random() % 100 < 10)
            spawn_rat(player);
    };
    // A single-player game handles only player 0; a network game goes through active slots from
    // the highest down, which fixes the order of the random draws.
    if (!is_network_game()) {
        chance(0);
        return;
    }
    for (int p = MAX_PLAYERS - 1; p >= 0; --p)
        if (slot_active(p))
            chance(p);
}

uint16_t spawn_rat(int player)
{
    const Rodadezi* h = holes_of(player);
    // Two holes are needed so that source and destination can differ.
    if (!h || h->rat_holes_used < 2)
        return 0;
    const uint16_t rat = allocate_thing(RESERVE_PATIENT);
    Thing* t = thing_record(rat);
    if (!t)
        return 0;
    t->kind = THING_RAT;
    t->owner = static_cast<uint8_t>(player);
    RatLevelState& level = rat_level_state();
    // A pending mark from the rat level goes to this rat only and is then cleared.
    if (level.mark_next_rat) {
        t->rat.layers[0] = level.mark_next_rat;
        level.mark_next_rat = 0;
    }
    const int holes = h->rat_holes_used;
    const int from = static_cast<int>(game_random() % static_cast<uint32_t>(holes));
    const RatHole source = h->rat_holes[from];
    int to = static_cast<int>(game_random() % static_cast<uint32_t>(holes));
    // A clash with the source moves on to the next hole, wrapping: with 3 holes and both at 2, the
    // destination is 0.
    if (to == from)
        to = (to + 1) % holes;
    const int dest = h->rat_holes[to].cell;
    if (!cell_on_map(source.cell) || !cell_on_map(dest)) { // holes from a damaged save
        delete_thing(rat);
        return 0;
    }
    // The rat starts in the middle of the source tile, at 256 units a tile.
    t->x = static_cast<uint16_t>(cell_column(source.cell) * 256 + 128);
    t->y = static_cast<uint16_t>(cell_row(source.cell) * 256 + 128);
    t->speed = RAT_STEP_LENGTH;
    t->dest_x = static_cast<uint8_t>(cell_column(dest));
    t->dest_y = static_cast<uint8_t>(cell_row(dest));
    link_thing_to_tile(rat, t->x, t->y);
    if (visible_direction(source.direction)) {
        t->state = RAT_LEAVING_HOLE;
        show_start_row(rat, source.direction == DIR_NORTH ? ANIM_RAT_OUT_NORTH : ANIM_RAT_OUT_WEST);
        t->draw_variant = static_cast<uint8_t>(RAT_IN_HOLE_LAYER);
    } else {
        t->state = RAT_RUNNING;
        rat_next_run(rat);
    }
    return rat;
}

void rat_next_run(uint16_t rat)
{
    Thing* t = thing_record(rat);
    if (!t || t->kind != THING_RAT)
        return;
    restart_route(rat);
    const int column = t->x >> 8;
    const int row = t->y >> 8;
    RouteRecord& route = t->rat.route;
    // Arrived, or no route left: at a drawn hole the rat plays its way in, and anywhere else it is
    // deleted.
    if ((column == t->dest_x && row == t->dest_y) || route.count == 0) {
        const Rodadezi* h = holes_of(t->owner);
        const int i = h ? hole_on_cell(*h, cell_index(column, row)) : -1;
        if (i < 0 || !visible_direction(h->rat_holes[i].direction)) {
            delete_thing(rat);
            return;
        }
        show_start_row(rat, h->rat_holes[i].direction == DIR_NORTH ? ANIM_RAT_INTO_NORTH : ANIM_RAT_INTO_WEST);
        t->state = RAT_ENTERING_HOLE;
        center_on_tile(*t);
        move_thing(rat, t->x, t->y);
        t->draw_variant = static_cast<uint8_t>(RAT_IN_HOLE_LAYER);
        return;
    }
    // A first waypoint on the rat's own tile is dropped by moving the second one forward; with no
    // second one, or one also on this tile, the rat is deleted.
    if (route.waypoints[0][0] == column && route.waypoints[0][1] == row) {
        if (route.count < 2 || (route.waypoints[1][0] == column && route.waypoints[1][1] == row)) {
            delete_thing(rat);
            return;
        }
        route.waypoints[0][0] = route.waypoints[1][0];
        route.waypoints[0][1] = route.waypoints[1][1];
        route.count = 1;
    }
    const int dx = route.waypoints[0][0] - column;
    const int dy = route.waypoints[0][1] - row;
    // Distance in position units: dx 3 and dy 4 tiles give the square root of 768² + 1024², which
    // is 1280.
    const uint32_t distance = GaSqrt(static_cast<uint32_t>(dx * 256 * dx * 256 + dy * 256 * dy * 256));
    const int speed = t->speed ? t->speed : RAT_STEP_LENGTH;
    // At least one step. Step values are in 1/65536 tile, so after `steps` steps the rat has
    // covered dx and dy, apart from the rounding.
    const int steps = std::max(1, static_cast<int>(distance) / speed);
    t->rat.steps_left = steps;
    t->rat.step_x = dx * 65536 / steps;
    t->rat.step_y = dy * 65536 / steps;
    // The arc tangent is taken as 2048 a turn; adding 128 rounds it to the nearest of eight
    // 256-wide sectors, each one run row.
    const int heading = static_cast<int>(((GaArcTan(dx, dy) + 128) % 2048) / 256);
    show_start_row(rat, static_cast<uint32_t>(ANIM_RAT_RUN + heading));
}

void rat_run_state(uint16_t rat)
{
    Thing* t = thing_record(rat);
    if (!t)
        return;
    // The step values carry 8 fraction bits below a position unit; the shift drops them on each
    // step.
    move_thing(rat, static_cast<uint16_t>(t->x + (t->rat.step_x >> 8)),
               static_cast<uint16_t>(t->y + (t->rat.step_y >> 8)));
    t->rat.steps_left -= 1;
    if (t->rat.steps_left <= 0)
        rat_next_run(rat);
    else
        step_frame(*t);
}

void rat_leave_hole_state(uint16_t rat)
{
    Thing* t = thing_record(rat);
    // The rat waits for the last frame of its leaving animation, then runs without the in-hole
    // layer.
    if (!t || !step_to_last_frame(*t))
        return;
    t->draw_variant = 0;
    t->state = RAT_RUNNING;
    rat_next_run(rat);
}

void rat_vanish_state(uint16_t rat)
{
    Thing* t = thing_record(rat);
    // The rat is deleted once its animation has ended.
    if (t && step_to_last_frame(*t))
        delete_thing(rat);
}
