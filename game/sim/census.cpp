#include "game/sim/census.h"

CensusStats& census_stats()
{
    static CensusStats stats;
    return stats;
}

void census_stats_reset() { census_stats() = CensusStats{}; }
