// The releases the program carries, as the build generated them, and the
// two release trees makedata wrote beside them: the 75 names in their order,
// which rows the old release lacks, the executables' sizes, and tables,
// blocks and trees that agree with one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "library/files.h"
#include "library/rnc.h"
#include "tests/upgrader/releases.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/upgrade_release.h"
#include "upgrader/release.h"
#include "upgrader/upgrader_state.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The file names in row order, written out from their ranges.
std::vector<std::string> expected_names()
{
    // Rows 0 and 1 are the two executables, named directly; every later name is appended in table
    // order, so a range out of place shifts every row after it.
    std::vector<std::string> n = {"winmain.exe", "rodadezi.exe"};
    // Formats each integer from first to last inclusive into the pattern, so
    // "levels\\hard%02d.sam" over 0..12 gives thirteen names, hard00 to hard12; snprintf truncates
    // instead of overrunning the 40-byte buffer.
    const auto numbered = [&n](const char* format, int first, int last) {
        for (int i = first; i <= last; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, format, i);
            n.push_back(name);
        }
    };
    numbered("data\\lang-%d.dat", 0, 5);
    for (const char* a : {"data\\vele-1.ani", "data\\vfra-1.ani", "data\\vlist-1.ani", "data\\vstart-1.ani",
                          "datam\\mele-1.ani", "datam\\mfra-1.ani", "datam\\mlist-1.ani", "datam\\mstart-1.ani"})
        n.push_back(a);
    numbered("levels\\hard%02d.sam", 0, 12);
    numbered("levels\\easy%02d.sam", 0, 12);
    // net00 stands alone: the network levels then jump to net20.
    n.push_back("levels\\net00.sam");
    numbered("levels\\net2%d.sam", 0, 4);
    numbered("levels\\net3%d.sam", 0, 4);
    numbered("levels\\net4%d.sam", 0, 4);
    numbered("levels\\level.l2%d", 0, 3);
    numbered("levels\\level.l3%d", 0, 4);
    for (const char* l : {"levels\\level.l41", "levels\\level.l42", "levels\\level.l44", "qdata\\ver00v.dat",
                          "qdata\\ver00v.tab"})
        n.push_back(l);
    // The full levels start at 02, making rows 72 to 74 and the total 2+6+8+13+13+1+5+5+5+4+5+5+3
    // = 75.
    numbered("levels\\full%02d.sam", 2, 4);
    return n;
}

TEST(ReleaseDataTest, BothTablesNameThe75FilesInRowOrder)
{
    const std::vector<std::string> names = expected_names();
    // Stops before names[row] could be read past the end if the list and VERSION_ROWS disagree.
    ASSERT_EQ(names.size(), static_cast<size_t>(VERSION_ROWS));
    const ReleaseData& r = release_data();
    for (int row = 0; row < VERSION_ROWS; ++row) {
        EXPECT_EQ(release_file_name(row), names[row]) << row;
        EXPECT_STREQ(r.old_table[row].name, names[row].c_str()) << row;
        EXPECT_STREQ(r.new_table[row].name, names[row].c_str()) << row;
    }
}

TEST(ReleaseDataTest, TheOldTableMarksTheFilesNewInTheNewRelease)
{
    const ReleaseData& r = release_data();
    for (int row = 0; row < VERSION_ROWS; ++row) {
        const VersionRecord& o = r.old_table[row];
        const VersionRecord& n = r.new_table[row];
        EXPECT_EQ(n.version_id, VERSION_NEW) << row;
        // Rows 16 to 41 are hard00 to easy12 and rows 70 and 71 are the two qdata files; the old
        // table carries them as absent with zero checksum and size.
        if (new_in_new_release(row)) {
            EXPECT_EQ(o.version_id, VERSION_ABSENT) << row;
            EXPECT_EQ(o.checksum, 0u) << row;
            EXPECT_EQ(o.size, 0u) << row;
        } else {
            EXPECT_EQ(o.version_id, VERSION_OLD) << row;
            // Apart in checksum or size, so one run patches the row and a
            // second finds it patched.
            EXPECT_TRUE(o.checksum != n.checksum || o.size != n.size) << row;
        }
    }
    // Both executables grow in the new release: the DOS one by 12316 bytes and the Windows one by
    // 7680.
    EXPECT_EQ(r.old_table[ROW_DOS_EXECUTABLE].size, 1643223u);
    EXPECT_EQ(r.new_table[ROW_DOS_EXECUTABLE].size, 1655539u);
    EXPECT_EQ(r.old_table[ROW_WINDOWS_EXECUTABLE].size, 1067008u);
    EXPECT_EQ(r.new_table[ROW_WINDOWS_EXECUTABLE].size, 1074688u);
    // Row 71 is qdata\ver00v.tab in the name list: a 12-byte file.
    EXPECT_EQ(r.new_table[71].size, 12u);
}

TEST(ReleaseDataTest, EveryBlockDecodesToItsRowsFileOfTheNewTree)
{
    const ReleaseData& r = release_data();
    // lzw_decode writes at most FILE_BUFFER_SIZE bytes into out and returns the decoded length,
    // using the separate workspace as scratch.
    Bytes out(FILE_BUFFER_SIZE);
    Bytes workspace(lzw_decode_workspace_size());
    int packed = 0;
    for (int row = 0; row < VERSION_ROWS; ++row) {
        const uint32_t size = lzw_decode(r.patches[row], out.data(), FILE_BUFFER_SIZE, workspace.data());
        // A fatal check, so the copy below never uses a length that differs from the table's.
        ASSERT_EQ(size, r.new_table[row].size) << row;
        const Bytes on_disk(out.begin(), out.begin() + size);
        // The table's checksum covers the bytes datakit::loaded_bytes derives from the disk image,
        // not the raw disk bytes; this matters for the files stored RNC-packed.
        const Bytes loaded = datakit::loaded_bytes(on_disk);
        EXPECT_EQ(checksum(loaded.data(), static_cast<uint32_t>(loaded.size())), r.new_table[row].checksum) << row;
        packed += GaRncIsPacked(on_disk.data(), size) ? 1 : 0;
    }
    EXPECT_GT(packed, 0) << "some files are RNC-packed on disk, and their blocks carry them packed";
    // The executables' filler compresses well.
    EXPECT_LT(r.patches[ROW_DOS_EXECUTABLE].length, r.new_table[ROW_DOS_EXECUTABLE].size / 10);
}

TEST(ReleaseTreesTest, TheTreesOnDiskAreTheTablesFiles)
{
    const ReleaseData& r = release_data();
    // beta4 is the old release's folder, checked against the old table, and beta5 is the new
    // one's.
    for (const auto& [folder, table] : {std::pair<const char*, const VersionTable*>{"beta4", &r.old_table},
                                        std::pair<const char*, const VersionTable*>{"beta5", &r.new_table}}) {
        const fs::path dir = RELEASES / folder;
        // An empty string means the tree matches the table; any other text describes the mismatch
        // and is printed.
        EXPECT_EQ(datakit::check_release_tree(dir, *table), "") << folder;
        size_t files = 0;
        // Counts every regular file except rodadezi.cfg, to compare with the rows not marked
        // absent: 75 - 28 = 47 for beta4 and 75 for beta5.
        for (const auto& e : fs::recursive_directory_iterator(dir))
            files += e.is_regular_file() && e.path().filename() != "rodadezi.cfg" ? 1 : 0;
        size_t rows = 0;
        for (const VersionRecord& v : *table)
            rows += v.version_id == VERSION_ABSENT ? 0 : 1;
        EXPECT_EQ(files, rows) << folder << ": nothing beside the table's files (and the old one's configuration)";
        EXPECT_EQ(fs::exists(dir / "rodadezi.cfg"), std::string(folder) == "beta4")
            << folder << ": the old release is an installed game's folder";
    }
    for (int row = 0; row < VERSION_ROWS; ++row) {
        std::string name = release_file_name(row);
        // Table names use backslashes; they become slashes so the path resolves on this platform.
        for (char& c : name)
            c = c == '\\' ? '/' : c;
        EXPECT_EQ(fs::exists(RELEASES / "beta4" / name), !new_in_new_release(row)) << name;
        const auto file = datakit::read_binary_file((RELEASES / "beta5" / name).string());
        // Fatal, because the file is dereferenced below.
        ASSERT_TRUE(file) << name;
        Bytes out(FILE_BUFFER_SIZE);
        Bytes workspace(lzw_decode_workspace_size());
        const uint32_t size = lzw_decode(r.patches[row], out.data(), FILE_BUFFER_SIZE, workspace.data());
        // The size test comes first, so std::equal compares only when the decoded length is the
        // file's length.
        EXPECT_TRUE(size == file->size() && std::equal(file->begin(), file->end(), out.begin()))
            << name << ": the block holds the file exactly as it lies on disk";
    }
}

} // namespace
