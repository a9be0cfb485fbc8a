// The in-game resolution switch through the shell's hooks on the null
// display, and the restart question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/core/players.h"
#include "game/display/display.h"
#include "game/settings/language.h"
#include "game/shell/hooks.h"
#include "game/shell/main_loop.h"
#include "game/ui/confirm_box.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/window_tables.h"
#include "game/view/dirty_cells.h"
#include "game/view/layout_entries.h"
#include "game/view/projection.h"
#include "game/view/resolution_switch.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "platform/files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/startup_files.h"
#include "tools/datakit/language_file.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace {

// The pointer banks and the sprite sets of both resolutions written by the
// data kit for the test, or the generated sample data set (read in place).
struct ResolutionSwitchTest : ShellTest, ::testing::WithParamInterface<bool> {
    // The parameter chooses the data. With true, the files are rooted at the build directory's
    // data folder and setup returns. With false, each of "data" and "datam" gets a pointer bank of
    // one 8 x 8 sprite filled with index 15, and then the startup files of both resolutions are
    // written. init_world_view runs before either branch, so both cases start from the same view
    // state.
    void SetUp() override
    {
        ShellTest::SetUp();
        init_world_view();
        if (GetParam()) {
            platform::set_files(std::make_unique<platform::Files>(std::string(HOSPITAL_BUILD_DIR) + "/data", "", false));
            return;
        }
        for (const char* folder : {"data", "datam"}) {
            const std::filesystem::path dir = std::filesystem::path(platform::files().root()) / folder;
            std::filesystem::create_directories(dir);
            const std::vector<datakit::SheetSprite> sprites{
                datakit::plain_run_sprite(datakit::IndexedImage(8, 8, 15), 254)};
            ASSERT_TRUE(
                datakit::write_sprite_sheet((dir / "mpointer.tab").string(), (dir / "mpointer.dat").string(), sprites));
        }
        // Both resolutions' sets are written, so a switch in either direction finds its files.
        for (int resolution : {RESOLUTION_HIGH, RESOLUTION_LOW})
            ASSERT_TRUE(startup_files::write_resolution_set(resolution, false));
    }
    void TearDown() override
    {
        // The sheets the switches loaded are cleared before the shell fixture's own teardown, so
        // the next test starts without them.
        GaSpriteSheetStateReset();
        ShellTest::TearDown();
    }

    // Gives the tile under the active view's centre point, found as the pointer lookup would find
    // it. The tests compare its cell across switches.
    static TileHit centre_tile()
    {
        const ViewState& s = view_state();
        const WorldView& v = world_view(s.active_view);
        return pointer_tile_in_view(s.active_view, v.centre_x, v.centre_y);
    }
};

TEST_P(ResolutionSwitchTest, TheTileAtTheCentreStaysThereBothWays)
{
    const struct {
        int x, y;
    } tiles[] = {{64, 64}, {10, 100}, {120, 3}, {0, 0}};
    for (const auto& t : tiles) {
        centre_view_on_tile(0, t.x, t.y);
        // Off the tile's corner, so that only the tile is kept, not the pixel.
        world_view(0).scroll_x += 5;
        world_view(0).scroll_y += 7;
        const TileHit before = centre_tile();
        // At 320 x 200 the pointer bank must hold a first sprite. ASSERT stops the test if the
        // bank did not load.
        switch_resolution(RESOLUTION_LOW);
        EXPECT_EQ(display_width(), 320);
        EXPECT_EQ(centre_tile().cell, before.cell) << t.x << "," << t.y;
        ASSERT_NE(pointer_bank_sprite(0), nullptr);
        // Switching back must also keep the cell, so the round trip holds in both directions.
        switch_resolution(RESOLUTION_HIGH);
        EXPECT_EQ(display_width(), 640);
        EXPECT_EQ(centre_tile().cell, before.cell) << t.x << "," << t.y;
    }
}

TEST_P(ResolutionSwitchTest, TheNewLayoutHoldsAtOnceWithTheScreenRedrawnWhole)
{
    const struct {
        int resolution, width, height, tile, edge_right, icon_gap;
    } cases[] = {{RESOLUTION_LOW, 320, 200, 32, 319, 4}, {RESOLUTION_HIGH, 640, 480, 64, 638, 8}};
    for (const auto& c : cases) {
        // Each case starts from an empty dirty grid, a cleared new-frame flag and a work buffer of
        // 9s over the full 640 x 480. The checks below then see only what the switch did.
        dirty_grid_reset();
        main_loop_state().new_frame = 0;
        std::fill(display_layer().work_buffer, display_layer().work_buffer + 640 * 480, 9);
        switch_resolution(c.resolution);
        EXPECT_EQ(screen_layout().resolution, c.resolution);
        EXPECT_EQ(screen_layout().tile_width, c.tile);
        // Entry 2 of the edge-scroll constants is the right scroll edge: 319 at 320 x 200 and 638
        // at 640 x 480.
        EXPECT_EQ(layout_constant(CONSTANT_EDGE_SCROLL + 2), c.edge_right);
        EXPECT_EQ(layout_constant(CONSTANT_ICON_GAP), c.icon_gap);
        EXPECT_EQ(ga_screen().screen_width, c.width);
        EXPECT_EQ(world_view(0).rect, (ViewRect{0, 0, c.width, c.height}));
        EXPECT_EQ(main_loop_state().new_frame, 1);
        // The dirty grid has 32-pixel cells: 10 x 6 at 320 x 200 (200 / 32 = 6, so the last 8 rows
        // are not checked) and 20 x 15 at 640 x 480. Every cell must hold 3.
        for (int col = 0; col < c.width / 32; ++col)
            for (int row = 0; row < c.height / 32; ++row)
                EXPECT_EQ(dirty_count(col, row), 3) << col << "," << row;
        // A 0 at the first and the last pixel of the new screen shows the 9s were cleared over the
        // whole new screen size.
        EXPECT_EQ(display_layer().work_buffer[0], 0);
        EXPECT_EQ(display_layer().work_buffer[c.width * c.height - 1], 0);
    }
}

TEST_P(ResolutionSwitchTest, ADisplayThatRefusesTheModeEndsTheProgram)
{
    // The null display is set to refuse modes. The switch must then end the process with code 1
    // and print the message with reason code 13 that the matcher expects.
    display_layer().refuse_modes = 1;
    // EXPECT_EXIT runs the block in a child process, so the exit ends only that child.
    EXPECT_EXIT(
        {
            // Shut-down prints to standard output; the check reads the error stream.
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            switch_resolution(RESOLUTION_LOW);
        },
        ::testing::ExitedWithCode(1), "Error couldn't change res\n\\(Reason code: 13\\)\n");
}

// Each test runs twice: "Fixture" on the written banks and "SampleSet" on the build directory's
// data.
INSTANTIATE_TEST_SUITE_P(PointerBanks, ResolutionSwitchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "SampleSet" : "Fixture"; });

// The control panel at 320 x 200 on the sample set's sheets: both rows
// span the screen's width edge to edge from the layout's panel top down
// (the message strip's own pieces from the ledge the call icons rest on,
// above the panel top), and the drawn panel fills its strip.
using LowResolutionPanelTest = ResolutionSwitchTest;

TEST_P(LowResolutionPanelTest, ThePanelSpansTheSmallScreenFromThePanelTop)
{
    switch_resolution(RESOLUTION_LOW);
    ASSERT_EQ(ga_screen().screen_width, 320);
    const int top = screen_layout().panel_top;
    EXPECT_EQ(top, 175);
    const ControlPanelState& s = control_panel_state();
    // Both rows get the same checks. The first piece starts at x 0, the last ends at x 320, and
    // each piece starts where the one before ends, so the pieces cover the width with no gap.
    for (const PanelButton* rows : {s.buttons, s.messages}) {
        const int count = rows == s.buttons ? PANEL_BUTTON_ROWS : PANEL_MESSAGE_ROWS;
        EXPECT_EQ(rows[0].x1, 0);
        EXPECT_EQ(rows[count - 1].x2, 320) << count;
        // The message row begins with the button row's first six.
        constexpr int shared = 6;
        for (int i = 0; i < count; ++i) {
            if (rows == s.messages && i >= shared) {
                // The ledge holds the call icons whole, and is one height.
                EXPECT_LE(rows[i].y1, ui_rect(UI_RECT_PANEL_CALLS).y1) << i;
                EXPECT_EQ(rows[i].y1, rows[shared].y1) << i;
            } else {
                EXPECT_EQ(rows[i].y1, top) << count << ": " << i;
            }
            // Every piece of both rows reaches the screen's foot at y 200.
            EXPECT_EQ(rows[i].y2, 200) << count << ": " << i;
            if (i > 0) {
                EXPECT_EQ(rows[i].x1, rows[i - 1].x2) << count << ": " << i;
            }
        }
    }
    // The pointer is put at y 100 before the panel is updated.
    ga_screen().pointer_y = 100;
    update_control_panel();
    const uint8_t* buffer = display_layer().work_buffer;
    int lit = 0;
    for (int y = top; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            lit += buffer[y * ga_screen().buffer_width + x] != 0;
    // With the top at 175, more than 320 x 25 x 3 / 4 = 6000 pixels of the strip must be non-zero.
    EXPECT_GT(lit, 320 * (200 - top) * 3 / 4);
}

// Only the sample set runs this test.
INSTANTIATE_TEST_SUITE_P(SampleSet, LowResolutionPanelTest, ::testing::Values(true));

using RestartQuestionTest = ShellTest;

TEST_F(RestartQuestionTest, TheRestartQuestionIsAskedInASinglePlayerGameOnly)
{
    // Only section 34 is filled. Its second string is the question, so the box text shows which
    // string was used.
    datakit::LanguageSections sections(35);
    sections[34] = {"Quit?", "Start this level again?"};
    const std::filesystem::path data = std::filesystem::path(platform::files().root()) / "data";
    std::filesystem::create_directories(data);
    ASSERT_TRUE(datakit::write_language_file((data / "lang-0.dat").string(), sections));
    ASSERT_EQ(load_language_file(), 1);

    player_state().player_count = 2;
    confirm_restart_level();
    // With two players no question is set, so the box text stays empty.
    EXPECT_STREQ(confirm_box_state().text, "");

    player_state().player_count = 1;
    confirm_restart_level();
    EXPECT_STREQ(confirm_box_state().text, "Start this level again?");
    // The loaded language file is freed before the shell fixture's teardown.
    free_language_file();
}

} // namespace
