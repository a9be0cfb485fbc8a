// The pie chart: the point tests, the step prisms' hit test, the split of
// a segment over half a turn, the back-to-front rule, the hovered segment
// and the limit on segments.
#include <gtest/gtest.h>

#include <vector>

#include "game/view/pie_chart.h"
#include "tests/view/view_fixture.h"

namespace {

constexpr int CX = 320, CY = 240, RX = 100, RY = 50, THICK = 20;
constexpr uint8_t TOP = 10, START_SIDE = 20, END_SIDE = 30, RIM = 40, OUTLINE = 50;

PieSegment segment(int32_t start, int32_t end, int32_t pull_out = 0)
{
    return PieSegment{start, end, pull_out, TOP, START_SIDE, END_SIDE, RIM, OUTLINE, 0, 0, 0, 0};
}

TEST(PieGeometry, PointsOnTheInnerSideOfEveryEdgeAreInsideAndEdgesCount)
{
    const PiePoint a{0, 0}, b{10, 0}, c{0, 10}, d{10, 10};
    struct Case {
        PiePoint p;
        bool in_triangle, in_square;
    };
    const Case cases[] = {
        {{2, 2}, true, true},   {{5, 0}, true, true},    {{0, 0}, true, true},
        {{5, 5}, true, true},   {{6, 6}, false, true},   {{-1, 0}, false, false},
        {{10, 5}, false, true}, {{11, 5}, false, false}, {{5, 11}, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(point_in_triangle(k.p, a, b, c), k.in_triangle) << k.p.x << "," << k.p.y;
        EXPECT_EQ(point_in_quad(k.p, a, b, d, c), k.in_square) << k.p.x << "," << k.p.y;
    }
    // Given the other way round the figures hold nothing but their edges.
    EXPECT_FALSE(point_in_triangle({2, 2}, a, c, b));
    EXPECT_FALSE(point_in_quad({5, 5}, a, c, d, b));
    // A figure flattened to a line holds that stretch of the line only.
    EXPECT_TRUE(point_in_quad({0, 5}, a, {0, 10}, {0, 10}, a));
    EXPECT_FALSE(point_in_quad({0, 15}, a, {0, 10}, {0, 10}, a));
    EXPECT_FALSE(point_in_triangle({0, -3}, a, {0, 10}, {0, 5}));
}

TEST(PieGeometry, TheStepPrismIsItsTopTriangleAndItsThreeUprightFaces)
{
    // A step below the centre, facing the viewer: a the centre, b the
    // step's end on the right, c its start on the left.
    const PiePoint a{100, 100}, b{140, 120}, c{60, 120};
    struct Case {
        PiePoint pointer;
        bool hit;
    };
    const Case cases[] = {
        {{100, 110}, true},  // the top
        {{100, 100}, true},  // the centre, a corner
        {{100, 128}, true},  // the rim's face, below the top
        {{100, 140}, true},  // the rim's lower edge
        {{100, 141}, false}, // below the slab
        {{100, 90}, false},  // above the centre
        {{150, 125}, false}, // right of the slab
    };
    for (const Case& k : cases) {
        pie_chart_state().pointer_x = k.pointer.x;
        pie_chart_state().pointer_y = k.pointer.y;
        EXPECT_EQ(hit_test_iso_box(a, b, c, 20), k.hit) << k.pointer.x << "," << k.pointer.y;
    }
    pie_chart_state_reset();
}

TEST(PieOrder, SegmentsFacingTheViewerComeLast)
{
    struct Case {
        PieSegment j, i;
        bool before;
    };
    const Case cases[] = {
        {segment(1200, 1800), segment(100, 400), false}, // j spans the front
        {segment(100, 400), segment(1200, 1800), true},  // i spans the front
        {segment(300, 700), segment(100, 400), true},    // j turns to the left over the back
        {segment(100, 400), segment(300, 700), false},   // i does
        {segment(100, 200), segment(1100, 1300), false}, // other sides
        {segment(200, 300), segment(100, 150), true},    // the same side: the one higher up first
        {segment(100, 150), segment(200, 300), false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pie_segment_before(k.j, k.i), k.before)
            << k.j.start << "-" << k.j.end << " before " << k.i.start << "-" << k.i.end;
}

struct PieChartTest : ViewTest {
    int count(uint8_t colour, int x1, int x2)
    {
        int n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = x1; x < x2; ++x)
                n += pixel(x, y) == colour;
        return n;
    }
    int hovered_at(std::vector<PieSegment> segments, int x, int y)
    {
        ga_screen().pointer_x = x;
        ga_screen().pointer_y = y;
        draw_pie_chart(CX, CY, RX, RY, THICK, static_cast<int>(segments.size()), segments.data());
        return pie_chart_state().hovered;
    }
};

TEST_F(PieChartTest, AWholeTurnIsDrawnAsTwoHalvesWithoutFacesAtTheCut)
{
    std::vector<PieSegment> s = {segment(0, 2047)};
    draw_pie_chart(CX, CY, RX, RY, THICK, 1, s.data());
    // Split at 1023, on the left: the halves draw no faces there.
    EXPECT_EQ(count(START_SIDE, 0, CX - 10), 0);
    EXPECT_EQ(count(END_SIDE, 0, CX - 10), 0);
    EXPECT_GT(count(TOP, 0, CX - 10), 0);
    EXPECT_GT(count(TOP, CX + 10, 640), 0);
    EXPECT_GT(count(RIM, 0, 640), 0);
    // The caller's segment is as it was.
    EXPECT_EQ(s[0].start, 0);
    EXPECT_EQ(s[0].end, 2047);
    EXPECT_EQ(s[0].pull_out, 0);
}

TEST_F(PieChartTest, ASegmentOverHalfATurnShowsTheOuterFaceTurnedToTheViewer)
{
    struct Case {
        int32_t start, end;
        uint8_t shown, hidden;
        int x1, x2; // where the shown face lies
    };
    // The gap on the right: the start face (upper right) faces the viewer;
    // the gap on the left: the end face (upper left).
    for (const Case c :
         {Case{256, 1792, START_SIDE, END_SIDE, CX, 640}, Case{1280, 768, END_SIDE, START_SIDE, 0, CX}}) {
        std::fill(work.begin(), work.end(), 0);
        std::vector<PieSegment> s = {segment(c.start, c.end, 32)};
        draw_pie_chart(CX, CY, RX, RY, THICK, 1, s.data());
        EXPECT_GT(count(c.shown, c.x1, c.x2), 0) << c.start;
        EXPECT_EQ(count(c.shown, c.x1 == 0 ? CX + 20 : 0, c.x1 == 0 ? 640 : CX - 20), 0) << c.start;
        EXPECT_EQ(count(c.hidden, 0, 640), 0) << c.start;
        EXPECT_EQ(s[0].start, c.start);
        EXPECT_EQ(s[0].end, c.end);
        EXPECT_EQ(s[0].pull_out, 32);
    }
}

TEST_F(PieChartTest, TheHoveredSegmentIsTheOneWhoseStepHoldsThePointer)
{
    const std::vector<PieSegment> two = {segment(0, 512), segment(512, 1024)};
    EXPECT_EQ(hovered_at(two, CX + 30, CY - 10), 0);
    EXPECT_EQ(hovered_at(two, CX - 30, CY - 10), 1);
    EXPECT_EQ(hovered_at(two, CX + 50, CY), 0) << "the start ray, an edge";
    EXPECT_EQ(hovered_at(two, CX, CY + THICK + 5), -1) << "the empty lower half, below the slab";
    EXPECT_EQ(hovered_at(two, 5, 5), -1);
    const std::vector<PieSegment> below = {segment(1024, 2047)};
    EXPECT_EQ(hovered_at(below, CX, CY + RY + THICK / 2), 0) << "the rim facing the viewer";
}

TEST_F(PieChartTest, LabelsGoOutAlongTheMiddleAndSideBySide)
{
    std::vector<PieSegment> s = {segment(0, 512), segment(1024, 1536)};
    s[0].label_distance = s[1].label_distance = 256;
    draw_pie_chart(CX, CY, RX, RY, THICK, 2, s.data());
    EXPECT_EQ(s[0].label_right, 1);
    EXPECT_EQ(s[1].label_right, 0);
    EXPECT_GT(s[0].label_x, CX + RX / 2);
    EXPECT_LT(s[0].label_y, CY - RY / 2);
    EXPECT_LT(s[1].label_x, CX - RX / 2);
    EXPECT_GT(s[1].label_y, CY + RY / 2);
}

TEST_F(PieChartTest, MoreThan257SegmentsDrawNothing)
{
    std::vector<PieSegment> many(PIE_MOST_SEGMENTS + 1, segment(0, 300));
    pie_chart_state().hovered = 3;
    ga_screen().pointer_x = CX + 30;
    ga_screen().pointer_y = CY;
    draw_pie_chart(CX, CY, RX, RY, THICK, static_cast<int>(many.size()), many.data());
    EXPECT_EQ(count(TOP, 0, 640) + count(RIM, 0, 640) + count(OUTLINE, 0, 640), 0);
    EXPECT_EQ(pie_chart_state().hovered, -1);
    many.pop_back();
    draw_pie_chart(CX, CY, RX, RY, THICK, static_cast<int>(many.size()), many.data());
    EXPECT_GT(count(TOP, 0, 640), 0);
}

} // namespace
