// Text drawing: measures, wrapping and alignment, tabs, control codes, the
// clip rectangle, and the assertion on a null string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/screen.h"
#include "library/text.h"
#include "platform/console.h"
#include "test_sheet.h"

namespace {

constexpr int TEXT_W = 200;
constexpr int TEXT_H = 100;
constexpr int SPACE = 4;
constexpr int LINE = 8;

// Every glyph is a box in the colour of its character code with its last
// column in that colour + 128, so the buffer shows which character went
// where, one by one. Widths differ by character.
int glyph_width(int c)
{
    switch (c) {
    case ' ':
        return SPACE;
    case 'A':
        return 6;
    case 'B':
        return 5;
    case 'i':
        return 2;
    default:
        return 3 + c % 3;
    }
}

std::vector<datakit::SheetSprite> font_sprites(int last)
{
    std::vector<datakit::SheetSprite> sprites{datakit::SheetSprite{}};
    for (int c = 32; c <= last; ++c) {
        datakit::IndexedImage glyph(glyph_width(c), LINE, c == ' ' ? 254 : static_cast<uint8_t>(c));
        if (c != ' ')
            for (int y = 0; y < LINE; ++y)
                glyph.at(glyph.width - 1, y) = static_cast<uint8_t>(c | 0x80);
        sprites.push_back(datakit::plain_run_sprite(glyph, 254));
    }
    return sprites;
}

struct TextTest : ::testing::Test {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(TEXT_W * TEXT_H, 0);
    std::unique_ptr<TestSheet> font;

    void SetUp() override
    {
        GaScreenStateReset();
        GaTextStateReset();
        GaSpriteSheetStateReset();
        GaScreen& s = ga_screen();
        s.work_buffer = buffer.data();
        s.buffer_width = TEXT_W;
        s.buffer_height = TEXT_H;
        GaScreenSetGraphicsWindow(0, 0, TEXT_W, TEXT_H);
        font = std::make_unique<TestSheet>(font_sprites(126));
        ga_text_state().font = font->first();
        GaTextSetWindow(0, 0, TEXT_W, TEXT_H);
    }

    void TearDown() override
    {
        font.reset();
        GaSpriteSheetStateReset();
        GaTextStateReset();
        GaScreenStateReset();
        platform::set_console(nullptr);
    }

    uint8_t at(int x, int y) const { return buffer[static_cast<size_t>(y) * TEXT_W + x]; }
    void clear() { std::fill(buffer.begin(), buffer.end(), 0); }

    // The first and one past the last drawn column of the row, or {-1, -1}.
    std::pair<int, int> extent(int y) const
    {
        int first = -1;
        int end = -1;
        for (int x = 0; x < TEXT_W; ++x)
            if (at(x, y)) {
                if (first < 0)
                    first = x;
                end = x + 1;
            }
        return {first, end};
    }

    // The characters of row y left to right; a blank stretch is one space.
    std::string row_text(int y) const
    {
        std::string out;
        uint8_t last = 0;
        for (int x = 0; x < TEXT_W; ++x) {
            const uint8_t c = at(x, y);
            if (c && c < 0x80 && c != last)
                out.push_back(static_cast<char>(c));
            if (!c && last && !out.empty())
                out.push_back(' ');
            last = c;
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        return out;
    }
};

TEST_F(TextTest, Measures)
{
    EXPECT_EQ(GaTextStringWidth("AB"), 11);
    EXPECT_EQ(GaTextStringWidth("AB\nAAA\nB"), 18);
    EXPECT_EQ(GaTextStringWidth("A\tB"), 6 + 4 * SPACE + 5);
    EXPECT_EQ(GaTextStringWidth("A\x0e!B"), 11) << "the colour byte has no width";
    EXPECT_EQ(GaTextStringWidth("A\x01\x04\x0b" "B"), 11) << "codes have no width";
    EXPECT_EQ(GaTextStringWidth("A\x0e"), 6);
    EXPECT_EQ(GaTextWordWidth("AB A"), 11);
    EXPECT_EQ(GaTextWordWidth("AB\tA"), 11);
    EXPECT_EQ(GaTextWordWidth("AB\nA"), 11);
    EXPECT_EQ(GaTextWordWidth(" A"), 0);
    EXPECT_EQ(GaTextStringHeight("AB"), LINE);
    EXPECT_EQ(GaTextStringHeight("A\nB\n"), 3 * LINE) << "a new line at the end adds a line";
    EXPECT_EQ(GaTextStringHeight(""), LINE);

    ga_text_state().font = nullptr;
    EXPECT_EQ(GaTextStringWidth("AB"), 0);
    EXPECT_EQ(GaTextWordWidth("AB"), 0);
    EXPECT_EQ(GaTextStringHeight("AB"), 0);
    EXPECT_EQ(GaTextDraw(0, 0, "AB"), 1);
    for (uint8_t p : buffer)
        ASSERT_EQ(p, 0);
}

TEST_F(TextTest, NullStringHeightRaisesTheAssertion)
{
    platform::set_console(platform::make_scripted_console("c"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GaTextStringHeight(nullptr), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("GaTextStringHeight was passed a NULL pointer\n\nIn   : gtext\nline : 198"), std::string::npos)
        << out;
}

// Characters past the end of the font's sheet have no glyph: no width,
// nothing drawn, nothing read beyond the records.
TEST_F(TextTest, CharactersBeyondTheFontAreAbsent)
{
    TestSheet small(font_sprites('B'));
    ga_text_state().font = small.first();
    EXPECT_EQ(GaTextStringWidth("AB\x7f\xff" "C"), 11);
    GaTextDraw(0, 0, "A\xff" "B");
    EXPECT_EQ(row_text(0), "AB");
}

TEST_F(TextTest, WithoutAlignmentALongLineStaysOneLine)
{
    GaTextSetWindow(10, 5, 30, 20);
    GaTextDraw(0, 0, "AAA BBB AAA");
    EXPECT_EQ(extent(5).first, 10);
    EXPECT_EQ(extent(5).second, 40) << "clipped at the clip rectangle";
    EXPECT_EQ(extent(5 + LINE).first, -1);
    // The graphics window is back.
    EXPECT_EQ(ga_screen().window_width, TEXT_W);
    EXPECT_EQ(ga_screen().window_origin, buffer.data());
}

TEST_F(TextTest, LeftAlignmentBreaksAtTheLastSpaceBeforeTheWrap)
{
    ga_screen().draw_flags = GA_DRAW_TEXT_LEFT;
    GaTextSetWindow(0, 0, 50, TEXT_H);
    // "AAA BBB" is 18 + 4 + 15 = 37; another " AAA" would reach 59.
    GaTextDraw(0, 0, "AAA BBB AAA B");
    EXPECT_EQ(row_text(0), "AAA BBB");
    EXPECT_EQ(row_text(LINE), "AAA B");
    EXPECT_EQ(extent(LINE).first, 0);
    EXPECT_EQ(extent(2 * LINE).first, -1);
}

TEST_F(TextTest, RightAlignedLinesEndAtTheWrapWidth)
{
    ga_screen().draw_flags = GA_DRAW_TEXT_RIGHT;
    GaTextSetWindow(20, 0, 60, TEXT_H);
    GaTextDraw(10, 0, "AAA BBB AAA\nB");
    EXPECT_EQ(extent(0).second, 80);
    EXPECT_EQ(extent(LINE).second, 80);
    EXPECT_EQ(extent(2 * LINE).second, 80);
    EXPECT_EQ(row_text(0), "AAA BBB");
    EXPECT_EQ(row_text(LINE), "AAA");
    EXPECT_EQ(extent(2 * LINE).first, 75);
}

TEST_F(TextTest, CentredLinesShareTheRest)
{
    ga_screen().draw_flags = GA_DRAW_TEXT_CENTRE;
    GaTextSetWindow(0, 0, 41, TEXT_H);
    GaTextDraw(0, 0, "AAA BBB AAA");
    // "AAA BBB" is 37 wide: 4 left over, 2 on the left.
    EXPECT_EQ(extent(0).first, 2);
    EXPECT_EQ(extent(0).second, 39);
    // "AAA" is 18: 23 left over, 11 on the left (truncated).
    EXPECT_EQ(extent(LINE).first, 11);
}

// A justified line widens its spaces by the rest divided by their number,
// so it ends at the wrap width less the remainder; a paragraph's last line
// is not justified.
TEST_F(TextTest, JustifiedLinesEndAtTheWrapWidth)
{
    // "AAA AAA AAA" is 62 wide; the next word would pass every wrap below.
    struct Case {
        int wrap;
        int end; // of the first line: 62 + 2 x ((wrap - 62) / 2)
    } cases[] = {{70, 70}, {71, 70}, {73, 72}};
    for (const Case& c : cases) {
        clear();
        ga_screen().draw_flags = GA_DRAW_TEXT_JUSTIFY;
        GaTextSetWindow(0, 0, c.wrap, TEXT_H);
        GaTextDraw(0, 0, "AAA AAA AAA AAA AAA");
        EXPECT_EQ(extent(0).first, 0) << c.wrap;
        EXPECT_EQ(extent(0).second, c.end) << c.wrap;
        EXPECT_EQ(row_text(0), "AAA AAA AAA") << c.wrap;
        EXPECT_EQ(extent(LINE).first, 0) << c.wrap;
        EXPECT_EQ(extent(LINE).second, 40) << "the last line keeps plain spaces";
    }
    // A tab counts as four spaces in the division: "AAA\tAAA AAA" is 74
    // wide with 5 units of space; 6 over 5 widens each unit by 1.
    clear();
    GaTextSetWindow(0, 0, 80, TEXT_H);
    GaTextDraw(0, 0, "AAA\tAAA AAA AAA");
    EXPECT_EQ(row_text(0), "AAA AAA AAA");
    EXPECT_EQ(extent(0).second, 79);
    EXPECT_EQ(at(18 + 4 * 5, 0), 'A') << "the tab is four widened spaces";
}

TEST_F(TextTest, TabsAdvanceFourSpacesAndBreakLikeSpaces)
{
    GaTextDraw(0, 0, "A\tB");
    EXPECT_EQ(at(6 + 4 * SPACE - 1, 0), 0);
    EXPECT_EQ(at(6 + 4 * SPACE, 0), 'B');
    clear();
    ga_screen().draw_flags = GA_DRAW_TEXT_LEFT;
    GaTextSetWindow(0, 0, 30, TEXT_H);
    GaTextDraw(0, 0, "AA\tBB");
    EXPECT_EQ(row_text(0), "AA");
    EXPECT_EQ(row_text(LINE), "BB");
    EXPECT_EQ(extent(LINE).first, 0);
}

TEST_F(TextTest, NewLinesStartAtTheStartX)
{
    GaTextSetWindow(5, 2, 100, 50);
    GaTextDraw(3, 1, "AB\nBA");
    EXPECT_EQ(extent(3).first, 8);
    EXPECT_EQ(row_text(3), "AB");
    EXPECT_EQ(extent(3 + LINE).first, 8);
    EXPECT_EQ(row_text(3 + LINE), "BA");
}

TEST_F(TextTest, ColourCodeAndOneColour)
{
    // The colour byte is no character and has no width; it colours only in
    // one-colour text.
    GaTextDraw(0, 0, "A\x0e!B");
    EXPECT_EQ(row_text(0), "AB");
    EXPECT_EQ(ga_screen().text_colour, 33);
    EXPECT_EQ(at(6, 0), 'B');
    clear();
    GaTextDraw(0, 0, "A\x0c\x0e!B");
    EXPECT_EQ(at(0, 0), 'A');
    EXPECT_EQ(at(6, 0), 33);
    EXPECT_EQ(at(10, 7), 33);
    EXPECT_NE(ga_screen().draw_flags & GA_DRAW_TEXT_ONE_COLOUR, 0) << "toggles stay after the call";
}

TEST_F(TextTest, UnderlineBelowGlyphsAndSpaces)
{
    ga_screen().text_colour = 7;
    GaTextDraw(0, 0, "\x0b" "A B\x0b" "A");
    // Below "A", the space and "B": from 0 to 15 inclusive, one row below the line.
    EXPECT_EQ(extent(LINE), (std::pair<int, int>{0, 16}));
    EXPECT_EQ(at(15, LINE), 7);
    EXPECT_EQ(ga_screen().draw_flags & GA_DRAW_TEXT_UNDERLINE, 0) << "toggled twice";
}

// Every code toggles its flag, and only its own, for the rest of the call
// and after it; other codes below 32 do nothing and have no width.
TEST_F(TextTest, EachCodeTogglesItsFlag)
{
    struct Case {
        char code;
        uint16_t flag;
    } cases[] = {
        {1, GA_DRAW_TRANSLUCENT},      {2, GA_DRAW_TRANSLUCENT_REVERSE}, {3, GA_DRAW_OUTLINE},
        {4, GA_DRAW_MIRROR},           {5, GA_DRAW_UPSIDE_DOWN},         {6, GA_DRAW_TEXT_LEFT},
        {7, GA_DRAW_TEXT_RIGHT},       {8, GA_DRAW_TEXT_CENTRE},         {11, GA_DRAW_TEXT_UNDERLINE},
        {12, GA_DRAW_TEXT_ONE_COLOUR}, {13, 0},                          {15, 0},
        {31, 0},
    };
    for (const Case& c : cases) {
        ga_screen().draw_flags = GA_DRAW_TEXT_JUSTIFY;
        const char once[] = {'A', c.code, 'B', 0};
        GaTextDraw(0, 0, once);
        EXPECT_EQ(ga_screen().draw_flags, GA_DRAW_TEXT_JUSTIFY | c.flag) << int(c.code);
        const char twice[] = {c.code, 'A', c.code, 0};
        GaTextDraw(0, 0, twice);
        EXPECT_EQ(ga_screen().draw_flags, GA_DRAW_TEXT_JUSTIFY | c.flag) << int(c.code);
        EXPECT_EQ(GaTextStringWidth(once), 11) << int(c.code);
    }
}

TEST_F(TextTest, MirrorCodeStaysOnAfterTheCall)
{
    // An asymmetric glyph: "A" with its first column transparent.
    std::vector<datakit::SheetSprite> sprites = font_sprites(126);
    sprites['A' - 31] = datakit::plain_run_sprite(block_image(6, LINE, 'A'), 254);
    TestSheet f(sprites);
    ga_text_state().font = f.first();
    GaTextDraw(0, 0, "A\x04" "A");
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(5, 0), 'A');
    EXPECT_EQ(at(6, 0), 'A') << "mirrored: the gap is on the right";
    EXPECT_EQ(at(11, 0), 0);
    EXPECT_NE(ga_screen().draw_flags & GA_DRAW_MIRROR, 0);
    clear();
    GaTextDraw(0, 0, "A");
    EXPECT_EQ(at(5, 0), 0);
}

TEST_F(TextTest, AlignmentCodesToggleWhileScanning)
{
    GaTextSetWindow(0, 0, 40, TEXT_H);
    // Code 6 turns left alignment on in the middle of the string: the text
    // after it wraps.
    GaTextDraw(0, 0, "AA\x06 BBB AAA AAA");
    EXPECT_EQ(row_text(0), "AA BBB");
    EXPECT_EQ(row_text(LINE), "AAA AAA");
    EXPECT_NE(ga_screen().draw_flags & GA_DRAW_TEXT_LEFT, 0);
    clear();
    ga_screen().draw_flags = 0;
    // A pen already past the wrap width ends the line at the code.
    GaTextDraw(0, 0, "AAAAAAA\x07" "B");
    EXPECT_EQ(row_text(0), "AAAAAAA");
    EXPECT_EQ(row_text(LINE), "B");
    EXPECT_EQ(extent(LINE).second, 40) << "right-aligned after the code";
}

TEST_F(TextTest, ClipRectangleCutsTheText)
{
    GaTextSetOrigin(0, 0, TEXT_W);
    GaTextSetClip(10, 0, -6, 4); // corners 4 to 10
    GaTextDraw(0, 0, "AAA");
    EXPECT_EQ(extent(0), (std::pair<int, int>{4, 10}));
    EXPECT_EQ(extent(3), (std::pair<int, int>{4, 10}));
    EXPECT_EQ(extent(4).first, -1);
    // A clip rectangle reaching out of the buffer is cut at its edges.
    clear();
    GaTextSetClip(-20, 95, 400, 50);
    EXPECT_EQ(ga_text_state().clip_x, 0);
    EXPECT_EQ(ga_text_state().clip_height, 5);
    GaTextDraw(190, 95, "AAA");
    EXPECT_EQ(extent(99), (std::pair<int, int>{190, 200}));
}

} // namespace
