// The font cache: fonts load once, by the list of the current resolution,
// into the fixed arena; old fonts make way and the rest are packed to the
// front with their glyphs still drawing; sizes over the arena never load;
// running out of records panics without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/display/font_cache.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "library/files.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "library/text.h"
#include "platform/files.h"
#include "tests/shell/font_fixture.h"
#include "tools/datakit/binary_file.h"

namespace {

constexpr int W = 120;
constexpr int H = 10;

struct FontCacheTest : TextScreenTest<W, H> {
    // font_record stores a record index plus one, with 0 meaning not loaded, so r - 1 picks the
    // record.
    static const FontMem* loaded(int n)
    {
        const uint8_t r = font_cache().font_record[n];
        return r ? &font_cache().records[r - 1] : nullptr;
    }

    // A font's sprite data begins at its offset in the arena; the tests compare this with
    // ga_text_state().font to check which font is current.
    static const GaSprite* font_start(int n)
    {
        const FontMem* m = loaded(n);
        return m ? reinterpret_cast<const GaSprite*>(font_cache().arena + m->offset) : nullptr;
    }

    // The free ranges as (offset, size), in list order.
    static std::vector<std::pair<int, int>> free_ranges()
    {
        std::vector<std::pair<int, int>> out;
        // The walk follows next from free_head to FONT_LIST_END, so the vector gives list order,
        // not arena order, and the tests compare that order exactly.
        for (int r = font_cache().free_head; r != FONT_LIST_END; r = font_cache().records[r].next)
            out.emplace_back(font_cache().records[r].offset, font_cache().records[r].size);
        return out;
    }

    // Draws "AB" at the left of a clean buffer: the colours of the row.
    std::vector<uint8_t> draw_row()
    {
        clear();
        GaTextDraw(0, 0, "AB");
        // Row y = 2 is bytes [2W, 3W) of the buffer; its first byte carries the value the font was
        // written with.
        return std::vector<uint8_t>(buffer.begin() + 2 * W, buffer.begin() + 3 * W);
    }
};

TEST_F(FontCacheTest, SelectingAFontTwiceLoadsItOnce)
{
    write_font("qdata/font74v", 31);
    main_loop_state().frame_time = 1000;
    select_font(3);
    ASSERT_NE(loaded(3), nullptr);
    EXPECT_EQ(ga_text_state().font, font_start(3));
    // last_use takes frame_time at each selection; eviction picks the font with the smallest
    // value.
    EXPECT_EQ(loaded(3)->last_use, 1000u);
    EXPECT_EQ(loaded(3)->font, 3);
    const std::vector<uint8_t> first = draw_row();
    EXPECT_EQ(first[0], 31);
    const auto ranges = free_ranges();

    // Gone from the disk: the second selection does not read it.
    ASSERT_EQ(GaFileDelete("qdata/font74v.tab"), 1);
    // Clearing the current font lets the check below prove that the second select_font set it
    // again, from the cache.
    ga_text_state().font = nullptr;
    main_loop_state().frame_time = 2040;
    select_font(3);
    EXPECT_EQ(ga_text_state().font, font_start(3));
    EXPECT_EQ(loaded(3)->last_use, 2040u);
    // Unchanged free ranges show that no second range was allocated for the font.
    EXPECT_EQ(free_ranges(), ranges);
    EXPECT_EQ(draw_row(), first);
}

TEST_F(FontCacheTest, AFontOfTheOtherResolutionComesFromTheOtherList)
{
    write_font("qdata/font00v", 40, 4);
    write_font("qdatam/font130m", 50, 2);
    select_font(0);
    EXPECT_EQ(draw_row()[0], 40);
    // Glyph widths 4 and 2 make "AB" 8 and 4 pixels wide, which tells the two fonts apart.
    EXPECT_EQ(GaTextStringWidth("AB"), 8);

    // Changing the layout switches to the other name list and empties the cache, so the
    // low-resolution font lands at offset 0.
    select_layout(RESOLUTION_LOW);
    select_font(0);
    EXPECT_EQ(draw_row()[0], 50);
    EXPECT_EQ(GaTextStringWidth("AB"), 4);
    EXPECT_EQ(font_cache().resolution, 1);
    EXPECT_EQ(loaded(0)->offset, 0) << "the cache starts afresh";

    select_layout(RESOLUTION_HIGH);
    select_font(0);
    EXPECT_EQ(draw_row()[0], 40);
}

TEST_F(FontCacheTest, FontListsDifferOnlyWhereTheLowResolutionHasItsOwnFonts)
{
    const char* const* high = font_name_list(13);
    const char* const* low = font_name_list(1);
    struct Case {
        int n;
        const char *high, *low;
    };
    const Case cases[] = {
        {0, "qdata/font00v", "qdatam/font130m"},   {1, "qdata/font01v", "qdatam/font132m"},
        {2, "qdata/font02v", "qdatam/font131m"},   {3, "qdata/font74v", "qdatam/font130m"},
        {4, "qdata/font04v", "qdatam/font130m"},   {5, "qdata/font05v", "qdatam/font100m"},
        {6, "qdata/font16v", "qdatam/font101m"},   {29, "qdata/font50v", "qdatam/font130m"},
        {44, "qdata/font124v", "qdatam/font132m"}, {45, "qdatam/font130m", "qdatam/font130m"},
        {47, "qdata/font250v", "qdata/font250v"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(high[c.n], c.high) << c.n;
        EXPECT_STREQ(low[c.n], c.low) << c.n;
    }
    for (int n = 7; n < MAX_NB_FONTS; ++n) {
        if (n != 29 && n != 44) {
            EXPECT_STREQ(high[n], low[n]) << n;
        }
    }
}

TEST_F(FontCacheTest, OnlyAPairThatFitsTheArenaLoads)
{
    struct Case {
        int total;
        bool loads;
    };
    // The boundary case: a total of exactly FONT_ARENA_SIZE loads and leaves no free range; one
    // byte more is refused, and the single whole range stays.
    for (const Case c : {Case{FONT_ARENA_SIZE, true}, Case{FONT_ARENA_SIZE + 1, false}}) {
        // The reset between cases keeps the first case's font from blocking the second.
        font_cache_state_reset();
        write_font("qdata/font01v", 7, 4, c.total);
        select_font(1);
        EXPECT_EQ(loaded(1) != nullptr, c.loads) << c.total;
        if (c.loads) {
            EXPECT_EQ(loaded(1)->size, FONT_ARENA_SIZE);
            EXPECT_TRUE(free_ranges().empty());
            EXPECT_EQ(draw_row()[0], 7);
        } else {
            EXPECT_EQ(ga_text_state().font, nullptr) << "the current font stays";
            EXPECT_EQ(free_ranges(), (std::vector<std::pair<int, int>>{{0, FONT_ARENA_SIZE}}));
        }
    }
}

TEST_F(FontCacheTest, AMissingOrBrokenFontLeavesCacheAndCurrentFontAsTheyWere)
{
    write_font("qdata/font00v", 9);
    select_font(0);
    const GaSprite* current = ga_text_state().font;
    const auto ranges = free_ranges();

    write_font("qdata/font01v", 10);
    // Without its .dat part the font does not load, even though the .tab part is present.
    ASSERT_EQ(GaFileDelete("qdata/font01v.dat"), 1);
    select_font(1);
    // A packed .dat part whose stream is cut short.
    write_font("qdata/font02v", 11, 4, 0, true);
    auto dat = datakit::read_binary_file(test_host_path("qdata/font02v.dat"));
    // Four bytes cut off the packed .dat break its unpacking, so this font must also fail to load.
    dat->resize(dat->size() - 4);
    ASSERT_TRUE(datakit::write_binary_file(test_host_path("qdata/font02v.dat"), *dat));
    select_font(2);
    // Font numbers below zero or at MAX_NB_FONTS lie outside the list and must change nothing.
    select_font(-1);
    select_font(MAX_NB_FONTS);

    EXPECT_EQ(loaded(1), nullptr);
    EXPECT_EQ(loaded(2), nullptr);
    EXPECT_EQ(ga_text_state().font, current);
    EXPECT_EQ(free_ranges(), ranges);
    EXPECT_EQ(draw_row()[0], 9);
}

TEST_F(FontCacheTest, APackedFontLoadsAndKeepsOnlyItsOwnBytes)
{
    // write_font returns the bytes the unpacked font occupies; the packed copy needs extra room
    // while unpacking, and that room must go back once it is done.
    const int plain = write_font("qdata/font00v", 12, 4, 2000);
    write_font("qdata/font01v", 13, 4, 2000, true);
    select_font(1);
    ASSERT_NE(loaded(1), nullptr);
    EXPECT_EQ(loaded(1)->size, plain) << "the unpacking room went back";
    EXPECT_EQ(free_ranges(), (std::vector<std::pair<int, int>>{{plain, FONT_ARENA_SIZE - plain}}));
    EXPECT_EQ(draw_row()[0], 13);
}

TEST_F(FontCacheTest, TheOldestFontMakesWayAndTheOtherIsPackedToTheFront)
{
    // A and B fill most of the arena; C needs A's space and the free space.
    const int a = write_font("qdata/font00v", 21, 4, 40000);
    const int b = write_font("qdata/font01v", 22, 5, 40000);
    // With these sizes C fits only after A's range and the free tail are joined, so A, last used
    // at 100, makes way rather than B, used at 200.
    const int c = write_font("qdata/font02v", 23, 3, 40500);
    main_loop_state().frame_time = 100;
    select_font(0);
    main_loop_state().frame_time = 200;
    select_font(1);
    const std::vector<uint8_t> b_row = draw_row();
    EXPECT_EQ(loaded(1)->offset, a);
    // The distance from the font's start to its .dat part must survive the move, or its glyph data
    // would be looked up in the wrong place.
    const int b_tab = loaded(1)->dat_offset - loaded(1)->offset;

    main_loop_state().frame_time = 300;
    select_font(2);
    EXPECT_EQ(loaded(0), nullptr) << "A was used first";
    ASSERT_NE(loaded(1), nullptr);
    ASSERT_NE(loaded(2), nullptr);
    // B slides from offset a down to 0, C is placed right after it at b, and one free range
    // remains from b + c.
    EXPECT_EQ(loaded(1)->offset, 0) << "B packed to the front";
    EXPECT_EQ(loaded(1)->dat_offset, b_tab);
    EXPECT_EQ(loaded(2)->offset, b);
    EXPECT_EQ(free_ranges(), (std::vector<std::pair<int, int>>{{b + c, FONT_ARENA_SIZE - b - c}}));

    select_font(1);
    // Identical pixels after the move show that B's glyph pointers were rebased onto its new
    // offset.
    EXPECT_EQ(draw_row(), b_row) << "B's glyphs still draw after the move";
    select_font(2);
    EXPECT_EQ(draw_row()[0], 23);
}

TEST_F(FontCacheTest, EqualTimesDropTheFontHigherInTheArena)
{
    write_font("qdata/font00v", 1, 4, 30000);
    write_font("qdata/font01v", 2, 4, 30000);
    write_font("qdata/font02v", 3, 4, 30000);
    // All three fonts share last_use 50, so the tie is broken by arena position: font 1, placed
    // above font 0, is dropped and font 2 takes its offset 30000.
    main_loop_state().frame_time = 50;
    select_font(0);
    select_font(1);
    select_font(2);
    EXPECT_NE(loaded(0), nullptr);
    EXPECT_EQ(loaded(1), nullptr) << "font 1 lies above font 0";
    ASSERT_NE(loaded(2), nullptr);
    EXPECT_EQ(loaded(2)->offset, 30000);
}

TEST_F(FontCacheTest, PackingLeavesOneFreeRangeAtTheEnd)
{
    // Three ranges are cut from the front by hand: x at 0 to 100, gap at 100 to 300, y at 300 to
    // 350; returning gap makes two free ranges, gap and the tail.
    reset_font_cache();
    // Fonts at 0 (100 bytes) and 300 (50 bytes), free ranges between and after.
    const int x = alloc_font_range(100);
    const int gap = alloc_font_range(200);
    const int y = alloc_font_range(50);
    ASSERT_GE(x, 0);
    ASSERT_GE(y, 0);
    add_used_font(x);
    add_used_font(y);
    add_free_font_range(gap);
    EXPECT_EQ(free_ranges().size(), 2u);
    // Marking y's bytes lets the checks below prove compaction moved the contents, not just the
    // record.
    std::memset(font_cache().arena + 300, 0x5A, 50);
    // dat_offset sits 10 bytes past y's start; after y slides from 300 to 100 it must still be 10
    // past, at 110.
    font_cache().records[y].dat_offset = 310;

    compact_font_cache();
    EXPECT_EQ(free_ranges(), (std::vector<std::pair<int, int>>{{150, FONT_ARENA_SIZE - 150}}));
    EXPECT_EQ(font_cache().records[y].offset, 100);
    EXPECT_EQ(font_cache().records[y].dat_offset, 110);
    EXPECT_EQ(font_cache().arena[100], 0x5A);
    EXPECT_EQ(font_cache().arena[149], 0x5A);
}

TEST_F(FontCacheTest, AReturnedRangeJoinsOnlyTheFirstNeighbourFound)
{
    struct Case {
        // Ranges are pushed in the order first, second, back, each to the front of the list unless
        // it merges.
        int first_offset, first_size; // pushed first, so it is the second of the list
        int second_offset, second_size;
        int back_offset, back_size;
        std::vector<std::pair<int, int>> ranges;
    };
    const Case cases[] = {
        // Between two free ranges: joins the front of the list only.
        {0, 100, 200, 100, 100, 100, {{100, 200}, {0, 100}}},
        // After a range: it grows.
        {0, 100, 500, 10, 510, 20, {{500, 30}, {0, 100}}},
        // Before a range: it moves back and grows.
        {0, 100, 500, 10, 480, 20, {{480, 30}, {0, 100}}},
        // No neighbour: to the front of the list.
        {0, 100, 500, 10, 300, 5, {{300, 5}, {500, 10}, {0, 100}}},
    };
    for (const Case& c : cases) {
        reset_font_cache();
        FontCacheState& f = font_cache();
        // The whole-arena record is taken off the list and its slot released, so only the three
        // pushed ranges are ever on the list.
        const int whole = f.free_head;
        f.free_head = FONT_LIST_END;
        release_font_slot(whole);
        for (auto [offset, size] : {std::pair{c.first_offset, c.first_size}, std::pair{c.second_offset, c.second_size},
                                    std::pair{c.back_offset, c.back_size}}) {
            const int r = take_font_slot();
            f.records[r].offset = offset;
            f.records[r].size = size;
            // A pushed range merges with the first free range it touches in list order; in the
            // first case back (100, 100) touches both neighbours but joins only (200, 100), giving
            // (100, 200).
            add_free_font_range(r);
        }
        EXPECT_EQ(free_ranges(), c.ranges) << c.back_offset;
    }
}

TEST_F(FontCacheTest, RunningOutOfRecordsPanicsAndHandsOutWholeRanges)
{
    reset_font_cache();
    // reset_font_cache already holds one record for the whole free range, so taking MAX_NB_FONTS -
    // 1 more uses every record.
    for (int i = 1; i < MAX_NB_FONTS; ++i)
        ASSERT_GE(take_font_slot(), 0);
    // The panic text goes to stdout; capturing it shows it printed twice, once by take_font_slot
    // and once inside alloc_font_range.
    testing::internal::CaptureStdout();
    EXPECT_EQ(take_font_slot(), -1);
    // With no record for the remainder the whole free range is taken.
    const int r = alloc_font_range(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(FONT_CACHE_PANIC) + FONT_CACHE_PANIC);
    ASSERT_GE(r, 0);
    // With no record left to hold the remainder, the 10-byte request receives the whole
    // arena-sized range.
    EXPECT_EQ(font_cache().records[r].size, FONT_ARENA_SIZE);
    // Once nothing is free, alloc_font_range returns -1.
    EXPECT_EQ(alloc_font_range(10), -1) << "nothing is free";
}

} // namespace
