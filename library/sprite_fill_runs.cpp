#include "library/sprite_fill_runs.h"

#include <algorithm>
#include <cstring>

#include "library/byte_runs.h"
#include "library/pixel_rule.h"
#include "library/screen.h"
#include "library/spritesheet.h"

namespace {

// The operand bytes that follow control byte b (1 to 255).
inline int32_t operand_bytes(uint8_t b)
{
    if (b < 64)
        return b; // literal
    if (b >= 128 && b < 192)
        return 0; // skip
    return b == 255 ? 2 : 1; // counted fill, other fills
}

// Parses over the rest of a row. False when the data ends first.
bool pass_row(const uint8_t*& p, const uint8_t* end)
{
    while (p < end) {
        const uint8_t b = *p++;
        if (b == 0)
            return true;
        const int32_t n = operand_bytes(b);
        if (end - p < n)
            break;
        p += n;
    }
    p = end;
    return false;
}

// Writes the part of the run [j, j + n) that lies in [lo, hi): literal
// bytes, or n pixels of one colour, plainly or by the pixel rule.
inline void put(uint8_t* line, int64_t left, int32_t j, int32_t n, int32_t lo, int32_t hi, const uint8_t* literal,
                uint8_t colour, const GaPixelRule& rule)
{
    const int32_t a = j > lo ? j : lo;
    const int32_t e = j + n < hi ? j + n : hi;
    if (a >= e)
        return;
    uint8_t* d = line + (left + a);
    if (!rule.plain()) {
        for (int32_t i = 0; i < e - a; ++i)
            d[i] = rule.apply(literal ? literal[a - j + i] : colour, d[i]);
    } else if (literal) {
        std::memcpy(d, literal + (a - j), static_cast<size_t>(e - a));
    } else {
        ga_fill_bytes(d, colour, static_cast<size_t>(e - a));
    }
}

// Draws one row's pixel columns [lo, hi): pixel column j goes to buffer
// column left + j of the buffer row starting at `line`. A run reaching past
// hi is cut and the rest of the row passed over. False when the data ends
// first.
bool draw_row(const uint8_t*& p, const uint8_t* end, uint8_t* line, int64_t left, int32_t lo, int32_t hi,
              const GaPixelRule& rule)
{
    int32_t j = 0;
    while (p < end) {
        const uint8_t b = *p++;
        if (b < 64) {
            if (b == 0)
                return true;
            const int32_t n = std::min<int32_t>(b, static_cast<int32_t>(end - p));
            put(line, left, j, n, lo, hi, p, 0, rule);
            p += n;
            j += n;
        } else if (b >= 128 && b < 192) {
            j += b & 63;
        } else {
            int32_t n;
            if (b == 255) {
                if (end - p < 2)
                    break;
                n = *p++;
            } else {
                if (p >= end)
                    break;
                n = (b & 63) + (b < 128 ? 4 : 68);
            }
            put(line, left, j, n, lo, hi, nullptr, *p++, rule);
            j += n;
        }
        if (j >= hi)
            return pass_row(p, end);
    }
    p = end;
    return false;
}

// Draws the sprite with its box's top-left corner at buffer column `left`
// and row `top`, within buffer columns [clip_x1, clip_x2) and rows
// [clip_y1, clip_y2), which lie inside the buffer.
void draw_fill_runs(int64_t left, int64_t top, const GaSprite* sprite, int64_t clip_x1, int64_t clip_y1,
                    int64_t clip_x2, int64_t clip_y2, const GaPixelRule& rule)
{
    const GaScreen& s = ga_screen();
    const int64_t width = sprite->width;
    const int64_t height = sprite->height;
    const int64_t stride = s.buffer_width;
    const int64_t lo = std::max<int64_t>(0, clip_x1 - left);
    const int64_t hi = std::min(width, clip_x2 - left);
    const int64_t first = std::max<int64_t>(0, clip_y1 - top);
    const int64_t last = std::min(height, clip_y2 - top);
    if (lo >= hi || first >= last)
        return;

    uint32_t available = 0;
    const uint8_t* p = GaSpriteData(sprite, &available);
    if (!p)
        return;
    const uint8_t* end = p + available;
    for (int64_t i = 0; i < first; ++i)
        if (!pass_row(p, end))
            return;
    for (int64_t i = first; i < last; ++i)
        if (!draw_row(p, end, s.work_buffer + (top + i) * stride, left, static_cast<int32_t>(lo),
                      static_cast<int32_t>(hi), rule))
            return;
}

bool can_draw(const GaSprite* sprite)
{
    const GaScreen& s = ga_screen();
    return sprite && sprite->width != 0 && sprite->height != 0 && s.work_buffer && s.buffer_width > 0 &&
           s.buffer_height > 0;
}

} // namespace

void GaSpriteDrawFillRuns(int32_t x, int32_t y, const GaSprite* sprite)
{
    if (!can_draw(sprite))
        return;
    const GaScreen& s = ga_screen();
    draw_fill_runs(int64_t{x} + s.window_x, int64_t{y} + s.window_y, sprite, 0, 0, s.buffer_width, s.buffer_height,
                   GaPixelRule{nullptr, false});
}

void GaSpriteDrawFillRunsClipped(int32_t x, int32_t y, const GaSprite* sprite)
{
    if (!can_draw(sprite))
        return;
    const GaScreen& s = ga_screen();
    const int64_t x1 = std::max<int64_t>(0, s.window_x);
    const int64_t y1 = std::max<int64_t>(0, s.window_y);
    const int64_t x2 = std::min<int64_t>(s.buffer_width, int64_t{s.window_x} + std::max(0, s.window_width));
    const int64_t y2 = std::min<int64_t>(s.buffer_height, int64_t{s.window_y} + std::max(0, s.window_height));
    draw_fill_runs(int64_t{x} + s.window_x, int64_t{y} + s.window_y, sprite, x1, y1, x2, y2,
                   GaPixelRule::from_screen());
}
