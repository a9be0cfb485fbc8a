// Sprite sheets loaded from .tab/.dat pairs written by the data kit: each
// sprite finds its own pixel data, and .tab offsets are checked against the
// .dat size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/datatable.h"
#include "library/memory.h"
#include "library/spritesheet.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/sprite_sheet.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<datakit::SheetSprite> sample_sprites()
{
    return {
        {3, 2, {0x03, 1, 2, 3, 0x00, 0x03, 4, 5, 6, 0x00}},
        {0, 0, {}},
        {1, 1, {0x01, 9, 0x00}},
        {2, 1, {0x03, 1, 2, 3, 0x00, 0x03, 4, 5, 6, 0x00}}, // the first sprite's bytes, shared
        {7, 1, {0x01, 7, 0xFE, 0x02, 9, 9, 0x00}},
    };
}

struct SpriteSheetTest : ::testing::Test {
    GaSprite* first = nullptr;
    void* end = nullptr;
    uint8_t* data = nullptr;
    uint8_t* data_end = nullptr;
    GaDataTable table[3] = {};

    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        platform::set_console(platform::make_scripted_console("c"));
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaDataStateReset();
        GaSpriteSheetStateReset();
        table[0] = GaDataTable{"SHEET.TAB", ga_data_cell(first), &end, 0, 0, 0};
        table[1] = GaDataTable{"SHEET.DAT", ga_data_cell(data), ga_data_cell(data_end), 0, 0, 0};
    }
    void TearDown() override
    {
        GaSpriteSheetStateReset();
        GaMemoryStateReset();
        platform::set_console(nullptr);
        platform::set_files(nullptr);
    }

    std::string host(const char* name) const { return platform::files().root() + "/" + name; }

    int sprite_count() const
    {
        return static_cast<int>((static_cast<uint8_t*>(end) - reinterpret_cast<uint8_t*>(first)) / 6);
    }
};

TEST_F(SpriteSheetTest, SpritesFindTheirPixelData)
{
    for (bool packed : {false, true}) {
        const auto sprites = sample_sprites();
        ASSERT_TRUE(datakit::write_sprite_sheet(host("SHEET.TAB"), host("SHEET.DAT"), sprites, packed));
        ASSERT_EQ(GaDataLoadAll(table), 0);
        ASSERT_EQ(sprite_count(), 5);
        const GaSpriteSheetCells cells[] = {{&first, &end, &data, &data_end}, {}};
        ASSERT_EQ(GaSpriteSheetSetupAll(cells), 1);

        EXPECT_EQ(data_end - data, 10 + 3 + 7) << "shared bytes are stored once";
        for (size_t i = 0; i < sprites.size(); ++i) {
            EXPECT_EQ(first[i].width, sprites[i].width);
            EXPECT_EQ(first[i].height, sprites[i].height);
            if (sprites[i].data.empty())
                continue;
            uint32_t available = 0;
            const uint8_t* pixels = GaSpriteData(&first[i], &available);
            ASSERT_NE(pixels, nullptr) << i;
            EXPECT_GE(pixels, data);
            EXPECT_EQ(available, static_cast<uint32_t>(data_end - pixels)) << i;
            ASSERT_GE(available, sprites[i].data.size());
            EXPECT_EQ(Bytes(pixels, pixels + sprites[i].data.size()), sprites[i].data) << i;
        }
        EXPECT_EQ(GaSpriteSheetResetAll(cells), 1);
        EXPECT_EQ(GaSpriteData(&first[0]), nullptr) << "a reset sheet is not drawn";
    }
}

TEST_F(SpriteSheetTest, OffsetsOutsideTheDataEmptyTheSprite)
{
    // Three records, the last one cut short, over 8 bytes of data.
    const GaSprite records[] = {{2, 4, 4}, {8, 3, 3}, {0xFFFFFFF0u, 1, 1}};
    Bytes tab(reinterpret_cast<const uint8_t*>(records), reinterpret_cast<const uint8_t*>(records) + sizeof records);
    const Bytes cut = {0x01, 0x00, 0x00, 0x00, 0x05};
    tab.insert(tab.end(), cut.begin(), cut.end());
    ASSERT_TRUE(datakit::write_binary_file(host("SHEET.TAB"), tab));
    ASSERT_TRUE(datakit::write_binary_file(host("SHEET.DAT"), Bytes(8, 1)));
    ASSERT_EQ(GaDataLoadAll(table), 0);
    ASSERT_EQ(GaSpriteSheetSetup(first, end, data, data_end), 1);

    EXPECT_EQ(GaSpriteData(&first[0]), data + 2);
    EXPECT_EQ(first[0].width, 4);
    for (int i : {1, 2}) {
        EXPECT_EQ(first[i].width, 0) << i;
        EXPECT_EQ(first[i].height, 0) << i;
        EXPECT_EQ(GaSpriteData(&first[i]), nullptr) << i;
    }
    EXPECT_EQ(GaSpriteData(&first[3]), nullptr) << "the partial record is no sprite";
    EXPECT_EQ(GaSpriteData(reinterpret_cast<GaSprite*>(reinterpret_cast<uint8_t*>(first) + 3)), nullptr);
}

TEST_F(SpriteSheetTest, SetupAndResetMayBeRepeated)
{
    ASSERT_TRUE(datakit::write_sprite_sheet(host("SHEET.TAB"), host("SHEET.DAT"), sample_sprites()));
    ASSERT_EQ(GaDataLoadAll(table), 0);
    ASSERT_EQ(GaSpriteSheetSetup(first, end, data, data_end), 1);
    const Bytes once(reinterpret_cast<uint8_t*>(first), static_cast<uint8_t*>(end));
    ASSERT_EQ(GaSpriteSheetSetup(first, end, data, data_end), 1);
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(first), static_cast<uint8_t*>(end)), once);
    EXPECT_EQ(ga_sprite_sheet_state().count, 1);
    EXPECT_EQ(GaSpriteData(&first[2]), data + first[2].data);

    EXPECT_EQ(GaSpriteSheetReset(first, end, data), 1);
    EXPECT_EQ(GaSpriteSheetReset(first, end, data), 1);
    EXPECT_EQ(ga_sprite_sheet_state().count, 0);
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(first), static_cast<uint8_t*>(end)), once)
        << "offsets stay offsets";
}

TEST_F(SpriteSheetTest, FreeingABufferForgetsItsSheet)
{
    ASSERT_TRUE(datakit::write_sprite_sheet(host("SHEET.TAB"), host("SHEET.DAT"), sample_sprites()));
    ASSERT_EQ(GaDataLoadAll(table), 0);
    ASSERT_EQ(GaSpriteSheetSetup(first, end, data, data_end), 1);
    EXPECT_EQ(GaDataFree(&table[1]), 1);
    EXPECT_EQ(ga_sprite_sheet_state().count, 0);
    EXPECT_EQ(GaSpriteData(&first[0]), nullptr);
}

TEST(SpriteSheetRegistry, HoldsAFixedNumberOfSheets)
{
    GaSpriteSheetStateReset();
    std::vector<GaSprite> sprites(GA_SPRITE_SHEETS + 1, GaSprite{0, 1, 1});
    const uint8_t pixels[4] = {};
    for (int i = 0; i < GA_SPRITE_SHEETS; ++i)
        EXPECT_EQ(GaSpriteSheetSetup(&sprites[i], &sprites[i + 1], pixels, pixels + 4), 1);
    EXPECT_EQ(GaSpriteSheetSetup(&sprites[GA_SPRITE_SHEETS], &sprites[GA_SPRITE_SHEETS] + 1, pixels, pixels + 4),
              -1);
    for (int i = 0; i < GA_SPRITE_SHEETS; i += 37)
        EXPECT_EQ(GaSpriteData(&sprites[i]), pixels) << i;
    EXPECT_EQ(GaSpriteData(&sprites[GA_SPRITE_SHEETS]), nullptr);
    GaSpriteSheetStateReset();
}

} // namespace
