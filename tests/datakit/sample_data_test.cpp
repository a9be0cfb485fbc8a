// The generated sample data set: made twice, byte for byte the same, and
// every file that start-up and the front end read loads through the
// program's own loaders (data tables, the packed-aware file loader, the
// language file indexer, the sprite sheets and their drawers). The tests
// read the set the build generated (build/data), which none of them writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/display/font_cache.h"
#include "game/files/save_game.h"
#include "game/frontend/main_menu.h"
#include "game/session/replay.h"
#include "game/settings/language.h"
#include "game/settings/player_details.h"
#include "game/view/screen_layout.h"
#include "library/datatable.h"
#include "library/files.h"
#include "library/memory.h"
#include "library/palette.h"
#include "library/rnc.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/sprite_plain_runs.h"
#include "library/spritesheet.h"
#include "library/translucency.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/face_art.h"
#include "tests/datakit/sample_palette.h"
#include "tools/datakit/font_files.h"
#include "tools/datakit/sheet_preview.h"
#include "tools/datakit/window_art.h"

namespace {

namespace fs = std::filesystem;

fs::path make_data_set(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("sample-data-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    const std::string command = std::string(HOSPITAL_BUILD_DIR) + "/makedata all " + dir.string() + " " +
                                std::string(HOSPITAL_SOURCE_DIR) + "/data-src >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return dir;
}

struct SampleData : ::testing::Test {
    static inline const fs::path first = fs::path(HOSPITAL_BUILD_DIR) / "data";

    void SetUp() override
    {
        // The data set is the DOS root: the game's own relative names.
        platform::set_files(std::make_unique<platform::Files>(first.string(), "", false));
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaDataStateReset();
        GaSpriteSheetStateReset();
        GaScreenStateReset();
    }
    void TearDown() override
    {
        GaScreenStateReset();
        GaSpriteSheetStateReset();
        GaMemoryStateReset();
        platform::set_files(nullptr);
    }

    // A file as the game loads it; empty when it does not load.
    static std::vector<uint8_t> load(const std::string& name)
    {
        const int length = GaFileLengthRnc(name.c_str());
        if (length <= 0)
            return {};
        std::vector<uint8_t> bytes(static_cast<size_t>(length) + 255);
        if (GaFileLoadAt(name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size())) != length)
            return {};
        bytes.resize(static_cast<size_t>(length));
        return bytes;
    }
    static bool packed_on_disk(const std::string& name)
    {
        const auto raw = datakit::read_binary_file((first / name).string());
        return raw && GaRncIsPacked(raw->data(), static_cast<uint32_t>(raw->size()));
    }
};

TEST_F(SampleData, TwoRunsGiveTheSameBytes)
{
    const fs::path second = make_data_set("second");
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(first))
        if (e.is_regular_file())
            files[fs::relative(e.path(), first).string()] = *datakit::read_binary_file(e.path().string());
    size_t seen = 0;
    for (const auto& e : fs::recursive_directory_iterator(second))
        if (e.is_regular_file()) {
            const std::string name = fs::relative(e.path(), second).string();
            ++seen;
            ASSERT_TRUE(files.count(name)) << name << " only in the second run";
            if (name == "rodadezi.cfg")
                continue; // names its own folder
            EXPECT_EQ(files[name], *datakit::read_binary_file(e.path().string())) << name;
        }
    EXPECT_EQ(seen, files.size());
    EXPECT_GT(seen, 100u);
    fs::remove_all(second);
}

// The rows start-up and the front end load through data tables, loaded as
// one table: GaDataLoadAll counts (and asserts on) every row that fails.
TEST_F(SampleData, StartUpAndFrontEndFilesLoadAsDataTables)
{
    const char* const names[] = {
        "qdata/load01v.pal", "qdata/load01v.dat", "data/mpalette.dat", "data/mpointer.tab", "data/mpointer.dat",
        "datam/mpointer.tab", "datam/mpointer.dat", "qdata/spointer.tab", "qdata/spointer.dat", "qdata/face01v.dat",
        "qdatam/face01m.dat", "qdata/ghost66.dat", "qdata/ghost1.dat", "qdata/ghost2.dat", "qdata/title01v.dat",
        "qdata/title01v.pal", "qdata/main01m.dat", "qdata/main01m.pal", "qdata/main02m.tab", "qdata/main02m.dat",
        "qdata/pref01v.dat", "qdata/pref01v.pal", "qdata/pref02v.tab", "qdata/pref02v.dat", "qdata/cred01v.dat",
        "qdata/cred01v.pal", "data/lang-0.dat", "data/lang-1.dat", "data/lang-2.dat", "data/lang-3.dat",
        "data/lang-4.dat", "data/lang-5.dat",
    };
    constexpr size_t N = sizeof names / sizeof names[0];
    std::vector<void*> buffers(N, nullptr);
    std::vector<GaDataTable> table(N + 1);
    for (size_t i = 0; i < N; ++i) {
        std::strncpy(table[i].name, names[i], sizeof table[i].name - 1);
        table[i].buffer_cell = &buffers[i];
    }
    EXPECT_EQ(GaDataLoadAll(table.data()), 0);
    for (size_t i = 0; i < N; ++i)
        EXPECT_GT(table[i].size, 0u) << names[i];
    GaDataFreeAll(table.data());
}

// The set ships the folder the program saves into and records replays in,
// reached by the paths the program itself makes for them.
TEST_F(SampleData, HoldsTheSaveFolderAsTheProgramOpensIt)
{
    new_game_state_reset();
    std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/%s.h", "NURSE");
    char paths[3][64];
    ASSERT_TRUE(save_file_path(8, paths[0], sizeof paths[0]));
    ASSERT_TRUE(player_details_path(paths[1], sizeof paths[1]));
    std::snprintf(paths[2], sizeof paths[2], REPLAY_FILE_FORMAT, 1);
    for (char* path : paths) {
        char* slash = std::strrchr(path, '/');
        ASSERT_NE(slash, nullptr) << path;
        *slash = '\0';
        EXPECT_EQ(GaDirExists(path), 1) << path;
    }
    new_game_state_reset();
}

TEST_F(SampleData, SomeFilesArePackedAndLoadUnpacked)
{
    const struct {
        const char* name;
        size_t size;
    } packed[] = {{"data/lang-0.dat", 0}, {"qdata/ghost66.dat", GA_GHOST_TABLE_SIZE}, {"qdata/main01m.dat", 64000}};
    for (const auto& p : packed) {
        EXPECT_TRUE(packed_on_disk(p.name)) << p.name;
        const auto bytes = load(p.name);
        EXPECT_FALSE(bytes.empty()) << p.name;
        if (p.size) {
            EXPECT_EQ(bytes.size(), p.size) << p.name;
        }
    }
    EXPECT_FALSE(packed_on_disk("data/lang-1.dat")) << "both kinds are in the set";
}

// Every packed file unpacks in place within the buffer its loader reads it
// into: the translucency tables, the full-screen pictures and the level
// maps (the level's block) fill buffers of exactly their size, every other
// loader gives room to spare for any leeway (at most 255 bytes).
TEST_F(SampleData, EveryPackedFileUnpacksWithinItsLoadersBuffer)
{
    int packed = 0;
    for (const auto& e : fs::recursive_directory_iterator(first)) {
        if (!e.is_regular_file())
            continue;
        const std::string name = fs::relative(e.path(), first).string();
        const auto raw = datakit::read_binary_file(e.path().string());
        ASSERT_TRUE(raw) << name;
        if (!GaRncIsPacked(raw->data(), static_cast<uint32_t>(raw->size())))
            continue;
        ++packed;
        GaRncHeader h{};
        ASSERT_TRUE(GaRncReadHeader(raw->data(), static_cast<uint32_t>(raw->size()), &h)) << name;
        fs::path picture = e.path();
        picture.replace_extension(".pal");
        const bool exact = name.starts_with("qdata/ghost") || name.starts_with("levels/level.l") ||
                           (e.path().extension() == ".dat" && fs::exists(picture));
        const uint32_t room = exact ? 0 : 255;
        EXPECT_LE(h.leeway, room) << name;
        std::vector<uint8_t> buffer(std::max<size_t>(raw->size(), size_t{h.unpacked_size} + room));
        ASSERT_LE(raw->size(), size_t{h.unpacked_size} + room) << name << ": the file itself fits the buffer";
        std::copy(raw->begin(), raw->end(), buffer.begin());
        EXPECT_EQ(GaRncUnpackChecked(buffer.data(), static_cast<uint32_t>(raw->size()), buffer.data(),
                                     h.unpacked_size + room),
                  static_cast<int32_t>(h.unpacked_size))
            << name;
        std::vector<uint8_t> apart(h.unpacked_size);
        ASSERT_EQ(GaRncUnpackChecked(raw->data(), static_cast<uint32_t>(raw->size()), apart.data(), h.unpacked_size),
                  static_cast<int32_t>(h.unpacked_size))
            << name;
        EXPECT_TRUE(std::equal(apart.begin(), apart.end(), buffer.begin())) << name << ": in place as apart";
    }
    EXPECT_GE(packed, 4);
}

// Every sprite sheet of the set reads cleanly with the drawer the program
// draws it with: the fill-run drawer for the sheets drawn whole and in
// place (the control panel, the menus, the watch, the windows' banks and
// the full-screen panels' sheets), the plain-run drawers for every other.
TEST_F(SampleData, EverySheetReadsWithTheDrawerTheProgramUsesForIt)
{
    std::set<std::string> fill_runs = {
        "data/panel02v", "data/panel04v",  "data/pulldv",   "data/watch01v",  "datam/panel02m", "datam/panel04m",
        "datam/pulldm",  "datam/watch01m", "qdata/main02m", "qdata/pref02v",  "datam/mutton01", "qdata/stat02v",
        "qdata/pol02v",  "qdata/res02v",   "qdata/bank02v", "qdata/drugn02v", "qdata/town02v",  "qdata/bid02v",
        "qdata/fame02v", "qdata/award03v", "qdata/rep02v",  "qdata/graph02v", "qdata/staff02v", "qdata/lettr02v", "qdata/fax02v"};
    for (int kind = 0; kind <= 13; ++kind)
        if (kind != 7 && kind != 8)
            fill_runs.insert("qdata/req" + std::string(kind < 10 ? "0" : "") + std::to_string(kind) + "v");
    int sheets = 0, fill_sheets = 0;
    for (const auto& e : fs::recursive_directory_iterator(first)) {
        if (!e.is_regular_file() || e.path().extension() != ".tab")
            continue;
        std::string stem = fs::relative(e.path(), first).replace_extension().string();
        const bool fill = fill_runs.count(stem) != 0;
        ++sheets;
        fill_sheets += fill;
        auto tab = load(stem + ".tab");
        const auto dat = load(stem + ".dat");
        ASSERT_FALSE(tab.empty() || dat.empty()) << stem;
        ASSERT_EQ(tab.size() % sizeof(GaSprite), 0u) << stem;
        auto* sprites = reinterpret_cast<GaSprite*>(tab.data());
        const size_t count = tab.size() / sizeof(GaSprite);
        ASSERT_EQ(GaSpriteSheetSetup(sprites, sprites + count, dat.data(), dat.data() + dat.size()), 1) << stem;
        for (size_t i = 0; i < count; ++i) {
            const GaSprite& sprite = sprites[i];
            if (sprite.width == 0 || sprite.height == 0)
                continue;
            uint32_t available = 0;
            const uint8_t* data = GaSpriteData(&sprite, &available);
            ASSERT_NE(data, nullptr) << stem << " sprite " << i;
            if (fill) {
                ASSERT_TRUE(datakit::fill_runs_valid(data, data + available, sprite.width, sprite.height))
                    << stem << " sprite " << i << " in fill runs";
            } else {
                ASSERT_TRUE(datakit::plain_runs_valid(data, data + available, sprite.width, sprite.height))
                    << stem << " sprite " << i << " in plain runs";
            }
            // Drawn into a buffer of exactly its box, framed by a guard.
            const int w = sprite.width + 2, h = sprite.height + 2;
            std::vector<uint8_t> image(static_cast<size_t>(w * h), 253);
            GaScreen& s = ga_screen();
            s.work_buffer = image.data();
            s.buffer_width = w;
            s.buffer_height = h;
            GaScreenSetGraphicsWindow(1, 1, sprite.width, sprite.height);
            if (fill)
                GaSpriteDrawFillRuns(0, 0, &sprite);
            else
                GaSpriteDraw(0, 0, &sprite);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                        ASSERT_EQ(image[static_cast<size_t>(y * w + x)], 253) << stem << " sprite " << i;
                    }
                }
        }
        GaSpriteSheetReset(sprites, sprites + count, dat.data());
    }
    EXPECT_GT(sheets, 20);
    EXPECT_EQ(fill_sheets, 36) << "the panel, menu and watch sheets of both resolutions, the rat level's panel, "
                                  "sixteen panel screens and the windows' thirteen banks";
}

TEST_F(SampleData, PalettesKeepTheEntriesTheProgramFixes)
{
    for (const char* name : {"data/mpalette.dat", "qdata/load01v.pal", "qdata/title01v.pal", "qdata/main01m.pal",
                             "qdata/pref01v.pal", "qdata/cred01v.pal", "qdata/stat01v.pal", "qdata/pol01v.pal"}) {
        const auto pal = load(name);
        ASSERT_EQ(pal.size(), 768u) << name;
        for (const uint8_t c : pal)
            ASSERT_LE(c, 63) << name;
        EXPECT_EQ(pal[0] + pal[1] + pal[2], 0) << name << ": colour 0 is black";
        EXPECT_EQ(std::vector<uint8_t>(pal.begin() + 3 * 254, pal.begin() + 3 * 255),
                  std::vector<uint8_t>(pal.begin(), pal.begin() + 3))
            << name << ": 254, the transparent colour, repeats colour 0";
        // No search for a colour of the palette lands on 254.
        for (int i = 0; i < 256; ++i)
            EXPECT_NE(GaPaletteFindColour(pal.data(), pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]), 254) << i;
    }
}

TEST_F(SampleData, TranslucencyTablesAreThoseTheProgramBuilds)
{
    const auto pal = load("data/mpalette.dat");
    ASSERT_EQ(pal.size(), 768u);
    const struct {
        const char* name;
        uint8_t percent;
    } tables[] = {{"qdata/ghost66.dat", 66}, {"qdata/ghost1.dat", 30}, {"qdata/ghost2.dat", 25}};
    std::vector<uint8_t> built(GA_GHOST_TABLE_SIZE);
    for (const auto& t : tables) {
        GaGhostTableBuild(built.data(), pal.data(), t.percent);
        EXPECT_EQ(load(t.name), built) << t.name;
    }
}

// Every font number the program selects, at both resolutions: the two
// font-name lists of the font cache.
TEST_F(SampleData, EveryFontOfBothListsFitsTheCacheAndHasItsGlyphs)
{
    std::vector<std::string> stems;
    for (const int resolution : {RESOLUTION_HIGH, RESOLUTION_LOW}) {
        const char* const* names = font_name_list(resolution);
        stems.insert(stems.end(), names, names + MAX_NB_FONTS);
    }
    for (const std::string& stem : stems) {
        auto tab = load(stem + ".tab");
        const auto dat = load(stem + ".dat");
        ASSERT_FALSE(tab.empty() || dat.empty()) << stem;
        EXPECT_LE(tab.size() + dat.size(), datakit::FONT_CACHE_ARENA) << stem;
        ASSERT_EQ(tab.size() % sizeof(GaSprite), 0u) << stem;
        auto* glyphs = reinterpret_cast<GaSprite*>(tab.data());
        const size_t count = tab.size() / sizeof(GaSprite);
        ASSERT_EQ(count, 225u) << stem << ": sprite 0 and characters 32 to 255";
        ASSERT_EQ(GaSpriteSheetSetup(glyphs, glyphs + count, dat.data(), dat.data() + dat.size()), 1);
        const GaSprite& space = glyphs[' ' - 31];
        EXPECT_GT(space.width, 0) << stem;
        EXPECT_GT(space.height, 4) << stem;
        for (size_t c = 1; c < count; ++c) {
            EXPECT_EQ(glyphs[c].height, space.height) << stem << " character " << c + 31;
            uint32_t available = 0;
            const uint8_t* data = GaSpriteData(&glyphs[c], &available);
            ASSERT_NE(data, nullptr) << stem << " character " << c + 31;
            EXPECT_TRUE(datakit::plain_runs_valid(data, data + available, glyphs[c].width, glyphs[c].height))
                << stem << " character " << c + 31;
        }
        GaSpriteSheetReset(glyphs, glyphs + count, dat.data());
    }
}

// The control panel's date at 320 x 200 is written in font 6 of the small
// list: every figure and every letter of the month names must read as
// itself there, so none holds a lit 2 x 2 square (strokes run into a blot at
// this size) and no two of them are alike.
TEST_F(SampleData, TheSmallDateFontDrawsFiguresAndMonthLettersAsDistinctStrokes)
{
    const std::string stem = font_name_list(RESOLUTION_LOW)[6];
    auto tab = load(stem + ".tab");
    const auto dat = load(stem + ".dat");
    ASSERT_FALSE(tab.empty() || dat.empty()) << stem;
    auto* glyphs = reinterpret_cast<GaSprite*>(tab.data());
    const size_t count = tab.size() / sizeof(GaSprite);
    ASSERT_EQ(GaSpriteSheetSetup(glyphs, glyphs + count, dat.data(), dat.data() + dat.size()), 1);
    // A glyph's lit pixels, row by row.
    auto lit_rows = [&](unsigned char c) {
        const GaSprite& g = glyphs[c - 31];
        std::vector<std::string> rows(g.height, std::string(g.width, '.'));
        uint32_t available = 0;
        const uint8_t* p = GaSpriteData(&g, &available);
        const uint8_t* end = p + available;
        for (int y = 0; y < g.height && p < end; ++y) {
            int x = 0;
            while (p < end && *p) {
                const uint8_t b = *p++;
                if (b < 128) {
                    for (int i = 0; i < b && p < end; ++i, ++x, ++p)
                        if (x < g.width)
                            rows[y][x] = '#';
                } else {
                    x += 256 - b;
                }
            }
            ++p;
        }
        return rows;
    };
    std::string characters = "0123456789";
    std::ifstream months(std::string(HOSPITAL_SOURCE_DIR) + "/data-src/text/english/05-months.txt");
    ASSERT_TRUE(months.good());
    for (std::string line; std::getline(months, line);)
        if (!line.empty() && line[0] != '#' && line[0] != '[')
            characters += line;
    std::map<std::vector<std::string>, char> seen;
    for (const char ch : std::set<char>(characters.begin(), characters.end())) {
        if (ch == ' ')
            continue;
        const std::vector<std::string> rows = lit_rows(static_cast<unsigned char>(ch));
        bool any = false;
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) {
                any = any || rows[y][x] == '#';
                if (y + 1 < rows.size() && x + 1 < rows[y].size()) {
                    EXPECT_FALSE(rows[y][x] == '#' && rows[y][x + 1] == '#' && rows[y + 1][x] == '#' &&
                                 rows[y + 1][x + 1] == '#')
                        << stem << " '" << ch << "' has a blot at " << x << "," << y;
                }
            }
        EXPECT_TRUE(any) << stem << " '" << ch << "' draws nothing";
        const auto [at, fresh] = seen.emplace(rows, ch);
        EXPECT_TRUE(fresh) << stem << " '" << ch << "' is drawn as '" << at->second << "'";
    }
    GaSpriteSheetReset(glyphs, glyphs + count, dat.data());
}

// Pointer kinds run to 37 (the information box); each shape fits the
// mouse module's 64 x 64 pointer image and draws there.
TEST_F(SampleData, PointerSheetsHaveEveryKind)
{
    for (const char* stem : {"data/mpointer", "datam/mpointer", "qdata/spointer"}) {
        auto tab = load(std::string(stem) + ".tab");
        const auto dat = load(std::string(stem) + ".dat");
        ASSERT_FALSE(tab.empty() || dat.empty()) << stem;
        auto* sprites = reinterpret_cast<GaSprite*>(tab.data());
        const size_t count = tab.size() / sizeof(GaSprite);
        ASSERT_GE(count, 38u) << stem;
        GaSpriteSheetSetup(sprites, sprites + count, dat.data(), dat.data() + dat.size());
        std::vector<uint8_t> image(64 * 64);
        GaScreen& s = ga_screen();
        s.work_buffer = image.data();
        s.buffer_width = 64;
        s.buffer_height = 64;
        GaScreenSetGraphicsWindow(0, 0, 64, 64);
        for (size_t k = 0; k < count; ++k) {
            EXPECT_GT(sprites[k].width, 0) << stem << " kind " << k;
            EXPECT_LE(sprites[k].width, 64);
            EXPECT_LE(sprites[k].height, 64);
            std::fill(image.begin(), image.end(), uint8_t{254});
            GaSpriteDraw(0, 0, &sprites[k]);
            EXPECT_NE(std::count(image.begin(), image.end(), uint8_t{254}), 64 * 64) << stem << " kind " << k;
        }
        GaSpriteSheetReset(sprites, sprites + count, dat.data());
    }
}

// The money figure of each resolution: sprite 1 the figure, 2 to 11 the
// digits. At 640 x 480 the view writes a charge's digits a pixel apart,
// centred on a field 19 wide from x 11 and 5 below the figure's top: a
// charge of four digits stays on the figure.
TEST_F(SampleData, MoneySheetsHoldTheFigureAndItsDigits)
{
    for (const char* stem : {"data/money01v", "datam/money01m"}) {
        const bool high = std::string(stem).starts_with("data/");
        auto tab = load(std::string(stem) + ".tab");
        const auto dat = load(std::string(stem) + ".dat");
        ASSERT_FALSE(tab.empty() || dat.empty()) << stem;
        const auto* sprites = reinterpret_cast<const GaSprite*>(tab.data());
        ASSERT_EQ(tab.size() / sizeof(GaSprite), 12u) << stem;
        const GaSprite& figure = sprites[1];
        EXPECT_GT(figure.width, 0) << stem;
        int widest = 0;
        for (int d = 2; d <= 11; ++d) {
            EXPECT_GT(sprites[d].width, 0) << stem << " digit " << d - 2;
            widest = std::max<int>(widest, sprites[d].width);
            if (high) {
                EXPECT_LE(5 + sprites[d].height, figure.height) << "digit " << d - 2;
            }
        }
        if (high) {
            EXPECT_LE(4 * widest + 3, 19) << "a charge of four digits fits its field";
            EXPECT_LE(11 + 19, figure.width) << "the field lies on the figure";
        }
    }
}

TEST_F(SampleData, FaceBanksHoldThreePartsOfEighteenVariants)
{
    const struct {
        const char* name;
        datakit::FaceLayout layout;
    } banks[] = {{"qdata/face01v.dat", datakit::FACE_LAYOUT_HIGH}, {"qdatam/face01m.dat", datakit::FACE_LAYOUT_LOW}};
    for (const auto& b : banks) {
        const int h = b.layout.heights[0] + b.layout.heights[1] + b.layout.heights[2];
        EXPECT_EQ(load(b.name).size(), static_cast<size_t>(datakit::FACE_VARIANTS * b.layout.width * h)) << b.name;
        EXPECT_LE(b.layout.width * h, 4875) << "one face fits the face buffer";
    }
}

// A face is drawn for any member of staff from any variant of each part
// (the simulation draws the variants alike for every kind), so no variant
// carries one kind's or one sex's marks: no cap in a uniform's colours, no
// collar of a uniform, no moustache or beard of hair below the nose.
TEST_F(SampleData, NoFaceVariantCarriesAUniformOrFacialHair)
{
    const datakit::GamePalette& pal = sample_palette();
    const auto ramp = [&](const char* name) {
        std::set<uint8_t> entries;
        for (int i = 0; i < pal.ramp_size(name); ++i)
            entries.insert(pal.shade(name, i));
        return entries;
    };
    std::set<uint8_t> uniforms;
    for (const char* name : {"coat", "nurse", "overalls", "suit", "alert"})
        uniforms.merge(ramp(name));
    const std::set<uint8_t> hair = ramp("hair_brown");
    const datakit::FaceLayout& l = datakit::FACE_LAYOUT_HIGH;
    const std::vector<uint8_t> bank = load("qdata/face01v.dat");
    ASSERT_EQ(bank.size(), size_t(datakit::FACE_VARIANTS) * l.width * (l.heights[0] + l.heights[1] + l.heights[2]));
    size_t at = 0;
    for (int part = 0; part < 3; ++part)
        for (int v = 0; v < datakit::FACE_VARIANTS; ++v) {
            int uniform = 0, facial_hair = 0;
            for (int y = 0; y < l.heights[part]; ++y)
                for (int x = 0; x < l.width; ++x, ++at) {
                    uniform += uniforms.count(bank[at]) ? 1 : 0;
                    // The mouth part's rows from the mouth down: chin and collar.
                    facial_hair += part == 2 && hair.count(bank[at]) ? 1 : 0;
                }
            EXPECT_EQ(uniform, 0) << "part " << part << " variant " << v;
            EXPECT_EQ(facial_hair, 0) << "part " << part << " variant " << v;
        }
}

// The panel screens of the front end: a picture of the screen's size, its
// palette, and a sheet in the fill-run encoding whose sprites draw inside
// the screen where the front end puts them.
TEST_F(SampleData, FrontEndPanelScreensLoadAndTheirSpritesDrawInPlace)
{
    const struct {
        const char* background;
        const char* sheet; // "" none
        int width, height;
        int sprite_x, sprite_y; // where the sheet's sprites are drawn
    } panels[] = {
        {"qdata/title01v", "", 640, 480, 0, 0},           {"qdata/load01v", "", 640, 480, 0, 0},
        {"qdata/main01m", "qdata/main02m", 320, 200, 44, 19}, {"qdata/pref01v", "qdata/pref02v", 640, 480, 414, 413},
        {"qdata/cred01v", "", 640, 480, 0, 0},
    };
    for (const auto& p : panels) {
        EXPECT_EQ(load(std::string(p.background) + ".dat").size(), static_cast<size_t>(p.width * p.height))
            << p.background;
        EXPECT_EQ(load(std::string(p.background) + ".pal").size(), 768u) << p.background;
        if (!*p.sheet)
            continue;
        auto tab = load(std::string(p.sheet) + ".tab");
        const auto dat = load(std::string(p.sheet) + ".dat");
        ASSERT_FALSE(tab.empty() || dat.empty()) << p.sheet;
        auto* sprites = reinterpret_cast<GaSprite*>(tab.data());
        const size_t count = tab.size() / sizeof(GaSprite);
        GaSpriteSheetSetup(sprites, sprites + count, dat.data(), dat.data() + dat.size());
        std::vector<uint8_t> screen(static_cast<size_t>(p.width * p.height));
        GaScreen& s = ga_screen();
        s.work_buffer = screen.data();
        s.buffer_width = p.width;
        s.buffer_height = p.height;
        GaScreenSetGraphicsWindow(0, 0, p.width, p.height);
        for (size_t i = 1; i < count; ++i) {
            uint32_t available = 0;
            const uint8_t* data = GaSpriteData(&sprites[i], &available);
            ASSERT_NE(data, nullptr) << p.sheet << " sprite " << i;
            EXPECT_TRUE(datakit::fill_runs_valid(data, data + available, sprites[i].width, sprites[i].height))
                << p.sheet << " sprite " << i;
            // The fast drawer does not clip: the box must lie inside.
            ASSERT_LE(p.sprite_x + sprites[i].width, p.width) << p.sheet << " sprite " << i;
            ASSERT_LE(p.sprite_y + sprites[i].height, p.height) << p.sheet << " sprite " << i;
            GaSpriteDrawFillRuns(p.sprite_x, p.sprite_y, &sprites[i]);
        }
        GaSpriteSheetReset(sprites, sprites + count, dat.data());
    }
}

TEST_F(SampleData, MainMenuHasItsElevenPictures)
{
    const auto tab = load("qdata/main02m.tab");
    EXPECT_EQ(tab.size() / sizeof(GaSprite), 12u) << "sprite 0 and the pictures of states 3-7 and 17-22";
}

// Each lit picture of the main menu lights the area that chooses its item
// (and the in-between pictures none of the items whole).
TEST_F(SampleData, MainMenuPicturesLightTheItemsTheMenuChoosesThere)
{
    auto tab = load("qdata/main02m.tab");
    const auto dat = load("qdata/main02m.dat");
    ASSERT_FALSE(tab.empty() || dat.empty());
    auto* sprites = reinterpret_cast<GaSprite*>(tab.data());
    const size_t count = tab.size() / sizeof(GaSprite);
    ASSERT_GE(count, 6u);
    GaSpriteSheetSetup(sprites, sprites + count, dat.data(), dat.data() + dat.size());
    // The lit item of pictures 1 to 5.
    const uint8_t items[] = {0, MENU_NEW_GAME, MENU_CONTINUE, MENU_LOAD_GAME, MENU_NETWORK_GAME, MENU_QUIT};
    for (int picture = 1; picture <= 5; ++picture) {
        std::vector<uint8_t> screen(320 * 200, 254);
        GaScreen& s = ga_screen();
        s.work_buffer = screen.data();
        s.buffer_width = 320;
        s.buffer_height = 200;
        GaScreenSetGraphicsWindow(0, 0, 320, 200);
        GaSpriteDrawFillRuns(44, 19, &sprites[picture]);
        int drawn = 0;
        int inside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (screen[static_cast<size_t>(y) * 320 + x] != 254) {
                    ++drawn;
                    inside += main_menu_item_at(x, y) == items[picture];
                }
        ASSERT_GT(drawn, 0) << "picture " << picture;
        // Edges shared with a neighbour belong to the later-tested item.
        EXPECT_GT(inside * 10, drawn * 9) << "picture " << picture << ": " << inside << " of " << drawn;
    }
    GaSpriteSheetReset(sprites, sprites + count, dat.data());
}

TEST_F(SampleData, PreviewDrawsASheetAsABitmap)
{
    const fs::path out = fs::temp_directory_path() / ("preview-" + std::to_string(::getpid()) + ".bmp");
    const std::string command = std::string(HOSPITAL_BUILD_DIR) + "/makedata preview " +
                                (first / "qdata/main02m.tab").string() + " " + out.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto bmp = datakit::read_binary_file(out.string());
    fs::remove(out);
    ASSERT_TRUE(bmp && bmp->size() > 1078);
    EXPECT_EQ((*bmp)[0], 'B');
    EXPECT_EQ((*bmp)[1], 'M');
    EXPECT_EQ((*bmp)[28], 8) << "8 bits a pixel";
}

} // namespace
