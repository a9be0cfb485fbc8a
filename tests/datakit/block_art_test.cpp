// The block sheets: every code's block where the program's table looks for
// it, floors that fill their diamonds and tile the ground without gaps or
// overlaps, edge pieces standing on their tile, both sizes from one shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/world/tile_tables.h"
#include "tests/datakit/sample_palette.h"
#include "tools/datakit/block_art.h"
#include "tools/datakit/data_set.h"

namespace {

using datakit::IndexedImage;

const IndexedImage& picture(int code, int width)
{
    static std::map<std::pair<int, int>, IndexedImage> drawn;
    auto it = drawn.find({code, width});
    if (it == drawn.end())
        it = drawn.emplace(std::pair{code, width}, datakit::block_picture(code, sample_palette(), width)).first;
    return it->second;
}

bool inside_diamond(int x, int y, int w)
{
    const double dx = std::abs(x + 0.5 - w / 2.0) / (w / 2.0), dy = std::abs(y + 0.5 - w / 4.0) / (w / 4.0);
    return dx + dy < 1.0;
}

int lowest_opaque_row(const IndexedImage& image)
{
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != datakit::TRANSPARENT)
                return y;
    return -1;
}

class Floors : public ::testing::TestWithParam<int> {};

TEST_P(Floors, FillTheirDiamondAndNothingElse)
{
    for (const int w : {64, 32}) {
        const IndexedImage& image = picture(GetParam(), w);
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, w / 2);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(image.at(x, y) != datakit::TRANSPARENT, inside_diamond(x, y, w))
                    << "code " << GetParam() << " at " << w << ", pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFloorCode, Floors, ::testing::Range(0, 80));

TEST(BlockArt, NeighbouringFloorsCoverTheGroundExactlyOnce)
{
    // Tiles laid as the view lays them: (a, b) at ((a - b) w / 2, (a + b) w / 4).
    for (const int w : {64, 32}) {
        const IndexedImage& tile = picture(17, w);
        std::map<std::pair<int, int>, int> cover;
        for (int a = -2; a <= 2; ++a)
            for (int b = -2; b <= 2; ++b)
                for (int y = 0; y < tile.height; ++y)
                    for (int x = 0; x < tile.width; ++x)
                        if (tile.at(x, y) != datakit::TRANSPARENT)
                            ++cover[{x + (a - b) * w / 2, y + (a + b) * w / 4}];
        // The middle tile's box is covered once everywhere.
        for (int y = 0; y < w / 2; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(cover[std::pair(x, y)], 1) << w << ": " << x << "," << y;
    }
}

TEST(BlockArt, EverySheetEntryHoldsItsCodesBlock)
{
    for (const int w : {64, 32}) {
        const std::vector<datakit::SheetSprite> sheet = datakit::block_sheet(sample_palette(), w);
        ASSERT_EQ(static_cast<int>(sheet.size()), block_sheet_entry(BLOCK_TYPES - 1) + 1);
        EXPECT_EQ(sheet[80].width, 0) << "no code uses entry 80";
        for (int code = 0; code < BLOCK_TYPES; ++code) {
            const datakit::SheetSprite& s = sheet[static_cast<size_t>(block_sheet_entry(code))];
            const IndexedImage& image = picture(code, w);
            EXPECT_EQ(s.width, image.width) << code;
            EXPECT_EQ(s.height, image.height) << code;
        }
    }
}

// Codes the map holds on an edge: the pieces that must show, and the marks
// that must not.
TEST(BlockArt, EdgePiecesStandOnTheirTileAndMarksShowNothing)
{
    for (const int w : {64, 32})
        for (int code = 80; code < BLOCK_TYPES; ++code) {
            const IndexedImage& image = picture(code, w);
            const bool mark = code >= 142 && code <= 145;
            const bool empty = (code >= 134 && code <= 139) || code == 211;
            if (mark || empty) {
                EXPECT_EQ(image.width * image.height, 0) << code;
                continue;
            }
            ASSERT_GT(image.width * image.height, 0) << code;
            // Left edge on the tile's left corner, bottom on its bottom
            // corner: at least a tile wide and reaching down to the tile.
            EXPECT_GE(image.width, w) << code;
            EXPECT_GE(image.height, w / 2) << code;
        }
}

TEST(BlockArt, WallsStandOnTheEdgeTheirCodeNames)
{
    // A north or west wall's foot runs along the upper edges of the
    // diamond: its lowest pixels are those of the tile's side corners,
    // a quarter of the tile width above the block's bottom.
    const int walls[] = {80, 81, 82, 83, 88, 89, 96, 97, 126, 127, 195, 196, 212, 213};
    for (const int w : {64, 32})
        for (const int code : walls) {
            const IndexedImage& image = picture(code, w);
            const int foot = lowest_opaque_row(image);
            EXPECT_NEAR(foot, image.height - w / 4, w / 16 + 2) << code << " at " << w;
        }
}

TEST(BlockArt, BothSizesAreDrawnFromOneShape)
{
    for (int code = 80; code < BLOCK_TYPES; ++code) {
        const IndexedImage& large = picture(code, 64);
        const IndexedImage& small = picture(code, 32);
        if (large.width * large.height == 0) {
            EXPECT_EQ(small.width * small.height, 0) << code;
            continue;
        }
        EXPECT_NEAR(small.width, large.width / 2, 2) << code;
        EXPECT_NEAR(small.height, large.height / 2, 2) << code;
    }
}

} // namespace
