// The world's records as a damaged saved game may hold them: arbitrary bytes
// written over map cells, things and rooms, then the searches, list
// operations, tile pass and routing run over them. Nothing may read or
// write outside *MAP, *THING and *ROOMS.
//
// Input: a sequence of edits, each a selector byte, a 16-bit index and the
// bytes of one record (8 for a cell, 35 for a room, a 2-byte offset and
// 8 bytes for a thing).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/session/commands.h"
#include "game/world/map.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "library/memory.h"

namespace {

bool areas_ready()
{
    static const bool ready = [] {
        GaMemoryStateReset();
        return GaMemorySetup() == 1 && allocate_memory_areas();
    }();
    return ready;
}

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool take(void* out, size_t n)
    {
        if (size - at < n)
            return false;
        std::memcpy(out, data + at, n);
        at += n;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!areas_ready())
        return 0;
    for (MemoryAreaId id : {AREA_MAP, AREA_THING, AREA_ROOMS, AREA_RODADEZI})
        std::memset(area_data(id), 0, memory_areas().areas[id].size);
    random_state().main_seed = RANDOM_LEVEL_SEED;
    routing_state_reset();

    Reader in{data, size};
    std::vector<int> things, cells;
    uint8_t selector;
    uint16_t index;
    while (in.take(&selector, 1) && in.take(&index, 2)) {
        switch (selector % 3) {
        case 0: {
            const int cell = index % MAP_CELLS;
            if (!in.take(map_cell(cell), sizeof(MapCell)))
                break;
            cells.push_back(cell);
            break;
        }
        case 1: {
            uint16_t offset;
            uint8_t bytes[8];
            if (!in.take(&offset, 2) || !in.take(bytes, sizeof bytes))
                break;
            const int thing = 1 + index % (MAX_THINGS - 1);
            const size_t at = offset % (sizeof(Thing) - sizeof bytes + 1);
            std::memcpy(reinterpret_cast<uint8_t*>(thing_record(thing)) + at, bytes, sizeof bytes);
            things.push_back(thing);
            break;
        }
        default:
            in.take(room_record(index % MAX_ROOMS), sizeof(Room));
            break;
        }
    }

    recompute_tile_flags();
    for (int player = 0; player < MAX_PLAYERS; ++player)
        count_owned_cells(player);
    for (int cell : cells) {
        find_thing_of_kind_on_cell(cell, THING_PATIENT);
        find_anim_thing_on_cell(cell, 1);
        room_at_tile(cell);
        room_by_door_cell(cell);
        put_litter(cell, 0, 3);
        remove_litter(cell, 0);
    }
    for (int room = 0; room < MAX_ROOMS; ++room) {
        find_person_in_room(room, THING_STAFF, 1);
        room_equipment_score(room);
    }
    int routed = 0;
    for (int thing : things) {
        const Thing* t = thing_record(thing);
        find_nearest_room_of_kind(thing, t->kind);
        direction_to_thing(thing, things.front());
        thing_next_to_cell(thing, cells.empty() ? 0 : cells.front());
        if (routed < 3 && t->kind != 0) {
            ++routed;
            route_step(thing);
            nearest_reachable_neighbour(thing, thing_cell(*t) < 0 ? 0 : thing_cell(*t));
        }
        move_thing(thing, t->x, static_cast<uint16_t>(t->y + 256));
    }
    for (int thing : things)
        delete_thing(thing);
    find_room_by_kind(7, 'e', 0);
    find_room_of_kind(7, 'd', 0);
    return 0;
}
