// The installer's run over small releases made here with the data kit: the
// checksum, recognising the executable, the rules that decide what happens
// to each data file, rewriting a file from its patch block, and the names
// it refuses to write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "tests/upgrader/transcript.h"
#include "tools/datakit/install_settings.h"
#include "tools/datakit/rnc_pack.h"
#include "tools/datakit/upgrade_release.h"
#include "upgrader/installer.h"
#include "upgrader/smemory.h"
#include "upgrader/upgrader_state.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using transcript::file_line;

Bytes text_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

constexpr int LAST_ROW = VERSION_ROWS - 1;
constexpr int NEW_ONLY_ROW = 71; // qdata\ver00v.tab

bool new_only(int row) { return (row >= 16 && row <= 41) || row == 70 || row == 71; }

// Small files: each names its row and release, the two releases' lengths
// differ, and the language files are RNC-packed on disk.
datakit::ReleaseTree tiny_tree(bool new_release)
{
    datakit::ReleaseTree tree;
    for (int row = 0; row < VERSION_ROWS; ++row) {
        if (new_only(row) && !new_release)
            continue;
        std::string text = "row " + std::to_string(row) + (new_release ? " of the new release" : " old");
        for (int i = 0; i < row % 5; ++i)
            text += " and more";
        Bytes bytes = text_bytes(text);
        if (row >= 2 && row <= 7)
            bytes = *datakit::rnc_pack(text_bytes(text + std::string(400, new_release ? 'n' : 'o')));
        tree[row] = bytes;
    }
    return tree;
}

struct InstallerTest : ::testing::Test {
    datakit::ReleaseNames names = datakit::release_file_names();
    datakit::ReleaseTree old_tree = tiny_tree(false);
    datakit::ReleaseTree new_tree = tiny_tree(true);
    datakit::UpgradeRelease release;
    fs::path root;

    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        root = platform::files().root();
        smemory::GaMemoryInit();
    }
    void TearDown() override
    {
        EXPECT_EQ(smemory::smemory_state().used_head, nullptr) << "every workspace given back";
        while (smemory::smemory_state().used_head)
            smemory::GaMemoryFree(smemory::smemory_state().used_head->address);
        smemory::set_runtime_heap(smemory::default_runtime_heap());
        platform::set_console(nullptr);
        platform::set_files(nullptr);
    }

    // Tables and blocks from the two trees, and a fresh run over them.
    void make_release()
    {
        datakit::make_upgrade_release(old_tree, new_tree, names, release);
        upgrader_state_reset(release.data);
    }

    fs::path path_of(const std::string& name) const
    {
        std::string relative = name;
        for (char& c : relative)
            c = c == '\\' ? '/' : c;
        return root / relative;
    }

    void put(const std::string& name, const Bytes& bytes) const
    {
        fs::create_directories(path_of(name).parent_path());
        std::ofstream(path_of(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Bytes file(const std::string& name) const
    {
        std::ifstream f(path_of(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    // A game installed from a tree: its data files, and the executable of
    // one build as rodadezi.exe; English, full installation.
    void install(const datakit::ReleaseTree& tree, int executable_row = ROW_DOS_EXECUTABLE) const
    {
        for (int row = FIRST_DATA_ROW; row < VERSION_ROWS; ++row)
            if (tree[row])
                put(names[row], *tree[row]);
        put("rodadezi.exe", *tree[executable_row]);
        put("rodadezi.cfg", text_bytes(datakit::format_rodadezi_cfg({"C:\\SANAVELD\\", "MAXIMUM", "ENGLISH", ""})));
    }

    template <typename F>
    static std::string printed(F f)
    {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    std::string run()
    {
        return printed([] { run_upgrader(); });
    }
};

TEST(ChecksumTest, WholeLittleEndianWordsAreXoredAndTrailingBytesIgnored)
{
    const struct {
        Bytes bytes;
        uint32_t sum;
    } cases[] = {
        {{}, 0},
        {{0xFF, 0xFF, 0xFF}, 0},
        {{0x78, 0x56, 0x34, 0x12}, 0x12345678},
        {{0x78, 0x56, 0x34, 0x12, 0x99}, 0x12345678},
        {{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0}, 3},
        {{0xF0, 0, 0, 0x0F, 0xF0, 0, 0, 0x0F}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checksum(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.sum) << c.bytes.size();
}

TEST(VersionTableTest, RowsAreFoundByTheBeginningOfTheirNameFromTheLastRowDown)
{
    VersionTable table{};
    for (int row = 0; row < VERSION_ROWS; ++row)
        std::strcpy(table[row].name, release_file_name(row));
    const struct {
        const char* name;
        int row;
    } cases[] = {
        {"rodadezi.exe", ROW_DOS_EXECUTABLE},
        {"winmain.exe", ROW_WINDOWS_EXECUTABLE},
        {"levels\\net2", 47},
        {"levels\\full04.sam", 74},
        {"levels\\full04.sam.old", -1},
        {"LEVELS\\FULL04.SAM", -1},
        {"", 74},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_version_record(table, c.name), c.row) << c.name;
}

TEST_F(InstallerTest, TheChecksumCoversTheLoadedBytesAndTheSizeIsOnDisk)
{
    make_release();
    const std::string text = "packed on disk, " + std::string(3000, 'p');
    const Bytes packed = *datakit::rnc_pack(text_bytes(text));
    put("packed.dat", packed);
    uint8_t* buffer = upgrader_state().file_buffer;
    const uint32_t unpacked_sum = checksum(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
    const std::string out = printed([&] { EXPECT_EQ(setup_checksum("packed.dat", buffer), unpacked_sum); });
    EXPECT_EQ(upgrader_state().last_size, packed.size());
    EXPECT_EQ(out, "");

    // A readable file whose checksum is all ones is still read.
    put("ones.dat", {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(setup_checksum("ones.dat", buffer), 0xFFFFFFFFu);
    EXPECT_EQ(upgrader_state().last_size, 4u);
}

TEST_F(InstallerTest, FilesThatCannotBeLoadedWholeAreUnreadable)
{
    make_release();
    Bytes lying = *datakit::rnc_pack(text_bytes(std::string(5000, 'q')));
    lying[4] = 0x00; // unpacked size 1,700,001 in the big-endian header
    lying[5] = 0x19;
    lying[6] = 0xF0;
    lying[7] = 0xA1;
    Bytes cut_short = *datakit::rnc_pack(text_bytes(std::string(5000, 'q')));
    cut_short.erase(cut_short.end() - 5, cut_short.end());
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"larger than the buffer on disk", Bytes(FILE_BUFFER_SIZE + 1, 'x')},
        {"larger than the buffer once unpacked", lying},
        {"packed data cut short", cut_short},
    };
    uint8_t* buffer = upgrader_state().file_buffer;
    for (const auto& c : cases) {
        put("big.dat", c.bytes);
        upgrader_state().last_size = 99;
        const std::string out = printed([&] { EXPECT_FALSE(setup_checksum("big.dat", buffer)) << c.what; });
        EXPECT_EQ(upgrader_state().last_size, 0u) << c.what;
        EXPECT_EQ(out, transcript::message(0, MSG_READ_ERROR) + "\n") << c.what;
    }
    put("exact.dat", Bytes(FILE_BUFFER_SIZE, 'x'));
    EXPECT_TRUE(setup_checksum("exact.dat", buffer)) << "a file of the buffer's size fits";
    const std::string missing = printed([&] { EXPECT_FALSE(setup_checksum("missing.dat", buffer)); });
    EXPECT_EQ(missing, "") << "a missing file says nothing";
}

TEST_F(InstallerTest, TheExecutableIsRecognisedAsEitherBuildOfEitherRelease)
{
    make_release();
    const Bytes other = text_bytes("some other program");
    const struct {
        const char* what;
        const Bytes* installed;
        int result;
        int kind;
        std::string printed;
        const Bytes* after;
    } cases[] = {
        {"old Windows 95 build", &*old_tree[0], 1, INSTALLED_WINDOWS_95,
         transcript::message(0, MSG_WINDOWS_VERSION, "Beta 4") + "\n", &*new_tree[0]},
        {"new Windows 95 build", &*new_tree[0], 1, INSTALLED_WINDOWS_95,
         transcript::message(0, MSG_WINDOWS_VERSION, "Beta 5") + "\n", &*new_tree[0]},
        {"old DOS build", &*old_tree[1], 1, INSTALLED_DOS, transcript::message(0, MSG_DOS_VERSION, "Beta 4") + "\n",
         &*new_tree[1]},
        {"new DOS build", &*new_tree[1], 1, INSTALLED_DOS, transcript::message(0, MSG_DOS_VERSION, "Beta 5") + "\n",
         &*new_tree[1]},
        {"another program", &other, -1, INSTALLED_UNKNOWN, "", &other},
    };
    for (const auto& c : cases) {
        put("rodadezi.exe", *c.installed);
        upgrader_state().installed_kind = INSTALLED_UNKNOWN;
        const std::string out = printed([&] { EXPECT_EQ(identify_main_executable(), c.result) << c.what; });
        EXPECT_EQ(upgrader_state().installed_kind, c.kind) << c.what;
        EXPECT_EQ(out, c.printed) << c.what;
        EXPECT_EQ(file("rodadezi.exe"), *c.after) << c.what;
        EXPECT_FALSE(fs::exists(root / "winmain.exe")) << c.what;
    }
    fs::remove(root / "rodadezi.exe");
    EXPECT_EQ(printed([] { EXPECT_EQ(identify_main_executable(), -1); }), "") << "no executable";
}

TEST_F(InstallerTest, AnExecutableWhoseChecksumIsAllOnesIsRecognised)
{
    new_tree[ROW_DOS_EXECUTABLE] = Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'D', 'O', 'S'};
    make_release();
    ASSERT_EQ(release.new_table[ROW_DOS_EXECUTABLE].checksum, 0xFFFFFFFFu);
    put("rodadezi.exe", *new_tree[ROW_DOS_EXECUTABLE]);
    const std::string out = printed([] { EXPECT_EQ(identify_main_executable(), 1); });
    EXPECT_EQ(out, transcript::message(0, MSG_DOS_VERSION, "Beta 5") + "\n");
    EXPECT_EQ(upgrader_state().installed_kind, INSTALLED_DOS);
}

TEST_F(InstallerTest, TablesWithoutTheExecutablesRowsRecogniseNothing)
{
    names[ROW_WINDOWS_EXECUTABLE] = "winmain.bin";
    make_release();
    put("rodadezi.exe", *new_tree[ROW_DOS_EXECUTABLE]);
    const std::string out = printed([] { EXPECT_EQ(identify_main_executable(), -1); });
    EXPECT_EQ(out, transcript::message(0, 5) + "\n" + transcript::message(0, 4) + "\n");
}

// How one data file is met, on a first run over the old release.
struct FileCase {
    const char* what;
    int row;
    enum { OLD, NEW, MISSING, OTHER_SAME_OLD_SIZE, OTHER_SAME_NEW_SIZE, OTHER, OLD_PLUS_ONE_BYTE } installed;
    std::initializer_list<int> words;
    bool stops;
};

TEST_F(InstallerTest, EachDataFileIsPatchedSkippedOrStopsTheRunByItsSizeAndChecksum)
{
    // Files of a whole number of words, so that one byte more keeps the
    // checksum.
    old_tree[LAST_ROW] = text_bytes("the old file, twenty");
    new_tree[LAST_ROW] = text_bytes("the new file, longer than the old");
    make_release();
    const FileCase cases[] = {
        {"the old file", LAST_ROW, FileCase::OLD, {MSG_CHECKING, MSG_RECOGNISED_PATCHING, MSG_PATCHED}, false},
        {"the new file", LAST_ROW, FileCase::NEW, {MSG_CHECKING, MSG_ALREADY_PATCHED}, false},
        {"an old file missing", LAST_ROW, FileCase::MISSING, {MSG_CHECKING, MSG_FILE_NOT_FOUND}, true},
        {"other contents of the old size", LAST_ROW, FileCase::OTHER_SAME_OLD_SIZE, {MSG_CHECKING}, true},
        {"other contents of the new size", LAST_ROW, FileCase::OTHER_SAME_NEW_SIZE, {MSG_CHECKING}, true},
        {"the old checksum and another size", LAST_ROW, FileCase::OLD_PLUS_ONE_BYTE, {MSG_CHECKING}, true},
        {"other contents, neither size", LAST_ROW, FileCase::OTHER, {MSG_CHECKING, MSG_NOT_RECOGNISED}, true},
        {"a new file missing", NEW_ONLY_ROW, FileCase::MISSING, {MSG_CHECKING, MSG_PATCHED}, false},
        {"a new file there already", NEW_ONLY_ROW, FileCase::NEW, {MSG_CHECKING, MSG_ALREADY_PATCHED}, false},
        {"a new file with other contents", NEW_ONLY_ROW, FileCase::OTHER, {MSG_CHECKING, MSG_PATCHED}, false},
    };
    for (const FileCase& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root);
        install(old_tree);
        const std::string& name = names[c.row];
        const Bytes& old_bytes = old_tree[c.row] ? *old_tree[c.row] : *new_tree[c.row];
        const size_t old_size = old_tree[c.row] ? old_bytes.size() : 0;
        switch (c.installed) {
        case FileCase::OLD:
            break;
        case FileCase::NEW:
            put(name, *new_tree[c.row]);
            break;
        case FileCase::MISSING:
            fs::remove(path_of(name));
            break;
        case FileCase::OTHER_SAME_OLD_SIZE:
            put(name, Bytes(old_size, 'z'));
            break;
        case FileCase::OTHER_SAME_NEW_SIZE:
            put(name, Bytes(new_tree[c.row]->size(), 'z'));
            break;
        case FileCase::OTHER:
            put(name, text_bytes("something else entirely, of a third size"));
            break;
        case FileCase::OLD_PLUS_ONE_BYTE: {
            Bytes longer = old_bytes;
            longer.push_back('!');
            put(name, longer);
            break;
        }
        }
        const Bytes before = file(name);
        upgrader_state_reset(release.data);
        const std::string out = run();
        const std::string line = file_line(name, c.words, 0, !c.stops || c.words.size() > 1);
        EXPECT_NE(out.find(line), std::string::npos) << c.what << "\n" << out;
        if (c.stops) {
            EXPECT_NE(out.find(line + transcript::failure(0)), std::string::npos) << c.what;
            EXPECT_EQ(file(name), before) << c.what;
            EXPECT_FALSE(fs::exists(root / "readme.txt")) << c.what;
        } else {
            EXPECT_EQ(file(name), *new_tree[c.row]) << c.what;
            EXPECT_NE(out.find(transcript::success(0)), std::string::npos) << c.what;
        }
    }
}

TEST_F(InstallerTest, ANameThatReachesTheStatusColumnIsFollowedDirectlyByItsWord)
{
    names[LAST_ROW] = "levels\\a-long-file-name.sam"; // 27 characters
    make_release();
    install(old_tree);
    const std::string out = run();
    EXPECT_NE(out.find("\nlevels\\a-long-file-name.samchecking\r"), std::string::npos) << out;
    EXPECT_NE(out.find("\rlevels\\a-long-file-name.sampatched\n"), std::string::npos) << out;
    EXPECT_EQ(file(names[LAST_ROW]), *new_tree[LAST_ROW]);
}

TEST_F(InstallerTest, NamesThatLeaveTheFolderAreNeitherReadNorWritten)
{
    const struct {
        const char* name;
        bool inside;
    } names_cases[] = {
        {"levels\\full04.sam", true}, {"a", true},         {"..\\escape.sam", false}, {"levels\\..\\..\\x", false},
        {"\\rooted.sam", false},       {"/rooted.sam", false}, {"c:escape.sam", false}, {"levels\\\\x", false},
        {".\\x", false},               {"levels\\", false},  {"", false},
    };
    for (const auto& c : names_cases)
        EXPECT_EQ(is_name_inside_folder(c.name), c.inside) << c.name;

    // A new file whose name climbs out: the run stops before writing it.
    fs::create_directories(root / "game");
    root = root / "game";
    ASSERT_TRUE(platform::files().change_dir("game"));
    names[NEW_ONLY_ROW] = "..\\escape.tab";
    make_release();
    install(old_tree);
    const std::string out = run();
    EXPECT_NE(out.find("ERROR ..\\escape.tab is not a file of this folder\n"), std::string::npos) << out;
    EXPECT_NE(out.find(transcript::failure(0)), std::string::npos);
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.tab"));
}

TEST_F(InstallerTest, ABlockThatDoesNotDecodeToItsRowStopsTheRun)
{
    make_release();
    install(old_tree);
    // Another block's bytes under the last row: the size is not the row's.
    release.patches[LAST_ROW] = release.patches[0];
    std::string out = run();
    const std::string& name = names[LAST_ROW];
    EXPECT_NE(out.find("Decompressed file size different from that before compression " + name + "\n" +
                       "Decompressed file size " + std::to_string(release.new_table[0].size) +
                       "\t Expected size " + std::to_string(release.new_table[LAST_ROW].size) + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(file(name), *old_tree[LAST_ROW]);

    // A block cut short does not decode at all.
    release.patches[LAST_ROW] = {release.blocks[LAST_ROW].data(), 9};
    upgrader_state_reset(release.data);
    out = run();
    EXPECT_NE(out.find(file_line(name, {MSG_CHECKING, MSG_RECOGNISED_PATCHING}, 0, false) + "ERROR decompressing " +
                       name + "\n" + transcript::failure(0)),
              std::string::npos)
        << out;
}

TEST_F(InstallerTest, AnAllocatorFailureIsAssertedBeforeTheInstallerSaysSo)
{
    make_release();
    install(old_tree);
    smemory::set_runtime_heap({[](size_t) -> void* { return nullptr; }, std::free});
    platform::set_console(platform::make_scripted_console("C"));
    const std::string out = run();
    const size_t assertion = out.find("Memory Alloc failed, could not find any free memory\n\nIn   : smemory\nline : 175");
    const size_t message = out.find("ERROR can't allocate memory for a compression workspace\n");
    ASSERT_NE(assertion, std::string::npos) << out;
    ASSERT_NE(message, std::string::npos) << out;
    EXPECT_LT(assertion, message);
    EXPECT_NE(out.find(transcript::failure(0)), std::string::npos);
}

TEST_F(InstallerTest, WhatWasWrittenBeforeAFailureStaysAndARerunFindsItPatched)
{
    make_release();
    install(old_tree);
    const int missing_row = 10;
    fs::remove(path_of(names[missing_row]));
    std::string out = run();
    EXPECT_NE(out.find(file_line(names[missing_row], {MSG_CHECKING, MSG_FILE_NOT_FOUND})), std::string::npos);
    for (int row = LAST_ROW; row > missing_row; --row)
        EXPECT_EQ(file(names[row]), *new_tree[row]) << row;
    EXPECT_EQ(file("rodadezi.exe"), *new_tree[ROW_DOS_EXECUTABLE]);

    put(names[missing_row], *old_tree[missing_row]);
    upgrader_state_reset(release.data);
    out = run();
    EXPECT_NE(out.find(transcript::message(0, MSG_DOS_VERSION, "Beta 5")), std::string::npos);
    for (int row = LAST_ROW; row > missing_row; --row)
        EXPECT_NE(out.find(file_line(names[row], {MSG_CHECKING, MSG_ALREADY_PATCHED})), std::string::npos) << row;
    EXPECT_NE(out.find(transcript::success(0)), std::string::npos);
}

} // namespace
