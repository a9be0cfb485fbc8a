// The floor and wall passes of the view renderer: each tile's floor block,
// then the wall blocks of its two back edges, bottom-aligned at the tile's
// anchor, row by row from the back; the main view's floors and walls go to
// the background screen, a second view's straight to the work buffer
// between its rows of contents. Under the cut-away option the walls are
// drawn shortened, and a cell's display bits pick the cut floors beside
// them.
#pragma once
#include <cstdint>

#include "game/view/row_walk.h"
#include "game/view/world_view.h"
#include "game/world/cut_sprites.h"

struct GaSprite;
struct MapCell;

constexpr int OFF_MAP_FLOOR_BLOCK = 4;

// The cell's display bits (tile_bits) that ask for the cut floors.
constexpr uint8_t DISPLAY_FLOOR_ENDS = 0x10;
constexpr uint8_t DISPLAY_FLOOR_GOES_ON = 0x40;

// The renderer's table of each view: the sprite cut on the fly for a block
// that has no copy made in advance, kept while the next tiles ask for the
// same block.
struct ViewTileTable {
    CutSprite cut;
    uint8_t cut_buffer[CUT_BUFFER_SIZE];
};
ViewTileTable& view_tile_table();
void view_tile_table_reset();

// The drawing target and graphics window as they were, put back on leaving
// the scope.
struct DrawTargetKeeper {
    uint8_t* buffer;
    int32_t width, height;
    int32_t window_x, window_y, window_width, window_height;
    uint8_t* window_origin;
    DrawTargetKeeper();
    ~DrawTargetKeeper();
    DrawTargetKeeper(const DrawTargetKeeper&) = delete;
    DrawTargetKeeper& operator=(const DrawTargetKeeper&) = delete;
};
// The graphics window over a screen rectangle.
void set_window(const ViewRect& r);

// The floor drawn for a tile (block 4 off the map) and the two wall blocks
// of a cell (the first cut under the option), or null.
const GaSprite* tile_floor_sprite(const RowTile& tile);
const GaSprite* first_wall_sprite(const MapCell& c);
const GaSprite* second_wall_sprite(const MapCell& c);
// Draws a sprite bottom-aligned at a screen anchor in the window `clip`.
void draw_at_anchor(const GaSprite* sprite, int left_x, int bottom_y, const ViewRect& clip);
// The two walls of an on-map tile, bottom-aligned in `clip`.
void draw_tile_walls(const RowTile& tile, const ViewRect& clip);
// The floor pass over the walk's floor rows in `clip`.
void draw_floor_pass(RowWalk walk, const ViewRect& clip);
// One row of the wall pass: its tiles' walls up to the first tile off the map.
void draw_row_walls(const RowWalk& walk, const ViewRect& clip);

// The main view's floors and walls within the rectangle into the
// background screen.
void draw_background(int x1, int y1, int x2, int y2);
// A second view, drawn whole into the work buffer: floors, then each row's
// walls and contents in turn.
void draw_view_direct(int view, int x1, int y1, int x2, int y2);

// The renderer's per-view tile table is stale (the composite floor sprites
// are being rebuilt).
void clear_view_tile_table();
