// The projection between tiles and screen pixels at both tile sizes, the
// scroll-limit test, the clip rectangles, and opening, closing and placing
// views.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/view/camera.h"
#include "game/view/projection.h"
#include "tests/view/view_fixture.h"

namespace {

struct Tile {
    int x, y;
};

// Tiles on the map, at its corners and off it on either side.
constexpr Tile TILES[] = {{0, 0}, {5, 3}, {127, 127}, {127, 0}, {0, 127}, {-3, 2}, {2, -7}, {-5, -5}, {140, 9}};

struct ProjectionTest : ViewTest, ::testing::WithParamInterface<int> {
    void SetUp() override
    {
        ViewTest::SetUp();
        select_layout(GetParam());
        one_view(300, 1700);
    }
    static int tw() { return screen_layout().tile_width; }
    static int th() { return screen_layout().tile_height; }
    // Tile (a, b)'s top corner on the screen.
    static ScreenPoint top_corner(int a, int b)
    {
        const ScreenPoint p = tile_to_screen_offset(a, b);
        const WorldView& v = world_view(0);
        return ScreenPoint{p.x + v.centre_x - v.scroll_x, p.y + v.centre_y - v.scroll_y};
    }
};

TEST_P(ProjectionTest, TopCornerIsInItsTileAndThePixelAboveInTheTileBehind)
{
    for (const Tile& t : TILES) {
        const ScreenPoint c = top_corner(t.x, t.y);
        const TileHit at = pointer_tile_in_view(0, c.x, c.y);
        EXPECT_EQ(at.x, t.x) << t.x << "," << t.y;
        EXPECT_EQ(at.y, t.y) << t.x << "," << t.y;
        EXPECT_EQ(at.cell, t.x + 128 * t.y);
        const TileHit above = pointer_tile_in_view(0, c.x, c.y - 1);
        EXPECT_EQ(above.x, t.x - 1) << t.x << "," << t.y;
        EXPECT_EQ(above.y, t.y - 1) << t.x << "," << t.y;
        // The last pixel row of the diamond's middle still belongs to it.
        const TileHit bottom = pointer_tile_in_view(0, c.x, c.y + th() - 1);
        EXPECT_EQ(bottom.x, t.x);
        EXPECT_EQ(bottom.y, t.y);
    }
}

TEST_P(ProjectionTest, AnchorIsTheDiamondsLeftCornerAndBottomEdge)
{
    for (const Tile& t : TILES) {
        const ScreenPoint c = top_corner(t.x, t.y);
        const ScreenPoint anchor = tile_to_view_pixel(0, t.x, t.y);
        EXPECT_EQ(anchor, (ScreenPoint{c.x - tw() / 2, c.y + th()})) << t.x << "," << t.y;
        EXPECT_EQ(pointer_tile_in_view(0, c.x, c.y).anchor, anchor);
    }
}

TEST_P(ProjectionTest, PositionsInsideATileSpanItsDiamond)
{
    const struct {
        uint8_t fx, fy;
        int x, y; // in half tiles right of the left corner and below the top corner
    } cases[] = {
        {0, 0, 1, 0},       // top corner
        {128, 128, 1, 1},   // centre
        {255, 255, 1, 2},   // bottom corner (one step short)
        {255, 0, 2, 1},     // right corner
        {0, 255, 0, 1},     // left corner
    };
    for (const auto& c : cases) {
        const ScreenPoint p = sub_tile_offset(c.fx, c.fy);
        EXPECT_NEAR(p.x, c.x * tw() / 2, 1) << int{c.fx} << "," << int{c.fy};
        EXPECT_NEAR(p.y, c.y * th() / 2, 1) << int{c.fx} << "," << int{c.fy};
    }
}

TEST_P(ProjectionTest, CentringOnATileShowsItAtTheCentrePointAndRefusesTilesOffTheMap)
{
    const Tile refused[] = {{128, 5}, {5, 128}, {-1, 0}, {0, -1}};
    for (const Tile& t : refused) {
        centre_view_on_tile(0, t.x, t.y);
        EXPECT_EQ(world_view(0).scroll_x, 300) << t.x << "," << t.y;
        EXPECT_EQ(world_view(0).scroll_y, 1700) << t.x << "," << t.y;
    }
    const Tile taken[] = {{0, 0}, {127, 127}, {64, 10}, {3, 120}};
    for (const Tile& t : taken) {
        centre_view_on_tile_index(0, t.x + 128 * t.y);
        const WorldView& v = world_view(0);
        const TileHit centre = pointer_tile_in_view(0, v.centre_x, v.centre_y);
        EXPECT_EQ(centre.x, t.x);
        EXPECT_EQ(centre.y, t.y);
        EXPECT_EQ(top_corner(t.x, t.y), (ScreenPoint{v.centre_x, v.centre_y}));
    }
    centre_view_on_tile_index(0, -1);
    EXPECT_EQ(top_corner(3, 120), (ScreenPoint{world_view(0).centre_x, world_view(0).centre_y}));
}

// A view scrolled to the ends of the 32-bit range (as a damaged saved game
// could ask) maps the pointer and its corner without overflow: the tiles
// lie far off the map on the side of the point, every scroll step from
// there counts as outside the limits, and the cursor cell is clamped.
TEST_P(ProjectionTest, PointsAtThe32BitLimitsStayFarOffOnTheirOwnSide)
{
    const struct {
        int32_t sx, sy;
        int sign_x, sign_y; // the side of the map the tile lies on: 1 beyond 127, -1 below 0
    } cases[] = {
        // tile x grows with x + 2y, tile y with 2y - x (tw = 2 th)
        {INT32_MAX, INT32_MAX, 1, 1}, {INT32_MIN, INT32_MIN, -1, -1}, {INT32_MAX, INT32_MIN, -1, -1},
        {INT32_MIN, INT32_MAX, 1, 1}, {0, INT32_MAX, 1, 1},           {INT32_MAX, 0, 1, -1},
    };
    for (const auto& c : cases) {
        WorldView& v = world_view(0);
        v.scroll_x = c.sx;
        v.scroll_y = c.sy;
        for (const ScreenPoint p : {ScreenPoint{0, 0}, ScreenPoint{639, 479}, ScreenPoint{v.centre_x, v.centre_y}}) {
            const TileHit hit = pointer_tile_in_view(0, p.x, p.y);
            EXPECT_EQ(hit.x > 127 ? 1 : hit.x < 0 ? -1 : 0, c.sign_x) << c.sx << "," << c.sy;
            EXPECT_EQ(hit.y > 127 ? 1 : hit.y < 0 ? -1 : 0, c.sign_y) << c.sx << "," << c.sy;
        }
        for (const bool margin : {false, true}) {
            EXPECT_TRUE(is_scroll_outside_map(c.sx, c.sy, margin));
            EXPECT_TRUE(is_scroll_outside_map(int64_t{c.sx} + tw(), int64_t{c.sy} - th(), margin));
        }
        update_pointer_cell();
        EXPECT_LT(view_state().cursor_cell, 128 * 128);
        // A scroll step from there is off the map: the view stays put.
        view_state().scroll_right = 1;
        view_state().scroll_down = 1;
        update_view_scrolling();
        EXPECT_EQ(world_view(0).scroll_x, c.sx);
        EXPECT_EQ(world_view(0).scroll_y, c.sy);
    }
}

INSTANTIATE_TEST_SUITE_P(BothTileSizes, ProjectionTest, ::testing::Values(RESOLUTION_HIGH, RESOLUTION_LOW));

using ScrollLimitsTest = ViewTest;

TEST_F(ScrollLimitsTest, TheMarginLetsAPositionLieTenTilesBeyondTheLimits)
{
    ViewState& s = view_state();
    s.scroll_first_cell = 10 + 128 * 20;
    s.scroll_last_cell = 100 + 128 * 90;
    const struct {
        int x, y;
        bool outside, outside_with_margin;
    } cases[] = {
        {10, 20, false, false}, {9, 20, true, false},  {0, 20, true, false},   {-1, 20, true, true},
        {10, 19, true, false},  {10, 10, true, false}, {10, 9, true, true},    {99, 89, false, false},
        {100, 50, true, false}, {109, 50, true, false}, {110, 50, true, true}, {50, 90, true, false},
        {50, 100, true, true},
    };
    for (const auto& c : cases) {
        const ScreenPoint p = tile_to_screen_offset(c.x, c.y);
        EXPECT_EQ(is_scroll_outside_map(p.x, p.y, false), c.outside) << c.x << "," << c.y;
        EXPECT_EQ(is_scroll_outside_map(p.x, p.y, true), c.outside_with_margin) << c.x << "," << c.y;
    }
}

using ClipTest = ViewTest;

TEST_F(ClipTest, ClipAndUnionRecordTheCurrentRectangleAndWhetherItIsEmpty)
{
    const ViewRect c{10, 20, 110, 220};
    const struct {
        ViewRect r, clipped;
        bool empty;
    } clips[] = {
        {{0, 0, 640, 480}, {10, 20, 110, 220}, false},
        {{50, 60, 70, 80}, {50, 60, 70, 80}, false},
        {{-40, 30, 5, 40}, {10, 30, 10, 40}, true},     // wholly left of it
        {{50, 300, 70, 400}, {50, 220, 70, 220}, true}, // wholly below it
        {{50, 60, 50, 80}, {50, 60, 50, 80}, true},     // no width
        {{90, 60, 60, 80}, {90, 60, 60, 80}, true},     // reversed
    };
    for (const auto& k : clips) {
        EXPECT_EQ(clip_rect(k.r, c), k.clipped) << k.r.x1 << "," << k.r.y1;
        EXPECT_EQ(view_state().clip, k.clipped);
        EXPECT_EQ(clip_is_empty(), k.empty) << k.r.x1 << "," << k.r.y1;
    }
    EXPECT_EQ(union_rect(ViewRect{10, 20, 30, 40}, ViewRect{25, 5, 50, 35}), (ViewRect{10, 5, 50, 40}));
    EXPECT_FALSE(clip_is_empty());
    EXPECT_EQ(union_rect(ViewRect{10, 20, 10, 20}, ViewRect{10, 20, 10, 60}), (ViewRect{10, 20, 10, 60}));
    EXPECT_TRUE(clip_is_empty());
}

using ViewsTest = ViewTest;

// A view just opened: over its rectangle, drawn whole at its first drawing.
void expect_fresh_view(const WorldView& v, const ViewRect& rect, int32_t scroll_x, int32_t scroll_y)
{
    EXPECT_EQ(v.rect, rect);
    EXPECT_EQ(v.previous_rect, (ViewRect{0, 0, 0, 0}));
    EXPECT_EQ(v.centre_x, (rect.x1 + rect.x2) / 2);
    EXPECT_EQ(v.centre_y, (rect.y1 + rect.y2) / 2);
    EXPECT_EQ(v.scroll_x, scroll_x);
    EXPECT_EQ(v.scroll_y, scroll_y);
    EXPECT_EQ(v.velocity_x, 0);
    EXPECT_EQ(v.velocity_y, 0);
}

TEST_F(ViewsTest, ANewLevelHasOneViewOverTheScreenAboveThePanel)
{
    mark_screen_dirty(0, 0, 32, 32, 1);
    view_state().active_view = 1;
    init_world_view();
    const ViewState& s = view_state();
    EXPECT_EQ(s.view_count, 1);
    EXPECT_EQ(s.active_view, 0);
    expect_fresh_view(world_view(0), ViewRect{0, 0, 640, 432}, 0, 1000);
    EXPECT_EQ(world_view(0).previous_scroll_y, 1000);
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 15; ++r)
            EXPECT_EQ(dirty_count(c, r), 3);
}

TEST_F(ViewsTest, ASecondViewTakesTheCurrentScrollAndAThirdChangesNothing)
{
    one_view(300, 1700);
    open_second_view(400, 50, 600, 200);
    const ViewState& s = view_state();
    ASSERT_EQ(s.view_count, 2);
    EXPECT_EQ(s.active_view, 1);
    expect_fresh_view(world_view(1), ViewRect{400, 50, 600, 200}, 300, 1700);

    ViewState before;
    std::memcpy(&before, &s, sizeof before);
    open_second_view(0, 0, 100, 100);
    EXPECT_EQ(std::memcmp(&before, &s, sizeof before), 0);
}

TEST_F(ViewsTest, ClosingAViewMovesTheLaterOnesDownAPlace)
{
    one_view(300, 1700);
    open_second_view(400, 50, 600, 200);
    world_view(1).scroll_x = 77;
    close_view(0);
    const ViewState& s = view_state();
    EXPECT_EQ(s.view_count, 1);
    EXPECT_EQ(world_view(0).rect, (ViewRect{400, 50, 600, 200}));
    EXPECT_EQ(world_view(0).scroll_x, 77);
    close_view(1); // not open
    EXPECT_EQ(s.view_count, 1);
    close_view(0);
    EXPECT_EQ(s.view_count, 0);
}

} // namespace
