#include "game/shell/load_screen.h"

// Seam until the load screen is built.
void run_load_screen() {}
