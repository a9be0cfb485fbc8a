// A count of the writes to *MAP that may change where people can walk: an
// edge, the object bits of a cell, or the area written or taken whole.
// Routing keeps what it learned about the map between routes while the count
// (and the area) stay the same, so every such writer counts itself. A writer
// of single cells names each cell it writes, so that routing's table of open
// directions redoes only those cells and their neighbours; a writer of the
// whole map (or of more cells than the list holds) marks the map rewritten.
#pragma once
#include <cstdint>

struct MapChanges {
    static constexpr int LISTED = 64;
    uint32_t count = 0;
    // The cells written one by one since routing last caught up; `whole`
    // when the map must be read afresh.
    bool whole = true;
    uint8_t listed = 0;
    uint16_t cells[LISTED] = {};
};

inline MapChanges& map_changes()
{
    static MapChanges changes;
    return changes;
}
inline uint32_t& map_change_count() { return map_changes().count; }
// The map written whole (or in parts not named).
inline void note_map_change()
{
    MapChanges& c = map_changes();
    ++c.count;
    c.whole = true;
}
// One cell written (its edges or object bits); a cell off the map counts as
// the whole map.
inline void note_map_change(int cell)
{
    MapChanges& c = map_changes();
    ++c.count;
    if (c.whole)
        return;
    if (cell < 0 || cell > 0xFFFF || c.listed >= MapChanges::LISTED) {
        c.whole = true;
        return;
    }
    c.cells[c.listed++] = static_cast<uint16_t>(cell);
}
