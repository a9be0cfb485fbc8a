// Cut-away copies of block sprites: tile_wall_info keeps, in the cut's
// columns, the pixels within its height above each column's lowest pixel,
// over any plain-run data the format allows (split runs, trailing skips,
// rows longer than the sprite); bad data and copies too large for the
// buffer are refused. The tile tables prepare the plain floors and the
// local hospital's wall in advance.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/world/cut_sprites.h"
#include "tests/library/test_sheet.h"
#include "tests/world/world_fixture.h"

namespace {

constexpr int16_t NONE = -1;

// Decodes plain runs into rows of colours (-1 transparent).
std::vector<std::vector<int16_t>> decode(const GaSprite& s)
{
    uint32_t size = 0;
    const uint8_t* p = GaSpriteData(&s, &size);
    std::vector<std::vector<int16_t>> rows(s.height, std::vector<int16_t>(s.width, NONE));
    if (!p)
        return {};
    uint32_t at = 0;
    for (int y = 0; y < s.height; ++y) {
        int x = 0;
        for (;;) {
            EXPECT_LT(at, size);
            if (at >= size)
                return {};
            const uint8_t c = p[at++];
            if (!c)
                break;
            if (c >= 128) {
                x += 256 - c;
                continue;
            }
            for (int k = 0; k < c; ++k, ++x)
                if (x < s.width)
                    rows[y][x] = p[at + k];
            at += c;
        }
    }
    return rows;
}

// Rows of a picture as text: '.' transparent, a letter a colour ('a' is
// colour 1).
std::vector<std::vector<int16_t>> picture(const std::vector<std::string>& text)
{
    std::vector<std::vector<int16_t>> rows;
    for (const std::string& line : text) {
        std::vector<int16_t> row;
        for (char c : line)
            row.push_back(c == '.' ? NONE : static_cast<int16_t>(c - 'a' + 1));
        rows.push_back(row);
    }
    return rows;
}

// A one-sprite sheet over hand-written bytes.
struct RawSprite {
    std::vector<uint8_t> tab = std::vector<uint8_t>(sizeof(GaSprite));
    std::vector<uint8_t> dat;
    RawSprite(int width, int height, std::vector<uint8_t> bytes) : dat(std::move(bytes))
    {
        GaSprite s{0, static_cast<uint8_t>(width), static_cast<uint8_t>(height)};
        std::memcpy(tab.data(), &s, sizeof s);
        GaSpriteSheetSetup(sprite(), tab.data() + tab.size(), dat.data(), dat.data() + dat.size());
    }
    ~RawSprite() { GaSpriteSheetReset(sprite(), tab.data() + tab.size(), dat.data()); }
    GaSprite* sprite() { return reinterpret_cast<GaSprite*>(tab.data()); }
};

struct CutSpritesTest : WorldTest {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(CUT_BUFFER_SIZE);
    CutSprite result{};

    void SetUp() override
    {
        WorldTest::SetUp();
        init_cut_sprite(result, buffer.data(), static_cast<uint32_t>(buffer.size()));
    }
    void TearDown() override
    {
        GaSpriteSheetReset(&result.sprite, &result.sprite + 1, buffer.data());
        set_block_sheet(nullptr, 0);
        WorldTest::TearDown();
    }
};

struct CutCase {
    const char* what;
    int width, height;
    std::vector<uint8_t> bytes;
    CutTable cut;
    std::vector<std::string> expected;
};

// 0x80 skips 128; 256 - n skips n.
const CutCase CASES[] = {
    {"a solid wall keeps its lowest rows in every column", 3, 5,
     {3, 1, 1, 1, 0, 3, 1, 1, 1, 0, 3, 2, 2, 2, 0, 3, 2, 2, 2, 0, 3, 3, 3, 3, 0},
     {0, 3, 2},
     {"...", "...", "...", "bbb", "ccc"}},
    {"split literal runs and a trailing skip the writer never makes", 4, 4,
     {1, 1, 2, 1, 1, 0x100 - 1, 0, 2, 2, 2, 1, 2, 0, 1, 3, 0xFF, 2, 3, 3, 0, 4, 4, 4, 4, 4, 0},
     {0, 4, 2},
     {"....", "....", "c.cc", "dddd"}},
    {"a column's own lowest pixel measures it", 3, 4,
     {3, 1, 1, 1, 0, 0xFF, 1, 2, 0, 0xFE, 1, 3, 0, 1, 4, 0},
     {0, 3, 1},
     {"...", ".b.", "..c", "d.."}},
    {"only the cut's columns are cut", 4, 3,
     {4, 1, 1, 1, 1, 0, 4, 2, 2, 2, 2, 0, 4, 3, 3, 3, 3, 0},
     {1, 3, 1},
     {"a..a", "b..b", "cccc"}},
    {"a row longer than the sprite is cut at its width", 2, 2,
     {4, 1, 1, 9, 9, 0, 2, 2, 2, 0},
     {0, 2, 2},
     {"aa", "bb"}},
    {"a skip of 128 passes the whole row", 3, 2, {0x80, 0, 3, 5, 5, 5, 0}, {0, 3, 1}, {"...", "eee"}},
};

TEST_F(CutSpritesTest, CutKeepsThePixelsWithinItsHeightAboveEachColumnsLowest)
{
    for (const CutCase& c : CASES) {
        RawSprite block(c.width, c.height, c.bytes);
        ASSERT_TRUE(tile_wall_info(block.sprite(), c.cut, result)) << c.what;
        EXPECT_EQ(result.sprite.width, c.width) << c.what;
        EXPECT_EQ(result.sprite.height, c.height) << c.what;
        EXPECT_EQ(decode(result.sprite), picture(c.expected)) << c.what;
    }
}

TEST_F(CutSpritesTest, BadDataAndCopiesTooLargeAreRefused)
{
    // The last row's run reaches past the data.
    RawSprite short_runs(2, 2, {2, 1, 1, 0, 5, 1});
    EXPECT_FALSE(tile_wall_info(short_runs.sprite(), CutTable{0, 2, 1}, result));
    EXPECT_EQ(result.sprite.width, 0);
    // A row without its end.
    RawSprite no_end(2, 1, {2, 1, 1});
    EXPECT_FALSE(tile_wall_info(no_end.sprite(), CutTable{0, 2, 1}, result));
    // Not a sprite of any sheet.
    GaSprite loose{0, 2, 2};
    EXPECT_FALSE(tile_wall_info(&loose, CutTable{0, 2, 1}, result));
    // A copy that does not fit its buffer: alternating pixels, 255 x 40.
    std::vector<uint8_t> bytes;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 127; ++x) {
            bytes.push_back(1);
            bytes.push_back(7);
            bytes.push_back(0xFF);
        }
        bytes.push_back(0);
    }
    RawSprite large(254, 40, bytes);
    EXPECT_FALSE(tile_wall_info(large.sprite(), CutTable{0, 254, 40}, result));
    EXPECT_EQ(result.sprite.width, 0);
}

TEST_F(CutSpritesTest, TileTablesPrepareThePlainFloorsAndTheLocalHospitalsWall)
{
    // Floors 4 (the tile's height), 16, 17, 18, 20 and a wall 80 of 4 x 24.
    std::vector<datakit::SheetSprite> sprites(block_sheet_entry(80) + 1);
    for (int code : {4, 16, 17, 18, 20})
        sprites[block_sheet_entry(code)] = datakit::plain_run_sprite(block_image(8, 4, static_cast<uint8_t>(code)), 254);
    sprites[block_sheet_entry(80)] = datakit::plain_run_sprite(block_image(4, 24, 80), 254);
    TestSheet sheet(sprites);
    resolve_block_sprites();
    set_block_sheet(sheet.first(), static_cast<int>(sprites.size()));
    cell(5, 5).north_edge = 80;
    cell(5, 5).west_edge = 80;
    cell(5, 5).owner_bits = 1;
    build_tile_tables();

    for (int code : {16, 17, 18, 20})
        for (CutKind kind : {CUT_FLOOR_GOES_ON, CUT_FLOOR_ENDS}) {
            const GaSprite* cut = prepared_cut_sprite(code, kind);
            ASSERT_NE(cut, nullptr) << code;
            // A floor no taller than the tile keeps every pixel.
            EXPECT_EQ(decode(*cut), decode(*block_sprite(code))) << code;
        }
    const GaSprite* wall = prepared_cut_sprite(80, CUT_WALL);
    ASSERT_NE(wall, nullptr);
    const auto rows = decode(*wall);
    // Half the tile's height (4 / 2) stands: the top rows are gone.
    EXPECT_EQ(rows[0][1], NONE);
    EXPECT_EQ(rows[21][1], NONE);
    EXPECT_EQ(rows[22][1], 80);
    EXPECT_EQ(rows[23][1], 80);
    EXPECT_EQ(prepared_cut_sprite(80, CUT_FLOOR_ENDS), nullptr);
    EXPECT_EQ(prepared_cut_sprite(19, CUT_FLOOR_ENDS), nullptr);
}

} // namespace
