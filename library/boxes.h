// Rectangle primitives: filled and outlined boxes, horizontal and vertical
// lines, a palette test grid, and block copies between buffers that share
// the work buffer's row width. Coordinates are relative to the graphics
// window's origin; drawing is clipped to the window's width and height and
// follows the pixel rule (draw flags 0x4 and 0x8).
#pragma once
#include <cstdint>

void GaFillBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
// The box must lie inside the window: width >= 1, 1 <= height <= 65,535.
void GaFillBoxUnclipped(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
// A horizontal (y1 = y2) or vertical (x1 = x2) line, both ends included.
void GaDrawAxisLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// Outline with draw flag 0x10 (-1 for a size below 1), else filled.
int GaDrawBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
int GaDrawBoxCoords(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
int GaPaletteTestGrid(int32_t x, int32_t y, int32_t cell_width, int32_t cell_height, uint8_t numbered);
// Rows of window-width bytes back to back into rows one buffer width apart.
void GaBufferCopyRows(const uint8_t* source, uint8_t* destination, int32_t rows);
void GaBufferCopyBlock(int32_t source_x, int32_t destination_x, const uint8_t* source, int32_t source_y,
                       uint8_t* destination, int32_t destination_y, int32_t width, int32_t height);
