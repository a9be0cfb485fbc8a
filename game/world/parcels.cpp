#include "game/world/parcels.h"

// No land changes hands.
void buy_parcel(int) {}
