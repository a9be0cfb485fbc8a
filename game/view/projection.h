// The isometric projection between map tiles and screen pixels, in the
// current layout's tile size (tw x th: 64 x 32 or 32 x 16). Map tile (a, b)
// has its diamond's top corner at world pixel ((a - b) tw / 2, (a + b) th / 2);
// a view shows its scroll point at its centre point. Also the test that
// keeps a camera inside the level's scroll limits, and the clip rectangles
// every drawer of the view goes through.
#pragma once
#include <cstdint>

#include "game/view/world_view.h"

struct ScreenPoint {
    int32_t x, y;
    bool operator==(const ScreenPoint&) const = default;
};

// A tile found under a screen point: not clamped, it may lie off the map
// (a point too far off for 32 bits gives the nearest 32-bit values).
struct TileHit {
    int32_t x, y;
    int32_t cell;     // x + 128 y
    ScreenPoint anchor; // the tile's anchor (left edge, bottom edge) on the screen
};

// The world pixel point of tile (a, b)'s top corner.
ScreenPoint tile_to_screen_offset(int32_t a, int32_t b);
// The anchor of tile (a, b) in a view: the left and the bottom edge of its
// diamond on the screen, from which the tile's sprites are placed.
ScreenPoint tile_to_view_pixel(int view, int32_t a, int32_t b);
// The tile under screen pixel (px, py) of a view (floor, not truncation,
// for points left of or above a tile row).
TileHit pointer_tile_in_view(int view, int32_t px, int32_t py);
// The tile under a world pixel point, by the same rule.
TileHit world_point_tile(int64_t x, int64_t y);
// The same in a tile size of its own (a saved game keeps its view in the
// 64 x 32 geometry whatever the layout in use).
TileHit tile_at_point(int64_t x, int64_t y, int32_t tile_width, int32_t tile_height);
// Whether the scroll point (sx, sy) lies outside the level's scroll limits;
// with the margin flag up to 10 tiles beyond them still count as inside.
bool is_scroll_outside_map(int64_t sx, int64_t sy, bool margin);
// A position inside a tile (fractions of 1/256 tile, the low bytes of a
// thing's x and y) as pixels right of the diamond's left corner and below
// its top corner.
ScreenPoint sub_tile_offset(uint8_t fx, uint8_t fy);

// Clamps r into c edge by edge and makes it the current clip rectangle;
// its empty flag is set when it has no width or no height.
ViewRect clip_rect(const ViewRect& r, const ViewRect& c);
// The bounding rectangle of both, made the current clip rectangle the same
// way.
ViewRect union_rect(const ViewRect& r, const ViewRect& s);
bool clip_is_empty();
