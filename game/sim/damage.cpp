// Damage and rats as the world calls them (game/core/simulation_calls.h).
#include "game/core/simulation_calls.h"

// Do nothing: a worn machine that gives way does no damage, no debris
// flies and no rat hole is removed.
void explode_machine(uint16_t) {}
void spawn_explosion_debris(uint16_t, int) {}
void clear_rat_holes_in_area(int, int, int, int, int) {}
void remove_rat_holes_at(int, int) {}

// Debris lives on: nothing moves it yet.
void update_debris(uint16_t) {}
