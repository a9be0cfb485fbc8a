#include "game/world/parcels.h"

#include <vector>

#include "game/world/level_map.h"
#include "game/world/map.h"
#include "game/world/objects.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"

ParcelState& parcel_state()
{
    static ParcelState state;
    return state;
}

void parcel_state_reset() { parcel_state() = ParcelState{}; }

namespace {

// The world cell takes the level cell's edges, first word, floor, flags
// (low 6 bits), derived tile bits and owner byte.
void copy_level_cell(MapCell& to, const MapCell& from)
{
    to.north_edge = from.north_edge;
    to.west_edge = from.west_edge;
    to.first_thing = from.first_thing;
    to.floor = from.floor;
    to.flags = static_cast<uint8_t>(from.flags & 0x3F);
    to.tile_bits = static_cast<uint8_t>(from.tile_bits & 0xF0);
    to.owner_bits = from.owner_bits;
}

void make_blank_land(MapCell& c)
{
    c = MapCell{};
    c.flags = BLANK_LAND_FLAGS;
    c.owner_bits = BLANK_LAND_OWNER;
}

void lay_level(LevelMap& m)
{
    ParcelState& s = parcel_state();
    s = ParcelState{};
    MapCell* world = map_cells();
    for (int i = 0; i < MAP_CELLS; ++i) {
        const uint16_t parcel = m.parcels[i];
        MapCell& c = world[i];
        if (parcel == 0) {
            copy_level_cell(c, m.cells[i]);
            c.owner_bits = static_cast<uint8_t>(c.owner_bits & ~0x0F);
            s.parcel_owner[0] = PARCEL_COMMON_GROUND;
        } else if (parcel <= LEVEL_MAP_PLAYERS && parcel <= m.player_count) {
            const auto bit = static_cast<uint8_t>(1 << (parcel - 1));
            copy_level_cell(c, m.cells[i]);
            c.owner_bits = static_cast<uint8_t>((c.owner_bits & ~0x0F) | bit);
            s.parcel_owner[parcel] = bit;
            m.parcels[i] = 0;
        } else {
            make_blank_land(c);
        }
    }
    checker_free_floor();
    // Now that every cell is laid, the objects the cells name: an object
    // created earlier must not see a later cell's word as its thing list,
    // nor have its marks overwritten by a later cell's copy.
    std::vector<int> placed;
    for (int i = 0; i < MAP_CELLS; ++i)
        if (world[i].first_thing != 0)
            placed.push_back(i);
    std::vector<int16_t> words;
    for (const int i : placed) {
        const int16_t word = world[i].first_thing; // packed: read by value
        words.push_back(word);
        world[i].first_thing = 0;
    }
    for (size_t k = 0; k < placed.size(); ++k) {
        world[placed[k]].first_thing = words[k];
        spawn_level_object(placed[k], 0);
    }
    // Scattered edge pieces on the land for sale.
    uint32_t seed = DECORATION_SEED;
    for (int i = 0; i < MAP_CELLS; ++i) {
        seed *= DECORATION_SEED;
        if (m.parcels[i] != 0 && world[i].floor == 0 && ((seed >> 8) & 0x7FFF) % 50 == 0)
            world[i].north_edge = static_cast<uint8_t>(DECORATION_EDGE_BASE + ((seed >> 8) & 7));
    }
    set_parcel_edge_codes();
    build_tile_tables();
}

} // namespace

void apply_parcels(int reloaded)
{
    LevelMap* m = level_map();
    if (!m)
        return;
    if (!reloaded) {
        lay_level(*m);
        return;
    }
    const ParcelState& s = parcel_state();
    for (int i = 0; i < MAP_CELLS; ++i)
        if (m->parcels[i] < PARCEL_COUNT && s.parcel_owner[m->parcels[i]] != 0)
            m->parcels[i] = 0;
    set_parcel_edge_codes();
}

// Buying land waits for the town map; no land changes hands.
void buy_parcel(int) {}

void checker_free_floor()
{
    MapCell* world = map_cells();
    for (int i = 0; i < MAP_CELLS; ++i)
        if (world[i].floor == 0 || world[i].floor == 2)
            world[i].floor = static_cast<uint8_t>(cell_column(i) % 2 == 0 ? 0 : 2);
}

void set_parcel_edge_codes()
{
    const LevelMap* m = level_map();
    if (!m)
        return;
    MapCell* world = map_cells();
    for (int row = 0; row < MAP_SIZE; ++row)
        for (int column = 0; column < MAP_SIZE; ++column) {
            if (world[cell_index(column, row)].owner_bits & OWNER_OUTSIDE)
                continue;
            if (column + 1 < MAP_SIZE) {
                const int east = cell_index(column + 1, row);
                if ((world[east].owner_bits & OWNER_OUTSIDE) && m->cells[east].west_edge == PARCEL_WEST_FENCE)
                    world[east].west_edge = PARCEL_WEST_FENCE;
            }
            if (row + 1 < MAP_SIZE) {
                const int south = cell_index(column, row + 1);
                if ((world[south].owner_bits & OWNER_OUTSIDE) && m->cells[south].north_edge == PARCEL_NORTH_FENCE)
                    world[south].north_edge = PARCEL_NORTH_FENCE;
            }
        }
}

void spawn_level_object(int cell, int player)
{
    MapCell* c = map_cell(cell);
    if (!c || c->first_thing == 0)
        return;
    const int16_t word = c->first_thing;
    c->first_thing = 0;
    object_state().placement_bypass = 1;
    const uint16_t thing = place_object(static_cast<uint16_t>(cell), level_cell_object_kind(word),
                                        level_cell_object_orientation(word), player);
    object_state().placement_bypass = 0;
    if (thing)
        thing_record(thing)->owner = 0;
}
