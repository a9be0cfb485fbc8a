// The font writer: sprite c - 31 is character c's glyph.
#include <gtest/gtest.h>

#include <stdexcept>

#include "library/spritesheet.h"
#include "tools/datakit/font.h"
#include "tools/datakit/font_set.h"
#include "tools/datakit/truetype_glyphs.h"

namespace {

// Glyphs start at the space, character 32, so sprite c - 31 leaves sprite 0 unused, with width 0.
TEST(FontWriter, SpriteOfACharacterIsCharacterLess31)
{
    std::vector<datakit::IndexedImage> glyphs;
    // The third argument is the fill; the 0 passed to make_font_sprites makes colour 0 count as
    // empty here, so the space's rows hold nothing.
    glyphs.emplace_back(5, 9, 0);  // space: 5 wide, lines 9 high
    glyphs.emplace_back(2, 9, 7);  // '!'
    glyphs.emplace_back(4, 9, 0);  // '"'
    // The single visible pixel of '"' sits at column 1, row 2.
    glyphs.back().at(1, 2) = 8;
    const std::vector<datakit::SheetSprite> sprites = datakit::make_font_sprites(glyphs, 0);
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(sprites[0].width, 0) << "sprite 0 is no character";
    EXPECT_EQ(sprites[' ' - 31].width, 5);
    EXPECT_EQ(sprites[' ' - 31].height, 9);
    EXPECT_EQ(sprites[' ' - 31].data, std::vector<uint8_t>(9, 0)) << "nine empty rows";
    EXPECT_EQ(sprites['!' - 31].width, 2);
    // Bytes 0 and 1 are the two empty rows, one zero byte each as the space shows; row 2 then
    // gives the skip of one column as 0xFF, 1, followed by colour 8.
    EXPECT_EQ(sprites['"' - 31].data[2], 0xFF) << "row 2: skip one, then the pixel";
    EXPECT_EQ(sprites['"' - 31].data[3], 1);
    EXPECT_EQ(sprites['"' - 31].data[4], 8);

    // An empty list is refused, and so are 225 glyphs, which would put the last glyph at character
    // 256.
    EXPECT_THROW(datakit::make_font_sprites({}, 0), std::invalid_argument);
    EXPECT_THROW(datakit::make_font_sprites(std::vector<datakit::IndexedImage>(225, datakit::IndexedImage(1, 1)), 0),
                 std::invalid_argument);
}

TEST(FontWriter, BlockFontFromTheBuiltInShapes)
{
    const std::vector<datakit::IndexedImage> glyphs = datakit::make_block_font_glyphs(2, 15, 1, 0);
    // The glyphs cover characters 32 through 154, so here the index is c - 32, one less than the
    // sprite numbering above.
    ASSERT_EQ(glyphs.size(), 154u - 32u + 1u);
    const datakit::IndexedImage& a = glyphs['A' - 32];
    EXPECT_EQ(a.width, 9);
    EXPECT_EQ(a.height, 15);
    // "A": a middle peak, then both sides.
    EXPECT_EQ(a.at(0, 0), 0);
    EXPECT_EQ(a.at(2, 0), 15);
    EXPECT_EQ(a.at(3, 1), 15);
    // Lit pixels are 15 and each casts a 1 at one column right and one row down, unless that pixel
    // is lit itself.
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

namespace {

// A single font entry that parse_drawn_glyphs looks up by stem; a drawing for any other stem is
// refused.
std::vector<datakit::FontEntry> one_font(const std::string& stem)
{
    datakit::FontEntry f;
    f.stem = stem;
    f.style.face_file = datakit::dejavu_folder() + "DejaVuSans-Bold.ttf";
    f.style.pixel_size = 7;
    return {f};
}

TEST(DrawnGlyphs, ADrawingReplacesTheFacesGlyphOneColumnInWithItsRowsOnTheBaseline)
{
    auto fonts = one_font("f");
    std::string why;
    // The header gives the font stem, the character and ABOVE, the number of drawn rows that sit
    // on or above the baseline; the lines starting with '#' before the header are skipped as
    // comments.
    ASSERT_TRUE(datakit::parse_drawn_glyphs("# a comment\nglyph f 2 2\n#.#\n.#.\n#..\n", fonts, &why)) << why;
    const auto& drawn = fonts[0].style.drawn;
    ASSERT_EQ(drawn.count('2'), 1u);
    EXPECT_EQ(drawn.at('2').above, 2);
    // A fresh entry with no drawings renders the plain face for comparison, and 254 is the
    // background that the checks read as unlit.
    const std::vector<datakit::IndexedImage> face = datakit::render_truetype_glyphs(one_font("f")[0].style, 254);
    const std::vector<datakit::IndexedImage> glyphs = datakit::render_truetype_glyphs(fonts[0].style, 254);
    const datakit::IndexedImage& two = glyphs['2' - 32];
    EXPECT_EQ(two.width, 4);                                   // the column before it and its three
    EXPECT_EQ(two.height, glyphs[0].height);                   // as high as the line
    EXPECT_EQ(glyphs['3' - 32].pixels, face['3' - 32].pixels); // the others are the face's
    // The third row hangs one below the baseline: where the face's 'x'
    // stands its last row.
    const datakit::IndexedImage& x = face['x' - 32];
    // The baseline is taken as the lowest row of the face's 'x' that holds any lit pixel.
    int baseline_row = -1;
    for (int y = 0; y < x.height; ++y)
        for (int c = 0; c < x.width; ++c)
            if (x.at(c, y) != 254)
                baseline_row = y;
    ASSERT_GE(baseline_row, 1);
    const int lit = fonts[0].style.colour;
    // With ABOVE 2, drawing row i lands at baseline - 1 + i, shifted one column right: "#.#"
    // lights column 1 at baseline - 1, ".#." lights column 2 on the baseline, and "#.." lights
    // column 1 one row below it.
    EXPECT_EQ(two.at(0, baseline_row - 1), 254); // the spacing column
    EXPECT_EQ(two.at(1, baseline_row - 1), lit);
    EXPECT_EQ(two.at(2, baseline_row - 1), 254);
    EXPECT_EQ(two.at(2, baseline_row), lit);
    EXPECT_EQ(two.at(1, baseline_row + 1), lit);
    EXPECT_EQ(two.at(3, baseline_row + 1), 254);
}

TEST(DrawnGlyphs, BadDrawingsAreRefusedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"glyph g 2 1\n#\n", "line 1:"},                   // a font the table does not have
        {"glyph f 2 1\n#\n\nglyph f 2 1\n#\n", "line 4:"}, // drawn twice
        {"glyph f 2 1\n##\n#\n", "line 3:"},               // rows of different widths
        {"glyph f 2 1\n#x\n", "line 2:"},                  // not '#' or '.'
        {"glyph f 2 3\n#\n#\n", "line 1:"},                // more rows above than drawn
        {"glyph f 2 0\n#\n", "line 1:"},                   // none on the baseline
        {"glyph f 2\n#\n", "line 1:"},                     // no ABOVE
        {"glyph f 22 1\n#\n", "line 1:"},                  // two characters
        {"glyph f 2 1\n\n", "line 1:"},                    // no rows
        {".#.\n", "line 1:"},                              // a row outside a drawing
    };
    for (const Case& c : cases) {
        auto fonts = one_font("f");
        std::string why;
        EXPECT_FALSE(datakit::parse_drawn_glyphs(c.text, fonts, &why)) << c.text;
        // rfind with a start of 0 can match only at position 0, so this checks that the reason
        // begins with the line prefix.
        EXPECT_EQ(why.rfind(c.line, 0), 0u) << c.text << " -> " << why;
    }
}

} // namespace
