// The call icons of the panel's message strip in the whole program
// (recorded level 1, its visitors' invitations brought forward to a day, a
// reception desk placed): a player who brings the pointer down from the
// view onto the first icon, a few pixels at a time as a hand moves, keeps
// the strip with its icons in sight all the way, and a click on the icon
// opens its call.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/world/player_calls.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

const std::string PLACE_DESK = click("panel.furnish") + "+0 wait window furnish\n" + click("furnish.row_1") +
                               click("furnish.confirm") + "+0 wait closed furnish\n" + click("320 150");

// The level's settings are lines ending in CR LF.
void invite_after_a_day(const fs::path& data)
{
    std::ofstream settings(data / "levels" / "FULL01.sam", std::ios::app | std::ios::binary);
    settings << "#gbv.MayorLaunch 1\r\n";
}

// Once the invitation's icon rests in the strip: the pointer 40 pixels
// above the icon's middle, then down 3 pixels a frame, `steps` times.
std::string come_down(int steps)
{
    std::string s = "7000 move to panel.call_1\n+40 move 0 -40\n";
    for (int i = 0; i < steps; ++i)
        s += "+40 move 0 3\n";
    return s;
}

// The share in percent of the panel's row y from x1 to x2 that has the
// row's most common colour: high for the strip's plain background, low for
// the screen buttons' pictures.
int plain_percent(const Dump& d, int y, int x1, int x2)
{
    std::map<uint8_t, int> count;
    int most = 0;
    for (int x = x1; x <= x2; ++x)
        most = std::max(most, ++count[d.at(x, y)]);
    return most * 100 / (x2 - x1 + 1);
}

TEST(CallIconsProgram, ComingDownOntoACallIconKeepsTheStripAndTheClickOpensTheCall)
{
    // Nine steps leave the pointer 13 pixels above the 20-pixel icon's
    // middle, just above it: the strip still shows, not the screen buttons.
    const ProgramRun above = record("call-icons-above", PLACE_DESK + come_down(9), 182, invite_after_a_day);
    ASSERT_EQ(above.dump.width, 640);
    EXPECT_GE(plain_percent(above.dump, 455, 440, 630), 75) << "the screen buttons took the strip's place";

    const ProgramRun onto =
        record("call-icons-onto", PLACE_DESK + come_down(13) + "+1000 click left\n", 230, invite_after_a_day);
    std::vector<Posted> calls;
    for (const Posted& p : commands(onto))
        if (p.code == CMD_PLAYER_CALL)
            calls.push_back(p);
    EXPECT_EQ(calls, (std::vector<Posted>{{CMD_PLAYER_CALL, CALL_VIP_INVITATION}}));
    fs::remove_all(above.data);
    fs::remove_all(onto.data);
}

} // namespace
