/*
 * Holds one static table of footprint bounds per object kind and orientation.
 * compute_footprint_extents fills it from object_footprint_offsets through footprint_extent_of,
 * and footprint_extents_reset value-initialises it again.
 */
#include "game/world/footprint_extents.h"

#include <algorithm>

#include "game/world/map.h"
#include "game/world/object_types.h"

FootprintExtents& footprint_extents()
{
    static FootprintExtents state;
    return state;
}

void footprint_extents_reset() { footprint_extents() = FootprintExtents{}; }

FootprintExtent footprint_extent_of(const int16_t* offsets, int count)
{
    // The starting values lose to any offset, so one offset of (2, -1) gives both min and max as
    // (2, -1).
    FootprintExtent e{EXTENT_NONE_LOW, EXTENT_NONE_LOW, EXTENT_NONE_HIGH, EXTENT_NONE_HIGH};
    for (int i = 0; i < count; ++i) {
        int8_t dx = 0, dy = 0;
        split_cell_offset(offsets[i], dx, dy);
        e.min_x = std::min(e.min_x, dx);
        e.min_y = std::min(e.min_y, dy);
        e.max_x = std::max(e.max_x, dx);
        e.max_y = std::max(e.max_y, dy);
    }
    return e;
}

void compute_footprint_extents()
{
    for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
        for (int o = 0; o < FOOTPRINT_ORIENTATIONS; ++o) {
            int16_t offsets[FOOTPRINT_MAX_CELLS];
            // The clamp keeps a negative or oversized count from reading past offsets.
            const int n = std::clamp(object_footprint_offsets(kind, o, offsets), 0, FOOTPRINT_MAX_CELLS);
            footprint_extents().rows[kind][o] = footprint_extent_of(offsets, n);
        }
    }
}
