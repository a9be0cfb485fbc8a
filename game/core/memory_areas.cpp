#include "game/core/memory_areas.h"

#include <cstring>

#include "game/core/state_hash.h"
#include "library/memory.h"

namespace {

const MemoryArea AREA_TABLE[AREA_COUNT] = {
    {"*MAP", 131072, nullptr},      {"*THING", 262500, nullptr},   {"*ROOMS", 3500, nullptr},
    {"*PAGERS", 330, nullptr},      {"*CONTROL", 1617, nullptr},   {"*LISTHEAD", 936, nullptr},
    {"*RODADEZI", 18788, nullptr},  {"*PLAYERCALL", 600, nullptr}, {"*PIXBUFF", 32400, nullptr},
    {"*COMPUTERBUCKETS", 19200, nullptr}, {"*FACEBUFFER", 4875, nullptr},
    {"*B_SCREEN", 307200, nullptr},
};

} // namespace

MemoryAreas& memory_areas()
{
    static MemoryAreas areas = [] {
        MemoryAreas a{};
        std::memcpy(a.areas, AREA_TABLE, sizeof AREA_TABLE);
        return a;
    }();
    return areas;
}

void memory_areas_reset() { std::memcpy(memory_areas().areas, AREA_TABLE, sizeof AREA_TABLE); }

uint8_t* area_data(MemoryAreaId id) { return memory_areas().areas[id].data; }

bool allocate_memory_areas()
{
    for (MemoryArea& a : memory_areas().areas) {
        if (a.data)
            continue;
        a.data = static_cast<uint8_t*>(GaMemoryAlloc(a.size));
        if (!a.data)
            return false;
        std::memset(a.data, 0, a.size);
    }
    return true;
}

void free_memory_areas()
{
    MemoryAreas& m = memory_areas();
    for (int i = AREA_COUNT - 1; i >= 0; --i) {
        if (m.areas[i].data)
            GaMemoryFree(m.areas[i].data);
        m.areas[i].data = nullptr;
    }
}

uint32_t hash_saved_areas(uint32_t hash)
{
    static const MemoryAreaId SAVED_ORDER[] = {AREA_MAP,     AREA_THING,    AREA_ROOMS,    AREA_PAGERS,
                                               AREA_CONTROL, AREA_LISTHEAD, AREA_RODADEZI, AREA_PLAYERCALL};
    for (MemoryAreaId id : SAVED_ORDER) {
        const MemoryArea& a = memory_areas().areas[id];
        if (a.data)
            hash = hash_bytes(hash, a.data, a.size);
    }
    return hash;
}
