// The values of the current level that the shell and the books read: the
// month lengths, gbv.ModifyFreq, the local level's starting cash and the
// level's three insurers. The level settings reader fills them.
#pragma once
#include <cstdint>

struct LevelTables {
    uint8_t month_lengths[12]; // days of each month; no leap years
    int32_t modify_freq;       // gbv.ModifyFreq
    int32_t epidemic_fine;     // gbv.EpidemicFine, per contagious patient
    int32_t start_cash;        // towns.StartCash of the local player's level
    uint16_t insurers[3];      // the level's insurance company rows
};

LevelTables& level_tables();
// The calendar's month lengths; every other value 0.
void level_tables_reset();

// Days of a month 0-11; a month index outside the table (from a damaged
// saved game) counts as the month it would be after wrapping.
int month_length(int month);
