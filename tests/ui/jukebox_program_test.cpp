// The jukebox in the whole program (recorded level 1,
// tests/ui/program_run.h): J opens it, and each way a player leaves it
// (its close button, Esc, J again, the panel's build or hire button) takes
// it away, so that the build window opens and closes after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

const std::string OPEN_JUKEBOX = key("J") + "+0 wait window jukebox\n";

bool posted(const ProgramRun& r, uint8_t code)
{
    const std::vector<Posted> c = commands(r);
    return std::any_of(c.begin(), c.end(), [&](const Posted& p) { return p.code == code; });
}

struct WayOut {
    const char* name;
    std::string steps;
};

TEST(JukeboxProgram, EveryWayOutClosesTheJukeboxAndTheBuildWindowWorksAfter)
{
    const std::string build_after =
        "+0 wait closed jukebox\n" + click("panel.build") + "+0 wait window build\n" + click("build.close");
    const WayOut cases[] = {
        {"close-button", click("jukebox.close") + build_after},
        {"esc", key("ESC") + build_after},
        {"j-again", key("J") + build_after},
        // The build and hire buttons open their windows in its place.
        {"build-button", click("panel.build") + "+0 wait window build\n" + build_after},
        {"hire-button", click("panel.hire") + "+0 wait window hire\n" + click("hire.close") + build_after},
    };
    for (const WayOut& c : cases) {
        const ProgramRun r = record(std::string("jukebox-") + c.name, OPEN_JUKEBOX + c.steps, 150);
        EXPECT_TRUE(posted(r, CMD_OPEN_WINDOW_13)) << c.name;
        EXPECT_TRUE(posted(r, CMD_CLOSE_BUILD_WINDOW)) << c.name << ": the jukebox stayed\n" << r.output;
        fs::remove_all(r.data);
    }
}

} // namespace

namespace {

// The share of the pixels of the rectangle that are the same in both frames.
int percent_alike(const Dump& a, const Dump& b, int x1, int y1, int x2, int y2)
{
    int same = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            same += a.at(x, y) == b.at(x, y);
    return same * 100 / ((x2 - x1 + 1) * (y2 - y1 + 1));
}

// The jukebox open behind a doctor's staff window keeps its own art: its
// plate (at (24, 21), 263 x 128, clear of the staff window at the right)
// looks as it does with no window in front of it. The doctor is put down
// with the jukebox open and the game paused at once, so that he stands
// where he was put (his figure at (320, 270)).
TEST(JukeboxProgram, BehindAStaffWindowTheJukeboxIsDrawnWithItsOwnArt)
{
    const std::string jukebox = hire_a_doctor() + "+300 move to 300 300\n" + OPEN_JUKEBOX + "+100 click left\n" +
                                key("P") + "+300 move to 320 270\n";
    const ProgramRun alone = record("jukebox-alone", jukebox, 110);
    const ProgramRun behind = record("jukebox-behind", jukebox + "+100 click left\n+0 wait window staff\n", 110);
    ASSERT_EQ(alone.dump.width, 640);
    ASSERT_EQ(behind.dump.width, 640);
    EXPECT_EQ(behind.output.find("HOSPITAL_INPUT"), std::string::npos) << "the staff window never opened";
    // The staff window's plate (from (392, 20)) shows in front.
    EXPECT_LT(percent_alike(alone.dump, behind.dump, 400, 30, 600, 300), 50);
    EXPECT_GT(percent_alike(alone.dump, behind.dump, 24, 21, 286, 148), 95);
    fs::remove_all(alone.data);
    fs::remove_all(behind.data);
}

} // namespace
