/*
 * Draws the front-end's button captions and edged boxes through the library's text, box and line
 * calls, with colours from one shared ShadeColours record. pick_shade_colours fills that record
 * from a palette; until it runs, every shade stays at its zero start. Captions go through
 * select_font, so the caption fonts load into the font cache on first use. Each box draws a white
 * fill with the caller's draw flags, then switches to outline mode for its edges and ends with the
 * flags at 0. A caption keeps only the translucency flag.
 */
#include "game/display/interface_drawing.h"

#include "game/display/font_cache.h"
#include "library/boxes.h"
#include "library/lines.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/text.h"

ShadeColours& shade_colours()
{
    static ShadeColours colours;
    return colours;
}

void shade_colours_reset() { shade_colours() = ShadeColours{}; }

namespace {

bool inside(const ButtonRect& r, int32_t x, int32_t y)
{
    // Edges count as inside because a ButtonRect includes its corners: left 10 and right 20 take x
    // from 10 to 20.
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The caption centred in the rectangle, halves rounded down (a caption wider
// than its rectangle starts left of it), one pixel down and right when
// pressed. Only the translucency flag stays.
void draw_caption(const ButtonRect& r, const char* text, int font, bool pressed)
{
    if (!text)
        return;
    GaScreen& s = ga_screen();
    // Flags left by earlier drawing, such as a box's outline mode, are dropped so they cannot
    // change the glyphs.
    s.draw_flags &= GA_DRAW_TRANSLUCENT;
    select_font(font);
    // The window spans the whole screen, so a window set by earlier text cannot clip the caption.
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    // The origin sits at the rectangle's left edge, so the x below is relative to it while y stays
    // absolute.
    GaTextSetOrigin(r.left, 0, r.right - r.left + 1);
    const int32_t shift = pressed ? 1 : 0;
    // Left 10, right 109 (100 pixels) and text 40 wide give (109 - 10 - 40 + 1) >> 1 = 30, so the
    // text covers 40 to 79 past the origin, with 30 pixels free on each side.
    const int32_t x = (r.right - r.left - GaTextStringWidth(text) + 1) >> 1;
    // Top 20, bottom 39 and a height of 10 give (20 + 39 - 10 + 1) >> 1 = 25, so rows 25 to 34
    // leave 5 rows above and 5 below.
    const int32_t y = (r.top + r.bottom - GaTextStringHeight("") + 1) >> 1;
    GaTextDraw(x + shift, y + shift, text);
}

void outline(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour)
{
    // Setting the flags outright also drops translucency for every edge drawn after this call.
    ga_screen().draw_flags = GA_DRAW_OUTLINE;
    GaDrawBox(x, y, w, h, colour);
}

// Outlines inset by 1 to `depth` pixels.
void inner_outlines(int32_t x, int32_t y, int32_t w, int32_t h, int depth, uint8_t colour)
{
    // Each step insets one more pixel on every side; with w 50 and depth 3 the widths are 48, 46
    // and 44.
    for (int i = 1; i <= depth; ++i)
        outline(x + i, y + i, w - 2 * i, h - 2 * i, colour);
}

// The entry of the flags' lowest set bit in a table of bits 0 to 16; 0 for
// a higher bit or none.
int by_lowest_bit(uint32_t flags, const uint8_t (&table)[17])
{
    // Zero is checked first because __builtin_ctz is undefined for 0.
    if (flags == 0)
        return 0;
    const int bit = __builtin_ctz(flags);
    // Bits 17 to 31 fall outside the table and give 0.
    return bit < 17 ? table[bit] : 0;
}

// A white box with the current flags, then its outline.
void white_box(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t edge)
{
    // The fill uses whatever flags the caller left set; outline then replaces them.
    GaDrawBox(x, y, w, h, shade_colours().white);
    outline(x, y, w, h, edge);
}

} // namespace

void pick_shade_colours(const uint8_t* palette)
{
    ShadeColours& c = shade_colours();
    // Only these three are searched in the given palette; the bevel, raised and sunken entries
    // below are fixed indexes.
    c.teal = static_cast<uint8_t>(GaPaletteFindColour(palette, 3, 47, 59));
    c.white = static_cast<uint8_t>(GaPaletteFindColour(palette, 63, 63, 63));
    c.black = static_cast<uint8_t>(GaPaletteFindColour(palette, 0, 0, 0));
    c.bevel_dark = 0;
    c.bevel_light = 255;
    c.raised[0] = c.raised[1] = c.raised[2] = 245;
    c.sunken[0] = c.sunken[1] = 248;
    c.sunken[2] = 246;
}

bool button_pressed(const ButtonRect& rect)
{
    const GaScreen& s = ga_screen();
    // The release test lets a click that ended inside count as pressed even after the pointer has
    // moved off.
    return (s.held_left && inside(rect, s.pointer_x, s.pointer_y)) ||
           (s.release_left && inside(rect, s.last_release_x, s.last_release_y));
}

void draw_button_text(const ButtonRect& rect, const char* text)
{
    const bool pressed = button_pressed(rect);
    // Being pressed changes both the font and the one-pixel shift.
    draw_caption(rect, text, pressed ? CAPTION_FONT_PRESSED : CAPTION_FONT, pressed);
}

void draw_box_text(const ButtonRect& rect, const char* text) { draw_caption(rect, text, CAPTION_FONT_PRESSED, true); }

void draw_button_text_hover(const ButtonRect& rect, const char* text)
{
    // The font is always 34 here; only the shift follows the press.
    draw_caption(rect, text, CAPTION_FONT_PRESSED, button_pressed(rect));
}

void draw_framed_box(int32_t x, int32_t y, int32_t w, int32_t h, bool highlighted)
{
    // Black outer edge, then three inset outlines in teal, or in 202 when highlighted.
    white_box(x, y, w, h, shade_colours().black);
    inner_outlines(x, y, w, h, 3, highlighted ? FRAME_HIGHLIGHT_COLOUR : shade_colours().teal);
    ga_screen().draw_flags = 0;
}

void draw_raised_frame(int32_t x, int32_t y, int32_t w, int32_t h)
{
    white_box(x, y, w, h, FLAT_FRAME_COLOUR);
    inner_outlines(x, y, w, h, 3, shade_colours().teal);
    ga_screen().draw_flags = 0;
}

void draw_thin_frame(int32_t x, int32_t y, int32_t w, int32_t h)
{
    white_box(x, y, w, h, shade_colours().teal);
    // One inset outline in the edge's own colour gives a two-pixel teal border.
    inner_outlines(x, y, w, h, 1, shade_colours().teal);
    ga_screen().draw_flags = 0;
}

void draw_flat_frame(int32_t x, int32_t y, int32_t w, int32_t h)
{
    white_box(x, y, w, h, FLAT_FRAME_COLOUR);
    ga_screen().draw_flags = 0;
}

void draw_bevel_frame(int32_t x, int32_t y, int32_t w, int32_t h, bool pressed)
{
    // The top and left edges in one triple, the bottom and right in the
    // other: sunken at the top when pressed.
    const ShadeColours& c = shade_colours();
    // r colours the top and left edges and s the bottom and right ones; pressing swaps them.
    const uint8_t* r = pressed ? c.sunken : c.raised;
    const uint8_t* s = pressed ? c.raised : c.sunken;
    for (int32_t d = 1; d <= 3; ++d)
        GaDrawLine(x + d, y + d, x + w - d, y + d, r[d - 1]);
    // With x 0, y 0, w 10, h 10 and d 1, the lines are top (1,1)-(9,1), left (1,2)-(1,9), bottom
    // (2,9)-(9,9) and right (9,2)-(9,8). Each start and end is offset by one so that no two lines
    // share a corner pixel.
    for (int32_t d = 1; d <= 3; ++d)
        GaDrawLine(x + d, y + d + 1, x + d, y + h - d, r[d - 1]);
    for (int32_t d = 1; d <= 3; ++d)
        GaDrawLine(x + d + 1, y + h - d, x + w - d, y + h - d, s[d - 1]);
    for (int32_t d = 1; d <= 3; ++d)
        GaDrawLine(x + w - d, y + d + 1, x + w - d, y + h - d - 1, s[d - 1]);
    ga_screen().draw_flags = 0;
}

int lowest_bit_index(uint32_t flags)
{
    // By bit number 0 to 16.
    static const uint8_t INDEX[17] = {10, 11, 1, 0, 3, 4, 5, 2, 6, 7, 8, 9, 0, 12, 13, 14, 14};
    // Flags 0x30 has bit 4 as its lowest, so it gives INDEX[4], which is 3; flags 0 gives 0.
    return by_lowest_bit(flags, INDEX);
}

int lowest_bit_sprite(uint32_t flags)
{
    static const uint8_t SPRITE[17] = {160, 0, 0, 147, 101, 109, 116, 89, 94, 97, 128, 126, 140, 149, 173, 123, 123};
    return by_lowest_bit(flags, SPRITE);
}
