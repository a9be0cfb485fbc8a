// The developer log: the note line, the file named by USERID in the log
// folder, and names that could lead out of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/core/dev_log.h"
#include "game/core/path_names.h"
#include "library/files.h"
#include "platform/files.h"

namespace {

// Each test starts on a fresh temporary file set with the log state cleared and a "log" folder in
// its root, because dev_log writes only inside that folder.
struct DevLogTest : ::testing::Test {
    void SetUp() override
    {
        // The temporary files are installed before the reset and the folder creation, so both act
        // on the temporary set.
        platform::set_files(platform::make_temp_files());
        dev_log_reset();
        ASSERT_EQ(GaDirCreate("log"), 1);
    }
    void TearDown() override
    {
        // USERID is cleared so one test's user cannot carry into the next, and then the temporary
        // file set is dropped.
        unsetenv("USERID");
        platform::set_files(nullptr);
    }

    // Reads a whole file as text, giving an empty string when the file is missing or empty,
    // because a length of zero or less skips the open.
    static std::string file_text(const char* name)
    {
        const int length = GaFileLength(name);
        std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
        const int handle = length > 0 ? GaFileOpen(name, GA_FILE_READ_ONLY) : -1;
        if (handle >= 0) {
            GaFileRead(handle, text.data(), static_cast<uint32_t>(text.size()));
            GaFileClose(handle);
        }
        return text;
    }
};

TEST_F(DevLogTest, NotesAreAppendedToTheDevelopersFile)
{
    setenv("USERID", "ANN", 1);
    // The file already holds five bytes, so the expected text shows that lines are appended rather
    // than written over.
    ASSERT_EQ(GaFileSaveAt("log\\ANN.txt", "kept\n", 5), 5);
    dev_note("Invalid Frame Lookup. Peep 7");
    EXPECT_EQ(dev_log("plain\n"), 1);
    EXPECT_STREQ(dev_log_state().last, "NOTE: Invalid Frame Lookup. Peep 7\n");
    EXPECT_EQ(dev_log_state().notes, 1u);
    EXPECT_EQ(file_text("log\\ANN.txt"), "kept\nNOTE: Invalid Frame Lookup. Peep 7\nplain\n");
}

TEST_F(DevLogTest, NoFileWithoutASafeUserOrALogFolder)
{
    // The names cover an empty name, a parent step, a separator of either kind, a drive colon, a
    // tab and DEL, and each one must give -1.
    for (const char* user : {"", "..", "../ANN", "a/b", "a\\b", "c:x", "a\tb", "a\x7F"}) {
        SCOPED_TRACE(user);
        setenv("USERID", user, 1);
        EXPECT_EQ(dev_log("x\n"), -1);
    }
    unsetenv("USERID");
    EXPECT_EQ(dev_log("x\n"), -1);
    // The note is kept in memory all the same.
    dev_note("kept");
    EXPECT_STREQ(dev_log_state().last, "NOTE: kept\n");
    setenv("USERID", "ANN", 1);
    // With the folder gone, even an acceptable user gets -1, and no file is written in the root
    // instead.
    ASSERT_EQ(GaDirRemove("log"), 1);
    EXPECT_EQ(dev_log("x\n"), -1);
    EXPECT_NE(GaFileExists("ANN.txt"), 1);
}

TEST_F(DevLogTest, DebugPrintReturnsItsArgument)
{
    const char* text = "exchange";
    // EXPECT_EQ on two const char* compares the pointers, so the same pointer must come back.
    EXPECT_EQ(debug_print(text), text);
}

} // namespace
