#include "library/mouse.h"

// Not built yet: the module is never installed, so there is no pointer to
// take off or put on the screen.
int GaMouseSuspend() { return -1; }
int GaMousePlaceOnScreen() { return -1; }
int GaMouseRemoveFromScreen() { return -1; }
