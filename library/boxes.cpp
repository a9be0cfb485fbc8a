/*
 * Draws rectangles and axis-aligned lines into the work buffer through the shared GaScreen state,
 * and copies row blocks between buffers. Each drawer reads the window origin, size and buffer
 * width from ga_screen(), clips in 64-bit arithmetic, and hands each row run to a GaPixelRule
 * built from the screen's current flags. GaDrawBox picks a fill or four GaDrawAxisLine calls by
 * the outline flag. GaPaletteTestGrid replaces the screen's draw flags and text colour while it
 * draws and restores both afterwards.
 */
#include "library/boxes.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "library/pixel_rule.h"
#include "library/screen.h"
#include "library/text.h"

namespace {

// Clamps a 64-bit edge to the int32 range: x = INT32_MAX with width 2 gives a right edge of 2^31,
// which becomes INT32_MAX.
int32_t saturate(int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Rows lie buffer_width bytes apart from the window origin; the 64-bit y keeps y * buffer_width
// from overflowing before the pointer add.
uint8_t* window_pixel(const GaScreen& s, int64_t x, int64_t y)
{
    return s.window_origin + y * s.buffer_width + x;
}

// Cuts [start, start + size) to [0, limit); false when nothing is left.
bool clip_span(int64_t& start, int64_t& size, int64_t limit)
{
    // A span starting at or past the limit is empty: start 10, size 5, limit 10 gives false.
    if (start >= limit)
        return false;
    // A negative start drops the part left of zero: start -3, size 5 becomes start 0, size 2,
    // while start -7, size 5 leaves size -2 and is rejected below.
    if (start < 0) {
        size += start;
        start = 0;
    }
    // Trims the right end: start 8, size 5, limit 10 gives size 2.
    if (start + size > limit)
        size = limit - start;
    return size > 0;
}

} // namespace

void GaFillBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    const GaScreen& s = ga_screen();
    int64_t top = y;
    int64_t rows = height;
    int64_t left = x;
    int64_t columns = width;
    // Rows are clipped first, so a box wholly above or below the window returns before its columns
    // are looked at. Each remaining row is one run of at most window_width pixels, which fits the
    // int32 count.
    if (!clip_span(top, rows, s.window_height) || !clip_span(left, columns, s.window_width))
        return;
    // Built once, so every row of the box uses the same flags.
    const GaPixelRule rule = GaPixelRule::from_screen();
    for (int64_t r = 0; r < rows; ++r)
        rule.run(window_pixel(s, left, top + r), static_cast<int32_t>(columns), static_cast<uint8_t>(colour));
}

// No clipping: width and height go to the pixel rule unchanged, and a height of 0 or less draws
// nothing.
void GaFillBoxUnclipped(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    const GaScreen& s = ga_screen();
    const GaPixelRule rule = GaPixelRule::from_screen();
    for (int32_t r = 0; r < height; ++r)
        rule.run(window_pixel(s, x, int64_t{y} + r), width, static_cast<uint8_t>(colour));
}

void GaDrawAxisLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    const GaScreen& s = ga_screen();
    // Orders the ends, so either argument order draws the same pixels.
    int32_t lo_x = x1 < x2 ? x1 : x2;
    int32_t hi_x = x1 < x2 ? x2 : x1;
    int32_t lo_y = y1 < y2 ? y1 : y2;
    int32_t hi_y = y1 < y2 ? y2 : y1;
    // A line wholly outside the window draws nothing; the last column and row are the size minus
    // 1.
    if (hi_x < 0 || lo_x > s.window_width - 1 || hi_y < 0 || lo_y > s.window_height - 1)
        return;
    if (lo_x < 0)
        lo_x = 0;
    if (hi_x > s.window_width - 1)
        hi_x = s.window_width - 1;
    if (lo_y < 0)
        lo_y = 0;
    if (hi_y > s.window_height - 1)
        hi_y = s.window_height - 1;
    const GaPixelRule rule = GaPixelRule::from_screen();
    const auto c = static_cast<uint8_t>(colour);
    // run() takes one start pointer and a count, so a column, whose pixels lie a buffer width
    // apart, is blended one pixel at a time with apply().
    if (lo_x == hi_x) {
        for (int32_t y = lo_y; y <= hi_y; ++y) {
            uint8_t* p = window_pixel(s, lo_x, y);
            *p = rule.apply(c, *p);
        }
    } else {
        // Points that differ in both coordinates give the upper row.
        rule.run(window_pixel(s, lo_x, lo_y), hi_x - lo_x + 1, c);
    }
}

int GaDrawBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    // Without the outline flag the box is filled and 1 comes back even for a size below 1, which
    // GaFillBox clips to nothing.
    if (!(ga_screen().draw_flags & GA_DRAW_OUTLINE)) {
        GaFillBox(x, y, width, height, colour);
        return 1;
    }
    if (width < 1 || height < 1)
        return -1;
    // Edges in 64 bits; one beyond the 32-bit range lies outside any window,
    // so the limit stands in for it.
    const int32_t right = saturate(int64_t{x} + width - 1);
    // Kept in 64 bits so that bottom - 1 for the sides is taken before saturating.
    const int64_t bottom = int64_t{y} + height - 1;
    GaDrawAxisLine(x, y, right, y, colour);
    GaDrawAxisLine(x, saturate(bottom), right, saturate(bottom), colour);
    // Heights 1 and 2 are covered by the top and bottom edges, and height 1 writes its row twice.
    // From height 3 the sides span y + 1 to bottom - 1, so each corner pixel is written once.
    if (height > 2) {
        const int32_t side_top = saturate(int64_t{y} + 1);
        const int32_t side_bottom = saturate(bottom - 1);
        GaDrawAxisLine(x, side_top, x, side_bottom, colour);
        GaDrawAxisLine(right, side_top, right, side_bottom, colour);
    }
    return 1;
}

// Normalises the corners, then draws an inclusive box: (5, 5)-(2, 8) gives x 2, y 5, width 4,
// height 4. GaDrawBox's result is dropped, so this always returns 1.
int GaDrawBoxCoords(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    GaDrawBox(x1, y1, saturate(int64_t{x2} - x1 + 1), saturate(int64_t{y2} - y1 + 1), colour);
    return 1;
}

int GaPaletteTestGrid(int32_t x, int32_t y, int32_t cell_width, int32_t cell_height, uint8_t numbered)
{
    GaScreen& s = ga_screen();
    const uint16_t flags = s.draw_flags;
    const uint8_t text_colour = s.text_colour;
    // Only this flag is set, so the outline flag is clear and every cell is filled; the saved
    // flags and text colour are put back after the loop.
    s.draw_flags = GA_DRAW_TEXT_ONE_COLOUR;
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            // Colours run row by row: row i = 3, column j = 4 is colour 52, and its label is drawn
            // in 255 - 52 = 203.
            const int c = 16 * i + j;
            const int32_t cx = saturate(int64_t{x} + int64_t{j} * cell_width);
            const int32_t cy = saturate(int64_t{y} + int64_t{i} * cell_height);
            GaDrawBox(cx, cy, cell_width, cell_height, c);
            if (numbered) {
                char label[8];
                std::snprintf(label, sizeof label, "%d", c);
                s.text_colour = static_cast<uint8_t>(255 - c);
                GaTextDraw(cx, cy, label);
            }
        }
    }
    s.draw_flags = flags;
    s.text_colour = text_colour;
    return 1;
}

void GaBufferCopyRows(const uint8_t* source, uint8_t* destination, int32_t rows)
{
    const GaScreen& s = ga_screen();
    // Each row copies the window width rounded down to a multiple of 4 (width 322 copies 320
    // bytes). The source advances by that amount and the destination by the buffer width.
    const size_t n = static_cast<size_t>(s.window_width / 4) * 4;
    for (int32_t r = 0; r < rows; ++r) {
        std::memcpy(destination, source, n);
        source += n;
        destination += s.buffer_width;
    }
}

void GaBufferCopyBlock(int32_t source_x, int32_t destination_x, const uint8_t* source, int32_t source_y,
                       uint8_t* destination, int32_t destination_y, int32_t width, int32_t height)
{
    // Both buffers step by the work buffer's row width. Each row copies width rounded down to a
    // multiple of 4, so width 10 copies 8 bytes.
    const int64_t stride = ga_screen().buffer_width;
    const uint8_t* from = source + source_y * stride + source_x;
    uint8_t* to = destination + destination_y * stride + destination_x;
    const size_t n = static_cast<size_t>(width / 4) * 4;
    for (int32_t r = 0; r < height; ++r) {
        std::memcpy(to, from, n);
        from += stride;
        to += stride;
    }
}
