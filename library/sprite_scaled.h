// The scaled sprite drawer: a plain-run sprite (library/sprite_plain_runs.h)
// stretched or shrunk to any target size, clipped to the graphics window.
//
// A drawing is two steps. GaScaleTablesBuild works out, once, which
// destination columns each source column covers and which destination rows
// each source row covers, already clipped to the window; GaSpriteBlitScaled
// then walks the encoded rows once and fills, for every literal source
// pixel, the rectangle of its column span and row span. Every destination
// pixel is a copy (or remap, or blend) of exactly one source pixel.
#pragma once
#include <cstdint>

struct GaSprite;

// Destination columns (or rows) [start, start + count) relative to the
// graphics window's origin.
struct GaScaleSpan {
    int32_t start;
    int32_t count;
};

constexpr int GA_SCALE_SPANS = 256;

struct GaScaleTables {
    int32_t mode; // 0: no wider and no taller than the source; 1: enlarged in some direction
    GaScaleSpan columns[GA_SCALE_SPANS];
    GaScaleSpan rows[GA_SCALE_SPANS];
};

// The tables and the remap table used under draw flag 0x800: one drawing is
// the pair of calls, build then blit, with nothing in between.
struct GaScaleState {
    GaScaleTables tables;
    const uint8_t* remap; // 256 bytes: colour drawn for colour p
};
GaScaleState& ga_scale_state();
void GaScaleStateReset();

// Writes the mode and the spans of the first `source width` columns and
// `source height` rows for a target box of the given size whose top-left
// corner is (x, y). The target begins half a step right of x (and below y):
// doubling a sprite at x = 0 covers columns 1 to 2 x width. Spans are
// clamped to the window's size. A source size below 1 builds nothing; sizes
// above 256 build 256 entries.
void GaScaleTablesBuild(int32_t x, int32_t y, int32_t source_width, int32_t source_height, int32_t target_width,
                        int32_t target_height);

// Draws the sprite through the tables: its first column uses span entry
// `first_column` (entry first_column + width - 1 under draw flag 0x1), its
// first row entry `first_row` (first_row + height - 1 under 0x2). Colour
// mode: 0x800 the remap table of GaScaleState (own colours while it is
// null), else 0x4 or 0x8 translucent, else plain; other flags are ignored.
// Entries outside the table draw nothing, spans are cut to the window once
// more, and no byte past the sprite's sheet data is read.
void GaSpriteBlitScaled(int32_t first_column, int32_t first_row, const GaSprite* sprite);

// Draws the sprite scaled to width x height with its box at (x, y). With
// draw flag 0x800 the remap table is the GaScreen table picked by the remap
// selector (base + (selector AND 0x3F) x 256); without it the scaled
// drawer's table stays as it was. 1 when width or height is not positive
// (nothing drawn), else 0.
int GaSpriteDrawScaled(int32_t x, int32_t y, const GaSprite* sprite, int32_t width, int32_t height);
// The same through the caller's remap table, with flag 0x800 set for the
// call only (the draw flags are put back as they were).
int GaSpriteDrawScaledRemap(int32_t x, int32_t y, const GaSprite* sprite, const uint8_t* remap, int32_t width,
                            int32_t height);
