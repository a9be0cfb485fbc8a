#include "game/world/cell_markers.h"

#include <array>

#include "game/world/map.h"
#include "game/world/things.h"

namespace {

struct MarkerTable {
    std::array<CellMarker, CELL_MARKER_ROWS> rows{};
};

constexpr void set_row(MarkerTable& t, int n, uint16_t anim, uint16_t value, uint8_t step, uint8_t edges,
                       uint8_t which_edge, uint8_t object_kind)
{
    t.rows[static_cast<size_t>(n)] = CellMarker{anim, value, step, edges, which_edge, object_kind};
}

// Rows 0 and 19..22 are empty; every row not written here is a picture
// with no animation and row 106 ends the table.
constexpr MarkerTable make_marker_table()
{
    MarkerTable t;
    set_row(t, 1, 60, 80, 0, 1, 0, 0);
    set_row(t, 2, 61, 80, 0, 2, 0, 0);
    set_row(t, 3, 62, 80, 0, 3, 0, 0);
    set_row(t, 4, 63, 3, 1, 0, 1, 3);
    set_row(t, 5, 64, 3, 2, 0, 1, 3);
    set_row(t, 6, 63, 3, 3, 0, 1, 3);
    set_row(t, 7, 64, 3, 4, 0, 1, 3);
    set_row(t, 8, 65, 126, 5, 1, 1, 0);
    set_row(t, 9, 66, 126, 5, 2, 1, 0);
    set_row(t, 10, 67, 3, 5, 3, 1, 3);
    set_row(t, 11, 68, 3, 5, 3, 1, 3);
    set_row(t, 12, 69, 126, 5, 3, 1, 0);
    set_row(t, 13, 70, 126, 5, 3, 1, 0);
    set_row(t, 14, 273, 153, 10, 1, 0, 0);
    set_row(t, 15, 271, 152, 10, 2, 1, 0);
    set_row(t, 16, 272, 151, 10, 4, 0, 0);
    set_row(t, 17, 270, 154, 10, 5, 1, 0);
    set_row(t, 18, 274, 155, 10, 3, 0, 0);
    set_row(t, 23, 65, 126, 5, 1, 1, 0);
    set_row(t, 24, 66, 126, 5, 2, 1, 0);
    set_row(t, 25, 67, 3, 15, 3, 1, 3);
    set_row(t, 26, 68, 3, 15, 3, 1, 3);
    set_row(t, 27, 69, 126, 15, 3, 1, 0);
    set_row(t, 28, 70, 126, 15, 3, 1, 0);
    set_row(t, 29, 275, 157, 10, 6, 0, 0);
    set_row(t, 30, 277, 9999, 10, 7, 0, 0);
    set_row(t, 31, 276, 158, 10, 8, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const auto step = static_cast<uint8_t>(1 + i);
        const uint16_t anim = (i & 1) ? 64 : 63;
        set_row(t, 32 + i, 0, 11, static_cast<uint8_t>(15 + i), 0, 1, 11);
        set_row(t, 36 + i, anim, 53, step, 0, 1, 53);
        set_row(t, 63 + i, anim, 52, step, 0, 1, 52);
    }
    set_row(t, 67, 63, 199, 21, 1, 0, 52);
    set_row(t, 68, 64, 101, 22, 2, 0, 52);
    set_row(t, 69, 63, 63, 23, 0, 0, 52);
    set_row(t, 70, 64, 64, 24, 0, 0, 52);
    set_row(t, 71, 63, 65, 25, 0, 0, 52);
    set_row(t, 72, 64, 66, 26, 0, 0, 52);

    // Pictures.
    constexpr uint16_t PICTURES_40[] = {89,  90,  975, 976, 135, 136, 137, 138, 139, 140, 141, 142,
                                        222, 223, 224, 225, 226, 227, 228, 380, 381, 375, 376};
    constexpr uint16_t PICTURES_73[] = {1650, 1651, 1652, 1653, 1654, 1655, 1656, 1657, 1658, 1659, 1681,
                                        1682, 1686, 1687, 2558, 2559, 1690, 1691, 1692, 1693, 1694, 1695,
                                        1696, 1697, 1698, 1699, 1700, 1701, 1705, 1704, 1707, 1706, 1708};
    static_assert(sizeof PICTURES_40 / sizeof PICTURES_40[0] == 23);
    static_assert(sizeof PICTURES_73 / sizeof PICTURES_73[0] == 33);
    for (int i = 0; i < 23; ++i)
        set_row(t, 40 + i, PICTURES_40[i], 0, STEP_PICTURE, 0, 0, 0);
    for (int i = 0; i < 33; ++i)
        set_row(t, 73 + i, PICTURES_73[i], 0, STEP_PICTURE, 0, 0, 0);
    for (int n : {42, 43, 52, 53})
        t.rows[static_cast<size_t>(n)].edges = 1;
    set_row(t, 106, 0, 0, STEP_TABLE_END, 0, 0, 0);
    return t;
}

constexpr MarkerTable MARKERS = make_marker_table();

// The last thing of the cell's list, or 0 when the list holds none; a list
// is walked at most once round the thing table.
int last_thing_of_cell(const MapCell& c)
{
    int index = c.first_thing;
    int last = 0;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        last = index;
        index = t->next_in_cell;
    }
    return last;
}

// The cell keeps its marker in the last thing's next_in_cell, or in its
// head when the list holds no thing.
int16_t marker_slot(const MapCell& c)
{
    if (const Thing* last = thing_record(last_thing_of_cell(c)))
        return last->next_in_cell;
    return c.first_thing;
}

void set_marker_slot(MapCell& c, int16_t value)
{
    if (Thing* last = thing_record(last_thing_of_cell(c)))
        last->next_in_cell = value;
    else
        c.first_thing = value;
}

} // namespace

const CellMarker* cell_marker_row(int n)
{
    if (n < 0 || n >= CELL_MARKER_ROWS)
        return nullptr;
    return &MARKERS.rows[static_cast<size_t>(n)];
}

void set_cell_marker(int cell, int n, int only_if_empty)
{
    MapCell* c = map_cell(cell);
    const CellMarker* row = cell_marker_row(n);
    if (!c || !row)
        return;
    if (only_if_empty && marker_slot(*c) < 0)
        return;
    set_marker_slot(*c, static_cast<int16_t>(-n));
    if (n >= LAST_WALL_MARKER)
        c->flags |= row->edges;
}

int get_cell_marker(int cell)
{
    const MapCell* c = map_cell(cell);
    if (!c)
        return 0;
    const int16_t value = marker_slot(*c);
    return value < 0 ? -value : 0;
}

int wall_marker(int cell)
{
    const int n = get_cell_marker(cell);
    return n >= 1 && n <= LAST_WALL_MARKER ? n : 0;
}

void clear_cell_markers(int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (on_map(x, y))
                set_cell_marker(cell_index(x, y), 0, 0);
}

void mark_edge(int cell, int side)
{
    MapCell* c = map_cell(cell);
    if (!c || (side != EDGE_NORTH && side != EDGE_WEST))
        return;
    const uint8_t edge = cell_edge(*c, side == EDGE_WEST);
    if (edge == 0)
        set_cell_edge(*c, side == EDGE_WEST, static_cast<uint8_t>(EDGE_MARK_NORTH + side));
    else if (edge == EDGE_MARK_NORTH + side)
        set_cell_edge(*c, side == EDGE_WEST, static_cast<uint8_t>(EDGE_MARK_NORTH_TWICE + side));
}

void unmark_edge(int cell, int side)
{
    MapCell* c = map_cell(cell);
    if (!c || (side != EDGE_NORTH && side != EDGE_WEST))
        return;
    const uint8_t edge = cell_edge(*c, side == EDGE_WEST);
    if (edge == EDGE_MARK_NORTH + side)
        set_cell_edge(*c, side == EDGE_WEST, 0);
    else if (edge == EDGE_MARK_NORTH_TWICE + side)
        set_cell_edge(*c, side == EDGE_WEST, static_cast<uint8_t>(EDGE_MARK_NORTH + side));
}
