#include "game/ui/info_box.h"

// LEAST BODY: no box opens; these change nothing.
void show_info_box(int, int) {}
void close_info_box() {}
