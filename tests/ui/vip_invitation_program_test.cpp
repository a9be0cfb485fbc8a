// VIP invitations refused in the whole program: sample level 1 with its
// visits brought forward to a day (a line added to the test's copy of the
// level's settings), a reception desk bought and placed; each invitation's
// icon in the panel's message strip is clicked, which opens its fax, and
// the fax's second answer key declines the visit; the next invitation comes
// a day later and is declined alike. Played back, the recording ends in the
// recording's state.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/ui/screens/fax.h"
#include "game/world/player_calls.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

// A reception desk bought through the furnish window and placed in the
// corridor at (320, 150).
const std::string PLACE_DESK = click("panel.furnish") + "+0 wait window furnish\n" + click("furnish.row_1") +
                               click("furnish.confirm") + "+0 wait closed furnish\n" + click("320 150");
// The invitation's icon, the first in the message strip, opens its fax;
// the fax's second answer key (484, 315) declines the visit. Twice: the
// next invitation comes a day later.
const std::string DECLINE = "+0 wait screen fax\n+500 move to 484 315\n+200 click left\n+0 wait screen game\n";
const std::string DECLINE_TWO_INVITATIONS = "6500 move to panel.call_1\n+200 click left\n" + DECLINE +
                                            "10500 move to panel.call_1\n+200 click left\n" + DECLINE;
constexpr int FRAMES = 330;

// The level's settings are lines ending in CR LF.
void invite_after_a_day(const fs::path& data)
{
    std::ofstream settings(data / "levels" / "FULL01.sam", std::ios::app | std::ios::binary);
    settings << "#gbv.MayorLaunch 1\r\n";
}

TEST(VipInvitationProgram, InvitationsDeclinedAtTheFaxPlayBackToTheSameState)
{
    const ProgramRun r =
        record("vip-invitations", PLACE_DESK + DECLINE_TWO_INVITATIONS, FRAMES, invite_after_a_day);
    std::vector<Posted> events;
    for (size_t i = 1; i < r.frames.size(); ++i) {
        const Frame& f = r.frames[i];
        if (f.code != CMD_PLAYER_CALL && f.code != CMD_FAX_REPLY)
            continue;
        events.push_back({f.code, f.a1});
        if (f.code == CMD_FAX_REPLY)
            EXPECT_LT(f.a2, 11) << "the reply carries the visitor's kind";
    }
    // Each click on the icon opens an invitation, each answer declines it,
    // and a declined visit lets the next invitation come.
    const std::vector<Posted> expected = {{CMD_PLAYER_CALL, CALL_VIP_INVITATION},
                                          {CMD_FAX_REPLY, FAX_DECLINE_VIP},
                                          {CMD_PLAYER_CALL, CALL_VIP_INVITATION},
                                          {CMD_FAX_REPLY, FAX_DECLINE_VIP}};
    EXPECT_EQ(events, expected);

    expect_plays_back(r, FRAMES);
    fs::remove_all(r.data);
}

} // namespace
