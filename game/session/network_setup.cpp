#include "game/session/network_setup.h"

// Does nothing: there is no multiplayer set-up yet.
void run_network_setup() {}
