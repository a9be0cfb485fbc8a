/*
 * Keeps the single SpriteSets record and reads sprites out of a sheet's loaded record span,
 * bounds-checked by index.
 */
#include "game/world/sprite_sets.h"

SpriteSets& sprite_sets()
{
    static SpriteSets sets;
    return sets;
}

void sprite_sets_reset() { sprite_sets() = SpriteSets{}; }

int sheet_count(const SheetCells& sheet)
{
    if (!sheet.first || !sheet.end)
        return 0;
    // The span is measured in bytes, and any partial trailing record is dropped. An end at or
    // before first counts as empty.
    const auto first = reinterpret_cast<uintptr_t>(sheet.first);
    const auto end = reinterpret_cast<uintptr_t>(sheet.end);
    return end > first ? static_cast<int>((end - first) / sizeof(GaSprite)) : 0;
}

const GaSprite* sheet_sprite(const SheetCells& sheet, int n)
{
    return n >= 0 && n < sheet_count(sheet) ? sheet.first + n : nullptr;
}
