// The order in which the main view draws the tiles of one screen row. Tiles
// are drawn right to left, except those holding an object that covers
// several cells or a person using one (their cell's sort flag): a wide
// object must be drawn after the tiles its footprint reaches behind, and
// before what stands in front of it. Each such tile claims the slots its
// footprint covers in a small grid of the row's columns and the rows
// behind it; a tile whose footprint meets a slot claimed by another goes
// into that tile's chain just before it. The chains are drawn first, each
// from its start, then the other tiles from right to left.
#pragma once
#include <cstdint>

constexpr int ROW_POSITIONS = 64;       // tiles of a row the order keeps
constexpr int CLAIM_COLUMNS = 15;
constexpr int CLAIM_ROWS_BEHIND = 5;
constexpr uint8_t ROW_NONE = 0xFF;

struct RowOrder {
    uint8_t before[ROW_POSITIONS]; // the tile drawn just before, in its chain
    uint8_t after[ROW_POSITIONS];  // the tile drawn just after
    uint8_t next[ROW_POSITIONS];   // the next of the flagged list, or of the plain list
    uint8_t flagged_first, flagged_last;
    uint8_t plain_first;
    uint8_t claims[CLAIM_COLUMNS][CLAIM_ROWS_BEHIND]; // the position that claimed the slot
};

// An empty row.
void reset_row_order(RowOrder& order);
// Adds position j (left to right) whose tile is `cell`: a tile with the
// sort flag joins a chain or the flagged list, any other the front of the
// plain list.
void add_row_position(RowOrder& order, int j, int cell);
// The positions in drawing order; their number.
int row_drawing_order(const RowOrder& order, uint8_t out[ROW_POSITIONS]);
// The position j's tile must be drawn before, or -1; it claims its slots.
int row_dependency(RowOrder& order, int j, int cell);

// Sets or clears the cell's sort flag: set while a person on it uses the
// object that is its target, or an object on it covers two cells or more.
void update_tile_sort_flag(int cell);

// Recomputes bit 0x20 of the cell's flags from what stands on it (a person
// using the object that is its target, or an object covering two cells or
// more).
void update_cell_occupied_flag(uint16_t cell);
