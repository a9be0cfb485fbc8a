// The interface drawing helpers: captions centred in their buttons and
// pressed by the mouse, the frames' edges and colours, and the lookups by
// the lowest set bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/display/font_cache.h"
#include "game/display/interface_drawing.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "library/files.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "library/text.h"
#include "tests/shell/font_fixture.h"

namespace {

// The test screen is 80 by 40 pixels. TEAL, WHITE and BLACK are the palette entries that SetUp
// gives those colours.
constexpr int DRAW_W = 80;
constexpr int DRAW_H = 40;
constexpr uint8_t TEAL = 7;
constexpr uint8_t WHITE = 9;
constexpr uint8_t BLACK = 3;

struct InterfaceDrawingTest : TextScreenTest<DRAW_W, DRAW_H> {
    void SetUp() override
    {
        TextScreenTest::SetUp();
        shade_colours_reset();
        // Teal, white and black at entries of their own; every other entry
        // far from all three.
        uint8_t palette[768];
        // Every entry starts as (30, 0, 30), far from each of the three colours, so the
        // nearest-colour search can only land on the entries set below.
        for (int i = 0; i < 256; ++i) {
            palette[3 * i] = 30;
            palette[3 * i + 1] = 0;
            palette[3 * i + 2] = 30;
        }
        const uint8_t teal[3] = {3, 47, 59};
        const uint8_t white[3] = {63, 63, 63};
        const uint8_t black[3] = {0, 0, 0};
        std::memcpy(palette + 3 * TEAL, teal, 3);
        std::memcpy(palette + 3 * WHITE, white, 3);
        std::memcpy(palette + 3 * BLACK, black, 3);
        // The chosen entries are kept in shade_colours(), where the drawing helpers below take
        // their colours from.
        pick_shade_colours(palette);
    }

    // The top-left pixel of the drawn text and its colour; -1s when none.
    struct Spot {
        int x, y, colour;
        bool operator==(const Spot&) const = default;
    };
    // Scans rows from top to bottom and each row from left to right. The spot is therefore the
    // topmost drawn pixel and, on that row, the leftmost. It relies on clear() leaving every pixel
    // at 0.
    Spot first_drawn() const
    {
        for (int y = 0; y < DRAW_H; ++y)
            for (int x = 0; x < DRAW_W; ++x)
                if (at(x, y))
                    return {x, y, at(x, y)};
        return {-1, -1, -1};
    }
};

TEST_F(InterfaceDrawingTest, ShadeColoursAreTheNearestAndTheBevelTriplesFixed)
{
    const ShadeColours& c = shade_colours();
    EXPECT_EQ(c.teal, TEAL);
    EXPECT_EQ(c.white, WHITE);
    EXPECT_EQ(c.black, BLACK);
    // The bevel entries and the raised and sunken triples come out at these fixed values even
    // though this palette holds nothing special at them. The raised 245s and the sunken 248 and
    // 246 are the colours the bevel test looks for.
    EXPECT_EQ(c.bevel_dark, 0);
    EXPECT_EQ(c.bevel_light, 255);
    EXPECT_EQ(std::vector<uint8_t>(c.raised, c.raised + 3), (std::vector<uint8_t>{245, 245, 245}));
    EXPECT_EQ(std::vector<uint8_t>(c.sunken, c.sunken + 3), (std::vector<uint8_t>{248, 248, 246}));
}

TEST_F(InterfaceDrawingTest, CaptionsAreCentredAndPressedByTheMouse)
{
    write_font("qdata/font112v", 33);
    write_font("qdata/font113v", 34);
    const ButtonRect button{10, 10, 49, 29};
    // "AB" is 8 wide, lines 6 high: x = 10 + (39 - 8 + 1) / 2, y = (39 - 6 + 1) / 2.
    struct Case {
        const char* what;
        void (*draw)(const ButtonRect&, const char*);
        uint8_t held, release;
        int pointer_x, release_x;
        Spot spot;
    };
    // In these cases a button looks pressed, drawn one pixel right and down in the second font's
    // colour 34, in two situations. One is the left button held with the pointer inside, where the
    // right edge 49 counts as inside. The other is the last release falling inside, wherever the
    // pointer now is. Box text always looks pressed. The hover variant uses colour 34 while idle
    // but does not shift.
    const Case cases[] = {
        {"idle button", draw_button_text, 0, 0, 20, 0, {26, 17, 33}},
        {"held inside", draw_button_text, 1, 0, 20, 0, {27, 18, 34}},
        {"held on the right edge", draw_button_text, 1, 0, 49, 0, {27, 18, 34}},
        {"held outside", draw_button_text, 1, 0, 50, 0, {26, 17, 33}},
        {"released inside", draw_button_text, 0, 1, 60, 10, {27, 18, 34}},
        {"released outside", draw_button_text, 0, 1, 20, 9, {26, 17, 33}},
        {"box text", draw_box_text, 0, 0, 60, 0, {27, 18, 34}},
        {"hover, idle", draw_button_text_hover, 0, 0, 20, 0, {26, 17, 34}},
        {"hover, held", draw_button_text_hover, 1, 0, 20, 0, {27, 18, 34}},
    };
    for (const Case& c : cases) {
        clear();
        GaScreen& s = ga_screen();
        s.held_left = c.held;
        s.release_left = c.release;
        s.pointer_x = c.pointer_x;
        s.pointer_y = 15;
        s.last_release_x = c.release_x;
        s.last_release_y = 15;
        // Outline and right-aligned text are set beforehand. The caption still lands at the
        // centred spot, and the flags are cleared afterwards.
        s.draw_flags = GA_DRAW_OUTLINE | GA_DRAW_TEXT_RIGHT;
        c.draw(button, "AB");
        EXPECT_EQ(first_drawn(), c.spot) << c.what;
        EXPECT_EQ(s.draw_flags, 0) << c.what << ": only the translucency flag is kept";
    }
}

TEST_F(InterfaceDrawingTest, ACaptionWiderThanItsButtonStartsLeftOfIt)
{
    write_font("qdata/font112v", 33);
    // 8 pixels of text: (14 - 10 - 8 + 1) / 2 rounds down to -2.
    draw_button_text(ButtonRect{10, 10, 14, 16}, "AB");
    // Vertically, (16 - 10 - 6 + 1) / 2 is 0, so the caption's top stays on the button's top edge
    // at y 10.
    EXPECT_EQ(first_drawn(), (Spot{8, 10, 33}));
}

TEST_F(InterfaceDrawingTest, BoxesHaveTheirEdgesInsetByOnePixelEach)
{
    struct Case {
        const char* what;
        void (*draw)();
        uint8_t edge;          // the outer outline
        int insets;            // inner outlines
        uint8_t inset_colour;
    };
    const Case cases[] = {
        {"framed", [] { draw_framed_box(4, 4, 30, 20, false); }, BLACK, 3, TEAL},
        {"framed, highlighted", [] { draw_framed_box(4, 4, 30, 20, true); }, BLACK, 3, FRAME_HIGHLIGHT_COLOUR},
        {"raised", [] { draw_raised_frame(4, 4, 30, 20); }, FLAT_FRAME_COLOUR, 3, TEAL},
        {"thin", [] { draw_thin_frame(4, 4, 30, 20); }, TEAL, 1, TEAL},
        {"flat", [] { draw_flat_frame(4, 4, 30, 20); }, FLAT_FRAME_COLOUR, 0, 0},
    };
    // Each box starts at (4, 4) and is 30 by 20, so its outline runs from x 4 to x 33 and the
    // middle row is y 14. The insets lie at offsets 1 to 3 inside the outline and are checked on
    // both the left column and the top row.
    for (const Case& c : cases) {
        clear();
        ga_screen().draw_flags = GA_DRAW_OUTLINE;
        c.draw();
        EXPECT_EQ(ga_screen().draw_flags, 0) << c.what;
        // Along the middle row from the left: outline, insets, white inside.
        const int y = 14;
        EXPECT_EQ(at(3, y), 0) << c.what;
        EXPECT_EQ(at(4, y), c.edge) << c.what;
        EXPECT_EQ(at(33, y), c.edge) << c.what;
        EXPECT_EQ(at(34, y), 0) << c.what;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(at(4 + i, y), i <= c.insets ? c.inset_colour : 0) << c.what << " inset " << i;
            EXPECT_EQ(at(14, 4 + i), i <= c.insets ? c.inset_colour : 0) << c.what << " inset " << i;
        }
        EXPECT_EQ(at(10, 10), 0) << c.what << ": the first box takes the flags it was given, an outline";
    }
    // With plain flags the box is filled white inside its edges.
    clear();
    // With no outline flag the framed box is filled: the inside turns white while the outline
    // corner stays black.
    ga_screen().draw_flags = 0;
    draw_framed_box(4, 4, 30, 20, false);
    EXPECT_EQ(at(10, 10), WHITE);
    EXPECT_EQ(at(8, 14), WHITE);
    EXPECT_EQ(at(4, 4), BLACK);
}

TEST_F(InterfaceDrawingTest, BevelsAreSunkenAtTheTopWhenPressed)
{
    const int x = 10;
    const int y = 5;
    const int w = 20;
    const int h = 12;
    struct Pixel {
        int dx, dy;
        int colour_released, colour_pressed;
    };
    // The ends of the twelve lines, the corners they leave out, and outside.
    const Pixel pixels[] = {
        {1, 1, 245, 248},         {w - 1, 1, 245, 248},     {3, 3, 245, 246},         {w - 3, 3, 245, 246},
        {1, 2, 245, 248},         {1, h - 1, 245, 248},     {3, 4, 245, 246},         {3, h - 3, 245, 246},
        {2, h - 1, 248, 245},     {w - 1, h - 1, 248, 245}, {4, h - 3, 246, 245},     {w - 3, h - 3, 246, 245},
        {w - 1, 2, 248, 245},     {w - 1, h - 2, 248, 245}, {w - 3, 4, 246, 245},     {w - 3, h - 4, 246, 245},
        {0, 0, 0, 0},             {w, h, 0, 0},             {4, 4, 0, 0},             {w - 4, h - 4, 0, 0},
    };
    // The bevel is two rings of lines, at offsets 1 and 3 from the box. Released, the top and left
    // lines are 245, and the bottom and right lines are 248 on the outer ring and 246 on the inner
    // one. Pressed, the sides swap: top and left take 248 and 246, and bottom and right take 245.
    // Offset 0, offset 4 and the point at (w, h) stay 0.
    for (bool pressed : {false, true}) {
        clear();
        draw_bevel_frame(x, y, w, h, pressed);
        for (const Pixel& p : pixels)
            EXPECT_EQ(at(x + p.dx, y + p.dy), pressed ? p.colour_pressed : p.colour_released)
                << "(" << p.dx << ", " << p.dy << ")" << (pressed ? " pressed" : "");
    }
}

TEST_F(InterfaceDrawingTest, LookupsGoByTheLowestSetBit)
{
    struct Case {
        uint32_t flags;
        int index, sprite;
    };
    // Only the lowest set bit matters, so 12 acts as 4 and 0xFFFFFFFF acts as 1. Bits 17 and 31,
    // like 0, give index 0 and sprite 0, and bit 16 repeats bit 15. Bits 3 and 12 also give index
    // 0 but do have sprites, so an index of 0 does not by itself mean that no bit matched.
    const Case cases[] = {
        {0, 0, 0},          {1, 10, 160},       {2, 11, 0},         {4, 1, 0},         {8, 0, 147},
        {12, 1, 0},         {16, 3, 101},       {32, 4, 109},       {64, 5, 116},      {128, 2, 89},
        {256, 6, 94},       {512, 7, 97},       {1024, 8, 128},     {2048, 9, 126},    {4096, 0, 140},
        {8192, 12, 149},    {16384, 13, 173},   {32768, 14, 123},   {65536, 14, 123},  {131072, 0, 0},
        {0x80000000u, 0, 0}, {0xFFFFFFFFu, 10, 160},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowest_bit_index(c.flags), c.index) << c.flags;
        EXPECT_EQ(lowest_bit_sprite(c.flags), c.sprite) << c.flags;
    }
}

} // namespace
