/*
 * Tests the error log and its log-file record. A closed log refuses lines and closing, and opening
 * fills the file record from a folder or an explicit name without writing anything. Each record
 * call checks its arguments and whether the record is set up, returning 1 on success and -1 on
 * refusal.
 */
#include <gtest/gtest.h>

#include <string>

#include "library/errorlog.h"
#include "platform/files.h"

namespace {

TEST(ErrorLog, ClosedLogDropsLines)
{
    GaErrorLogStateReset();
    // A %s with no argument would crash if the line were formatted.
    EXPECT_EQ(GaErrorLog("%s %s %s"), -1);
    EXPECT_EQ(GaErrorLogClose(), -1);
}

TEST(ErrorLog, OpenSetsTheRecordButWritesNothing)
{
    platform::set_files(platform::make_temp_files());
    GaErrorLogStateReset();
    ASSERT_EQ(GaErrorLogOpen("LOGS", nullptr, 1), 1);
    const GaErrorLogState& s = ga_error_log_state();
    // Given a folder and no file name, the path becomes \LOGS\ERROR.LOG from the root.
    EXPECT_STREQ(s.file.name, "\\LOGS\\ERROR.LOG");
    EXPECT_STREQ(s.file.prefix, "Error: ");
    EXPECT_EQ(s.file.mode, 53);
    // A second open is refused while the log is open, and lines are still refused after opening.
    EXPECT_EQ(GaErrorLogOpen("LOGS", nullptr, 0), -1);
    EXPECT_EQ(GaErrorLog("line %d", 1), -1);
    EXPECT_EQ(GaErrorLogClose(), 1);
    ASSERT_EQ(GaErrorLogOpen(nullptr, "X.LOG", 0), 1);
    EXPECT_EQ(ga_error_log_state().file.mode, 54);
    GaErrorLogStateReset();
    platform::set_files(nullptr);
}

TEST(ErrorLog, LogFileRecordRules)
{
    GaErrorLogFile f;
    for (int word : {0, 3, 4, 7}) {
        // Of these values only 1 and 2 are accepted. A rejected init still clears set_up and the
        // name, so the uninitialised record reads as empty.
        EXPECT_EQ(GaLogFileInit(&f, "A.LOG", word), -1) << word;
        EXPECT_EQ(f.set_up, 0);
        EXPECT_EQ(f.name[0], '\0');
    }
    EXPECT_EQ(GaLogFileOn(&f), -1);
    EXPECT_EQ(GaLogFileSetPrefix(&f, "x"), -1);
    EXPECT_EQ(GaLogFileClose(&f), -1);

    // Names of up to 144 characters and prefixes of up to 32 are accepted; one more character is
    // refused.
    EXPECT_EQ(GaLogFileInit(&f, std::string(144, 'p').c_str(), 1), 1);
    EXPECT_EQ(GaLogFileInit(&f, std::string(145, 'p').c_str(), 2), -1);
    ASSERT_EQ(GaLogFileInit(&f, "A.LOG", 2), 1);
    EXPECT_EQ(GaLogFileSetPrefix(&f, std::string(32, 'x').c_str()), 1);
    EXPECT_EQ(GaLogFileSetPrefix(&f, std::string(33, 'x').c_str()), -1);
    EXPECT_EQ(GaLogFileSetPrefix(&f, nullptr), 1);
    EXPECT_STREQ(f.prefix, "");
    EXPECT_EQ(GaLogFileOn(&f), 1);
    EXPECT_EQ(f.on, 1);
    EXPECT_EQ(GaLogFileOff(&f), 1);
    EXPECT_EQ(f.on, 0);
    EXPECT_EQ(GaLogFileWrite(&f), -1);
    EXPECT_EQ(GaLogFileClose(&f), 1);
    EXPECT_EQ(f.set_up, 0);
}

} // namespace
