// The full screens' pie chart: segments of an ellipse drawn as a slab in
// the isometric style, exploded along their middle directions, ordered back
// to front, with a pointer hit test on each step of every segment. Angles
// run 0 to 2047 a turn, counter-clockwise from the positive x axis with y
// up on the screen; cosines and sines come from the sine table (16.16).
#pragma once
#include <cstdint>

constexpr int PIE_MOST_SEGMENTS = 257;

struct PieSegment {
    int32_t start, end; // angles; an end below the start wraps once
    int32_t pull_out;   // pushed out along the middle, 1/256 of the radius
    uint8_t top_colour;
    uint8_t start_side_colour; // the face at the start angle
    uint8_t end_side_colour;   // the face at the end angle
    uint8_t rim_colour;
    uint8_t outline_colour;
    int32_t label_distance; // 1/256 of the radius
    // Outputs: where the segment's label goes, and whether on the right
    // (the middle direction's cosine is not negative).
    int32_t label_x, label_y, label_right;
};

// Which side faces a segment draws.
enum PieFaceMode : uint8_t { PIE_BOTH_FACES = 0, PIE_END_FACE = 1, PIE_START_FACE = 2 };

struct PieChartState {
    int32_t hovered;              // the segment under the pointer; -1 none
    int32_t pointer_x, pointer_y; // the position the hit test uses
    uint8_t face_mode;            // PieFaceMode
};
PieChartState& pie_chart_state();
void pie_chart_state_reset();

struct PiePoint {
    int32_t x, y;
};

// Draws the chart at (cx, cy) with radii rx, ry and the slab's thickness;
// the hovered segment is found for the pointer's position. More than
// PIE_MOST_SEGMENTS segments draw nothing.
void draw_pie_chart(int cx, int cy, int rx, int ry, int thickness, int count, PieSegment* segments);
// One segment at (cx, cy) with the state's face mode; sets its label and,
// when the pointer lies in one of its steps, the hovered segment to i.
void draw_pie_segment(int cx, int cy, int rx, int ry, int thickness, PieSegment* segments, int i);
// Whether segment j is drawn before segment i (the back-to-front rule).
bool pie_segment_before(const PieSegment& j, const PieSegment& i);

// P on the inner side of every edge of the triangle (or quad) given
// clockwise on the screen; a point on an edge is inside.
bool point_in_triangle(PiePoint p, PiePoint a, PiePoint b, PiePoint c);
bool point_in_quad(PiePoint p, PiePoint a, PiePoint b, PiePoint c, PiePoint d);
// The stored pointer in the step's top triangle (a the centre, b and c on
// the ellipse) or in one of its three upright faces down to the thickness.
bool hit_test_iso_box(PiePoint a, PiePoint b, PiePoint c, int thickness);
