/*
 * Tests filled and outline boxes, axis lines, the translucency pixel rule, the palette test grid
 * and the row and block copies, using the DrawTest fixture's buffer, `at` and `changed` helpers.
 * Most tests clear the buffer, draw, and compare the list of changed pixels with rectangles built
 * in row-major order (row, then column). The clipping cases show a window of W by H = 32 by 24.
 * Several cases place edges near the 32-bit limits, where a sum such as x + w would overflow; they
 * still expect only in-window pixels to be drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "library/boxes.h"
#include "screen_fixture.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Lists every pixel of a w by h rectangle at (x, y), row by row. The list is empty when w or h is
// zero or negative.
Pixels rect(int x, int y, int w, int h)
{
    Pixels out;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            out.emplace_back(xx, yy);
    return out;
}

using BoxTest = DrawTest;

struct FillCase {
    int32_t x, y, w, h;
    int fx, fy, fw, fh; // the filled rectangle; fw = 0 for none
};

TEST_F(BoxTest, FillBoxIsClippedToTheWindow)
{
    // For example, x -3 with width 5 covers columns -3..1, and clipping keeps columns 0 and 1.
    // Width 3 from -3 ends at column -1, so nothing is drawn. x 30 with width 10 keeps columns 30
    // and 31. INT32_MAX - 1 plus INT32_MAX would overflow, yet nothing may be drawn.
    const FillCase cases[] = {
        {-3, 2, 5, 1, 0, 2, 2, 1},   // two columns left
        {-3, 2, 3, 1, 0, 0, 0, 0},   // nothing
        {30, 22, 10, 10, 30, 22, 2, 2},
        {5, -4, 2, 6, 5, 0, 2, 2},
        {0, 24, 5, 5, 0, 0, 0, 0},
        {32, 0, 5, 5, 0, 0, 0, 0},
        {3, 3, 0, 4, 0, 0, 0, 0},
        {3, 3, -2, 4, 0, 0, 0, 0},
        {-100, -100, 1000, 1000, 0, 0, W, H},
        {INT32_MAX - 1, 0, INT32_MAX, 5, 0, 0, 0, 0},
        {INT32_MIN, 1, INT32_MAX, 2, 0, 0, 0, 0},
        {1, 1, INT32_MAX, INT32_MAX, 1, 1, W - 1, H - 1},
    };
    for (const FillCase& c : cases) {
        std::fill(buffer.begin(), buffer.end(), 0);
        GaFillBox(c.x, c.y, c.w, c.h, 9);
        EXPECT_EQ(changed(), rect(c.fx, c.fy, c.fw, c.fh)) << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
}

TEST_F(BoxTest, DrawingIsRelativeToTheWindowOrigin)
{
    // With the window at (10,5), sized 8 by 6, coordinates are relative to its origin. A fill from
    // (-2,-2) is clipped to exactly the window's pixels in buffer coordinates.
    GaScreenSetGraphicsWindow(10, 5, 8, 6);
    GaFillBox(-2, -2, 100, 100, 4);
    EXPECT_EQ(changed(), rect(10, 5, 8, 6));
    std::fill(buffer.begin(), buffer.end(), 0);
    GaDrawAxisLine(-5, 2, 50, 2, 4);
    GaDrawAxisLine(3, -5, 3, 50, 4);
    // The horizontal line is window row 2, which is buffer row 7, columns 10..17. The vertical
    // line is window column 3, which is buffer column 13, rows 5..10. Their shared pixel (13,7) is
    // listed only once.
    Pixels expected = rect(10, 7, 8, 1);
    for (int y = 5; y < 11; ++y)
        if (y != 7)
            expected.emplace_back(13, y);
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    EXPECT_EQ(changed(), expected);
}

TEST_F(BoxTest, PixelRuleUsesTheTableInTheOrderTheFlagsSay)
{
    struct Case {
        uint16_t flags;
        uint8_t expected; // colour 5 over old 3
    } cases[] = {
        {0, 5},
        {GA_DRAW_TRANSLUCENT, 5 + 2 * 3},                               // [c][old]
        {GA_DRAW_TRANSLUCENT_REVERSE, 3 + 2 * 5},                       // [old][c]
        {GA_DRAW_TRANSLUCENT | GA_DRAW_TRANSLUCENT_REVERSE, 5 + 2 * 3}, // 0x4 wins
        {GA_DRAW_MIRROR | GA_DRAW_TEXT_LEFT | GA_DRAW_REMAP, 5},        // other flags do nothing here
    };
    for (const Case& c : cases) {
        ga_screen().draw_flags = c.flags;
        std::fill(buffer.begin(), buffer.end(), 3);
        GaFillBox(1, 1, 2, 2, 5);
        GaDrawAxisLine(10, 1, 12, 1, 5);
        GaDrawAxisLine(15, 1, 15, 3, 5);
        GaFillBoxUnclipped(20, 1, 2, 2, 5);
        for (auto [x, y] : {std::pair{1, 1}, {2, 2}, {10, 1}, {12, 1}, {15, 3}, {20, 1}, {21, 2}})
            EXPECT_EQ(at(x, y), c.expected) << "flags " << c.flags << " at " << x << "," << y;
        // (0,0) lies outside every shape, so it keeps the old colour.
        EXPECT_EQ(at(0, 0), 3);
    }
}

TEST_F(BoxTest, TranslucencyWithoutATableDrawsPlainly)
{
    // With no table, the translucent flag is ignored.
    ga_screen().translucency_table = nullptr;
    ga_screen().draw_flags = GA_DRAW_TRANSLUCENT;
    GaFillBox(0, 0, 2, 2, 7);
    EXPECT_EQ(at(1, 1), 7);
}

struct LineCase {
    int32_t x1, y1, x2, y2;
    Pixels expected;
};

TEST_F(BoxTest, AxisLinesIncludeBothEndsInEitherOrder)
{
    // Swapped ends give the same pixels, and equal ends give one pixel. When both coordinates
    // differ, only the upper row, between the two x values, is drawn. Lines wholly outside the
    // window draw nothing.
    const LineCase cases[] = {
        {10, 5, 2, 5, rect(2, 5, 9, 1)},
        {4, 4, 4, 4, {{4, 4}}},
        {6, 9, 6, 3, rect(6, 3, 1, 7)},
        {-5, 0, 3, 0, rect(0, 0, 4, 1)},
        {30, 23, 40, 23, rect(30, 23, 2, 1)},
        {2, 8, 5, 3, rect(2, 3, 4, 1)}, // both coordinates differ: the upper row
        {-5, 0, -1, 0, {}},
        {3, 24, 3, 30, {}},
        {3, -9, 3, -1, {}},
    };
    for (const LineCase& c : cases) {
        std::fill(buffer.begin(), buffer.end(), 0);
        GaDrawAxisLine(c.x1, c.y1, c.x2, c.y2, 1);
        EXPECT_EQ(changed(), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(BoxTest, OutlineBoxes)
{
    ga_screen().draw_flags = GA_DRAW_OUTLINE;
    EXPECT_EQ(GaDrawBox(2, 3, 5, 4, 1), 1);
    // The top and bottom rows are full, and the side columns 2 and 6 appear only on the rows
    // between them.
    Pixels expected = rect(2, 3, 5, 1);
    expected.emplace_back(2, 4);
    expected.emplace_back(6, 4);
    expected.emplace_back(2, 5);
    expected.emplace_back(6, 5);
    for (auto p : rect(2, 6, 5, 1))
        expected.push_back(p);
    EXPECT_EQ(changed(), expected);

    std::fill(buffer.begin(), buffer.end(), 0);
    EXPECT_EQ(GaDrawBox(2, 3, 3, 2, 1), 1);
    EXPECT_EQ(changed(), rect(2, 3, 3, 2)) << "height 2: two rows, no sides";

    std::fill(buffer.begin(), buffer.end(), 0);
    // In outline mode, zero or negative sizes return -1 and draw nothing. Filled boxes of no size
    // return 1 instead.
    EXPECT_EQ(GaDrawBox(1, 1, 0, 5, 1), -1);
    EXPECT_EQ(GaDrawBox(1, 1, 5, 0, 1), -1);
    EXPECT_EQ(GaDrawBox(1, 1, -3, 5, 1), -1);
    EXPECT_TRUE(changed().empty());
}

// Edges near the 32-bit limits lie outside the window: only the parts of
// the outline that are inside it are drawn.
struct OutlineCase {
    int32_t x, y, w, h;
    Pixels expected;
};

TEST_F(BoxTest, OutlinesAtTheIntegerLimitsDrawOnlyWhatIsInTheWindow)
{
    // Starting at y -2, the top edge lies off the window and the bottom edge lies far below it.
    // The sides at x 3 and x 3 + 5 - 1 = 7 cross every row.
    Pixels both_sides; // columns 3 and 7 down the whole window
    for (int y = 0; y < H; ++y) {
        both_sides.emplace_back(3, y);
        both_sides.emplace_back(7, y);
    }
    // Every case still returns 1, even when nothing is drawn. In the last case only column W - 1,
    // rows 2..4, lies in the window.
    const OutlineCase cases[] = {
        {3, INT32_MAX, 5, 5, {}},
        {3, INT32_MAX - 1, 5, INT32_MAX, {}},
        {INT32_MAX, 3, 5, 5, {}},
        {3, INT32_MIN, 5, 5, {}},
        {INT32_MIN, 3, 5, 5, {}},
        {3, -2, 5, INT32_MAX, both_sides},
        {W - 1, 2, INT32_MAX, 3, rect(W - 1, 2, 1, 3)},
    };
    ga_screen().draw_flags = GA_DRAW_OUTLINE;
    for (const OutlineCase& c : cases) {
        std::fill(buffer.begin(), buffer.end(), 0);
        EXPECT_EQ(GaDrawBox(c.x, c.y, c.w, c.h, 9), 1);
        EXPECT_EQ(changed(), c.expected) << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
}

TEST_F(BoxTest, OutlineOfHeightOneBlendsItsRowTwice)
{
    // With height 1, the top and bottom edges fall on the same row, so that row is blended twice.
    ga_screen().draw_flags = GA_DRAW_OUTLINE | GA_DRAW_TRANSLUCENT;
    std::fill(buffer.begin(), buffer.end(), 1);
    GaDrawBox(0, 0, 3, 1, 5);
    // [5][1] = 7, then [5][7] = 19.
    EXPECT_EQ(at(0, 0), 19);
    EXPECT_EQ(at(2, 0), 19);
    EXPECT_EQ(at(0, 1), 1);
}

TEST_F(BoxTest, FilledBoxesOfNoSizeDrawNothingAndSucceed)
{
    EXPECT_EQ(GaDrawBox(1, 1, 0, 5, 1), 1);
    EXPECT_TRUE(changed().empty());
    EXPECT_EQ(GaDrawBox(1, 2, 3, 4, 1), 1);
    EXPECT_EQ(changed(), rect(1, 2, 3, 4));
}

TEST_F(BoxTest, BoxFromCornersIncludesBothCorners)
{
    // The corners may come in any order and both are included: x 3..8 gives width 6, and y 2..6
    // gives height 5. Equal corners give a single pixel, even in outline mode.
    EXPECT_EQ(GaDrawBoxCoords(8, 6, 3, 2, 1), 1);
    EXPECT_EQ(changed(), rect(3, 2, 6, 5));
    std::fill(buffer.begin(), buffer.end(), 0);
    ga_screen().draw_flags = GA_DRAW_OUTLINE;
    EXPECT_EQ(GaDrawBoxCoords(4, 4, 4, 4, 1), 1);
    EXPECT_EQ(changed(), rect(4, 4, 1, 1));
}

TEST_F(BoxTest, PaletteTestGridDrawsEveryColourAndRestoresTheState)
{
    // The 32 by 48 buffer is prefilled with 0xAA so that any pixel left unwritten shows up. A grid
    // of 16 by 16 cells of 2 by 3 pixels fills it exactly. For example, pixel (5,7) is colour (7 /
    // 3) * 16 + 5 / 2 = 34. The whole grid is filled even with the outline flag set.
    std::vector<uint8_t> big(32 * 48, 0xAA);
    ga_screen().work_buffer = big.data();
    ga_screen().buffer_height = 48;
    GaScreenSetGraphicsWindow(0, 0, 32, 48);
    ga_screen().draw_flags = GA_DRAW_OUTLINE | GA_DRAW_TRANSLUCENT;
    ga_screen().text_colour = 77;
    EXPECT_EQ(GaPaletteTestGrid(0, 0, 2, 3, 1), 1);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(big[y * 32 + x], (y / 3) * 16 + x / 2) << x << "," << y;
    EXPECT_EQ(ga_screen().draw_flags, GA_DRAW_OUTLINE | GA_DRAW_TRANSLUCENT);
    EXPECT_EQ(ga_screen().text_colour, 77);
}

TEST_F(BoxTest, CopyRowsTakesWholeWordsOfTheWindowWidth)
{
    // Each row copies only whole four-byte words, so a 10-wide window copies 8 bytes a row. The
    // source is read as packed 8-byte rows, and the destination rows lie W apart, starting at
    // buffer row 1.
    GaScreenSetGraphicsWindow(0, 0, 10, 3); // 10 wide: two words a row
    std::vector<uint8_t> source(30);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    GaBufferCopyRows(source.data(), buffer.data() + W, 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool copied = y >= 1 && y <= 3 && x < 8;
            ASSERT_EQ(at(x, y), copied ? (y - 1) * 8 + x + 1 : 0) << x << "," << y;
        }
}

TEST_F(BoxTest, CopyBlockMovesAWordAlignedBlock)
{
    std::vector<uint8_t> source(W * H);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i % 251 + 1);
    // Source (4,2) lands at destination (12,10) for 3 rows. A width of 9 copies 8 columns, which
    // is why the expected source index is offset by 8 in x and y.
    GaBufferCopyBlock(4, 12, source.data(), 2, buffer.data(), 10, 9, 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool copied = y >= 10 && y < 13 && x >= 12 && x < 20;
            ASSERT_EQ(at(x, y), copied ? source[(y - 8) * W + x - 8] : 0) << x << "," << y;
        }
}

} // namespace
