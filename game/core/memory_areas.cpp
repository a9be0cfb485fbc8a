/*
 * Allocates, loads, frees and hashes the game's memory areas. Each area is allocated from the
 * game's memory, and zeroed. Loader rows built by memory_area_row point at an area's data and,
 * where it publishes one, its end pointer. Groups of areas load and free together through the
 * data-table loader. Every step that may replace the map calls note_map_change, so routing reads
 * the map afresh.
 */
#include "game/core/memory_areas.h"

#include <cstring>

#include "game/core/map_changes.h"
#include "game/core/state_hash.h"
#include "library/memory.h"

namespace {

// The world list in its order.
const MemoryAreaId WORLD_LIST[] = {AREA_MAP,      AREA_ROOMS,      AREA_PAGERS, AREA_RODADEZI,
                                   AREA_CONTROL,  AREA_PIXBUFF,    AREA_LISTHEAD, AREA_PLAYERCALL,
                                   AREA_COMPUTERBUCKETS, AREA_FACEBUFFER};
constexpr int WORLD_ROWS = sizeof WORLD_LIST / sizeof WORLD_LIST[0];

// Loads the areas as one data-table list and zeroes what it took; the rows
// that failed.
int load_list(const MemoryAreaId* ids, int count)
{
    // Zero-initialised and one row longer than the most areas, so the row after the last one used
    // stays empty.
    GaDataTable list[AREA_COUNT + 1] = {};
    for (int i = 0; i < count; ++i)
        list[i] = memory_area_row(ids[i]);
    const int failed = GaDataLoadAll(list);
    // Each loaded area is zeroed whatever its file held; an area whose data stayed null is
    // skipped.
    for (int i = 0; i < count; ++i)
        if (uint8_t* data = area_data(ids[i]))
            std::memset(data, 0, memory_areas().areas[ids[i]].size);
    note_map_change();
    return failed;
}

void free_list(const MemoryAreaId* ids, int count)
{
    for (int i = 0; i < count; ++i) {
        GaDataTable row = memory_area_row(ids[i]);
        GaDataFree(&row);
        // The end pointer is cleared even for areas that do not publish it.
        memory_areas().areas[ids[i]].end = nullptr;
    }
}

} // namespace

void memory_areas_reset()
{
    memory_areas() = MEMORY_AREAS_AT_START;
    note_map_change();
}

GaDataTable memory_area_row(MemoryAreaId id)
{
    MemoryArea& a = memory_areas().areas[id];
    return ga_data_row(a.name, ga_data_cell(a.data), a.publishes_end ? ga_data_cell(a.end) : nullptr, a.size);
}

int load_world_areas() { return load_list(WORLD_LIST, WORLD_ROWS); }

int load_thing_area()
{
    const MemoryAreaId things[] = {AREA_THING};
    return load_list(things, 1);
}

void free_world_areas() { free_list(WORLD_LIST, WORLD_ROWS); }

void free_thing_area()
{
    const MemoryAreaId things[] = {AREA_THING};
    free_list(things, 1);
}

bool allocate_memory_areas()
{
    for (MemoryArea& a : memory_areas().areas) {
        // Areas that already have data are kept, so a second call fills only the gaps; after a
        // failed allocation, the areas allocated before it stay in place.
        if (a.data)
            continue;
        a.data = static_cast<uint8_t*>(GaMemoryAlloc(a.size));
        if (!a.data)
            return false;
        std::memset(a.data, 0, a.size);
        if (a.publishes_end)
            a.end = a.data + a.size;
        note_map_change();
    }
    return true;
}

void free_memory_areas()
{
    MemoryAreas& m = memory_areas();
    // Areas are freed from the last to the first.
    for (int i = AREA_COUNT - 1; i >= 0; --i) {
        if (m.areas[i].data)
            GaMemoryFree(m.areas[i].data);
        m.areas[i].data = nullptr;
        m.areas[i].end = nullptr;
    }
    note_map_change();
}

uint32_t hash_saved_areas(uint32_t hash)
{
    // This order sets the hash value; areas without data are skipped, and areas not listed here
    // never enter the hash.
    static const MemoryAreaId SAVED_ORDER[] = {AREA_MAP,     AREA_THING,    AREA_ROOMS,    AREA_PAGERS,
                                               AREA_CONTROL, AREA_LISTHEAD, AREA_RODADEZI, AREA_PLAYERCALL};
    for (MemoryAreaId id : SAVED_ORDER) {
        const MemoryArea& a = memory_areas().areas[id];
        if (a.data)
            hash = hash_bytes(hash, a.data, a.size);
    }
    return hash;
}
