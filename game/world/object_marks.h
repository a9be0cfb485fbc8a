// The marks an object leaves on the map: the footprint and use-cell bits of
// its cells' flags, and the use marks on the edges beside it, which people
// do not cross.
#pragma once
#include <cstdint>

#include "game/world/object_types.h"

// A footprint cell that is one of the object's use cells gets
// CELL_OBJECT_USE (people may stand on it), any other CELL_OBJECT_FOOTPRINT;
// every use and in-use cell gets CELL_OBJECT_OTHER; the kind's use
// positions get edge marks. With map updates, the rat holes and litter of
// the footprint cells' owners there are cleared. Cells off the map are
// passed over.
void mark_object_cells(uint16_t cell, const Footprint& footprint, int orientation, int kind, bool with_map_updates);
void unmark_object_cells(uint16_t cell, const Footprint& footprint, int orientation, int kind);

// The player whose owner bit a cell carries (bit 1: 1, bit 2: 2, bit 3: 3,
// otherwise 0).
int cell_owner(uint16_t cell);

// The marks of an object written for the length of a test, and the cells
// and edges they touch put back exactly as they were afterwards (also where
// another object's marks overlap them).
class TrialMarks {
public:
    TrialMarks(uint16_t cell, int kind, int orientation);
    ~TrialMarks();
    TrialMarks(const TrialMarks&) = delete;
    TrialMarks& operator=(const TrialMarks&) = delete;

private:
    struct Saved {
        int cell;
        uint8_t flags;
        uint8_t north_edge;
        uint8_t west_edge;
    };
    static constexpr int MAX_SAVED = FOOTPRINT_MAX_CELLS + USE_CELLS + USE_POSITIONS_MAX;
    Saved saved_[MAX_SAVED];
    int count_ = 0;
    void save(int cell);
};
