// The fill-run sprite encoding and its fast drawer, for interface graphics
// that are always drawn whole and in place (panels, menus, the watch).
//
// Each row of a sprite's pixel data is a sequence of control bytes, each
// followed by its operands, ended by the byte 0:
//   1 to 63     a literal run: the next b bytes are colours, left to right
//   64 to 127   a short fill: (b AND 63) + 4 pixels of the next byte's colour
//   128 to 191  a skip of (b AND 63) transparent pixels (128 skips nothing)
//   192 to 254  a long fill: (b AND 63) + 68 pixels of the next byte's colour
//   255         a counted fill: a count byte n, then the colour of n pixels
// Rows lie back to back, top row first. Every literal and fill byte is
// drawn, colour 0 included; the pixels after a row's last run are
// transparent.
//
// A sprite's records do not say which encoding its data uses: a sheet is
// drawn with the drawer of its encoding.
#pragma once
#include <cstdint>

struct GaSprite;

// Draws the sprite with its box's top-left corner at (x, y) relative to the
// graphics window's origin. No draw flag has any effect and the window does
// not clip: callers draw these sprites wholly inside the window. The data
// comes from files, though, so the drawer reads no byte past the end of the
// sprite's sheet data, cuts a row that runs past the sprite's width at the
// width, and never writes outside the work buffer (columns 0 to buffer
// width - 1, rows 0 to buffer height - 1): what would fall outside is cut.
// A counted fill of fewer than 3 pixels writes exactly that many.
void GaSpriteDrawFillRuns(int32_t x, int32_t y, const GaSprite* sprite);
// The same, clipped to the graphics window and following the pixel rule
// (draw flags 0x4 and 0x8): for pieces tiled over a band, whose last tile
// may reach past it.
void GaSpriteDrawFillRunsClipped(int32_t x, int32_t y, const GaSprite* sprite);
