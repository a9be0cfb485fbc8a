/*
 * Tests the DOS-style file layer against a temporary host root: name resolution, open modes,
 * whole-file helpers, packed-length headers, directory search, timestamps, string search, the
 * current directory and path building. Each test gets its own root from make_temp_files. The
 * helpers put and get read and write host files under it directly, so each check sees the host
 * side of a library call. GaFileSearchReset clears search state between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/time.h>
#include <vector>

#include "library/files.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary DOS root.
struct FilesTest : ::testing::Test {
    std::string root;

    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        root = platform::files().root();
        GaFileSearchReset();
    }
    void TearDown() override { platform::set_files(nullptr); }

    void put(const std::string& host_rel, const std::string& bytes)
    {
        fs::path p = fs::path(root) / host_rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string get(const std::string& host_rel)
    {
        std::ifstream f(fs::path(root) / host_rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(FilesTest, DosNamesFindHostFilesRegardlessOfCase)
{
    put("data/lang-0.dat", "hello");
    // Case, drive letter, either slash, . and .. all resolve to the same host file.
    for (const char* name : {"DATA\\Lang-0.DAT", "data/LANG-0.dat", "C:\\DATA\\LANG-0.DAT", "\\data\\.\\lang-0.dat",
                             "DATA\\..\\DATA\\lang-0.dat"})
        EXPECT_EQ(GaFileLength(name), 5) << name;
    EXPECT_EQ(GaFileLength("DATA\\LANG-1.DAT"), -1);
    // GaFileExists also accepts a folder, but GaDirExists refuses a file.
    EXPECT_EQ(GaFileExists("Data"), 1);
    EXPECT_EQ(GaDirExists("DATA"), 1);
    EXPECT_EQ(GaDirExists("DATA\\LANG-0.DAT"), 0);
}

TEST_F(FilesTest, OpenModes)
{
    // Mode 2 never creates; mode 1 creates an empty file; mode 0 truncates.
    EXPECT_EQ(GaFileOpen("NEW.DAT", 2), -1);
    EXPECT_FALSE(fs::exists(fs::path(root) / "NEW.DAT"));
    int h = GaFileOpen("NEW.DAT", 1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(GaFileClose(h), 1);
    EXPECT_EQ(GaFileLength("NEW.DAT"), 0);

    put("keep.dat", "abcdef");
    // 0x101 acts as mode 1, so the existing file is opened without being emptied.
    h = GaFileOpen("KEEP.DAT", 0x101); // only the low byte counts
    ASSERT_GE(h, 0);
    // Origin 2 is the end and origin 0 the start; each call returns the new position, and origin 3
    // is refused.
    EXPECT_EQ(GaFileSeek(h, 0, 2), 6);
    EXPECT_EQ(GaFileSeek(h, 1, 0), 1);
    EXPECT_EQ(GaFileWrite(h, "X", 1), 1);
    EXPECT_EQ(GaFilePosition(h), 2);
    EXPECT_EQ(GaFileSeek(h, 0, 3), -1);
    GaFileClose(h);
    EXPECT_EQ(get("keep.dat"), "aXcdef");

    h = GaFileOpen("keep.dat", 0);
    GaFileClose(h);
    EXPECT_EQ(get("keep.dat"), "");
    // Mode 3 is refused.
    EXPECT_EQ(GaFileOpen("keep.dat", 3), -1);
}

TEST_F(FilesTest, SaveLoadCopyRenameDelete)
{
    // Returns the number of bytes written; names match regardless of case, so a.bin finds A.BIN.
    EXPECT_EQ(GaFileSaveAt("A.BIN", "12345", 5), 5);
    EXPECT_EQ(GaFileCopy("a.bin", "B.BIN"), 1);
    EXPECT_EQ(get("B.BIN"), "12345");
    EXPECT_EQ(GaFileCopy("missing.bin", "C.BIN"), -1);
    EXPECT_EQ(GaFileRename("B.BIN", "C.BIN"), 1);
    EXPECT_EQ(GaFileExists("b.bin"), 0);
    EXPECT_EQ(GaFileDelete("c.bin"), 1);
    // Deleting a file that is already gone fails.
    EXPECT_EQ(GaFileDelete("c.bin"), -1);

    put("empty.dat", "");
    char buffer[16] = "untouched";
    // An empty file loads 0 bytes.
    EXPECT_EQ(GaFileLoadAt("EMPTY.DAT", buffer), 0);
    EXPECT_EQ(GaFileLoadAt("A.BIN", buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "12345");
    EXPECT_EQ(GaFileLoadAt("NONE.BIN", buffer), -1);
}

TEST_F(FilesTest, PackedLengthComesFromTheHeader)
{
    // With fourth byte 1, the next four bytes are read big-endian as the length, so 00 01 02 03
    // gives 0x010203. With fourth byte 2, and for a file shorter than a header, the plain file
    // length comes back instead, 12 or 3.
    put("m1.dat", std::string("RNC\x01\x00\x01\x02\x03", 8) + "rest");
    put("m2.dat", std::string("RNC\x02\x00\x01\x02\x03", 8) + "rest");
    put("short.dat", "RNC");
    EXPECT_EQ(GaFileLengthRnc("M1.DAT"), 0x010203);
    EXPECT_EQ(GaFileLengthRnc("M2.DAT"), 12);
    EXPECT_EQ(GaFileLengthRnc("SHORT.DAT"), 3);
    EXPECT_EQ(GaFileLengthRnc("NONE.DAT"), -1);
}

TEST_F(FilesTest, FindListsOrdinaryFilesWithTheGameMask)
{
    put("save/b.sav", "bb");
    put("save/A.SAV", "a");
    put("save/c.txt", "c");
    put("save/.hidden.sav", "h");
    fs::create_directories(fs::path(root) / "save/dir.sav");

    // Collects names from FindFirst and then FindNext until one of them returns something other
    // than 1.
    auto list = [](const char* pattern, int mask) {
        std::vector<std::string> names;
        GaFileInfo info{};
        for (int r = GaFileFindFirst(pattern, &info, mask); r == 1; r = GaFileFindNext(&info))
            names.push_back(info.name);
        return names;
    };
    // The base mask leaves out the folder dir.sav and the dot file; adding 0x10 brings in folders
    // and 0x02 brings in the dot file. The expected lists also fix the order of results.
    EXPECT_EQ(list("SAVE\\*.SAV", GA_FIND_ORDINARY_FILES), (std::vector<std::string>{"A.SAV", "b.sav"}));
    EXPECT_EQ(list("SAVE\\*.SAV", GA_FIND_ORDINARY_FILES | 0x10),
              (std::vector<std::string>{"A.SAV", "b.sav", "dir.sav"}));
    EXPECT_EQ(list("SAVE\\*.SAV", GA_FIND_ORDINARY_FILES | 0x02),
              (std::vector<std::string>{".hidden.sav", "A.SAV", "b.sav"}));
    // ? matches exactly one character, so only single-letter stems are listed.
    EXPECT_EQ(list("SAVE\\?.*", GA_FIND_ORDINARY_FILES), (std::vector<std::string>{"A.SAV", "b.sav", "c.txt"}));
    EXPECT_EQ(list("SAVE\\*.DAT", GA_FIND_ORDINARY_FILES), std::vector<std::string>{});
    // A missing folder gives an empty list, not an error.
    EXPECT_EQ(list("NODIR\\*.*", GA_FIND_ORDINARY_FILES), std::vector<std::string>{});

    GaFileInfo info{};
    ASSERT_EQ(GaFileFindFirst("save\\b.sav", &info, GA_FIND_ORDINARY_FILES), 1);
    // short_name keeps the host's case, and creation_date is left zero.
    EXPECT_STREQ(info.short_name, "b.sav");
    EXPECT_EQ(info.size, 2u);
    EXPECT_EQ(info.attributes & 0x10, 0);
    EXPECT_EQ(info.creation_date.year, 0);
    // After a single match, FindNext returns -1.
    EXPECT_EQ(GaFileFindNext(&info), -1);
}

TEST_F(FilesTest, ModificationTimeHasTwoSecondResolution)
{
    put("t.dat", "x");
    std::tm tm{};
    tm.tm_year = 1997 - 1900;
    // tm_mon counts from 0, so 4 is May and is reported as month 5.
    tm.tm_mon = 4;
    tm.tm_mday = 17;
    tm.tm_hour = 13;
    tm.tm_min = 45;
    tm.tm_sec = 31;
    tm.tm_isdst = -1;
    // mktime reads tm as local time. The 31 seconds come back as 30 in the two-second format.
    timeval times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(utimes((fs::path(root) / "t.dat").c_str(), times), 0);
    GaFileInfo info{};
    ASSERT_EQ(GaFileFindFirst("T.DAT", &info, GA_FIND_ORDINARY_FILES), 1);
    EXPECT_EQ(info.modification_time.hours, 13);
    EXPECT_EQ(info.modification_time.minutes, 45);
    EXPECT_EQ(info.modification_time.seconds, 30);
    EXPECT_EQ(info.modification_date.day, 17);
    EXPECT_EQ(info.modification_date.month, 5);
    EXPECT_EQ(info.modification_date.year, 1997);
}

TEST_F(FilesTest, FindString)
{
    std::string text(1000, '.');
    text.replace(0, 5, "HELLO");
    text.replace(250, 7, "\nNEEDLE");   // across the first buffer's end
    text.replace(700, 6, "needle");
    put("f.txt", text);
    int h = GaFileOpen("F.TXT", 2);
    ASSERT_GE(h, 0);
    // The work buffer is 256 bytes, so NEEDLE at 251 spans the first 256 bytes and the next read.
    std::vector<char> work(256);
    struct Case {
        const char* text;
        int flags;
        int want;
    } cases[] = {
        {"HELLO", 0, 0},
        {"HELLO", 2, -2},   // at the file's start no newline comes first
        {"NEEDLE", 2, 251}, // the text's offset, not the newline's
        {"NEEDLE", 0, 251},
        {"needle", 0, 700},
        {"nEEdle", 1, 251},
        {"ABSENT", 0, -2},
    };
    // Flag 1 ignores case, which is why nEEdle finds the upper-case copy at 251 first, and flag 2
    // needs a newline right before the text. -2 means not found, and each search puts the file
    // position back.
    for (const Case& c : cases) {
        EXPECT_EQ(GaFileFindString(h, c.text, work.data(), 256, c.flags), c.want) << c.text << " " << c.flags;
        EXPECT_EQ(GaFilePosition(h), 0);
    }
    // The search starts at the current position.
    GaFileSeek(h, 300, 0);
    EXPECT_EQ(GaFileFindString(h, "NEEDLE", work.data(), 256, 1), 700);
    EXPECT_EQ(GaFilePosition(h), 300);

    // A work size of 255 is refused with -3. A 128-character text is accepted and simply not
    // found, while 129 characters give -4.
    EXPECT_EQ(GaFileFindString(h, "x", work.data(), 255, 0), -3);
    std::string longest(128, 'z'), too_long(129, 'z');
    EXPECT_EQ(GaFileFindString(h, longest.c_str(), work.data(), 256, 0), -2);
    EXPECT_EQ(GaFileFindString(h, too_long.c_str(), work.data(), 256, 0), -4);
    GaFileClose(h);
}

TEST_F(FilesTest, CurrentDirectoryAndPaths)
{
    char buf[64];
    // At the root the current directory is the empty string; MakePath with 1 prepends a backslash
    // and the current directory.
    ASSERT_EQ(GaDirGetCurrent(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "");
    ASSERT_EQ(GaFileMakePath(1, "DATA", "ERROR.LOG", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "\\DATA\\ERROR.LOG");
    ASSERT_EQ(GaFileMakePath(0, "DATA\\", "X", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "DATA\\X");
    // These calls sit on either side of the limit for a 10-byte buffer, once for a bare name and
    // once for a folder alone.
    EXPECT_EQ(GaFileMakePath(0, nullptr, "0123456789", buf, 10), -1);
    EXPECT_EQ(GaFileMakePath(0, nullptr, "012345678", buf, 10), 1);
    EXPECT_EQ(GaFileMakePath(0, "1234567", "", buf, 10), 1);
    EXPECT_EQ(GaFileMakePath(0, "12345678", "", buf, 10), -1);

    // The folder keeps the case it was created with, which GaDirGetCurrent later reports as \Game.
    ASSERT_EQ(GaDirCreate("Game"), 1);
    EXPECT_EQ(GaDirChange("GAME\\NOPE"), -1);
    ASSERT_EQ(GaDirChange("GAME"), 1);
    ASSERT_EQ(GaDirGetCurrent(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "\\Game");
    // Five bytes cannot hold \Game and its terminator.
    EXPECT_EQ(GaDirGetCurrent(buf, 5), -1);
    ASSERT_EQ(GaFileMakePath(1, "DATA", "ERROR.LOG", buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "\\Game\\DATA\\ERROR.LOG");
    // Relative names resolve under the current directory.
    EXPECT_EQ(GaFileSaveAt("IN.TXT", "x", 1), 1);
    EXPECT_EQ(get("Game/IN.TXT"), "x");
    ASSERT_EQ(GaDirChange("\\"), 1);
    EXPECT_EQ(GaDirRemove("GAME"), -1); // not empty
    EXPECT_EQ(GaFileDelete("GAME\\IN.TXT"), 1);
    EXPECT_EQ(GaDirRemove("GAME"), 1);
}

TEST_F(FilesTest, NamesFromOutsideCannotLeaveTheirFolder)
{
    auto& files = platform::files();
    // host_path_checked takes a single name inside a folder and refuses a separator, a dot entry,
    // an empty name, a drive or an absolute path.
    for (const char* bad : {"..", ".", "", "..\\x", "../x", "a\\b", "a/b", "/etc/passwd", "C:x"})
        EXPECT_FALSE(files.host_path_checked("SAVE", bad)) << bad;
    auto ok = files.host_path_checked("SAVE", "PLAYER1.H0");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, root + "/SAVE/PLAYER1.H0");
    // The program's own paths stop at the root.
    EXPECT_EQ(files.host_path("..\\..\\etc\\passwd"), root + "/etc/passwd");
    EXPECT_EQ(files.host_path("C:\\..\\x"), root + "/x");
}

} // namespace
