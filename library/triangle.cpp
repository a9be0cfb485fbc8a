/*
 * Fills a triangle with one colour through the screen's pixel rule, one horizontal span per row.
 * The corners are sorted into top and bottom, and a left and a right edge are set up in 16.16
 * fixed point. The side that bends at the middle corner gets a second piece. Triangles not wound
 * clockwise on screen are refused, and rows and spans are clipped to the graphics window.
 */
#include "library/triangle.h"

#include "library/pixel_rule.h"
#include "library/screen.h"

namespace {

struct Point {
    int16_t x;
    int16_t y;
};

// 16.16 slope of the edge from p down to q.
int32_t slope(const Point& p, const Point& q)
{
    const auto dx = static_cast<int16_t>(q.x - p.x);
    const auto dy = static_cast<int16_t>(q.y - p.y);
    return static_cast<int32_t>(dx) * 65536 / dy;
}

// An edge: x at its first row, and its slope.
struct Edge {
    int64_t start;
    int64_t step;
    int32_t first_row;

    // x is counted from the edge's own first row, so a second piece starting at the middle corner
    // needs no offset.
    int64_t at(int32_t row) const { return start + step * (row - first_row); }
};

Edge edge_from(const Point& p, int32_t s) { return Edge{int64_t{p.x} * 65536, s, p.y}; }

} // namespace

void GaDrawTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t colour)
{
    const Point pts[3] = {{static_cast<int16_t>(x1), static_cast<int16_t>(y1)},
                          {static_cast<int16_t>(x2), static_cast<int16_t>(y2)},
                          {static_cast<int16_t>(x3), static_cast<int16_t>(y3)}};
    auto next = [](int i) { return (i + 1) % 3; };

    int top = 0;
    int bottom = 0;
    // The strict comparisons keep the first of tied corners as the top or bottom.
    for (int i = 1; i < 3; ++i) {
        if (pts[i].y < pts[top].y)
            top = i;
        if (pts[i].y > pts[bottom].y)
            bottom = i;
    }
    const int16_t top_y = pts[top].y;
    const int16_t bottom_y = pts[bottom].y;
    if (top_y == bottom_y)
        return;

    // The left edge, and the right edge with an optional second piece from
    // row `split` on (or the left edge's second piece when `split_left`).
    Edge left{};
    Edge right{};
    Edge second{};
    int32_t split = INT32_MAX;
    bool split_left = false;

    int same_top = -1;
    int same_bottom = -1;
    for (int i = 0; i < 3; ++i) {
        if (i != top && pts[i].y == top_y)
            same_top = i;
        if (i != bottom && pts[i].y == bottom_y)
            same_bottom = i;
    }

    if (same_top >= 0) {
        // Flat top: A is the top point followed by the other, B.
        const int a = next(top) == same_top ? top : same_top;
        const int b = next(a);
        const Point& c = pts[bottom];
        if (!(pts[b].x > pts[a].x))
            return;
        left = edge_from(pts[a], slope(pts[a], c));
        right = edge_from(pts[b], slope(pts[b], c));
    } else if (same_bottom >= 0) {
        // Flat bottom: T, then B1, then B2.
        const Point& t = pts[top];
        const Point& b1 = pts[next(top)];
        const Point& b2 = pts[next(next(top))];
        if (!(b1.x > b2.x))
            return;
        left = edge_from(t, slope(t, b2));
        right = edge_from(t, slope(t, b1));
    } else {
        const Point& t = pts[top];
        const Point& l = pts[bottom];
        const int middle = 3 - top - bottom;
        const Point& m = pts[middle];
        const int32_t long_slope = slope(t, l);
        const int32_t upper = slope(t, m);
        split = m.y;
        // When the middle corner follows the top, it bends the right side, whose upper slope must
        // then lean further right than the long edge.
        if (next(top) == middle) {
            // The long edge is on the left.
            if (!(upper > long_slope))
                return;
            left = edge_from(t, long_slope);
            right = edge_from(t, upper);
            second = edge_from(m, slope(m, l));
        } else {
            if (!(long_slope > upper))
                return;
            right = edge_from(t, long_slope);
            left = edge_from(t, upper);
            second = edge_from(m, slope(m, l));
            split_left = true;
        }
    }

    const GaScreen& s = ga_screen();
    if (top_y >= s.window_height)
        return;
    const int32_t first = top_y < 0 ? 0 : top_y;
    const int32_t end = bottom_y < s.window_height ? bottom_y : s.window_height;
    const GaPixelRule rule = GaPixelRule::from_screen();
    const auto c = static_cast<uint8_t>(colour);
    // Rows run from the top row to just before the bottom row. For (0,0), (10,0), (0,10) the
    // slopes are 0 and -65536, so row 0 fills x 0 to 9, row 9 fills only x 0, and row 10 is not
    // drawn.
    for (int32_t row = first; row < end; ++row) {
        const Edge& le = split_left && row >= split ? second : left;
        const Edge& re = !split_left && row >= split ? second : right;
        // The shift floors both ends, and the span is [l, r). Clipping to 0 and the window width
        // can leave it empty.
        int64_t l = le.at(row) >> 16;
        int64_t r = re.at(row) >> 16;
        if (l < 0)
            l = 0;
        if (r > s.window_width)
            r = s.window_width;
        if (l >= r)
            continue;
        // Rows and columns are window-relative, offset by the window's corner in the work buffer.
        uint8_t* p = s.work_buffer + (int64_t{s.window_y} + row) * s.buffer_width + s.window_x + l;
        rule.run(p, static_cast<int32_t>(r - l), c);
    }
}
