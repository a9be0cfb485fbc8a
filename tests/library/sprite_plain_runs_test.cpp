// The plain-run drawers: GaSpriteDraw, GaSpriteDrawOneColour and
// GaSpriteDrawRemap place, clip, mirror, flip and blend by the same rules,
// and neither bad rows nor data cut short make them write outside the
// window or read past the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "library/sprite_plain_runs.h"
#include "sprite_fixture.h"

namespace {

using datakit::IndexedImage;

using PlainRunTest = SpriteDrawTest;

// Positions that put a box of `size` across each edge of a window of
// `window` pixels, just inside, just outside, and wholly beyond it.
std::vector<int> edge_positions(int window, int size)
{
    return {-size - 1, -size, -size + 1, -size / 2, -1, 0, 1, window / 2 - size / 2,
            window - size - 1, window - size, window - size + 1, window - size / 2, window - 1, window, window + 1};
}

// A small canvas: the window (ww x wh) with a border of buffer around it.
Canvas window_canvas(int ww, int wh) { return Canvas(ww + 12, wh + 10, 5, 4, ww, wh); }

TEST_F(PlainRunTest, ExampleRowDrawsItsPixels)
{
    // Colour 7, two transparent, two of colour 9, two transparent.
    MemorySheet sheet(7, 1, {0x01, 0x07, 0xFE, 0x02, 0x09, 0x09, 0x00});
    Canvas canvas = window_canvas(10, 3);
    canvas.use();
    GaSpriteDraw(1, 1, sheet.sprite());
    const uint8_t b = 0xFF; // background
    const uint8_t expected[10] = {b, 7, b, b, 9, 9, b, b, b, b};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(canvas.at_window(c, 1), expected[c] == b ? Canvas::background(c, 1) : expected[c]) << c;

    canvas.paint();
    ga_screen().draw_flags = GA_DRAW_MIRROR;
    GaSpriteDraw(1, 1, sheet.sprite());
    const uint8_t mirrored[10] = {b, b, b, 9, 9, b, b, 7, b, b};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(canvas.at_window(c, 1), mirrored[c] == b ? Canvas::background(c, 1) : mirrored[c]) << c;
    EXPECT_EQ(canvas.changed_outside_window(), 0);
}

TEST_F(PlainRunTest, SkipBytesMoveTheirLength)
{
    // 0x80 skips 128, 0xFF skips 1; a literal of colour 0 is drawn.
    MemorySheet sheet(200, 1, {0x80, 0x01, 0x05, 0xFF, 0x01, 0x00, 0x00});
    Canvas canvas(220, 3, 0, 1, 220, 1);
    canvas.use();
    GaSpriteDraw(0, 0, sheet.sprite());
    for (int c = 0; c < 220; ++c) {
        const int expected = c == 128 ? 5 : c == 130 ? 0 : Canvas::background(c, 0);
        EXPECT_EQ(canvas.at_window(c, 0), expected) << c;
    }
}

// The heart of the drawer: for every combination of mirror, upside down
// and the two translucency flags, with the sprite across each edge of the
// window (and of a window smaller than the sprite), the clipped drawing
// equals (a) the unclipped drawing into a larger buffer, cut to the window,
// and (b) the placement and pixel rules written out plainly; nothing
// outside the window changes.
TEST_F(PlainRunTest, ClippedDrawingMatchesUnclippedDrawingForEveryFlagCombination)
{
    // The test picture, and one of long literal runs (whole rows, and a row
    // split into two runs of 127 and 3).
    IndexedImage long_runs(130, 4, T);
    for (int y = 0; y < 4; ++y)
        for (int x = y == 2 ? 9 : 0; x < (y == 1 ? 100 : 130); ++x)
            long_runs.at(x, y) = static_cast<uint8_t>(x * 3 + y);
    for (const IndexedImage& image : {test_picture(), long_runs}) {
        MemorySheet sheet({datakit::plain_run_sprite(image, T)});
        const int mx = image.width + 2;
        const int my = image.height + 2;
        struct Size {
            int w, h;
        };
        for (const Size window : {Size{30, 24}, Size{10, 8}}) {
            for (uint16_t flags = 0; flags < 16; ++flags) {
                for (int x : edge_positions(window.w, image.width)) {
                    for (int y : edge_positions(window.h, image.height)) {
                        SCOPED_TRACE(testing::Message() << "window " << window.w << "x" << window.h << " flags "
                                                        << flags << " at " << x << "," << y);
                        Canvas clipped = window_canvas(window.w, window.h);
                        clipped.use();
                        ga_screen().draw_flags = flags;
                        GaSpriteDraw(x, y, sheet.sprite());

                        // The same drawing with the whole box inside a large window.
                        Canvas whole(window.w + 2 * mx, window.h + 2 * my, 0, 0, window.w + 2 * mx,
                                     window.h + 2 * my);
                        whole.anchor_x = mx;
                        whole.anchor_y = my;
                        whole.paint();
                        whole.use();
                        ga_screen().draw_flags = flags;
                        GaSpriteDraw(x + mx, y + my, sheet.sprite());

                        Canvas expected = window_canvas(window.w, window.h);
                        reference_draw(expected, image, x, y, flags, table, own_colour);

                        int cut_differs = 0;
                        for (int r = 0; r < window.h; ++r)
                            for (int c = 0; c < window.w; ++c)
                                cut_differs += clipped.at_window(c, r) != whole.at(mx + c, my + r);
                        ASSERT_EQ(cut_differs, 0);
                        ASSERT_EQ(clipped.pixels, expected.pixels);
                        ASSERT_EQ(clipped.changed_outside_window(), 0);
                    }
                }
            }
        }
    }
}

TEST_F(PlainRunTest, FlagPrecedenceAndIgnoredFlags)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    struct Case {
        uint16_t flags;
        uint16_t same_as;
    };
    const Case cases[] = {
        {GA_DRAW_TRANSLUCENT | GA_DRAW_TRANSLUCENT_REVERSE, GA_DRAW_TRANSLUCENT},
        {GA_DRAW_REMAP, 0},
        {0xFFF0, 0}, // outline, text and remap bits
        {0xFFF0 | GA_DRAW_MIRROR | GA_DRAW_TRANSLUCENT_REVERSE, GA_DRAW_MIRROR | GA_DRAW_TRANSLUCENT_REVERSE},
    };
    for (const Case& c : cases) {
        Canvas got = window_canvas(30, 24);
        got.use();
        ga_screen().draw_flags = c.flags;
        GaSpriteDraw(3, 2, sheet.sprite());
        Canvas expected = window_canvas(30, 24);
        reference_draw(expected, image, 3, 2, c.same_as, table, own_colour);
        EXPECT_EQ(got.pixels, expected.pixels) << c.flags;
    }
}

TEST_F(PlainRunTest, WithoutATableTranslucentDrawingIsPlain)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    ga_screen().translucency_table = nullptr;
    Canvas got = window_canvas(30, 24);
    got.use();
    ga_screen().draw_flags = GA_DRAW_TRANSLUCENT;
    GaSpriteDraw(-4, 9, sheet.sprite());
    Canvas expected = window_canvas(30, 24);
    reference_draw(expected, image, -4, 9, 0, table, own_colour);
    EXPECT_EQ(got.pixels, expected.pixels);
}

TEST_F(PlainRunTest, NothingIsDrawnForEmptySpritesOrWindows)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::plain_run_sprite(image, T), datakit::plain_run_sprite(image, T)});
    sheet.edit(0)->width = 0;
    sheet.edit(1)->height = 0;
    Canvas canvas = window_canvas(30, 24);
    const Canvas untouched = canvas;
    canvas.use();
    for (uint16_t flags : {0, 3, 4, 15}) {
        ga_screen().draw_flags = flags;
        GaSpriteDraw(2, 2, sheet[0]);
        GaSpriteDraw(2, 2, sheet[1]);
        EXPECT_EQ(GaSpriteDrawOneColour(2, 2, sheet[0], 9), 1);
        EXPECT_EQ(GaSpriteDrawRemap(2, 2, sheet[1], table.data()), 1);
    }
    EXPECT_EQ(canvas.pixels, untouched.pixels);

    MemorySheet drawable({datakit::plain_run_sprite(image, T)});
    for (auto [w, h] : {std::pair{0, 24}, std::pair{30, 0}}) {
        GaScreenSetGraphicsWindow(5, 4, w, h);
        GaSpriteDraw(0, 0, drawable.sprite());
        EXPECT_EQ(GaSpriteDrawOneColour(0, 0, drawable.sprite(), 1), 1);
        EXPECT_EQ(GaSpriteDrawRemap(0, 0, drawable.sprite(), table.data()), 1);
    }
    EXPECT_EQ(canvas.pixels, untouched.pixels);

    // A record that belongs to no set-up sheet has no data to draw.
    const GaSprite loose{0, 4, 4};
    GaScreenSetGraphicsWindow(5, 4, 30, 24);
    GaSpriteDraw(0, 0, &loose);
    GaSpriteDraw(0, 0, nullptr);
    EXPECT_EQ(canvas.pixels, untouched.pixels);
}

TEST_F(PlainRunTest, ExtremePositionsDrawNothing)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    Canvas canvas = window_canvas(30, 24);
    const Canvas untouched = canvas;
    canvas.use();
    for (uint16_t flags : {0, 1, 2, 3, 4}) {
        ga_screen().draw_flags = flags;
        for (int32_t v : {INT32_MIN, INT32_MIN + 1, -1000000, 1000000, INT32_MAX - 1, INT32_MAX}) {
            GaSpriteDraw(v, 0, sheet.sprite());
            GaSpriteDraw(0, v, sheet.sprite());
        }
    }
    EXPECT_EQ(canvas.pixels, untouched.pixels);
}

// Rows covering more pixels than the sprite's width do not occur in good
// data; from a file they may, and are cut at the width on both paths.
TEST_F(PlainRunTest, RowsWiderThanTheSpriteAreCutAtItsWidth)
{
    // Width 4: a literal of 10, then a skip of 3 and a literal of 5.
    MemorySheet sheet(4, 2, {0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x00, 0xFD, 0x05, 11, 12, 13, 14, 15, 0x00});
    IndexedImage cut(4, 2, T);
    for (int j = 0; j < 4; ++j)
        cut.at(j, 0) = static_cast<uint8_t>(1 + j);
    cut.at(3, 1) = 11;
    for (uint16_t flags : {0, 1, 2, 3, 4, 9}) {
        for (int x : {3, 0, -2, 26, 27, 28}) {
            Canvas got = window_canvas(30, 24);
            got.use();
            ga_screen().draw_flags = flags;
            GaSpriteDraw(x, 5, sheet.sprite());
            Canvas expected = window_canvas(30, 24);
            reference_draw(expected, cut, x, 5, flags, table, own_colour);
            EXPECT_EQ(got.pixels, expected.pixels) << "flags " << flags << " x " << x;
        }
    }
}

// The sheet's data ends before the sprite's rows do: the drawer stops at
// the end (AddressSanitizer guards the exact-size block).
TEST_F(PlainRunTest, DataCutShortIsNotReadPast)
{
    const std::vector<std::vector<uint8_t>> truncated = {
        {0x02, 1, 2, 0x00, 0x05, 9},       // a literal cut short
        {0x02, 1, 2, 0x00, 0xFE},          // a row without its end
        {0x02, 1, 2, 0x00},                // rows missing
    };
    for (const auto& bytes : truncated) {
        MemorySheet sheet(6, 4, bytes);
        for (uint16_t flags : {0, 1, 2, 3, 4}) {
            for (int x : {0, -1, 27}) {
                Canvas canvas = window_canvas(30, 24);
                canvas.use();
                ga_screen().draw_flags = flags;
                GaSpriteDraw(x, 0, sheet.sprite());
                GaSpriteDrawRemap(x, 0, sheet.sprite(), table.data());
                GaSpriteDrawOneColour(x, 0, sheet.sprite(), 3);
                EXPECT_EQ(canvas.changed_outside_window(), 0);
            }
        }
        // Upright at (0, 0), the complete first row is there.
        Canvas canvas = window_canvas(30, 24);
        canvas.use();
        ga_screen().draw_flags = 0;
        GaSpriteDraw(0, 0, sheet.sprite());
        EXPECT_EQ(canvas.at_window(0, 0), 1);
        EXPECT_EQ(canvas.at_window(1, 0), 2);
        EXPECT_EQ(canvas.at_window(0, 3), Canvas::background(0, 3));
    }
}

// A caller redirects drawing by pointing GaScreen at another buffer, as
// the pointer module does with its pointer image.
TEST_F(PlainRunTest, DrawsIntoWhateverBufferGaScreenNames)
{
    MemorySheet sheet(2, 2, {0x02, 1, 2, 0x00, 0x02, 3, 4, 0x00});
    std::vector<uint8_t> image(8 * 8, 0);
    GaScreen& s = ga_screen();
    s.work_buffer = image.data();
    s.buffer_width = 8;
    s.buffer_height = 8;
    s.window_x = 3;
    s.window_y = 2;
    s.window_width = 5;
    s.window_height = 6;
    GaSpriteDraw(1, 1, sheet.sprite());
    EXPECT_EQ(image[3 * 8 + 4], 1);
    EXPECT_EQ(image[3 * 8 + 5], 2);
    EXPECT_EQ(image[4 * 8 + 4], 3);
    EXPECT_EQ(image[4 * 8 + 5], 4);
    EXPECT_EQ(std::count(image.begin(), image.end(), 0), 60);
}

// The one-colour and remap drawers against the same rules, for every flag
// combination, across the window's corners.
TEST_F(PlainRunTest, OneColourAndRemapFollowTheSameRules)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    std::vector<uint8_t> remap(256);
    for (int p = 0; p < 256; ++p)
        remap[p] = static_cast<uint8_t>(p * 5 + 17);
    struct Drawer {
        const char* name;
        std::function<int(int, int)> draw;
        std::function<uint8_t(uint8_t)> map;
    };
    const Drawer drawers[] = {
        {"one colour", [&](int x, int y) { return GaSpriteDrawOneColour(x, y, sheet.sprite(), 0x1FF); },
         [](uint8_t) { return uint8_t{0xFF}; }},
        {"one colour 0", [&](int x, int y) { return GaSpriteDrawOneColour(x, y, sheet.sprite(), 0); },
         [](uint8_t) { return uint8_t{0}; }},
        {"remap", [&](int x, int y) { return GaSpriteDrawRemap(x, y, sheet.sprite(), remap.data()); },
         [&](uint8_t p) { return remap[p]; }},
    };
    for (const Drawer& d : drawers)
        for (uint16_t flags = 0; flags < 16; ++flags)
            for (auto [x, y] : {std::pair{-5, -4}, std::pair{20, 15}, std::pair{3, 2}, std::pair{-30, 0}}) {
                Canvas got = window_canvas(30, 24);
                got.use();
                ga_screen().draw_flags = static_cast<uint16_t>(flags | GA_DRAW_REMAP);
                EXPECT_EQ(d.draw(x, y), 1);
                Canvas expected = window_canvas(30, 24);
                reference_draw(expected, image, x, y, flags, table, d.map);
                EXPECT_EQ(got.pixels, expected.pixels) << d.name << " flags " << flags << " at " << x << "," << y;
            }
}

TEST_F(PlainRunTest, AnIdentityRemapDrawsWhatGaSpriteDrawDraws)
{
    const IndexedImage image = test_picture();
    MemorySheet sheet({datakit::plain_run_sprite(image, T)});
    std::vector<uint8_t> identity(256);
    for (int p = 0; p < 256; ++p)
        identity[p] = static_cast<uint8_t>(p);
    for (uint16_t flags = 0; flags < 16; ++flags) {
        Canvas plain = window_canvas(30, 24);
        plain.use();
        ga_screen().draw_flags = flags;
        GaSpriteDraw(17, -3, sheet.sprite());
        Canvas remapped = window_canvas(30, 24);
        remapped.use();
        GaSpriteDrawRemap(17, -3, sheet.sprite(), identity.data());
        EXPECT_EQ(remapped.pixels, plain.pixels) << flags;
    }
}

} // namespace
