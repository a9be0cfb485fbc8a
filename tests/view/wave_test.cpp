// The stored sine table against the formula, the wave tables and the wavy
// copy out of the pixel buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/core/sine_table.h"
#include "tests/view/view_fixture.h"

namespace {

TEST(SineTable, EveryEntryIsTheTruncatedSineOfItsStep)
{
    const int32_t* sine = sine_table();
    for (int i = 0; i < SINE_STEPS_PER_TURN; ++i) {
        const long double exact = 65536.0L * std::sin(2.0L * std::numbers::pi_v<long double> * i / 2048.0L);
        ASSERT_EQ(sine[i], static_cast<int32_t>(std::trunc(exact))) << i;
    }
    for (int i = SINE_STEPS_PER_TURN; i < SINE_TABLE_ENTRIES; ++i)
        ASSERT_EQ(sine[i], sine[i - SINE_STEPS_PER_TURN]) << i;
    // Entry i + 512 is the cosine of step i.
    EXPECT_EQ(sine[0 + SINE_COSINE_OFFSET], 65536);
    EXPECT_EQ(sine[1024 + SINE_COSINE_OFFSET], -65536);
    EXPECT_EQ(sine[2047 + SINE_COSINE_OFFSET], sine[1 + SINE_COSINE_OFFSET]);
}

// The wave's value at entry i, from the sine table.
int wave(int i) { return (WAVE_AMPLITUDE * sine_table()[(i * (2048 / WAVE_DIVISOR)) % 2048]) >> 16; }

struct WaveTest : ViewTest {
    void SetUp() override
    {
        ViewTest::SetUp();
        WaveState& w = wave_state();
        build_wave_tables(w.column_steps, w.row_shifts, WAVE_ENTRIES, WAVE_ENTRIES, WAVE_PITCH, WAVE_DIVISOR,
                          WAVE_AMPLITUDE);
        setup_pixel_buffer(0, 0, 180, 180, PIXEL_TRANSPARENT, true);
    }
};

TEST_F(WaveTest, TablesFollowTheWave)
{
    const WaveState& w = wave_state();
    EXPECT_EQ(w.count, WAVE_ENTRIES);
    for (int i = 0; i < WAVE_ENTRIES; ++i) {
        EXPECT_GE(w.row_shifts[i], 0);
        EXPECT_LE(w.row_shifts[i], 4);
        EXPECT_EQ(w.row_shifts[i], WAVE_AMPLITUDE + wave(i)) << i;
    }
    for (int i = 0; i + 1 < WAVE_ENTRIES; ++i)
        EXPECT_EQ(w.column_steps[i], WAVE_PITCH * (wave(i + 1) - wave(i)) + 1) << i;
    EXPECT_EQ(w.column_steps[WAVE_ENTRIES - 1], wave(WAVE_ENTRIES - 1));
}

TEST_F(WaveTest, ADivisorBelowOneBuildsNothing)
{
    int32_t steps[4] = {9, 9, 9, 9};
    int32_t shifts[4] = {9, 9, 9, 9};
    build_wave_tables(steps, shifts, 4, 4, 180, 0, 2);
    EXPECT_EQ(steps[0], 9);
    EXPECT_EQ(shifts[3], 9);
}

TEST_F(WaveTest, EachPixelComesFromItsPlaceMovedByTheWaveOfItsRowAndColumn)
{
    // Two sources: one that tells the source column, one the source row.
    const int x0 = 40;
    const int y0 = 50;
    const int width = 60;
    const int height = 40;
    for (int phase : {0, 5, 16}) {
        for (int which = 0; which < 2; ++which) {
            for (int y = 0; y < 180; ++y)
                for (int x = 0; x < 180; ++x)
                    pixbuff()[y * 180 + x] = static_cast<uint8_t>(which == 0 ? x : y);
            std::fill(work.begin(), work.end(), 0);
            wavy_row_copy(100, 200, pixbuff() + y0 * 180 + x0, width, height, phase);
            for (int r = 0; r < height; ++r) {
                for (int c = 0; c < width; ++c) {
                    const int column = x0 + c + wave(phase + r);
                    const int row = y0 + r + wave(phase + c);
                    ASSERT_EQ(pixel(100 + c, 200 + r), which == 0 ? column : row)
                        << "phase " << phase << " at " << c << "," << r;
                }
            }
        }
    }
}

TEST_F(WaveTest, TheTransparentColourIsSkippedAndTheWindowClips)
{
    fill_pixel_buffer_rect(9, 0, 0, 180, 180);
    fill_pixel_buffer_rect(PIXEL_TRANSPARENT, 0, 0, 180, 70);
    std::fill(work.begin(), work.end(), 1);
    GaScreenSetGraphicsWindow(10, 10, 30, 30);
    wavy_row_copy(-5, -5, pixbuff() + 50 * 180 + 50, 100, 100, 3);
    EXPECT_EQ(pixel(9, 10), 1);
    EXPECT_EQ(pixel(10, 9), 1);
    EXPECT_EQ(pixel(40, 20), 1);
    EXPECT_EQ(pixel(20, 40), 1);
    EXPECT_EQ(pixel(39, 39), 9);
    // Rows of the source above 70 are transparent: the top of the window keeps its colour.
    EXPECT_EQ(pixel(20, 10), 1);
}

TEST_F(WaveTest, ReadsNeverLeaveThePixelBuffer)
{
    // A block at the buffer's very corner: the wave reaches above and left
    // of it, which counts as transparent.
    fill_pixel_buffer_rect(6, 0, 0, 180, 180);
    std::fill(work.begin(), work.end(), 1);
    wavy_row_copy(0, 0, pixbuff(), 20, 20, 0);
    wavy_row_copy(200, 0, pixbuff() + 170 * 180 + 170, 20, 20, 7);
    EXPECT_EQ(pixel(10, 10), 6);
    EXPECT_EQ(pixel(10, 0), 1);  // the wave reaches two rows above the buffer
    EXPECT_EQ(pixel(200, 0), 6);
    EXPECT_EQ(pixel(215, 15), 1); // and below its last row
    // Past the tables' end nothing is drawn.
    std::fill(work.begin(), work.end(), 1);
    wavy_row_copy(0, 0, pixbuff(), 20, 20, WAVE_ENTRIES);
    wavy_row_copy(0, 0, pixbuff(), 20, 20, -1);
    EXPECT_EQ(std::count(work.begin(), work.end(), 1), static_cast<long>(work.size()));
}

} // namespace
