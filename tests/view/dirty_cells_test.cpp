// Marking dirty cells, the frame copy over the null display's 64 KB banks,
// and the background screen's copies into the work buffer.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/view/projection.h"
#include "tests/view/view_fixture.h"

namespace {

using Cells = std::set<std::pair<int, int>>; // (column, row)

Cells marked()
{
    Cells cells;
    for (int c = 0; c < DIRTY_COLUMNS; ++c)
        for (int r = 0; r < DIRTY_ROWS; ++r)
            if (dirty_count(c, r))
                cells.insert({c, r});
    return cells;
}

Cells block(int c1, int r1, int c2, int r2)
{
    Cells cells;
    for (int c = c1; c <= c2; ++c)
        for (int r = r1; r <= r2; ++r)
            cells.insert({c, r});
    return cells;
}

TEST(DirtyGridLayout, CellsAreStoredColumnByColumn)
{
    dirty_grid_reset();
    dirty_count(2, 5) = 7;
    EXPECT_EQ(dirty_grid().counts[2 * 16 + 5], 7);
}

using MarkTest = ViewTest;

TEST_F(MarkTest, RectanglesMarkEveryCellTheyTouchBothEndsIncluded)
{
    const struct {
        int x1, y1, x2, y2;
        Cells cells;
    } cases[] = {
        {0, 0, 32, 32, block(0, 0, 1, 1)},
        {0, 0, 31, 31, block(0, 0, 0, 0)},
        {0, 0, 640, 480, block(0, 0, 20, 15)}, // column 20 and row 15 too
        {5, 5, 5, 100, {}},                    // no width
        {10, 10, 20, 10, {}},                  // no height
        {30, 40, 10, 90, {}},                  // reversed
        {-50, -50, 10, 10, block(0, 0, 0, 0)},
        {600, 470, 2000, 2000, block(18, 14, 20, 15)},
        {-100, 100, -10, 200, block(0, 3, 0, 6)}, // clamped onto the screen's left edge
    };
    for (const auto& c : cases) {
        dirty_grid_reset();
        mark_screen_dirty(c.x1, c.y1, c.x2, c.y2, 3);
        EXPECT_EQ(marked(), c.cells) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

TEST_F(MarkTest, AMarkSetsTheCountRatherThanAddingToIt)
{
    mark_screen_dirty(0, 0, 10, 10, 3);
    mark_screen_dirty(0, 0, 10, 10, 1);
    EXPECT_EQ(dirty_count(0, 0), 1);
}

// A display whose frame-change flag the test reads and clears.
struct WatchedDisplay : platform::Display {
    using platform::Display::take_frame_change;
};

struct FrameCopyTest : ViewTest {
    std::vector<uint8_t> shown; // what the display showed after the last flip
    int frame = 0;

    // A watched display put in place, in the 640 x 480 mode.
    WatchedDisplay& watched_display()
    {
        auto d = std::make_unique<WatchedDisplay>();
        WatchedDisplay& watched = *d;
        platform::set_display(std::move(d));
        set_mode(MODE_640_480_8, 640, 480);
        return watched;
    }

    void SetUp() override
    {
        ViewTest::SetUp();
        shown = platform::display().frame();
    }

    // A new picture in the work buffer: no byte equal to the one before.
    void draw_new_picture()
    {
        ++frame;
        for (size_t i = 0; i < work.size(); ++i)
            work[i] = static_cast<uint8_t>((i * 7 + i / 640 * 13 + static_cast<size_t>(frame) * 31) % 251 + 1);
    }

    // The work buffer shown whole, as the screens other than the game's
    // show it.
    void display_whole_frame()
    {
        GaScreenSwap();
        shown = platform::display().frame();
    }

    // Flips and checks the display against the model: the cells that were
    // dirty show the work buffer, every other cell what it showed before.
    // The cells copied.
    Cells flip_and_check()
    {
        Cells copied;
        std::vector<uint8_t> expected = shown;
        for (int c = 0; c < 20; ++c) {
            for (int r = 0; r < 15; ++r) {
                if (!dirty_count(c, r))
                    continue;
                copied.insert({c, r});
                for (int y = r * 32; y < r * 32 + 32; ++y)
                    for (int x = c * 32; x < c * 32 + 32; ++x)
                        expected[static_cast<size_t>(y) * 640 + x] = pixel(x, y);
            }
        }
        flip_dirty_cells();
        shown = platform::display().frame();
        EXPECT_TRUE(shown == expected) << "frame " << frame;
        return copied;
    }
};

TEST_F(FrameCopyTest, ACellMarkedThreeIsCopiedAtThreeFlips)
{
    mark_screen_dirty(100, 100, 120, 110, 3);
    for (int n = 0; n < 4; ++n) {
        draw_new_picture();
        EXPECT_EQ(flip_and_check(), n < 3 ? block(3, 3, 3, 3) : Cells{}) << n;
    }
}

TEST_F(FrameCopyTest, UnderTheMainViewTheRestoreCountsItDownToo)
{
    one_view(0, 1000);
    const struct {
        int x, y;
    } places[] = {{100, 100}, {620, 20}, {300, 400}};
    for (const auto& p : places) {
        dirty_grid_reset();
        std::vector<int> copies;
        for (int n = 0; n < 4; ++n) {
            restore_dirty_background();
            if (n == 0)
                mark_screen_dirty(p.x, p.y, p.x + 1, p.y + 1, 3);
            draw_new_picture();
            copies.push_back(static_cast<int>(flip_and_check().size()));
        }
        EXPECT_EQ(copies, (std::vector<int>{1, 1, 0, 0})) << p.x << "," << p.y;
    }
    // Below the view area (the panel) the restore leaves the count alone.
    dirty_grid_reset();
    mark_screen_dirty(300, 450, 301, 451, 3);
    restore_dirty_background();
    EXPECT_EQ(dirty_count(9, 14), 3);
}

// A window shows video memory when told it changed: a copy of dirty cells
// tells it, a copy with nothing dirty does not.
TEST_F(FrameCopyTest, ACopyOfCellsTellsTheDisplayTheFrameChanged)
{
    WatchedDisplay& watched = watched_display();
    mark_screen_dirty(100, 100, 120, 110, 1);
    for (const bool copies : {true, false}) {
        watched.take_frame_change();
        copy_dirty_cells();
        EXPECT_EQ(watched.frame_change_pending(), copies) << copies;
    }
}

// A still picture is drawn again every frame: a cell marked with the
// pixels the screen shows from the last copy is counted down but not
// copied, so the display sees no change. A pixel drawn otherwise is copied,
// and after anything else wrote video memory (a whole frame here) every
// marked cell is copied again.
TEST_F(FrameCopyTest, ACellDrawnAgainAsTheScreenShowsItIsOnlyCountedDown)
{
    WatchedDisplay& watched = watched_display();
    shown = platform::display().frame();
    draw_new_picture();
    const auto copy = [&](bool copies, const char* what) {
        mark_screen_dirty(100, 100, 120, 110, 2);
        watched.take_frame_change();
        EXPECT_EQ(flip_and_check().size(), 1u) << what;
        EXPECT_EQ(dirty_count(3, 3), 1) << what;
        EXPECT_EQ(watched.frame_change_pending(), copies) << what;
    };
    copy(true, "the first copy");
    copy(false, "the same pixels again");
    work[100 * 640 + 101] ^= 1;
    copy(true, "one pixel changed");
    copy(false, "that pixel kept");
    const std::vector<uint8_t> kept = work;
    draw_new_picture();
    display_whole_frame();
    work = kept;
    copy(true, "after the whole frame");
}

TEST_F(FrameCopyTest, RunsAcrossBankBordersLandWithoutASeam)
{
    // Cell row 3 straddles the border of banks 0 and 1 at pixel row 102;
    // rows 6, 9 and 12 the next ones.
    const struct {
        int x1, y1, x2, y2;
    } rects[] = {
        {0, 96, 639, 127},    // the whole of row 3
        {200, 100, 420, 105}, // part of it, across the straddling pixel row
        {32, 192, 64, 223},   // row 6
        {600, 384, 639, 415}, // row 12 at the right edge
        {0, 0, 639, 479},     // everything
    };
    for (const auto& r : rects) {
        mark_screen_dirty(r.x1, r.y1, r.x2, r.y2, 1);
        draw_new_picture();
        flip_and_check();
    }
}

TEST_F(FrameCopyTest, BanksAreSwitchedOnlyWhenTheCopyMovesIntoAnother)
{
    platform::Display& d = platform::display();
    const uint32_t before = d.window_moves();
    mark_screen_dirty(0, 0, 639, 479, 1);
    draw_new_picture();
    flip_and_check();
    // Banks 0 to 4 in turn, each selected once.
    EXPECT_EQ(d.window_moves() - before, 4u);
}

TEST_F(FrameCopyTest, AFrameWithNothingMarkedCopiesNothing)
{
    platform::Display& d = platform::display();
    mark_screen_dirty(0, 0, 639, 479, 1);
    draw_new_picture();
    flip_and_check();
    const uint32_t moves = d.window_moves();
    draw_new_picture();
    EXPECT_EQ(flip_and_check(), Cells{});
    EXPECT_EQ(d.window_moves(), moves);
}

TEST_F(FrameCopyTest, ThePointerGoesOutWithTheCopyAndComesOutOfTheBuffer)
{
    // A 4 x 4 pointer of colour 200 at (10, 10).
    ga_mouse_state().installed = 1;
    GaMouseState& m = ga_mouse_state();
    static const GaSprite sprite{0, 4, 4};
    ga_screen().pointer_sprite = &sprite;
    std::fill(std::begin(m.image), std::end(m.image), 200);
    ga_screen().pointer_x = 10;
    ga_screen().pointer_y = 10;
    ga_screen().pointer_window_width = 640;
    ga_screen().pointer_window_height = 480;
    mark_screen_dirty(0, 0, 31, 31, 1);
    draw_new_picture();
    const std::vector<uint8_t> before = work;
    flip_dirty_cells();
    EXPECT_EQ(work, before);
    const std::vector<uint8_t> on_screen = platform::display().frame();
    EXPECT_EQ(on_screen[10 * 640 + 10], 200);
    EXPECT_EQ(on_screen[10 * 640 + 9], pixel(9, 10));
    ga_mouse_state().installed = 0;
}

using BackgroundTest = ViewTest;

TEST_F(BackgroundTest, RectanglesComeBackFromTheBackgroundScreen)
{
    uint8_t* background = background_screen();
    ASSERT_NE(background, nullptr);
    for (int i = 0; i < 640 * 480; ++i)
        background[i] = static_cast<uint8_t>(i % 253 + 1);
    copy_background_rect(30, 40, 90, 45);
    for (int y = 38; y < 47; ++y)
        for (int x = 28; x < 92; ++x)
            EXPECT_EQ(pixel(x, y), (x >= 30 && x < 90 && y >= 40 && y < 45) ? background[y * 640 + x] : 0)
                << x << "," << y;
    // Cut to the screen.
    copy_background_rect(600, 470, 700, 500);
    EXPECT_EQ(pixel(639, 479), background[479 * 640 + 639]);
}

TEST_F(BackgroundTest, TheRestoreCopiesOnlyTheDirtyPartsOfTheMainView)
{
    uint8_t* background = background_screen();
    std::fill(background, background + 640 * 480, 77);
    one_view(0, 1000);
    world_view(0).rect = ViewRect{40, 40, 300, 300};
    mark_screen_dirty(0, 0, 50, 50, 2);    // cells (0..1, 0..1), partly in the view
    mark_screen_dirty(400, 100, 410, 110, 2); // outside the view
    restore_dirty_background();
    EXPECT_EQ(pixel(40, 40), 77);
    EXPECT_EQ(pixel(63, 63), 77);
    EXPECT_EQ(pixel(39, 40), 0);
    EXPECT_EQ(pixel(40, 39), 0);
    EXPECT_EQ(pixel(64, 64), 0); // a clean cell
    EXPECT_EQ(pixel(405, 105), 0);
    EXPECT_EQ(dirty_count(1, 1), 1);
    EXPECT_EQ(dirty_count(0, 0), 2); // cells wholly outside the view keep their counts
    EXPECT_EQ(dirty_count(1, 0), 2);
    EXPECT_EQ(dirty_count(12, 3), 2);
}

TEST_F(BackgroundTest, StripsOfTheOldRectangleLeftUncoveredAreFilledBlack)
{
    view_state().view_area = ViewRect{0, 0, 640, 432};
    view_state().fill_colour = 5;
    std::fill(work.begin(), work.end(), 9);
    GaScreenSetGraphicsWindow(100, 100, 10, 10);
    fill_uncovered_strips(ViewRect{10, 20, 200, 400}, ViewRect{50, 60, 300, 300});
    EXPECT_EQ(pixel(10, 20), 5);
    EXPECT_EQ(pixel(199, 59), 5);
    EXPECT_EQ(pixel(10, 60), 9);   // beside the new rectangle: left alone
    EXPECT_EQ(pixel(199, 300), 5);
    EXPECT_EQ(pixel(199, 399), 5);
    EXPECT_EQ(pixel(200, 399), 9);
    EXPECT_EQ(pixel(10, 400), 9);
    EXPECT_EQ(ga_screen().window_width, 640); // the graphics window is the whole buffer
    // An old rectangle below the panel is cut to the view area.
    fill_uncovered_strips(ViewRect{0, 420, 100, 470}, ViewRect{0, 0, 100, 100});
    EXPECT_EQ(pixel(0, 431), 5);
    EXPECT_EQ(pixel(0, 432), 9);
}

} // namespace
