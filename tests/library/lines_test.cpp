/*
 * Tests the library line drawer through the screen fixture: which pixels a line sets, how clipping
 * moves its ends onto the window, and that a translucent line blends each pixel once. It also
 * checks that lines wholly inside the window match GaDrawLineUnclipped. Each case clears the
 * buffer before drawing and reads back the pixels that changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "library/lines.h"
#include "screen_fixture.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Drawing with a table where [c][old] = old + 1 shows how often each pixel
// was drawn.
struct LineTest : DrawTest {
    void SetUp() override
    {
        DrawTest::SetUp();
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                table[a * 256 + b] = static_cast<uint8_t>(b + 1);
    }
};

struct StepCase {
    int32_t x1, y1, x2, y2;
    Pixels expected;
};

TEST_F(LineTest, StepsFromTheFirstPointSoTheDirectionDecidesThePixels)
{
    // The middle pixels depend on which end the line starts from: (0, 0) to (4, 2) sets (1, 1),
    // while (4, 2) to (0, 0) sets (1, 0).
    const StepCase cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {5, 5, 5, 5, {{5, 5}}},
        {2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {3, 3, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    };
    for (const StepCase& c : cases) {
        std::fill(buffer.begin(), buffer.end(), 0);
        GaDrawLine(c.x1, c.y1, c.x2, c.y2, 1);
        Pixels expected = c.expected;
        // Sorted row by row, then by column, which is the order changed() lists pixels in.
        std::sort(expected.begin(), expected.end(),
                  [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
        EXPECT_EQ(changed(), expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST_F(LineTest, ClippedEndsMoveOntoTheWindowEdges)
{
    std::fill(buffer.begin(), buffer.end(), 0);
    // The left end at x = -10 moves to the window edge at x = 0, so the row runs from 0 to 10.
    GaDrawLine(-10, 5, 10, 5, 1);
    Pixels row;
    for (int x = 0; x <= 10; ++x)
        row.emplace_back(x, 5);
    EXPECT_EQ(changed(), row);

    std::fill(buffer.begin(), buffer.end(), 0);
    // With slope 1 from (-10, 0) the clipped start is (0, 10), and the line ends at (10, 20).
    GaDrawLine(-10, 0, 10, 20, 1);
    Pixels diagonal;
    for (int i = 0; i <= 10; ++i)
        diagonal.emplace_back(i, 10 + i);
    EXPECT_EQ(changed(), diagonal);

    // Both ends left, above, right or below: nothing.
    const int32_t outside[][4] = {{-3, -1, -1, 30}, {2, -9, 40, -1}, {40, 30, 32, 2}, {0, 24, 31, 99}};
    for (const auto& c : outside) {
        std::fill(buffer.begin(), buffer.end(), 0);
        GaDrawLine(c[0], c[1], c[2], c[3], 1);
        EXPECT_TRUE(changed().empty()) << c[0] << "," << c[1];
    }
}

TEST_F(LineTest, TranslucentLineBlendsEachPixelOnce)
{
    ga_screen().draw_flags = GA_DRAW_TRANSLUCENT;
    std::fill(buffer.begin(), buffer.end(), 10);
    // Both lines are drawn over a buffer of 10, and each of their pixels must hold 11. Only x = 5,
    // where the vertical line crosses the first line, may reach 12, so a pixel drawn twice by one
    // line would show 12 anywhere else.
    GaDrawLine(0, 0, 20, 7, 3);
    GaDrawLine(5, 23, 5, 0, 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_TRUE(at(x, y) == 10 || at(x, y) == 11 || (x == 5 && at(x, y) == 12)) << x << "," << y;
    EXPECT_EQ(at(0, 0), 11);
    EXPECT_EQ(at(20, 7), 11);
}

// Any line, however far outside, draws only inside the window, and a line
// whose ends are inside draws exactly what the unclipped drawer draws, ends
// included, one pixel per step of its longer axis.
TEST_F(LineTest, ClippingKeepsEveryPixelInsideTheWindow)
{
    // The window is 20 by 15 at (5, 4). Line ends are given relative to it, while changed()
    // reports buffer coordinates, so inside means x 5 to 24 and y 4 to 18.
    GaScreenSetGraphicsWindow(5, 4, 20, 15);
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int32_t> far(-200000, 200000);
    std::uniform_int_distribution<int32_t> near(-30, 50);
    for (int i = 0; i < 3000; ++i) {
        std::fill(buffer.begin(), buffer.end(), 0);
        // Odd iterations use ends up to 200000 away to exercise clipping of far lines; even ones
        // stay near the window.
        const bool big = i % 2;
        const int32_t x1 = big ? far(rng) : near(rng), y1 = big ? far(rng) : near(rng);
        const int32_t x2 = big ? far(rng) : near(rng), y2 = big ? far(rng) : near(rng);
        GaDrawLine(x1, y1, x2, y2, 1);
        for (auto [x, y] : changed())
            ASSERT_TRUE(x >= 5 && x < 25 && y >= 4 && y < 19) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
    std::uniform_int_distribution<int32_t> inside_x(0, 19), inside_y(0, 14);
    for (int i = 0; i < 1000; ++i) {
        const int32_t x1 = inside_x(rng), y1 = inside_y(rng), x2 = inside_x(rng), y2 = inside_y(rng);
        std::fill(buffer.begin(), buffer.end(), 0);
        GaDrawLine(x1, y1, x2, y2, 1);
        const Pixels clipped = changed();
        std::fill(buffer.begin(), buffer.end(), 0);
        GaDrawLineUnclipped(x1, y1, x2, y2, 1);
        ASSERT_EQ(changed(), clipped);
        // One pixel for each step of the longer axis plus the start: (0, 0) to (4, 2) gives 5.
        ASSERT_EQ(clipped.size(), static_cast<size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1));
        ASSERT_EQ(at(x1 + 5, y1 + 4), 1);
        ASSERT_EQ(at(x2 + 5, y2 + 4), 1);
    }
}

} // namespace
