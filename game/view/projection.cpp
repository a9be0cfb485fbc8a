#include "game/view/projection.h"

// Seam until the view's cameras are built: every tile lies off the screen.
ScreenPoint tile_to_view_pixel(int, int32_t, int32_t) { return ScreenPoint{-1, -1}; }
