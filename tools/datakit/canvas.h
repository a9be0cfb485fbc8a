// Drawing primitives over indexed images, the parts every picture of the
// data set is composed from: boxes, bevelled panels, lines, ellipses,
// polygons, dithered shading along a palette ramp, pasting one image over
// another, and text in a font's glyphs. Everything clips to the image.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/datakit/font_set.h"
#include "tools/datakit/game_palette.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

struct Point {
    int x = 0, y = 0;
};

void put_pixel(IndexedImage& image, int x, int y, uint8_t colour);
void fill_rect(IndexedImage& image, int x, int y, int w, int h, uint8_t colour);
void frame_rect(IndexedImage& image, int x, int y, int w, int h, uint8_t colour);
void draw_line(IndexedImage& image, int x1, int y1, int x2, int y2, uint8_t colour);
void fill_ellipse(IndexedImage& image, int cx, int cy, int rx, int ry, uint8_t colour);
void fill_polygon(IndexedImage& image, const std::vector<Point>& points, uint8_t colour);
void outline_polygon(IndexedImage& image, const std::vector<Point>& points, uint8_t colour);

// The 4 x 4 ordered-dither threshold of a pixel, 0..15.
int dither_threshold(int x, int y);
// A ramp shade for a fraction 0..1 along the ramp, dithered between the two
// nearest shades at pixel (x, y).
uint8_t dithered_shade(const GamePalette& palette, std::string_view ramp, double f, int x, int y);
// Fills a box shading from `top` to `bottom` (fractions along the ramp).
void vertical_gradient(IndexedImage& image, const GamePalette& palette, std::string_view ramp, int x, int y, int w,
                       int h, double top, double bottom);

// A panel in the interface's style: a flat fill, a one-pixel light bevel
// on the top and left and a dark one on the bottom and right (inverted when
// pressed), inside a dark outline when `outline` is not negative.
void bevel_panel(IndexedImage& image, int x, int y, int w, int h, uint8_t fill, uint8_t light, uint8_t dark,
                 bool pressed = false, int outline = -1);

// Pastes `source` at (x, y), leaving its `transparent` pixels out.
void paste(IndexedImage& image, const IndexedImage& source, int x, int y, int transparent = -1);
// Every pixel of colour `from` becomes `to` through a 256-entry table.
void remap(IndexedImage& image, const std::vector<uint8_t>& table);

// Text in a font's glyphs, the glyphs' transparent pixels left out; the
// width drawn is returned.
int draw_text(IndexedImage& image, const GlyphSet& font, int x, int y, std::string_view text, uint8_t transparent);
// Centred on x.
int draw_text_centred(IndexedImage& image, const GlyphSet& font, int cx, int y, std::string_view text,
                      uint8_t transparent);

} // namespace datakit
