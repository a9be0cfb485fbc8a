#include "game/world/parcels.h"

ParcelState& parcel_state()
{
    static ParcelState state;
    return state;
}

void parcel_state_reset() { parcel_state() = ParcelState{}; }

// No land changes hands, and the world map keeps what it holds.
void apply_parcels(int) {}
void buy_parcel(int) {}
