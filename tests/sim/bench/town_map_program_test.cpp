// The town map in the whole program, on the sample data set's first level:
// what the player sees of the hospital's balance there.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct TownMapProgram : SimBench {};

// The balance stands in its box at the foot of the town map: inside the
// box's frame some pixels differ from the box's own colour (text drawn in
// that colour would not be seen).
TEST_F(TownMapProgram, TheBalanceShowsInItsBox)
{
    const auto folder = sample_data_folder();
    const std::string input = std::string(CLOSE_BRIEFING) + "4000 press T\n+200 release T\n";
    const ProgramRun r = run_program(folder, {"-L1"}, 200, input, "FULL", "HOSPITAL_FRAME_DUMP=town.bmp");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const ProgramPicture picture = program_picture(folder, "town.bmp");
    ASSERT_EQ(picture.width, 640);
    const UiRect& box = WINDOW_LAYOUT_HIGH.rects[UI_RECT_TM_BALANCE];
    constexpr int FRAME = 3; // the box's bevel
    const uint8_t fill = picture.at(box.x1 + FRAME, box.y1 + FRAME);
    int text = 0;
    for (int y = box.y1 + FRAME; y <= box.y2 - FRAME; ++y)
        for (int x = box.x1 + FRAME; x <= box.x2 - FRAME; ++x)
            text += picture.at(x, y) != fill;
    EXPECT_GT(text, 20) << "the balance's digits";
}

} // namespace
