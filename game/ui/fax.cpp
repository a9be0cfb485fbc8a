#include "game/ui/fax.h"

// Seam until the fax is built.
void fax_screen_step() {}
