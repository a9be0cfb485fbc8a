/*
 * Keeps a fixed table of registered sprite sheets, each a block of GaSprite records [first, end)
 * paired with a pixel data block of size bytes. With it, GaSpriteData turns a record pointer into
 * its data pointer and the count of bytes left. Setup first drops any sheet whose records overlap
 * the new ones. It then zeroes the box of every record whose data offset lies outside the data
 * block, so the drawers skip it. Reset, the list forms and ga_sprite_sheets_forget remove entries.
 */
#include "library/spritesheet.h"

namespace {

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

bool overlaps(uintptr_t a_start, uintptr_t a_end, uintptr_t b_start, uintptr_t b_end)
{
    return a_start < b_end && b_start < a_end;
}

void remove_at(GaSpriteSheetState& s, int i)
{
    // Moves the last entry into the hole, so order is not kept. last_found goes back to 0, as it
    // may now name a moved or vacant slot.
    s.sheets[i] = s.sheets[--s.count];
    s.sheets[s.count] = GaSpriteSheet{};
    s.last_found = 0;
}

// Drops the sheets whose records overlap [start, end).
void remove_records(GaSpriteSheetState& s, uintptr_t start, uintptr_t end)
{
    // Walks downwards, so the entry remove_at swaps in, already visited, is not skipped.
    for (int i = s.count - 1; i >= 0; --i)
        if (overlaps(address(s.sheets[i].first), address(s.sheets[i].end), start, end))
            remove_at(s, i);
}

} // namespace

GaSpriteSheetState& ga_sprite_sheet_state()
{
    static GaSpriteSheetState s{};
    return s;
}

void GaSpriteSheetStateReset() { ga_sprite_sheet_state() = GaSpriteSheetState{}; }

int GaSpriteSheetSetup(GaSprite* first, const void* end, const uint8_t* base, const uint8_t* base_end)
{
    GaSpriteSheetState& s = ga_sprite_sheet_state();
    if (!first || !end || address(end) <= address(first))
        return 1;
    // A trailing partial record is not counted. A range shorter than one record registers nothing
    // and still returns 1.
    const uintptr_t count = (address(end) - address(first)) / sizeof(GaSprite);
    GaSprite* last = first + count;
    remove_records(s, address(first), address(last));
    if (count == 0)
        return 1;

    uint32_t size = 0;
    // Without a valid data block, size stays 0 and every record with a nonzero box is zeroed
    // below.
    if (base && base_end && address(base_end) > address(base))
        size = static_cast<uint32_t>(address(base_end) - address(base));
    for (GaSprite* sprite = first; sprite != last; ++sprite) {
        if (sprite->width && sprite->height && sprite->data >= size) {
            sprite->width = 0;
            sprite->height = 0;
        }
    }
    // A full table gives -1, after the records were already checked and overlapping sheets
    // dropped.
    if (s.count == GA_SPRITE_SHEETS)
        return -1;
    s.sheets[s.count++] = GaSpriteSheet{first, last, base, size};
    return 1;
}

int GaSpriteSheetReset(GaSprite* first, const void*, const uint8_t*)
{
    GaSpriteSheetState& s = ga_sprite_sheet_state();
    for (int i = 0; i < s.count; ++i) {
        if (s.sheets[i].first == first) {
            remove_at(s, i);
            break;
        }
    }
    return 1;
}

int GaSpriteSheetSetupAll(const GaSpriteSheetCells* list)
{
    int result = 1;
    // The list ends at an entry whose first is null. Each field is read through its pointer at
    // call time.
    for (; list->first; ++list)
        if (GaSpriteSheetSetup(*list->first, *list->end, *list->base, *list->base_end) != 1)
            result = -1;
    return result;
}

int GaSpriteSheetResetAll(const GaSpriteSheetCells* list)
{
    for (; list->first; ++list)
        GaSpriteSheetReset(*list->first, *list->end, *list->base);
    return 1;
}

const uint8_t* GaSpriteData(const GaSprite* sprite, uint32_t* available)
{
    GaSpriteSheetState& s = ga_sprite_sheet_state();
    const uintptr_t at = address(sprite);
    for (int n = 0; n < s.count; ++n) {
        // The search starts at the last sheet found: with 5 sheets and last_found 3 it tries 3, 4,
        // 0, 1, 2.
        const int i = (s.last_found + n) % s.count;
        const GaSpriteSheet& e = s.sheets[i];
        if (at < address(e.first) || at >= address(e.end))
            continue;
        // A pointer into the middle of a record is no sprite.
        if ((at - address(e.first)) % sizeof(GaSprite) != 0)
            return nullptr;
        s.last_found = i;
        const uint32_t offset = sprite->data;
        if (offset >= e.size)
            return nullptr;
        if (available)
            *available = e.size - offset;
        return e.base + offset;
    }
    return nullptr;
}

void ga_sprite_sheets_forget(const void* block, uint32_t size)
{
    GaSpriteSheetState& s = ga_sprite_sheet_state();
    const uintptr_t start = address(block);
    // A size of 0 counts as one byte, so freeing a block at a sheet's start still drops the sheet.
    const uintptr_t end = start + (size ? size : 1);
    for (int i = s.count - 1; i >= 0; --i) {
        const GaSpriteSheet& e = s.sheets[i];
        if (overlaps(address(e.first), address(e.end), start, end) ||
            overlaps(address(e.base), address(e.base) + (e.size ? e.size : 1), start, end))
            remove_at(s, i);
    }
}
