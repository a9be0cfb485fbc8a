/*
 * Works out three things for the object the local player is placing: the cell that keeps its
 * footprint inside the placement room, the wall and orientation of a wall-mounted object, and the
 * cells it would cover. Footprint extents come from the kind's offsets and the rectangle from the
 * placement state's room; both feed pull_inside and the clamp arithmetic. The highlight is a
 * bounding rectangle in the placement state, widened by highlight_cell and walked by
 * clear_area_highlight, which resets it for the next frame.
 */
#include "game/world/placement_area.h"

#include <algorithm>
#include <iterator>

#include "game/world/furnishing.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"

namespace {


// The sides of a room's walls, in the order the wall-placement table
// gives their orientations.
enum WallSide { WALL_TOP = 0, WALL_RIGHT = 1, WALL_BOTTOM = 2, WALL_LEFT = 3 };

// Per placement_mode: the number of walls used (2: top and left only) and
// the orientation an object takes on each side.
struct WallPlacement {
    uint8_t sides;
    uint8_t orientation[4];
};
// Modes 0 and 2 use only the top and left walls, with their orientations swapped. TABLE_NONE fills
// the sides those modes never choose.
constexpr WallPlacement WALL_PLACEMENT[] = {
    {2, {0, TABLE_NONE, TABLE_NONE, 1}},
    {4, {0, 1, 2, 3}},
    {2, {1, TABLE_NONE, TABLE_NONE, 0}},
};

struct Extent {
    int min_x, min_y, max_x, max_y;
};

// The smallest and largest column and row offsets of the kind's footprint
// cells in the orientation; a kind covering none keeps 100 and -100.
Extent kind_extent(int kind, int orientation)
{
    Extent e{100, 100, -100, -100};
    int16_t offsets[FOOTPRINT_MAX_CELLS];
    const int n = object_footprint_offsets(kind, orientation, offsets);
    for (int i = 0; i < n; ++i) {
        int8_t dx = 0, dy = 0;
        split_cell_offset(offsets[i], dx, dy);
        e.min_x = std::min<int>(e.min_x, dx);
        e.min_y = std::min<int>(e.min_y, dy);
        e.max_x = std::max<int>(e.max_x, dx);
        e.max_y = std::max<int>(e.max_y, dy);
    }
    return e;
}

// The placement room's rectangle; false when it has none.
bool placement_rect(int& rx, int& ry, int& w, int& h)
{
    const uint16_t room = placement_state().place_room;
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    if (!r || r->width == 0 || r->height == 0)
        return false;
    rx = cell_column(r->top_left_cell);
    ry = cell_row(r->top_left_cell);
    w = r->width;
    h = r->height;
    return true;
}

// A column (or row) v pulled so that v + low >= start and v + high < start + length.
int pull_inside(int v, int low, int high, int start, int length)
{
    // The high side is tested last, so it wins when the span is longer than length. Example: v 10,
    // low -1, high 2, start 5, length 4 gives 12 >= 9, so v becomes 5 + 4 - 2 - 1 = 6, covering
    // columns 5 to 8.
    if (v + low < start)
        v = start - low;
    if (v + high >= start + length)
        v = start + length - high - 1;
    return v;
}

constexpr uint8_t OBJECT_BITS = CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER;

void highlight_cell(int cell)
{
    MapCell* c = map_cell(cell);
    if (!c)
        return;
    // The rectangle grows to take in every highlighted cell, so that clear_area_highlight can find
    // them again.
    uint8_t* r = placement_state().highlight_rect;
    const int x = cell_column(cell);
    const int y = cell_row(cell);
    r[0] = static_cast<uint8_t>(std::min<int>(r[0], x));
    r[1] = static_cast<uint8_t>(std::min<int>(r[1], y));
    r[2] = static_cast<uint8_t>(std::max<int>(r[2], x));
    r[3] = static_cast<uint8_t>(std::max<int>(r[3], y));
    c->flags |= (c->flags & OBJECT_BITS) ? CELL_HIGHLIGHT_TAKEN : CELL_HIGHLIGHT_FREE;
}

} // namespace

uint16_t clamp_object_to_room(uint16_t cell, int offset, int kind, int orientation)
{
    int rx, ry, w, h;
    if (!cell_on_map(cell) || !placement_rect(rx, ry, w, h))
        return cell;
    // The extent is measured from the grabbed cell (cell plus offset), but the shift is applied to
    // the cell itself. Example: room columns 10 to 14, cell column 13, offset dx 1, max_x 1 gives
    // 15, which reaches rx + w, so x moves by 1 to 12.
    const Extent e = kind_extent(kind, orientation);
    int8_t dx = 0, dy = 0;
    split_cell_offset(offset, dx, dy);
    const int tx = cell_column(cell) + dx;
    const int ty = cell_row(cell) + dy;
    int x = cell_column(cell);
    int y = cell_row(cell);
    if (tx + e.max_x >= rx + w)
        x -= tx + e.max_x - (rx + w) + 1;
    if (tx + e.min_x < rx)
        x += rx - (tx + e.min_x);
    if (ty + e.max_y >= ry + h)
        y -= ty + e.max_y - (ry + h) + 1;
    if (ty + e.min_y < ry)
        y += ry - (ty + e.min_y);
    return on_map(x, y) ? static_cast<uint16_t>(cell_index(x, y)) : cell;
}

uint16_t choose_wall_side(uint16_t cell, int kind)
{
    PlacementState& s = placement_state();
    int rx, ry, w, h;
    if (!cell_on_map(cell) || s.place_wall_mode >= std::size(WALL_PLACEMENT) || !placement_rect(rx, ry, w, h))
        return cell;
    const WallPlacement& table = WALL_PLACEMENT[s.place_wall_mode];
    const int px = cell_column(cell);
    const int py = cell_row(cell);
    const int dx = px - rx;
    const int dy = py - ry;
    // Integer arithmetic splits the room along both diagonals. In a 10 by 10 room, dx 8 and dy 3
    // is above (3 < 8) but not above_other (3 < 2 fails), so the object goes on the right wall.
    const bool above = dy < dx * h / w;         // the diagonal from top-left to bottom-right
    const bool above_other = dy < h - h * dx / w; // the other diagonal
    WallSide side;
    if (table.sides == 2)
        side = above ? WALL_TOP : WALL_LEFT;
    else
        side = above && above_other ? WALL_TOP : above_other ? WALL_LEFT : above ? WALL_RIGHT : WALL_BOTTOM;
    // The right and bottom walls start one cell past the room; pull_inside below brings the object
    // back inside.
    int x = side == WALL_LEFT ? rx : side == WALL_RIGHT ? rx + w : px;
    int y = side == WALL_TOP ? ry : side == WALL_BOTTOM ? ry + h : py;

    const int orientation = table.orientation[side];
    if (orientation != s.place_orientation)
        sound_hooks().play_world_sound(Sound::TURNED);
    // The new orientation is stored before its extent is read, so the pull uses the footprint the
    // object will have.
    s.place_orientation = static_cast<uint8_t>(orientation);

    const Extent e = kind_extent(kind, orientation);
    x = pull_inside(x, e.min_x, e.max_x, rx, w);
    y = pull_inside(y, e.min_y, e.max_y, ry, h);
    // The partner is pulled last, so where the object and its partner cannot both fit, the
    // partner's footprint decides. A partner orientation of OBJECT_ORIENTATIONS or more means
    // there is no partner for this orientation.
    if (const PartnerObject* partner = object_partner(kind)) {
        const PartnerPlace& place = partner->places[orientation];
        if (place.orientation < OBJECT_ORIENTATIONS) {
            int8_t pdx = 0, pdy = 0;
            split_cell_offset(place.offset, pdx, pdy);
            const Extent pe = kind_extent(partner->kind, place.orientation);
            x = pull_inside(x, pdx + pe.min_x, pdx + pe.max_x, rx, w);
            y = pull_inside(y, pdy + pe.min_y, pdy + pe.max_y, ry, h);
        }
    }
    return on_map(x, y) ? static_cast<uint16_t>(cell_index(x, y)) : cell;
}

void reset_area_highlight()
{
    uint8_t* r = placement_state().highlight_rect;
    // An inverted rectangle: the first highlighted cell sets all four bounds, and clearing an
    // empty highlight runs no loop.
    r[0] = 255;
    r[1] = 255;
    r[2] = 0;
    r[3] = 0;
}

void highlight_object_area(uint16_t cell, int kind, int orientation)
{
    const Footprint& f = object_footprint(kind, orientation);
    int16_t offsets[FOOTPRINT_MAX_CELLS];
    const int n = object_footprint_offsets(kind, orientation, offsets);
    for (int i = 0; i < n; ++i)
        highlight_cell(cell_at_offset(cell, offsets[i]));
    for (int i = 0; i < USE_CELLS; ++i)
        highlight_cell(cell_at_offset(cell, f.use_cells[i]));
}

void clear_area_highlight()
{
    const uint8_t* r = placement_state().highlight_rect;
    // The rectangle only ever holds map cells; held to the map all the same.
    const int x2 = std::min<int>(r[2], MAP_SIZE - 1);
    const int y2 = std::min<int>(r[3], MAP_SIZE - 1);
    for (int y = r[1]; y <= y2; ++y)
        for (int x = r[0]; x <= x2; ++x)
            if (MapCell* c = map_cell_at(x, y))
                c->flags &= static_cast<uint8_t>(~CELL_HIGHLIGHT_BITS);
    reset_area_highlight();
}
