#include "library/translucency.h"

#include "library/files.h"
#include "library/palette.h"
#include "library/screen.h"

namespace {

GaGhostState& state_storage()
{
    static GaGhostState s{};
    return s;
}

} // namespace

GaGhostState& ga_ghost_state() { return state_storage(); }

void GaGhostStateReset() { state_storage() = GaGhostState{}; }

void GaGhostTableBuild(uint8_t* table, const uint8_t* palette, uint8_t percent)
{
    const int p = percent;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                const int from = palette[a * 3 + k];
                const int to = palette[b * 3 + k];
                c[k] = static_cast<uint8_t>(from + p * (to - from) / 100);
            }
            table[a * 256 + b] = static_cast<uint8_t>(GaPaletteFindColour(palette, c[0], c[1], c[2]));
        }
    }
}

int GaGhostTableLoad(const uint8_t* palette, uint8_t percent, const char* file_name)
{
    uint8_t* table = state_storage().table;
    int result = 1;
    // Only a file of exactly one table (unpacked) is taken; anything else is
    // rebuilt and written over.
    const bool loaded =
        GaFileLengthRnc(file_name) == static_cast<int>(GA_GHOST_TABLE_SIZE) &&
        GaFileLength(file_name) <= static_cast<int>(GA_GHOST_TABLE_SIZE) &&
        GaFileLoadAt(file_name, table, GA_GHOST_TABLE_SIZE) == static_cast<int>(GA_GHOST_TABLE_SIZE);
    if (!loaded) {
        GaGhostTableBuild(table, palette, percent);
        if (GaFileSaveAt(file_name, table, GA_GHOST_TABLE_SIZE) != static_cast<int>(GA_GHOST_TABLE_SIZE))
            result = -1;
    }
    // Installed even when it could not be saved: translucent drawing still
    // has its table.
    ga_screen().translucency_table = table;
    return result;
}
