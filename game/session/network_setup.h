// The multiplayer set-up and lobby screens.
#pragma once

void run_network_setup();
