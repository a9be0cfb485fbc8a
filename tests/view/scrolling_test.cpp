// Scrolling with inertia, the follow requests of the window slots, the
// cursor cell under the pointer and the cursor tile outline.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/view/camera.h"
#include "game/view/layout_entries.h"
#include "game/view/projection.h"
#include "tests/view/view_fixture.h"

namespace {

struct ScrollingTest : ViewTest {
    // Static so that the capture-less hook lambdas can reach these counters.
    static inline int windows_closed = 0;
    static inline uint16_t slot_things[FOLLOW_SLOTS] = {};

    void SetUp() override
    {
        ViewTest::SetUp();
        windows_closed = 0;
        std::fill(std::begin(slot_things), std::end(slot_things), 0);
        ViewHooks& h = view_hooks();
        h.close_game_windows = [] { ++windows_closed; };
        // The tests choose which thing each window slot follows by setting slot_things.
        h.window_slot_thing = [](int slot) { return slot_things[slot]; };
        // The middle of the map.
        const ScreenPoint p = tile_to_screen_offset(64, 64);
        one_view(p.x, p.y);
    }

    // Runs frames with the right request held; the steps taken.
    static std::vector<int> hold_right(int frames)
    {
        std::vector<int> steps;
        for (int i = 0; i < frames; ++i) {
            const int before = world_view(0).scroll_x;
            view_state().scroll_right = 1;
            update_view_scrolling();
            steps.push_back(world_view(0).scroll_x - before);
        }
        return steps;
    }

    // Positions are in 256ths of a tile, and the default offset of 128 is the tile's middle. For
    // example, column 70 with fx 64 gives x = 17984.
    static uint16_t thing_at(int column, int row, uint8_t fx = 128, uint8_t fy = 128)
    {
        const uint16_t index = allocate_thing(0);
        Thing* t = thing_record(index);
        t->kind = THING_PATIENT;
        t->x = static_cast<uint16_t>(column * 256 + fx);
        t->y = static_cast<uint16_t>(row * 256 + fy);
        return index;
    }
};

TEST_F(ScrollingTest, AHeldRequestSettlesNearFortyPixelsAFrameAndReleasingStopsAtOnce)
{
    const std::vector<int> steps = hold_right(40);
    for (int s : steps) {
        EXPECT_GT(s, 0);
        EXPECT_LE(s, 64); // never beyond one tile
    }
    // It speeds up (a pixel either way as the fractions carry).
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GE(steps[i], steps[i - 1] - 1);
    // A held request starts at 8 pixels and builds toward 40 by the 40th frame.
    EXPECT_EQ(steps.front(), 8);
    EXPECT_NEAR(steps.back(), 40, 1);
    EXPECT_EQ(world_view(0).scroll_y, tile_to_screen_offset(64, 64).y);

    // With no request this frame the view does not move, and the velocity drops to 0 at once.
    const int32_t x = world_view(0).scroll_x;
    update_view_scrolling();
    EXPECT_EQ(world_view(0).scroll_x, x);
    EXPECT_EQ(world_view(0).velocity_x, 0);
}

TEST_F(ScrollingTest, UpAndDownSettleAtHalfTheSpeedAcross)
{
    for (int i = 0; i < 40; ++i) {
        view_state().scroll_down = 1;
        update_view_scrolling();
    }
    const int32_t y = world_view(0).scroll_y;
    view_state().scroll_down = 1;
    update_view_scrolling();
    // After 40 frames the vertical step is 20 pixels, half of the horizontal 40.
    EXPECT_NEAR(world_view(0).scroll_y - y, 20, 1);
}

TEST_F(ScrollingTest, AtTheSmallSizeTheStepIsCutToOneTile)
{
    select_layout(RESOLUTION_LOW);
    const ScreenPoint p = tile_to_screen_offset(64, 64);
    one_view(p.x, p.y);
    const std::vector<int> steps = hold_right(40);
    // At 32-pixel tiles the step never exceeds 32, and after 40 frames it sits at that cap.
    EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), 32);
    EXPECT_EQ(steps.back(), 32);
}

TEST_F(ScrollingTest, HeldAgainstTheLimitsTheViewComesToRestInsideThem)
{
    // The limits end five tiles to the right of the view's tile.
    ViewState& s = view_state();
    // Cell = column + 128 x row, so this is column 69 of the last row.
    s.scroll_last_cell = 69 + 128 * 127;
    const WorldView& v = world_view(0);
    for (int i = 0; i < 200; ++i) {
        s.scroll_right = 1;
        update_view_scrolling();
        EXPECT_FALSE(is_scroll_outside_map(v.scroll_x, v.scroll_y, false)) << i;
    }
    // As near as the smallest step allows, and no nearer.
    EXPECT_TRUE(is_scroll_outside_map(v.scroll_x + 8, v.scroll_y, false));
}

TEST_F(ScrollingTest, AStoppedStepMovesNeitherAxis)
{
    ViewState& s = view_state();
    WorldView& v = world_view(0);
    // One pixel short of the last column of the limits, moving right and down.
    s.scroll_last_cell = 70 + 128 * 127;
    const ScreenPoint edge = tile_to_screen_offset(70, 64);
    v.scroll_x = edge.x - 20;
    v.scroll_y = edge.y - 10;
    ASSERT_FALSE(is_scroll_outside_map(v.scroll_x, v.scroll_y, false));
    // The velocities are 16.16 fixed point: 30 and 15 pixels a frame. From 20 pixels short of the
    // edge, a 30-pixel step would cross it.
    v.velocity_x = 30 << 16;
    v.velocity_y = 15 << 16;
    const int32_t x = v.scroll_x;
    const int32_t y = v.scroll_y;
    s.scroll_right = 1;
    update_view_scrolling();
    EXPECT_EQ(v.scroll_x, x);
    EXPECT_EQ(v.scroll_y, y);
    EXPECT_EQ(v.velocity_x, 0);
    EXPECT_EQ(v.velocity_y, 0);
    // A stopped step also drops the carried fraction, so the next step starts from whole pixels.
    EXPECT_EQ(v.fraction_x, 0);
}

TEST_F(ScrollingTest, TheFrameMarksViewsThatScrolledOrChangedAndClearsTheRequests)
{
    // The second view opened here is the current one, and it starts with a cleared previous
    // rectangle.
    open_second_view(400, 50, 600, 200);
    // View 0's previous rectangle matches its rectangle, so it must not be marked as changed.
    world_view(0).previous_rect = world_view(0).rect;
    view_state().scroll_left = 1;
    view_state().scroll_up = 1;
    update_view_scrolling();
    const ViewState& s = view_state();
    EXPECT_EQ(s.scroll_left + s.scroll_up + s.scroll_right + s.scroll_down, 0);
    EXPECT_EQ(world_view(1).scrolled, 1);   // the current view
    EXPECT_EQ(world_view(0).scrolled, 0);
    EXPECT_EQ(world_view(1).rect_changed, 1); // opened with a cleared previous rectangle
    EXPECT_EQ(world_view(0).rect_changed, 0);
}

TEST_F(ScrollingTest, AFollowRequestMovesTheViewOntoTheSlotsThing)
{
    open_second_view(400, 50, 600, 200);
    // A thing in column 70, row 60, a quarter of a tile across and three quarters down.
    slot_things[2] = thing_at(70, 60, 64, 192);
    view_state().follow[2] = 1;
    follow_window_things();
    EXPECT_EQ(view_state().follow[2], 0);
    const WorldView& v = world_view(1);
    const ScreenPoint tile = tile_to_screen_offset(70, 60);
    const ScreenPoint inside = sub_tile_offset(64, 192);
    // The follow offset is 30 at 640 x 480: the view's scroll is the thing's screen position less
    // 30 on each axis.
    EXPECT_EQ(v.scroll_x, tile.x + inside.x - 30);
    EXPECT_EQ(v.scroll_y, tile.y + inside.y - 30);
    EXPECT_EQ(windows_closed, 0);

    // The main view's request follows slot 1's thing with the small offsets
    // at the small size.
    select_layout(RESOLUTION_LOW);
    slot_things[1] = thing_at(20, 30);
    view_state().main_follow = 1;
    follow_window_things();
    const ScreenPoint t1 = tile_to_screen_offset(20, 30);
    const ScreenPoint in1 = sub_tile_offset(128, 128);
    // At 320 x 200 the offset is 15.
    EXPECT_EQ(world_view(0).scroll_x, t1.x + in1.x - 15);
    EXPECT_EQ(world_view(0).scroll_y, t1.y + in1.y - 15);
    EXPECT_EQ(view_state().main_follow, 0);
}

TEST_F(ScrollingTest, AFollowedThingBeyondTheMarginClosesTheGameWindowsInstead)
{
    ViewState& s = view_state();
    // The limits run over columns and rows 20 to 100.
    s.scroll_first_cell = 20 + 128 * 20;
    s.scroll_last_cell = 100 + 128 * 100;
    open_second_view(400, 50, 600, 200);
    const WorldView before = world_view(1);
    const struct {
        int column, row;
        bool closes;
    } cases[] = {{15, 50, false}, {5, 50, true}, {50, 4, true}, {108, 50, false}, {115, 50, true}};
    for (const auto& c : cases) {
        windows_closed = 0;
        world_view(1) = before;
        slot_things[3] = thing_at(c.column, c.row);
        s.follow[3] = 1;
        follow_window_things();
        EXPECT_EQ(windows_closed, c.closes ? 1 : 0) << c.column << "," << c.row;
        // The view moves exactly when the windows are not closed.
        EXPECT_EQ(world_view(1).scroll_x == before.scroll_x, c.closes) << c.column << "," << c.row;
        EXPECT_EQ(s.follow[3], 0);
    }
    // Without a margin for the main view.
    windows_closed = 0;
    // For the main view, column 15, just outside the limits, already closes the windows.
    slot_things[1] = thing_at(15, 50);
    s.main_follow = 1;
    follow_window_things();
    EXPECT_EQ(windows_closed, 1);
}

TEST_F(ScrollingTest, TheCursorCellIsThePointersTileClampedToTheMap)
{
    const WorldView& v = world_view(0);
    const struct {
        int tx, ty;
        uint16_t cell;
    } cases[] = {{64, 64, 64 + 128 * 64}, {3, 70, 3 + 128 * 70}, {-4, 60, 0 + 128 * 60}, {70, 130, 70 + 128 * 127}};
    uint16_t previous = view_state().cursor_cell;
    for (const auto& c : cases) {
        const ScreenPoint p = tile_to_screen_offset(c.tx, c.ty);
        ga_screen().pointer_x = p.x + v.centre_x - v.scroll_x;
        // The tile's offset, moved from scroll into view pixels, is its top corner. The extra 2
        // rows put the pointer inside the diamond.
        ga_screen().pointer_y = p.y + v.centre_y - v.scroll_y + 2;
        update_pointer_cell();
        const ViewState& s = view_state();
        EXPECT_EQ(s.cursor_cell, c.cell) << c.tx << "," << c.ty;
        EXPECT_EQ(s.previous_cursor_cell, previous);
        previous = s.cursor_cell;
        const TileHit corner = pointer_tile_in_view(0, 0, 0);
        EXPECT_EQ(s.corner_tile_x, corner.x);
        // The pointer's tile is kept as the top-left corner's tile plus a delta on each axis.
        EXPECT_EQ(s.corner_tile_x + s.pointer_tile_dx, c.tx);
        EXPECT_EQ(s.corner_tile_y + s.pointer_tile_dy, c.ty);
        const ScreenPoint anchor = tile_to_view_pixel(0, c.tx, c.ty);
        EXPECT_EQ(s.pointer_anchor_x, anchor.x);
        EXPECT_EQ(s.pointer_anchor_y, anchor.y);
    }
}

struct CursorTileTest : ScrollingTest, ::testing::WithParamInterface<int> {};


TEST_P(CursorTileTest, TheOutlineIsADiamondRoundTheTileMarkedDirty)
{
    const int resolution = GetParam();
    // 320 x 200 also needs the display mode set, not only the layout.
    if (resolution == RESOLUTION_LOW)
        set_mode(MODE_320_200_8, 320, 200);
    select_layout(resolution);
    const ScreenPoint p = tile_to_screen_offset(64, 64);
    one_view(p.x, p.y);
    const int tw = screen_layout().tile_width;
    const int th = screen_layout().tile_height;
    const WorldView& v = world_view(0);
    // The tile at the view's centre point: its top corner is the centre.
    draw_cursor_tile(64 + 128 * 64, 9);
    const int w = ga_screen().buffer_width;
    auto at = [&](int x, int y) { return work[static_cast<size_t>(y) * w + x]; };
    // These are the four corners of the diamond: top, bottom (th - 1 rows down), and left and
    // right at half height.
    EXPECT_EQ(at(v.centre_x, v.centre_y), 9);
    EXPECT_EQ(at(v.centre_x, v.centre_y + th - 1), 9);
    EXPECT_EQ(at(v.centre_x - (tw - 1) / 2, v.centre_y + (th - 1) / 2), 9);
    EXPECT_EQ(at(v.centre_x + (tw - 1) / 2, v.centre_y + (th - 1) / 2), 9);
    EXPECT_EQ(at(v.centre_x, v.centre_y + th / 2), 0); // the inside stays
    // The dirty cells under the top corner and the lower-left edge are both marked with 3.
    EXPECT_EQ(dirty_count(v.centre_x / 32, v.centre_y / 32), 3);
    EXPECT_EQ(dirty_count((v.centre_x - tw / 2) / 32, (v.centre_y + th - 1) / 32), 3);
}

TEST_F(ScrollingTest, TheOutlineStopsAboveThePanelAtEitherSize)
{
    // At 640 x 480 no outline from 92 rows above the screen's foot; at
    // 320 x 200 the same share of a tile above the panel (the small screen's
    // foot less 92 would hide it over half the view).
    const struct {
        int resolution;
        int top; // the tile's top corner, rows from the screen's top
        bool drawn;
    } cases[] = {
        {RESOLUTION_HIGH, 387, true}, {RESOLUTION_HIGH, 388, false}, {RESOLUTION_LOW, 108, true},
        {RESOLUTION_LOW, 152, true},  {RESOLUTION_LOW, 153, false},
    };
    for (const auto& c : cases) {
        if (c.resolution == RESOLUTION_LOW)
            set_mode(MODE_320_200_8, 320, 200);
        else
            set_mode(MODE_640_480_8, 640, 480);
        select_layout(c.resolution);
        one_view(0, 0);
        WorldView& v = world_view(0);
        // The tile's offset y is 64 x th, so this scroll puts its top corner c.top rows from the
        // view's top. For example, at 640 x 480 the scroll is 2048 + centre_y - 387.
        v.scroll_y = 64 * screen_layout().tile_height + v.centre_y - c.top;
        draw_cursor_tile(64 + 128 * 64, 9);
        // The work buffer holds a 9 anywhere only if an outline was drawn.
        EXPECT_EQ(std::count(work.begin(), work.end(), 9) != 0, c.drawn) << c.resolution << " " << c.top;
        if (c.drawn) {
            // A drawn outline ends above the panel: 387 + 32 = 419 < 432 and 152 + 16 = 168 < 175.
            EXPECT_LT(c.top + screen_layout().tile_height, screen_layout().panel_top);
        }
    }
}

// The outline test runs at 640 x 480 and at 320 x 200.
INSTANTIATE_TEST_SUITE_P(BothSizes, CursorTileTest, ::testing::Values(RESOLUTION_HIGH, RESOLUTION_LOW));

} // namespace
