/*
 * Draws an exploded isometric pie chart and finds the segment under the pointer. draw_pie_chart
 * stores the pointer in the shared PieChartState and splits the first segment wider than half a
 * turn into two halves, so that the back half is drawn first. It then picks the segments back to
 * front with pie_segment_before and draws each through draw_pie_segment. That function draws the
 * side faces the state's face mode allows, then the rim and top in small angle steps, hit-testing
 * each step against the stored pointer, and writes the label position into the segment. Segments
 * are changed during the draw and handed back with their angles as given.
 */
#include "game/view/pie_chart.h"

#include <algorithm>
#include <initializer_list>

#include "game/core/sine_table.h"
#include "library/lines.h"
#include "library/screen.h"
#include "library/triangle.h"

PieChartState& pie_chart_state()
{
    // hovered starts at none, and both faces are drawn until a draw says otherwise.
    static PieChartState state{-1, 0, 0, PIE_BOTH_FACES};
    return state;
}

void pie_chart_state_reset() { pie_chart_state() = PieChartState{-1, 0, 0, PIE_BOTH_FACES}; }

namespace {

constexpr int32_t TURN = SINE_STEPS_PER_TURN;
constexpr int32_t HALF_TURN = TURN / 2;
constexpr int32_t ARC_STEP = 50;

// The double remainder also maps negative angles into the table, so -1 reads entry TURN - 1.
// Cosine reads the same table at a fixed offset.
int64_t sine(int32_t angle) { return sine_table()[((angle % TURN) + TURN) % TURN]; }
int64_t cosine(int32_t angle) { return sine_table()[((angle % TURN) + TURN) % TURN + SINE_COSINE_OFFSET]; }

// An end below the start lies one turn on. With the header's 2048 steps, start 1800 and end 200
// span 1800 to 2248, and the middle is 2024.
int32_t span_end(const PieSegment& s) { return s.end < s.start ? s.end + TURN : s.end; }
int32_t middle(const PieSegment& s) { return (s.start + span_end(s)) / 2; }

PiePoint on_ellipse(int cx, int cy, int rx, int ry, int32_t angle)
{
    // The 16.16 table value times the radius, shifted down by 16, gives pixels. y is subtracted
    // because angles count y upward while screen y grows downward.
    return PiePoint{cx + static_cast<int32_t>((rx * cosine(angle)) >> 16),
                    cy - static_cast<int32_t>((ry * sine(angle)) >> 16)};
}

PiePoint lowered(PiePoint p, int thickness) { return PiePoint{p.x, p.y + thickness}; }

// The cross product of (b - a) and (p - a): not negative when p lies on
// the inner side of the edge a -> b of a figure clockwise on the screen.
int64_t side(PiePoint p, PiePoint a, PiePoint b)
{
    return int64_t{b.x - a.x} * (p.y - a.y) - int64_t{b.y - a.y} * (p.x - a.x);
}

void triangle(PiePoint a, PiePoint b, PiePoint c, uint8_t colour)
{
    GaDrawTriangle(a.x, a.y, b.x, b.y, c.x, c.y, colour);
}

void line(PiePoint a, PiePoint b, uint8_t colour) { GaDrawLine(a.x, a.y, b.x, b.y, colour); }

// A side face from the centre to the point, down to the thickness.
void side_face(PiePoint centre, PiePoint p, int thickness, uint8_t colour, uint8_t outline)
{
    const PiePoint c2 = lowered(centre, thickness), p2 = lowered(p, thickness);
    // Both windings: the face is seen from whichever side faces the viewer.
    triangle(centre, p, p2, colour);
    triangle(centre, p2, c2, colour);
    triangle(centre, p2, p, colour);
    triangle(centre, c2, p2, colour);
    line(p, p2, outline);
    line(centre, c2, outline);
    line(c2, p2, outline);
}

// The segment's centre pushed out along its middle direction.
PiePoint pushed_out(int cx, int cy, int rx, int ry, int32_t mid, int32_t amount)
{
    // amount is in 1/256 of the radius, so the shift is 16 + 8: an amount of 256 lands on the
    // ellipse itself and 128 lands halfway. The products are 64-bit because the table values are.
    return PiePoint{cx + static_cast<int32_t>((rx * cosine(mid) * amount) >> 24),
                    cy - static_cast<int32_t>((ry * sine(mid) * amount) >> 24)};
}

// Within the corners' box: for a figure with area the edge tests imply it;
// a figure flattened to a line (a side face seen edge-on) would otherwise
// hold every point of that line's whole length.
bool within_box(PiePoint p, std::initializer_list<PiePoint> corners)
{
    // The box starts at p only so that the first corner can replace it.
    int32_t x1 = p.x, x2 = p.x, y1 = p.y, y2 = p.y;
    bool first = true;
    for (const PiePoint& c : corners) {
        x1 = first ? c.x : std::min(x1, c.x);
        x2 = first ? c.x : std::max(x2, c.x);
        y1 = first ? c.y : std::min(y1, c.y);
        y2 = first ? c.y : std::max(y2, c.y);
        first = false;
    }
    return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
}

} // namespace

bool point_in_triangle(PiePoint p, PiePoint a, PiePoint b, PiePoint c)
{
    // The edge tests use >= 0, so a point on an edge counts as inside.
    return side(p, a, b) >= 0 && side(p, b, c) >= 0 && side(p, c, a) >= 0 && within_box(p, {a, b, c});
}

bool point_in_quad(PiePoint p, PiePoint a, PiePoint b, PiePoint c, PiePoint d)
{
    return side(p, a, b) >= 0 && side(p, b, c) >= 0 && side(p, c, d) >= 0 && side(p, d, a) >= 0 &&
           within_box(p, {a, b, c, d});
}

bool hit_test_iso_box(PiePoint a, PiePoint b, PiePoint c, int thickness)
{
    // The pointer is the one draw_pie_chart stored, not the live one.
    const PieChartState& s = pie_chart_state();
    const PiePoint p{s.pointer_x, s.pointer_y};
    // The three quads are the upright faces under the edges a-b, a-c and b-c.
    const PiePoint a2 = lowered(a, thickness), b2 = lowered(b, thickness), c2 = lowered(c, thickness);
    return point_in_triangle(p, a, b, c) || point_in_quad(p, a, a2, b2, b) || point_in_quad(p, a, c, c2, a2) ||
           point_in_quad(p, b, b2, c2, c);
}

void draw_pie_segment(int cx, int cy, int rx, int ry, int thickness, PieSegment* segments, int i)
{
    PieSegment& s = segments[i];
    const int32_t start = s.start;
    const int32_t end = span_end(s);
    const int32_t mid = middle(s);
    const PiePoint centre = pushed_out(cx, cy, rx, ry, mid, s.pull_out);
    // The label moves along the same middle direction and also takes pull_out, so it keeps its
    // distance from the moved segment.
    const PiePoint label = pushed_out(cx, cy, rx, ry, mid, s.label_distance + s.pull_out);
    s.label_x = label.x;
    s.label_y = label.y;
    // The label outputs are rewritten on every draw; callers read them after draw_pie_chart.
    s.label_right = cosine(mid) >= 0;

    const uint8_t mode = pie_chart_state().face_mode;
    const PiePoint first = on_ellipse(centre.x, centre.y, rx, ry, start);
    const PiePoint last = on_ellipse(centre.x, centre.y, rx, ry, end);
    // PIE_END_FACE draws only the face at the end angle, PIE_START_FACE only the face at the start
    // angle, and PIE_BOTH_FACES draws both.
    if (mode != PIE_END_FACE)
        side_face(centre, first, thickness, s.start_side_colour, s.outline_colour);
    if (mode != PIE_START_FACE)
        side_face(centre, last, thickness, s.end_side_colour, s.outline_colour);

    // Steps are about ARC_STEP angle units long, and the last step ends exactly at end, taking the
    // remainder. A span of 512 gives n = 10 steps of 51, with the last one 53 long. A span under
    // ARC_STEP, even 0, is a single step.
    const int32_t n = std::max<int32_t>(1, (end - start) / ARC_STEP);
    const int32_t step = (end - start) / n;
    PiePoint p = first;
    int32_t angle = start;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t next = k == n - 1 ? end : angle + step;
        const PiePoint q = on_ellipse(centre.x, centre.y, rx, ry, next);
        const PiePoint p2 = lowered(p, thickness), q2 = lowered(q, thickness);
        // Angles grow counter-clockwise on the screen: the step's end comes
        // first for the figures to run clockwise.
        triangle(q, q2, p2, s.rim_colour);
        triangle(q, p2, p, s.rim_colour);
        // The top triangle comes after the rim's, so where they overlap the top covers the rim.
        triangle(centre, q, p, s.top_colour);
        line(p, q, s.outline_colour);
        // The bottom outline is drawn only for steps whose two ends both lie on the half further
        // down the screen (sine not positive).
        if (sine(angle) <= 0 && sine(next) <= 0)
            line(p2, q2, s.outline_colour);
        // Segments are drawn back to front, so a later hit overwrites an earlier one and the
        // front-most segment under the pointer wins.
        if (hit_test_iso_box(centre, q, p, thickness))
            pie_chart_state().hovered = i;
        p = q;
        angle = next;
    }
    line(centre, first, s.outline_colour);
    line(centre, last, s.outline_colour);
}

bool pie_segment_before(const PieSegment& j, const PieSegment& i)
{
    const int64_t csj = cosine(j.start), cej = cosine(j.end);
    const int64_t csi = cosine(i.start), cei = cosine(i.end);
    // The sign of the cosine tells which half a segment's end lies in (right or left of the
    // centre). A j running from the left half to the right half never goes first. A j running from
    // right to left, or an i running from left to right, puts j first.
    if (csj <= 0 && cej >= 0)
        return false;
    if ((cej < 1 && csj >= 0) || (csi <= 0 && cei >= 0))
        return true;
    // An i running from right to left goes first. Segments that start in different halves are not
    // ordered by this test, so draw_pie_chart keeps the lower index. Within one half, the start
    // higher up the ellipse (the larger sine) goes first.
    if ((cei <= 0 && csi >= 0) || (csj < 0) != (csi < 0))
        return false;
    return sine(j.start) > sine(i.start);
}

void draw_pie_chart(int cx, int cy, int rx, int ry, int thickness, int count, PieSegment* segments)
{
    PieChartState& state = pie_chart_state();
    state.hovered = -1;
    // hovered is cleared before the check, so a refused call leaves no segment hovered. The limit
    // also matches the size of drawn[] below.
    if (count > PIE_MOST_SEGMENTS || count <= 0 || !segments)
        return;
    const GaScreen& screen = ga_screen();
    // The whole screen becomes the window, so no part of the chart is cut off.
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    // The pointer is stored once, so every step's hit test uses the same position.
    state.pointer_x = screen.pointer_x;
    state.pointer_y = screen.pointer_y;

    // A segment of more than half a turn is drawn in two halves, the back
    // one first and alone, both at the centre pushed out by its pull-out.
    int split = -1;
    PieSegment whole{};
    PiePoint split_centre{cx, cy};
    uint8_t remaining_mode = PIE_BOTH_FACES;
    // Only the first segment spanning more than half a turn is split. If that segment runs from
    // the left half to the right one (negative start cosine, positive end cosine), the search
    // stops and nothing is split.
    for (int k = 0; k < count && split < 0; ++k) {
        PieSegment& s = segments[k];
        if (span_end(s) - s.start <= HALF_TURN)
            continue;
        if (cosine(s.start) < 0 && cosine(s.end) > 0)
            break;
        split = k;
        whole = s;
        const int32_t mid = middle(s);
        // Both halves are drawn at the centre that the whole segment's middle pushes out to, with
        // their own pull-out zeroed. This keeps them joined instead of each moving along its own
        // middle.
        split_centre = pushed_out(cx, cy, rx, ry, mid, s.pull_out);
        PieSegment back = s;
        back.pull_out = 0;
        // The half drawn now takes only the face at its outer angle, and the other half later
        // takes only the face at its own outer angle. The face at mid would lie inside the whole
        // segment, so neither half draws it.
        if (cosine(s.start) < 0 && cosine(mid) > 0) {
            back.start = mid;
            back.end = span_end(s);
            s.end = mid;
            state.face_mode = PIE_END_FACE;
            remaining_mode = PIE_START_FACE;
        } else {
            back.end = mid;
            s.start = mid;
            s.end = span_end(whole);
            state.face_mode = PIE_START_FACE;
            remaining_mode = PIE_END_FACE;
        }
        s.pull_out = 0;
        // segments[k], already cut to the remaining half, is saved while the back half is drawn in
        // its slot. This is needed because draw_pie_segment writes the labels and the hovered
        // index through the array and the index.
        PieSegment saved = segments[k];
        segments[k] = back;
        draw_pie_segment(split_centre.x, split_centre.y, rx, ry, thickness, segments, k);
        back = segments[k];
        segments[k] = saved;
    }

    // Each pass takes the first undrawn segment in index order and replaces it with any later
    // segment that goes before it. left > 0 guarantees an undrawn segment exists, so candidate is
    // never -1.
    bool drawn[PIE_MOST_SEGMENTS] = {};
    for (int left = count; left > 0; --left) {
        int candidate = -1;
        for (int k = 0; k < count; ++k) {
            if (drawn[k])
                continue;
            if (candidate < 0 || pie_segment_before(segments[k], segments[candidate]))
                candidate = k;
        }
        drawn[candidate] = true;
        if (candidate == split) {
            state.face_mode = remaining_mode;
            // The remaining half draws at the split centre, with the face mode that leaves out the
            // face at mid.
            draw_pie_segment(split_centre.x, split_centre.y, rx, ry, thickness, segments, candidate);
        } else {
            state.face_mode = PIE_BOTH_FACES;
            draw_pie_segment(cx, cy, rx, ry, thickness, segments, candidate);
        }
    }
    // Reset so that later draw_pie_segment calls draw both faces.
    state.face_mode = PIE_BOTH_FACES;
    if (split >= 0) {
        // The segment as the caller gave it, with the labels drawing set.
        const PieSegment half = segments[split];
        // The caller's segment comes back whole, because its angles and pull-out were overwritten;
        // it carries the label of the half drawn last.
        segments[split] = whole;
        segments[split].label_x = half.label_x;
        segments[split].label_y = half.label_y;
        segments[split].label_right = half.label_right;
    }
}
