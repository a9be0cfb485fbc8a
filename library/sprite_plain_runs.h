// Drawers of the plain-run sprite encoding, the encoding of the world view's
// animation frames, window borders, fonts and pointers.
//
// Each row of a sprite's pixel data is a sequence of control bytes, each
// followed by its operands, ended by the byte 0:
//   1 to 127    a literal run: the next b bytes are colours, left to right
//   128 to 255  a skip of 256 - b transparent pixels (0x80 skips 128)
// Rows lie back to back, top row first, with no header or row table. Every
// literal byte is drawn, colour 0 included; the pixels after a row's last
// run are transparent.
//
// The drawers place the sprite's box at (x, y) relative to the graphics
// window of `GaScreen`, clip it to the window and honour draw flags 0x1
// (mirror), 0x2 (upside down), 0x4 and 0x8 (translucent, 0x4 first); other
// flags have no effect on them. They read the work buffer, its width, the
// window, the flags and the translucency table from `GaScreen` at every
// call, so a caller may point those at another buffer around a call.
//
// The data comes from files: a drawer reads no byte past the end of the
// sprite's sheet data (GaSpriteData's `available`), and a row that runs
// past the sprite's width is cut at the width, so nothing is ever written
// outside the box or the window.
#pragma once
#include <cstdint>

struct GaSprite;

// Steps `p` past the rest of a plain-run row, to just after its 0 byte.
// False, with `p` at `end`, when the data ends first.
bool plain_runs_skip_row(const uint8_t*& p, const uint8_t* end);

// Draws the sprite with its own colours.
void GaSpriteDraw(int32_t x, int32_t y, const GaSprite* sprite);
// Draws the sprite's shape in one colour (the low 8 bits of `colour`).
// Always 1.
int GaSpriteDrawOneColour(int32_t x, int32_t y, const GaSprite* sprite, int32_t colour);
// Draws colour remap[p] for every encoded colour p (256-byte table). Always 1.
int GaSpriteDrawRemap(int32_t x, int32_t y, const GaSprite* sprite, const uint8_t* remap);
