// The font cache: the 48 numbered fonts, each a sprite sheet in a .tab/.dat
// file pair, loaded on first use into one fixed arena of 81,000 bytes. When
// the arena is full the fonts used least recently are dropped and the rest
// packed to its front. Records (FontMem) describe the arena's ranges; three
// lists run through them: spare records, free ranges and loaded fonts (the
// loaded ones in rising arena order).
//
// A loaded font's sprites keep their offsets into its .dat part; the cache
// sets the font up as a sprite sheet over that part, and sets it up again
// wherever packing moves it, so the text drawer always finds its glyphs.
#pragma once
#include <cstdint>

constexpr int MAX_NB_FONTS = 48;
constexpr int32_t FONT_ARENA_SIZE = 81000;
constexpr int8_t FONT_LIST_END = -1;

constexpr const char* FONT_CACHE_PANIC =
    "FONT CACHE IS PANICKED! Increase MAX_NB_FONTS (number of FontMem structures)!\n";

struct FontMem {
    int32_t offset;     // arena offset of the range
    int32_t dat_offset; // arena offset of the font's .dat part
    int32_t size;       // bytes in the range
    uint32_t last_use;  // the frame's millisecond clock when last selected
    uint8_t font;       // font number
    int8_t next;        // next record of its list; FONT_LIST_END ends it
};

struct FontCacheState {
    uint8_t arena[FONT_ARENA_SIZE];
    FontMem records[MAX_NB_FONTS];
    int8_t spare_head;
    int8_t free_head;
    int8_t used_head;                  // loaded fonts, rising offsets
    uint8_t font_record[MAX_NB_FONTS]; // font n: its record + 1, 0 not loaded
    uint8_t resolution;                // for which the cache was filled; 0 none yet
    uint8_t retrying;                  // guards the one retry of an allocation
};

FontCacheState& font_cache();
// The cache as at start: empty, nothing filled for any resolution.
void font_cache_state_reset();

// The file-name stems of the fonts at a resolution (13: 640 x 480, any
// other: 320 x 200), 48 of them; the screen layout's resolution picks the
// list that select_font reads.
const char* const* font_name_list(int resolution);

// Makes font n (0 to 47) the text drawer's current font, loading it on
// first use. A font that cannot be loaded leaves the current font as it
// was; a number outside 0 to 47 is ignored.
void select_font(int n);

// The operations on records, for select_font and the tests.
// Pops a spare record; none left: prints the panic text, -1.
int take_font_slot();
// Clears the record's range and puts it back on the spare list.
void release_font_slot(int record);
// Every record spare, nothing loaded, one free range over the whole arena.
void reset_font_cache();
// Returns a range to the free list, joined to the first neighbour found.
void add_free_font_range(int record);
// Stamps the record with the frame's time and links it into the loaded
// list before the first font at an equal or higher offset.
void add_used_font(int record);
// A record for `size` bytes of the arena, dropping old fonts and packing
// the rest once when no free range is large enough; -1 when there is none.
int alloc_font_range(int32_t size);
// Drops the least recently used fonts until `need` bytes were freed or no
// font is left.
void evict_fonts(int32_t need);
// Moves every loaded font down to the front of the arena; the free space
// becomes one range at the end.
void compact_font_cache();
// Sets the record's font up as a sprite sheet over its .dat part.
bool relocate_sprite_table(int record);
