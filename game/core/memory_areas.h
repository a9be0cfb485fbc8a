// The named memory areas of the world and the hospitals: fixed blocks of the
// game heap, zeroed when taken and kept for the whole run. Start-up takes
// them; their owners read them through the cells here.
#pragma once
#include <cstdint>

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
};

struct MemoryAreas {
    MemoryArea areas[AREA_COUNT];
};

MemoryAreas& memory_areas();
// Forgets every area (without freeing): the table as at start.
void memory_areas_reset();

uint8_t* area_data(MemoryAreaId id);

// Takes every area that is not yet taken from the game heap, zeroed; false
// when one could not be had (those taken stay).
bool allocate_memory_areas();
void free_memory_areas();

// The state hash's part: the areas that are taken, in the order a saved
// game holds them (*MAP, *THING, *ROOMS, *PAGERS, *CONTROL, *LISTHEAD,
// *RODADEZI, *PLAYERCALL).
uint32_t hash_saved_areas(uint32_t hash);
