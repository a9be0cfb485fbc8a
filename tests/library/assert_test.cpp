// The library assertion in text mode: its question, its answers, and the
// program's end when nobody can answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "library/assert.h"
#include "platform/console.h"

namespace {

struct AssertTest : ::testing::Test {
    void TearDown() override { platform::set_console(nullptr); }
};

const char QUESTION[] = "\nWarning a library assertion occured:\n"
                        "GaTextMeasure() : null string\n\n"
                        "In   : gtext\nline : 42"
                        "\n\nEnter 'K' to Kill the Application or 'C' to Continue : \n";

TEST_F(AssertTest, ContinueReturnsZeroAfterIgnoringOtherKeys)
{
    for (const char* keys : {"c", "C", "x?\nC"}) {
        platform::set_console(platform::make_scripted_console(keys));
        testing::internal::CaptureStdout();
        EXPECT_EQ(GaAssert("GaTextMeasure() : null string", "gtext", 42), 0) << keys;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), QUESTION) << keys;
    }
}

TEST_F(AssertTest, KillEndsTheProgramWithCode1)
{
    for (const char* keys : {"k", "xK", ""}) {
        platform::set_console(platform::make_scripted_console(keys));
        EXPECT_EXIT(GaAssert("m", "s", 1), ::testing::ExitedWithCode(1), "") << keys;
    }
}

TEST_F(AssertTest, NoTerminalAnswersKill)
{
    platform::set_console(platform::make_scripted_console("c", false));
    EXPECT_EXIT(GaAssert("m", "s", 1), ::testing::ExitedWithCode(1), "");
    // The real console, standard input from /dev/null.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin))
                std::exit(3);
            platform::set_console(platform::make_real_console());
            GaAssert("m", "s", 1);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
