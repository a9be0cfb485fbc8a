// The debug font: a 3 x 6 pixel font built into the library, so that the
// library assertion can write on the screen without the game's fonts or
// palette, and its drawer.
#pragma once
#include <cstdint>

constexpr int GA_DEBUG_FONT_FIRST = 32;
constexpr int GA_DEBUG_FONT_LAST = 154;
constexpr int GA_DEBUG_FONT_ROWS = 6;
constexpr int GA_DEBUG_FONT_ADVANCE = 4; // a 3-pixel glyph and a 1-pixel gap

// One byte a row, top row first, for the characters 32 to 154. A row byte is
// 4 k: the lit columns are (k + 1) mod 8 read as three bits, left = 4,
// middle = 2, right = 1 (so k = 7 lights none, k = 6 all three).
extern const uint8_t (&GaDebugFont)[GA_DEBUG_FONT_LAST - GA_DEBUG_FONT_FIRST + 1][GA_DEBUG_FONT_ROWS];

// The lit columns of a row byte as three bits (left = 4, middle = 2, right = 1).
constexpr int ga_debug_font_columns(uint8_t row) { return ((row >> 2) + 1) & 7; }

// Where the debug drawer writes: an 8-bit buffer of width x height pixels
// (the width is also the distance from one row to the next) and the origin
// that positions are relative to (the graphics window's top-left).
struct GaDebugTarget {
    uint8_t* buffer;
    int32_t width;
    int32_t height;
    int32_t origin_x;
    int32_t origin_y;
};

// Draws the text with the debug font, its first glyph's top-left at
// (origin_x + x, origin_y + y): lit pixels take the colour, others are left.
// Nothing is clipped to a window: text that runs past the right edge goes on
// in the following rows, as the buffer lies. Pixels that would fall outside
// the buffer are not written. Characters without a glyph (below 32, above
// 154) leave their 4-pixel cell empty.
void GaDebugTextDrawTo(const GaDebugTarget& target, int32_t x, int32_t y, const char* text, uint8_t colour);

// The same into the work buffer of `GaScreen`, relative to its graphics
// window.
void GaDebugTextDraw(int32_t x, int32_t y, const char* text, uint8_t colour);
