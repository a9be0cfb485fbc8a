// The casebook and the bank manager in the whole program (recorded level 1,
// tests/ui/program_run.h): opened by their keys, a charge raised by the
// held arrow key, a loan taken by its button, each closed with Esc; the
// playback of the recording ends in the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

constexpr uint8_t CMD_OPEN_DIALOG = 51;
constexpr uint8_t CMD_TAKE_LOAN = 102;
constexpr uint8_t CMD_RAISE_CHARGE = 110;
constexpr uint8_t CMD_LEAVE_PANEL_SCREEN = 112;
constexpr uint8_t CMD_SHOW_STAFF = 135;
constexpr int FRAME_MS = 40;

// The frames (by index) that hold the code.
std::vector<size_t> frames_with(const ProgramRun& r, uint8_t code)
{
    std::vector<size_t> out;
    for (size_t i = 1; i < r.frames.size(); ++i)
        if (r.frames[i].code == code)
            out.push_back(i);
    return out;
}

TEST(ManagementProgram, HoldingTheRightArrowInTheCasebookRaisesTheChargeAboutFourTimesASecond)
{
    // F2 opens the casebook; the right arrow is held for two seconds.
    const std::string script = "1200 press F2\n1280 release F2\n2000 press RIGHT\n4000 release RIGHT\n"
                               "4600 press ESC\n4680 release ESC\n";
    const ProgramRun r = record("casebook-raise", script, 140);
    ASSERT_GT(r.frames.size(), 120u);
    ASSERT_EQ(frames_with(r, CMD_OPEN_DIALOG).size(), 1u);
    EXPECT_EQ(r.frames[frames_with(r, CMD_OPEN_DIALOG)[0]].a1, 1) << "dialog 1, the casebook";
    const std::vector<size_t> raised = frames_with(r, CMD_RAISE_CHARGE);
    ASSERT_GE(raised.size(), 7u);
    EXPECT_LE(raised.size(), 9u);
    EXPECT_EQ(r.frames[raised[0]].a1, 1) << "the first press moves by 1 %";
    const uint16_t condition = r.frames[raised[0]].a2;
    EXPECT_GE(condition, 1);
    for (size_t k = 0; k < raised.size(); ++k) {
        EXPECT_EQ(r.frames[raised[k]].a2, condition);
        EXPECT_GE(r.frames[raised[k]].a1, 1);
        EXPECT_LE(r.frames[raised[k]].a1, 10);
        if (k > 0) {
            EXPECT_GT((raised[k] - raised[k - 1]) * FRAME_MS, 250u) << "never closer than 250 ms";
            EXPECT_GE(r.frames[raised[k]].a1, r.frames[raised[k - 1]].a1) << "the step only grows";
        }
    }
    EXPECT_GE(r.frames[raised.back()].a1, 2) << "the later ones move by more";
    EXPECT_EQ(frames_with(r, CMD_LEAVE_PANEL_SCREEN).size(), 1u);

    expect_plays_back(r, 140);
    fs::remove_all(r.data);
}

TEST(ManagementProgram, TheBankManagerBorrowsByItsButtonAndThePlaybackAgrees)
{
    // F7 opens the bank manager; the pointer from (320, 240) to the borrow
    // button (560, 370) and a click; Esc.
    const std::string script = "1200 press F7\n1280 release F7\n1600 move 240 130\n1900 click left\n"
                               "2500 press ESC\n2580 release ESC\n";
    const ProgramRun r = record("bank-borrow", script, 100);
    const std::vector<Posted> posted = commands(r);
    const std::vector<Posted> expected = {{CMD_OPEN_DIALOG, 6}, {CMD_TAKE_LOAN, 0}, {CMD_LEAVE_PANEL_SCREEN, 0}};
    EXPECT_EQ(posted, expected);
    const std::string playback = run_program(r.data, "HOSPITAL_FRAMES=100", "-P1");
    EXPECT_EQ(playback.find("PLAYBACK OUT OF SYNC"), std::string::npos) << playback;
    EXPECT_EQ(hash_line(playback), hash_line(r.output));
    fs::remove_all(r.data);
}

// A handyman hired through the hire window and put down, then the staff
// screen opened from the panel, his category and row chosen and the view
// clicked: the game comes back in its own colours with his window open.
TEST(ManagementProgram, GoingToAStaffMemberFromTheStaffScreenComesBackToTheGame)
{
    const std::string pointer_to = "move -3000 -3000\n+1 move ";
    const std::string click = "+200 down left\n+80 up left\n";
    const std::string script = "3000 " + pointer_to + "405 455\n" + click +                // the hire window
                               "+600 " + pointer_to + "235 160\n" + click +                // handymen
                               "+600 " + pointer_to + "290 322\n" + click +                // hire him
                               "+600 " + pointer_to + "300 230\n" + click +                // put him down
                               "+600 " + pointer_to + "447 455\n+300 move 1 0\n" + click + // the staff screen
                               "+1500 " + pointer_to + "240 40\n" + click +                // handymen
                               "+400 " + pointer_to + "100 110\n" + click +                // his row
                               "+400 " + pointer_to + "520 120\n" + click;                 // the view
    const ProgramRun r = record("staff-screen-to-member", script, 400);
    const std::vector<Posted> posted = commands(r);
    EXPECT_NE(std::find(posted.begin(), posted.end(), Posted{CMD_SHOW_STAFF, 0}), posted.end());
    ASSERT_EQ(r.dump.width, 640);
    // The dump's palette (after the 54-byte header) is not the black one
    // the screen faded to.
    int lit = 0;
    for (size_t c = 0; c < 256; ++c)
        lit += r.dump.bytes[54 + 4 * c] + r.dump.bytes[55 + 4 * c] + r.dump.bytes[56 + 4 * c] > 0 ? 1 : 0;
    EXPECT_GT(lit, 100);
    // His window's picture (its well at the top of the window at the right
    // of the screen) shows the world through it: floor tiles of several
    // shades, not the one colour of a filled well.
    std::set<uint8_t> shades;
    for (int y = 50; y < 110; ++y)
        for (int x = 440; x < 540; ++x)
            shades.insert(r.dump.at(x, y));
    EXPECT_GE(shades.size(), 4u);
}

} // namespace
