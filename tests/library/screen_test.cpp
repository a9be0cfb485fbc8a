/*
 * Exercises the screen and VESA layers against the emulated display that the ScreenTest fixture
 * rebuilds for every test: which mode rows are offered, what a mode setup leaves in the screen
 * state, how full frames, boxes, fills and xor lines reach banked video memory, how the graphics
 * window is clamped, and how retrace waits follow the virtual clock. Each test must pick its
 * display configuration with use_display before calling setup, since use_display resets the
 * screen, VESA and palette state and reallocates the VESA buffer. Drawing calls assume a mode has
 * been set through the fixture's setup, which also points the screen at a work buffer of exactly
 * the mode's size.
 */
#include <gtest/gtest.h>

#include "library/screen.h"
#include "library/vesa.h"
#include "screen_fixture.h"

namespace {

// With the default display every usable row reports nonzero info; every other row, and indices
// just outside the table, report 0.
TEST_F(ScreenTest, ModeTableFollowsTheVesaModeList)
{
    const int usable[] = {MODE_320_200_8, MODE_640_400_8, MODE_640_480_8, MODE_800_600_8, MODE_1024_768_8,
                          MODE_1280_1024_8};
    for (int row = 0; row < GA_SCREEN_MODE_ROWS; ++row) {
        // The mode constants serve directly as row indices here, so a row is expected to be usable
        // exactly when it equals one of them.
        const bool expected = std::find(std::begin(usable), std::end(usable), row) != std::end(usable);
        EXPECT_EQ(GaScreenModeInfo(row) != 0, expected) << "row " << row;
    }
    EXPECT_EQ(GaScreenModeInfo(-1), 0);
    EXPECT_EQ(GaScreenModeInfo(GA_SCREEN_MODE_ROWS), 0);
}

TEST_F(ScreenTest, ModeMissingFromTheListIsUnavailable)
{
    // A mode list of only two numbers: the 640×480 row drops out while the 640×400 row stays, and
    // setting up a missing mode fails with -1.
    platform::DisplayConfig config;
    config.vesa_modes = {0x100, 0x103};
    use_display(config);
    EXPECT_EQ(GaScreenModeInfo(MODE_640_480_8), 0);
    EXPECT_NE(GaScreenModeInfo(MODE_640_400_8), 0);
    EXPECT_EQ(setup(MODE_640_480_8, 640, 480), -1);
}

TEST_F(ScreenTest, WithoutVesaOnlyTheBiosModeIsAvailableAndNothingChanges)
{
    platform::DisplayConfig config;
    config.vesa = false;
    // Replacing the display resets all state, so this must come before any setup.
    use_display(config);
    EXPECT_EQ(GaVesaGetInfo(), -1);
    EXPECT_EQ(GaVesaIsModeAvailable(0x101), 0);
    // A failed setup must leave the display untouched: still in BIOS text mode, with no width, and
    // the screen not marked set up.
    EXPECT_EQ(setup(MODE_640_480_8, 640, 480), -1);
    EXPECT_EQ(display().bios_get_mode(), platform::BIOS_TEXT_MODE);
    EXPECT_EQ(display().width(), 0);
    EXPECT_EQ(GaScreenIsSetUp(), 0);
    // Starts at row 2, so rows 0 and 1 are not checked by this loop.
    for (int row = 2; row < GA_SCREEN_MODE_ROWS; ++row)
        EXPECT_EQ(GaScreenModeInfo(row), 0) << row;
    // The BIOS 320×200 mode needs no VESA and still sets up.
    EXPECT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    EXPECT_EQ(display().width(), 320);
}

TEST_F(ScreenTest, WithoutAVesaBufferOnlyTheBiosModeIsAvailable)
{
    // The display still has VESA here; only the conventional-memory buffer the fixture allocated
    // is gone, and that alone disables the VESA rows.
    ga_vesa_state().buffer = nullptr;
    EXPECT_EQ(GaScreenModeInfo(MODE_640_480_8), 0);
    EXPECT_EQ(GaScreenModeInfo(MODE_320_200_8), 1);
}

TEST_F(ScreenTest, VesaModeListIsWalkedThroughItsFarPointer)
{
    ASSERT_EQ(GaVesaGetInfo(), 1);
    // 0x101 is in the default mode list and 0x102 is not, so the lookup really reads the list
    // rather than answering yes.
    EXPECT_EQ(GaVesaIsModeAvailable(0x101), 1);
    EXPECT_EQ(GaVesaIsModeAvailable(0x102), 0);
    EXPECT_EQ(GaVesaIsModeAvailable(0xFFFF), 0);
}

TEST_F(ScreenTest, SetupEntersTheModeAndResetsTheDrawingState)
{
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = static_cast<uint8_t>(i % 64);
    // Nonzero beforehand, so the zeros checked below prove that setup clears them.
    ga_screen().draw_flags = 0x44;
    ga_screen().text_colour = 9;
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480, palette), 1);
    const GaScreen& s = ga_screen();
    EXPECT_EQ(s.set_up, 1);
    EXPECT_EQ(s.mode_set, 1);
    EXPECT_EQ(GaScreenIsSetUp(), 1);
    EXPECT_EQ(s.banked, 1);
    EXPECT_EQ(s.current_mode, MODE_640_480_8);
    EXPECT_EQ(s.screen_width, 640);
    EXPECT_EQ(s.screen_height, 480);
    EXPECT_EQ(s.draw_flags, 0);
    EXPECT_EQ(s.text_colour, 0);
    EXPECT_EQ(s.window_x, 0);
    EXPECT_EQ(s.window_y, 0);
    EXPECT_EQ(s.window_width, 640);
    EXPECT_EQ(s.window_height, 480);
    // The window covers the whole screen, so its origin is the first byte of the work buffer.
    EXPECT_EQ(s.window_origin, work.data());
    EXPECT_EQ(s.video_memory, display().video_memory());
    EXPECT_EQ(display().width(), 640);
    EXPECT_EQ(display().height(), 480);
    EXPECT_EQ(ga_vesa_state().granularity_kb, 64);
    EXPECT_EQ(ga_vesa_state().width, 640);
    EXPECT_EQ(0, std::memcmp(display().dac(), palette, 768));

    // A second setup into the BIOS mode with no palette: the screen becomes unbanked and the DAC
    // keeps the palette from the first setup.
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    EXPECT_EQ(ga_screen().banked, 0);
    EXPECT_EQ(display().bios_get_mode(), platform::BIOS_MODE_320_200_8);
    EXPECT_EQ(0, std::memcmp(display().dac(), palette, 768)) << "no palette given: the DAC is left alone";
}

TEST_F(ScreenTest, BiosModeIsSavedOnlyBeforeTheFirstSetup)
{
    // Set before any setup, so it is the mode the first setup records.
    display().bios_set_mode(0x02);
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    // The second setup must not overwrite the saved mode with the VESA mode set by the first.
    EXPECT_EQ(ga_screen().saved_bios_mode, 0x02);
    EXPECT_EQ(GaScreenReset(), 1);
    EXPECT_EQ(display().bios_get_mode(), 0x02);
    EXPECT_EQ(display().width(), 0);
    EXPECT_EQ(GaScreenIsSetUp(), 0);
    EXPECT_EQ(ga_screen().mode_set, 0);
    // A second reset fails: the first cleared the mode, and reset needs one.
    EXPECT_EQ(GaScreenReset(), -1);

    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    EXPECT_EQ(ga_screen().saved_bios_mode, 0x02) << "the saved mode is kept across a reset";
}

// Reset fails with -1 when no mode has been set up.
TEST_F(ScreenTest, ResetWithoutAModeFails) { EXPECT_EQ(GaScreenReset(), -1); }

// A frame copied bank by bank arrives exactly; the copy selects banks 0 to
// 4 and the last piece is 45,056 bytes, so video memory after it is kept.
TEST_F(ScreenTest, SwapCopiesAFullFrameBankByBank)
{
    // 640×480 is 307,200 bytes: four full 64 KB banks (262,144) and 45,056 bytes of bank 4, which
    // is why offset 45,056 of bank 4 must keep its marker.
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    const std::vector<uint8_t> p = pattern(640 * 480);
    fill_work(p);
    GaVesaSetBank(4);
    display().video_memory()[45056] = 0xA5;
    display().video_memory()[65535] = 0x5A;
    // Back to bank 0 before the move count is taken, so the swap's first piece needs no window
    // move.
    GaVesaSetBank(0);
    const uint32_t moves = display().window_moves();

    EXPECT_EQ(GaScreenSwap(), 1);
    EXPECT_EQ(display().window_moves() - moves, 4u) << "banks 1, 2, 3 and 4 after the current bank 0";
    EXPECT_EQ(ga_vesa_state().current_bank, 4);
    EXPECT_EQ(display().window_position(0), 4);
    EXPECT_EQ(display().window_position(1), 4);
    EXPECT_EQ(display().frame(), p);
    EXPECT_EQ(display().video_memory()[45055], p.back());
    EXPECT_EQ(display().video_memory()[45056], 0xA5);
    EXPECT_EQ(display().video_memory()[65535], 0x5A);

    // A second swap starts again at bank 0.
    std::fill(work.begin(), work.end(), 3);
    GaScreenSwap();
    // 9 = 4 + 5: the second swap moves from bank 4 back to 0, then to 1, 2, 3 and 4.
    EXPECT_EQ(display().window_moves() - moves, 9u);
    EXPECT_EQ(display().frame(), work);
}

TEST_F(ScreenTest, SwapHonoursAFinerWindowGranularity)
{
    platform::DisplayConfig config;
    // With 4 KB granules the window position of bank n is n × 16, so the last bank sits at 64.
    config.granularity_kb = 4;
    use_display(config);
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    EXPECT_EQ(ga_vesa_state().granularity_kb, 4);
    fill_work(pattern(640 * 480));
    GaScreenSwap();
    EXPECT_EQ(display().window_position(0), 4 * 16) << "bank 4 is 64 granules of 4 KB";
    EXPECT_EQ(display().frame(), work);
}

TEST_F(ScreenTest, SwapInTheBiosModeIsOnePiece)
{
    // The 64,000-byte BIOS frame fits in one window, so no move is ever counted.
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    fill_work(pattern(320 * 200));
    GaScreenSwap();
    EXPECT_EQ(display().window_moves(), 0u);
    EXPECT_EQ(display().frame(), work);
}

TEST_F(ScreenTest, UnbankedCopyNeverRunsPastTheVideoWindow)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    // A buffer bigger than the window (the copy would need banks it lacks).
    std::vector<uint8_t> big = pattern(640 * 480);
    // The screen is pointed at a 640×480 buffer while the mode is 320×200; the swap has to stop at
    // the frame rather than step outside it.
    ga_screen().work_buffer = big.data();
    ga_screen().buffer_width = 640;
    ga_screen().buffer_height = 480;
    GaScreenSwap();
    // The fill then sets every pixel, so an all-9 frame shows the display still has exactly the
    // 320×200 frame.
    GaScreenFill(9);
    EXPECT_EQ(display().frame(), std::vector<uint8_t>(320 * 200, 9));
}

TEST_F(ScreenTest, VesaModeSetReturnsToBankZero)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    GaVesaSetBank(2);
    // Setting the same mode again must reset the current bank; a swap that assumed bank 0 while
    // bank 2 was mapped would put its first piece in the wrong place.
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    EXPECT_EQ(ga_vesa_state().current_bank, 0);
    fill_work(pattern(640 * 480));
    GaScreenSwap();
    EXPECT_EQ(display().frame(), work);
}

TEST_F(ScreenTest, CopyBoxSplitsRowsAtBankBorders)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    GaScreenFill(1);
    const std::vector<uint8_t> source = pattern(640 * 480);
    // Row 102 starts at 65,280: columns 256 onward are in bank 1.
    GaScreenCopyBox(source.data(), 20, 30, 200, 100, 300, 5);
    const std::vector<uint8_t> f = display().frame();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 200 && x < 500 && y >= 100 && y < 105;
            const uint8_t expected = inside ? source[(y - 100 + 30) * 640 + (x - 200 + 20)] : 1;
            ASSERT_EQ(f[y * 640 + x], expected) << x << "," << y;
        }
}

TEST_F(ScreenTest, CopyBoxIsCutAtTheScreenEdges)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    GaScreenFill(1);
    const std::vector<uint8_t> source = pattern(640 * 480);
    // Destination (-5, 470), 20×20 from source (10, 10): only columns 0-14 and rows 470-479
    // remain, reading source column x + 5 + 10.
    GaScreenCopyBox(source.data(), 10, 10, -5, 470, 20, 20);
    // Destination (630, -3), 20×5: columns 630-639 and rows 0-1 remain, reading source row y + 3.
    GaScreenCopyBox(source.data(), 0, 0, 630, -3, 20, 5);
    const std::vector<uint8_t> f = display().frame();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t expected = 1;
            if (x < 15 && y >= 470)
                expected = source[(y - 470 + 10) * 640 + (x + 5 + 10)];
            if (x >= 630 && y < 2)
                expected = source[(y + 3) * 640 + (x - 630)];
            ASSERT_EQ(f[y * 640 + x], expected) << x << "," << y;
        }
}

TEST_F(ScreenTest, CopyBoxClearEmptiesTheCopiedSourceRows)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    std::vector<uint8_t> source = pattern(320 * 200);
    const std::vector<uint8_t> before = source;
    // Source (4, 6) to screen (10, 20), 8×3, then the source rectangle is filled with 0xEE; the
    // screen gets the values from before the clear, hence the offsets 14 and 6 below.
    GaScreenCopyBoxClear(source.data(), 4, 6, 10, 20, 8, 3, 0xEE);
    const std::vector<uint8_t> f = display().frame();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool in_source = x >= 4 && x < 12 && y >= 6 && y < 9;
            ASSERT_EQ(source[y * 320 + x], in_source ? 0xEE : before[y * 320 + x]);
            const bool on_screen = x >= 10 && x < 18 && y >= 20 && y < 23;
            ASSERT_EQ(f[y * 320 + x], on_screen ? before[(y - 14) * 320 + x - 6] : 0);
        }
}

TEST_F(ScreenTest, XorLineTogglesBitSevenInVideoMemory)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    GaScreenFill(0x11);
    // The endpoints are reversed and both are drawn; 102 × 640 + 100 = 65,380 lies in bank 0 and
    // 102 × 640 + 600 = 65,880 in bank 1.
    EXPECT_EQ(GaScreenXorLine(600, 102, 100, 102), 1); // crosses the bank border at 65,536
    EXPECT_EQ(GaScreenXorLine(3, 470, 3, 500), 1);     // cut at the bottom
    // A line wholly off the screen, below it or left of it, draws nothing and returns -1.
    EXPECT_EQ(GaScreenXorLine(-5, 700, 10, 700), -1);
    EXPECT_EQ(GaScreenXorLine(-5, 10, -1, 10), -1);
    EXPECT_EQ(ga_screen().pointer_deferred, 0);
    std::vector<uint8_t> f = display().frame();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool on = (y == 102 && x >= 100 && x <= 600) || (x == 3 && y >= 470);
            // 0x11 xor 0x80 gives 0x91.
            ASSERT_EQ(f[y * 640 + x], on ? 0x91 : 0x11) << x << "," << y;
        }
    // Drawing the same lines again restores every pixel, as an xor must.
    GaScreenXorLine(600, 102, 100, 102);
    GaScreenXorLine(3, 470, 3, 500);
    EXPECT_EQ(display().frame(), std::vector<uint8_t>(640 * 480, 0x11));
}

TEST_F(ScreenTest, XorLineIsCutToTheGraphicsWindowSize)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    GaScreenSetGraphicsWindow(0, 0, 50, 40);
    // Row 45 lies beyond the window's 40 rows, so nothing is drawn.
    EXPECT_EQ(GaScreenXorLine(10, 45, 10, 60), -1);
    // The line from 40 to 80 keeps only columns 40-49.
    EXPECT_EQ(GaScreenXorLine(40, 5, 80, 5), 1);
    const std::vector<uint8_t> f = display().frame();
    for (int x = 0; x < 320; ++x)
        EXPECT_EQ(f[5 * 320 + x], x >= 40 && x < 50 ? 0x80 : 0) << x;
}

TEST_F(ScreenTest, FillWritesEveryBank)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    // 307,200 bytes of 0x42 span all five banks, including the partial last one.
    GaScreenFill(0x42);
    EXPECT_EQ(display().frame(), std::vector<uint8_t>(640 * 480, 0x42));
}

TEST_F(ScreenTest, ClearFillsTheBufferAndClearWindowOnlyTheWindow)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    GaScreenClear(5);
    EXPECT_EQ(work, std::vector<uint8_t>(320 * 200, 5));
    // Clamped to the 20×10 corner at (300, 190); only that part of the buffer takes colour 6.
    GaScreenSetGraphicsWindow(300, 190, 40, 40);
    GaScreenClearWindow(6);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(work[y * 320 + x], x >= 300 && y >= 190 ? 6 : 5);
}

// The requested corner and size, the window expected after clamping, and the corner the origin is
// expected to point at.
struct WindowCase {
    int32_t x, y, w, h;
    int32_t wx, wy, ww, wh;
    int32_t origin_x, origin_y;
};

TEST_F(ScreenTest, GraphicsWindowIsOrderedAndClampedToTheBuffer)
{
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    const WindowCase cases[] = {
        {100, 100, -50, -20, 50, 80, 50, 20, 100, 100}, // reversed sizes; the origin is the corner given
        {600, 10, 100, 30, 600, 10, 40, 30, 600, 10},   // cut at the right edge
        {10, 470, 20, 30, 10, 470, 20, 10, 10, 470},    // cut at the bottom
        {-20, -10, 50, 40, 0, 0, 30, 30, 0, 0},         // corner outside: the clamped corner
        {630, 5, -640, 5, 0, 5, 630, 5, 0, 5},        // reversed, the corner given would overrun the row
        {700, 500, 10, 10, 640, 480, 0, 0, 640, 480},
        {0, 0, 640, 480, 0, 0, 640, 480, 0, 0},
    };
    for (const WindowCase& c : cases) {
        GaScreenSetGraphicsWindow(c.x, c.y, c.w, c.h);
        const GaScreen& s = ga_screen();
        EXPECT_EQ(s.window_x, c.wx) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(s.window_y, c.wy);
        EXPECT_EQ(s.window_width, c.ww);
        EXPECT_EQ(s.window_height, c.wh);
        // The origin is a pointer into the work buffer with a stride of 640.
        EXPECT_EQ(s.window_origin - work.data(), c.origin_y * 640 + c.origin_x);
    }
}

// Whatever window is asked for, a drawer that fills it from the origin
// stays inside the buffer.
TEST_F(ScreenTest, WindowFromTheOriginNeverLeavesTheBuffer)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    // Negatives, zero, the edges and values past them, taken in every one of the 9⁴ = 6,561
    // combinations.
    const int32_t values[] = {-400, -30, -1, 0, 1, 150, 319, 320, 500};
    for (int32_t x : values)
        for (int32_t y : values)
            for (int32_t w : values)
                for (int32_t h : values) {
                    GaScreenSetGraphicsWindow(x, y, w, h);
                    const GaScreen& s = ga_screen();
                    // An empty window draws nothing, so where its origin points is not checked.
                    if (s.window_width == 0 || s.window_height == 0)
                        continue;
                    const int64_t start = s.window_origin - work.data();
                    const int64_t last = start + int64_t{s.window_height - 1} * 320 + s.window_width - 1;
                    ASSERT_GE(start % 320 + s.window_width, 1);
                    // The window's rows must not wrap into the next buffer row: its left column
                    // plus its width stays within 320.
                    ASSERT_LE(start % 320 + s.window_width, 320) << x << "," << y << "," << w << "," << h;
                    ASSERT_GE(start, 0);
                    // The last pixel of the last row lies before 64,000, the buffer's size.
                    ASSERT_LT(last, 320 * 200);
                }
}

TEST_F(ScreenTest, WaitVbiWaitsForTheNextRefreshOnTheClock)
{
    // Refreshes begin at 0, 15, 29, 43, 58 ms (70 a second).
    clock->advance_ms(5);
    EXPECT_EQ(GaScreenWaitVbi(), 1);
    EXPECT_EQ(clock->milliseconds(), 15u);
    EXPECT_EQ(GaScreenWaitVbi(), 1);
    EXPECT_EQ(clock->milliseconds(), 29u) << "the retrace at 15 ms was taken";
    clock->advance_ms(30);
    EXPECT_EQ(GaScreenWaitVbi(), 1);
    // 29 + 30 = 59 ms; the next refresh is the fifth, at about 71.4 ms, read as 72.
    EXPECT_EQ(clock->milliseconds(), 72u);
}

TEST_F(ScreenTest, RetraceBitIsReadSetOncePerRefresh)
{
    EXPECT_TRUE(display().port_read(platform::VGA_INPUT_STATUS) & platform::VGA_STATUS_RETRACE);
    // The bit is set once per refresh: the second read within the first refresh sees it clear.
    EXPECT_FALSE(display().port_read(platform::VGA_INPUT_STATUS) & platform::VGA_STATUS_RETRACE);
    clock->advance_ms(5);
    EXPECT_FALSE(display().port_read(platform::VGA_INPUT_STATUS) & platform::VGA_STATUS_RETRACE);
    clock->advance_ms(10);
    // 15 ms is past the second refresh's start, so the bit is set again.
    EXPECT_TRUE(display().port_read(platform::VGA_INPUT_STATUS) & platform::VGA_STATUS_RETRACE);
}

// A window shows video memory when told it changed: every call that
// writes video memory tells it, and nothing else does.
TEST_F(ScreenTest, WritesToVideoMemoryMarkTheFrameChanged)
{
    struct Case {
        const char* what;
        // Each action gets the fixture's work buffer so box copies have a source of the screen's
        // size.
        void (*act)(std::vector<uint8_t>& work);
        bool changes;
    };
    const Case cases[] = {
        {"a swap", [](std::vector<uint8_t>&) { GaScreenSwap(); }, true},
        {"a copied box", [](std::vector<uint8_t>& w) { GaScreenCopyBox(w.data(), 0, 0, 10, 300, 20, 5); }, true},
        {"a copied and cleared box",
         [](std::vector<uint8_t>& w) { GaScreenCopyBoxClear(w.data(), 0, 0, 10, 10, 20, 5, 0); }, true},
        {"a box wholly off the screen",
         [](std::vector<uint8_t>& w) { GaScreenCopyBox(w.data(), 0, 0, 700, 10, 20, 5); }, false},
        {"a fill", [](std::vector<uint8_t>&) { GaScreenFill(4); }, true},
        {"an xor line", [](std::vector<uint8_t>&) { GaScreenXorLine(0, 5, 100, 5); }, true},
        {"drawing in the work buffer", [](std::vector<uint8_t>&) { GaScreenClear(7); }, false},
        {"a wait for the retrace", [](std::vector<uint8_t>&) { GaScreenWaitVbi(); }, false},
        {"a bank switch alone", [](std::vector<uint8_t>&) { GaVesaSetBank(3); }, false},
        {"a palette of other colours",
         [](std::vector<uint8_t>&) {
             uint8_t p[768];
             for (int i = 0; i < 768; ++i)
                 p[i] = static_cast<uint8_t>(i % 63);
             GaPaletteSet(p);
         },
         true},
        {"the palette as it is",
         [](std::vector<uint8_t>&) {
             uint8_t p[768];
             GaPaletteGet(p);
             GaPaletteSet(p);
         },
         false},
    };
    // The watched display has to be in place before setup, which sets the mode on whatever display
    // is current.
    WatchedDisplay& watched = watch_display();
    ASSERT_EQ(setup(MODE_640_480_8, 640, 480), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears any pending change first, so each case is judged by its own action alone.
        watched.take_frame_change();
        c.act(work);
        EXPECT_EQ(watched.frame_change_pending(), c.changes);
    }
}

TEST_F(ScreenTest, LockUnlockAndActiveAlwaysSucceed)
{
    // Lock, unlock and the activity check each report 1 with no mode set up.
    EXPECT_EQ(GaScreenLock(), 1);
    EXPECT_EQ(GaScreenUnlock(), 1);
    EXPECT_EQ(GaScreenIsActive(), 1);
}

} // namespace
