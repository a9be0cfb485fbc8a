// The save regions: the fixed list of state regions whose bytes, one after
// the other with no header, make a saved game. The synchronised ones are
// also what a network game resends when the machines drift apart. The
// regions hold no addresses, so saving and loading copy them unchanged.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint16_t SAVE_VERSION = 3;

enum SaveRow : uint8_t {
    ROW_VERSION,
    ROW_LEVEL,
    ROW_LEVEL_SET,
    ROW_MAP,
    ROW_THING,
    ROW_ROOMS,
    ROW_PAGERS,
    ROW_CONTROL,
    ROW_LISTHEAD,
    ROW_RODADEZI,
    ROW_PLAYERCALL,
    ROW_PARCELS,
    ROW_VIEW_FIRST,
    ROW_VIEW_SECOND,
    ROW_TICK_CALLS,
    ROW_TICK,
    ROW_MAIN_SEED,
    ROW_INTERACTION,
    ROW_AWARDS,
    ROW_EVENTS,
    ROW_SHARED_FLAGS,
    SAVE_ROW_COUNT
};

// The bytes of each row, in file order.
constexpr uint32_t SAVE_ROW_LENGTH[SAVE_ROW_COUNT] = {
    2, 1, 10, 131072, 262500, 3500, 330, 1617, 936, 18788, 600, 200, 4, 4, 4, 4, 4, 376, 341, 17, 4,
};

// Where a row starts in a saved game.
constexpr uint32_t save_row_offset(int row)
{
    uint32_t offset = 0;
    for (int i = 0; i < row; ++i)
        offset += SAVE_ROW_LENGTH[i];
    return offset;
}

constexpr uint32_t SAVED_GAME_SIZE = save_row_offset(SAVE_ROW_COUNT);
static_assert(SAVED_GAME_SIZE == 420314);
static_assert(save_row_offset(ROW_LEVEL) == 2); // read_save_level reads it there

// Rows 0..6, 8, 10, 11 and 14..16: the same on every machine of a network
// game. The others are each machine's own.
constexpr bool is_synchronised_region(int row)
{
    return (row >= ROW_VERSION && row <= ROW_PAGERS) || row == ROW_LISTHEAD || row == ROW_PLAYERCALL ||
           row == ROW_PARCELS || (row >= ROW_TICK_CALLS && row <= ROW_MAIN_SEED);
}

// Bytes of a synchronised row that each machine keeps for itself: the
// placement highlight bits of the map cells' flags and the panel bytes of
// the player calls (each machine's control panel writes those of its own
// player's calls). The function clears them in `length` bytes that lie at
// `offset` in the row; null for a row that has none. The state hash, the
// page checksums and the pages a resynchronisation sends leave them out,
// and a received page keeps the receiver's own.
using ClearLocalBytes = void (*)(uint8_t* bytes, uint32_t offset, uint32_t length);
ClearLocalBytes local_bytes_clearer(int row);

struct SaveRegion {
    uint8_t* address; // null: the list ends here
    uint32_t length;
};

struct SaveRegions {
    SaveRegion rows[SAVE_ROW_COUNT + 1]; // the last row ends the list
    uint16_t version;                    // row 0: always SAVE_VERSION
    uint32_t transfer_total;             // network games: the synchronised rows' bytes
};

SaveRegions& save_regions();
void save_regions_reset();

// Puts the current addresses of the state regions into the rows; in a
// network game also sums the synchronised lengths and, on the host, the
// page checksums. False, with the list ending at that row, when a row's
// region is not in memory (a memory area not taken).
bool fill_save_regions();

// The regions' bytes in order into `image` (SAVED_GAME_SIZE bytes), and
// back. Both need the rows filled. The map's placement highlight is no
// part of a saved game: it is cleared in the image written, and in the map
// taken from an image, which a file may hold. The image also carries what
// has no region of its own: the census sums and the rivals' buckets, as a
// list in the spare bytes of the hospital records (game/sim/carried_list.h),
// and where in its frame the game was saved, in the interaction block
// (game/sim/saved_words.h). Taking an image gives them back to the census,
// the buckets and the game clock and clears those bytes in memory; spare
// bytes that hold no list stay as they came.
void copy_regions_to_image(uint8_t* image);
void copy_image_to_regions(const uint8_t* image);
