// The isometric projection between map tiles and screen pixels in a view.
#pragma once
#include <cstdint>

struct ScreenPoint {
    int32_t x, y;
};

// The anchor of tile (a, b) in a view: the left and the bottom edge of its
// diamond on the screen.
ScreenPoint tile_to_view_pixel(int view, int32_t a, int32_t b);
