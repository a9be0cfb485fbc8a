#include "game/world/animation.h"

namespace {
constexpr int MISSING_ANIMATION = 9999;
} // namespace

// An animation a table lacks shows animation 0; nothing is written to the
// developer log yet.
int check_anim_frame(int animation, int) { return animation == MISSING_ANIMATION ? 0 : animation; }
