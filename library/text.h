// Text drawing. Only the calls that the screen module and the palette test
// grid make are here so far; the drawer itself is not built yet.
#pragma once
#include <cstdint>

// Sets the text origin, wrap width and clip rectangle.
int GaTextSetWindow(int32_t x, int32_t y, int32_t width, int32_t height);
// Draws a string relative to the text origin.
int GaTextDraw(int32_t x, int32_t y, const char* text);
