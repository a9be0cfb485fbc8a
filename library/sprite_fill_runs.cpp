#include "library/sprite_fill_runs.h"

#include <algorithm>
#include <cstring>

#include "library/byte_runs.h"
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
// bytes, or n pixels of one colour.
inline void put(uint8_t* line, int64_t left, int32_t j, int32_t n, int32_t lo, int32_t hi, const uint8_t* literal,
                uint8_t colour)
{
    const int32_t a = j > lo ? j : lo;
    const int32_t e = j + n < hi ? j + n : hi;
    if (a >= e)
        return;
    uint8_t* d = line + (left + a);
    if (literal)
        std::memcpy(d, literal + (a - j), static_cast<size_t>(e - a));
    else
        ga_fill_bytes(d, colour, static_cast<size_t>(e - a));
}

// Draws one row's pixel columns [lo, hi): pixel column j goes to buffer
// column left + j of the buffer row starting at `line`. A run reaching past
// hi is cut and the rest of the row passed over. False when the data ends
// first.
bool draw_row(const uint8_t*& p, const uint8_t* end, uint8_t* line, int64_t left, int32_t lo, int32_t hi)
{
    int32_t j = 0;
    while (p < end) {
        const uint8_t b = *p++;
        if (b < 64) {
            if (b == 0)
                return true;
            const int32_t n = std::min<int32_t>(b, static_cast<int32_t>(end - p));
            put(line, left, j, n, lo, hi, p, 0);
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
            put(line, left, j, n, lo, hi, nullptr, *p++);
            j += n;
        }
        if (j >= hi)
            return pass_row(p, end);
    }
    p = end;
    return false;
}

} // namespace

void GaSpriteDrawFillRuns(int32_t x, int32_t y, const GaSprite* sprite)
{
    if (!sprite || sprite->width == 0 || sprite->height == 0)
        return;
    const GaScreen& s = ga_screen();
    if (!s.work_buffer || s.buffer_width <= 0 || s.buffer_height <= 0)
        return;
    const int64_t width = sprite->width;
    const int64_t height = sprite->height;
    const int64_t stride = s.buffer_width;
    const int64_t left = int64_t{x} + s.window_x; // buffer column of the box
    const int64_t top = int64_t{y} + s.window_y;
    const int64_t lo = std::max<int64_t>(0, -left);
    const int64_t hi = std::min(width, stride - left);
    const int64_t first = std::max<int64_t>(0, -top);
    const int64_t last = std::min(height, int64_t{s.buffer_height} - top);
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
                      static_cast<int32_t>(hi)))
            return;
}
