#include "game/ui/panels.h"

// Seams until the panel screens are built.
void restore_ui_mode() {}
void fade_out_palette() {}
