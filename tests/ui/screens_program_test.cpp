// The policy and bank statement screens in the whole program (recorded
// level 1, tests/ui/program_run.h): opened by their keys, the policy
// changed by its switch and sliders, both closed with Esc; the frame dump
// while a screen is open shows its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

constexpr uint8_t CMD_OPEN_DIALOG = 51;
constexpr uint8_t CMD_LEAVE_PANEL_SCREEN = 112;
constexpr uint8_t CMD_SET_POLICY = 113;

struct Command {
    uint8_t code;
    uint16_t a1, a2;
    bool operator==(const Command&) const = default;
};

// The commands in order, a run of the same one counted once.
std::vector<Command> distinct_commands(const ProgramRun& r)
{
    std::vector<Command> out;
    for (size_t i = 1; i < r.frames.size(); ++i) {
        const Frame& f = r.frames[i];
        const Command c{f.code, f.a1, f.a2};
        if (f.code && (out.empty() || !(out.back() == c)))
            out.push_back(c);
    }
    return out;
}

int count(const ProgramRun& r, const Command& c)
{
    int n = 0;
    for (size_t i = 1; i < r.frames.size(); ++i)
        n += Command{r.frames[i].code, r.frames[i].a1, r.frames[i].a2} == c;
    return n;
}

// The rows of the dump that equal the panel picture's, over the top rows
// the screens never draw on (the pointer and its tooltips stay below them).
int rows_like_picture(const Dump& d, const std::string& picture, int rows)
{
    const std::vector<uint8_t> pixels = read_file(fs::path(HOSPITAL_BUILD_DIR) / "data" / picture);
    if (d.width != 640 || d.height != 480 || pixels.size() != 640u * 480u)
        return -1;
    int same = 0;
    for (int y = 0; y < rows; ++y) {
        bool equal = true;
        for (int x = 0; x < 640; ++x)
            equal &= d.at(x, y) == pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
        same += equal;
    }
    return same;
}

// The pointer from (320, 240): to the switch's "no" half (360, 365), F3,
// a click there; right of slider 3's track (560, 228) held; slider 1's
// track at x 302 (value (302 - 32 - 150) / 3 = 40) held.
const std::string POLICY_SCRIPT = "1200 move 40 125\n1300 press F3\n1380 release F3\n1800 click left\n"
                                  "1900 move 200 -137\n2000 down left\n2200 up left\n"
                                  "2300 move -258 -133\n2400 down left\n2500 up left\n";

TEST(ScreensProgram, ThePolicyScreenShowsItsPictureAndPostsEveryChange)
{
    const ProgramRun r = record("policy-open", POLICY_SCRIPT, 110);
    ASSERT_GT(r.frames.size(), 100u);
    const std::vector<Command> posted = distinct_commands(r);
    const std::vector<Command> expected = {
        {CMD_OPEN_DIALOG, 2, 0}, {CMD_SET_POLICY, 5, 0}, {CMD_SET_POLICY, 3, 2000}, {CMD_SET_POLICY, 1, 40}};
    EXPECT_EQ(posted, expected);
    // Held right of the track, the maximum goes out every frame.
    EXPECT_GT(count(r, {CMD_SET_POLICY, 3, 2000}), 3);
    EXPECT_EQ(rows_like_picture(r.dump, "qdata/pol01v.dat", 30), 30) << "the policy picture";
    // The tool mode the screen entered with.
    EXPECT_EQ(r.frames.back().tool, 28);
    fs::remove_all(r.data);
}

TEST(ScreensProgram, EscLeavesThePolicyScreenAndThePlaybackAgrees)
{
    const ProgramRun r = record("policy-esc", POLICY_SCRIPT + "2700 press ESC\n2780 release ESC\n", 150);
    const std::vector<Command> posted = distinct_commands(r);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), (Command{CMD_LEAVE_PANEL_SCREEN, 0, 0}));
    EXPECT_EQ(count(r, {CMD_LEAVE_PANEL_SCREEN, 0, 0}), 1) << "left once, back in the game";
    EXPECT_EQ(r.frames.back().tool, 0);
    EXPECT_EQ(rows_like_picture(r.dump, "qdata/pol01v.dat", 30), 0) << "the game view is back";

    expect_plays_back(r, 150);
    fs::remove_all(r.data);
}

TEST(ScreensProgram, TheBankStatementOpensWithF1AndClosesWithSpace)
{
    struct Case {
        const char* name;
        std::string script;
        int frames;
        std::vector<Command> expected;
        bool open_at_end;
    };
    const Case cases[] = {
        {"statement-open", "1200 move 0 -100\n1300 press F1\n1380 release F1\n", 70, {{CMD_OPEN_DIALOG, 0, 0}}, true},
        {"statement-space",
         "1200 move 0 -100\n1300 press F1\n1380 release F1\n1800 press SPACE\n1880 release SPACE\n",
         100,
         {{CMD_OPEN_DIALOG, 0, 0}, {CMD_LEAVE_PANEL_SCREEN, 0, 0}},
         false},
    };
    for (const Case& c : cases) {
        const ProgramRun r = record(c.name, c.script, c.frames);
        EXPECT_EQ(distinct_commands(r), c.expected) << c.name;
        EXPECT_EQ(rows_like_picture(r.dump, "qdata/stat01v.dat", 4), c.open_at_end ? 4 : 0) << c.name;
        fs::remove_all(r.data);
    }
}

} // namespace
