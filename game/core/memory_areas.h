// The core room (game/core/) holds the per-game records every room reads: the
// memory areas, the players and the network session's slots, the random
// streams, the tick counts, the interaction block, the money categories, the
// command codes and the state registry's kinds. It may call the support library only.
//
// The named memory areas of the world and the hospitals: fixed blocks of the
// game heap, zeroed when taken and kept for the whole run. Start-up takes
// them as data-table lists: the world list, then *THING on its own; the
// screens list takes *B_SCREEN beside the display's own buffers. Their
// owners read them through the cells here.
#pragma once
#include <cstdint>

#include "library/datatable.h"

enum MemoryAreaId {
    AREA_MAP,
    AREA_THING,
    AREA_ROOMS,
    AREA_PAGERS,
    AREA_CONTROL,
    AREA_LISTHEAD,
    AREA_RODADEZI,
    AREA_PLAYERCALL,
    AREA_PIXBUFF,
    AREA_COMPUTERBUCKETS,
    AREA_FACEBUFFER,
    AREA_B_SCREEN,
    AREA_COUNT
};

struct MemoryArea {
    const char* name; // as the data-table row names it
    uint32_t size;
    uint8_t* data;    // null while not taken
    uint8_t* end;     // one past the area, for the rows that publish it; else null
    bool publishes_end;
};

struct MemoryAreas {
    MemoryArea areas[AREA_COUNT];
};

// The areas as at start: none taken.
constexpr MemoryAreas MEMORY_AREAS_AT_START = {{
    {"*MAP", 131072, nullptr, nullptr, true},
    {"*THING", 262500, nullptr, nullptr, true},
    {"*ROOMS", 3500, nullptr, nullptr, true},
    {"*PAGERS", 330, nullptr, nullptr, true},
    {"*CONTROL", 1617, nullptr, nullptr, false},
    {"*LISTHEAD", 936, nullptr, nullptr, false},
    {"*RODADEZI", 18788, nullptr, nullptr, true},
    {"*PLAYERCALL", 600, nullptr, nullptr, true},
    {"*PIXBUFF", 32400, nullptr, nullptr, false},
    {"*COMPUTERBUCKETS", 19200, nullptr, nullptr, true},
    {"*FACEBUFFER", 4875, nullptr, nullptr, false},
    {"*B_SCREEN", 307200, nullptr, nullptr, false},
}};
// Every area has its row.
static_assert(MEMORY_AREAS_AT_START.areas[AREA_COUNT - 1].name != nullptr);

// Defined here, and initialised as the program loads, so that the map and
// thing accessors of the hot loops (routing) compile to a single load.
inline MemoryAreas& memory_areas()
{
    static constinit MemoryAreas areas = MEMORY_AREAS_AT_START;
    return areas;
}
// Forgets every area (without freeing): the table as at start.
void memory_areas_reset();

inline uint8_t* area_data(MemoryAreaId id) { return memory_areas().areas[id].data; }

// The data-table row of an area: a memory-only row whose buffer cell is the
// area's data (and end) cell.
GaDataTable memory_area_row(MemoryAreaId id);

// The world list (every area but *THING and *B_SCREEN) and *THING, loaded
// through GaDataLoadAll and zeroed: the number of rows that failed.
int load_world_areas();
int load_thing_area();
void free_world_areas();
void free_thing_area();

// Takes every area that is not yet taken from the game heap, zeroed; false
// when one could not be had (those taken stay). For tests and tools that
// need the areas without a start-up.
bool allocate_memory_areas();
void free_memory_areas();

// The state hash's part: the areas that are taken, in the order a saved
// game holds them (*MAP, *THING, *ROOMS, *PAGERS, *CONTROL, *LISTHEAD,
// *RODADEZI, *PLAYERCALL).
uint32_t hash_saved_areas(uint32_t hash);
