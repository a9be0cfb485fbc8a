// What a player meets in level 1's first minutes, in the whole program
// (recorded level 1, tests/ui/program_run.h): a quick save refused while
// the level's welcome box holds the game says so in the panel; the load
// submenu lists the eight slots; the Display menu's view option cuts the
// walls away.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

constexpr uint8_t CMD_LOAD_GAME = 13;

// Level 1 with the welcome box left open: the script's keys reach the box.
Dump run_with_box_open(const fs::path& data, const std::string& script, int frames)
{
    {
        std::ofstream in(data / "input.txt");
        in << script;
    }
    const fs::path dump = data / "frame.bmp";
    run_program(data,
                "HOSPITAL_FRAMES=" + std::to_string(frames) + " HOSPITAL_INPUT=" + (data / "input.txt").string() +
                    " HOSPITAL_FRAME_DUMP=" + dump.string(),
                "");
    return read_dump(dump);
}

// The panel's message strip, right of the panel's buttons.
std::vector<uint8_t> strip(const Dump& d)
{
    std::vector<uint8_t> out;
    for (int y = 440; y < 472; ++y)
        for (int x = 430; x < 640; ++x)
            out.push_back(d.at(x, y));
    return out;
}

TEST(LevelStartProgram, AQuickSaveWhileTheWelcomeBoxIsOpenIsRefusedInThePanel)
{
    const fs::path quiet_data = fresh_data("start-quiet");
    const fs::path saved_data = fresh_data("start-alt-s");
    const Dump quiet = run_with_box_open(quiet_data, "", 60);
    const Dump refused =
        run_with_box_open(saved_data, "1200 press LALT\n1300 press S\n1400 release S\n1500 release LALT\n", 60);
    ASSERT_EQ(quiet.width, 640);
    ASSERT_EQ(refused.width, 640);
    EXPECT_TRUE(fs::is_empty(saved_data / "SAVE")) << "nothing saved";
    EXPECT_NE(strip(quiet), strip(refused)) << "the panel says the game was not saved";
    fs::remove_all(quiet_data);
    fs::remove_all(saved_data);
}

// The first title (20, 10); its first row (y 33) opens the load slots
// beside the list (x from 99), eight rows of 18 pixels from y 33: the
// first loads slot 1, the eighth slot 8, and below them there is none.
TEST(LevelStartProgram, TheLoadSubmenuListsTheEightSlots)
{
    const struct {
        int row;
        std::vector<Posted> posted;
    } cases[] = {{0, {{CMD_LOAD_GAME, 1}}}, {7, {{CMD_LOAD_GAME, 8}}}, {8, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const ProgramRun r = record("start-load", "1200 move -300 -230\n1300 down left\n1400 move 0 23\n1500 move 100 0\n"
                                    "1600 move 0 " + std::to_string(18 * c.row) + "\n1700 up left\n",
                                    60);
        EXPECT_EQ(commands(r), c.posted);
        fs::remove_all(r.data);
    }
}

// The third title (240, 10); its third row (y 69) is the view option.
const std::string VIEW_OPTION = "1200 move -80 -230\n1300 down left\n1400 move 0 59\n1500 up left\n";

// The view below the menu bar and above the panel.
std::vector<uint8_t> view(const Dump& d)
{
    std::vector<uint8_t> out;
    for (int y = 40; y < 400; ++y)
        for (int x = 0; x < d.width; ++x)
            out.push_back(d.at(x, y));
    return out;
}

TEST(LevelStartProgram, TheViewOptionCutsTheWallsAwayAndBack)
{
    const std::string away = "2300 move 0 200\n";
    const ProgramRun plain = record("start-walls", away, 60);
    const ProgramRun once = record("start-walls-once", VIEW_OPTION + away, 60);
    const ProgramRun twice =
        record("start-walls-twice", VIEW_OPTION + "1800 move 0 -59\n1900 down left\n2000 move 0 59\n2100 up left\n" + away,
               60);
    ASSERT_EQ(plain.dump.width, 640);
    EXPECT_NE(view(plain.dump), view(once.dump)) << "the walls change height";
    EXPECT_EQ(view(plain.dump), view(twice.dump));
    EXPECT_TRUE(commands(once).empty()) << "a machine's own view, no command";
    for (const ProgramRun* r : {&plain, &once, &twice})
        fs::remove_all(r->data);
}

} // namespace
