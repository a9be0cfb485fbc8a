// The tinting sprite drawer against the library's own placement of the
// same sprite.
#include <gtest/gtest.h>

#include <vector>

#include "game/view/effects.h"
#include "library/sprite_plain_runs.h"
#include "tests/library/test_sheet.h"
#include "tests/view/view_fixture.h"

namespace {

// Each test fills a sprite with numbered, where every pixel has its own colour 1 + x + w * y (at
// most 20 for 5 x 4) and the two corners are 254, the value both tests pass to plain_run_sprite.
// The first test uses GaSpriteDraw on a zeroed buffer to learn where each colour lands. It then
// draws the same sprite again with blit_clipped over a background, and each placed pixel must
// equal its colour tinted through the table while every other pixel keeps the background. The
// second test checks that an empty sprite, a null sprite or an empty window leave the buffer
// untouched.
struct BlitClippedTest : ViewTest {
    static datakit::IndexedImage numbered(int w, int h)
    {
        datakit::IndexedImage image(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.at(x, y) = static_cast<uint8_t>(1 + x + w * y);
        image.at(0, 0) = 254;
        image.at(w - 1, h - 1) = 254;
        return image;
    }
};

TEST_F(BlitClippedTest, TintsEveryPixelThroughTheTableWhereTheLibraryDrawerPutsIt)
{
    GaSpriteSheetStateReset();
    TestSheet sheet({datakit::plain_run_sprite(numbered(5, 4), 254)});
    const GaSprite* sprite = sheet.sprite(0);
    const uint8_t colour = 7;
    const uint8_t background = 40;
    const struct {
        uint16_t tint;
        int (*expected)(int p, const std::vector<uint8_t>& t);
    } tints[] = {
        {0, [](int p, const std::vector<uint8_t>&) { return p; }},
        {GA_DRAW_TRANSLUCENT, [](int p, const std::vector<uint8_t>& t) { return int{t[p * 256 + 7]}; }},
        {GA_DRAW_TRANSLUCENT_REVERSE, [](int p, const std::vector<uint8_t>& t) { return int{t[7 * 256 + p]}; }},
    };
    // Placed partly off the window's left edge too.
    const int places[][2] = {{10, 20}, {-2, 3}};
    for (const auto& tint : tints) {
        const uint16_t turns[] = {0, GA_DRAW_MIRROR, GA_DRAW_UPSIDE_DOWN, GA_DRAW_MIRROR | GA_DRAW_UPSIDE_DOWN};
        for (uint16_t turn : turns) {
            for (const auto& at : places) {
                GaScreenSetGraphicsWindow(100, 100, 200, 200);
                // Where the library drawer puts each encoded colour.
                std::fill(work.begin(), work.end(), 0);
                ga_screen().draw_flags = turn;
                GaSpriteDraw(at[0], at[1], sprite);
                // The colours never include 0, so a zero in placed means the library drew nothing
                // at that pixel.
                const std::vector<uint8_t> placed = work;

                std::fill(work.begin(), work.end(), background);
                ga_screen().draw_flags = static_cast<uint16_t>(turn | tint.tint);
                EXPECT_EQ(blit_clipped(at[0], at[1], sprite, colour), 1);
                // blit_clipped must leave the draw flags exactly as it found them.
                EXPECT_EQ(ga_screen().draw_flags, turn | tint.tint);
                for (size_t i = 0; i < work.size(); ++i) {
                    const int want = placed[i] ? tint.expected(placed[i], table) : background;
                    ASSERT_EQ(work[i], want) << "flags " << (turn | tint.tint) << " pixel " << i;
                }
            }
        }
    }
    // The flags are cleared here so that later tests start from a plain draw.
    ga_screen().draw_flags = 0;
}

TEST_F(BlitClippedTest, NothingIsDrawnForAnEmptySpriteOrWindow)
{
    GaSpriteSheetStateReset();
    TestSheet sheet({datakit::plain_run_sprite(numbered(5, 4), 254), datakit::SheetSprite{}});
    ga_screen().draw_flags = GA_DRAW_TRANSLUCENT;
    GaScreenSetGraphicsWindow(0, 0, 640, 480);
    // Both a sprite with no pixels and a null sprite still return 1.
    EXPECT_EQ(blit_clipped(10, 10, sheet.sprite(1), 7), 1);
    EXPECT_EQ(blit_clipped(10, 10, nullptr, 7), 1);
    // A window with no width, then one with no height, clips the whole sprite away.
    GaScreenSetGraphicsWindow(0, 0, 0, 480);
    EXPECT_EQ(blit_clipped(0, 0, sheet.sprite(0), 7), 1);
    GaScreenSetGraphicsWindow(0, 0, 640, 0);
    EXPECT_EQ(blit_clipped(0, 0, sheet.sprite(0), 7), 1);
    // Every case together has left the zeroed buffer all zero.
    EXPECT_EQ(std::count(work.begin(), work.end(), 0), static_cast<long>(work.size()));
    ga_screen().draw_flags = 0;
}

} // namespace
