// The simulation's side of the world's simulation hooks
// (game/world/simulation_hooks.h): each entry the simulation implements,
// pointed at its function. The shell runs it at start-up with every other
// table's (install_game_hooks, game/shell/hooks.h); the world's tests run it
// to test the world with the simulation it calls. It also puts the
// simulation's state handlers into the thing loop (game/sim/state_handlers.h).
#pragma once

void install_simulation_hooks();
