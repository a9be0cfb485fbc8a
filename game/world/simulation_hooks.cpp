/*
 * Keeps the single SimulationHooks table, built on first use, and puts every entry back to its
 * default on reset.
 */
#include "game/world/simulation_hooks.h"

SimulationHooks& simulation_hooks()
{
    static SimulationHooks hooks;
    return hooks;
}

void simulation_hooks_reset() { simulation_hooks() = SimulationHooks{}; }
