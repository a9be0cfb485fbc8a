/*
 * These tests pin down the text helpers: a line reader that keeps its read position between calls,
 * upper-case folding and copying, scan-code remapping chosen by the player's language, and the
 * startup banner. read_text_line works in steps: a call with a null buffer and a text pointer
 * starts a text, and later calls with a null text copy the next line into a buffer. Globals are
 * reset before or after each test that changes them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"

namespace {

// Each test starts from a reset reader, since read_text_line keeps its position and any stop
// request between calls.
struct ReadTextLineTest : ::testing::Test {
    std::string text;
    char buffer[300];

    void SetUp() override { text_reader_state_reset(); }
    void start(const std::string& body)
    {
        // The reader stops at the TEXT_END mark, so every body gets one appended; without it a
        // read would run past the string.
        text = body + static_cast<char>(TEXT_END);
        // A null buffer with a text pointer only sets the read position, and that same pointer
        // comes back.
        EXPECT_EQ(read_text_line(nullptr, 0, text.c_str()), text.c_str());
    }
    // The next line, or "<none>".
    std::string next(int count = 256)
    {
        // A null return means no line, which covers both the end mark and an empty line.
        return read_text_line(buffer, count, nullptr) ? std::string(buffer) : std::string("<none>");
    }
};

TEST_F(ReadTextLineTest, LinesEndedByCrLf)
{
    start("first\r\nsecond\r\n");
    EXPECT_EQ(next(), "first");
    EXPECT_EQ(next(), "second");
    EXPECT_EQ(next(), "<none>");
    EXPECT_EQ(next(), "<none>");
}

TEST_F(ReadTextLineTest, LineWithoutCrLosesItsLastCharacter)
{
    start("abc\nxyz\r\n");
    // "abc\n" gives "ab": the character before the line feed is dropped, as if it were a carriage
    // return.
    EXPECT_EQ(next(), "ab");
    EXPECT_EQ(next(), "xyz");
}

TEST_F(ReadTextLineTest, LastLineAtTheEndMark)
{
    // Fewer characters than the count: the last one gives way to the
    // terminator; the position stays on the end mark.
    start("one\r\ntail");
    EXPECT_EQ(next(), "one");
    // "tail" is 4 characters, fewer than 256, so its last character gives way to the terminator.
    EXPECT_EQ(next(), "tai");
    EXPECT_EQ(next(), "<none>");

    // Exactly count characters: the terminator goes behind them.
    start("tail");
    EXPECT_EQ(next(4), "tail");
    EXPECT_EQ(next(4), "<none>");
}

TEST_F(ReadTextLineTest, OverlongLineIsCutAndTheNextReadSkipsACharacter)
{
    std::string line;
    for (int i = 0; i < 300; ++i)
        line += static_cast<char>('a' + i % 26);
    start(line + "\r\n");
    const std::string first = next(256);
    // With count 256, 255 characters and a terminator fill the buffer.
    EXPECT_EQ(first, line.substr(0, 255));
    // The read position steps over the character after the 256 copied.
    EXPECT_EQ(next(256), line.substr(257));
}

TEST_F(ReadTextLineTest, StopRequestEndsTheNextRead)
{
    start("a1\r\nb2\r\n");
    // A count of 1 with both pointers null sets a stop request instead of reading.
    EXPECT_EQ(read_text_line(nullptr, 1, nullptr), nullptr);
    EXPECT_EQ(next(), "<none>");
    // The stopped read leaves the position unchanged, so the first line still follows.
    EXPECT_EQ(next(), "a1"); // the request is used up

    // A call that starts a new text uses the request up too: the new text
    // reads from its first line.
    EXPECT_EQ(read_text_line(nullptr, 1, nullptr), nullptr);
    start("c3\r\n");
    EXPECT_EQ(next(), "c3");
}

TEST_F(ReadTextLineTest, EmptyLineReadsAsNone)
{
    start("\nx\r\n");
    // With the line feed first, dropping one character leaves nothing, which reads as no line.
    EXPECT_EQ(next(), "<none>");
}

TEST(FoldUpperCase, AsciiAndCodePage437)
{
    struct Case {
        uint8_t in, out;
    };
    const Case cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {'{', '{'}, {129, 154}, {130, 144},
                          {131, 65},  {133, 65},  {160, 65},  {132, 142}, {134, 143}, {135, 128}, {136, 69},
                          {137, 69},  {138, 69},  {139, 73},  {140, 73},  {141, 73},  {161, 73},  {147, 79},
                          {149, 79},  {162, 79},  {148, 153}, {150, 85},  {151, 85},  {163, 85},  {152, 89},
                          {164, 165}, {142, 142}, {165, 165}, {255, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(fold_upper_case(c.in), c.out) << int(c.in);
}

TEST(CopyUpperCase, Modes)
{
    char out[8];
    // Mode 0 folds to upper case, bytes above 127 included; mode 1 folds to lower; mode 2 leaves
    // the output untouched.
    copy_upper_case(out, "Abc\x81z", 0, sizeof out);
    EXPECT_STREQ(out, "ABC\x9AZ");
    copy_upper_case(out, "AbC1", 1, sizeof out);
    EXPECT_STREQ(out, "abc1");
    std::strcpy(out, "keep");
    copy_upper_case(out, "X", 2, sizeof out);
    EXPECT_STREQ(out, "keep");
    // An 8-byte buffer keeps 7 characters plus the terminator, so "abcdefghijk" is cut to
    // "ABCDEFG".
    copy_upper_case(out, "abcdefghijk", 0, sizeof out);
    EXPECT_STREQ(out, "ABCDEFG");
}

TEST(RemapScanCode, Layouts)
{
    struct Case {
        uint8_t language;
        int in, out;
    };
    // Language 2 swaps 21 and 44; language 1 swaps 16 with 30 and 17 with 44 and cycles 39, 50,
    // 51; codes outside a layout's table, and other languages, pass through.
    const Case cases[] = {{2, 21, 44}, {2, 44, 21}, {2, 16, 16}, {1, 16, 30}, {1, 17, 44}, {1, 30, 16},
                          {1, 39, 50}, {1, 44, 17}, {1, 50, 51}, {1, 51, 39}, {1, 21, 21}, {0, 21, 21},
                          {3, 16, 16}, {5, 44, 44}};
    for (const Case& c : cases) {
        player_details().language = c.language;
        EXPECT_EQ(remap_scan_code(c.in), c.out) << int(c.language) << ":" << c.in;
    }
    // The language is global player state, so it goes back to 0 to leave other tests unaffected.
    player_details().language = 0;
}

TEST(Banner, VersionAndReplayLines)
{
    // Reset options give the version line and no replay line.
    shell_options_reset();
    testing::internal::CaptureStdout();
    print_banner();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Sanaveld v3 \n"), std::string::npos);
    EXPECT_EQ(out.find("Recording"), std::string::npos);

    shell_options().record_flag = 1;
    shell_options().playback_flag = 1;
    // With both flags set only the recording line prints, with the replay number between the dots.
    shell_options().replay_number = 4;
    testing::internal::CaptureStdout();
    print_banner();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Recording..4..\n"), std::string::npos);
    EXPECT_EQ(out.find("PlayBack"), std::string::npos);

    shell_options().record_flag = 0;
    testing::internal::CaptureStdout();
    print_banner();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("PlayBack..4..\n"), std::string::npos);
    shell_options_reset();
}

} // namespace
