// The pixel buffer: filling, redirected drawing and the copy to the screen
// in each of its modes.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/boxes.h"
#include "tests/view/view_fixture.h"

namespace {

// Each test starts with a 180 x 180 buffer at (0, 0), cleared to PIXEL_TRANSPARENT.
struct PixelBufferTest : ViewTest {
    void SetUp() override
    {
        ViewTest::SetUp();
        setup_pixel_buffer(0, 0, 180, 180, PIXEL_TRANSPARENT, true);
    }
    static uint8_t at(int x, int y) { return pixbuff()[y * 180 + x]; }
    // Scans all 180 x 180 cells whatever the current size.
    static int count(uint8_t colour) { return static_cast<int>(std::count(pixbuff(), pixbuff() + 180 * 180, colour)); }
};

TEST_F(PixelBufferTest, SetUpStoresItsPlaceAndClearsWhenAsked)
{
    EXPECT_EQ(count(PIXEL_TRANSPARENT), 180 * 180);
    // Without clearing, the old contents stay; size is width times height, 100 x 50 = 5000.
    setup_pixel_buffer(12, -4, 100, 50, 3, false);
    const PixelBuffer& p = pixel_buffer();
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, -4);
    EXPECT_EQ(p.size, 5000);
    EXPECT_EQ(count(PIXEL_TRANSPARENT), 180 * 180);
    // Clearing fills only size cells: 5000 become 3, the rest stay transparent.
    clear_pixel_buffer(3);
    EXPECT_EQ(count(3), 5000);
    // The area holds no more than 180 x 180.
    setup_pixel_buffer(0, 0, 500, 181, 4, true);
    // 500 x 181 is capped to 180 x 180, and the clear flag fills all of it with 4.
    EXPECT_EQ(pixel_buffer().size, 180 * 180);
    EXPECT_EQ(count(4), 180 * 180);
}

TEST_F(PixelBufferTest, RectanglesAreCutToTheBuffer)
{
    // From (170, 170) only rows and columns 170 to 179 remain, 10 x 10 = 100; a negative width or
    // a start past column 179 fills nothing.
    const struct {
        int x, y, w, h;
        int filled;
    } cases[] = {
        {170, 170, 50, 50, 100}, // a 10 x 10 corner only
        {0, 0, 3, 4, 12},
        {-20, -20, 25, 25, 25 * 25}, // the corner is clamped, not the size
        {10, 10, -5, 8, 0},
        {200, 10, 5, 5, 0},
    };
    for (const auto& c : cases) {
        clear_pixel_buffer(PIXEL_TRANSPARENT);
        fill_pixel_buffer_rect(7, c.x, c.y, c.w, c.h);
        EXPECT_EQ(count(7), c.filled) << c.x << "," << c.y;
    }
    clear_pixel_buffer(PIXEL_TRANSPARENT);
    fill_pixel_buffer_rect(7, 170, 170, 50, 50);
    EXPECT_EQ(at(170, 170), 7);
    EXPECT_EQ(at(179, 179), 7);
    // Column 169 stays transparent, so the cut fill starts exactly at column 170.
    EXPECT_EQ(at(169, 179), PIXEL_TRANSPARENT);
}

TEST_F(PixelBufferTest, DrawingGoesIntoTheBufferUntilItEnds)
{
    GaScreenSetGraphicsWindow(100, 50, 200, 100);
    draw_into_pixel_buffer();
    EXPECT_EQ(pixel_buffer().drawing, 1);
    // While redirected, the window is the buffer's 180 width.
    EXPECT_EQ(ga_screen().window_width, 180);
    GaFillBox(5, 6, 2, 2, 9);
    draw_into_pixel_buffer(); // a second redirection keeps the first's saved target
    end_pixel_buffer_drawing();
    EXPECT_EQ(pixel_buffer().drawing, 0);
    EXPECT_EQ(at(5, 6), 9);
    EXPECT_EQ(at(6, 7), 9);
    // The 2 x 2 box lands at buffer (5, 6) with no window offset: 4 pixels.
    EXPECT_EQ(count(9), 4);
    const GaScreen& s = ga_screen();
    EXPECT_EQ(s.work_buffer, work.data());
    EXPECT_EQ(s.buffer_width, 640);
    EXPECT_EQ(s.window_x, 100);
    EXPECT_EQ(s.window_y, 50);
    EXPECT_EQ(s.window_width, 200);
    GaFillBox(0, 0, 1, 1, 8);
    // Back on the screen, the window origin (100, 50) offsets drawing again.
    EXPECT_EQ(pixel(100, 50), 8);
}

TEST_F(PixelBufferTest, TheCopyModesTreatTheTransparentColourAndTheTable)
{
    // Source: column 0 transparent, column 1 colour 10. Destination: 3.
    const struct {
        int mode;
        uint8_t over_transparent, over_colour;
    } cases[] = {
        {0, 3, 10},
        {BLIT_ALL, PIXEL_TRANSPARENT, 10},
        {BLIT_TRANSLUCENT, 3, static_cast<uint8_t>(3 + 2 * 10)},                          // [destination][source]
        {BLIT_TRANSLUCENT | BLIT_SOURCE_FIRST, 3, static_cast<uint8_t>(10 + 2 * 3)},      // [source][destination]
        {BLIT_TRANSLUCENT | BLIT_ALL, static_cast<uint8_t>(3 + 2 * 254), static_cast<uint8_t>(3 + 2 * 10)},
        {BLIT_TRANSLUCENT | BLIT_ALL | BLIT_SOURCE_FIRST, static_cast<uint8_t>(254 + 2 * 3), static_cast<uint8_t>(10 + 6)},
    };
    for (const auto& c : cases) {
        std::fill(work.begin(), work.end(), 3);
        clear_pixel_buffer(PIXEL_TRANSPARENT);
        fill_pixel_buffer_rect(10, 1, 0, 1, 180);
        // Placed at (20, 30) without clearing, so the column of 10 stays; the blit copies 2
        // columns by 5 rows from buffer (0, 0).
        setup_pixel_buffer(20, 30, 180, 180, 0, false);
        blit_pixel_buffer(c.mode, 0, 0, 2, 5);
        // Mode 0 skips transparent source pixels; BLIT_ALL copies them, and with translucency they
        // go through the table like any colour.
        EXPECT_EQ(pixel(20, 30), c.over_transparent) << c.mode;
        EXPECT_EQ(pixel(21, 34), c.over_colour) << c.mode;
        // Column 22 and row 35 lie just past the 2 x 5 area and must stay 3.
        EXPECT_EQ(pixel(22, 30), 3) << c.mode;
        EXPECT_EQ(pixel(21, 35), 3) << c.mode;
    }
}

TEST_F(PixelBufferTest, TheCopyIsClippedToTheGraphicsWindowOnBothSides)
{
    // Each cell holds x + y truncated to 8 bits, so a pixel's value tells where it came from.
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 180; ++x)
            pixbuff()[y * 180 + x] = static_cast<uint8_t>(x + y);
    GaScreenSetGraphicsWindow(100, 100, 50, 40);
    setup_pixel_buffer(-10, -5, 180, 180, 0, false);
    blit_pixel_buffer(BLIT_ALL, 2, 1, 100, 100);
    // Window (0, 0) shows buffer (10, 5); the window ends at 50 x 40.
    EXPECT_EQ(pixel(100, 100), 15);
    EXPECT_EQ(pixel(149, 139), static_cast<uint8_t>(59 + 44));
    // Past the window's 50 x 40 nothing is drawn.
    EXPECT_EQ(pixel(150, 139), 0);
    EXPECT_EQ(pixel(149, 140), 0);
    EXPECT_EQ(pixel(99, 100), 0);
    // A part past the buffer's edge is cut to it.
    std::fill(work.begin(), work.end(), 0);
    setup_pixel_buffer(0, 0, 180, 180, 0, false);
    GaScreenSetGraphicsWindow(0, 0, 640, 480);
    // From (175, 178) only 5 x 2 cells remain in the buffer; (179, 179) holds 358 truncated to 8
    // bits.
    blit_pixel_buffer(BLIT_ALL, 175, 178, 20, 20);
    EXPECT_EQ(pixel(179, 179), static_cast<uint8_t>(179 + 179));
    EXPECT_EQ(pixel(180, 179), 0);
    EXPECT_EQ(pixel(179, 180), 0);
}

} // namespace
