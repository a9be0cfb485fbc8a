#include "game/session/network_setup.h"

// LEAST BODY: there is no multiplayer set-up; this changes nothing.
void run_network_setup() {}

// LEAST BODY (the network set-up issue): no other player is active.
int nth_other_active_player(int) { return -1; }
