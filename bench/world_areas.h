// The game heap with the world's memory areas taken (all zero) and the
// random streams at their start, for a benchmark's world; given back when
// it goes.
#pragma once

#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "library/memory.h"

struct WorldAreas {
    WorldAreas()
    {
        GaMemoryStateReset();
        GaMemorySetup();
        memory_areas_reset();
        allocate_memory_areas();
        random_state_reset();
    }
    ~WorldAreas()
    {
        free_memory_areas();
        memory_areas_reset();
        GaMemoryStateReset();
    }
    WorldAreas(const WorldAreas&) = delete;
    WorldAreas& operator=(const WorldAreas&) = delete;
};
