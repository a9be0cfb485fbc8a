/*
 * Tests GaDrawTriangle on the shared drawing fixture, which gives a buffer, the window helpers and
 * changed(), the list of set pixels. The corners are in window coordinates. Only one winding order
 * draws, and the bottom row and each span's right end are left out. Tests compare pixel lists
 * between drawings, so rotating the corners, moving the window or changing flags can be checked
 * against a known shape.
 */
#include <gtest/gtest.h>

#include <random>

#include "library/triangle.h"
#include "screen_fixture.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

struct TriangleTest : DrawTest {
    // Pixels per row, left and right end, from a drawing.
    size_t count() const { return changed().size(); }
};

TEST_F(TriangleTest, FlatTopClockwiseFillsRowsAboveTheBottom)
{
    // Row r covers x = 0 to 9 − r, so 10 + 9 + … + 1 = 55 pixels; row 10 and column 10 are not
    // drawn.
    GaDrawTriangle(0, 0, 10, 0, 0, 10, 1);
    Pixels expected;
    // Built row by row, left to right, so it can be compared with changed() as a whole.
    for (int r = 0; r < 10; ++r)
        for (int x = 0; x <= 9 - r; ++x)
            expected.emplace_back(x, r);
    EXPECT_EQ(changed(), expected);
    EXPECT_EQ(expected.size(), 55u);
}

TEST_F(TriangleTest, CounterClockwiseOrFlatDrawsNothing)
{
    // Each entry is x1, y1, x2, y2, x3, y3.
    const int32_t cases[][6] = {
        {0, 0, 0, 10, 10, 0},  // the flat-top case given the other way round
        {10, 0, 0, 0, 5, 8},   // flat top, the top point followed by the other is the right one
        {0, 5, 10, 5, 20, 5},  // one row
        {5, 0, 0, 10, 12, 6},  // three rows, long edge on the right but counter-clockwise
        {0, 0, 5, 10, 10, 10}, // flat bottom the wrong way
        {3, 30, 9, 40, 1, 50}, // below the window
    };
    for (const auto& c : cases) {
        // Cleared before each case so a pixel left by an earlier case cannot be counted.
        std::fill(buffer.begin(), buffer.end(), 0);
        GaDrawTriangle(c[0], c[1], c[2], c[3], c[4], c[5], 1);
        EXPECT_TRUE(changed().empty()) << c[0] << "," << c[1] << " " << c[2] << "," << c[3] << " " << c[4] << ","
                                       << c[5];
    }
}

TEST_F(TriangleTest, ThreeRowsWithTheLongEdgeOnTheLeft)
{
    GaDrawTriangle(5, 0, 12, 6, 0, 10, 1);
    int row0 = 0;
    for (auto [x, y] : changed())
        row0 += y == 0;
    EXPECT_EQ(row0, 0) << "both edges start at column 5 and the right end is left out";
    EXPECT_EQ(count(), 50u);
    // The rows are whole spans, from the long edge to the bent one.
    for (int y = 1; y < 10; ++y) {
        int first = -1, last = -1, n = 0;
        for (int x = 0; x < W; ++x)
            if (at(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                ++n;
            }
        EXPECT_EQ(n, last - first + 1) << y;
        // The long edge moves −0.5 per row in 16.16 fixed point: row 1 gives 294912 >> 16 = 4, and
        // row 9 gives 32768 >> 16 = 0.
        EXPECT_EQ(first, (5 * 65536 - 32768 * y) >> 16) << y;
    }
    EXPECT_FALSE(at(0, 10)) << "the bottom row is left out";
}

TEST_F(TriangleTest, EveryRotationOfTheCornersDrawsTheSame)
{
    const int32_t p[3][2] = {{5, 0}, {12, 6}, {0, 10}};
    GaDrawTriangle(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], 1);
    const Pixels first = changed();
    for (int k = 1; k < 3; ++k) {
        std::fill(buffer.begin(), buffer.end(), 0);
        // Cyclic rotations keep the winding, so each should give the same pixels; swapping two
        // corners would reverse it.
        GaDrawTriangle(p[k][0], p[k][1], p[(k + 1) % 3][0], p[(k + 1) % 3][1], p[(k + 2) % 3][0],
                       p[(k + 2) % 3][1], 1);
        EXPECT_EQ(changed(), first) << k;
    }
    // Flat bottom: T, then B1 right of B2.
    std::fill(buffer.begin(), buffer.end(), 0);
    GaDrawTriangle(10, 2, 18, 12, 2, 12, 1);
    EXPECT_FALSE(changed().empty());
    const Pixels flat = changed();
    std::fill(buffer.begin(), buffer.end(), 0);
    // The same three corners rotated so B2 comes first.
    GaDrawTriangle(2, 12, 10, 2, 18, 12, 1);
    EXPECT_EQ(changed(), flat);
}

// Rows hidden above the window are stepped through, so the visible part is
// the part of the whole triangle that lies there.
TEST_F(TriangleTest, TopAboveTheWindowKeepsTheVisibleRows)
{
    GaDrawTriangle(3, 0, 28, 9, 1, 20, 1);
    Pixels whole = changed();
    std::fill(buffer.begin(), buffer.end(), 0);
    // With the window starting at row 6, the drawing below moved up by 6 lands on the same buffer
    // rows; the rows it puts above the window are stepped through and not drawn.
    GaScreenSetGraphicsWindow(0, 6, W, H - 6);
    GaDrawTriangle(3, -6, 28, 3, 1, 14, 1);
    Pixels visible;
    for (auto p : whole)
        if (p.second >= 6)
            visible.push_back(p);
    EXPECT_EQ(changed(), visible);
}

TEST_F(TriangleTest, SpansAreCutAtTheWindowSides)
{
    GaScreenSetGraphicsWindow(4, 2, 10, 10);
    // The triangle covers the whole window for rows 0 to 9 of the window, so 10 × 10 pixels are
    // expected.
    GaDrawTriangle(-20, 0, 40, 0, 5, 30, 1);
    EXPECT_EQ(changed().size(), 100u) << "rows 0 to 9, each the whole width";
    for (auto [x, y] : changed())
        ASSERT_TRUE(x >= 4 && x < 14 && y >= 2 && y < 12);
}

TEST_F(TriangleTest, TranslucentPixelsAreBlendedOnceInTheFlagsOrder)
{
    std::fill(buffer.begin(), buffer.end(), 3);
    ga_screen().draw_flags = GA_DRAW_TRANSLUCENT;
    GaDrawTriangle(0, 0, 10, 0, 0, 10, 5);
    // The expected values read as first + 2 × second: the drawn 5 over background 3 gives 11; a
    // second blend would give another value.
    EXPECT_EQ(at(0, 0), 5 + 2 * 3);
    EXPECT_EQ(at(9, 0), 5 + 2 * 3);
    EXPECT_EQ(at(10, 0), 3);
    std::fill(buffer.begin(), buffer.end(), 3);
    ga_screen().draw_flags = GA_DRAW_TRANSLUCENT_REVERSE;
    GaDrawTriangle(0, 0, 10, 0, 0, 10, 5);
    // Reversed, the background comes first: 3 + 2 × 5 = 13.
    EXPECT_EQ(at(0, 9), 3 + 2 * 5);
}

TEST_F(TriangleTest, NothingIsDrawnOutsideTheWindow)
{
    // The window spans x 6 to 20 and y 5 to 16.
    GaScreenSetGraphicsWindow(6, 5, 15, 12);
    std::mt19937 rng(99);
    std::uniform_int_distribution<int32_t> coord(-40000, 40000);
    std::uniform_int_distribution<int32_t> near(-20, 40);
    int drawn = 0;
    for (int i = 0; i < 4000; ++i) {
        std::fill(buffer.begin(), buffer.end(), 0);
        // Odd iterations use huge coordinates that test overflow and clipping; even ones use
        // corners near the window.
        auto pick = [&] { return i % 2 ? coord(rng) : near(rng); };
        const int32_t x1 = pick(), y1 = pick(), x2 = pick(), y2 = pick(), x3 = pick(), y3 = pick();
        GaDrawTriangle(x1, y1, x2, y2, x3, y3, 1);
        const Pixels c = changed();
        drawn += !c.empty();
        for (auto [x, y] : c)
            ASSERT_TRUE(x >= 6 && x < 21 && y >= 5 && y < 17)
                << x1 << "," << y1 << " " << x2 << "," << y2 << " " << x3 << "," << y3;
    }
    // Makes sure enough random triangles drew something for the bounds check to mean anything.
    EXPECT_GT(drawn, 100);
}

} // namespace
