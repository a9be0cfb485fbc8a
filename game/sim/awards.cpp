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

// LEAST BODY (the awards issue, #47): no trophy or award is given, the
// year's statistics are kept and no screen opens.
void sum_yearly_values() {}
void compute_yearly_trophies() {}
void reset_yearly_statistics() {}
void open_awards_screen() {}
void compute_yearly_awards() {}
