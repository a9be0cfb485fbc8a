// The drop-down menus in the whole program (recorded level 1,
// tests/ui/program_run.h): the bar shows while the pointer touches the top
// edge; holding the left button on a title, down its list into the speed
// submenu and letting go over an item changes the game speed, and the
// playback of the recording prints the same state hash.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

constexpr uint8_t CMD_SAVE_GAME = 12;
constexpr uint8_t CMD_SET_SPEED = 14;
constexpr uint8_t CMD_OPEN_CONFIRM_BOX = 119;
constexpr uint8_t CMD_CONFIRM_NO = 120;
constexpr uint8_t CMD_QUIT = 28;
constexpr uint8_t CMD_SAVE_CANCELLED = 140;

// The colours of row y of the dump between x1 and x2.
std::set<uint8_t> row_colours(const Dump& d, int y, int x1, int x2)
{
    std::set<uint8_t> out;
    for (int x = x1; x < x2; ++x)
        out.insert(d.at(x, y));
    return out;
}

// From (320, 240) to the second title (120, 10); the list of that menu
// starts at the bar's foot (24) with rows 18 pixels high: its eighth row
// (y 158) opens the speed submenu beside it (x from 233), whose second row
// (y 176) is the slow speed.
const std::string SPEED_SCRIPT = "1200 move -200 -230\n1300 down left\n1400 move 0 148\n1500 move 140 0\n"
                                 "1600 move 0 18\n1700 up left\n";

TEST(MenusProgram, TheBarShowsOnlyWhileThePointerTouchesTheTopEdge)
{
    const ProgramRun top = record("menus-top", "1200 move -200 -238\n", 45);
    const ProgramRun below = record("menus-below", "1200 move -200 -40\n", 45);
    ASSERT_EQ(top.dump.width, 640);
    ASSERT_EQ(below.dump.width, 640);
    // The bar's top edge is one flat band across the screen; the view
    // beneath it is not.
    EXPECT_EQ(row_colours(top.dump, 2, 8, 632).size(), 1u);
    EXPECT_GT(row_colours(below.dump, 2, 8, 632).size(), 1u);
    EXPECT_TRUE(commands(top).empty());
    fs::remove_all(top.data);
    fs::remove_all(below.data);
}

TEST(MenusProgram, ASpeedChosenFromTheMenuIsRecordedAndPlaysBackToTheSameHash)
{
    const ProgramRun r = record("menus-speed", SPEED_SCRIPT, 120);
    ASSERT_GT(r.frames.size(), 100u);
    EXPECT_EQ(commands(r), (std::vector<Posted>{{CMD_SET_SPEED, 20}}));
    expect_plays_back(r, 120);
    // Let go below every item instead: nothing is posted and the game runs
    // on at its own speed to another state.
    const ProgramRun outside = record(
        "menus-outside", "1200 move -200 -230\n1300 down left\n1400 move 0 148\n1600 move 0 200\n1700 up left\n", 120);
    EXPECT_TRUE(commands(outside).empty());
    EXPECT_NE(hash_line(outside.output), hash_line(r.output));
    fs::remove_all(r.data);
    fs::remove_all(outside.data);
}

TEST(MenusProgram, The320By200ItemSwitchesTheScreen)
{
    // The third title (240, 10); its second row (y 51) is 320 x 200.
    const ProgramRun r = record("menus-low", "1200 move -80 -230\n1300 down left\n1400 move 0 41\n1500 up left\n", 60);
    EXPECT_EQ(r.dump.width, 320);
    EXPECT_EQ(r.dump.height, 200);
    EXPECT_TRUE(commands(r).empty()) << "a machine's own screen, no command";
    fs::remove_all(r.data);
}

// The first title (20, 10); its second row (y 51) opens the save slots
// beside the list (x from 99), slot 2 on their second row (y 69).
const std::string SAVE_SCRIPT = "1200 move -300 -230\n1300 down left\n1400 move 0 41\n1500 move 100 0\n1600 move 0 18\n"
                                "1700 up left\n";

TEST(MenusProgram, SavingToAnEmptySlotSavesAndToTheSameSlotAsksFirst)
{
    const std::string again = "2200 move -100 -59\n2300 down left\n2400 move 0 41\n2500 move 100 18\n2600 up left\n"
                              "3000 press ESC\n3080 release ESC\n";
    const ProgramRun r = record("menus-save", SAVE_SCRIPT + again, 110);
    const std::vector<Posted> expected = {{CMD_SAVE_GAME, 2}, {CMD_OPEN_CONFIRM_BOX, 0}, {CMD_SAVE_CANCELLED, 0}};
    EXPECT_EQ(commands(r), expected);
    fs::remove_all(r.data);
}

// At 320 x 200 the lists reach down to the panel, over the advisor's
// bubble and the windows: a menu held open shows on top of them (the
// frame's last drawing but the tooltip). The game switched to 320 x 200
// through its menu while the advisor talks above the panel's right end;
// the Options title (75, 1) held and the pointer down on its fifth item
// (y 61), whose volume submenu opens beside the list, down over the
// bubble: where the two meet the frame differs from the one with the
// button up, where the bubble shows alone.
TEST(MenusProgram, AtTheSmallScreenAHeldMenuShowsOverTheAdvisorsBubble)
{
    const std::string small = "1200 move -80 -230\n1300 down left\n1400 move 0 41\n1500 up left\n"
                              "1700 move -3000 -3000\n2200 move 75 1\n";
    const ProgramRun held = record("menus-over-bubble", small + "2300 down left\n2400 move 0 60\n", 75);
    const ProgramRun up = record("menus-bubble-only", small + "2400 move 0 60\n", 75);
    ASSERT_EQ(held.dump.width, 320);
    ASSERT_EQ(up.dump.width, 320);
    // The submenu's column (from 165, 50 wide) over the bubble's three
    // lines (from 194 across, 113 to 149 down).
    int differing = 0, pixels = 0;
    for (int y = 115; y < 148; ++y)
        for (int x = 196; x < 208; ++x) {
            ++pixels;
            differing += held.dump.at(x, y) != up.dump.at(x, y);
        }
    EXPECT_GT(differing, pixels / 2) << differing << " of " << pixels;
    fs::remove_all(held.data);
    fs::remove_all(up.data);
}

// The question before quitting (Shift+Esc) answered by quick clicks, the
// button's press and release within one frame, as a fast hand or the
// script's "click" gives: a click away from the box does nothing, one on
// "no" (372, 282) answers no; asked again, one on "yes" (285, 282) quits.
TEST(MenusProgram, QuickClicksAnswerTheQuestionBeforeQuitting)
{
    const std::string ask = "1200 press SHIFT\n1250 press ESC\n1300 release ESC\n1350 release SHIFT\n";
    const ProgramRun no = record("menus-quick-no",
                                 ask + "1600 move -200 -200\n1700 click left\n1900 move 252 242\n2000 click left\n", 80);
    const std::vector<Posted> answered_no = {{CMD_OPEN_CONFIRM_BOX, 0}, {CMD_CONFIRM_NO, 0}};
    EXPECT_EQ(commands(no), answered_no);
    const ProgramRun yes = record("menus-quick-yes", ask + "1600 move -35 42\n2000 click left\n", 80);
    const std::vector<Posted> quit = {{CMD_OPEN_CONFIRM_BOX, 0}, {CMD_QUIT, 0}};
    EXPECT_EQ(commands(yes), quit);
    fs::remove_all(no.data);
    fs::remove_all(yes.data);
}

} // namespace
