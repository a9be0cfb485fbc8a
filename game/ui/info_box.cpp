#include "game/ui/info_box.h"

// Seams until the information boxes are built: nothing opens.
void show_info_box(int, int) {}
void close_info_box() {}
