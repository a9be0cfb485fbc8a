// A count of the writes to *MAP that may change where people can walk: an
// edge, the object bits of a cell, or the area written or taken whole.
// Routing keeps what it learned about the map between routes while the count
// (and the area) stay the same, so every such writer counts itself.
#pragma once
#include <cstdint>

inline uint32_t& map_change_count()
{
    static uint32_t count = 0;
    return count;
}
inline void note_map_change() { ++map_change_count(); }
