#include "game/ui/tooltips.h"

// Seams until tooltips are built.
void draw_tooltip() {}
void clear_tooltip() {}
