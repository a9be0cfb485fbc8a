// The line height the front-end and set-up screens space their text by.
#pragma once
#include <cstdint>

// The height of the current font's glyph "A"; 0 when no font is selected or
// the font has no such glyph.
int32_t font_line_height();
