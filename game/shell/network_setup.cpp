#include "game/shell/network_setup.h"

// Seam until the multiplayer set-up is built.
void run_network_setup() {}
