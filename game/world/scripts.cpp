#include "game/world/scripts.h"

// Nobody is taken off anything: no person runs a script yet.
void detach_person(int) {}
