/*
 * Rasterises simple shapes into an IndexedImage, and every shape writes through put_pixel or
 * fill_rect, which both clip to the image bounds. Shading picks a palette ramp shade per pixel
 * with a 4 x 4 ordered dither keyed on absolute image coordinates, so shapes filled next to each
 * other line up in one pattern. Text drawing pastes glyph images one after another and moves right
 * by each glyph's width.
 */
#include "tools/datakit/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace datakit {

void put_pixel(IndexedImage& image, int x, int y, uint8_t colour)
{
    if (x >= 0 && y >= 0 && x < image.width && y < image.height)
        image.at(x, y) = colour;
}

void fill_rect(IndexedImage& image, int x, int y, int w, int h, uint8_t colour)
{
    // The box is cut to the image, so a zero or negative width or height draws nothing.
    const int x1 = std::max(0, x), y1 = std::max(0, y);
    const int x2 = std::min(image.width, x + w), y2 = std::min(image.height, y + h);
    for (int yy = y1; yy < y2; ++yy)
        for (int xx = x1; xx < x2; ++xx)
            image.at(xx, yy) = colour;
}

void frame_rect(IndexedImage& image, int x, int y, int w, int h, uint8_t colour)
{
    fill_rect(image, x, y, w, 1, colour);
    fill_rect(image, x, y + h - 1, w, 1, colour);
    fill_rect(image, x, y, 1, h, colour);
    fill_rect(image, x + w - 1, y, 1, h, colour);
}

void draw_line(IndexedImage& image, int x1, int y1, int x2, int y2, uint8_t colour)
{
    // Integer Bresenham line with both end points included; `err` tracks the error of x and y
    // steps together, so a diagonal step can move both coordinates at once.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put_pixel(image, x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void fill_ellipse(IndexedImage& image, int cx, int cy, int rx, int ry, uint8_t colour)
{
    if (rx < 0 || ry < 0)
        return;
    for (int y = -ry; y <= ry; ++y) {
        // Half-width of the row at its centre line, for round edges.
        const double v = ry == 0 ? 0.0 : static_cast<double>(y) / (ry + 0.5);
        // Rows use radii widened by half a pixel: with rx 2 and ry 1, row 0 has half-width
        // floor(2.5) = 2 (5 pixels) and rows -1 and 1 have floor(2.5 * 0.745) = 1 (3 pixels). When
        // ry is 0 the result is a single row 2 * rx + 1 pixels wide.
        const int half = static_cast<int>(std::floor((rx + 0.5) * std::sqrt(std::max(0.0, 1.0 - v * v))));
        fill_rect(image, cx - half, cy + y, 2 * half + 1, 1, colour);
    }
}

void fill_polygon(IndexedImage& image, const std::vector<Point>& points, uint8_t colour)
{
    if (points.size() < 3)
        return;
    int top = points[0].y, bottom = points[0].y;
    for (const Point& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Pixel centres inside the polygon, by the even-odd rule.
    for (int y = std::max(0, top); y <= std::min(image.height - 1, bottom); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Half-open test: a vertex shared by two edges is counted only once, horizontal edges
            // are never counted, and so the division below never has a zero denominator.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A pixel is filled when its centre x + 0.5 lies between the two crossings; ceil and
            // floor of crossing - 0.5 give the first and last such pixel.
            const int x1 = static_cast<int>(std::ceil(xs[i] - 0.5));
            const int x2 = static_cast<int>(std::floor(xs[i + 1] - 0.5));
            fill_rect(image, x1, y, x2 - x1 + 1, 1, colour);
        }
    }
}

void outline_polygon(IndexedImage& image, const std::vector<Point>& points, uint8_t colour)
{
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        draw_line(image, a.x, a.y, b.x, b.y, colour);
    }
}

int dither_threshold(int x, int y)
{
    static const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return BAYER[y & 3][x & 3];
}

uint8_t dithered_shade(const GamePalette& palette, std::string_view ramp, double f, int x, int y)
{
    const int n = palette.ramp_size(ramp);
    const double pos = std::clamp(f, 0.0, 1.0) * (n - 1);
    const int base = static_cast<int>(std::floor(pos));
    const double frac = pos - base;
    // Example: for an 8-shade ramp and f 0.5, pos is 3.5, so the pixels with thresholds 0 to 7
    // (half of them) take shade 4 and the rest take shade 3. At f 1, frac is 0, so the index never
    // goes past the last shade.
    const int step = frac * 16 > dither_threshold(x, y) + 0.5 ? 1 : 0;
    return palette.shade(ramp, base + step);
}

void vertical_gradient(IndexedImage& image, const GamePalette& palette, std::string_view ramp, int x, int y, int w,
                       int h, double top, double bottom)
{
    for (int yy = 0; yy < h; ++yy) {
        // Row 0 takes `top` and row h - 1 takes `bottom`, with the rows between in linear steps; a
        // box one row high uses `top` only.
        const double f = h > 1 ? top + (bottom - top) * yy / (h - 1) : top;
        for (int xx = 0; xx < w; ++xx)
            put_pixel(image, x + xx, y + yy, dithered_shade(palette, ramp, f, x + xx, y + yy));
    }
}

void bevel_panel(IndexedImage& image, int x, int y, int w, int h, uint8_t fill, uint8_t light, uint8_t dark,
                 bool pressed, int outline)
{
    if (outline >= 0) {
        frame_rect(image, x, y, w, h, static_cast<uint8_t>(outline));
        // The outline takes the outer ring, and the bevel and fill then use the box one pixel
        // smaller on each side.
        ++x, ++y, w -= 2, h -= 2;
    }
    fill_rect(image, x, y, w, h, fill);
    const uint8_t top_left = pressed ? dark : light;
    const uint8_t bottom_right = pressed ? light : dark;
    // The top and left strips stop one pixel short and the bottom and right strips start one pixel
    // in, so the top-right and bottom-left corner pixels keep the fill colour.
    fill_rect(image, x, y, w - 1, 1, top_left);
    fill_rect(image, x, y, 1, h - 1, top_left);
    fill_rect(image, x + 1, y + h - 1, w - 1, 1, bottom_right);
    fill_rect(image, x + w - 1, y + 1, 1, h - 1, bottom_right);
}

void paste(IndexedImage& image, const IndexedImage& source, int x, int y, int transparent)
{
    for (int sy = 0; sy < source.height; ++sy)
        for (int sx = 0; sx < source.width; ++sx) {
            const uint8_t c = source.at(sx, sy);
            // `transparent` is an int, so -1 matches no pixel and the whole source is pasted.
            if (c != transparent)
                put_pixel(image, x + sx, y + sy, c);
        }
}

void remap(IndexedImage& image, const std::vector<uint8_t>& table)
{
    // `table` needs an entry for every pixel value that occurs, so 256 entries for any image.
    for (uint8_t& p : image.pixels)
        p = table[p];
}

int draw_text(IndexedImage& image, const GlyphSet& font, int x, int y, std::string_view text, uint8_t transparent)
{
    const int start = x;
    // Characters the font has no glyph for are skipped and take no width.
    for (const char ch : text)
        if (const IndexedImage* g = font.glyph(static_cast<unsigned char>(ch))) {
            paste(image, *g, x, y, transparent);
            x += g->width;
        }
    return x - start;
}

int draw_text_centred(IndexedImage& image, const GlyphSet& font, int cx, int y, std::string_view text,
                      uint8_t transparent)
{
    // Integer halving: text 7 pixels wide starts at cx - 3.
    return draw_text(image, font, cx - font.width(text) / 2, y, text, transparent);
}

} // namespace datakit
