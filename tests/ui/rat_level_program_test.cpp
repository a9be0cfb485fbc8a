// The rat-shooting levels 13 and 14 started directly (-L13, -L14) in the
// whole program: whatever their settings say, a player meets the rat
// panel (where the ordinary panel's build button would be there is none)
// and the slowest speeds are not to be had (key 1 does nothing).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

bool posted(const ProgramRun& r, uint8_t code)
{
    const std::vector<Posted> c = commands(r);
    return std::any_of(c.begin(), c.end(), [&](const Posted& p) { return p.code == code; });
}

TEST(RatLevelProgram, LevelsThirteenAndFourteenStartAsRatShootingLevels)
{
    const std::string script = "1000 press SPACE\n1100 release SPACE\n" + click("panel.build") + key("1");
    for (const char* level : {"13", "14"}) {
        const ProgramRun r = record_in(fresh_data(std::string("rat-level-") + level), script, 80,
                                       std::string("-Q -L") + level);
        EXPECT_FALSE(posted(r, CMD_OPEN_BUILD_WINDOW)) << level << ": the ordinary panel";
        EXPECT_FALSE(posted(r, CMD_SET_SPEED)) << level;
        fs::remove_all(r.data);
    }
    // Level 1 beside them: its panel builds, and key 1 slows the game.
    const ProgramRun ordinary = record("rat-level-1", click("panel.build") + key("1"), 80);
    EXPECT_TRUE(posted(ordinary, CMD_OPEN_BUILD_WINDOW));
    EXPECT_TRUE(posted(ordinary, CMD_SET_SPEED));
    fs::remove_all(ordinary.data);
}

} // namespace
