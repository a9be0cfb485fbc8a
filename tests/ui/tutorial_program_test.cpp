// The tutorial in the whole program: a player who says yes to the tutorial
// on the game set-up's options page starts level 1 with the advisor's first
// step in her bubble and the panel's furnish entry flashing one frame in
// ten; clicking it opens the corridor's furnish window with the reception
// desk's tooltip shown at once. The recording plays back to the same state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

// Front-end scripts (times in milliseconds, a frame every 40): the name
// page, the main menu's new game, the options page's tutorial "yes" (420,
// 319) or not, start (320, 416), the briefing, and Space for the level's
// first box. The level runs from about frame 400.
const std::string NEW_GAME = "6000 move -75 -70\n+200 click left\n";
const std::string TUTORIAL_YES = "9000 move 250 247\n+200 click left\n+400 move -100 97\n+200 click left\n";
const std::string TUTORIAL_NO = "9000 move 150 344\n+200 click left\n";
const std::string INTO_THE_LEVEL = "12000 click left\n16000 press SPACE\n+200 release SPACE\n";
// The pointer onto the panel's furnish entry (305, 455), from the start
// button, where the panel shows its buttons; then a click.
const std::string ONTO_FURNISH = "17000 move -15 39\n";
const std::string CLICK_FURNISH = ONTO_FURNISH + "18000 down left\n+100 up left\n";

std::string name_page()
{
    std::ifstream in(std::string(HOSPITAL_SOURCE_DIR) + "/tests/front_end_name.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct FrontEndRun {
    fs::path data;
    std::string output;
    Dump dump;
};

FrontEndRun play(const std::string& name, const std::string& script, int frames, const std::string& options = "")
{
    FrontEndRun r;
    r.data = fresh_data(name);
    std::ofstream(r.data / "input.txt") << name_page() << script;
    const fs::path dump = r.data / "frame.bmp";
    r.output = run_hospital(r.data,
                            "HOSPITAL_FRAMES=" + std::to_string(frames) + " HOSPITAL_INPUT=" +
                                (r.data / "input.txt").string() + " HOSPITAL_FRAME_DUMP=" + dump.string(),
                            options);
    r.dump = read_dump(dump);
    return r;
}

int differing(const Dump& a, const Dump& b, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += a.at(x, y) != b.at(x, y);
    return n;
}

// The advisor's bubble at 640 x 480: the row under its top edge runs in one
// colour leftward from its right end (x 560, top 76 rows above the panel).
int tutorial_plate_run(const Dump& d)
{
    const int y = 432 - 76 + 2;
    int x = 559;
    while (x > 0 && d.at(x - 1, y) == d.at(559, y))
        --x;
    return 560 - x;
}

// Of ten frames in a row, how many show the rectangle unlike most of them
// do; the frames' runs are removed.
int frames_unlike_the_rest(const std::string& name, const std::string& script, int from, int x1, int y1, int x2, int y2)
{
    std::vector<Dump> dumps;
    for (int f = from; f < from + 10; ++f) {
        const FrontEndRun r = play(name + std::to_string(f), script, f);
        fs::remove_all(r.data);
        if (r.dump.width != 640)
            return -1;
        dumps.push_back(r.dump);
    }
    int unlike = 0;
    for (const Dump& d : dumps) {
        int alike = 0;
        for (const Dump& other : dumps)
            alike += differing(d, other, x1, y1, x2, y2) == 0;
        unlike += alike <= 5;
    }
    return unlike;
}

constexpr int IN_THE_LEVEL = 480;

TEST(TutorialProgram, TheFirstStepSpeaksInTheAdvisorsBubbleAndFlashesTheFurnishEntry)
{
    const std::string tutorial = NEW_GAME + TUTORIAL_YES + INTO_THE_LEVEL;
    const FrontEndRun shown = play("tutorial-shown", tutorial, IN_THE_LEVEL);
    const FrontEndRun plain = play("tutorial-no", NEW_GAME + TUTORIAL_NO + INTO_THE_LEVEL, IN_THE_LEVEL);
    ASSERT_EQ(shown.dump.width, 640) << shown.output;
    ASSERT_EQ(plain.dump.width, 640) << plain.output;
    // Her bubble holds the tutorial's first step; without the tutorial she
    // says something else or nothing.
    EXPECT_GE(tutorial_plate_run(shown.dump), 3 * 16);
    EXPECT_GT(differing(shown.dump, plain.dump, 80, 356, 560, 428), 500);

    // With the pointer on the panel, the furnish entry (280..330 x
    // 432..480) shows pressed in one frame of ten; never without the
    // tutorial.
    EXPECT_EQ(frames_unlike_the_rest("tutorial-flash", tutorial + ONTO_FURNISH, 500, 280, 432, 330, 480), 1);
    EXPECT_EQ(frames_unlike_the_rest("plain-flash", NEW_GAME + TUTORIAL_NO + INTO_THE_LEVEL + ONTO_FURNISH, 500, 280,
                                     432, 330, 480),
              0);
    fs::remove_all(shown.data);
    fs::remove_all(plain.data);
}

TEST(TutorialProgram, ClickingTheFurnishEntryOpensTheWindowWithTheDesksTooltipAtOnce)
{
    const FrontEndRun clicked =
        play("tutorial-clicked", NEW_GAME + TUTORIAL_YES + INTO_THE_LEVEL + CLICK_FURNISH, IN_THE_LEVEL, "-R4");
    const FrontEndRun plain =
        play("tutorial-plain-clicked", NEW_GAME + TUTORIAL_NO + INTO_THE_LEVEL + CLICK_FURNISH, IN_THE_LEVEL);
    ASSERT_EQ(clicked.dump.width, 640) << clicked.output;
    ASSERT_EQ(plain.dump.width, 640) << plain.output;
    // The recording holds the click's command, CMD_OPEN_CORRIDOR_FURNISH,
    // and nothing before it.
    const fs::path upper = clicked.data / "SAVE" / "PLAY.R4";
    const std::vector<uint8_t> replay = read_file(fs::exists(upper) ? upper : clicked.data / "save" / "PLAY.R4");
    ASSERT_GE(replay.size(), FRAME);
    std::vector<uint8_t> codes;
    for (size_t at = FRAME; at + FRAME <= replay.size(); at += FRAME)
        if (replay[at + 5])
            codes.push_back(replay[at + 5]);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), CMD_OPEN_CORRIDOR_FURNISH);
    // The furnish window (163, 40) stands in both; the tutorial's run has
    // the first row's tooltip over the window's top edge at once.
    EXPECT_GT(differing(clicked.dump, plain.dump, 256, 36, 410, 66), 500);

    // Played back (the front end is not in a replay: the same script leads
    // to the level), the run ends in the recording's state.
    const std::string playback = run_hospital(clicked.data,
                                              "HOSPITAL_FRAMES=" + std::to_string(IN_THE_LEVEL) +
                                                  " HOSPITAL_INPUT=" + (clicked.data / "input.txt").string(),
                                              "-P4");
    EXPECT_EQ(playback.find("PLAYBACK OUT OF SYNC"), std::string::npos) << playback;
    EXPECT_FALSE(hash_line(clicked.output).empty()) << clicked.output;
    EXPECT_EQ(hash_line(playback), hash_line(clicked.output));
    fs::remove_all(clicked.data);
    fs::remove_all(plain.data);
}

} // namespace
