/*
 * Checks the palette functions against the screen fixture's fake display. It covers whole and
 * ranged writes and reads through the DAC, the DAC keeping six bits per component, and fades done
 * at once or stepwise. Fades keep state in ga_palette_fade_state between calls, so call order
 * matters in the stepwise tests. A first call records the start, later calls step, and the last
 * step clears in_progress. A separate test covers the nearest-colour search and its tie rules.
 */
#include <gtest/gtest.h>

#include <array>

#include "library/palette.h"
#include "screen_fixture.h"

namespace {

using Palette = std::array<uint8_t, 768>;

Palette dac_now()
{
    Palette p;
    GaPaletteGet(p.data());
    return p;
}

Palette filled(uint8_t r, uint8_t g, uint8_t b)
{
    Palette p;
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = r;
        p[i * 3 + 1] = g;
        p[i * 3 + 2] = b;
    }
    return p;
}

using PaletteTest = ScreenTest;

TEST_F(PaletteTest, SetAndGetGoThroughTheDacPorts)
{
    Palette p;
    for (int i = 0; i < 768; ++i)
        p[i] = static_cast<uint8_t>((i * 5) & 63);
    EXPECT_EQ(GaPaletteSet(p.data()), 1);
    EXPECT_EQ(0, std::memcmp(display().dac(), p.data(), 768));
    EXPECT_EQ(display().pixel_mask(), 0xFF);
    EXPECT_EQ(dac_now(), p);

    // Writes entries 254 and 255 only, then reads 253 to 255. Entry 253 keeps p's value and the
    // other two hold part.
    const uint8_t part[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(GaPaletteSetRange(part, 254, 2), 1);
    uint8_t back[9];
    EXPECT_EQ(GaPaletteGetRange(back, 253, 3), 1);
    EXPECT_EQ(back[0], p[253 * 3]);
    EXPECT_EQ(0, std::memcmp(back + 3, part, 6));
    EXPECT_EQ(display().dac()[0], p[0]) << "the range write stops at its count";
}

TEST_F(PaletteTest, DacKeepsSixBitComponents)
{
    // 0xFF becomes 0x3F and 0x40 becomes 0x00: the DAC keeps the low six bits rather than
    // shifting.
    const Palette p = filled(0xFF, 0x40, 0x3F);
    GaPaletteSet(p.data());
    EXPECT_EQ(dac_now(), filled(0x3F, 0x00, 0x3F));
}

TEST_F(PaletteTest, FadeAtOnceEndsOnTheTarget)
{
    GaPaletteSet(filled(10, 20, 30).data());
    const Palette target = filled(40, 0, 63);
    // Four steps done at once return 5, one more than the step count.
    EXPECT_EQ(GaPaletteFade(target.data(), 4, 1), 5);
    EXPECT_EQ(dac_now(), target);
    // Five palettes, each after its own retrace: refreshes 0 to 4, the last
    // beginning at 58 ms.
    EXPECT_EQ(clock->milliseconds(), 58u);
    EXPECT_EQ(ga_palette_fade_state().in_progress, 0);

    // A null target fades to black; three steps return 4.
    EXPECT_EQ(GaPaletteFade(nullptr, 3, 1), 4);
    EXPECT_EQ(dac_now(), filled(0, 0, 0)) << "no target: black";
}

TEST_F(PaletteTest, FadeOfZeroStepsIsOneStep)
{
    GaPaletteSet(filled(10, 20, 30).data());
    const Palette target = filled(1, 2, 3);
    // Zero steps count as one, so the fade done at once returns 2.
    EXPECT_EQ(GaPaletteFade(target.data(), 0, 1), 2);
    EXPECT_EQ(dac_now(), target);

    GaPaletteSet(filled(10, 20, 30).data());
    // Stepwise, the first call returns 0 and leaves the start palette. The second returns 1 and
    // lands on the target.
    EXPECT_EQ(GaPaletteFade(target.data(), 0, 0), 0);
    EXPECT_EQ(GaPaletteFade(target.data(), 0, 0), 1);
    EXPECT_EQ(dac_now(), target);
    EXPECT_EQ(ga_palette_fade_state().in_progress, 0);
}

TEST_F(PaletteTest, StepwiseFadeTruncatesTowardZeroAndReachesTheTarget)
{
    const Palette start = filled(63, 0, 20);
    const Palette target = filled(0, 63, 21);
    GaPaletteSet(start.data());
    // Each component after step s: start + (target - start) x s / n, truncated.
    const uint8_t expected[5][3] = {{63, 0, 20}, {48, 15, 20}, {32, 31, 20}, {16, 47, 20}, {0, 63, 21}};
    for (int s = 0; s <= 4; ++s) {
        EXPECT_EQ(GaPaletteFade(target.data(), 4, 0), s);
        EXPECT_EQ(dac_now(), filled(expected[s][0], expected[s][1], expected[s][2])) << "step " << s;
        EXPECT_EQ(ga_palette_fade_state().in_progress, s < 4 ? 1 : 0);
    }
    // A sixth call starts a new fade from what the DAC holds now.
    GaPaletteSet(filled(8, 8, 8).data());
    // With no target, the new fade heads for black from (8, 8, 8). Step 1 of 2 gives 8 - 8 / 2 =
    // 4.
    EXPECT_EQ(GaPaletteFade(nullptr, 2, 0), 0);
    EXPECT_EQ(dac_now(), filled(8, 8, 8));
    EXPECT_EQ(GaPaletteFade(nullptr, 2, 0), 1);
    EXPECT_EQ(dac_now(), filled(4, 4, 4));
}

TEST_F(PaletteTest, StopFadeMakesTheNextCallStartOver)
{
    GaPaletteSet(filled(0, 0, 0).data());
    const Palette target = filled(60, 60, 60);
    // Call 0 records black as the start; call 1 moves by 60 / 10 = 6.
    GaPaletteFade(target.data(), 10, 0);
    GaPaletteFade(target.data(), 10, 0);
    EXPECT_EQ(GaPaletteStopFade(), 1);
    // After the stop, this call is step 0 of a new fade, so it returns 0 and the DAC stays at 6.
    EXPECT_EQ(GaPaletteFade(target.data(), 10, 0), 0);
    EXPECT_EQ(dac_now(), filled(6, 6, 6)) << "the new start is the DAC after step 1";
}

// One nearest-colour case. The listed entries overwrite a palette of (63, 63, 63), and expected is
// the index returned for (r, g, b).
struct NearestCase {
    const char* what;
    std::vector<std::pair<int, std::array<uint8_t, 3>>> entries; // the rest are (63, 63, 63)
    int r, g, b;
    int expected;
};

TEST(PaletteFindColour, NearestEntryAndItsTieRules)
{
    // Traces for target (10, 10, 10). Second case: squares are 300 against 4 + 1 + 0 = 5. Third:
    // both squares are 9, and the sums of differences are 5 against 3. Fourth: squares and sums
    // are both 1, but the weights are 2 x 1 for entry 1's red against 1 for entry 2's blue. Fifth:
    // the weights tie at 2, so the lower index wins. Last: 266 and -246 both give 10 modulo 256.
    const NearestCase cases[] = {
        {"exact match: the lowest index holding it", {{4, {10, 10, 10}}, {7, {10, 10, 10}}}, 10, 10, 10, 4},
        {"smallest squared distance", {{1, {20, 20, 20}}, {2, {12, 11, 10}}}, 10, 10, 10, 2},
        {"equal squares: the smaller sum of differences", {{1, {12, 12, 11}}, {2, {13, 10, 10}}}, 10, 10, 10, 2},
        {"equal again: the smaller 2G^2 + 2R^2 + B^2", {{1, {11, 10, 10}}, {2, {10, 10, 9}}}, 10, 10, 10, 2},
        {"equal weights too: the lower index", {{3, {10, 11, 10}}, {5, {11, 10, 10}}}, 10, 10, 10, 3},
        {"arguments count modulo 256", {{9, {10, 10, 10}}}, 266, -246, 10, 9},
    };
    for (const NearestCase& c : cases) {
        Palette p = filled(63, 63, 63);
        for (const auto& [index, rgb] : c.entries)
            std::copy(rgb.begin(), rgb.end(), p.begin() + index * 3);
        EXPECT_EQ(GaPaletteFindColour(p.data(), c.r, c.g, c.b), c.expected) << c.what;
    }
}

} // namespace
