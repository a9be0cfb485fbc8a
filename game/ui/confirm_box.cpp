#include "game/ui/confirm_box.h"

// Seam until the confirmation box is built.
void confirm_box_keys() {}
