/*
 * Loads a level's map file into a locked block of the shared pool, checks every cell, parcel
 * number and object against its table, and then sets the level up: entrance rooms, the view
 * centred on the local start cell, scroll bounds, parcels and tile flags. One static
 * LevelFileState records the held block and level number, and a level counts as held only while
 * the shared pool's screen block is still that block. hold_level_map loads without set-up,
 * load_level_file adds set_up_level, and release_level_block frees the block and clears the map
 * pointer. The start cells are copied out, so they outlive the block.
 */
#include "game/files/level_file.h"

#include <cstdio>
#include <cstring>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/main_loop_state.h"
#include "game/settings/install_settings.h"
#include "game/sound/sample_bank.h"
#include "game/view/world_view.h"
#include "game/world/parcels.h"
#include "game/world/rooms.h"
#include "game/world/tile_tables.h"
#include "library/files.h"

// A function-local static, so there is one instance, built on first use.
LevelFileState& level_file_state()
{
    static LevelFileState state;
    return state;
}

// Assigns a value-initialised state (block null, level 0, start cells zero) without freeing any
// block it held.
void level_file_state_reset() { level_file_state() = LevelFileState{}; }

namespace {

// The block holds the file and the room an RNC file needs to be unpacked
// in place.
constexpr uint32_t LEVEL_BLOCK_SIZE = LEVEL_FILE_SIZE + 255;

// Casting to unsigned before the modulo turns even a negative player number into an index from 0
// to MAX_PLAYERS - 1.
int local_player_index() { return static_cast<int>(static_cast<uint32_t>(local_player()) % MAX_PLAYERS); }

bool takes_part(int player)
{
    // In a network game a player takes part when its session slot is active; otherwise only the
    // local player does.
    return is_network_game() ? session_state().players[player].active != 0 : player == local_player_index();
}

// Floor and edge codes index the block tables, so each must be below BLOCK_TYPES.
bool code_ok(uint8_t code) { return code < BLOCK_TYPES; }

// Each taking part player's four entrances become entrance rooms, taken
// from the free records in order; without a free record an entrance is
// skipped and the hospital keeps what it had.
void create_entrance_rooms(const LevelMap& m)
{
    // The cursor starts at 1, so record 0 never becomes an entrance, and it only moves forward
    // across all players, so no two entrances share a record.
    int cursor = 1;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        if (!takes_part(p) || !h)
            continue;
        for (int e = 0; e < LEVEL_ENTRANCES; ++e) {
            // Stops at the first record whose kind is 0 or that room_record does not give.
            while (cursor < MAX_ROOMS && room_record(cursor) && room_record(cursor)->kind != 0)
                ++cursor;
            Room* room = room_record(cursor);
            if (cursor >= MAX_ROOMS || !room)
                continue;
            // All three cells of the entrance room are the entrance cell itself; the record's
            // number goes into the Rodadezi's entrance slot.
            const uint16_t cell = m.entrances[p][e];
            room->kind = ROOM_ENTRANCE;
            room->door_cell = cell;
            room->door_cell_2 = cell;
            room->top_left_cell = cell;
            room->owner = static_cast<uint8_t>(p);
            h->entrance_rooms[e] = static_cast<uint16_t>(cursor);
            ++cursor;
        }
        h->helipad_cell = m.helipad_cells[p];
    }
    // Every hospital shares the host's entrances.
    const int host = is_network_game() ? session_state().host_index % MAX_PLAYERS : local_player_index();
    const Rodadezi* from = rodadezi_record(host);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        // The pointer test skips the host's own record, and the copy runs after every player's
        // rooms were made, so each other record ends with the host's room numbers in place of its
        // own.
        if (from && h && h != from)
            std::memcpy(h->entrance_rooms, from->entrance_rooms, sizeof h->entrance_rooms);
    }
}

bool level_held(int level)
{
    const LevelFileState& s = level_file_state();
    // Held only while the shared cell still names our block: a flush or a
    // panel screen may have taken the pool since.
    return s.level != 0 && s.level == level && s.block && s.block == shared_pool().screen_block;
}

void set_up_level(LevelMap& m)
{
    // This corrects the map inside the pool block itself, so later readers of player_count see 1
    // in place of 0 or an oversized count.
    if (m.player_count == 0 || m.player_count > LEVEL_MAP_PLAYERS)
        m.player_count = 1;
    create_entrance_rooms(m);
    const uint16_t start = m.start_cells[local_player_index()];
    ViewState& v = view_state();
    centre_view_on_tile(v.active_view, cell_column(start), cell_row(start));
    v.scroll_first_cell = m.scroll_low_cell;
    v.scroll_last_cell = m.scroll_high_cell;
    // Kept in the state so that level_start_cell still answers after release_level_block.
    std::memcpy(level_file_state().start_cells, m.start_cells, sizeof m.start_cells);
    apply_parcels(0);
    // Tile flags are recomputed after apply_parcels has changed the map, so they match the new
    // cells.
    recompute_tile_flags();
    main_loop_state().new_frame = 1;
}

} // namespace

// The file is outside input: every cell, parcel number and object it names
// must lie in its table before anything uses it.
bool level_map_valid(const LevelMap& m)
{
    // All LEVEL_MAP_PLAYERS slots are checked, not only the first player_count, since the count is
    // corrected only later.
    for (int p = 0; p < LEVEL_MAP_PLAYERS; ++p) {
        for (int e = 0; e < LEVEL_ENTRANCES; ++e) {
            if (!cell_on_map(m.entrances[p][e]))
                return false;
        }
        if (!cell_on_map(m.start_cells[p]) || !cell_on_map(m.helipad_cells[p]))
            return false;
    }
    if (!cell_on_map(m.scroll_low_cell) || !cell_on_map(m.scroll_high_cell))
        return false;
    for (int i = 0; i < MAP_CELLS; ++i) {
        const MapCell& c = m.cells[i];
        if (m.parcels[i] >= PARCEL_COUNT || !code_ok(c.floor) || !code_ok(c.north_edge) || !code_ok(c.west_edge))
            return false;
        if (c.first_thing != 0) {
            const int kind = level_cell_object_kind(c.first_thing);
            // A non-empty cell's object needs a kind from 1 to OBJECT_KIND_COUNT - 1 and an
            // orientation from 0 to 3.
            if (kind < 1 || kind >= OBJECT_KIND_COUNT || level_cell_object_orientation(c.first_thing) > 3)
                return false;
        }
    }
    return true;
}

void level_map_path(int level, char* path, size_t size)
{
    // Level 3 gives "<prefix>levels/level.l3"; snprintf cuts the path at size.
    std::snprintf(path, size, "%slevels/level.l%d", level_path_prefix(), level);
}

bool hold_level_map(int level)
{
    if (level_held(level))
        return true;
    LevelFileState& s = level_file_state();
    SharedPool& shared = shared_pool();
    // Any block held before is given back first, so a refused load leaves nothing held.
    release_level_block();
    if (level < 1)
        return false;

    char path[INSTALL_PATH_SIZE + 32];
    level_map_path(level, path, sizeof path);
    // The header's unpacked length is checked before anything is read into
    // the block.
    if (GaFileLengthRnc(path) != static_cast<int>(LEVEL_FILE_SIZE))
        return false;

    flush_sample_cache();
    // LEVEL_BLOCK_SIZE adds 255 bytes to the file size as room to unpack in place.
    PoolBlock* block = pool_alloc(shared.pool, LEVEL_BLOCK_SIZE, POOL_OWNER_SCREEN);
    if (!block)
        return false;
    pool_lock(block);
    // Both pointers are set to the same block because level_held and release_level_block compare
    // them.
    shared.screen_block = block;
    s.block = block;
    LevelMap* m = reinterpret_cast<LevelMap*>(pool_block_data(block));
    // The load may use the whole block but must give exactly LEVEL_FILE_SIZE bytes; a short load
    // or a failed check frees the block and clears the map pointer.
    if (GaFileLoadAt(path, m, LEVEL_BLOCK_SIZE) != static_cast<int>(LEVEL_FILE_SIZE) || !level_map_valid(*m)) {
        release_level_block();
        return false;
    }
    // The map pointer is published only after validation.
    level_map_state().map = m;
    s.level = level;
    return true;
}

bool load_level_file(int level)
{
    // The early return keeps set_up_level from running twice for the same held level.
    if (level_held(level))
        return true;
    if (!hold_level_map(level))
        return false;
    set_up_level(*level_map());
    return true;
}

void release_level_block()
{
    LevelFileState& s = level_file_state();
    SharedPool& shared = shared_pool();
    // If another user has taken the screen cell, the block is only forgotten here, not freed.
    if (s.block && s.block == shared.screen_block) {
        pool_free(shared.pool, s.block);
        shared.screen_block = nullptr;
    }
    s.block = nullptr;
    s.level = 0;
    level_map_state().map = nullptr;
}

uint16_t level_start_cell(int player)
{
    // The unsigned modulo keeps any player number, negative ones too, inside the table.
    return level_file_state().start_cells[static_cast<uint32_t>(player) % LEVEL_MAP_PLAYERS];
}
