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

#include "library/palette.h"
#include "screen_fixture.h"

namespace {

struct AssertOnScreenTest : ScreenTest {
    void TearDown() override
    {
        platform::set_console(nullptr);
        ScreenTest::TearDown();
        // The screen stays set up over this fixture's work buffer, which is
        // about to go: later assertions in this process must not draw there.
        GaScreenStateReset();
    }
};

TEST_F(AssertOnScreenTest, BandIsDrawnAndContinuingGivesTheTwoEntriesBack)
{
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i)
        palette[i] = static_cast<uint8_t>((i * 5) % 64);
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200, palette), 1);
    std::fill(work.begin(), work.end(), 7);

    platform::set_console(platform::make_scripted_console("xc"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(GaAssert("message", "source", 9), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // on screen only

    // The band: 72 rows of colour 0 with white (1) text, the rest untouched.
    int white = 0;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t p = work[y * 320 + x];
            ASSERT_TRUE(p == 0 || p == 1) << x << "," << y;
            white += p == 1;
        }
    EXPECT_GT(white, 0);
    EXPECT_EQ(work[72 * 320], 7);
    // The band reached the screen.
    EXPECT_EQ(display().video_memory()[12 * 320 + 1], work[12 * 320 + 1]);

    uint8_t after[768];
    GaPaletteGet(after);
    EXPECT_EQ(std::memcmp(after, palette, 768), 0);
}

TEST_F(AssertOnScreenTest, KillEndsTheProgramInGraphicsModeToo)
{
    ASSERT_EQ(setup(MODE_320_200_8, 320, 200), 1);
    EXPECT_EXIT(
        {
            platform::set_console(platform::make_scripted_console("k"));
            GaAssert("m", "s", 1);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
