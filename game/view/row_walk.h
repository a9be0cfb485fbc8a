// The walk over the visible tiles of a view in screen rows, back to front:
// each row holds the tiles of equal x + y, left to right, and the next row
// lies half a tile lower. Set up for a clip rectangle, it gives the first
// row's start tile and anchor, its number of tiles, how that number and
// the start move from row to row, and how many rows the floor pass and the
// wall and contents passes take (the latter reach further down, so tall
// pictures standing lower are drawn).
#pragma once
#include <cstdint>

struct RowWalk {
    int32_t tile_x, tile_y; // the row's start tile (may lie off the map)
    int32_t cell;           // tile_x + 128 tile_y
    int32_t left_x;         // the start tile's anchor on the screen
    int32_t bottom_y;
    int32_t count;          // tiles in the row
    int32_t count_change;   // -1, 0 or 1, applied as the start moves
    int32_t shift;          // +tw/2 or -tw/2: where the next row starts, alternating
    int32_t floor_rows;
    int32_t content_rows;
};

// One tile of a row: the tile, its cell and its anchor.
struct RowTile {
    int32_t x, y;
    int32_t cell;
    int32_t left_x, bottom_y;
    bool on_map;
};

RowWalk setup_row_walk(int view, int x1, int y1, int x2, int y2);
// Tile j of the walk's current row.
RowTile row_tile(const RowWalk& walk, int j);
// The walk's next row.
void next_row(RowWalk& walk);
