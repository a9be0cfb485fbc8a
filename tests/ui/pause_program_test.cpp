// The whole program on the sample data set, level 1 started headless, the
// advisor sent away and the game paused with P: the pause shade lies on the
// screen once. Many frames later the screen shows what the first paused
// frames showed: the shade does not fall again on what is not drawn again
// (it turned the panel black, which is drawn only when it changes), and the
// panel keeps its buttons, balance and date readable under it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

constexpr int PANEL_TOP = 432;

// The advisor sent away (Shift+A), the pointer still in the view, P at 3 s
// of the clock, which the 62nd frame reaches.
constexpr const char* PAUSE = "1300 press SHIFT\n1350 press A\n1400 release A\n1450 release SHIFT\n"
                              "1500 move 0 -100\n3000 press P\n3100 release P\n";
constexpr int UNPAUSED_FRAMES = 55;
constexpr int PAUSED_FRAMES = 70;

// A colour's brightness from the dump's palette (blue, green, red, 0).
int brightness(const Dump& d, uint8_t colour)
{
    const size_t at = 54 + 4 * static_cast<size_t>(colour);
    return d.bytes[at] + d.bytes[at + 1] + d.bytes[at + 2];
}

// The panel's pixels of at least a third of full brightness.
int bright_panel_pixels(const Dump& d)
{
    int n = 0;
    for (int y = PANEL_TOP; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            n += brightness(d, d.at(x, y)) * 3 >= 255 * 3;
    return n;
}

TEST(PauseProgram, TheShadeFallsOnceAndThePanelStaysReadable)
{
    const ProgramRun before = record("pause-before", PAUSE, UNPAUSED_FRAMES);
    const ProgramRun soon = record("pause-soon", PAUSE, PAUSED_FRAMES);
    const ProgramRun later = record("pause-later", PAUSE, PAUSED_FRAMES + 300);
    for (const ProgramRun* r : {&before, &soon, &later}) {
        ASSERT_EQ(r->dump.width, 640) << r->output;
        ASSERT_EQ(r->dump.height, 480);
    }
    EXPECT_FALSE(soon.dump.pixels == before.dump.pixels) << "the paused screen is shaded";
    EXPECT_TRUE(later.dump.pixels == soon.dump.pixels) << "300 paused frames later the screen is the same";
    const int bright_before = bright_panel_pixels(before.dump);
    ASSERT_GT(bright_before, 1000) << "the unpaused panel has light parts";
    EXPECT_GT(bright_panel_pixels(later.dump), bright_before / 4) << "the shaded panel is not black";
}

} // namespace
