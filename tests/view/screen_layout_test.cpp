// The two screen layouts and set_screen_mode, with pointer banks written by
// the data kit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/view/layout_entries.h"
#include "library/datatable.h"
#include "library/spritesheet.h"
#include "platform/files.h"
#include "tests/view/view_fixture.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace {

// What a resolution's layout must hold.
struct Expected {
    int resolution;
    // Tile sides in pixels, and the y at which the control panel starts.
    int tile_width, tile_height, panel_top;
    int icon_gap;
    // Read back as CONSTANT_EDGE_SCROLL + 0 to + 3.
    int edge_scroll[4];
    int follow[2];
    int bubble_min, bubble_max;
    // LITTER_SCATTER_POINTS offsets, compared point by point.
    LayoutPoint litter[LITTER_SCATTER_POINTS];
    // Exactly one of the two flags is 1 for each resolution.
    int low_flag, high_flag;
    int screen_width, screen_height;
};

// The resolution id of 640 x 480 is 13, with 64 x 32 tiles and the panel from y 432.
constexpr Expected HIGH{13, 64, 32, 432, 8, {2, 2, 638, 476}, {30, 30}, 3, 32,
                        {{0, 0}, {10, 4}, {-21, -2}, {9, -8}, {-10, 5}, {-16, -3}, {0, 9}, {16, 3}},
                        0, 1, 640, 480};
// Each 320 x 200 litter point is HIGH's point halved and truncated toward zero, for example -21 to
// -10 and 9 to 4. The tiles, icon gap and follow offsets are exactly half HIGH's, while the bubble
// range is 4 to 33, not 3 to 32.
constexpr Expected LOW{1, 32, 16, 175, 4, {1, 1, 319, 198}, {15, 15}, 4, 33,
                       {{0, 0}, {5, 2}, {-10, -1}, {4, -4}, {-5, 2}, {-8, -1}, {0, 4}, {8, 1}},
                       1, 0, 320, 200};

// Checks the active layout against e, through the layout fields and through the constant and
// geometry tables by index.
void expect_layout(const Expected& e)
{
    const ScreenLayout& l = screen_layout();
    EXPECT_EQ(l.resolution, e.resolution);
    EXPECT_EQ(l.tile_width, e.tile_width);
    EXPECT_EQ(l.tile_height, e.tile_height);
    EXPECT_EQ(l.panel_top, e.panel_top);
    EXPECT_EQ(layout_constant(CONSTANT_ICON_GAP), e.icon_gap);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout_constant(CONSTANT_EDGE_SCROLL + i), e.edge_scroll[i]) << i;
    EXPECT_EQ(layout_constant(CONSTANT_FOLLOW_OFFSET), e.follow[0]);
    EXPECT_EQ(layout_constant(CONSTANT_FOLLOW_OFFSET + 1), e.follow[1]);
    // The three money-digit constants are the same at both resolutions.
    EXPECT_EQ(layout_constant(CONSTANT_MONEY_DIGITS), 19);
    EXPECT_EQ(layout_constant(CONSTANT_MONEY_DIGITS + 1), 5);
    EXPECT_EQ(layout_constant(CONSTANT_MONEY_DIGITS + 2), 11);
    EXPECT_EQ(l.bubble_min_tiles, e.bubble_min);
    EXPECT_EQ(l.bubble_max_tiles, e.bubble_max);
    for (int i = 0; i < LITTER_SCATTER_POINTS; ++i) {
        EXPECT_EQ(l.litter_scatter[i].x, e.litter[i].x) << i;
        EXPECT_EQ(l.litter_scatter[i].y, e.litter[i].y) << i;
    }
    EXPECT_EQ(l.low_resolution, e.low_flag);
    EXPECT_EQ(l.high_resolution, e.high_flag);
    // The entries the 320 x 200 arrays get by code, and only there.
    const bool low = e.resolution == RESOLUTION_LOW;
    // Geometry entries 260 to 263 hold 39, 110, 88 and 28 only at 320 x 200, and are 0 at 640 x
    // 480.
    const int geometry[] = {39, 110, 88, 28};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout_geometry(260 + i), low ? geometry[i] : 0) << i;
    EXPECT_EQ(layout_constant(272), low ? 2 : 0);
    EXPECT_EQ(layout_constant(273), low ? 2 : 0);
    EXPECT_EQ(layout_constant(152), low ? 61 : 0);
    EXPECT_EQ(layout_constant(153), low ? 196 : 0);
}

TEST(ScreenLayouts, EachResolutionSelectsItsWholeSet)
{
    // After a reset the layout is the 640 x 480 one.
    screen_layout_reset();
    expect_layout(HIGH);
    select_layout(RESOLUTION_LOW);
    expect_layout(LOW);
    select_layout(RESOLUTION_HIGH);
    expect_layout(HIGH);
    // Indices outside the tables, -1 or the entry count itself, read as 0 rather than failing.
    EXPECT_EQ(layout_constant(-1), 0);
    EXPECT_EQ(layout_constant(LAYOUT_CONSTANT_ENTRIES), 0);
    EXPECT_EQ(layout_geometry(LAYOUT_GEOMETRY_ENTRIES), 0);
}

struct SetScreenModeTest : ViewTest {
    // The hooks are capture-less lambdas, so they record their calls into this static vector.
    static inline std::vector<std::string> calls;

    void SetUp() override
    {
        ViewTest::SetUp();
        // The banks go into fresh temporary files, and the data and sheet state is reset, so no
        // earlier load is reused.
        platform::set_files(platform::make_temp_files());
        GaDataStateReset();
        GaSpriteSheetStateReset();
        // The high bank has 12-pixel sprites and the low bank 6-pixel ones, so a sprite's width
        // shows which bank was loaded.
        write_bank("data", 12);
        write_bank("datam", 6);
        calls.clear();
        ViewHooks& h = view_hooks();
        // Each hook records the resolution or tile width at the moment it is called. The list then
        // shows both the call order and when the layout changed.
        h.free_resolution_sprites = [] { calls.push_back("free " + std::to_string(screen_layout().resolution)); };
        h.load_resolution_sprites = [] { calls.push_back("load " + std::to_string(screen_layout().resolution)); };
        h.rebuild_menus = [] { calls.push_back("menus " + std::to_string(screen_layout().tile_width)); };
    }
    void TearDown() override
    {
        GaSpriteSheetStateReset();
        ViewTest::TearDown();
        // The files are dropped only after the view fixture's own teardown.
        platform::set_files(nullptr);
    }

    // A pointer bank of three square sprites of the given side.
    static void write_bank(const std::string& folder, int side)
    {
        const std::filesystem::path dir = std::filesystem::path(platform::files().root()) / folder;
        std::filesystem::create_directories(dir);
        std::vector<datakit::SheetSprite> sprites;
        for (int k = 0; k < 3; ++k)
            sprites.push_back(datakit::plain_run_sprite(datakit::IndexedImage(side, side, static_cast<uint8_t>(k + 1)), 254));
        ASSERT_TRUE(datakit::write_sprite_sheet((dir / "mpointer.tab").string(), (dir / "mpointer.dat").string(), sprites));
    }
};

TEST_F(SetScreenModeTest, TheModesLayoutBankAndMainViewComeInOrder)
{
    // A second view is open, so the switch must return to view 0 as the active view.
    open_second_view(10, 10, 50, 50);
    set_screen_mode(RESOLUTION_LOW);
    expect_layout(LOW);
    // "free 13" shows the old sprites are freed while the old layout still holds. "load 1" and
    // "menus 32" come after the new layout is selected.
    EXPECT_EQ(calls, (std::vector<std::string>{"free 13", "load 1", "menus 32"}));
    EXPECT_EQ(screen_layout().requested_mode, 1);
    const ViewState& s = view_state();
    EXPECT_EQ(s.active_view, 0);
    EXPECT_EQ(world_view(0).rect, (ViewRect{0, 0, 320, 200}));
    EXPECT_EQ(world_view(0).centre_x, 160);
    EXPECT_EQ(world_view(0).centre_y, 100);
    // The bank holds sprites 0 to 2. Index 3 reads as null.
    ASSERT_NE(pointer_bank_sprite(2), nullptr);
    EXPECT_EQ(pointer_bank_sprite(2)->width, 6);
    EXPECT_EQ(pointer_bank_sprite(3), nullptr);
    EXPECT_NE(GaSpriteData(pointer_bank_sprite(0)), nullptr); // set up as a sheet

    calls.clear();
    set_screen_mode(RESOLUTION_HIGH);
    expect_layout(HIGH);
    EXPECT_EQ(calls, (std::vector<std::string>{"free 1", "load 13", "menus 64"}));
    EXPECT_EQ(world_view(0).rect, (ViewRect{0, 0, 640, 480}));
    ASSERT_NE(pointer_bank_sprite(0), nullptr);
    EXPECT_EQ(pointer_bank_sprite(0)->width, 12);
    // The other resolution's bank was given back.
    EXPECT_EQ(screen_layout_state().banks[1].sprites, nullptr);
}

TEST_F(SetScreenModeTest, OtherResolutionsAreRefused)
{
    set_screen_mode(RESOLUTION_LOW);
    calls.clear();
    // Mode 10 is neither resolution, so the layout stays at 320 x 200 and no hook runs.
    set_screen_mode(10);
    expect_layout(LOW);
    EXPECT_TRUE(calls.empty());
}

} // namespace
