// Flat-coloured triangles, clipped to the graphics window. Only triangles
// given clockwise on the screen are filled; edges step in 16.16 fixed point,
// the bottom row and the right end of each span are left out.
#pragma once
#include <cstdint>

// Coordinates count as signed 16-bit values.
void GaDrawTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t colour);
