#include "game/world/parcels.h"

#include "game/core/books.h"
#include "game/core/map_changes.h"
#include "game/core/players.h"
#include "game/world/interface_hooks.h"
#include "game/world/land_upkeep.h"
#include "game/world/level_map.h"
#include "game/world/map.h"
#include "game/world/simulation_hooks.h"
#include "game/world/tile_tables.h"

namespace {

// Blank land, from row 0 of the floor-defaults table: outside, blocked.
constexpr uint8_t BLANK_OWNER_BITS = OWNER_OUTSIDE;
constexpr uint8_t BLANK_FLAGS = 0x01;
constexpr uint8_t LEVEL_FLAGS_KEPT = 0x3F;
constexpr uint8_t LEVEL_TILE_BITS_KEPT = 0xF0;

uint8_t owner_bit(int player) { return static_cast<uint8_t>(1u << player); }

// The world cell takes the level cell's edges, floor, flags, the high
// nibble of its tile bits and its owner bits; its own thing list stays.
// The object the level cell names is created afterwards, once every cell
// of the parcel has been copied: a copy's flags and edges would otherwise
// wipe the marks of an object created on an earlier cell.
void copy_level_cell(const LevelMap& level, int cell)
{
    const MapCell& from = level.cells[cell];
    MapCell& to = map_cells()[cell];
    note_map_change(cell);
    to.north_edge = from.north_edge;
    to.west_edge = from.west_edge;
    to.floor = from.floor;
    to.flags = from.flags & LEVEL_FLAGS_KEPT;
    to.tile_bits = static_cast<uint8_t>(from.tile_bits & LEVEL_TILE_BITS_KEPT);
    to.owner_bits = from.owner_bits;
}

void blank_cell(int cell)
{
    MapCell& c = map_cells()[cell];
    note_map_change(cell);
    c = MapCell{};
    c.flags = BLANK_FLAGS;
    c.owner_bits = BLANK_OWNER_BITS;
}

// The level start's set-up: whether the cell of the parcel is handed over.
bool given_at_start(int parcel, int players) { return parcel == 0 || (parcel <= MAX_PLAYERS && parcel <= players); }

// Who owns the objects set out on a parcel handed over at the start: the
// hospital whose parcel it is, player 0 on the common ground.
int starting_owner(int parcel) { return parcel >= 1 && parcel <= MAX_PLAYERS ? parcel - 1 : 0; }

void decorate_land_for_sale(const LevelMap& level)
{
    uint32_t s = DECORATION_SEED;
    note_map_change();
    for (int cell = 0; cell < MAP_CELLS; ++cell) {
        s *= DECORATION_SEED;
        MapCell& c = map_cells()[cell];
        const uint32_t r = s >> 8;
        if (level.parcels[cell] != 0 && c.floor == 0 && (r & 0x7FFF) % 50 == 0)
            c.north_edge = static_cast<uint8_t>(FIRST_DECORATION_EDGE + (r & 7));
    }
}

} // namespace

ParcelState& parcel_state()
{
    static ParcelState state;
    return state;
}

void parcel_state_reset() { parcel_state() = ParcelState{}; }

void apply_parcels(int reloaded)
{
    LevelMap* level = level_map();
    if (!level || !map_cells())
        return;
    uint8_t* owners = parcel_state().parcel_owner;
    if (reloaded) {
        for (int cell = 0; cell < MAP_CELLS; ++cell)
            if (level->parcels[cell] < PARCEL_COUNT && owners[level->parcels[cell]])
                level->parcels[cell] = 0;
        set_parcel_edge_codes();
        return;
    }

    for (int i = 0; i < PARCEL_COUNT; ++i)
        owners[i] = 0;
    const int players = level->player_count;
    for (int cell = 0; cell < MAP_CELLS; ++cell) {
        const int parcel = level->parcels[cell];
        if (!given_at_start(parcel, players)) {
            blank_cell(cell);
            continue;
        }
        copy_level_cell(*level, cell);
        MapCell& c = map_cells()[cell];
        c.first_thing = 0;
        if (parcel == 0) {
            c.owner_bits &= static_cast<uint8_t>(~0x0F);
            owners[0] = PARCEL_COMMON_GROUND;
        } else {
            c.owner_bits |= owner_bit(parcel - 1);
            owners[parcel] = owner_bit(parcel - 1);
        }
    }
    // The objects, in cell order, once the land is in place.
    for (int cell = 0; cell < MAP_CELLS; ++cell) {
        const int parcel = level->parcels[cell];
        if (given_at_start(parcel, players)) {
            level->parcels[cell] = 0;
            spawn_level_object(static_cast<uint16_t>(cell), level->cells[cell].first_thing, starting_owner(parcel));
        }
    }
    checker_free_floor();
    decorate_land_for_sale(*level);
    set_parcel_edge_codes();
    build_tile_tables();
}

void buy_parcel(int parcel, int player)
{
    LevelMap* level = level_map();
    uint8_t* owners = parcel_state().parcel_owner;
    if (!level || !map_cells() || parcel < 0 || parcel >= PARCEL_COUNT || player < 0 || player >= MAX_PLAYERS ||
        owners[parcel])
        return;
    owners[parcel] = owner_bit(player);
    int32_t price = 0;
    for (int cell = 0; cell < MAP_CELLS; ++cell)
        if (level->parcels[cell] == parcel) {
            copy_level_cell(*level, cell);
            map_cells()[cell].owner_bits |= owner_bit(player);
            price += simulation_hooks().level_land_cost_per_tile();
        }
    // The buyer's objects, in cell order.
    for (int cell = 0; cell < MAP_CELLS; ++cell)
        if (level->parcels[cell] == parcel) {
            level->parcels[cell] = 0;
            spawn_level_object(static_cast<uint16_t>(cell), level->cells[cell].first_thing, player);
        }
    fix_parcel_edge_codes();
    set_parcel_edge_codes();
    checker_free_floor();
    if (is_network_game())
        simulation_hooks().book_transaction(MONEY_LAND, -interface_hooks().parcel_bid(player), 0,
                                            static_cast<uint16_t>(player));
    else if (price >= 1)
        simulation_hooks().book_transaction(MONEY_LAND, -price, 0, static_cast<uint16_t>(player));
    interface_hooks().redraw_world_views();
    recompute_tile_flags();
}
