// Text typed a character a frame, the closing credits scrolling up the
// screen, and the fitting of text to a width.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/display/font_cache.h"
#include "game/frontend/briefing_text.h"
#include "game/frontend/credits.h"
#include "game/ui/typing.h"
#include "library/screen.h"
#include "library/text.h"
#include "tests/shell/front_end_fixture.h"

namespace {

using BriefingTextTest = FrontEndTest;

TEST_F(BriefingTextTest, ALineIsTypedOneCharacterAFrameThenTheNextBegins)
{
    prepare_level_briefing(1);
    const TypingState& t = typing_state();
    ASSERT_STREQ(t.lines[0], "FIRST LINE");
    ASSERT_STREQ(t.lines[1], "SECOND");
    EXPECT_EQ(t.lines[2], nullptr);

    // "FIRST LINE" takes its ten characters and one frame to finish.
    for (int frame = 1; frame <= 10; ++frame) {
        type_briefing_text();
        EXPECT_EQ(t.index, frame);
        EXPECT_EQ(t.lines_done, 0);
        EXPECT_EQ(t.delay, TYPING_CHARACTER_DELAY);
    }
    type_briefing_text();
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.lines_done, 1);
    EXPECT_EQ(t.delay, TYPING_LINE_DELAY);
    for (int frame = 0; frame < 7; ++frame)
        type_briefing_text();
    EXPECT_EQ(t.lines_done, 2);
    // With every line typed nothing moves on.
    type_briefing_text();
    EXPECT_EQ(t.lines_done, 2);
    EXPECT_EQ(t.index, 0);
}

TEST_F(BriefingTextTest, EachLevelHasItsOwnEntry)
{
    prepare_level_briefing(2);
    EXPECT_STREQ(typing_state().lines[0], "LEVEL TWO");
    EXPECT_EQ(typing_state().lines[1], nullptr);
    // A level past the last entry has no text; typing it draws nothing.
    prepare_level_briefing(9);
    EXPECT_EQ(typing_state().lines[0], nullptr);
    type_briefing_text();
    EXPECT_EQ(typing_state().lines_done, 0);
}

TEST_F(BriefingTextTest, TextIsBrokenAtTheLastBlankBeforeItOverflows)
{
    select_font(BRIEFING_FONT);
    ASSERT_EQ(GaTextStringWidth("AB"), 8) << "the test font: letters 4 pixels wide";
    ASSERT_EQ(GaTextStringWidth("A B"), 11) << "and the blank 3";
    const struct {
        const char* text;
        int32_t width;
        const char* fitted;
    } cases[] = {
        {"AAAA BBBB CCCC", 60, "AAAA BBBB CCCC"},
        {"AAAA BBBB CCCC", 40, "AAAA BBBB\nCCCC"},
        {"AAAA BBBB CCCC", 20, "AAAA\nBBBB\nCCCC"},
        // A word wider than the width keeps a line of its own.
        {"AAAA BBBB CCCC", 10, "AAAA\nBBBB\nCCCC"},
        {"AAAAAAAA", 10, "AAAAAAAA"},
        // Lines already broken are measured from their own start.
        {"AAAA\nBBBB CCCC", 40, "AAAA\nBBBB CCCC"},
        {"", 10, ""},
    };
    for (const auto& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        fit_text_to_width(text, c.width);
        EXPECT_STREQ(text, c.fitted) << c.text << " in " << c.width;
    }
    char text[] = "A\nB\nC";
    newlines_to_blanks(text);
    EXPECT_STREQ(text, "A B C");
}

struct CreditsTest : FrontEndTest {
    void SetUp() override
    {
        FrontEndTest::SetUp();
        GaScreen& s = ga_screen();
        GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    }
    // A text window `height` pixels high under the top of the screen.
    static void window(int32_t height)
    {
        GaTextSetWindow(0, 114, 640, height);
        GaTextSetOrigin(0, 114, 640);
    }
    static int drawn_rows()
    {
        int rows = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixel(x, y) == front_end_files::font_colour(42)) {
                    ++rows;
                    break;
                }
        return rows;
    }
};

TEST_F(CreditsTest, TheCreditsScrollThreePixelsAFrameUntilTheEndLineComesUp)
{
    // Two lines of the test font (6 pixels) fit: the end line, the sixth,
    // comes up in the eighth frame.
    window(12);
    CreditsScroll scroll{};
    for (int frame = 1; frame <= 7; ++frame) {
        EXPECT_FALSE(scroll_credits(scroll)) << frame;
        EXPECT_EQ(scroll.offset, frame % 2 == 1 ? 3 : 0) << frame;
        EXPECT_EQ(scroll.first_line, frame / 2) << frame;
    }
    EXPECT_TRUE(scroll_credits(scroll));
}

TEST_F(CreditsTest, BlankLinesAreLeftBlankAndMarkedOnesLoseTheirMark)
{
    window(366);
    GaScreenClear(0);
    CreditsScroll scroll{};
    // The whole section is on the screen: its end line finishes at once.
    EXPECT_TRUE(scroll_credits(scroll));
    // "TOP", ":HEADING" and "LAST" are drawn; "!" and "," are blank.
    EXPECT_EQ(drawn_rows(), 3 * TEST_FONT_LINE);
    for (int x = 0; x < 640; ++x)
        EXPECT_NE(pixel(x, 114 + 6), front_end_files::font_colour(42)) << "the \"!\" line is blank at " << x;
}

TEST_F(CreditsTest, AReleasedButtonOrTheSectionsEndFinishesThem)
{
    window(12);
    CreditsScroll scroll{};
    GaScreen& s = ga_screen();
    s.release_right = 1;
    s.press_left = 1;
    EXPECT_TRUE(scroll_credits(scroll));
    EXPECT_EQ(s.release_right, 0);
    EXPECT_EQ(s.press_left, 0);

    // Past the last string of the section there is nothing more to show.
    scroll = CreditsScroll{0, 6};
    EXPECT_TRUE(scroll_credits(scroll));
}

} // namespace
