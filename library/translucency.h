// The translucency table: entry [a][b] (byte a x 256 + b) is the palette
// colour nearest to colour a moved a percentage of the way toward colour b.
// Building it takes 65,536 nearest-colour searches, so it is kept in a file
// (the bare table, no header) and built only when the file is missing.
#pragma once
#include <cstdint>

constexpr uint32_t GA_GHOST_TABLE_SIZE = 65536;

struct GaGhostState {
    uint8_t table[GA_GHOST_TABLE_SIZE];
};

GaGhostState& ga_ghost_state();
void GaGhostStateReset();

// Fills `table` for the palette and percent.
void GaGhostTableBuild(uint8_t* table, const uint8_t* palette, uint8_t percent);
// Loads the file into the table, or builds the table and writes the file.
// The table is installed in GaScreen either way; -1 when the built table
// could not be written.
int GaGhostTableLoad(const uint8_t* palette, uint8_t percent, const char* file_name);
