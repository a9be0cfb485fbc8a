#include "game/world/wall_styles.h"

#include <initializer_list>

#include "game/core/map_changes.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/rooms.h"

namespace {

constexpr int FIRST_STYLE = 3;
constexpr int LAST_STYLE = 6;

// The four kinds of wall code, by the code's first value in the unstyled
// north-edge family: plain walls, walls with windows, window pieces and
// the third kind. Each lists the north-edge range it takes and the base of
// the styled codes on a room's own walls and on its far walls.
struct WallFamily {
    int low, high; // north-edge codes taken (a west edge adds `west_shift`)
    int own_base;
    int far_base;
    bool north_even; // the north-edge codes of the family are the even ones
};
constexpr WallFamily FAMILIES[] = {
    {80, 94, 80, 88, true},
    {96, 110, 96, 104, true},
    {126, 138, 126, 126, true},
    {195, 209, 195, 203, false},
};

MapCell* edge_cell(int x, int y) { return map_cell_at(x, y); }

// Replaces the code of an edge when it is `from`.
bool swap_edge(int x, int y, int west, uint8_t from, uint8_t to)
{
    MapCell* c = edge_cell(x, y);
    if (!c || cell_edge(*c, west) != from)
        return false;
    note_map_change(cell_index(x, y));
    set_cell_edge(*c, west, to);
    return true;
}

uint8_t edge_code(int x, int y, int west)
{
    const MapCell* c = edge_cell(x, y);
    return c ? cell_edge(*c, west) : 0;
}

void restyle_edge(int x, int y, int west, int own, int style)
{
    if (MapCell* c = edge_cell(x, y)) {
        note_map_change(cell_index(x, y));
        set_cell_edge(*c, west, styled_wall_code(cell_edge(*c, west), west, own, style));
    }
}

struct RoomRect {
    int x1, y1, w, h;
};

RoomRect rect_of(const Room& r)
{
    return RoomRect{cell_column(r.top_left_cell), cell_row(r.top_left_cell), r.width, r.height};
}

// The room kind's style as 0..3, or -1 for a kind that keeps its walls.
int room_style(const Room& r)
{
    const RoomType* type = room_type(r.kind);
    if (!type || type->wall_style < FIRST_STYLE || type->wall_style > LAST_STYLE)
        return -1;
    return type->wall_style - FIRST_STYLE;
}

bool is_wall(uint8_t code) { return code != 0 && (code < 142 || code > 145); }

} // namespace

uint8_t styled_wall_code(uint8_t code, int west, int own, int style)
{
    const int shift = west ? 1 : 0;
    for (const WallFamily& f : FAMILIES) {
        // The west-edge codes of a family sit one above its north-edge
        // codes; the families alternate even and odd.
        const int low = f.low + shift;
        const int high = f.high + shift;
        const bool even = f.north_even != static_cast<bool>(west);
        if (code >= low && code <= high && (code % 2 == 0) == even)
            return static_cast<uint8_t>((own ? f.own_base : f.far_base) + shift + 2 * style);
    }
    return code;
}

void join_corner_west(int x, int y)
{
    if (swap_edge(x, y, 1, 125, 121))
        swap_edge(x, y - 1, 1, 123, 121);
}

void join_corner_north(int x, int y)
{
    if (swap_edge(x, y, 0, 124, 120))
        swap_edge(x - 1, y, 0, 122, 120);
}

namespace {

// Rules S (north edges along a row, step (1, 0)) and E (west edges along a
// column, step (0, 1)): the wall end before the corner and the pieces
// after it are joined. `base` is 112 on north edges, 113 on west edges.
void join_run(int x, int y, int dx, int dy, int west)
{
    const int joined = 112 + west;
    const int start = 114 + west, middle = 116 + west, end = 118 + west;
    const uint8_t before = edge_code(x - dx, y - dy, west);
    bool ended = false;
    if (before == start) {
        swap_edge(x - dx, y - dy, west, static_cast<uint8_t>(start), static_cast<uint8_t>(joined));
        if (swap_edge(x, y, west, static_cast<uint8_t>(middle), static_cast<uint8_t>(joined))) {
            swap_edge(x + dx, y + dy, west, static_cast<uint8_t>(end), static_cast<uint8_t>(joined));
            ended = true;
        }
    } else if (before == middle) {
        swap_edge(x - dx, y - dy, west, static_cast<uint8_t>(middle), static_cast<uint8_t>(joined));
        swap_edge(x - 2 * dx, y - 2 * dy, west, static_cast<uint8_t>(start), static_cast<uint8_t>(joined));
    } else {
        return;
    }
    if (!ended)
        swap_edge(x, y, west, static_cast<uint8_t>(end), static_cast<uint8_t>(joined));
}

} // namespace

void join_corner_south(int x, int y) { join_run(x, y, 1, 0, 0); }

void join_corner_east(int x, int y) { join_run(x, y, 0, 1, 1); }

void recompute_wall_neighbour_bits()
{
    MapCell* cells = map_cells();
    if (!cells)
        return;
    for (int y = 1; y < MAP_SIZE - 1; ++y)
        for (int x = 1; x < MAP_SIZE - 1; ++x) {
            const int i = cell_index(x, y);
            cells[i].flags &= static_cast<uint8_t>(~CELL_WALL_NEIGHBOUR);
            if (is_wall(cells[i].north_edge))
                for (int offset : {-MAP_SIZE - 1, -MAP_SIZE, -MAP_SIZE + 1})
                    cells[i + offset].flags |= CELL_WALL_NEIGHBOUR;
            if (is_wall(cells[i].west_edge))
                for (int offset : {-MAP_SIZE - 1, -1, MAP_SIZE - 1})
                    cells[i + offset].flags |= CELL_WALL_NEIGHBOUR;
        }
}

void update_room_wall_sprites()
{
    // The far walls first: the south walls are the north edges of the row
    // below the room, the east walls the west edges of the column beyond.
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        const int style = r ? room_style(*r) : -1;
        if (style < 0)
            continue;
        const RoomRect q = rect_of(*r);
        for (int x = q.x1; x < q.x1 + q.w; ++x)
            restyle_edge(x, q.y1 + q.h, 0, 0, style);
        for (int y = q.y1; y < q.y1 + q.h; ++y)
            restyle_edge(q.x1 + q.w, y, 1, 0, style);
    }
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r || r->top_left_cell == 0)
            continue;
        const RoomRect q = rect_of(*r);
        if (const int style = room_style(*r); style >= 0) {
            for (int x = q.x1; x < q.x1 + q.w; ++x)
                restyle_edge(x, q.y1, 0, 1, style);
            for (int y = q.y1; y < q.y1 + q.h; ++y)
                restyle_edge(q.x1, y, 1, 1, style);
        }
        join_corner_west(q.x1, q.y1);
        join_corner_north(q.x1, q.y1);
        join_corner_north(q.x1 + q.w, q.y1);
        join_corner_east(q.x1 + q.w, q.y1);
        join_corner_west(q.x1, q.y1 + q.h);
        join_corner_south(q.x1, q.y1 + q.h);
        join_corner_south(q.x1 + q.w, q.y1 + q.h);
        join_corner_east(q.x1 + q.w, q.y1 + q.h);
    }
    recompute_wall_neighbour_bits();
    interface_hooks().redraw_world_views();
}
