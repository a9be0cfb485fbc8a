// The status report, the graphs and the staff management screen in the
// whole program (recorded level 1, tests/ui/program_run.h): each opened by
// its key and closed with Esc; the report views another hospital, the
// graphs change their scale and the staff screen raises every wage by $500;
// the playback of the recording ends in the same state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

constexpr uint8_t CMD_OPEN_DIALOG = 51;
constexpr uint8_t CMD_RAISE_SALARY = 90;
constexpr uint8_t CMD_LEAVE_PANEL_SCREEN = 112;
constexpr int FRAMES = 280;

TEST(ReportProgram, TheReportScreensOpenActCloseAndPlayBackToTheSameState)
{
    // The pointer starts at (320, 240): to the third hospital's button
    // (100, 160), then the graphs' scale button (580, 415), then the staff
    // screen's rise for everyone (100, 415).
    const std::string script = "1200 press F8\n1280 release F8\n2400 move -220 -80\n2700 click left\n"
                               "3300 press ESC\n3380 release ESC\n"
                               "4400 press F5\n4480 release F5\n5600 move 480 255\n5900 click left\n"
                               "6500 press ESC\n6580 release ESC\n"
                               "7600 press F6\n7680 release F6\n8800 move -480 0\n9100 click left\n"
                               "9700 press ESC\n9780 release ESC\n";
    const ProgramRun r = record("report-screens", script, FRAMES);
    const std::vector<Posted> posted = commands(r);
    const std::vector<Posted> expected = {
        {CMD_OPEN_DIALOG, 7}, {CMD_LEAVE_PANEL_SCREEN, 0}, {CMD_OPEN_DIALOG, 4},       {CMD_LEAVE_PANEL_SCREEN, 0},
        {CMD_OPEN_DIALOG, 5}, {CMD_RAISE_SALARY, 500},     {CMD_LEAVE_PANEL_SCREEN, 0}};
    EXPECT_EQ(posted, expected);
    expect_plays_back(r, FRAMES);
    fs::remove_all(r.data);
}

} // namespace
