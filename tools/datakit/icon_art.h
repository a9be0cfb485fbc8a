// The status icons shown over people and machines: round badges with a
// bold pictogram (a heart for the health bands, a drop, a cup, a snowflake,
// a spanner, a question mark ...) in colours that read over any floor, each
// pulsing gently in a loop. Drawn in two dimensions at each screen size
// from one set of shapes, in a 16-unit square.
#pragma once
#include "tools/datakit/game_palette.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/world_art.h"

namespace datakit {

// The animation id of an icon, as the program's icon table gives it.
int status_icon_animation(int icon);

// Icon `icon` (1..28) at a tile width (64: 16 pixels, 32: 9), in one of its
// two looks (`bright` the pulse).
IndexedImage status_icon_image(int icon, const GamePalette& palette, int tile_width, bool bright);

void add_status_icon_animations(WorldArt& art);

} // namespace datakit
