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

std::string click(const std::string& target) { return "+300 move to " + target + "\n+100 click left\n"; }
std::string key(const std::string& name) { return "+300 press " + name + "\n+80 release " + name + "\n"; }

const std::string OPEN_JUKEBOX = "1400 move to 320 200\n" + key("J") + "+0 wait window jukebox\n";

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
