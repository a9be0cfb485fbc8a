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

// The desk as the advisor's run buys and places it: the panel's furnish
// entry (305, 455), the furnish window's first row (250, 77) and its
// confirm button (490, 295), then a free corridor cell (320, 150).
const std::string BUY_AND_PLACE_VIP_DESK = "1300 move -15 215\n1400 down left\n1500 up left\n"
                                       "1700 move -55 -378\n1800 down left\n1900 up left\n"
                                       "2100 move 240 218\n2200 down left\n2300 up left\n"
                                       "2500 move -170 -145\n2700 down left\n2800 up left\n";
// The first icon of the message strip (446, 456), the invitation's second
// answer key (484, 315), and back to the icon for the next invitation.
const std::string DECLINE_TWO_INVITATIONS = "6500 move 126 306\n6700 click left\n"
                                            "7200 move 38 -141\n7400 click left\n"
                                            "7600 move -38 141\n10500 click left\n"
                                            "10800 move 38 -141\n11000 click left\n";
constexpr int VIP_FRAMES = 270;

// The level's settings are lines ending in CR LF.
void invite_after_a_day(const fs::path& data)
{
    std::ofstream settings(data / "levels" / "FULL01.sam", std::ios::app | std::ios::binary);
    settings << "#gbv.MayorLaunch 1\r\n";
}

TEST(VipInvitationProgram, InvitationsDeclinedAtTheFaxPlayBackToTheSameState)
{
    const ProgramRun r =
        record("vip-invitations", BUY_AND_PLACE_VIP_DESK + DECLINE_TWO_INVITATIONS, VIP_FRAMES, invite_after_a_day);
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

    expect_plays_back(r, VIP_FRAMES);
    fs::remove_all(r.data);
}

} // namespace
