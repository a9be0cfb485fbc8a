#include "game/world/parcels.h"

// Seam until parcels are built: no land changes hands.
void buy_parcel(int) {}
