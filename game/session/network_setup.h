// The multiplayer set-up and lobby screens.
#pragma once

void run_network_setup();

// The player index of the n-th (1..3) active player other than the local
// one, -1 when there is none.
int nth_other_active_player(int n);
