#include "game/ui/info_box.h"

// Seam until the information boxes are built: nothing opens.
void show_info_box(int, int) {}
