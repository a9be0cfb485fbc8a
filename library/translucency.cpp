#include "library/translucency.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/files.h"
#include "library/palette.h"
#include "library/screen.h"

namespace {

GaGhostState& state_storage()
{
    static GaGhostState s{};
    return s;
}

// Only a file that holds exactly one table is taken. A packed file is
// unpacked where it was read, so it is read into a buffer with room for its
// stream and for the unpacker's leeway (at most 255 bytes) beyond the
// table; a packed table is never twice the table's size.
bool load_table(const char* file_name, uint8_t* table)
{
    if (GaFileLengthRnc(file_name) != static_cast<int>(GA_GHOST_TABLE_SIZE))
        return false;
    const int stored = GaFileLength(file_name);
    if (stored < 0 || stored > static_cast<int>(2 * GA_GHOST_TABLE_SIZE))
        return false;
    std::vector<uint8_t> read(std::max<size_t>(static_cast<size_t>(stored), GA_GHOST_TABLE_SIZE + 255));
    if (GaFileLoadAt(file_name, read.data(), static_cast<uint32_t>(read.size())) !=
        static_cast<int>(GA_GHOST_TABLE_SIZE))
        return false;
    std::memcpy(table, read.data(), GA_GHOST_TABLE_SIZE);
    return true;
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
    // Anything but one table is rebuilt and written over.
    if (!load_table(file_name, table)) {
        GaGhostTableBuild(table, palette, percent);
        if (GaFileSaveAt(file_name, table, GA_GHOST_TABLE_SIZE) != static_cast<int>(GA_GHOST_TABLE_SIZE))
            result = -1;
    }
    // Installed even when it could not be saved: translucent drawing still
    // has its table.
    ga_screen().translucency_table = table;
    return result;
}
