#include "game/ui/info_box.h"

// Nothing opens: these do nothing.
void show_info_box(int, int) {}
void close_info_box() {}
