#include "game/world/blueprints.h"

// Seam until blueprints are built.
void finish_pending_blueprints() {}
