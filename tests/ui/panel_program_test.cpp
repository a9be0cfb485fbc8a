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

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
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
    const ProgramRun r = record("panel-keys", script, 200);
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
    expect_plays_back(r, 200);
    fs::remove_all(r.data);
}

TEST(PanelProgram, ShiftCtrlEscQuitsAtOnce)
{
    const ProgramRun r =
        record("panel-quit", "1300 press SHIFT\n1320 press CTRL\n1400 press ESC\n1480 release ESC\n", 100);
    EXPECT_EQ(commands(r), (std::vector<Posted>{{28, 0}}));
    EXPECT_LT(r.frames.size(), 100u); // the game ended with it
    fs::remove_all(r.data);
}

TEST(PanelProgram, EscAfterOtherKeysAnswersTheQuitQuestionNo)
{
    // Space closed the level-start box and Shift comes before Esc: the box
    // still hears the Esc pressed while it is open.
    const ProgramRun r = record(
        "esc",
        "1300 press SHIFT\n1400 press ESC\n1480 release ESC\n1560 release SHIFT\n1800 press ESC\n1880 release ESC\n",
        60);
    const std::vector<Posted> posted = commands(r);
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted[0], (Posted{119, 0}));
    EXPECT_EQ(posted[1], (Posted{120, 0}));
    fs::remove_all(r.data);
}

TEST(PanelProgram, ARunThatSetsASpeedAndQuitsPlaysBackToItsHash)
{
    // Quitting saves the player's details with the new speed; the playback
    // starts at the speed the recording started at all the same.
    struct Case {
        const char* name;
        const char* key;
    };
    for (const Case& c : {Case{"slow", "1"}, Case{"fast", "5"}}) {
        const std::string script = std::string("1300 press ") + c.key + "\n1380 release " + c.key +
                                   "\n1600 press SHIFT\n1620 press CTRL\n1700 press ESC\n1780 release ESC\n";
        const ProgramRun r = record(c.name, script, 100);
        ASSERT_EQ(commands(r).back(), (Posted{28, 0})) << c.name;
        const std::string playback = run_program(r.data, "HOSPITAL_FRAMES=100", "-P1");
        EXPECT_FALSE(hash_line(r.output).empty()) << r.output;
        EXPECT_EQ(hash_line(playback), hash_line(r.output)) << c.name;
        fs::remove_all(r.data);
    }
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
    const ProgramRun above = record("panel-above", "1200 move 0 100\n", 50);
    const ProgramRun on = record("panel-on", "1200 move 180 220\n", 50);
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
        const ProgramRun r = record(std::string("panel-") + c.name, c.script, 60);
        EXPECT_EQ(commands(r), c.expected) << c.name;
        fs::remove_all(r.data);
    }
}

} // namespace

namespace {

// Hiring from the panel: the hire entry opens the hire window, the doctors'
// button shows the first doctor, next the second, hire puts him on the
// pointer (tool mode 3) and a click on the hospital's floor puts him down.
// The window with his face is dumped while he is shown; the recorded run
// plays back to the same state.
TEST(PanelProgram, HiringFromThePanelPutsADoctorDown)
{
    // The pointer from (320, 240) to hire (405, 460), the doctors' button
    // (235, 79), next (407, 323), hire (290, 323), then the floor (440, 223).
    const std::string script = "1200 move 85 220\n1300 down left\n1400 up left\n"
                               "1600 move -170 -381\n1700 down left\n1800 up left\n"
                               "2000 move 172 244\n2100 down left\n2200 up left\n"
                               "2400 move -117 0\n2500 down left\n2600 up left\n"
                               "2800 move 150 -100\n3000 down left\n3100 up left\n";
    const ProgramRun r = record("hire", script, 100);
    std::vector<Frame> posted;
    size_t hire_frame = 0;
    for (size_t i = 1; i < r.frames.size(); ++i)
        if (r.frames[i].code) {
            posted.push_back(r.frames[i]);
            if (r.frames[i].code == 48)
                hire_frame = i;
        }
    ASSERT_EQ(posted.size(), 5u);
    const uint8_t codes[] = {46, 47, 50, 48, 5};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(posted[i].code, codes[i]) << i;
    EXPECT_EQ(posted[1].a1, 1); // doctors
    EXPECT_EQ(posted[2].a1, 1); // next
    EXPECT_EQ(posted[3].a1, 1); // a doctor
    const uint16_t hired = posted[3].a2;
    EXPECT_NE(hired, 0);
    EXPECT_EQ(posted[4].a2, hired) << "the one put down is the one hired";
    EXPECT_NE(posted[4].a1, 0) << "on a cell";
    ASSERT_GT(r.frames.size(), hire_frame + 2);
    EXPECT_EQ(r.frames[hire_frame + 2].tool, 3) << "he is on the pointer";
    EXPECT_EQ(r.frames.back().tool, 0) << "and put down";

    // Played back, the run agrees with the recording.
    expect_plays_back(r, 100);
    fs::remove_all(r.data);

    // While the doctor is shown: his face in its frame of colour 156 where
    // the hire window's layout puts it (the window at (197, 22), the frame
    // from (287, 68) to (355, 146)), two pixels thick, the face inside not
    // blank.
    const ProgramRun shown = record("hire-shown", script, 52);
    ASSERT_EQ(shown.dump.width, 640);
    for (int x = 287; x <= 355; ++x) {
        EXPECT_EQ(shown.dump.at(x, 146), 156) << x;
        EXPECT_EQ(shown.dump.at(x, 68), 156) << x;
    }
    std::set<uint8_t> face;
    for (int y = 70; y <= 144; ++y)
        for (int x = 289; x <= 353; ++x)
            face.insert(shown.dump.at(x, y));
    EXPECT_GT(face.size(), 4u) << "a drawn face, not a blank";
    fs::remove_all(shown.data);
}

} // namespace
