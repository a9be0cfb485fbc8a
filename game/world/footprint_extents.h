// The extents of every object kind's footprint in each orientation: the
// smallest and largest column and row offsets of the cells it covers, for
// the furnishing code's placement tests.
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"

constexpr int FOOTPRINT_ORIENTATIONS = 4;
// A kind that covers no cell in an orientation keeps these.
constexpr int8_t EXTENT_NONE_LOW = 100;
constexpr int8_t EXTENT_NONE_HIGH = -100;

struct FootprintExtent {
    int8_t min_x;
    int8_t min_y;
    int8_t max_x;
    int8_t max_y;
};

struct FootprintExtents {
    FootprintExtent rows[OBJECT_KIND_COUNT][FOOTPRINT_ORIENTATIONS];
};

FootprintExtents& footprint_extents();
void footprint_extents_reset();

// The extent of a list of cell offsets; an empty list keeps the none
// values (lowest 100, highest -100).
FootprintExtent footprint_extent_of(const int16_t* offsets, int count);
// Walks every kind's footprint in every orientation.
void compute_footprint_extents();
