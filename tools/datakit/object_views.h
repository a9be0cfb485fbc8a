// The objects as their pictures must show them, from the game's own object
// table (game/world/object_data.h): for every kind and each orientation it
// takes, the animation start row the game shows it by, the cells it covers
// (the picture's base), the draw layer, and whether it is drawn as the
// mirror image of another orientation's picture; and every animation row
// that objects are shown by. The sample art draws from these, so a picture
// always covers the cells the game reserves for it.
#pragma once
#include <vector>

namespace datakit {

struct CellDelta {
    int dx;
    int dy;
};

struct ObjectView {
    int kind;
    int orientation;
    int anim_row;                 // the kind's animation + the orientation
    int mirror_of;                // the orientation whose picture this mirrors; -1 drawn itself
    std::vector<CellDelta> cells; // covered cells, from the object's own
    int min_dx, max_dx, min_dy, max_dy;
    int layer; // the draw layer: 0, 8 or -8
};

// Every kind 1..61 in every orientation it takes, in kind then orientation
// order.
std::vector<ObjectView> object_views();

// Every animation start row that objects are shown by: each view's row,
// the smoke of worn machines, the doors' rest and swing rows, the
// automatic doors' open and close rows, the burning stages and the plant's
// watering. In increasing order, each once.
std::vector<int> object_animation_rows();

} // namespace datakit
