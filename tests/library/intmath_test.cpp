/*
 * Checks the library's integer square root and angle functions against fixed cases and sweeps.
 * GaSqrt must give floor(sqrt(n)) across the whole 32-bit range. GaArcTan must give an angle where
 * 2048 units make a full turn, 0 points toward negative y and 512 toward positive x. A sweep
 * compares GaArcTan with the exact angle at every whole degree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "library/intmath.h"

namespace {

TEST(IntMath, SquareRootCases)
{
    // Pairs of n and its floored root: 4294836225 is 65535 squared, so one less must give 65534.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 0},         {1, 1},         {2, 1},           {3, 1},          {4, 2},
        {65535, 255},   {65536, 256},   {4294967295u, 65535}, {4294836225u, 65535}, {4294836224u, 65534},
        {1u << 31, 46340}, {99, 9},     {100, 10},
    };
    for (auto [n, root] : cases)
        EXPECT_EQ(GaSqrt(n), root) << n;
}

// floor(sqrt(n)) at every square and just below it.
TEST(IntMath, SquareRootIsExactAtEverySquare)
{
    for (uint64_t r = 1; r <= 65535; ++r) {
        // r is 64-bit so r * r cannot overflow before the cast, and 65535 squared still fits in 32
        // bits. For r = 1, sq - 1 is 0, which must give 0.
        const auto sq = static_cast<uint32_t>(r * r);
        ASSERT_EQ(GaSqrt(sq), r);
        ASSERT_EQ(GaSqrt(sq - 1), r - 1);
    }
}

TEST(IntMath, ArcTanCases)
{
    // (0, 0) gives 0, and (-1, -300), just left of straight up, gives 2048, while (1, -300) gives
    // 0.
    struct Case {
        int32_t x, y;
        uint32_t angle;
    } cases[] = {
        {0, 0, 0},       {0, -5, 0},       {5, 0, 512},     {0, 5, 1024},   {-5, 0, 1536},
        {5, -5, 256},    {5, 5, 768},      {-5, 5, 1280},   {-5, -5, 1792}, {-1, -300, 2048},
        {1, -300, 0},    {(1 << 24) - 1, 1, 512}, {-((1 << 24) - 1), -((1 << 24) - 1), 1792},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GaArcTan(c.x, c.y), c.angle) << c.x << "," << c.y;
}

// Within two and a half units (a table entry and a step of the ratio) of the exact angle all the way round.
TEST(IntMath, ArcTanFollowsTheDirection)
{
    for (int i = 0; i < 360; ++i) {
        const double a = i * M_PI / 180;
        const auto x = static_cast<int32_t>(std::lround(std::sin(a) * 100000));
        const auto y = static_cast<int32_t>(std::lround(-std::cos(a) * 100000));
        // x = sin and y = -cos put degree i clockwise from negative y, so the exact angle is i *
        // 2048 / 360 units, reduced below 2048 by fmod.
        const double exact = std::fmod(i * 2048.0 / 360 + 2048, 2048);
        double diff = std::fabs(GaArcTan(x, y) - exact);
        // Folds the difference across the 0/2048 seam, so 2047 against 0 counts as 1.
        diff = std::min(diff, 2048 - diff);
        EXPECT_LE(diff, 2.5) << i;
    }
}

} // namespace
