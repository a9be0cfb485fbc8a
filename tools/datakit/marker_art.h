// What the world draws on cells and over things besides people and
// objects: the outline pieces and door and window places of a blueprint
// (the cell markers' animations), the highlights of a cell, litter, rat
// holes, the smoke of worn machines, debris, sparkles, the death figure
// and its hole, and the repair and machine animations the action
// sequences and the staff's procedures name.
#pragma once
#include "tools/datakit/world_art.h"

namespace datakit {

// The rows of the highlights (625 + 1..3) and of the litter kinds 1..8.
constexpr int HIGHLIGHT_ANIMATION = 625;
constexpr int LITTER_ANIMATIONS[8] = {947, 948, 949, 1121, 951, 1124, 952, 953};
// The sparkles over a patient inside a machine: 1924..1929.
constexpr int MACHINE_SPARKLE_ANIMATION = 1924;
// The death figure and its hole.
constexpr int DEATH_FIGURE_APPEAR = 829;
constexpr int DEATH_FIGURE_WALK = 497;
constexpr int DEATH_FIGURE_STAND = 501;
constexpr int DEATH_FIGURE_BECKON = 835;
constexpr int DEATH_FIGURE_LEAVE = 839;
constexpr int DEATH_HOLE_GLOW = 1274;
constexpr int DEATH_HOLE_CLOSING = 1276;
// Rats: running 954 + heading (eight headings); into a hole in a north and a
// west wall (962, 963) and out of one (964, 965).
constexpr int ANIM_RAT_RUN = 954;
constexpr int RAT_HEADINGS = 8;
constexpr int ANIM_RAT_INTO_NORTH = 962;
constexpr int ANIM_RAT_OUT_NORTH = 964;

// The emergency helicopter (its rotor turning) and its shadow on the
// ground.
constexpr int ANIM_HELICOPTER = 1228;
constexpr int ANIM_HELICOPTER_SHADOW = 1959;

void add_marker_animations(WorldArt& art);
void add_effect_animations(WorldArt& art);

} // namespace datakit
