// One-pixel lines between two points relative to the graphics window,
// clipped to the window with integer arithmetic and stepped from the first
// point (so the direction decides the pixels). Pixels follow the pixel rule.
#pragma once
#include <cstdint>

void GaDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// Both points inside the window.
void GaDrawLineUnclipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
