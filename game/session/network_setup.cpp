#include "game/session/network_setup.h"

// LEAST BODY: there is no multiplayer set-up; this changes nothing.
void run_network_setup() {}
