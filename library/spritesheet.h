// Sprite sheets: a .tab file of GaSprite records and a .dat file of the
// encoded pixel rows they refer to. A sprite's data field is an offset into
// its sheet's data block, on disk and in memory alike (an address would not
// fit its 32 bits on a 64-bit host): setting a sheet up registers the .dat
// block for its sprites, and GaSpriteData turns a sprite into the address of
// its pixel data.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "library/datatable.h"

// Records are read from files as they lie in memory.
static_assert(std::endian::native == std::endian::little);

#pragma pack(push, 1)
struct GaSprite {
    uint32_t data; // offset of the pixel data in the sheet's data block
    uint8_t width;
    uint8_t height;
};
#pragma pack(pop)
static_assert(sizeof(GaSprite) == 6);
static_assert(offsetof(GaSprite, data) == 0 && offsetof(GaSprite, width) == 4 && offsetof(GaSprite, height) == 5);

// A set-up sheet: its sprites [first, end) and its data block.
struct GaSpriteSheet {
    const GaSprite* first;
    const GaSprite* end;
    const uint8_t* base;
    uint32_t size;
};

constexpr int GA_SPRITE_SHEETS = 128;

struct GaSpriteSheetState {
    GaSpriteSheet sheets[GA_SPRITE_SHEETS];
    int count;
    int last_found; // the sheet of the last lookup, tried first
};
GaSpriteSheetState& ga_sprite_sheet_state();
void GaSpriteSheetStateReset();

// Sets the sheet of the sprites [first, end) up over the data block
// [base, base_end). `end` may be any address past the records (a .tab
// file's end): a partial record at the end is not a sprite. A sprite whose
// offset lies outside the block is made empty (width and height 0), so it
// draws nothing. Setting a sheet up again replaces the earlier set-up.
// 1, or -1 when GA_SPRITE_SHEETS sheets are already set up.
int GaSpriteSheetSetup(GaSprite* first, const void* end, const uint8_t* base, const uint8_t* base_end);
// Checks a sheet's two loaded files against the format before it is set
// up: the .tab file must be a whole number of records, and no sprite with
// pixels may have its data start at or past the end of the .dat file (such
// a sprite needs at least one byte there). 1 when they agree; otherwise the
// refusal (GaDataFileRefused, naming the file at fault) and 0 when the user
// continued.
int GaSpriteSheetCheck(const char* tab_name, const void* tab, uint32_t tab_size, const char* dat_name,
                       uint32_t dat_size);
// The same over a sheet's two data-table rows as GaDataLoadAll left them;
// a row that did not load (refused already) passes.
int GaSpriteSheetCheckRows(const GaDataTable& tab, const GaDataTable& dat);
// Forgets the sheet that starts at `first`; always 1, also when it was not set up.
int GaSpriteSheetReset(GaSprite* first, const void* end, const uint8_t* base);

// Cells of the pointers of one sheet, as data-table rows fill them: the
// .tab buffer and its end, the .dat buffer and its end. A list ends with a
// null `first` cell.
struct GaSpriteSheetCells {
    GaSprite** first;
    void** end;
    uint8_t** base;
    uint8_t** base_end;
};
// The same over every sheet of the list; 1, or -1 when a set-up failed.
int GaSpriteSheetSetupAll(const GaSpriteSheetCells* list);
int GaSpriteSheetResetAll(const GaSpriteSheetCells* list);

// The address of a sprite's pixel data, or null when the sprite is not part
// of a set-up sheet or its offset lies outside the data. `available`, when
// given, receives the bytes from there to the end of the data block:
// drawers read no further.
const uint8_t* GaSpriteData(const GaSprite* sprite, uint32_t* available = nullptr);

// Drops every sheet whose records or data lie in [block, block + size): the
// block is being freed.
void ga_sprite_sheets_forget(const void* block, uint32_t size);
