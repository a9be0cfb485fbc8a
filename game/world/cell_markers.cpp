/*
 * Stores a cell's marker as a negative number in the slot that ends its thing list: marker n sits
 * there as -n, and 0 or a positive index means no marker. The setters and getters all reach that
 * slot through marker_slot and set_marker_slot, which walk the list with last_thing_of_cell. The
 * edge functions keep a count of one or two marks on a cell's north or west edge and leave every
 * other edge code alone.
 */
#include "game/world/cell_markers.h"

#include "game/core/map_changes.h"
#include "game/world/map.h"
#include "game/world/things.h"

namespace {

// The last thing of the cell's list, or 0 when the list holds none; a list
// is walked at most once round the thing table.
int last_thing_of_cell(const MapCell& c)
{
    int index = c.first_thing;
    int last = 0;
    // The walk stops at the first index of 0 or below, which is where a stored marker or an empty
    // end sits.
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
    return &CELL_MARKERS.rows[static_cast<size_t>(n)];
}

void set_cell_marker(int cell, int n, int only_if_empty)
{
    MapCell* c = map_cell(cell);
    const CellMarker* row = cell_marker_row(n);
    if (!c || !row)
        return;
    // A negative slot already holds a marker, while a slot of 0 or a positive index counts as
    // empty.
    if (only_if_empty && marker_slot(*c) < 0)
        return;
    // Marker 3 is stored as -3, and n = 0 writes 0, which clears the marker.
    set_marker_slot(*c, static_cast<int16_t>(-n));
    // Markers from 75 up also OR the row's edges byte into the cell flags and report the change.
    // Lower markers change only the slot.
    if (n >= LAST_WALL_MARKER) {
        c->flags |= row->edges;
        note_map_change(cell);
    }
}

int get_cell_marker(int cell)
{
    const MapCell* c = map_cell(cell);
    if (!c)
        return 0;
    const int16_t value = marker_slot(*c);
    // A slot of -42 gives marker 42, and 0 or a positive thing index gives 0.
    return value < 0 ? -value : 0;
}

int wall_marker(int cell)
{
    const int n = get_cell_marker(cell);
    return n >= 1 && n <= LAST_WALL_MARKER ? n : 0;
}

void clear_cell_markers(int x1, int y1, int x2, int y2)
{
    // Row 0 exists and only_if_empty is off, so every on-map cell in the box ends with no marker.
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
    // The change is noted even when the edge holds another code and nothing is written.
    note_map_change(cell);
    const uint8_t edge = cell_edge(*c, side == EDGE_WEST);
    // For the west side, an empty edge becomes 143 and 143 becomes 145. 145 or any other code
    // stays.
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
    note_map_change(cell);
    const uint8_t edge = cell_edge(*c, side == EDGE_WEST);
    // For the west side, 145 drops to 143 and 143 drops to 0, while 0 or any other code stays.
    if (edge == EDGE_MARK_NORTH + side)
        set_cell_edge(*c, side == EDGE_WEST, 0);
    else if (edge == EDGE_MARK_NORTH_TWICE + side)
        set_cell_edge(*c, side == EDGE_WEST, static_cast<uint8_t>(EDGE_MARK_NORTH + side));
}
