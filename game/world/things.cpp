#include "game/world/things.h"

// Seam until the thing loop is built: no thing moves.
void update_things(int, int) {}
