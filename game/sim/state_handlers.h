// The simulation's per-state handlers of the thing loop: one list of
// {thing kind, state, handler} rows that install_state_handlers puts into
// the world's table (set_thing_handler, game/world/thing_loop.h). Start-up
// runs it (install_simulation_hooks) and so does every reset of the table,
// through the world's simulation hook of the same name, so a fresh table
// always holds the simulation's handlers beside the world's own. A part
// that gives a state its handler adds its row to the list.
#pragma once
#include <cstdint>

#include "game/world/thing_loop.h"

struct StateHandlerRow {
    uint8_t kind; // ThingKind
    uint8_t state;
    ThingHandler handler;
};

// The rows, in the order they are installed.
const StateHandlerRow* state_handler_rows(int& count);
void install_state_handlers();
