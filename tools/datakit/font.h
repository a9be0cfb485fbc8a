// Writer of fonts: a sprite sheet in the plain-run encoding whose sprite
// c - 31 is the glyph of character c. Sprite 0 is empty; sprite 1 is the
// space, whose width is the font's space width and whose height is its line
// height, so it is drawn as a box of transparent pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace datakit {

constexpr int FONT_FIRST_CHARACTER = 32;
constexpr int FONT_MAX_GLYPHS = 256 - FONT_FIRST_CHARACTER;

// `glyphs[i]` is the glyph of character 32 + i, pixels of `transparent`
// not drawn. Throws std::invalid_argument for no glyphs, more than 224, or
// a glyph larger than 255 x 255.
std::vector<SheetSprite> make_font_sprites(const std::vector<IndexedImage>& glyphs, uint8_t transparent);

bool write_font(const std::string& tab_host_path, const std::string& dat_host_path,
                const std::vector<IndexedImage>& glyphs, uint8_t transparent, bool packed = false);

// A font drawn by code from the library's built-in 3 x 6 font: characters
// 32 to 154, every lit pixel a `scale` x `scale` block of `colour`, with a
// shadow one pixel right and down in `shadow` (none when it is the
// transparent colour). Each glyph is 4 x scale + 1 wide (the last column
// and row are the shadow's) and 7 x scale + 1 high.
std::vector<IndexedImage> make_block_font_glyphs(int scale, uint8_t colour, uint8_t shadow, uint8_t transparent);

} // namespace datakit
