// The whole program on the sample data set: level 1 started headless for 50
// frames with the last frame dumped. The world view shows the hospital's
// floors where the projection puts them (the centre of a tile clear of
// walls and objects has the colour the data kit gave its floor), the view
// is drawn across the screen above the control panel's strip, which holds
// nothing (no row of the loading picture) until the panel draws there, and
// two runs dump the same bytes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "frame_dump.h"
#include "game/world/level_map.h"
#include "tools/datakit/block_art.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/level_file_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr int PANEL_TOP = 432; // the view ends at the control panel's top
constexpr int TW = 64, TH = 32;

// Runs `hospital -L1` in a private copy of the data set; the dump of its
// last frame.
Dump run_level_one(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("world-view-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::copy(fs::path(HOSPITAL_BUILD_DIR) / "data", dir, fs::copy_options::recursive);
    const fs::path dump = dir / "frame.bmp";
    const std::string command = "cd " + dir.string() +
                                " && HOSPITAL_HEADLESS=1 HOSPITAL_FRAMES=50 HOSPITAL_FRAME_DUMP=" + dump.string() +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + HOSPITAL_BUILD_DIR +
                                "/hospital -Q -L1 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    Dump d = read_dump(dump);
    fs::remove_all(dir);
    return d;
}

struct WorldViewProgram : ::testing::Test {
    static Dump first, second;
    static void SetUpTestSuite()
    {
        first = run_level_one("first");
        second = run_level_one("second");
    }
};
Dump WorldViewProgram::first;
Dump WorldViewProgram::second;

TEST_F(WorldViewProgram, TwoRunsDumpTheSameFrame)
{
    ASSERT_EQ(first.width, SCREEN_W);
    ASSERT_EQ(first.height, SCREEN_H);
    EXPECT_TRUE(first.bytes == second.bytes);
}

// The middle of the view, where the level's opening box stands with its
// shadow and its text (as wide and tall as the briefing needs).
bool under_opening_box(int x, int y) { return x > 56 && x < 584 && y > 120 && y < 360; }

// Above the control panel the view covers the screen with the world's
// pictures: hardly a black pixel outside the opening box's text, and
// shaded pictures rather than one fill.
TEST_F(WorldViewProgram, TheWorldViewIsDrawnAcrossTheScreen)
{
    ASSERT_EQ(first.width, SCREEN_W);
    int black = 0;
    std::set<uint8_t> colours;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            black += first.at(x, y) == 0 && !under_opening_box(x, y);
            colours.insert(first.at(x, y));
        }
    EXPECT_LT(black, SCREEN_W * 400 / 50);
    EXPECT_GT(colours.size(), 16u);
}

// Under the view, the control panel's strip: blank, neither the world nor
// the loading picture the level start showed before it.
// The control panel is drawn in the strip under the view, every row of it
// across the screen (before the panel, the strip stayed blank).
TEST_F(WorldViewProgram, TheControlPanelCoversTheStripUnderTheView)
{
    ASSERT_EQ(first.height, SCREEN_H);
    for (int y = PANEL_TOP; y < SCREEN_H; ++y) {
        int drawn = 0;
        for (int x = 0; x < SCREEN_W; ++x)
            drawn += first.at(x, y) != 0;
        EXPECT_GT(drawn, SCREEN_W / 2) << "row " << y;
    }
}

// The view starts centred on the level's start cell: its top corner at the
// centre of the view, which ends at the panel's top. A tile's diamond centre is its anchor + (tw / 2, -th / 2),
// which is its top corner + (0, th / 2).
TEST_F(WorldViewProgram, FloorsLieWhereTheProjectionPutsThem)
{
    ASSERT_EQ(first.width, SCREEN_W);
    datakit::DataSet set;
    set.src = HOSPITAL_SOURCE_DIR "/data-src";
    std::string why;
    ASSERT_TRUE(datakit::parse_game_palette(set.source_text("palette/ramps.txt"), set.palette, &why)) << why;
    std::unique_ptr<LevelMap> level = datakit::make_empty_level_map();
    ASSERT_TRUE(datakit::parse_level_source(set.source_text("levels/level1.map"), *level, &why)) << why;
    const int start = level->start_cells[0];
    const int sa = cell_column(start), sb = cell_row(start);

    // Nothing stands near a cell: no edge piece on it or the two rows and
    // columns in front of it (walls rise over the tiles behind them), no
    // object within three cells.
    const auto clear = [&level](int a, int b) {
        for (int y = b - 3; y <= b + 3; ++y)
            for (int x = a - 3; x <= a + 3; ++x) {
                if (!on_map(x, y))
                    return false;
                const MapCell& c = level->cells[cell_index(x, y)];
                if (c.first_thing != 0)
                    return false;
                if (x >= a && y >= b && x <= a + 2 && y <= b + 2 && (c.north_edge || c.west_edge))
                    return false;
            }
        return true;
    };
    int checked = 0, inside = 0;
    for (int b = 0; b < MAP_SIZE; ++b)
        for (int a = 0; a < MAP_SIZE; ++a) {
            const MapCell& c = level->cells[cell_index(a, b)];
            const uint16_t parcel = level->parcels[cell_index(a, b)];
            // Laid land (the common ground and player 0's parcel); free
            // floors are striped when laid, so they are passed over.
            if (parcel > 1 || c.floor == 0 || c.floor == 2 || !clear(a, b))
                continue;
            const int x = SCREEN_W / 2 + ((a - b) - (sa - sb)) * TW / 2;
            const int y = PANEL_TOP / 2 + ((a + b) - (sa + sb)) * TH / 2 + TH / 2;
            // Inside the view above the control panel, clear of the middle
            // where the level's opening box stands with its shadow.
            if (x < 8 || x >= SCREEN_W - 8 || y < 8 || y >= 400)
                continue;
            if (under_opening_box(x, y))
                continue;
            // Clear of the advisor, who stands above the panel's right end
            // with her bubble to her left.
            if (x > 280 && y > 340)
                continue;
            ++checked;
            inside += (c.owner_bits & 0x10) == 0;
            EXPECT_EQ(first.at(x, y), datakit::floor_centre_colour(c.floor, set.palette, TW))
                << "tile " << a << ", " << b << " floor " << int(c.floor) << " at " << x << ", " << y;
        }
    EXPECT_GE(checked, 10);
    EXPECT_GE(inside, 3) << "tiles of the hospital's inside";
}

} // namespace
