// The town map in the whole program (recorded level 1, tests/ui/program_run.h):
// T opens it; the dump shows the plan from (230, 25) at 3 pixels a tile, the
// hospital in player 0's colour and the parcels for sale in red; a left
// click on a parcel the balance covers buys it (CMD_BUY_PARCEL); the heating buttons post the level one
// step away; a right click beside the plan closes the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

constexpr uint8_t CMD_BUY_PARCEL = 54;
constexpr uint8_t CMD_SET_TOWN_MAP_BITS = 79;
constexpr int PLAN_X = 230, PLAN_Y = 25, TILE = 3;

// The palette entry nearest to a colour of 6-bit parts (the first of equals).
int nearest(const std::vector<uint8_t>& pal, int r, int g, int b)
{
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < 256 && i * 3 + 2 < static_cast<int>(pal.size()); ++i) {
        const long dr = pal[i * 3] - r, dg = pal[i * 3 + 1] - g, db = pal[i * 3 + 2] - b;
        const long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// The tiles of the plan filled whole with the colour.
std::vector<std::pair<int, int>> tiles_of(const Dump& d, int colour)
{
    std::vector<std::pair<int, int>> out;
    for (int ty = 1; ty < 128; ++ty)
        for (int tx = 1; tx < 128; ++tx) {
            // The tile's inner pixel: the borders and walls take its top
            // row and left column.
            const int x = PLAN_X + tx * TILE + 1, y = PLAN_Y + ty * TILE + 1;
            if (d.at(x, y) == colour && d.at(x + 1, y + 1) == colour)
                out.push_back({tx, ty});
        }
    return out;
}

struct TownMapProgram : testing::Test {
    std::vector<uint8_t> palette = read_file(fs::path(HOSPITAL_BUILD_DIR) / "data" / "qdata" / "town01v.pal");
    int red() const { return nearest(palette, 63, 0, 0); }
    int player0() const { return nearest(palette, 0, 0, 16); }
};

TEST_F(TownMapProgram, TOpensThePlanWithTheHospitalAndTheLandForSaleAndAClickBuysAParcel)
{
    ASSERT_EQ(palette.size(), 768u);
    const ProgramRun open = record("town-open", "1200 press T\n1280 release T\n", 60);
    ASSERT_EQ(open.dump.width, 640);
    const std::vector<std::pair<int, int>> for_sale = tiles_of(open.dump, red());
    const std::vector<std::pair<int, int>> own = tiles_of(open.dump, player0());
    EXPECT_GT(own.size(), 100u) << "the hospital's land";
    ASSERT_GT(for_sale.size(), 20u) << "the parcels for sale";
    EXPECT_EQ(open.frames.back().tool, 10) << "the town map's tool mode";
    fs::remove_all(open.data);

    // A click on tile (100, 25) of the north-east plot (parcel 7, 840
    // tiles at 40: less than the starting cash), the pointer moved there
    // from the screen's middle.
    const int tx = 100, ty = 25;
    EXPECT_NE(std::find(for_sale.begin(), for_sale.end(), std::make_pair(tx, ty)), for_sale.end());
    const int x = PLAN_X + tx * TILE + 1, y = PLAN_Y + ty * TILE + 1;
    const std::string script = "1200 press T\n1280 release T\n1600 move " + std::to_string(x - 320) + " " +
                               std::to_string(y - 240) + "\n2000 click left\n";
    const ProgramRun buy = record("town-buy", script, 90);
    const std::vector<Posted> posted = commands(buy);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, CMD_BUY_PARCEL);
    EXPECT_EQ(posted[0].a1, 7);
    // The parcel is no longer for sale: its tiles are not red any more.
    EXPECT_LT(tiles_of(buy.dump, red()).size(), for_sale.size());
    // The playback buys the same parcel from the command alone: the
    // machine holds no level map then, and the purchase loads it.
    const std::string playback = run_program(buy.data, "HOSPITAL_FRAMES=90", "-P1");
    EXPECT_EQ(playback.find("PLAYBACK OUT OF SYNC"), std::string::npos) << playback;
    ASSERT_FALSE(hash_line(buy.output).empty()) << buy.output;
    EXPECT_EQ(hash_line(playback), hash_line(buy.output)) << "the playback's world is the recording's";
    fs::remove_all(buy.data);
}

TEST_F(TownMapProgram, OpeningAndLeavingTheMapPlaysBackToTheSameHashAsTheRecording)
{
    // The map's fades in and out hold the program up; the playback runs
    // neither, yet ticks alike. A run that never opened it ends with the
    // same world as well: the map itself changes nothing.
    const ProgramRun open = record("town-leave", "1200 press T\n1280 release T\n1600 press ESC\n1680 release ESC\n", 90);
    EXPECT_TRUE(commands(open).empty());
    EXPECT_EQ(open.frames.back().tool, 0) << "back in the game";
    const std::string recorded = hash_line(open.output);
    ASSERT_FALSE(recorded.empty()) << open.output;
    EXPECT_EQ(hash_line(run_program(open.data, "HOSPITAL_FRAMES=90", "-P1")), recorded);
    fs::remove_all(open.data);
    const ProgramRun still = record("town-none", "", 90);
    EXPECT_EQ(hash_line(still.output), recorded);
    fs::remove_all(still.data);
}

TEST_F(TownMapProgram, TheHeatingButtonsPostTheNextLevelAndARightClickBesideThePlanCloses)
{
    // The heating-up button (160..199, 290..325) and then a right click at
    // (100, 440), left of the plan.
    const std::string script = "1200 press T\n1280 release T\n1600 move -140 68\n2000 click left\n"
                               "2400 move -80 132\n2800 click right\n";
    const ProgramRun r = record("town-heat", script, 90);
    const std::vector<Posted> posted = commands(r);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, CMD_SET_TOWN_MAP_BITS);
    EXPECT_GE(posted[0].a1, 2);
    EXPECT_LE(posted[0].a1, 10);
    EXPECT_EQ(r.frames.back().tool, 0) << "back in the game";
    EXPECT_EQ(tiles_of(r.dump, red()).size(), 0u);
    fs::remove_all(r.data);
}

} // namespace
