// The contents of the main view drawn over its floors and walls, with the
// walls that stand in front kept in front: after a tile's contents are
// drawn, the walls of the tiles further down the screen are drawn again
// over what was just drawn, inside its box. A tile whose cell asks for it
// (a person passing a door) is drawn through the pixel buffer instead,
// where the walls in front are stamped out before its pixels reach the
// screen.
#pragma once
#include <cstdint>

#include "game/view/row_walk.h"
#include "game/view/world_view.h"

// Where a tile's contents go in the pixel buffer: its box's corner, so its
// bottom lies at row 180 - th/2 in the middle of the buffer.
constexpr int OCCLUSION_BUFFER_CENTRE = 90;

// The tile holds something to draw: things, a marker, litter or a
// highlight.
bool tile_has_contents(int cell);

// The main view's contents within the rectangle, row by row, each row in
// the order of game/view/tile_order.h.
void draw_view_objects(int view, int x1, int y1, int x2, int y2);
// One tile of the main view at its anchor, in the window `clip`: its
// contents, the walls in front of them, their box marked dirty.
void draw_tile_with_occlusion(int view, const ViewRect& clip, const RowTile& tile);
// The walls of the tiles in rows below the drawn tile's row, drawn again
// within the box (screen coordinates).
void redraw_walls_in_front(int view, const ViewRect& box, const RowTile& drawn);
// The walls of the tiles in front of the drawn tile (further right or
// down the map) stamped into the pixel buffer in the transparent colour;
// (to_buffer_x, to_buffer_y) is subtracted from a screen point to find its
// place in the buffer.
void mask_walls_in_front(int view, const ViewRect& box, const RowTile& drawn, int to_buffer_x, int to_buffer_y);
// A tile of a second view: through the pixel buffer (walls in front stamped
// out) when its cell asks for it, else straight into the work buffer.
void draw_tile_plain(int view, const ViewRect& clip, const RowTile& tile);
