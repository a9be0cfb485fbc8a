// The whole program on the sample data set: level 1 started headless for 50
// frames, recorded as replay 1, with the last frame dumped. The level-start
// box (level 1's briefing, left pending by the start) opens in the first
// frames and holds the game: from the frame it opens every replay frame's
// tool-mode word reads 37, and the dump shows the box centred on the screen
// with the pull-down sheet's frame and close button.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/spritesheet.h"
#include "tests/view/frame_dump.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t REPLAY_FRAME = 405;
constexpr size_t TOOL_MODE_AT = 23;
constexpr int TOOL_INFO_BOX = 37;
constexpr int SCREEN_W = 640, SCREEN_H = 480;

std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct InfoBoxRun {
    Dump dump;
    std::vector<uint8_t> replay;
    fs::path data; // the copy of the data set, kept for the sprites
};

InfoBoxRun run_level_one()
{
    InfoBoxRun r;
    r.data = fs::temp_directory_path() / ("info-box-" + std::to_string(::getpid()));
    fs::remove_all(r.data);
    fs::copy(fs::path(HOSPITAL_BUILD_DIR) / "data", r.data, fs::copy_options::recursive);
    fs::create_directories(r.data / "SAVE");
    const fs::path dump = r.data / "frame.bmp";
    const std::string command =
        "cd " + r.data.string() + " && HOSPITAL_HEADLESS=1 HOSPITAL_FRAMES=50 HOSPITAL_FRAME_DUMP=" + dump.string() +
        " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + HOSPITAL_BUILD_DIR + "/hospital -Q -L1 -R1 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    r.dump = read_dump(dump);
    r.replay = read_file(r.data / "SAVE" / "PLAY.R1");
    return r;
}

// A sprite of a fill-run sheet as pixels, -1 where it is transparent.
struct Picture {
    int width = 0, height = 0;
    std::vector<int> pixels;
};

Picture sprite_picture(const fs::path& stem, int n)
{
    std::vector<uint8_t> tab = read_file(stem.string() + ".tab");
    std::vector<uint8_t> dat = read_file(stem.string() + ".dat");
    Picture p;
    if (tab.size() < (static_cast<size_t>(n) + 1) * sizeof(GaSprite) || dat.empty())
        return p;
    auto* sprites = reinterpret_cast<GaSprite*>(tab.data());
    GaSpriteSheetStateReset();
    GaScreenStateReset();
    GaSpriteSheetSetup(sprites, tab.data() + tab.size(), dat.data(), dat.data() + dat.size());
    const GaSprite& s = sprites[n];
    p.width = s.width;
    p.height = s.height;
    // Drawn twice over two backgrounds: a pixel the sprite leaves shows both.
    std::vector<uint8_t> first(static_cast<size_t>(p.width * p.height), 1), second(first.size(), 2);
    GaScreen& g = ga_screen();
    for (auto* buffer : {&first, &second}) {
        g.work_buffer = buffer->data();
        g.buffer_width = p.width;
        g.buffer_height = p.height;
        GaScreenSetGraphicsWindow(0, 0, p.width, p.height);
        GaSpriteDrawFillRuns(0, 0, &s);
    }
    for (size_t i = 0; i < first.size(); ++i)
        p.pixels.push_back(first[i] == second[i] ? first[i] : -1);
    GaSpriteSheetStateReset();
    GaScreenStateReset();
    return p;
}

bool picture_at(const Dump& d, const Picture& p, int x, int y)
{
    if (x < 0 || y < 0 || x + p.width > d.width || y + p.height > d.height || p.width == 0)
        return false;
    for (int j = 0; j < p.height; ++j)
        for (int i = 0; i < p.width; ++i) {
            const int want = p.pixels[static_cast<size_t>(j * p.width + i)];
            if (want >= 0 && d.at(x + i, y + j) != want)
                return false;
        }
    return true;
}

// Every place of the dump that shows the picture.
// Where the picture lies whole in the view above the control panel (whose
// bevelled buttons share the frame pieces' look).
std::vector<std::pair<int, int>> find(const Dump& d, const Picture& p)
{
    // Above the panel and the advisor's strip over it, where the figure
    // and its bubble (plain plates in the sample art) may show.
    constexpr int PANEL_TOP = 432;
    constexpr int ADVISOR_STRIP = 72;
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y + p.height <= std::min(d.height, PANEL_TOP - ADVISOR_STRIP); ++y)
        for (int x = 0; x + p.width <= d.width; ++x)
            if (picture_at(d, p, x, y))
                found.emplace_back(x, y);
    return found;
}

struct InfoBoxProgram : ::testing::Test {
    static inline std::optional<InfoBoxRun> run;
    static void SetUpTestSuite() { run = run_level_one(); }
    static void TearDownTestSuite()
    {
        fs::remove_all(run->data);
        run.reset();
    }
};

TEST_F(InfoBoxProgram, FromTheFrameTheBoxOpensTheToolModeReads37)
{
    const std::vector<uint8_t>& replay = run->replay;
    ASSERT_GT(replay.size(), 0u);
    ASSERT_EQ(replay.size() % REPLAY_FRAME, 0u);
    const size_t frames = replay.size() / REPLAY_FRAME;
    size_t opened = frames;
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* word = &replay[f * REPLAY_FRAME + TOOL_MODE_AT];
        const int tool = word[0] | word[1] << 8;
        if (opened == frames && tool == TOOL_INFO_BOX)
            opened = f;
        if (opened < frames)
            EXPECT_EQ(tool, TOOL_INFO_BOX) << "frame " << f;
    }
    EXPECT_GT(opened, 0u) << "the start's own frame has no box";
    EXPECT_LT(opened, 5u) << "the box opens in the first frames";
}

TEST_F(InfoBoxProgram, TheDumpShowsTheBoxCentredWithItsFrameAndCloseButton)
{
    const Dump& d = run->dump;
    ASSERT_EQ(d.width, SCREEN_W);
    ASSERT_EQ(d.height, SCREEN_H);
    const fs::path sheet = run->data / "data" / "pulldv";
    const Picture top_right = sprite_picture(sheet, 13);
    const Picture bottom_right = sprite_picture(sheet, 15);
    const Picture bottom_left = sprite_picture(sheet, 17);
    const Picture close = sprite_picture(sheet, 19);
    const auto corners = find(d, bottom_right);
    ASSERT_EQ(corners.size(), 1u) << "one box";
    const int right = corners[0].first + bottom_right.width;
    const int bottom = corners[0].second + bottom_right.height;
    // Its left and top from the other corners in line with this one.
    int left = -1, top = -1;
    for (const auto& [x, y] : find(d, bottom_left))
        if (y + bottom_left.height == bottom)
            left = x;
    for (const auto& [x, y] : find(d, top_right))
        if (x + top_right.width == right)
            top = y;
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    const int width = right - left, height = bottom - top;
    EXPECT_EQ(left, (SCREEN_W - width) / 2);
    EXPECT_EQ(top, (SCREEN_H - height) / 2);
    EXPECT_TRUE(picture_at(d, close, right - 12 - close.width, bottom - 12 - close.height))
        << "the close button at its corner, 12 pixels inside the frame";
}

} // namespace
