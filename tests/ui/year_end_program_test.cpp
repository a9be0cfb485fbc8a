// The year end in the whole program (sample level 1 headless, played at
// the highest speed past its first December): the hall of fame and then
// the awards are shown, the game goes on, the high-score file the data kit
// wrote takes the local hospital into the first row, and the recording
// plays back to the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/program_run.h"
#include "tools/datakit/high_score_file.h"

namespace {

using namespace program_run;

constexpr uint8_t CMD_TOGGLE_PAUSE = 34;
constexpr uint8_t CMD_OPEN_DIALOG = 51;
constexpr uint16_t PANEL_TOOL_MODE = 22;
constexpr int LOWEST = -2000000000;
// Past the first year end: the game's clock runs on after the screens.
constexpr const char* TICKS = "19000";
// The screens hold the pointer still: each closes by itself 1200 frames on.
constexpr size_t IDLE_FRAMES = 1200;

const std::string SCRIPT = "1000 press SPACE\n1100 release SPACE\n2000 press 5\n2100 release 5\n";

struct Row {
    std::string name;
    int32_t score;
};

Row row_of(const std::vector<uint8_t>& file, int i)
{
    const uint8_t* r = file.data() + i * 36;
    return {std::string(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), 32)),
            static_cast<int32_t>(r[32] | r[33] << 8 | r[34] << 16 | static_cast<uint32_t>(r[35]) << 24)};
}

fs::path prepare(const std::string& name)
{
    const fs::path data = fresh_data(name);
    std::vector<datakit::HighScoreEntry> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back({"Nobody " + std::to_string(i), LOWEST});
    EXPECT_TRUE(datakit::write_high_score_file((data / "save" / "hiscore.dat").string(), rows));
    std::ofstream(data / "input.txt") << SCRIPT;
    return data;
}

std::string settings(const fs::path& data, const std::string& end)
{
    return end + " HOSPITAL_INPUT=" + (data / "input.txt").string();
}

// The share of the dump's pixels that equal the panel picture's.
int percent_like(const Dump& d, const std::string& picture)
{
    const std::vector<uint8_t> pixels = read_file(fs::path(HOSPITAL_BUILD_DIR) / "data" / picture);
    if (d.width != 640 || d.height != 480 || pixels.size() != 640u * 480u)
        return -1;
    size_t same = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            same += d.at(x, y) == pixels[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
    return static_cast<int>(same * 100 / pixels.size());
}

TEST(YearEndProgram, TheHallOfFameAndTheAwardsShowTheScoreEntersAndThePlaybackAgrees)
{
    const fs::path data = prepare("year-end");
    const std::string recorded = run_program(data, settings(data, std::string("HOSPITAL_TICKS=") + TICKS), "-R1");
    const std::string hash = hash_line(recorded);
    ASSERT_FALSE(hash.empty()) << recorded;

    // The year end's screens in the recording: the panels' tool mode from
    // the hall of fame to the awards' end, one CMD_TOGGLE_PAUSE leaving
    // them, and the game going on after it.
    const std::vector<uint8_t> replay = read_file(data / "SAVE" / "PLAY.R1");
    size_t first = 0, last = 0, toggles = 0, toggle_frame = 0;
    const size_t frames = replay.size() / FRAME;
    for (size_t i = 1; i < frames; ++i) {
        const uint8_t* f = &replay[i * FRAME];
        if (u16(f + 23) == PANEL_TOOL_MODE) {
            first = first ? first : i;
            last = i;
        }
        if (f[5] == CMD_TOGGLE_PAUSE) {
            ++toggles;
            toggle_frame = i;
        }
    }
    ASSERT_GT(first, 0u) << "the year end's screens never opened";
    EXPECT_EQ(toggles, 1u);
    EXPECT_GE(toggle_frame, first + 2 * IDLE_FRAMES);
    EXPECT_LE(toggle_frame, last + 1);
    EXPECT_GT(frames, last + 100) << "the game goes on after the awards";

    // The file: still 720 bytes, the local hospital (named as the player)
    // in row 0 of the first table above the fixture's rows.
    const std::vector<uint8_t> file = read_file(data / "save" / "hiscore.dat");
    ASSERT_EQ(file.size(), 720u);
    const std::vector<uint8_t> details = read_file(data / "save" / "PLAYER.hdt");
    ASSERT_GE(details.size(), 9u);
    const std::string player(reinterpret_cast<const char*>(details.data()),
                             strnlen(reinterpret_cast<const char*>(details.data()), 9));
    EXPECT_EQ(row_of(file, 0).name, player);
    EXPECT_GT(row_of(file, 0).score, LOWEST);
    for (int i = 1; i < 20; ++i) {
        EXPECT_EQ(row_of(file, i).score, LOWEST) << i;
        EXPECT_EQ(row_of(file, i).name.rfind("Nobody ", 0), 0u) << i;
    }

    // The frames the screens show: runs that end inside each.
    const struct {
        size_t frame;
        const char* picture;
    } inside[] = {{first + 100, "qdata/fame01v.dat"}, {first + IDLE_FRAMES + 100, "qdata/award02v.dat"}};
    for (const auto& in : inside) {
        const fs::path again = prepare("year-end-frame");
        const fs::path dump = again / "frame.bmp";
        run_program(
            again,
            settings(again, "HOSPITAL_FRAMES=" + std::to_string(in.frame) + " HOSPITAL_FRAME_DUMP=" + dump.string()),
            "");
        EXPECT_GE(percent_like(read_dump(dump), in.picture), 60) << in.picture << " at frame " << in.frame;
        fs::remove_all(again);
    }

    // The recording played back reaches the same state.
    const std::string played = run_program(data, std::string("HOSPITAL_TICKS=") + TICKS, "-P1");
    EXPECT_EQ(hash_line(played), hash) << played;
    fs::remove_all(data);
}

// A saved game of sample level 1 on 26 December, a few days before the
// year end: level 1 played at the top speed and saved with Alt+S (the
// quick slot, 0). Made once for the tests that start from it.
const fs::path& december_save()
{
    static const fs::path save = [] {
        const ProgramRun r = record("year-end-december",
                                    "2000 press 5\n2100 release 5\n240000 press 4\n240100 release 4\n"
                                    "241000 press ALT\n241050 press S\n241150 release S\n241200 release ALT\n",
                                    6060);
        const fs::path kept = fs::temp_directory_path() / ("year-end-save-" + std::to_string(::getpid()));
        fs::copy_file(r.data / "save" / "PLAYER.h0", kept, fs::copy_options::overwrite_existing);
        fs::remove_all(r.data);
        return kept;
    }();
    return save;
}

// The December game loaded (-S) and played on at the top speed into the
// year end's screens with the script, recorded.
ProgramRun into_the_year_end(const std::string& name, const std::string& script)
{
    const fs::path data = fresh_data(name);
    fs::copy_file(december_save(), data / "save" / "PLAYER.h0");
    return record_in(data, "500 press 5\n600 release 5\n+0 wait screen hall_of_fame\n" + script, 400, "-Q -S -G0");
}

bool posted(const ProgramRun& r, uint8_t code)
{
    const std::vector<Posted> c = commands(r);
    return std::any_of(c.begin(), c.end(), [&](const Posted& p) { return p.code == code; });
}

// Each way a player closes the hall of fame (its cross, Esc, Space, a right
// click) brings the year's league, whose cross then leaves the year end.
TEST(YearEndProgram, TheHallOfFameClosesByItsCrossEscSpaceAndARightClick)
{
    const struct {
        const char* name;
        std::string steps;
    } ways[] = {
        {"cross", click("fame_close")},
        {"esc", key("ESC")},
        {"space", key("SPACE")},
        {"right-click", click("320 240", "right")},
    };
    for (const auto& way : ways) {
        const ProgramRun r =
            into_the_year_end(std::string("hall-of-fame-") + way.name,
                              "+500 move to 320 240\n" + way.steps + "+0 wait screen league\n" + click("awd_leave"));
        EXPECT_TRUE(posted(r, CMD_TOGGLE_PAUSE)) << way.name << ": the hall of fame stayed\n" << r.output;
        fs::remove_all(r.data);
    }
}

// The click on the league's cross leaves the year end and is used up: it
// does not land on the panel's graphs button beneath it once the game is
// back.
TEST(YearEndProgram, TheClickThatClosesTheLeagueIsUsedUp)
{
    const ProgramRun r =
        into_the_year_end("league-cross", click("fame_close") + "+0 wait screen league\n" + click("awd_leave") +
                                              "+0 wait screen game\n+2000 move to 320 240\n");
    EXPECT_TRUE(posted(r, CMD_TOGGLE_PAUSE)) << r.output;
    EXPECT_FALSE(posted(r, CMD_OPEN_DIALOG)) << "the graphs screen opened";
    EXPECT_EQ(r.output.find("HOSPITAL_INPUT"), std::string::npos) << r.output;
    fs::remove_all(r.data);
}

} // namespace
