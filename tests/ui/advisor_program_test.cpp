// The advisor in the whole program: on sample level 1 the player buys a
// reception desk through the corridor's furnish window and places it; with
// no receptionist hired the advisor walks up beside the panel and says so in
// her bubble, which the frame dump shows; played back, the recording gives
// the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/ui/panel/advisor.h"
#include "game/world/object_types.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

// The sample layout at 640 x 480: the panel's furnish entry (305, 455), the
// furnish window's first row (250, 77; the reception desk) and its confirm
// button (490, 295), then a free corridor cell (320, 150). The pointer
// starts at (320, 240).
const std::string OPEN_FURNISH = "1300 move -15 215\n1400 down left\n1500 up left\n";
const std::string BUY_AND_PLACE_DESK = "1700 move -55 -378\n1800 down left\n1900 up left\n"
                                       "2100 move 240 218\n2200 down left\n2300 up left\n"
                                       "2500 move -170 -145\n2700 down left\n2800 up left\n";
// Frames: the desk stands from about frame 60, and the advisor's hint runs
// for 100 frames from her arrival.
constexpr int WHILE_SHE_TALKS = 160;
constexpr int AFTER_SHE_LEFT = 320;

// The bubble's place at 640 x 480: its right end at the anchor's x, its top
// the anchor's rows above the panel (432); the figure to the right of it.
constexpr int PANEL_TOP = 432;
const int BUBBLE_RIGHT = advisor_place(false).anchor_x;
const int BUBBLE_TOP = PANEL_TOP - advisor_place(false).anchor_y;
constexpr int BUBBLE_HEIGHT = 72;
constexpr int SMALLEST_BUBBLE = 3 * 16;

// How far the row just under the bubble's top edge runs in one colour
// leftward from the bubble's right end: the middle tiles' width and more
// where the bubble shows, a few pixels of floor pattern where it does not.
int plate_run(const Dump& d)
{
    const int y = BUBBLE_TOP + 2;
    const uint8_t c = d.at(BUBBLE_RIGHT - 1, y);
    int x = BUBBLE_RIGHT - 1;
    while (x > 0 && d.at(x - 1, y) == c)
        --x;
    return BUBBLE_RIGHT - x;
}

int pixels_differing(const Dump& a, const Dump& b, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST(AdvisorProgram, ADeskWithoutAReceptionistBringsTheAdvisorAndHerBubble)
{
    const ProgramRun r = record("advisor-desk", OPEN_FURNISH + BUY_AND_PLACE_DESK, WHILE_SHE_TALKS);
    std::vector<uint8_t> codes;
    for (const Posted& p : commands(r))
        codes.push_back(p.code);
    const std::vector<uint8_t> expected = {CMD_OPEN_CORRIDOR_FURNISH, CMD_ORDER_OBJECT, CMD_PLACE_ORDERED_OBJECTS,
                                           CMD_PLACE_OBJECT};
    ASSERT_EQ(codes, expected);
    for (size_t i = 1; i < r.frames.size(); ++i) {
        if (r.frames[i].code == CMD_ORDER_OBJECT)
            EXPECT_EQ(r.frames[i].a1, OBJECT_RECEPTION_DESK);
        if (r.frames[i].code == CMD_PLACE_OBJECT)
            EXPECT_EQ(r.frames[i].a2 & 0xFF, OBJECT_RECEPTION_DESK);
    }
    ASSERT_EQ(r.dump.width, 640);

    // The same desk, later: the hint has run out and she has gone.
    const ProgramRun later = record("advisor-later", OPEN_FURNISH + BUY_AND_PLACE_DESK, AFTER_SHE_LEFT);
    ASSERT_EQ(later.dump.width, 640);
    EXPECT_GE(plate_run(r.dump), SMALLEST_BUBBLE);
    EXPECT_LT(plate_run(later.dump), SMALLEST_BUBBLE);
    // The bubble covers its rectangle, and the figure stands beside it.
    const int bubble = pixels_differing(r.dump, later.dump, BUBBLE_RIGHT - SMALLEST_BUBBLE, BUBBLE_TOP, BUBBLE_RIGHT,
                                        BUBBLE_TOP + BUBBLE_HEIGHT);
    EXPECT_GT(bubble, SMALLEST_BUBBLE * BUBBLE_HEIGHT / 2);
    EXPECT_GT(pixels_differing(r.dump, later.dump, 584, PANEL_TOP - 54, 640, PANEL_TOP), 200);

    // Without the desk she speaks of something else: not the same bubble.
    const ProgramRun without = record("advisor-no-desk", OPEN_FURNISH, WHILE_SHE_TALKS);
    ASSERT_EQ(without.dump.width, 640);
    const int x1 = BUBBLE_RIGHT - std::max(plate_run(r.dump), plate_run(without.dump));
    EXPECT_GT(pixels_differing(r.dump, without.dump, x1, BUBBLE_TOP + 4, BUBBLE_RIGHT, BUBBLE_TOP + BUBBLE_HEIGHT - 4),
              100);

    // Played back, the run agrees with the recording.
    expect_plays_back(r, WHILE_SHE_TALKS);
    for (const ProgramRun* run : {&r, &later, &without})
        fs::remove_all(run->data);
}

} // namespace
