// Loaded files checked against their formats before use. Apart from the
// loaders they check, so that a program that draws sprites or sets palettes
// without loading data files (the upgrader) links none of the data tables.
#include <cstring>

#include "library/datatable.h"
#include "library/palette.h"
#include "library/spritesheet.h"

int GaSpriteSheetCheck(const char* tab_name, const void* tab, uint32_t tab_size, const char* dat_name,
                       uint32_t dat_size)
{
    if (tab_size % sizeof(GaSprite) != 0) {
        GaDataFileRefused(tab_name, "its %u bytes are not a whole number of %u-byte sprite records",
                          static_cast<unsigned>(tab_size), static_cast<unsigned>(sizeof(GaSprite)));
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(tab);
    for (uint32_t n = 0; bytes && n < tab_size / sizeof(GaSprite); ++n) {
        GaSprite sprite;
        std::memcpy(&sprite, bytes + n * sizeof(GaSprite), sizeof sprite);
        if (sprite.width && sprite.height && sprite.data >= dat_size) {
            GaDataFileRefused(dat_name, "sprite %u of %s has its pixels at byte %u, past the file's %u bytes",
                              static_cast<unsigned>(n), tab_name, static_cast<unsigned>(sprite.data),
                              static_cast<unsigned>(dat_size));
            return 0;
        }
    }
    return 1;
}

int GaSpriteSheetCheckRows(const GaDataTable& tab, const GaDataTable& dat)
{
    if (!tab.buffer_cell || !*tab.buffer_cell || !dat.buffer_cell || !*dat.buffer_cell)
        return 1;
    return GaSpriteSheetCheck(tab.name, *tab.buffer_cell, tab.size, dat.name, dat.size);
}

int GaPaletteFileCheck(const char* name, int length)
{
    if (length == GA_PALETTE_SIZE)
        return 1;
    if (length < 0)
        GaDataFileRefused(name, "the palette is missing or cannot be read");
    else
        GaDataFileRefused(name, "%d bytes, where a palette has %d", length, GA_PALETTE_SIZE);
    return 0;
}
