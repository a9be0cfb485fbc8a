/*
 * Builds every font of the data set. It parses the font table, adds the hand-drawn glyphs to it,
 * renders each entry and checks the pair's size against the game's font cache. It then writes the
 * pair and keeps the glyphs in set.fonts for later art.
 */
#include "tools/datakit/font_files.h"

#include <stdexcept>

#include "tools/datakit/font.h"

namespace datakit {

void write_font_files(DataSet& set)
{
    std::vector<FontEntry> table;
    std::string why;
    if (!parse_font_table(set.source_text("fonts.txt"), set.palette, table, &why))
        throw std::runtime_error("fonts.txt: " + why);
    // This must run after the table parse, because drawn glyphs are attached to the table's
    // entries by stem.
    if (!parse_drawn_glyphs(set.source_text("font-glyphs.txt"), table, &why))
        throw std::runtime_error("font-glyphs.txt: " + why);
    for (const FontEntry& f : table) {
        GlyphSet glyphs{render_truetype_glyphs(f.style, TRANSPARENT)};
        const SheetFiles files = make_sprite_sheet(make_font_sprites(glyphs.glyphs, TRANSPARENT));
        if (files.tab.size() + files.dat.size() > FONT_CACHE_ARENA)
            throw std::runtime_error(f.stem + ": too large for the font cache");
        set.write(f.stem + ".tab", files.tab);
        set.write(f.stem + ".dat", files.dat);
        set.fonts[f.stem] = std::move(glyphs);
    }
}

} // namespace datakit
