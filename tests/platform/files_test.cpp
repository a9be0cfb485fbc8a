/*
 * Tests the file layer that maps DOS-style names onto a host folder. It covers the wildcard
 * matcher, which compares name and extension separately, and a confined temporary folder where
 * names match regardless of case, backslashes separate folders and no service follows a symbolic
 * link. The ConfinedFolder fixture builds a data folder inside the root and a same-named file in a
 * sibling folder outside it, so a link that escaped would read or change that outside file. Each
 * link case rebuilds the folders, plants a link, checks every service against it and clears up
 * before the next case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files.h"

namespace {

TEST(DosWildcard, MatchesNameAndExtensionApart)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "LANG-0.DAT", true},
        {"*.*", "README", true},
        {"*.DAT", "lang-0.dat", true},
        {"*.DAT", "lang-0.dta", false},
        {"*", "README", true},
        {"*", "LANG.DAT", false}, // no extension in the pattern: none in the name
        {"LANG-?.DAT", "LANG-5.DAT", true},
        {"LANG-?.DAT", "LANG-.DAT", true}, // "?" may match nothing at the end
        {"LANG-?.DAT", "LANG-10.DAT", false},
        {"L*.D*", "LEVEL.DAT", true},
        {"L*X.DAT", "LEVEL.DAT", true}, // "*" takes the rest of its part
        {"HOSP.R?", "HOSP.R1", true},
        {"HOSP.R?", "HOSP.R12", false},
        {"A?C", "ABC", true},
        {"A?C", "AC", false},
        {"ABC", "ABCD", false},
    };
    // Name and extension are matched apart: "*" takes the rest of its own part only, "?" matches
    // one character or none at the end, letters match regardless of case, and a pattern without an
    // extension matches only names without one.
    for (const Case& c : cases)
        EXPECT_EQ(platform::dos_wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string read_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream creates or truncates the file and closes at the end of the statement; a
// failure is not reported.
void write_text(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A confined folder with a folder and a file of its own, and a folder
// outside it that links inside may lead to.
struct ConfinedFolder : ::testing::Test {
    // Members are initialised in declaration order, so root comes from files, and outside comes
    // from root and lies beside it rather than inside it; reordering them would use files before
    // it exists.
    std::unique_ptr<platform::Files> files = platform::make_temp_files(true);
    fs::path root = files->root();
    fs::path outside = root.string() + "-outside";

    void SetUp() override
    {
        fs::create_directories(root / "data");
        write_text(root / "data" / "lang-0.dat", "inside");
        fs::create_directories(outside);
        write_text(outside / "lang-0.dat", "outside");
    }
    void TearDown() override { fs::remove_all(outside); }

    bool write(std::string_view name, const std::string& text)
    {
        // Creates or truncates the file; the result is true only when every byte was written, and
        // the descriptor is closed either way.
        const int fd = files->open(name, platform::OpenMode::create_truncate_read_write);
        if (fd < 0)
            return false;
        const bool done = files->write(fd, text.data(), text.size()) == static_cast<int64_t>(text.size());
        files->close(fd);
        return done;
    }
};

TEST_F(ConfinedFolder, ItsOwnFilesAndFoldersWorkAsAnywhere)
{
    // Backslashes and any case reach the existing data\lang-0.dat, which is overwritten.
    EXPECT_TRUE(write("DATA\\Lang-0.DAT", "new"));
    EXPECT_EQ(read_text(root / "data" / "lang-0.dat"), "new") << "names match regardless of case";
    EXPECT_TRUE(files->make_dir("qdata"));
    EXPECT_TRUE(write("qdata\\ver00v.tab", "tab"));
    EXPECT_TRUE(files->rename("qdata\\ver00v.tab", "data\\moved.tab"));
    EXPECT_EQ(read_text(root / "data" / "moved.tab"), "tab");
    ASSERT_TRUE(files->stat("data\\moved.tab"));
    EXPECT_EQ(files->stat("data\\moved.tab")->size, 3u);
    // The data folder now holds lang-0.dat and moved.tab.
    EXPECT_EQ(files->find("data\\*.*", 0).size(), 2u);
    EXPECT_TRUE(files->change_dir("Data"));
    EXPECT_TRUE(files->remove("moved.tab"));
    // After change_dir into data, plain names resolve there, and a leading backslash starts again
    // from the root.
    EXPECT_TRUE(files->remove_dir("\\qdata"));
    EXPECT_FALSE(fs::exists(root / "qdata"));
    // first_link gives nullopt when no part of the path is a link.
    EXPECT_EQ(files->first_link("data\\lang-0.dat"), std::nullopt);
}

// Links made after any check the program could have made: each service
// refuses to go through them, and nothing outside changes.
TEST_F(ConfinedFolder, NoServiceGoesThroughALink)
{
    const struct {
        const char* what;
        void (*make)(const fs::path& root, const fs::path& outside);
        const char* link; // as first_link reports it
    } cases[] = {
        {"a linked folder",
         [](const fs::path& r, const fs::path& o) {
             fs::remove_all(r / "data");
             fs::create_directory_symlink(o, r / "data");
         },
         "data"},
        {"a linked file",
         [](const fs::path& r, const fs::path& o) {
             fs::remove(r / "data" / "lang-0.dat");
             fs::create_symlink(o / "lang-0.dat", r / "data" / "lang-0.dat");
         },
         "data\\lang-0.dat"},
        {"a link that leads nowhere",
         [](const fs::path& r, const fs::path& o) {
             fs::remove(r / "data" / "lang-0.dat");
             fs::create_symlink(o / "lang-9.dat", r / "data" / "lang-0.dat");
         },
         "data\\lang-0.dat"},
    };
    for (const auto& c : cases) {
        // SetUp runs again so each case starts from a real data folder and outside file, since the
        // previous case removed data at its end.
        SetUp();
        c.make(root, outside);
        const auto before = read_text(outside / "lang-0.dat");
        // first_link reports the first linked part with the case it has on disk, though the lookup
        // used other case.
        EXPECT_EQ(files->first_link("Data\\LANG-0.dat"), c.link) << c.what;
        EXPECT_FALSE(write("data\\lang-0.dat", "through")) << c.what;
        EXPECT_EQ(files->open("data\\lang-0.dat", platform::OpenMode::read_only), -1) << c.what;
        EXPECT_FALSE(files->stat("data\\lang-0.dat")) << c.what;
        // Through a linked folder nothing is made or moved; a file link
        // itself may be moved or removed, which leaves its target alone.
        const bool folder = std::string(c.link) == "data";
        // make_dir and rename must fail through a linked folder and succeed beside a file link,
        // where rename moves the link itself.
        EXPECT_NE(files->make_dir("data\\new"), folder) << c.what;
        EXPECT_NE(files->rename("data\\lang-0.dat", "moved.dat"), folder) << c.what;
        // find lists nothing in every case, so it neither follows a linked folder nor lists a file
        // link.
        EXPECT_TRUE(files->find("data\\*.*", 0).empty()) << c.what;
        EXPECT_EQ(read_text(outside / "lang-0.dat"), before) << c.what;
        EXPECT_FALSE(fs::exists(outside / "new")) << c.what;
        EXPECT_FALSE(fs::exists(outside / "lang-9.dat")) << c.what;
        std::error_code ec;
        // The error_code forms keep missing paths from throwing; remove_all deletes a folder link
        // itself, not the folder it leads to.
        fs::remove_all(root / "data", ec);
        fs::remove(root / "moved.dat", ec);
    }
}

} // namespace
