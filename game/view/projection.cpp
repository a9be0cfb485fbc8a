#include "game/view/projection.h"

// The views keep no camera yet: every tile projects off the screen.
ScreenPoint tile_to_view_pixel(int, int32_t, int32_t) { return ScreenPoint{-1, -1}; }
