// The font writer: sprite c - 31 is character c's glyph.
#include <gtest/gtest.h>

#include <stdexcept>

#include "library/spritesheet.h"
#include "tools/datakit/font.h"

namespace {

TEST(FontWriter, SpriteOfACharacterIsCharacterLess31)
{
    std::vector<datakit::IndexedImage> glyphs;
    glyphs.emplace_back(5, 9, 0);  // space: 5 wide, lines 9 high
    glyphs.emplace_back(2, 9, 7);  // '!'
    glyphs.emplace_back(4, 9, 0);  // '"'
    glyphs.back().at(1, 2) = 8;
    const std::vector<datakit::SheetSprite> sprites = datakit::make_font_sprites(glyphs, 0);
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(sprites[0].width, 0) << "sprite 0 is no character";
    EXPECT_EQ(sprites[' ' - 31].width, 5);
    EXPECT_EQ(sprites[' ' - 31].height, 9);
    EXPECT_EQ(sprites[' ' - 31].data, std::vector<uint8_t>(9, 0)) << "nine empty rows";
    EXPECT_EQ(sprites['!' - 31].width, 2);
    EXPECT_EQ(sprites['"' - 31].data[2], 0xFF) << "row 2: skip one, then the pixel";
    EXPECT_EQ(sprites['"' - 31].data[3], 1);
    EXPECT_EQ(sprites['"' - 31].data[4], 8);

    EXPECT_THROW(datakit::make_font_sprites({}, 0), std::invalid_argument);
    EXPECT_THROW(datakit::make_font_sprites(std::vector<datakit::IndexedImage>(225, datakit::IndexedImage(1, 1)), 0),
                 std::invalid_argument);
}

TEST(FontWriter, BlockFontFromTheBuiltInShapes)
{
    const std::vector<datakit::IndexedImage> glyphs = datakit::make_block_font_glyphs(2, 15, 1, 0);
    ASSERT_EQ(glyphs.size(), 154u - 32u + 1u);
    const datakit::IndexedImage& a = glyphs['A' - 32];
    EXPECT_EQ(a.width, 9);
    EXPECT_EQ(a.height, 15);
    // "A": a middle peak, then both sides.
    EXPECT_EQ(a.at(0, 0), 0);
    EXPECT_EQ(a.at(2, 0), 15);
    EXPECT_EQ(a.at(3, 1), 15);
    EXPECT_EQ(a.at(4, 1), 1) << "the shadow, one right and one down";
    EXPECT_EQ(a.at(4, 0), 0);
    EXPECT_EQ(a.at(0, 2), 15);
    EXPECT_EQ(a.at(5, 2), 15);
    EXPECT_EQ(a.at(2, 2), 0);
    for (int y = 0; y < glyphs[0].height; ++y)
        for (int x = 0; x < glyphs[0].width; ++x)
            EXPECT_EQ(glyphs[0].at(x, y), 0) << "the space is empty";
    EXPECT_THROW(datakit::make_block_font_glyphs(0, 1, 0, 0), std::invalid_argument);
}

} // namespace
