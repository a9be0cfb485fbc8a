/*
 * Checks blend_plain_runs and the tile tables built from the block sprite sheet. blend_plain_runs
 * lays an overlay's run-length rows over a base's. Wherever an overlay pixel has a nonzero colour,
 * the output pixel is table[over * 256 + base], and the base's run layout is kept.
 * build_tile_tables uses blend_plain_runs to fill the composite sprites, based on the first cell
 * owned by the local player that has both a north and a west edge. The fixture builds a sheet with
 * a known sprite per block code and points the screen at a test translucency table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "library/screen.h"
#include "library/spritesheet.h"
#include "tests/world/world_fixture.h"
#include "tools/datakit/sprite_sheet.h"

namespace {

// A translucency table whose entries tell their row and column apart.
std::vector<uint8_t> test_table()
{
    // Each entry is (over * 7 + base + 1) mod 256, so for example over 5 and base 0x11 give 53,
    // and a blended pixel can be told apart from either input.
    std::vector<uint8_t> t(65536);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            t[a * 256 + b] = static_cast<uint8_t>(a * 7 + b + 1);
    return t;
}

// Computes the test table's entry for one overlay colour over one base colour.
uint8_t T(int over, int base) { return static_cast<uint8_t>(over * 7 + base + 1); }

TEST(BlendPlainRuns, OverlayColoursThroughTheTableOnTheBasesRuns)
{
    const std::vector<uint8_t> table = test_table();
    // Base, 4 x 3: a full row; a skip of two then two pixels; one pixel.
    const std::vector<uint8_t> base = {0x04, 0x10, 0x11, 0x12, 0x13, 0x00, //
                                       0xFE, 0x02, 0x20, 0x21, 0x00,       //
                                       0x01, 0x30, 0x00};
    // Overlay, 4 x 2: skip one then colour 5; then colours 0, 0, 7 (a
    // literal colour 0 lets the base show).
    const std::vector<uint8_t> overlay = {0xFF, 0x01, 0x05, 0x00, //
                                          0x03, 0x00, 0x00, 0x07, 0x00};
    std::vector<uint8_t> out(64, 0xEE);
    const int n = blend_plain_runs(base.data(), static_cast<uint32_t>(base.size()), 3, overlay.data(),
                                   static_cast<uint32_t>(overlay.size()), 2, table.data(), out.data(),
                                   static_cast<uint32_t>(out.size()));
    // Only base pixels under a nonzero overlay colour change: x = 1 of row 0 (colour 5) and x = 2
    // of row 1 (colour 7). The base's third row lies below the overlay and is copied as it is.
    const std::vector<uint8_t> expected = {0x04, 0x10, T(5, 0x11), 0x12, 0x13, 0x00, //
                                           0xFE, 0x02, T(7, 0x20), 0x21, 0x00,       //
                                           0x01, 0x30, 0x00};
    // The result is the number of bytes written. The byte just past them keeps its 0xEE fill, so
    // nothing beyond them is written.
    ASSERT_EQ(n, static_cast<int>(expected.size()));
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), expected);
    EXPECT_EQ(out[n], 0xEE);
}

TEST(BlendPlainRuns, MalformedOrOversizedDataIsRefused)
{
    const std::vector<uint8_t> table = test_table();
    const std::vector<uint8_t> base = {0x04, 0x10, 0x11, 0x12, 0x13, 0x00, 0x01, 0x30, 0x00};
    const std::vector<uint8_t> overlay = {0x02, 0x05, 0x05, 0x00};
    std::vector<uint8_t> out(64);
    struct Case {
        const char* what;
        uint32_t base_size;
        int base_height;
        uint32_t overlay_size;
        int overlay_height;
        uint32_t out_size;
        int result;
    };
    // Each case passes the same buffers with one size or height cut short. The output must hold
    // all 9 bytes of the blend, and any read past a given size or row count gives -1.
    const Case cases[] = {
        {"whole", 9, 2, 4, 1, 64, 9},
        {"output exactly fits", 9, 2, 4, 1, 9, 9},
        {"output one byte short", 9, 2, 4, 1, 8, -1},
        {"base literal past its data", 3, 2, 4, 1, 64, -1},
        {"base rows past its data", 9, 3, 4, 1, 64, -1},
        {"overlay past its data", 9, 2, 2, 1, 64, -1},
        {"overlay rows past its data", 9, 2, 4, 2, 64, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blend_plain_runs(base.data(), c.base_size, c.base_height, overlay.data(), c.overlay_size,
                                   c.overlay_height, table.data(), out.data(), c.out_size),
                  c.result)
            << c.what;
    // A null translucency table is refused as well.
    EXPECT_EQ(blend_plain_runs(base.data(), 9, 2, overlay.data(), 4, 1, nullptr, out.data(), 64), -1);
}

// A block sheet with a sprite for every code: code k is a 3 x 2 sprite of
// colour k, overlays 73, 74 and 150 a single pixel in the middle of row 0.
struct TileTablesTest : WorldTest {
    datakit::SheetFiles files;
    std::vector<uint8_t> table = test_table();

    void SetUp() override
    {
        WorldTest::SetUp();
        GaSpriteSheetStateReset();
        GaScreenStateReset();
        ga_screen().translucency_table = table.data();
        // Sprites are stored at block_sheet_entry(code), which lies one above the code from 80 on,
        // so the vector has room past BLOCK_TYPES.
        std::vector<datakit::SheetSprite> sprites(BLOCK_TYPES + 81 + 1);
        for (int code = 0; code < BLOCK_TYPES; ++code) {
            datakit::SheetSprite& s = sprites[block_sheet_entry(code)];
            const uint8_t k = static_cast<uint8_t>(code);
            if (code == OVERLAY_HIGHLIGHT_1 || code == OVERLAY_HIGHLIGHT_2 || code == OVERLAY_WALL)
                s = {3, 1, {0xFF, 0x01, k, 0x00}};
            else
                s = {3, 2, {0x03, k, k, k, 0x00, 0x03, k, k, k, 0x00}};
        }
        files = datakit::make_sprite_sheet(sprites);
        GaSprite* first = reinterpret_cast<GaSprite*>(files.tab.data());
        // Setup must report 1 before the block sprites are resolved and the sheet is handed to the
        // tile tables.
        ASSERT_EQ(GaSpriteSheetSetup(first, files.tab.data() + files.tab.size(), files.dat.data(),
                                     files.dat.data() + files.dat.size()),
                  1);
        resolve_block_sprites();
        set_block_sheet(first, static_cast<int>(files.tab.size() / sizeof(GaSprite)));
        init_tile_table_buffers();
        // Player 1 is the local player, whose owner bit is 0x02 in the cells below.
        player_state().local_player = 1;
    }

    void TearDown() override
    {
        // Clears the library state set in SetUp, which points into this fixture's table and sheet
        // files.
        GaSpriteSheetStateReset();
        GaScreenStateReset();
        WorldTest::TearDown();
    }

    // The pixels a composite shows, read back through its sheet.
    static std::vector<uint8_t> composite_bytes(int i)
    {
        uint32_t available = 0;
        const uint8_t* data = GaSpriteData(&composite_sprite(i).sprite, &available);
        if (!data)
            return {};
        // 10 bytes is the full run data of a 3 x 2 sprite (two rows of count, three pixels and
        // end).
        return std::vector<uint8_t>(data, data + 10);
    }
    static std::vector<uint8_t> blended(int base, int overlay)
    {
        const uint8_t k = static_cast<uint8_t>(base);
        // The expected composite is the base sprite with the one overlay pixel (row 0, x = 1)
        // blended through the table.
        return {0x03, k, T(overlay, k), k, 0x00, 0x03, k, k, k, 0x00};
    }
};

TEST_F(TileTablesTest, BlockSpritesComeFromTheSheetEntryOfTheCode)
{
    EXPECT_EQ(block_sheet_entry(79), 79);
    // Entries from code 80 on are one above the code, so code 80 uses entry 81 and code 231 uses
    // entry 232.
    EXPECT_EQ(block_sheet_entry(80), 81);
    EXPECT_EQ(block_sheet_entry(231), 232);
    for (int code : {0, 17, 79, 80, 100, 231}) {
        const GaSprite* s = block_sprite(code);
        ASSERT_NE(s, nullptr) << code;
        uint32_t available = 0;
        // Byte 1 of each sprite is its first literal pixel, whose colour is its code, so the right
        // entry was used.
        EXPECT_EQ(GaSpriteData(s, &available)[1], code) << code;
    }
    EXPECT_EQ(block_sprite(BLOCK_TYPES), nullptr);
    reset_block_sprites();
    // After a reset, code 150 points at sheet sprite 70 again.
    EXPECT_EQ(tile_table_state().block_types[150].sprite, 70u);
    set_block_sheet(nullptr, 0);
    EXPECT_EQ(block_sprite(17), nullptr);
}

TEST_F(TileTablesTest, CompositesFromTheFirstOwnedCellWithTwoEdges)
{
    MapCell& other = cell(3, 2); // another player's
    other.owner_bits = 0x01;
    other.north_edge = 82;
    other.west_edge = 82;
    other.floor = 41;
    MapCell& one_edge = cell(4, 2);
    one_edge.owner_bits = 0x02;
    one_edge.west_edge = 82;
    one_edge.floor = 42;
    MapCell& mine = cell(9, 5);
    mine.owner_bits = 0x12;
    mine.north_edge = 90;
    mine.west_edge = 85;
    mine.floor = 44;
    // The copy at (20,20) is identical except for floor 45. The floor 44 in the result shows the
    // scan stops at the first qualifying cell.
    cell(20, 20) = mine; // a later one is not looked at
    cell(20, 20).floor = 45;

    build_tile_tables();

    struct Expect {
        int base, overlay;
    };
    // Composites 0 and 1 put overlays 73 and 74 over the chosen cell's floor, and composite 2 puts
    // 150 over its north edge. The rest use fixed floors 17, 18, 16 and 20 under 73 and then 74.
    const Expect expected[COMPOSITE_SPRITES] = {{44, 73}, {44, 74}, {90, 150}, {17, 73}, {18, 73}, {16, 73},
                                                {20, 73}, {17, 74}, {18, 74}, {16, 74}, {20, 74}};
    for (int i = 0; i < COMPOSITE_SPRITES; ++i) {
        SCOPED_TRACE(i);
        const CompositeSprite& c = composite_sprite(i);
        EXPECT_EQ(c.sprite.width, 3);
        EXPECT_EQ(c.sprite.height, 2);
        // code holds the block code of the composite's base.
        EXPECT_EQ(int(c.code), expected[i].base);
        EXPECT_EQ(composite_bytes(i), blended(expected[i].base, expected[i].overlay));
    }
}

TEST_F(TileTablesTest, WithoutAnOwnedCellTheFirstThreeStayEmpty)
{
    // With only bit 0x01 set, the cell belongs to another player, so no cell qualifies.
    cell(9, 5).owner_bits = 0x01;
    cell(9, 5).north_edge = 90;
    cell(9, 5).west_edge = 85;
    build_tile_tables();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(composite_sprite(i).sprite.width, 0);
        EXPECT_EQ(composite_sprite(i).sprite.height, 0);
    }
    // The composites built on fixed codes do not depend on finding a cell.
    for (int i = 3; i < COMPOSITE_SPRITES; ++i)
        EXPECT_EQ(composite_sprite(i).sprite.height, 2);
    EXPECT_EQ(composite_bytes(3), blended(17, 73));
}

TEST_F(TileTablesTest, ARebuildClearsWhatWasBuiltBefore)
{
    cell(9, 5).owner_bits = 0x02;
    cell(9, 5).north_edge = 90;
    cell(9, 5).west_edge = 85;
    build_tile_tables();
    EXPECT_EQ(composite_sprite(2).sprite.height, 2);
    cell(9, 5).owner_bits = 0;
    build_tile_tables();
    EXPECT_EQ(composite_sprite(2).sprite.height, 0);
    // The rebuild also clears the buffer's bytes, not just the size.
    EXPECT_EQ(composite_sprite_data(2)[0], 0);
}

TEST_F(TileTablesTest, NoSheetOrTableLeavesEveryCompositeEmpty)
{
    // Without a translucency table nothing is blended. The same holds without a sheet.
    ga_screen().translucency_table = nullptr;
    build_tile_tables();
    for (int i = 0; i < COMPOSITE_SPRITES; ++i)
        EXPECT_EQ(composite_sprite(i).sprite.height, 0) << i;
    ga_screen().translucency_table = table.data();
    set_block_sheet(nullptr, 0);
    build_tile_tables();
    for (int i = 0; i < COMPOSITE_SPRITES; ++i)
        EXPECT_EQ(composite_sprite(i).sprite.height, 0) << i;
}

TEST_F(TileTablesTest, ABaseLargerThanItsBufferIsNotWritten)
{
    // A sheet whose floor 17 is 255 x 10 with long literal rows: more than
    // the 2048 bytes of a composite buffer.
    std::vector<datakit::SheetSprite> sprites(BLOCK_TYPES + 82);
    std::vector<uint8_t> rows;
    // Each row is two literal runs of 127 pixels and an end byte, 257 bytes, so ten rows take 2570
    // bytes.
    for (int r = 0; r < 10; ++r) {
        rows.push_back(127);
        rows.insert(rows.end(), 127, 17);
        rows.push_back(127);
        rows.insert(rows.end(), 127, 17);
        rows.push_back(0);
    }
    // Codes below 80 use the entry equal to the code, so index 17 is floor 17 and index 73 is the
    // overlay.
    sprites[17] = {254, 10, rows};
    sprites[73] = {3, 1, {0x01, 9, 0x00}};
    const datakit::SheetFiles big = datakit::make_sprite_sheet(sprites);
    GaSprite* first = reinterpret_cast<GaSprite*>(const_cast<uint8_t*>(big.tab.data()));
    ASSERT_EQ(GaSpriteSheetSetup(first, big.tab.data() + big.tab.size(), big.dat.data(),
                                 big.dat.data() + big.dat.size()),
              1);
    set_block_sheet(first, static_cast<int>(big.tab.size() / sizeof(GaSprite)));
    build_tile_tables();
    // Composite 3 is built on floor 17, so it is left empty instead of being cut short.
    EXPECT_EQ(composite_sprite(3).sprite.height, 0);
    // Nothing past the buffer was touched: the next one is still clear.
    EXPECT_EQ(composite_sprite_data(4)[0], 0);
}

} // namespace
