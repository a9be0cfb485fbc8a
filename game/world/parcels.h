// Land parcels: the plots a hospital owns or buys, the world map laid from
// the held level map by them, and the upkeep of the map's parcel edges.
#pragma once
#include <cstdint>

constexpr int PARCEL_COUNT = 200;
constexpr uint8_t PARCEL_COMMON_GROUND = 16; // the owner entry of parcel 0

// Blank land, outside every owned parcel: floor 0, no edges, blocked, owned
// by nobody inside.
constexpr uint8_t BLANK_LAND_FLAGS = 1;
constexpr uint8_t BLANK_LAND_OWNER = 16;
// The decorative edge pieces scattered over land for sale: 182..189.
constexpr uint8_t DECORATION_EDGE_BASE = 182;
constexpr uint32_t DECORATION_SEED = 3141592621u;
// The edge codes of a parcel's border fence.
constexpr uint8_t PARCEL_NORTH_FENCE = 140;
constexpr uint8_t PARCEL_WEST_FENCE = 141;

struct ParcelState {
    // Per parcel number: 0 not owned, else the holder's owner bit (1 << p),
    // PARCEL_COMMON_GROUND for the common ground. Saved with the game.
    uint8_t parcel_owner[PARCEL_COUNT];
};

ParcelState& parcel_state();
void parcel_state_reset();

// Lets the world map take the cells of the parcels the players own from the
// held level map: reloaded 0 after a level file was loaded for a new level
// (the common ground and the starting parcels of the level's players are
// laid, the objects their cells name created, the rest left blank land);
// 1 after a saved game was loaded (the world map then comes from the save
// and only the level map's parcel numbers are brought up to date). Does
// nothing while no level map is held.
void apply_parcels(int reloaded);
// The executing player buys the parcel.
void buy_parcel(int parcel);

// Map upkeep after land is laid or bought: free floors (codes 0 and 2)
// striped by column, 0 in even columns and 2 in odd ones.
void checker_free_floor();
// Where owned land meets land outside, the border fence the level map
// gives the outside cell's edge is put back on it.
void set_parcel_edge_codes();
// Creates the object a world cell's first word names (kind in the high
// byte, orientation in the low one) with the placement tests bypassed,
// for `player`, and leaves it without an owner; the word is cleared.
void spawn_level_object(int cell, int player);
