/*
 * Turns glyph images into the sprites of a font sheet and writes them. It can also draw a whole
 * glyph set by scaling up the library's built-in debug font, so a font can be made with no face
 * file.
 */
#include "tools/datakit/font.h"

#include <stdexcept>

#include "library/debugfont.h"

namespace datakit {

std::vector<SheetSprite> make_font_sprites(const std::vector<IndexedImage>& glyphs, uint8_t transparent)
{
    if (glyphs.empty() || glyphs.size() > FONT_MAX_GLYPHS)
        throw std::invalid_argument("font: 1 to 224 glyphs");
    std::vector<SheetSprite> sprites;
    // Index 0 stays empty, so glyph i lands at sprite i + 1 and character 32 + i is sprite c - 31.
    sprites.push_back(SheetSprite{}); // sprite 0: no character
    for (const IndexedImage& g : glyphs)
        sprites.push_back(plain_run_sprite(g, transparent));
    return sprites;
}

bool write_font(const std::string& tab_host_path, const std::string& dat_host_path,
                const std::vector<IndexedImage>& glyphs, uint8_t transparent, bool packed)
{
    return write_sprite_sheet(tab_host_path, dat_host_path, make_font_sprites(glyphs, transparent), packed);
}

std::vector<IndexedImage> make_block_font_glyphs(int scale, uint8_t colour, uint8_t shadow, uint8_t transparent)
{
    if (scale < 1 || scale > 8)
        throw std::invalid_argument("font: scale 1 to 8");
    const int width = GA_DEBUG_FONT_ADVANCE * scale + 1;
    const int height = (GA_DEBUG_FONT_ROWS + 1) * scale + 1;
    std::vector<IndexedImage> glyphs;
    for (int c = GA_DEBUG_FONT_FIRST; c <= GA_DEBUG_FONT_LAST; ++c) {
        IndexedImage g(width, height, transparent);
        const auto& rows = GaDebugFont[c - GA_DEBUG_FONT_FIRST];
        auto lit = [&](int x, int y) {
            // Pixels outside the three-column glyph area are never lit, so lit(x - 1, y - 1) is
            // also false on the first row and column.
            if (x < 0 || y < 0 || x >= 3 * scale || y >= GA_DEBUG_FONT_ROWS * scale)
                return false;
            // Each scale x scale block reads one font bit, with the leftmost column as bit 2: with
            // scale 2, x = 3 is font column 1, so bit 1 is tested.
            return (ga_debug_font_columns(rows[y / scale]) >> (2 - x / scale) & 1) != 0;
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (lit(x, y))
                    g.at(x, y) = colour;
                else if (shadow != transparent && lit(x - 1, y - 1))
                    g.at(x, y) = shadow;
            }
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

} // namespace datakit
