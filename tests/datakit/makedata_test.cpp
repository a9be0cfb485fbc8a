// makedata's pack and unpack subcommands, run as data authors run them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "game/world/script_tables.h"
#include "library/memory.h"
#include "library/rnc.h"
#include "library/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/soundkit.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each test gets its own temporary directory, named by process id and test name, so runs at the
// same time do not share files. TearDown removes it.
struct MakedataTest : ::testing::Test {
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("makedata-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) const { return (dir / name).string(); }

    // Exit code; what it wrote to standard error goes to `err`.
    int run(const std::string& args, std::string* err = nullptr)
    {
        const std::string errors = path("stderr.txt");
        const std::string command =
            std::string(HOSPITAL_BUILD_DIR) + "/makedata " + args + " >/dev/null 2>" + errors;
        const int status = std::system(command.c_str());
        if (err) {
            auto bytes = datakit::read_binary_file(errors);
            *err = bytes ? std::string(bytes->begin(), bytes->end()) : "";
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(MakedataTest, PackThenUnpackGivesTheFileBack)
{
    Bytes data;
    // The values repeat with period 251 and shift by one every 1000 bytes, so the data is regular
    // enough that the packed file must come out smaller.
    for (int i = 0; i < 40000; ++i)
        data.push_back(static_cast<uint8_t>((i * 7) % 251 + (i / 1000)));
    ASSERT_TRUE(datakit::write_binary_file(path("in.dat"), data));
    ASSERT_EQ(run("pack " + path("in.dat") + " " + path("packed.dat")), 0);
    const auto packed = datakit::read_binary_file(path("packed.dat"));
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), data.size());
    ASSERT_EQ(run("unpack " + path("packed.dat") + " " + path("out.dat")), 0);
    EXPECT_EQ(datakit::read_binary_file(path("out.dat")), data);
}

TEST_F(MakedataTest, UnpackCopiesAPlainFile)
{
    // The bytes begin with the letters RNC, but unpack must still treat them as a plain file and
    // copy them unchanged with exit code 0.
    const Bytes data = {'R', 'N', 'C', 2, 9, 9, 9};
    ASSERT_TRUE(datakit::write_binary_file(path("plain.dat"), data));
    ASSERT_EQ(run("unpack " + path("plain.dat") + " " + path("out.dat")), 0);
    EXPECT_EQ(datakit::read_binary_file(path("out.dat")), data);
}

TEST_F(MakedataTest, CorruptPackedFilesGiveAMessageAndExitCode1)
{
    Bytes text;
    for (int i = 0; i < 5000; ++i)
        text.push_back(static_cast<uint8_t>("ward nurse doctor "[i % 18]));
    const auto packed = datakit::rnc_pack(text);
    ASSERT_TRUE(packed);

    // Four damaged forms of one good packed file: cut in half, a corrupt first table, only the
    // first 12 bytes, and an unpacked size far too large. Each must exit with code 1 and print
    // "corrupt packed data".
    Bytes truncated = *packed;
    truncated.resize(truncated.size() / 2);
    Bytes bad_table = *packed;
    bad_table[RNC_HEADER_SIZE] = 0xFF; // 31 symbols in the first table
    Bytes short_header(packed->begin(), packed->begin() + 12);
    Bytes huge = *packed;
    huge[4] = 0x7F; // an unpacked size near 2 GB

    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {{"truncated", truncated}, {"bad table", bad_table}, {"short header", short_header}, {"huge", huge}};
    for (const auto& c : cases) {
        ASSERT_TRUE(datakit::write_binary_file(path("bad.dat"), c.bytes));
        std::string err;
        EXPECT_EQ(run("unpack " + path("bad.dat") + " " + path("out.dat"), &err), 1) << c.what;
        EXPECT_NE(err.find("corrupt packed data"), std::string::npos) << c.what << ": " << err;
    }
}

TEST_F(MakedataTest, WrongCheckValuesUnpackWithAWarning)
{
    Bytes text(3000, 'h');
    auto packed = datakit::rnc_pack(text);
    ASSERT_TRUE(packed);
    (*packed)[12] ^= 0xFF;
    ASSERT_TRUE(datakit::write_binary_file(path("in.dat"), *packed));
    std::string err;
    ASSERT_EQ(run("unpack " + path("in.dat") + " " + path("out.dat"), &err), 0);
    EXPECT_NE(err.find("check value of the unpacked data"), std::string::npos) << err;
    EXPECT_EQ(datakit::read_binary_file(path("out.dat")), text);
}

// The data set the build generated with `makedata all`, which the tests of
// what it holds read (and none writes).
const std::string BUILT_DATA_SET = std::string(HOSPITAL_BUILD_DIR) + "/data";

// The data set names the sound kit's drivers, so sound and music start with
// the settings the game gives the sound layer.
TEST_F(MakedataTest, TheDataSetHasSoundAndMusicByDefault)
{
    // Points the file layer at the built data set, uses a virtual clock and the null audio backend
    // so that no device is opened, and sets up memory before the sound layer starts.
    platform::set_files(std::make_unique<platform::Files>(BUILT_DATA_SET, "", false));
    platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
    platform::sound_kit_reset();
    platform::set_audio_backend(platform::AudioBackend::null);
    GaMemoryStateReset();
    ASSERT_EQ(GaMemorySetup(), 1);
    GaSoundStateReset();
    GaSoundSettings settings;
    GaSoundDefaultSettings(&settings);
    settings.no_sound_bank = settings.no_music_bank = settings.no_sound_font = settings.reserved_switch = 1;
    GaSoundStartup(&settings);
    EXPECT_EQ(GaSoundIsSoundInstalled(), 1);
    EXPECT_EQ(GaSoundIsMusicInstalled(), 1);
    EXPECT_STREQ(ga_sound_state().digital_ini.driver_name, "MIXER.DIG");
    EXPECT_STREQ(ga_sound_state().music_ini.driver_name, "GMSYNTH.MDI");
    // Shuts down and resets in reverse order of setup and clears the global file and clock layers,
    // so no state reaches later tests.
    GaSoundShutdown();
    platform::sound_kit_reset();
    GaSoundStateReset();
    GaMemoryStateReset();
    platform::set_clock(nullptr);
    platform::set_files(nullptr);
}

// The action scripts are assembled into the data set; every core entry is
// there, made of rows of its interpreter's table and ended.
TEST_F(MakedataTest, TheDataSetHasTheActionScriptsWithTheirCoreEntries)
{
    const struct {
        const char* file;
        int rows;
        std::vector<int> entries;
    } scripts[] = {
        {"data/s_comp.lex", STAFF_INSTRUCTION_COUNT, {150, 190, 240, 310, 330, 440, 730, 1210, 1230}},
        {"data/p_comp.lex", PATIENT_INSTRUCTION_COUNT, {20, 30, 40, 60, 70, 90, 160, 240, 360, 430, 470, 620}},
    };
    for (const auto& s : scripts) {
        const auto bytes = datakit::read_binary_file(std::string(BUILT_DATA_SET) + "/" + s.file);
        ASSERT_TRUE(bytes) << s.file;
        // An entry must begin with a nonzero byte, continue with bytes each below rows - 1, and
        // end with a zero byte inside the file.
        for (int entry : s.entries) {
            ASSERT_LT(static_cast<size_t>(entry), bytes->size()) << s.file << " " << entry;
            EXPECT_NE((*bytes)[entry], 0) << s.file << " " << entry;
            size_t at = static_cast<size_t>(entry);
            while (at < bytes->size() && (*bytes)[at] != 0) {
                EXPECT_LT((*bytes)[at], s.rows - 1) << s.file << " " << entry;
                ++at;
            }
            EXPECT_LT(at, bytes->size()) << s.file << " " << entry << " has its end";
        }
    }
}

TEST_F(MakedataTest, AScriptThatDoesNotAssembleStopsTheDataSetWithItsLine)
{
    // The whole source tree is copied, so overwriting the staff script leaves the real sources
    // untouched.
    fs::copy(fs::path(HOSPITAL_SOURCE_DIR) / "data-src", dir / "src", fs::copy_options::recursive);
    const std::string bad = "entry 10\n fly\n";
    ASSERT_TRUE(datakit::write_binary_file(path("src/scripts/staff.txt"), Bytes(bad.begin(), bad.end())));
    std::string err;
    EXPECT_EQ(run("all " + path("out") + " " + path("src"), &err), 1);
    EXPECT_NE(err.find("scripts/staff.txt: line 2: unknown operation"), std::string::npos) << err;
}

TEST_F(MakedataTest, MissingFilesAndWrongArguments)
{
    // A missing input file gives exit code 1, and a wrong number of arguments gives exit code 2.
    EXPECT_EQ(run("unpack " + path("none.dat") + " " + path("out.dat")), 1);
    EXPECT_EQ(run("pack " + path("none.dat") + " " + path("out.dat")), 1);
    EXPECT_EQ(run("pack onlyone"), 2);
}

} // namespace
