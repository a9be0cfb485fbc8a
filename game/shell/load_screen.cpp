#include "game/shell/load_screen.h"

// Does nothing: there is no load screen yet.
void run_load_screen() {}
