#include "game/sim/level_tables.h"

#include "game/core/simulation_calls.h"

namespace {

constexpr uint8_t CALENDAR_MONTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

LevelTables fresh()
{
    LevelTables t{};
    for (int m = 0; m < 12; ++m)
        t.month_lengths[m] = CALENDAR_MONTHS[m];
    return t;
}

} // namespace

LevelTables& level_tables()
{
    static LevelTables tables = fresh();
    return tables;
}

void level_tables_reset() { level_tables() = fresh(); }

int month_length(int month) { return level_tables().month_lengths[static_cast<unsigned>(month) % 12]; }

// The keys' defaults: the level settings do not fill these values yet, and
// no expertise row names a machine.
int level_queue_points() { return 5; }
int level_distance_points() { return 1; }
int expertise_object_kind(int) { return 0; }
EffectLevelValues level_effect_values() { return {2, 1, 50, 10, 260, 150}; }
