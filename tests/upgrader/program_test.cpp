// The upgrader program itself, run in a folder of its own holding a copy of
// a release tree and a rodadezi.cfg: what it prints, its exit code, and the
// folder it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/upgrader/transcript.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/install_settings.h"
#include "upgrader/documents.h"
#include "upgrader/version_table.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Folder = std::map<std::string, Bytes>;
using transcript::file_line;
using transcript::message;

const fs::path RELEASES = fs::path(HOSPITAL_BUILD_DIR) / "releases";

std::string host_name(int row)
{
    std::string name = release_file_name(row);
    for (char& c : name)
        c = c == '\\' ? '/' : c;
    return name;
}

bool new_in_new_release(int row) { return (row >= 16 && row <= 41) || row == 70 || row == 71; }

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

Folder folder_files(const fs::path& dir)
{
    Folder files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = *datakit::read_binary_file(e.path().string());
    return files;
}

std::string document(DocumentText (*text)(int), int entry)
{
    const DocumentText t = text(entry);
    return std::string(t.bytes, t.length);
}

struct RunResult {
    int exit_code;
    std::string out;
};

struct UpgraderProgramTest : ::testing::Test {
    fs::path base;
    fs::path game; // the installed game

    void SetUp() override
    {
        base = fs::temp_directory_path() / ("upgrader-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        game = base / "game";
        fs::create_directories(game);
    }
    void TearDown() override { fs::remove_all(base); }

    // The old release as installed: its data files and one build's
    // executable as rodadezi.exe.
    void install(bool windows_build = false, const char* tree = "beta4") const
    {
        fs::remove_all(game);
        fs::copy(RELEASES / tree, game, fs::copy_options::recursive);
        fs::remove(game / "winmain.exe");
        fs::remove(game / "rodadezi.cfg"); // each test writes its own
        if (windows_build)
            fs::copy_file(RELEASES / tree / "winmain.exe", game / "rodadezi.exe",
                          fs::copy_options::overwrite_existing);
    }

    void configure(const std::string& language, const std::string& type = "MAXIMUM") const
    {
        write_config(datakit::format_rodadezi_cfg({"C:\\SANAVELD\\", type, language, ""}));
    }

    void write_config(const std::string& text) const
    {
        ASSERT_TRUE(datakit::write_binary_file((game / "rodadezi.cfg").string(), bytes_of(text)));
    }

    void put(const std::string& name, const Bytes& bytes) const
    {
        ASSERT_TRUE(datakit::write_binary_file((game / name).string(), bytes));
    }

    RunResult run() const
    {
        const fs::path out = base / "out.txt";
        const std::string command = "cd '" + game.string() + "' && '" + HOSPITAL_BUILD_DIR + "/upgrader' </dev/null >'" +
                                    out.string() + "' 2>'" + (base / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        const auto printed = datakit::read_binary_file(out.string());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed ? std::string(printed->begin(), printed->end()) : ""};
    }

    // The first run's lines of the data files, from the last row down.
    static std::string first_run_files(int language = 0)
    {
        std::string out;
        for (int row = VERSION_ROWS - 1; row >= FIRST_DATA_ROW; --row)
            out += new_in_new_release(row)
                       ? file_line(release_file_name(row), {MSG_CHECKING, MSG_PATCHED}, language)
                       : file_line(release_file_name(row), {MSG_CHECKING, MSG_RECOGNISED_PATCHING, MSG_PATCHED},
                                   language);
        return out;
    }

    static std::string second_run_files(int language)
    {
        std::string out;
        for (int row = VERSION_ROWS - 1; row >= FIRST_DATA_ROW; --row)
            out += file_line(release_file_name(row), {MSG_CHECKING, MSG_ALREADY_PATCHED}, language);
        return out;
    }

    // The folder after a whole upgrade: the new release, the executable of
    // the installed build, and the build's documents in the language.
    static Folder upgraded(bool windows_build, int language)
    {
        Folder expected = folder_files(RELEASES / "beta5");
        expected["rodadezi.exe"] = expected[windows_build ? "winmain.exe" : "rodadezi.exe"];
        expected.erase("winmain.exe");
        const int entry = (windows_build ? 0 : LANGUAGES) + language;
        expected["readme.txt"] = bytes_of(document(readme_text, entry));
        expected["netplay.txt"] = bytes_of(document(netplay_text, entry));
        return expected;
    }
};

TEST_F(UpgraderProgramTest, AnOldInstallationOfEitherBuildIsUpgradedWhole)
{
    for (bool windows : {false, true}) {
        install(windows);
        configure("ENGLISH");
        const RunResult r = run();
        EXPECT_EQ(r.exit_code, 1) << windows;
        const int recognised = windows ? MSG_WINDOWS_VERSION : MSG_DOS_VERSION;
        EXPECT_EQ(r.out, transcript::title(0) + message(0, recognised, "Beta 4") + "\n" + first_run_files() +
                             transcript::success(0))
            << windows;
        Folder after = folder_files(game);
        after.erase("rodadezi.cfg");
        EXPECT_TRUE(after == upgraded(windows, 0)) << windows;
    }
}

// The old release as the build leaves it is an installed game (of the DOS
// build, English): a copy of it is upgraded as it stands.
TEST_F(UpgraderProgramTest, ACopyOfTheBuiltOldReleaseIsUpgradedAsItStands)
{
    fs::remove_all(game);
    fs::copy(RELEASES / "beta4", game, fs::copy_options::recursive);
    const RunResult r = run();
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out.rfind(transcript::title(0) + message(0, MSG_DOS_VERSION, "Beta 4"), 0), 0u) << r.out;
    EXPECT_NE(r.out.find(transcript::success(0)), std::string::npos) << r.out;
}

TEST_F(UpgraderProgramTest, ASecondRunFindsEveryFilePatchedAndWritesTheDocumentsAgain)
{
    const struct {
        const char* language;
        int number;
    } cases[] = {{"italiano", 3}, {"Sp", 4}, {"sW", 5}, {"d", 0}, {"FRENCH", 1}, {"german", 2}};
    for (const auto& c : cases) {
        install();
        configure(c.language);
        ASSERT_EQ(run().exit_code, 1);
        fs::remove(game / "readme.txt");
        fs::remove(game / "netplay.txt");
        const RunResult second = run();
        EXPECT_EQ(second.exit_code, 1);
        EXPECT_EQ(second.out, transcript::title(c.number) + message(c.number, MSG_DOS_VERSION, "Beta 5") + "\n" +
                                  second_run_files(c.number) + transcript::success(c.number))
            << c.language;
        Folder after = folder_files(game);
        after.erase("rodadezi.cfg");
        EXPECT_TRUE(after == upgraded(false, c.number)) << c.language;
    }
    // The Italian words as the terminal shows them.
    install();
    configure("ITALIAN");
    run();
    EXPECT_NE(run().out.find("levels\\full04.sam........controllo\r" + std::string(60, ' ') +
                             "\r\rlevels\\full04.sam........già corretto\n"),
              std::string::npos);
}

TEST_F(UpgraderProgramTest, AConfigurationItCannotUseChangesNothing)
{
    std::string long_config = "INSTALL_PATH=C:\\" + std::string(1000, 'X') + "\r\nLANGUAGE=ENGLISH\r\n";
    const struct {
        const char* what;
        std::optional<std::string> config;
        std::string printed;
    } cases[] = {
        {"no rodadezi.cfg", std::nullopt, transcript::no_configuration()},
        {"SAVE_OVERRIDE before LANGUAGE", "INSTALL_PATH=C:\\S\r\nSAVE_OVERRIDE=C:\\SAVE\r\nLANGUAGE=ENGLISH\r\n",
         transcript::no_configuration()},
        {"LANGUAGE on the fifth line",
         "INSTALL_PATH=C:\\S\r\nINSTALL_PATH=C:\\S\r\nINSTALL_PATH=C:\\S\r\nINSTALL_TYPE=MAXIMUM\r\nLANGUAGE=ENGLISH\r\n",
         transcript::no_configuration()},
        {"no LANGUAGE", "INSTALL_PATH=C:\\S\r\nINSTALL_TYPE=MAXIMUM\r\n", transcript::no_configuration()},
        {"longer than 1024 bytes", long_config, transcript::no_configuration()},
        {"a medium installation", datakit::format_rodadezi_cfg({"C:\\S\\", "MEDIUM", "FRENCH", ""}),
         transcript::not_full_installation(1)},
        {"a minimum installation", datakit::format_rodadezi_cfg({"C:\\S\\", "MINIMUM", "ENGLISH", ""}),
         transcript::not_full_installation(0)},
    };
    ASSERT_GT(long_config.size(), 1024u);
    for (const auto& c : cases) {
        install();
        if (c.config)
            write_config(*c.config);
        const Folder before = folder_files(game);
        const RunResult r = run();
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, c.printed) << c.what;
        EXPECT_TRUE(folder_files(game) == before) << c.what;
    }
}

TEST_F(UpgraderProgramTest, ConfigurationsItAccepts)
{
    const struct {
        const char* what;
        std::string config;
        int language;
    } cases[] = {
        {"INSTALL_TYPE after LANGUAGE", "LANGUAGE=ENGLISH\r\nINSTALL_TYPE=MINIMUM\r\n", 0},
        {"line feeds only: SP loses its P and reads as Swedish",
         "INSTALL_PATH=C:\\S\\\nINSTALL_TYPE=MAXIMUM\nLANGUAGE=SP\n", 5},
    };
    for (const auto& c : cases) {
        install();
        write_config(c.config);
        const RunResult r = run();
        EXPECT_EQ(r.out, transcript::title(c.language) + message(c.language, MSG_DOS_VERSION, "Beta 4") + "\n" +
                             first_run_files(c.language) + transcript::success(c.language))
            << c.what;
    }
}

TEST_F(UpgraderProgramTest, FilesItCannotTakeStopTheRun)
{
    const std::string last = release_file_name(VERSION_ROWS - 1);
    const std::string level = release_file_name(60);
    const Bytes old_last = *datakit::read_binary_file((RELEASES / "beta4" / host_name(VERSION_ROWS - 1)).string());
    const std::string recognised = message(0, MSG_DOS_VERSION, "Beta 4") + "\n";
    // The lines of the rows above `row`, all patched.
    const auto patched_down_to = [](int row) {
        std::string out;
        for (int r = VERSION_ROWS - 1; r > row; --r)
            out += new_in_new_release(r)
                       ? file_line(release_file_name(r), {MSG_CHECKING, MSG_PATCHED})
                       : file_line(release_file_name(r), {MSG_CHECKING, MSG_RECOGNISED_PATCHING, MSG_PATCHED});
        return out;
    };
    const std::string cleared = "\r" + std::string(60, ' ') + "\r\r";
    const struct {
        const char* what;
        std::string file;
        std::optional<Bytes> contents; // none: removed
        std::string printed;
    } cases[] = {
        {"an unknown executable", "rodadezi.exe", bytes_of("another program"),
         transcript::title(0) + transcript::failure(0)},
        {"an executable larger than the buffer", "rodadezi.exe", Bytes(1800000, 'x'),
         transcript::title(0) + message(0, MSG_READ_ERROR) + "\n" + transcript::failure(0)},
        {"a missing file of the old release", host_name(60), std::nullopt,
         transcript::title(0) + recognised + patched_down_to(60) + file_line(level, {MSG_CHECKING, MSG_FILE_NOT_FOUND}) +
             transcript::failure(0)},
        {"other contents of the old size", host_name(VERSION_ROWS - 1), Bytes(old_last.size(), '#'),
         transcript::title(0) + recognised + file_line(last, {MSG_CHECKING}, 0, false) + transcript::failure(0)},
        {"other contents of neither size", host_name(VERSION_ROWS - 1), bytes_of("#"),
         transcript::title(0) + recognised + file_line(last, {MSG_CHECKING, MSG_NOT_RECOGNISED}) +
             transcript::failure(0)},
        {"a data file larger than the buffer", host_name(VERSION_ROWS - 1), Bytes(1700001, '#'),
         transcript::title(0) + recognised + file_line(last, {MSG_CHECKING}, 0, false) + message(0, MSG_READ_ERROR) +
             "\n" + cleared + file_line(last, {MSG_FILE_NOT_FOUND}) + transcript::failure(0)},
    };
    for (const auto& c : cases) {
        install();
        configure("ENGLISH");
        if (c.contents)
            put(c.file, *c.contents);
        else
            fs::remove(game / c.file);
        const RunResult r = run();
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, c.printed) << c.what;
        EXPECT_FALSE(fs::exists(game / "readme.txt")) << c.what;
    }
}

TEST_F(UpgraderProgramTest, AMissingFileOfTheNewReleaseIsCreated)
{
    install();
    configure("ENGLISH");
    ASSERT_EQ(run().exit_code, 1);
    fs::remove(game / host_name(21));
    const RunResult r = run();
    std::string files;
    for (int row = VERSION_ROWS - 1; row >= FIRST_DATA_ROW; --row)
        files += file_line(release_file_name(row), {MSG_CHECKING, row == 21 ? MSG_PATCHED : MSG_ALREADY_PATCHED});
    EXPECT_EQ(r.out, transcript::title(0) + message(0, MSG_DOS_VERSION, "Beta 5") + "\n" + files +
                         transcript::success(0));
    EXPECT_EQ(datakit::read_binary_file((game / host_name(21)).string()),
              datakit::read_binary_file((RELEASES / "beta5" / host_name(21)).string()));
}

TEST_F(UpgraderProgramTest, FilesUnderOtherLetterCasesAreRewrittenInPlace)
{
    install();
    configure("ENGLISH");
    fs::rename(game / "data", game / "DATA");
    fs::rename(game / "DATA" / "lang-0.dat", game / "DATA" / "LANG-0.DAT");
    fs::rename(game / "levels", game / "Levels");
    fs::rename(game / "rodadezi.exe", game / "RODADEZI.EXE");
    const RunResult r = run();
    EXPECT_EQ(r.out, transcript::title(0) + message(0, MSG_DOS_VERSION, "Beta 4") + "\n" + first_run_files() +
                         transcript::success(0));
    Folder expected;
    for (auto& [name, bytes] : upgraded(false, 0)) {
        std::string cased = name;
        if (cased == "rodadezi.exe")
            cased = "RODADEZI.EXE";
        else if (cased == "data/lang-0.dat")
            cased = "DATA/LANG-0.DAT";
        else if (cased.rfind("data/", 0) == 0)
            cased = "DATA/" + cased.substr(5);
        else if (cased.rfind("levels/", 0) == 0)
            cased = "Levels/" + cased.substr(7);
        expected[cased] = bytes;
    }
    Folder after = folder_files(game);
    after.erase("rodadezi.cfg");
    EXPECT_TRUE(after == expected) << "no second file beside any of them";
}

// Symbolic links that would lead a write outside the game's folder: the
// run names the link and changes nothing, inside or outside.
TEST_F(UpgraderProgramTest, ALinkAnywhereInItsPathsIsRefusedBeforeAnyChange)
{
    const fs::path outside = base / "outside";
    const Bytes old_full04 = *datakit::read_binary_file((RELEASES / "beta4" / host_name(74)).string());
    const struct {
        const char* what;
        void (*make)(const fs::path& game, const fs::path& outside, const Bytes& old_full04);
        std::string link;
    } cases[] = {
        {"the folder of the new files is a link to one outside",
         [](const fs::path& game, const fs::path& outside, const Bytes&) {
             datakit::write_binary_file((outside / "ver00v.dat").string(), bytes_of("someone else's file"));
             fs::create_directory_symlink(outside, game / "qdata");
         },
         "qdata"},
        {"a data file of the old release is a link to a copy outside",
         [](const fs::path& game, const fs::path& outside, const Bytes& old) {
             datakit::write_binary_file((outside / "full04.sam").string(), old);
             fs::remove(game / "levels" / "full04.sam");
             fs::create_symlink(outside / "full04.sam", game / "levels" / "full04.sam");
         },
         "levels\\full04.sam"},
        {"a new file's name is a link that leads nowhere",
         [](const fs::path& game, const fs::path& outside, const Bytes&) {
             fs::create_directories(game / "qdata");
             fs::create_symlink(outside / "made.dat", game / "qdata" / "ver00v.dat");
         },
         "qdata\\ver00v.dat"},
    };
    for (const auto& c : cases) {
        install();
        configure("ENGLISH");
        fs::remove_all(outside);
        fs::create_directories(outside);
        c.make(game, outside, old_full04);
        const Folder inside_before = folder_files(game);
        const Folder outside_before = folder_files(outside);
        const RunResult r = run();
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, "ERROR " + c.link +
                             " is a symbolic link: the upgrade installer reads and writes only the files and folders "
                             "of this folder itself, never through a link.\nNothing has been changed. Put the folder "
                             "or file itself in place of each link, then run the upgrade installer again.\n")
            << c.what;
        EXPECT_TRUE(folder_files(outside) == outside_before) << c.what;
        EXPECT_TRUE(folder_files(game) == inside_before) << c.what;
        EXPECT_FALSE(fs::exists(game / "readme.txt")) << c.what;
    }
}

} // namespace
