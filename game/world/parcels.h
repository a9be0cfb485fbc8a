// Land parcels: the plots of a level's map. Each hospital starts with its
// own parcel and the common ground; every other parcel is blank, blocked
// land until a player buys it, when its cells are copied from the level
// map into the world map. The ownership table is saved with the game; the
// level map's parcel numbers are rebuilt from it after a load.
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

// The seed and multiplier of the decoration pass, which scatters edge
// pieces over the land still for sale.
constexpr uint32_t DECORATION_SEED = 3141592621u;
constexpr uint8_t FIRST_DECORATION_EDGE = 182;

// Lets the world map take the cells of the parcels the players own from the
// held level map: reloaded 0 after a level file was loaded for a new level,
// 1 after a saved game was loaded (the world map then comes from the save,
// and the level map only forgets the parcels that are owned). Nothing
// happens while no level map is held.
void apply_parcels(int reloaded);
// The player buys the parcel: its cells are copied in with the objects
// they name (the buyer's), given to the player and paid for (in a network
// game the winning bid). Refused while no level map is held and for a
// parcel that is owned already (the common ground and the starting
// parcels handed over among them): copying it again would wipe what was
// built on it and charge twice.
void buy_parcel(int parcel, int player);
