// The generated sample data set: made twice, byte for byte the same, and
// every file that start-up and the front end read loads through the
// program's own loaders (data tables, the packed-aware file loader, the
// language file indexer, the sprite sheets and their drawers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/display/font_cache.h"
#include "game/frontend/main_menu.h"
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
#include "tools/datakit/font_files.h"
#include "tools/datakit/sheet_preview.h"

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
    static fs::path first, second;

    static void SetUpTestSuite()
    {
        first = make_data_set("first");
        second = make_data_set("second");
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(first);
        fs::remove_all(second);
    }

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

fs::path SampleData::first;
fs::path SampleData::second;

TEST_F(SampleData, TwoRunsGiveTheSameBytes)
{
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

TEST_F(SampleData, PalettesKeepTheEntriesTheProgramFixes)
{
    for (const char* name : {"data/mpalette.dat", "qdata/load01v.pal", "qdata/title01v.pal", "qdata/main01m.pal",
                             "qdata/pref01v.pal", "qdata/cred01v.pal"}) {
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
            const int total = 4 * widest + 3;
            const int left = 11 + (19 - total) / 2;
            EXPECT_GE(left, 0);
            EXPECT_LE(left + total, figure.width);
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
    const fs::path out = first.parent_path() / ("preview-" + std::to_string(::getpid()) + ".bmp");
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
