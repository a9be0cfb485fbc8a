// The scaled drawer: which destination columns and rows each source pixel
// fills, its flags and colour modes, and its two entry points.
#include <gtest/gtest.h>

#include <vector>

#include "library/sprite_plain_runs.h"
#include "library/sprite_scaled.h"
#include "sprite_fixture.h"

namespace {

using datakit::IndexedImage;

// Runs the base fixture first and then resets the scale state, so the tables, mode and remap
// pointer left by one test cannot reach the next. Several tests read ga_scale_state() after a
// draw.
struct ScaledTest : SpriteDrawTest {
    void SetUp() override
    {
        SpriteDrawTest::SetUp();
        GaScaleStateReset();
    }
};

// Fewer positions than the plain-run edge list. For window 30 and size 13 the list is -14, -12,
// -6, -1, 0, 1, 16, 17, 24, 29, 30.
std::vector<int> scaled_edge_positions(int window, int size)
{
    return {-size - 1, -size + 1, -size / 2, -1, 0, 1, window - size - 1, window - size, window - size / 2,
            window - 1, window};
}

// A 10 x 1 sprite whose column i has colour 100 + i.
IndexedImage ten_columns()
{
    // Every pixel is set, so each column shows and colour minus 100 names its source column.
    IndexedImage image(10, 1);
    for (int i = 0; i < 10; ++i)
        image.at(i, 0) = static_cast<uint8_t>(100 + i);
    return image;
}

TEST_F(ScaledTest, ColumnsFollowTheSelectionRule)
{
    const IndexedImage image = ten_columns();
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    struct Case {
        int width;
        int x;
        int mode;
        std::vector<int> source; // source column shown at window columns 0, 1, ...; -1 background
    };
    // Worked example for width 20 at x 0: step = (20 << 16) / 10, so the first column is (0 + step
    // / 2) >> 16 = 1. Window column 0 stays background, and each source column fills two. Width 5
    // halves the step, so only the odd columns show. Width 1 lands on column 9. The mode is 1 in
    // the enlarged cases and 0 otherwise.
    const Case cases[] = {
        {10, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}},
        {20, 0, 1, {-1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, -1}},
        {30, 0, 1, {-1, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, -1}},
        {5, 0, 0, {1, 3, 5, 7, 9, -1}},
        {5, 3, 0, {-1, -1, -1, 1, 3, 5, 7, 9, -1}},
        {1, 0, 0, {9, -1}},
        {20, -5, 1, {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, -1}},
    };
    for (const Case& c : cases) {
        // A 50 x 5 buffer with a 40 x 3 window at (2, 1). Drawing at y 1 fills window row 1.
        Canvas canvas(50, 5, 2, 1, 40, 3);
        canvas.use();
        // The scaled drawer returns 0 when it draws. It returns 1 when a size is not positive.
        EXPECT_EQ(GaSpriteDrawScaled(c.x, 1, sheet.sprite(), c.width, 1), 0);
        EXPECT_EQ(ga_scale_state().tables.mode, c.mode) << c.width;
        for (int col = 0; col < 40; ++col) {
            // Window columns past the end of the case's list are expected to hold the background.
            const int s = col < static_cast<int>(c.source.size()) ? c.source[col] : -1;
            const int expected = s < 0 ? Canvas::background(col, 1) : 100 + s;
            EXPECT_EQ(canvas.at_window(col, 1), expected) << "width " << c.width << " x " << c.x << " col " << col;
        }
        EXPECT_EQ(canvas.changed_outside_window(), 0);
    }
}

// The spans of one table are contiguous and cut to the window.
TEST_F(ScaledTest, SpansAreContiguousAndCutToTheWindow)
{
    Canvas canvas(40, 30, 0, 0, 40, 30);
    canvas.use();
    // A reference, not a copy: each GaScaleTablesBuild below rewrites these tables in place.
    const GaScaleTables& t = ga_scale_state().tables;
    struct Case {
        int x, source, target;
    };
    // The cases cover a box starting left of the window, one past its right edge, a 255-column
    // source, a 5-to-500 enlargement wider than the window on both sides, and an unchanged size.
    for (const Case c : {Case{-7, 10, 33}, Case{30, 10, 33}, Case{3, 255, 17}, Case{-100, 5, 500}, Case{0, 7, 7}}) {
        GaScaleTablesBuild(c.x, 0, c.source, 1, c.target, 1);
        int covered = 0;
        for (int i = 0; i < c.source; ++i) {
            // Clipped spans never start left of column 0 or end past column 40. A span wholly
            // outside has count 0.
            EXPECT_GE(t.columns[i].start, 0);
            EXPECT_LE(t.columns[i].start + t.columns[i].count, 40);
            if (i > 0) {
                EXPECT_EQ(t.columns[i].start, t.columns[i - 1].start + t.columns[i - 1].count);
            }
            covered += t.columns[i].count;
        }
        // The target box, cut to the window, is covered exactly.
        const int64_t step = (int64_t{c.target} << 16) / c.source;
        // Worked example for x -7, source 10, target 33: step = 216268, first = (-458752 + 108134)
        // >> 16 = -6, and last = 1812062 >> 16 = 27. The covered width is then 27 - 0 = 27.
        const int64_t first = (int64_t{c.x} * 65536 + step / 2) >> 16;
        const int64_t last = (int64_t{c.x} * 65536 + step / 2 + c.source * step) >> 16;
        // The width is clamped at 0 so that a box wholly outside the window expects no covered
        // columns.
        EXPECT_EQ(covered, std::max<int64_t>(0, std::min<int64_t>(last, 40) - std::max<int64_t>(first, 0)))
            << c.x << " " << c.source << " " << c.target;
    }
}

// Drawn at its own size the sprite looks as GaSpriteDraw draws it, for
// every combination of mirror, upside down and the translucency flags.
TEST_F(ScaledTest, AtItsOwnSizeItDrawsAsTheClippedDrawer)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    for (uint16_t flags = 0; flags < 16; ++flags)
        for (int x : scaled_edge_positions(30, image.width))
            for (int y : {-9, 0, 12}) {
                // The same 30 x 24 window inside a 42 x 34 buffer that window_canvas builds in the
                // plain-run tests.
                Canvas scaled(42, 34, 5, 4, 30, 24);
                scaled.use();
                ga_screen().draw_flags = flags;
                // Target size equal to the source size, so the scale is exactly 1.
                EXPECT_EQ(GaSpriteDrawScaled(x, y, sheet.sprite(), image.width, image.height), 0);
                Canvas plain(42, 34, 5, 4, 30, 24);
                plain.use();
                GaSpriteDraw(x, y, sheet.sprite());
                ASSERT_EQ(scaled.pixels, plain.pixels) << "flags " << flags << " at " << x << "," << y;
            }
}

// Enlarged k times, every source pixel fills a k x k square from
// (x + k / 2 + k u, y + k / 2 + k v); gaps stay untouched on every line of
// a row span and every line blends with its own background.
TEST_F(ScaledTest, EnlargedPixelsFillWholeSquares)
{
    // Odd dimensions, so k / 2 offsets and the squares do not line up with the source size.
    const IndexedImage image = test_picture(13, 9);
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    for (int k : {2, 3})
        for (uint16_t flags = 0; flags < 16; ++flags)
            for (int x : scaled_edge_positions(40, k * image.width))
                for (int y : {-10, 2, 25}) {
                    Canvas got(52, 44, 5, 4, 40, 34);
                    got.use();
                    ga_screen().draw_flags = flags;
                    GaSpriteDrawScaled(x, y, sheet.sprite(), k * image.width, k * image.height);
                    Canvas expected(52, 44, 5, 4, 40, 34);
                    reference_draw(expected, image, x, y, flags, table, own_colour, k);
                    ASSERT_EQ(got.pixels, expected.pixels)
                        << "k " << k << " flags " << flags << " at " << x << "," << y;
                }
}

TEST_F(ScaledTest, WiderButShorterReadsOverRowsItDoesNotDraw)
{
    // 4 x 4, row j in colours 10 j + i; drawn 8 x 2 at (0, 0).
    IndexedImage image(4, 4);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            image.at(i, j) = static_cast<uint8_t>(10 * j + i);
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    Canvas canvas(20, 10, 0, 0, 20, 10);
    canvas.use();
    GaSpriteDrawScaled(0, 0, sheet.sprite(), 8, 2);
    EXPECT_EQ(ga_scale_state().tables.mode, 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 10; ++c) {
            const int source_row = r == 0 ? 1 : r == 1 ? 3 : -1; // rows 0 and 2 have no lines
            // Columns enlarge by 2 from column 1, so source column i fills columns 2i + 1 and 2i +
            // 2.
            const int source_column = c >= 1 && c <= 8 ? (c - 1) / 2 : -1;
            const int expected = source_row < 0 || source_column < 0 ? Canvas::background(c, r)
                                                                      : 10 * source_row + source_column;
            EXPECT_EQ(canvas.at_window(c, r), expected) << c << "," << r;
        }
}

TEST_F(ScaledTest, RemapWinsOverTranslucency)
{
    const IndexedImage image = test_picture(13, 9);
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    // 64 tables of 256 entries each. Table n maps p to 3p + n, so the table used can be told from
    // the pixels.
    std::vector<uint8_t> remaps(64 * 256);
    for (int n = 0; n < 64; ++n)
        for (int p = 0; p < 256; ++p)
            remaps[n * 256 + p] = static_cast<uint8_t>(p * 3 + n);
    const uint8_t* table1 = remaps.data() + 256;
    const auto via = [&](const uint8_t* t) { return [t](uint8_t p) { return t[p]; }; };

    GaScreen& s = ga_screen();
    s.remap_base = remaps.data();
    s.remap_selector = 0x41; // table 1: only the low 6 bits count
    for (uint16_t flags : {0, 1, 4, 8, 0xF}) {
        Canvas got(52, 44, 5, 4, 40, 34);
        got.use();
        // Remap plus flag bits up to 0xF. The expected drawing keeps only bits 1 and 2 (flags &
        // 3), dropping the translucency bits.
        s.draw_flags = static_cast<uint16_t>(flags | GA_DRAW_REMAP);
        EXPECT_EQ(GaSpriteDrawScaled(1, 2, sheet.sprite(), 26, 18), 0);
        // The scaled drawer records the table it chose from remap_base and the selector.
        EXPECT_EQ(ga_scale_state().remap, table1);
        Canvas expected(52, 44, 5, 4, 40, 34);
        // The remapped sprite is drawn at double size.
        reference_draw(expected, image, 1, 2, flags & 3, table, via(table1), 2);
        EXPECT_EQ(got.pixels, expected.pixels) << flags;

        // The caller's table, the flag set for the call only.
        Canvas own(52, 44, 5, 4, 40, 34);
        own.use();
        s.draw_flags = flags;
        const uint8_t* table5 = remaps.data() + 5 * 256;
        // The caller passes table 5 directly with the remap flag off. The following check shows
        // draw_flags is back to its old value afterwards.
        EXPECT_EQ(GaSpriteDrawScaledRemap(1, 2, sheet.sprite(), table5, 26, 18), 0);
        EXPECT_EQ(s.draw_flags, flags);
        Canvas expected_own(52, 44, 5, 4, 40, 34);
        reference_draw(expected_own, image, 1, 2, flags & 3, table, via(table5), 2);
        EXPECT_EQ(own.pixels, expected_own.pixels) << flags;
    }
    // With the remap flag already set, the call must leave it set.
    s.draw_flags = GA_DRAW_REMAP | GA_DRAW_MIRROR;
    Canvas canvas(52, 44, 5, 4, 40, 34);
    canvas.use();
    GaSpriteDrawScaledRemap(0, 0, sheet.sprite(), table1, 13, 9);
    EXPECT_EQ(s.draw_flags, GA_DRAW_REMAP | GA_DRAW_MIRROR);

    // Without flag 0x800 the scaled drawer keeps the table it had.
    s.draw_flags = 0;
    // Selector 2 would name table 2. The remap pointer still equals table1 afterwards, so the
    // selector is not read here.
    s.remap_selector = 2;
    GaSpriteDrawScaled(0, 0, sheet.sprite(), 13, 9);
    EXPECT_EQ(ga_scale_state().remap, table1);
}

TEST_F(ScaledTest, SizesThatAreNotPositiveDrawAndBuildNothing)
{
    const IndexedImage image = test_picture(13, 9);
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    Canvas canvas(52, 44, 5, 4, 40, 34);
    const std::vector<uint8_t> before = canvas.pixels;
    canvas.use();
    GaScaleTables& t = ga_scale_state().tables;
    // Planted values that a build would overwrite; the checks below prove nothing was rebuilt.
    t.mode = 7;
    t.columns[0] = GaScaleSpan{-3, -3};
    t.rows[0] = GaScaleSpan{-4, -4};
    std::vector<uint8_t> remap(256, 1);
    for (auto [w, h] : {std::pair{0, 9}, std::pair{13, -1}, std::pair{-5, -5}}) {
        EXPECT_EQ(GaSpriteDrawScaled(0, 0, sheet.sprite(), w, h), 1);
        EXPECT_EQ(GaSpriteDrawScaledRemap(0, 0, sheet.sprite(), remap.data(), w, h), 1);
    }
    // A source width of 0 builds nothing.
    GaScaleTablesBuild(0, 0, 0, 5, 10, 10);
    EXPECT_EQ(t.mode, 7);
    EXPECT_EQ(t.columns[0].start, -3);
    EXPECT_EQ(t.rows[0].start, -4);
    EXPECT_EQ(canvas.pixels, before);
}

// Calls that break the two-step contract (span entries beyond the table,
// a window changed between the steps, data cut short) stay inside the
// window and the data.
TEST_F(ScaledTest, TheBlitterStaysInsideTheWindowAndTheData)
{
    const IndexedImage image = test_picture(13, 9);
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    Canvas canvas(52, 44, 5, 4, 40, 34);
    canvas.use();
    // Tables are built for a 60 x 50 target while the window is 40 x 34. The window is then shrunk
    // to 10 x 8, so the spans reach far past it. The blitter must clip against the current window,
    // not the one the tables were built for.
    GaScaleTablesBuild(-3, -3, 13, 9, 60, 50);
    GaScreenSetGraphicsWindow(5, 4, 10, 8);
    // The canvas's own window fields are updated so changed_outside_window checks the shrunken
    // window.
    canvas.window_width = 10;
    canvas.window_height = 8;
    for (uint16_t flags : {0, 1, 2, 3, 4, 8, 0x800})
        for (auto [c, r] : {std::pair{0, 0}, std::pair{250, 250}, std::pair{-20, 3}, std::pair{INT32_MAX, INT32_MIN}}) {
            ga_screen().draw_flags = flags;
            GaSpriteBlitScaled(c, r, sheet.sprite());
        }
    EXPECT_EQ(canvas.changed_outside_window(), 0);
    // Spans written by hand, reaching outside the window.
    GaScaleTables& t = ga_scale_state().tables;
    for (int i = 0; i < 13; ++i)
        t.columns[i] = GaScaleSpan{-8 + 3 * i, 5};
    for (int i = 0; i < 9; ++i)
        t.rows[i] = GaScaleSpan{-4 + i * 2, 3};
    // Spans whose start plus count overflows int32.
    t.columns[5] = GaScaleSpan{INT32_MAX - 1, INT32_MAX};
    t.rows[6] = GaScaleSpan{INT32_MIN, INT32_MAX};
    for (uint16_t flags : {0, 3, 4}) {
        ga_screen().draw_flags = flags;
        GaSpriteBlitScaled(0, 0, sheet.sprite());
    }
    EXPECT_EQ(canvas.changed_outside_window(), 0);

    // The first row is complete. The second row's literal promises 5 pixels but holds 1, and the
    // other rows are missing.
    MemorySheet cut(8, 4, {0x02, 1, 2, 0x00, 0x05, 9});
    GaScreenSetGraphicsWindow(5, 4, 40, 34);
    canvas.window_width = 40;
    canvas.window_height = 34;
    // Repaints the background so the checks below see only this draw.
    canvas.paint();
    ga_screen().draw_flags = 0;
    GaSpriteDrawScaled(0, 0, cut.sprite(), 16, 8);
    // At double size, source pixel (0, 0) fills columns 1 to 2 and rows 1 to 2. Pixel (1, 0) fills
    // columns 3 to 4.
    EXPECT_EQ(canvas.at_window(1, 1), 1);
    EXPECT_EQ(canvas.at_window(3, 2), 2);
    // Source row 3 would fill rows 7 and 8, but its data is missing, so they stay background.
    EXPECT_EQ(canvas.at_window(1, 7), Canvas::background(1, 7));
    EXPECT_EQ(canvas.changed_outside_window(), 0);
}

} // namespace
