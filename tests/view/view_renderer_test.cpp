// The view renderer on solid-colour scenes: walls in front stay in front of
// the people behind them (also through the pixel buffer), rows that start
// off the map draw floors but no walls, a still picture redraws neither
// floors nor walls and copies only what changed, a scroll step redraws the
// background once, a second view is drawn whole every frame with its
// outline, and the game screen's frame runs its steps in order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/view/camera.h"
#include "game/view/dirty_cells.h"
#include "game/view/view_hooks.h"
#include "game/view/view_renderer.h"
#include "tests/view/render_fixture.h"

namespace {

constexpr int FLOOR = 1;
constexpr int OFF_MAP = 4;
constexpr int WALL = 80;
constexpr uint8_t FLOOR_COLOUR = 150;
constexpr uint8_t OFF_MAP_COLOUR = 151;
constexpr uint8_t WALL_COLOUR = 160;
constexpr uint8_t PERSON_COLOUR = 170;

using Cells = std::set<std::pair<int, int>>;

Cells dirty_cells()
{
    Cells cells;
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 15; ++r)
            if (dirty_count(c, r))
                cells.insert({c, r});
    return cells;
}

struct RendererTest : RenderTest {
    datakit::AnimTableBuilder builder;
    uint16_t person_frame = 0;

    void SetUp() override
    {
        RenderTest::SetUp();
        frame_draw_state_reset();
        hover_state_reset();
        blocks_in(FLOOR_COLOUR, OFF_MAP_COLOUR, WALL_COLOUR);
        for (int y = 0; y < MAP_SIZE; ++y)
            for (int x = 0; x < MAP_SIZE; ++x)
                map_cell_at(x, y)->floor = FLOOR;
        datakit::AnimFrameSpec f;
        f.elements = {datakit::AnimElementSpec{add_sprite(solid(10, 40, PERSON_COLOUR)), -5, -40, 0, 0, 0}};
        f.width = 10;
        f.height = 40;
        person_frame = builder.add_cycle({f});
        install(builder);
        look_at(20, 20);
    }

    // Floors of one colour, the off-map floor of another, walls solid
    // blocks a tile wide and three tiles high.
    void blocks_in(uint8_t floor, uint8_t off_map, uint8_t wall)
    {
        use_blocks({{FLOOR, floor_diamond(tw(), th(), floor)},
                    {OFF_MAP, floor_diamond(tw(), th(), off_map)},
                    {WALL, solid(tw(), 3 * th(), wall)}});
    }
    // The main view centred on a tile, to be drawn whole.
    static void look_at(int x, int y)
    {
        centre_view_on_tile(0, x, y);
        WorldView& v = world_view(0);
        v.scrolled = 1;
        view_state().view_area = ViewRect{0, 0, 640, screen_layout().panel_top};
    }
    uint16_t person_at(int x, int y, uint8_t fx = 128, uint8_t fy = 128)
    {
        const uint16_t t = put_thing(THING_STAFF, 40, x, y, fx, fy);
        thing_record(t)->frame = person_frame;
        return t;
    }
    // The person's origin on the screen: by default the middle of its tile.
    static ScreenPoint origin(int x, int y, uint8_t fx = 128, uint8_t fy = 128)
    {
        const ScreenPoint a = anchor(x, y);
        const ScreenPoint o = sub_tile_offset(fx, fy);
        return ScreenPoint{a.x + o.x, a.y - th() + o.y};
    }
    uint8_t background(int x, int y) const { return background_screen()[y * 640 + x]; }
};

TEST_F(RendererTest, AWallInFrontCoversThePersonBehindItAndIsNotCovered)
{
    // The wall stands on the tile just in front of (below) the person's.
    map_cell_at(20, 21)->north_edge = WALL;
    for (bool through_buffer : {false, true}) {
        SCOPED_TRACE(through_buffer ? "through the pixel buffer" : "straight");
        std::fill(work.begin(), work.end(), 0);
        // A little left of the tile's middle, so it straddles the wall's edge.
        const uint16_t t = person_at(20, 20, 120, 136);
        if (through_buffer)
            map_cell_at(20, 20)->flags |= CELL_THROUGH_PIXEL_BUFFER;
        look_at(20, 20);
        draw_view(0);
        const ScreenPoint o = origin(20, 20, 120, 136);
        const int wall_right = anchor(20, 21).x + tw(); // the wall's block ends here
        // The person's left part stands behind the wall, its right part
        // beside it.
        ASSERT_LT(o.x - 5, wall_right);
        ASSERT_GT(o.x + 5, wall_right);
        for (int y = o.y - 40; y < o.y; ++y)
            for (int x = o.x - 5; x < o.x + 5; ++x)
                ASSERT_EQ(pixel(x, y), x < wall_right ? WALL_COLOUR : PERSON_COLOUR) << x << "," << y;
        // The pixel buffer is transparent again.
        for (int k = 0; k < PIXEL_BUFFER_SIDE * PIXEL_BUFFER_SIDE; ++k)
            ASSERT_EQ(pixbuff()[k], PIXEL_TRANSPARENT);
        delete_thing(t);
        map_cell_at(20, 20)->flags = 0;
    }
}

TEST_F(RendererTest, APersonInFrontOfAWallCoversIt)
{
    map_cell_at(20, 20)->north_edge = WALL;
    person_at(20, 21);
    draw_view(0);
    const ScreenPoint o = origin(20, 21);
    EXPECT_EQ(pixel(o.x, o.y - 20), PERSON_COLOUR);
}

TEST_F(RendererTest, ARowStartingOffTheMapDrawsFloorsButNoWalls)
{
    // Near the map's west corner: the rows through tile (2, 10) start off
    // the map at the screen's left edge, those through (30, 30) on it.
    map_cell_at(2, 10)->north_edge = WALL;
    map_cell_at(30, 30)->north_edge = WALL;
    look_at(4, 12);
    draw_view(0);
    const ScreenPoint off = anchor(2, 10);
    ASSERT_LT(pointer_tile_in_view(0, 0, off.y - th() / 2).x, 0) << "the row starts off the map";
    EXPECT_NE(background(off.x + tw() / 2, off.y - 2 * th()), WALL_COLOUR);
    // Off the map, the off-map floor.
    const ScreenPoint outside = centre(-3, 10);
    EXPECT_EQ(background(outside.x, outside.y), OFF_MAP_COLOUR);
    const ScreenPoint inside = centre(6, 12);
    EXPECT_EQ(background(inside.x, inside.y), FLOOR_COLOUR);

    look_at(30, 30);
    draw_view(0);
    const ScreenPoint on = anchor(30, 30);
    EXPECT_EQ(background(on.x + tw() / 2, on.y - 2 * th()), WALL_COLOUR);
}

// Under the cut-away option every wall of either edge stands half a tile
// high, so that what stands behind a room's front walls shows; a door keeps
// its height.
TEST_F(RendererTest, CutAwayWallsStandShortenedAndDoorsWhole)
{
    constexpr int DOOR = 126;
    constexpr uint8_t DOOR_COLOUR = 161;
    use_blocks({{FLOOR, floor_diamond(tw(), th(), FLOOR_COLOUR)},
                {OFF_MAP, floor_diamond(tw(), th(), OFF_MAP_COLOUR)},
                {WALL, solid(tw(), 3 * th(), WALL_COLOUR)},
                {DOOR, solid(tw(), 3 * th(), DOOR_COLOUR)}});
    map_cell_at(20, 20)->north_edge = WALL;
    map_cell_at(22, 20)->west_edge = WALL;
    map_cell_at(24, 20)->north_edge = DOOR;
    static bool cut;
    view_hooks().walls_cut_away = [] { return cut; };
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option ? "cut away" : "whole");
        cut = option;
        look_at(22, 20);
        draw_view(0);
        for (const ScreenPoint wall : {anchor(20, 20), anchor(22, 20)}) {
            EXPECT_EQ(background(wall.x + 2, wall.y - 2), WALL_COLOUR);
            EXPECT_EQ(background(wall.x + 2, wall.y - 3 * th() + 2) == WALL_COLOUR, !option);
            if (option)
                EXPECT_NE(background(wall.x + 2, wall.y - th() / 2 - 2), WALL_COLOUR);
        }
        const ScreenPoint door = anchor(24, 20);
        EXPECT_EQ(background(door.x + 2, door.y - 3 * th() + 2), DOOR_COLOUR);
    }
}

TEST_F(RendererTest, AStillPictureDrawsNoFloorOrWallAndCopiesOnlyWhatChanged)
{
    map_cell_at(22, 18)->north_edge = WALL;
    person_at(20, 20);
    draw_view(0);
    copy_dirty_cells();
    // New colours in the block sheet: a floor or wall drawn again would
    // show them.
    blocks_in(1, 2, 3);
    draw_view(0);
    const ScreenPoint floor = centre(25, 25);
    EXPECT_EQ(background(floor.x, floor.y), FLOOR_COLOUR);
    EXPECT_EQ(pixel(floor.x, floor.y), FLOOR_COLOUR);
    const ScreenPoint wall = anchor(22, 18);
    EXPECT_EQ(pixel(wall.x + 2, wall.y - 2), WALL_COLOUR);
    // Only the cells of the person's box are marked.
    const ScreenPoint o = origin(20, 20);
    Cells expected;
    for (int c = (o.x - 5) / 32; c <= (o.x + 5) / 32; ++c)
        for (int r = (o.y - 40) / 32; r <= o.y / 32; ++r)
            expected.insert({c, r});
    EXPECT_EQ(dirty_cells(), expected);
    // Without anything on the map, nothing at all.
    delete_thing(1);
    copy_dirty_cells();
    copy_dirty_cells();
    draw_view(0);
    copy_dirty_cells();
    draw_view(0);
    EXPECT_TRUE(dirty_cells().empty());
}

TEST_F(RendererTest, AScrollStepRedrawsTheBackgroundOnce)
{
    draw_view(0);
    blocks_in(1, 2, 3);
    WorldView& v = world_view(0);
    v.scroll_x += tw();
    v.scrolled = 1;
    draw_view(0);
    const ScreenPoint floor = centre(25, 25);
    EXPECT_EQ(background(floor.x, floor.y), 1);
    EXPECT_EQ(pixel(floor.x, floor.y), 1);
    blocks_in(5, 6, 7);
    draw_view(0);
    EXPECT_EQ(background(floor.x, floor.y), 1);
    // The redraw-all flag redraws it as a scroll would, and is cleared.
    static bool pending;
    pending = true;
    view_hooks().full_redraw_pending = [] { return pending; };
    view_hooks().full_redraw_done = [] { pending = false; };
    draw_view(0);
    EXPECT_EQ(background(floor.x, floor.y), 5);
    EXPECT_FALSE(pending);
}

TEST_F(RendererTest, ASecondViewIsDrawnWholeEveryFrameWithItsOutline)
{
    draw_view(0);
    open_second_view(100, 100, 300, 250);
    WorldView& second = world_view(1);
    second.scroll_x = world_view(0).scroll_x + 400;
    const uint16_t t = person_at(20, 20);
    for (uint8_t colour : {11, 12}) {
        blocks_in(colour, 2, 3);
        dirty_grid_reset();
        refresh_inactive_views();
        // Inside: floors of this frame's colour; the edge: colour 3.
        EXPECT_EQ(pixel(200, 175), colour);
        EXPECT_EQ(pixel(100, 150), VIEW_OUTLINE_COLOUR);
        EXPECT_EQ(pixel(299, 150), VIEW_OUTLINE_COLOUR);
        EXPECT_EQ(pixel(200, 100), VIEW_OUTLINE_COLOUR);
        EXPECT_EQ(pixel(200, 249), VIEW_OUTLINE_COLOUR);
        EXPECT_NE(pixel(200, 250), VIEW_OUTLINE_COLOUR);
        EXPECT_EQ(dirty_count(200 / 32, 175 / 32), 2);
        EXPECT_EQ(dirty_count(50 / 32, 175 / 32), 0);
    }
    // A second view does not feed the pointer.
    second.scroll_x = world_view(0).scroll_x;
    const ScreenPoint o = origin(20, 20);
    ga_screen().pointer_x = o.x + second.centre_x - world_view(0).centre_x;
    ga_screen().pointer_y = o.y - 10 + second.centre_y - world_view(0).centre_y;
    clear_hover_results();
    refresh_inactive_views();
    EXPECT_EQ(hover_state().hovered_thing, 0);
    EXPECT_TRUE(hover_state().testing);
    delete_thing(t);
}

std::vector<std::string> calls;

TEST_F(RendererTest, TheGameScreenRunsItsStepsInOrder)
{
    calls.clear();
    ViewHooks& h = view_hooks();
    h.update_control_panel = [] { calls.push_back(view_state().busy ? "update panel" : "not busy"); };
    h.draw_menu_bar = [] { calls.push_back("menu bar"); };
    h.draw_call_icons = [] { calls.push_back("call icons"); };
    h.draw_control_panel = [] { calls.push_back("panel"); };
    h.check_panel_tooltip = [] { calls.push_back("tooltip"); };
    static int mode;
    mode = 0;
    h.tool_mode = [] { return mode; };
    view_state().cursor_colour = 222;
    view_state().cursor_cell = static_cast<uint16_t>(cell_index(20, 20));
    const uint32_t frames = view_state().frame_counter;
    hover_state().hovered_thing = 9;

    redraw_game_screen();
    EXPECT_EQ(calls, (std::vector<std::string>{"update panel", "menu bar", "call icons", "panel", "tooltip"}));
    EXPECT_EQ(view_state().busy, 0);
    EXPECT_EQ(view_state().frame_counter, frames + 1);
    EXPECT_EQ(hover_state().hovered_thing, 0);
    EXPECT_EQ(view_state().view_area, (ViewRect{0, 0, 640, screen_layout().panel_top}));
    EXPECT_EQ(ga_screen().window_width, 640);
    const ScreenPoint top = centre(20, 20);
    EXPECT_NE(pixel(top.x, top.y - th() / 2), 222);

    // While marking out a blueprint, the cursor tile's outline.
    mode = TOOL_MODE_BLUEPRINT;
    view_state().cursor_cell = static_cast<uint16_t>(cell_index(20, 20));
    redraw_game_screen();
    const ScreenPoint c = centre(20, 20);
    EXPECT_EQ(pixel(c.x, c.y - th() / 2), 222);
}

} // namespace
