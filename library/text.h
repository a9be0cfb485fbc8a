// Text drawing in sprite fonts. A font is a sprite table whose sprite c - 31
// is the glyph of character c: sprite 1, the space, gives the space width
// and the line height. The module keeps its own text window (an origin with
// a wrap width, and a clip rectangle) apart from the graphics window; while
// it draws, the clip rectangle is the graphics window.
//
// Strings are bytes with control codes: 1 to 5, 11 and 12 toggle draw flags
// 0x4, 0x8, 0x10, 0x1, 0x2, 0x400 and 0x40 as the line is drawn; 6, 7 and 8
// toggle the alignment flags 0x20 (left), 0x80 (right) and 0x100 (centre)
// as the string is scanned; 9 is a tab (four space widths); 10 a new line;
// 14 makes the next byte the text colour. Flag 0x200 (justify) has no code.
// The toggles stay after the call. Lines break at spaces and tabs only while
// an alignment flag is set.
#pragma once
#include <cstdint>

struct GaSprite;

constexpr int GA_TEXT_TAB_FACTOR = 4;

struct GaTextState {
    int32_t origin_x; // buffer coordinates of the text area's corner
    int32_t origin_y;
    int32_t wrap_width; // from the origin
    int32_t unused;
    uint8_t* origin_address; // kept, not read
    int32_t clip_x;
    int32_t clip_y;
    int32_t clip_width;
    int32_t clip_height;
    uint8_t* clip_address; // the clip rectangle's corner in the work buffer
    const GaSprite* font;  // sprite 0 of a font sheet; null: no font
};

GaTextState& ga_text_state();
void GaTextStateReset();

int GaTextSetOrigin(int32_t x, int32_t y, int32_t wrap_width);
// Corners ordered (negative sizes flipped) and clamped to the buffer.
int GaTextSetClip(int32_t x, int32_t y, int32_t width, int32_t height);
int GaTextSetWindow(int32_t x, int32_t y, int32_t width, int32_t height);
// Width of the widest line; 0 without a font.
int32_t GaTextStringWidth(const char* text);
// Width up to the first space, tab, new line or end; 0 without a font.
int32_t GaTextWordWidth(const char* text);
// (new lines + 1) x line height; 0 without a font. A null string raises the
// library assertion and, when the user continues, gives 0.
int32_t GaTextStringHeight(const char* text);
// Draws the string with its first line at (origin x + x, origin y + y),
// clipped to the clip rectangle; 1.
int GaTextDraw(int32_t x, int32_t y, const char* text);
// Draws the bytes [first, end) as one line at (x, y) relative to the
// graphics window, spaces `space_width` wide.
int GaTextDrawLine(const char* first, const char* end, int32_t x, int32_t y, int32_t space_width);
