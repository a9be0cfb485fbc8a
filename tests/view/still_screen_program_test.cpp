// The whole program in a window (SDL's dummy driver) on the sample data set:
// level 1, its opening box answered and the game paused, so that nothing on
// the screen moves (nobody has arrived yet). The game goes on drawing every frame and copying what it
// drew, but the window shows a frame only when it looks different: once the
// level is still, nothing more is presented. Unpaused, the date moves on and
// the window shows each new day.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Presents {
    unsigned count = 0;
    unsigned last_frame = 0;
    bool read = false;
};

// Runs `hospital -L1` windowed for `frames` frames with the input script;
// what it printed about its presents.
Presents run_windowed(const std::string& name, const std::string& script, int frames)
{
    const fs::path dir = fs::temp_directory_path() / ("still-screen-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::copy(fs::path(HOSPITAL_BUILD_DIR) / "data", dir, fs::copy_options::recursive);
    std::ofstream(dir / "input.txt") << script;
    const fs::path out = dir / "out.txt";
    const std::string command = "cd " + dir.string() + " && HOSPITAL_PRESENTS=1 HOSPITAL_FRAMES=" +
                                std::to_string(frames) + " HOSPITAL_INPUT=" + (dir / "input.txt").string() +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + HOSPITAL_BUILD_DIR +
                                "/hospital -Q -L1 >" + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    Presents p;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (std::sscanf(line.c_str(), "presents: %u, the last in frame %u", &p.count, &p.last_frame) == 2)
            p.read = true;
    fs::remove_all(dir);
    return p;
}

// The level's opening box answered (at whichever second it has opened by:
// the clock is the real one, and a busy machine loads the level slower),
// then the pause key at 7 s, before frame 175 of the 40 ms frames.
constexpr const char* ANSWER_BOX = "0 move 320 200\n"
                                   "1000 press SPACE\n1100 release SPACE\n2000 press SPACE\n2100 release SPACE\n"
                                   "3000 press SPACE\n3100 release SPACE\n4000 press SPACE\n4100 release SPACE\n"
                                   "5000 press SPACE\n5100 release SPACE\n";
constexpr const char* PAUSE = "7000 press P\n7100 release P\n";
constexpr int FRAMES = 300;
constexpr int SETTLED = 60; // frames at the end in which a still level shows nothing new

TEST(StillScreenProgram, APausedLevelPresentsNothingOnceSettled)
{
    const Presents p = run_windowed("paused", std::string(ANSWER_BOX) + PAUSE, FRAMES);
    ASSERT_TRUE(p.read) << "the program prints its presents";
    EXPECT_GT(p.count, 0u) << "the level was shown";
    EXPECT_LE(p.last_frame, static_cast<unsigned>(FRAMES - SETTLED))
        << "after the pause nothing changes, so the window shows nothing new";
}

// The box answered as above, then Shift+A once the level is surely up (a
// key sent while a loaded machine is still starting is lost, and the key
// toggles, so it is sent once): it sends the advisor away, who comes to
// speak on the new level.
constexpr const char* ANSWER_BOX_ADVISOR_OFF =
    "0 move 320 200\n"
    "1000 press SPACE\n1100 release SPACE\n2000 press SPACE\n2100 release SPACE\n3000 press SPACE\n"
    "3100 release SPACE\n4000 press SPACE\n4100 release SPACE\n5000 press SPACE\n5100 release SPACE\n"
    "5500 press SHIFT\n5550 press A\n5600 release A\n5650 release SHIFT\n";
constexpr int RUNNING_FRAMES = 500;

TEST(StillScreenProgram, ARunningLevelPresentsEachChangeOnly)
{
    // Unpaused, the empty level's only change once the advisor is gone is
    // the panel's date (a day is about two seconds), so frames keep being
    // shown to the end of the run, but few of them: the game draws and
    // copies every frame. The first 140 frames or so show the advisor
    // talking.
    const Presents p = run_windowed("running", ANSWER_BOX_ADVISOR_OFF, RUNNING_FRAMES);
    ASSERT_TRUE(p.read);
    EXPECT_GT(p.last_frame, static_cast<unsigned>(RUNNING_FRAMES - SETTLED));
    EXPECT_LT(p.count, static_cast<unsigned>(RUNNING_FRAMES / 4));
}

} // namespace
