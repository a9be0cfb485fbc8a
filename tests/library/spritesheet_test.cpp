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

// Five sprites: a 3 x 2, an empty one, a 1 x 1, a 2 x 1 whose bytes equal the first's, and a 7 x 1
// with a skip. Stored once each, the non-empty distinct data totals 10 + 3 + 7 bytes.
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
        // Each test gets its own temporary file root. The scripted console answers "c", so a
        // refused file lets the run continue.
        platform::set_files(platform::make_temp_files());
        platform::set_console(platform::make_scripted_console("c"));
        GaMemoryStateReset();
        // Memory must be set up before GaDataLoadAll can allocate the buffers.
        ASSERT_EQ(GaMemorySetup(), 1);
        GaDataStateReset();
        GaSpriteSheetStateReset();
        table[0] = GaDataTable{"SHEET.TAB", ga_data_cell(first), &end, 0, 0, 0};
        table[1] = GaDataTable{"SHEET.DAT", ga_data_cell(data), ga_data_cell(data_end), 0, 0, 0};
    }
    void TearDown() override
    {
        // The sheet registry is cleared before memory is reset, then the platform hooks are unset.
        GaSpriteSheetStateReset();
        GaMemoryStateReset();
        platform::set_console(nullptr);
        platform::set_files(nullptr);
    }

    std::string host(const char* name) const { return platform::files().root() + "/" + name; }

    int sprite_count() const
    {
        // Records are 6 bytes each, so a 30-byte .tab holds 5 sprites.
        return static_cast<int>((static_cast<uint8_t*>(end) - reinterpret_cast<uint8_t*>(first)) / 6);
    }
};

TEST_F(SpriteSheetTest, SpritesFindTheirPixelData)
{
    // The same checks run for both the unpacked and the packed layout written by the data kit.
    for (bool packed : {false, true}) {
        const auto sprites = sample_sprites();
        ASSERT_TRUE(datakit::write_sprite_sheet(host("SHEET.TAB"), host("SHEET.DAT"), sprites, packed));
        ASSERT_EQ(GaDataLoadAll(table), 0);
        ASSERT_EQ(sprite_count(), 5);
        // One sheet's cells, followed by an all-empty entry.
        const GaSpriteSheetCells cells[] = {{&first, &end, &data, &data_end}, {}};
        ASSERT_EQ(GaSpriteSheetSetupAll(cells), 1);

        EXPECT_EQ(data_end - data, 10 + 3 + 7) << "shared bytes are stored once";
        for (size_t i = 0; i < sprites.size(); ++i) {
            EXPECT_EQ(first[i].width, sprites[i].width);
            EXPECT_EQ(first[i].height, sprites[i].height);
            if (sprites[i].data.empty())
                continue;
            uint32_t available = 0;
            // available counts the bytes from the sprite's pixels to the end of the .dat, not the
            // sprite's own length.
            const uint8_t* pixels = GaSpriteData(&first[i], &available);
            ASSERT_NE(pixels, nullptr) << i;
            EXPECT_GE(pixels, data);
            EXPECT_EQ(available, static_cast<uint32_t>(data_end - pixels)) << i;
            ASSERT_GE(available, sprites[i].data.size());
            EXPECT_EQ(Bytes(pixels, pixels + sprites[i].data.size()), sprites[i].data) << i;
        }
        EXPECT_EQ(GaSpriteSheetResetAll(cells), 1);
        // After a reset the record no longer leads to any data.
        EXPECT_EQ(GaSpriteData(&first[0]), nullptr) << "a reset sheet is not drawn";
    }
}

TEST_F(SpriteSheetTest, OffsetsOutsideTheDataEmptyTheSprite)
{
    // Three records, the last one cut short, over 8 bytes of data.
    const GaSprite records[] = {{2, 4, 4}, {8, 3, 3}, {0xFFFFFFF0u, 1, 1}};
    // The .tab is the raw bytes of the records, followed by 5 bytes of a sixth record.
    Bytes tab(reinterpret_cast<const uint8_t*>(records), reinterpret_cast<const uint8_t*>(records) + sizeof records);
    const Bytes cut = {0x01, 0x00, 0x00, 0x00, 0x05};
    tab.insert(tab.end(), cut.begin(), cut.end());
    ASSERT_TRUE(datakit::write_binary_file(host("SHEET.TAB"), tab));
    ASSERT_TRUE(datakit::write_binary_file(host("SHEET.DAT"), Bytes(8, 1)));
    ASSERT_EQ(GaDataLoadAll(table), 0);
    // Setup accepts the sheet and empties the records whose offsets are 8 or more, instead of
    // refusing.
    ASSERT_EQ(GaSpriteSheetSetup(first, end, data, data_end), 1);

    EXPECT_EQ(GaSpriteData(&first[0]), data + 2);
    EXPECT_EQ(first[0].width, 4);
    for (int i : {1, 2}) {
        EXPECT_EQ(first[i].width, 0) << i;
        EXPECT_EQ(first[i].height, 0) << i;
        EXPECT_EQ(GaSpriteData(&first[i]), nullptr) << i;
    }
    EXPECT_EQ(GaSpriteData(&first[3]), nullptr) << "the partial record is no sprite";
    // An address inside a record, 3 bytes past its start, is not taken as a sprite.
    EXPECT_EQ(GaSpriteData(reinterpret_cast<GaSprite*>(reinterpret_cast<uint8_t*>(first) + 3)), nullptr);
}

// What the format allows passes, whoever wrote it; a count or offset the
// files cannot hold is refused with the file's name, and the user who
// continues gets 0.
TEST_F(SpriteSheetTest, TheCheckRefusesOnlyWhatTheFilesCannotHold)
{
    const struct {
        const char* what;
        std::vector<GaSprite> records;
        size_t cut; // bytes of a further record
        const char* refusal; // null: passes
    } cases[] = {
        {"no sprites", {}, 0, nullptr},
        {"a sprite whose data starts at the last byte", {{7, 1, 1}}, 0, nullptr},
        {"an empty sprite whose offset lies anywhere", {{0xFFFFFFF0u, 0, 9}, {0x100, 9, 0}}, 0, nullptr},
        {"sprites sharing their data", {{0, 2, 2}, {0, 2, 2}, {3, 1, 1}}, 0, nullptr},
        {"a record cut short", {{0, 2, 2}}, 5,
         "ERROR: File SHEET.TAB: its 11 bytes are not a whole number of 6-byte sprite records.\n"},
        {"a sprite whose data would start at the end", {{0, 1, 1}, {8, 1, 1}}, 0,
         "ERROR: File SHEET.DAT: sprite 1 of SHEET.TAB has its pixels at byte 8, past the file's 8 bytes.\n"},
        {"a sprite far past the end", {{0xFFFFFFF0u, 3, 3}}, 0,
         "ERROR: File SHEET.DAT: sprite 0 of SHEET.TAB has its pixels at byte 4294967280, past the file's 8 "
         "bytes.\n"},
    };
    for (const auto& c : cases) {
        Bytes tab(reinterpret_cast<const uint8_t*>(c.records.data()),
                  reinterpret_cast<const uint8_t*>(c.records.data() + c.records.size()));
        // Appends the cut-short part of a further record as zero bytes.
        tab.insert(tab.end(), c.cut, 0);
        platform::set_console(platform::make_scripted_console("c"));
        testing::internal::CaptureStdout();
        // The .dat is given as 8 bytes. Offset 7 then passes, while offset 8 and 0xFFFFFFF0 are
        // refused; empty sprites pass whatever their offset.
        const int result =
            GaSpriteSheetCheck("SHEET.TAB", tab.data(), static_cast<uint32_t>(tab.size()), "SHEET.DAT", 8);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.refusal ? 0 : 1) << c.what;
        if (c.refusal) {
            // rfind from position 0 checks that the output starts with the refusal line.
            EXPECT_EQ(printed.rfind(c.refusal, 0), 0u) << c.what << "\n" << printed;
            EXPECT_NE(printed.find("Error loading file: SHEET."), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(printed, "") << c.what;
        }
    }
}

TEST_F(SpriteSheetTest, SetupAndResetMayBeRepeated)
{
    ASSERT_TRUE(datakit::write_sprite_sheet(host("SHEET.TAB"), host("SHEET.DAT"), sample_sprites()));
    ASSERT_EQ(GaDataLoadAll(table), 0);
    ASSERT_EQ(GaSpriteSheetSetup(first, end, data, data_end), 1);
    // A snapshot of the records, so the second setup can be shown to change neither the records
    // nor the sheet count.
    const Bytes once(reinterpret_cast<uint8_t*>(first), static_cast<uint8_t*>(end));
    ASSERT_EQ(GaSpriteSheetSetup(first, end, data, data_end), 1);
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(first), static_cast<uint8_t*>(end)), once);
    EXPECT_EQ(ga_sprite_sheet_state().count, 1);
    // The pixels are found as the .dat start plus the record's offset.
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
    // Freeing the .dat buffer also drops the sheet that was registered over it.
    EXPECT_EQ(GaDataFree(&table[1]), 1);
    EXPECT_EQ(ga_sprite_sheet_state().count, 0);
    EXPECT_EQ(GaSpriteData(&first[0]), nullptr);
}

TEST(SpriteSheetRegistry, HoldsAFixedNumberOfSheets)
{
    GaSpriteSheetStateReset();
    // One more single-sprite record than the registry holds. Each sheet is one record wide and
    // shares the same 4 pixel bytes.
    std::vector<GaSprite> sprites(GA_SPRITE_SHEETS + 1, GaSprite{0, 1, 1});
    const uint8_t pixels[4] = {};
    for (int i = 0; i < GA_SPRITE_SHEETS; ++i)
        EXPECT_EQ(GaSpriteSheetSetup(&sprites[i], &sprites[i + 1], pixels, pixels + 4), 1);
    // With the registry full, setup returns -1.
    EXPECT_EQ(GaSpriteSheetSetup(&sprites[GA_SPRITE_SHEETS], &sprites[GA_SPRITE_SHEETS] + 1, pixels, pixels + 4),
              -1);
    // Every 37th sheet is sampled to show that the registered sheets still find their data.
    for (int i = 0; i < GA_SPRITE_SHEETS; i += 37)
        EXPECT_EQ(GaSpriteData(&sprites[i]), pixels) << i;
    EXPECT_EQ(GaSpriteData(&sprites[GA_SPRITE_SHEETS]), nullptr);
    // This test has no fixture, so it clears the registry itself for later tests.
    GaSpriteSheetStateReset();
}

} // namespace
