// Land parcels: the plots a hospital owns or buys.
#pragma once
#include <cstdint>

constexpr int PARCEL_COUNT = 200;
constexpr uint8_t PARCEL_COMMON_GROUND = 16; // the owner entry of parcel 0

struct ParcelState {
    // Per parcel number: 0 not owned, else the holder's owner bit (1 << p),
    // PARCEL_COMMON_GROUND for the common ground. Saved with the game.
    uint8_t parcel_owner[PARCEL_COUNT];
};

ParcelState& parcel_state();
void parcel_state_reset();

// Lets the world map take the cells of the parcels the players own from the
// held level map: reloaded 0 after a level file was loaded for a new level,
// 1 after a saved game was loaded (the world map then comes from the save).
void apply_parcels(int reloaded);
// The executing player buys the parcel.
void buy_parcel(int parcel);
