// The walk over a view's tiles in screen rows at both tile sizes: it covers
// every pixel of its clip, each row holds the tiles of one x + y in order,
// and a clip whose top edge lies in the upper half of the start tile starts
// half a tile higher with one more row in each pass.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "game/view/projection.h"
#include "game/view/row_walk.h"
#include "game/view/screen_layout.h"
#include "tests/view/view_fixture.h"

namespace {

using Tiles = std::set<std::pair<int, int>>;

struct RowWalkTest : ViewTest, ::testing::WithParamInterface<int> {
    void SetUp() override
    {
        ViewTest::SetUp();
        select_layout(GetParam());
        one_view(700, 2100);
    }
    static int tw() { return screen_layout().tile_width; }
    static int th() { return screen_layout().tile_height; }

    // The tiles of the first `rows` rows, checking that each row holds one
    // x + y, one more than the row before, with the tiles left to right.
    static Tiles walked(RowWalk w, int rows)
    {
        Tiles tiles;
        int last_sum = 0;
        for (int r = 0; r < rows; ++r, next_row(w)) {
            const int sum = w.tile_x + w.tile_y;
            if (r > 0) {
                EXPECT_EQ(sum, last_sum + 1) << "row " << r;
            }
            last_sum = sum;
            for (int j = 0; j < w.count; ++j) {
                const RowTile t = row_tile(w, j);
                EXPECT_EQ(t.x + t.y, sum);
                EXPECT_EQ(t.cell, t.x + 128 * t.y);
                const ScreenPoint a = tile_to_view_pixel(0, t.x, t.y);
                EXPECT_EQ(t.left_x, a.x);
                EXPECT_EQ(t.bottom_y, a.y);
                tiles.insert({t.x, t.y});
            }
        }
        return tiles;
    }

    // Every pixel of the clip (sampled) lies on a tile the walk's floor
    // rows visit.
    static void expect_covered(const ViewRect& clip)
    {
        const RowWalk w = setup_row_walk(0, clip.x1, clip.y1, clip.x2, clip.y2);
        const Tiles tiles = walked(w, w.floor_rows);
        for (int y = clip.y1; y < clip.y2; y += 3)
            for (int x = clip.x1; x < clip.x2; x += 3) {
                const TileHit hit = pointer_tile_in_view(0, x, y);
                ASSERT_TRUE(tiles.count({hit.x, hit.y})) << "pixel " << x << "," << y << " clip " << clip.x1 << ","
                                                         << clip.y1 << "-" << clip.x2 << "," << clip.y2;
            }
    }
};

TEST_P(RowWalkTest, FloorRowsCoverEveryPixelOfTheClip)
{
    const int w = ga_screen().screen_width;
    const int h = screen_layout().panel_top;
    const ViewRect clips[] = {
        {0, 0, w, h},
        {13, 7, 13 + 3 * tw() + 5, 7 + 2 * th() + 3},
        {tw() / 2, th() / 2, tw() / 2 + 1, th() / 2 + 1},
        {w / 3, h / 3, w / 3 + tw(), h / 3 + th()},
        {5, 3, 9, h},
        {0, h - 4, w, h},
    };
    for (const ViewRect& clip : clips)
        expect_covered(clip);
    // Every corner position within a tile, as the clip's top-left.
    for (int dy = 0; dy < th(); ++dy)
        for (int dx = 0; dx < tw(); dx += 3)
            expect_covered(ViewRect{100 + dx, 60 + dy, 100 + dx + 2 * tw() + 7, 60 + dy + 3 * th() + 1});
}

TEST_P(RowWalkTest, ContentRowsReachFurtherBelowTheClip)
{
    const RowWalk w = setup_row_walk(0, 40, 40, 300, 200);
    EXPECT_GT(w.content_rows, w.floor_rows);
    // About 1.9 tiles more: three or four more half-tile rows.
    EXPECT_GE(w.content_rows - w.floor_rows, 3);
    EXPECT_LE(w.content_rows - w.floor_rows, 5);
}

TEST_P(RowWalkTest, ATopEdgeInTheUpperHalfOfTheStartTileStartsHalfATileHigher)
{
    // A clip whose left edge lies at the start tile's top corner, with its
    // top edge once in the lower half and once in the upper half of that
    // tile's diamond.
    const TileHit start = pointer_tile_in_view(0, 200, 150);
    const int x1 = start.anchor.x + tw();
    const int bottom = start.anchor.y;
    const int y2 = bottom + 4 * th() + 3;
    const RowWalk lower = setup_row_walk(0, x1, bottom - 1, x1 + 5 * tw(), y2);
    const RowWalk upper = setup_row_walk(0, x1, bottom - th() + 1, x1 + 5 * tw(), y2);
    ASSERT_EQ(pointer_tile_in_view(0, x1 - tw() / 2, bottom - 1).cell, start.cell);
    ASSERT_EQ(pointer_tile_in_view(0, x1 - tw() / 2, bottom - th() + 1).cell, start.cell);
    EXPECT_EQ(lower.bottom_y, bottom);
    EXPECT_EQ(upper.bottom_y, bottom - th() / 2);
    EXPECT_EQ(upper.floor_rows, lower.floor_rows + 1);
    EXPECT_EQ(upper.content_rows, lower.content_rows + 1);
    expect_covered(ViewRect{x1, bottom - th() + 1, x1 + 5 * tw(), y2});
}

INSTANTIATE_TEST_SUITE_P(BothResolutions, RowWalkTest, ::testing::Values(RESOLUTION_HIGH, RESOLUTION_LOW));

} // namespace
