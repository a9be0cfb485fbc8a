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

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/view/frame_dump.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t FRAME = 405;

struct Frame {
    uint8_t code;
    uint16_t a1;
    uint8_t flags;
    uint16_t a2;
    int32_t x, y;
    uint16_t tool;
};

std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int32_t i32(const uint8_t* p) { return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

struct ProgramRun {
    std::vector<Frame> frames;
    Dump dump;
    std::string output;
    fs::path data;
};

// A copy of the data set per test, so the runs do not share files.
fs::path fresh_data(const std::string& name)
{
    const fs::path data = fs::temp_directory_path() / ("panel-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::copy(fs::path(HOSPITAL_BUILD_DIR) / "data", data, fs::copy_options::recursive);
    fs::create_directories(data / "SAVE");
    return data;
}

std::string run_program(const fs::path& data, const std::string& settings, const std::string& options)
{
    const fs::path out = data / "out.txt";
    const std::string command = "cd " + data.string() + " && HOSPITAL_HEADLESS=1 HOSPITAL_STATE_HASH=1 " + settings +
                                " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + HOSPITAL_BUILD_DIR +
                                "/hospital -Q -L1 " + options + " >" + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const std::vector<uint8_t> text = read_file(out);
    return {text.begin(), text.end()};
}

// Level 1 recorded as replay 1 with the input script (after Space closes
// the level-start box), for at most `frames` frames.
ProgramRun record(const std::string& name, const std::string& script, int frames)
{
    ProgramRun r;
    r.data = fresh_data(name);
    {
        std::ofstream in(r.data / "input.txt");
        in << "1000 press SPACE\n1100 release SPACE\n" << script;
    }
    const fs::path dump = r.data / "frame.bmp";
    r.output =
        run_program(r.data,
                    "HOSPITAL_FRAMES=" + std::to_string(frames) + " HOSPITAL_INPUT=" + (r.data / "input.txt").string() +
                        " HOSPITAL_FRAME_DUMP=" + dump.string(),
                    "-R1");
    r.dump = read_dump(dump);
    const std::vector<uint8_t> replay = read_file(r.data / "SAVE" / "PLAY.R1");
    for (size_t at = 0; at + FRAME <= replay.size(); at += FRAME) {
        const uint8_t* f = &replay[at];
        r.frames.push_back(Frame{f[5], u16(f + 6), f[8], u16(f + 9), i32(f + 15), i32(f + 19), u16(f + 23)});
    }
    return r;
}

uint8_t edge_bits(int x, int y)
{
    uint8_t bits = 0;
    bits |= x <= 2 ? 4 : x >= 638 ? 8 : 0;
    bits |= y <= 2 ? 1 : y >= 476 ? 2 : 0;
    return bits;
}

struct Posted {
    uint8_t code;
    uint16_t a1;
    bool operator==(const Posted&) const = default;
};

std::vector<Posted> commands(const ProgramRun& r)
{
    std::vector<Posted> out;
    for (size_t i = 1; i < r.frames.size(); ++i) // frame 0 holds the level's start
        if (r.frames[i].code)
            out.push_back({r.frames[i].code, r.frames[i].a1});
    return out;
}

std::string hash_line(const std::string& output)
{
    const size_t at = output.find("state hash: ");
    return at == std::string::npos ? "" : output.substr(at, 20);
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
