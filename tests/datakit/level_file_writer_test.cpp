// The level map source: legends, walls between inside and outside, the
// doorways that leave them open, entrances in reading order, and the
// sources the writer refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/map.h"
#include "game/world/object_types.h"
#include "tests/packed_value.h"
#include "tools/datakit/level_file_writer.h"

namespace {

// A 128 x 128 grid of outside ground with a small building at columns
// 10..14, rows 20..23 and a doorway at (12, 23) with two entrances in
// front of it and two beside the building.
std::vector<std::string> grid()
{
    std::vector<std::string> rows(128, std::string(128, '.'));
    for (int y = 20; y <= 23; ++y)
        for (int x = 10; x <= 14; ++x)
            rows[y][x] = '#';
    rows[23][12] = 'D';
    rows[21][11] = 'S';
    rows[22][13] = 'b';
    rows[24][12] = 'E';
    rows[24][13] = 'E';
    rows[21][9] = 'E';
    rows[22][9] = 'E';
    rows[30][40] = 'H';
    rows[50][50] = '5';
    return rows;
}

std::string map_source(const std::vector<std::string>& rows, const std::string& extra = "")
{
    std::string s = "# a test level\n"
                    "players 1\n"
                    "scroll 1 2 126 125\n"
                    "walls 82 83\n"
                    "legend . floor 1 parcel 0 outside   # ground\n"
                    "legend # floor 17 parcel 1\n"
                    "legend D floor 17 parcel 1 doorway\n"
                    "legend S floor 17 parcel 1 start 0\n"
                    "legend b floor 17 parcel 1 object 2 3\n"
                    "legend E floor 3 parcel 1 outside entrance 0\n"
                    "legend H floor 5 parcel 1 outside helipad 0\n"
                    "legend 5 floor 0 parcel 5 outside\n" +
                    extra + "map\n";
    for (const std::string& r : rows)
        s += r + "\r\n";
    return s;
}

TEST(LevelFileWriter, TheGridBecomesTheLevelMap)
{
    auto m = datakit::make_empty_level_map();
    std::string why;
    ASSERT_TRUE(datakit::parse_level_source(map_source(grid()), *m, &why)) << why;
    EXPECT_EQ(val(m->player_count), 1);
    EXPECT_EQ(val(m->scroll_low_cell), cell_index(1, 2));
    EXPECT_EQ(val(m->scroll_high_cell), cell_index(126, 125));
    EXPECT_EQ(val(m->start_cells[0]), cell_index(11, 21));
    EXPECT_EQ(val(m->helipad_cells[0]), cell_index(40, 30));
    // Entrances in reading order.
    const int entrances[] = {cell_index(9, 21), cell_index(9, 22), cell_index(12, 24), cell_index(13, 24)};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(val(m->entrances[0][e]), entrances[e]);
    const MapCell& inside = m->cells[cell_index(11, 21)];
    EXPECT_EQ(inside.floor, 17);
    EXPECT_EQ(inside.owner_bits, 0);
    EXPECT_EQ(m->cells[cell_index(0, 0)].owner_bits, 0x10);
    EXPECT_EQ(val(m->parcels[cell_index(11, 21)]), 1);
    EXPECT_EQ(val(m->parcels[cell_index(50, 50)]), 5);
    EXPECT_EQ(val(m->cells[cell_index(13, 22)].first_thing), 2 << 8 | 3);
}

TEST(LevelFileWriter, WallsStandBetweenInsideAndOutsideButNotAtADoorway)
{
    auto m = datakit::make_empty_level_map();
    ASSERT_TRUE(datakit::parse_level_source(map_source(grid()), *m, nullptr));
    struct Case {
        int x, y;
        uint8_t north, west;
    };
    for (const Case c : {
             Case{11, 20, 82, 0},  // top row: wall to the north
             Case{10, 21, 0, 83},  // left column: wall to the west
             Case{15, 21, 0, 83},  // outside, right of the building
             Case{11, 24, 82, 0},  // outside, below the building
             Case{12, 24, 0, 0},   // below the doorway: open
             Case{13, 24, 82, 0},  // beside it: wall
             Case{12, 23, 0, 0},   // the doorway itself
             Case{12, 22, 0, 0},   // inside
             Case{30, 30, 0, 0},   // outside
         }) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(m->cells[cell_index(c.x, c.y)].north_edge, c.north);
        EXPECT_EQ(m->cells[cell_index(c.x, c.y)].west_edge, c.west);
    }
}

TEST(LevelFileWriter, SourcesTheGameCouldNotUseAreRefused)
{
    auto rows = grid();
    auto short_row = rows;
    short_row[7].pop_back();
    auto unknown = rows;
    unknown[3][3] = 'Q';
    auto five = rows;
    five[100][100] = 'E';
    auto no_start = rows;
    no_start[21][11] = '#';
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {map_source(rows, "legend x floor 232 parcel 0\n"), "floor code"},
        {map_source(rows, "legend x floor 1 parcel 200\n"), "parcel"},
        {map_source(rows, "legend x floor 1 object 62 0\n"), "object kind"},
        {map_source(rows, "legend x floor 1 object 3 4\n"), "orientation"},
        {map_source(rows, "legend x floor 1 sparkle\n"), "unknown legend word"},
        {map_source(rows, "colour blue\n"), "unknown word"},
        {map_source(short_row), "127 characters"},
        {map_source(unknown), "no legend for 'Q'"},
        {map_source(five), "more than four entrances"},
        {map_source(no_start), "one start cell"},
        {map_source(std::vector<std::string>(rows.begin(), rows.end() - 1)), "127 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto m = datakit::make_empty_level_map();
        std::string why;
        EXPECT_FALSE(datakit::parse_level_source(c.text, *m, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

} // namespace

namespace {

// Each campaign level of the sample set as a player sees it from the
// south-east: the hospital's outer wall is whole (every edge between inside
// and outside is a wall, or a doorway with a sliding door in it: no edge
// piece of the lawn takes a wall's place), and no plant stands so close
// behind a wall that only its leaves show over it.
struct SampleMapCase {
    int level;
    int doors; // door cells: two for each doorway, an annex's among them
    int walls; // more wall edges than this: the smallest building's outline
};

class SampleLevelMap : public ::testing::TestWithParam<SampleMapCase> {};

INSTANTIATE_TEST_SUITE_P(Campaign, SampleLevelMap,
                         ::testing::Values(SampleMapCase{1, 6, 100}, SampleMapCase{2, 4, 80}, SampleMapCase{3, 6, 80},
                                           SampleMapCase{4, 4, 80}, SampleMapCase{5, 6, 80}, SampleMapCase{6, 4, 80},
                                           SampleMapCase{7, 6, 80}, SampleMapCase{8, 6, 80}, SampleMapCase{9, 4, 80},
                                           SampleMapCase{10, 6, 80}, SampleMapCase{11, 6, 80},
                                           SampleMapCase{12, 6, 80}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_P(SampleLevelMap, TheOuterWallIsWholeAndThePlantsStandClearOfIt)
{
    const SampleMapCase c = GetParam();
    std::ifstream in(std::string(HOSPITAL_SOURCE_DIR) + "/data-src/levels/level" + std::to_string(c.level) + ".map");
    ASSERT_TRUE(in) << "level " << c.level << " has a map source";
    std::stringstream text;
    text << in.rdbuf();
    auto map = datakit::make_empty_level_map();
    std::string error;
    ASSERT_TRUE(datakit::parse_level_source(text.str(), *map, &error)) << error;
    const auto cell = [&](int x, int y) -> const MapCell& { return map->cells[cell_index(x, y)]; };
    const auto inside = [&](int x, int y) { return !(cell(x, y).owner_bits & OWNER_OUTSIDE); };
    const auto door_at = [&](int x, int y) {
        const int kind = level_cell_object_kind(cell(x, y).first_thing);
        return kind == OBJECT_AUTO_DOOR || kind == OBJECT_AUTO_DOOR_2;
    };
    int walls = 0, doors = 0;
    for (int y = 1; y < MAP_SIZE; ++y)
        for (int x = 1; x < MAP_SIZE; ++x) {
            // The edge to the north, then the edge to the west.
            for (const bool west : {false, true}) {
                const int nx = west ? x - 1 : x, ny = west ? y : y - 1;
                if (inside(x, y) == inside(nx, ny))
                    continue;
                const uint8_t edge = west ? cell(x, y).west_edge : cell(x, y).north_edge;
                if (edge == 0) {
                    EXPECT_TRUE(door_at(x, y)) << "a doorway without a door at " << x << "," << y;
                    ++doors;
                } else {
                    EXPECT_EQ(edge, west ? 83 : 82) << "a piece in place of the wall at " << x << "," << y;
                    ++walls;
                }
            }
        }
    EXPECT_GT(walls, c.walls);
    EXPECT_EQ(doors, c.doors) << "doorways (an annex's among them) of two cells";

    int plants = 0;
    for (int y = 0; y < MAP_SIZE; ++y)
        for (int x = 0; x < MAP_SIZE; ++x) {
            if (level_cell_object_kind(cell(x, y).first_thing) != OBJECT_PLANT)
                continue;
            ++plants;
            for (int d = 1; d <= 2; ++d) {
                if (y + d < MAP_SIZE) {
                    EXPECT_EQ(cell(x, y + d).north_edge, 0) << "a wall in front of the plant at " << x << "," << y;
                }
                if (x + d < MAP_SIZE) {
                    EXPECT_EQ(cell(x + d, y).west_edge, 0) << "a wall in front of the plant at " << x << "," << y;
                }
            }
        }
    EXPECT_GE(plants, 4);
}

} // namespace
