#include "game/sim/awards.h"

#include "game/core/state_hash.h"

AwardsState& awards_state()
{
    static AwardsState state;
    return state;
}

void awards_state_reset() { awards_state() = AwardsState{}; }

uint32_t hash_awards_state(uint32_t hash) { return hash_bytes(hash, &awards_state(), sizeof(AwardsState)); }

void league_tables_reset() { league_tables() = LeagueTables{}; }

void deaths_at_year_end_reset() { deaths_at_year_end() = DeathsAtYearEnd{}; }
