/*
 * Clips both ends of a line to the window in two passes, columns and then rows, sliding each
 * outside end along the line toward the other. It then steps from the first point with Bresenham's
 * integer error term, combining each pixel through the screen's pixel rule.
 */
#include "library/lines.h"

#include "library/pixel_rule.h"
#include "library/screen.h"

namespace {

struct Point {
    int64_t x;
    int64_t y;
};

// Moves p along the line toward q onto column e (products in 64 bits, so
// far-apart points cannot overflow; the results match 32-bit arithmetic
// wherever that does not overflow).
void onto_column(Point& p, const Point& q, int64_t e)
{
    // Example: p (-10, 0), q (10, 20) and e 0 give y = 0 - (-20)(-10)/(-20) = 10, so p becomes (0,
    // 10). The division truncates toward zero.
    p.y = p.y - (p.y - q.y) * (p.x - e) / (p.x - q.x);
    p.x = e;
}

void onto_row(Point& p, const Point& q, int64_t e)
{
    p.x = p.x - (p.x - q.x) * (p.y - e) / (p.y - q.y);
    p.y = e;
}

} // namespace

void GaDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    const GaScreen& s = ga_screen();
    const int64_t w = s.window_width;
    const int64_t h = s.window_height;
    Point a{x1, y1};
    Point b{x2, y2};

    // Only a line with both ends beyond the same edge is refused here. The row test then runs on
    // the column-clipped ends, so a line that passes outside a corner is refused there.
    if ((a.x < 0 && b.x < 0) || (a.x >= w && b.x >= w))
        return;
    if (a.x < 0)
        onto_column(a, b, 0);
    else if (a.x >= w)
        onto_column(a, b, w - 1);
    if (b.x < 0)
        onto_column(b, a, 0);
    else if (b.x >= w)
        onto_column(b, a, w - 1);

    if ((a.y < 0 && b.y < 0) || (a.y >= h && b.y >= h))
        return;
    if (a.y < 0)
        onto_row(a, b, 0);
    else if (a.y >= h)
        onto_row(a, b, h - 1);
    if (b.y < 0)
        onto_row(b, a, 0);
    else if (b.y >= h)
        onto_row(b, a, h - 1);

    // The moves always land inside; this only guards the buffer.
    if (a.x < 0 || a.x >= w || b.x < 0 || b.x >= w || a.y < 0 || a.y >= h || b.y < 0 || b.y >= h)
        return;
    GaDrawLineUnclipped(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), static_cast<int32_t>(b.x),
                        static_cast<int32_t>(b.y), colour);
}

void GaDrawLineUnclipped(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    const GaScreen& s = ga_screen();
    const GaPixelRule rule = GaPixelRule::from_screen();
    const auto c = static_cast<uint8_t>(colour);
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    const int32_t sx = dx > 0 ? 1 : -1;
    const int32_t sy = dy > 0 ? 1 : -1;
    const int32_t ax = dx < 0 ? -dx : dx;
    const int32_t ay = dy < 0 ? -dy : dy;
    int32_t x = x1;
    int32_t y = y1;
    auto plot = [&] {
        uint8_t* p = s.window_origin + int64_t{y} * s.buffer_width + x;
        *p = rule.apply(c, *p);
    };
    // A shallow line steps x at every pixel and steps y when the error is non-negative. From (0,0)
    // to (4,2) it plots (0,0), (1,1), (2,1), (3,2) and (4,2).
    if (ax > ay) {
        int32_t e = 2 * ay - ax;
        for (;;) {
            plot();
            if (x == x2)
                break;
            if (e >= 0) {
                y += sy;
                e -= 2 * ax;
            }
            x += sx;
            e += 2 * ay;
        }
    } else {
        int32_t e = 2 * ax - ay;
        for (;;) {
            plot();
            if (y == y2)
                break;
            if (e >= 0) {
                x += sx;
                e -= 2 * ay;
            }
            y += sy;
            e += 2 * ax;
        }
    }
}
