// The whole program on the sample data set, level 1 started headless and
// recorded, the level-start box closed with Space first, the keyboard and
// mouse played from a script: what the local player's command record held
// is read back from the replay's frames (code at byte 5, a1 at 6, flags at
// 8, a2 at 9; the pointer at 15 and 19), and the last frame is dumped.
//
//   - edge scrolling: every frame's scroll bits are those of the pointer's
//     recorded position (2, 638, 2 and 476 the edges), and Up and Down held
//     together set neither;
//   - keys: 1 to 5 set the speeds, P pauses, F4 posts nothing without a
//     research room, Shift+Esc asks, F1 and F7 open their screens,
//     Shift+Ctrl+Esc quits at once;
//   - the panel: its strip drawn, the screen buttons shown while the pointer
//     is on the panel; the bank's left and right clicks and hire's right
//     click post their screens, the money display's right click nothing;
//   - the recorded run played back agrees with the recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

uint8_t edge_bits(int x, int y)
{
    uint8_t bits = 0;
    bits |= x <= 2 ? 4 : x >= 638 ? 8 : 0;
    bits |= y <= 2 ? 1 : y >= 476 ? 2 : 0;
    return bits;
}

TEST(PanelProgram, EdgeScrollingAndKeysReachTheRecordedCommands)
{
    const std::string script =
        // The pointer from (320, 240) to each edge and one pixel in.
        "1200 move -318 0\n1400 move 1 0\n1600 move 635 0\n1800 move -318 -238\n2000 move 0 474\n"
        "2200 move 0 -236\n"
        // Up, then Up and Down together.
        "2400 press UP\n2480 press DOWN\n2640 release UP\n2640 release DOWN\n"
        // The speeds, pause twice, F4 without a research room, Esc.
        "2800 press 1\n2880 release 1\n2960 press 2\n3040 release 2\n3120 press 3\n3200 release 3\n"
        "3280 press 4\n3360 release 4\n3440 press 5\n3520 release 5\n3600 press P\n3680 release P\n"
        "3760 press P\n3840 release P\n3920 press F4\n4000 release F4\n4080 press ESC\n4160 release ESC\n"
        // Shift+Esc asks; a right click beside the box answers no.
        "4240 press SHIFT\n4320 press ESC\n4400 release ESC\n4480 release SHIFT\n4560 move -200 -100\n"
        "4640 click right\n"
        // The bank statement and the bank manager.
        "4880 press F1\n4960 release F1\n5040 press F7\n5120 release F7\n";
    const ProgramRun r = record("keys", script, 200);
    ASSERT_GT(r.frames.size(), 100u);

    // Every frame with the pointer off the screen's centre has the scroll
    // bits of its pointer, and the edges themselves were visited. At the
    // centre only the arrow keys scroll: Up alone for the frames before Down
    // joins it, then neither.
    bool saw[5] = {};
    int up_frames = 0;
    for (size_t i = 1; i < r.frames.size(); ++i) {
        const Frame& f = r.frames[i];
        if (f.tool != 0)
            continue;
        if (f.x == 320 && f.y == 240) {
            EXPECT_NE(f.flags & 3, 3) << "frame " << i;
            EXPECT_EQ(f.flags & 0x0C, 0) << "frame " << i;
            up_frames += (f.flags & 3) == 1;
            continue;
        }
        EXPECT_EQ(f.flags & 0x0F, edge_bits(f.x, f.y)) << "frame " << i << " at " << f.x << "," << f.y;
        saw[0] |= f.x == 2;
        saw[1] |= f.x == 3;
        saw[2] |= f.x == 638;
        saw[3] |= f.y == 2;
        saw[4] |= f.y == 476;
    }
    for (const bool s : saw)
        EXPECT_TRUE(s);
    // Up is held alone for two frames, then with Down for four.
    EXPECT_GE(up_frames, 1);
    EXPECT_LE(up_frames, 3);

    const std::vector<Posted> expected = {{14, 10}, {14, 20}, {14, 30}, {14, 40}, {14, 50}, {34, 0},
                                          {34, 0},  {119, 0}, {120, 0}, {51, 0},  {51, 6}};
    EXPECT_EQ(commands(r), expected);

    // Played back, the run agrees with the recording.
    const std::string playback = run_program(r.data, "HOSPITAL_FRAMES=200", "-P1");
    EXPECT_EQ(playback.find("PLAYBACK OUT OF SYNC"), std::string::npos) << playback;
    EXPECT_FALSE(hash_line(r.output).empty()) << r.output;
    EXPECT_EQ(hash_line(playback), hash_line(r.output));
    fs::remove_all(r.data);
}

TEST(PanelProgram, ShiftCtrlEscQuitsAtOnce)
{
    const ProgramRun r = record("quit", "1300 press SHIFT\n1320 press CTRL\n1400 press ESC\n1480 release ESC\n", 100);
    EXPECT_EQ(commands(r), (std::vector<Posted>{{28, 0}}));
    EXPECT_LT(r.frames.size(), 100u); // the game ended with it
    fs::remove_all(r.data);
}

// A pixel row through the panel's right part, where the message strip and
// the screen buttons take turns.
std::vector<uint8_t> strip_row(const Dump& d, int y)
{
    std::vector<uint8_t> row;
    for (int x = 430; x < 640; ++x)
        row.push_back(d.at(x, y));
    return row;
}

TEST(PanelProgram, ThePanelIsDrawnAndShowsTheScreenButtonsWhileThePointerIsOnIt)
{
    const ProgramRun above = record("above", "1200 move 0 100\n", 50);
    const ProgramRun on = record("on", "1200 move 180 220\n", 50);
    ASSERT_EQ(above.dump.width, 640);
    ASSERT_EQ(on.dump.width, 640);
    // Not black: the panel has its art.
    int lit = 0;
    for (int y = 432; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            lit += above.dump.at(x, y) != 0;
    EXPECT_GT(lit, 640 * 48 / 2);
    // The left part is the same in both; the right part is not.
    for (int x = 0; x < 430; ++x)
        EXPECT_EQ(above.dump.at(x, 470), on.dump.at(x, 470)) << x;
    EXPECT_NE(strip_row(above.dump, 456), strip_row(on.dump, 456));
    fs::remove_all(above.data);
    fs::remove_all(on.data);
}

TEST(PanelProgram, PanelClicksPostTheirScreens)
{
    struct Case {
        const char* name;
        std::string script;
        std::vector<Posted> expected;
    };
    // The pointer from (320, 240) to the bank (20, 460), the money box
    // (100, 445) or hire (405, 460).
    const Case cases[] = {
        {"bank-left", "1200 move -300 220\n1300 down left\n1400 up left\n", {{51, 6}}},
        {"bank-right", "1200 move -300 220\n1300 click right\n", {{51, 0}}},
        {"money-then-hire", "1200 move -220 205\n1300 click right\n1500 move 305 15\n1600 click right\n", {{51, 5}}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = record(c.name, c.script, 60);
        EXPECT_EQ(commands(r), c.expected) << c.name;
        fs::remove_all(r.data);
    }
}

} // namespace
