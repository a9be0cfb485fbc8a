/*
 * Tests how parse_options reads command-line arguments and how parse_decimal reads numbers. Every
 * fixture test first resets the shell options, the player details and the install settings. It
 * then hands parse a list of arguments, and parse turns them into an argv of C strings. The tests
 * cover the accepted prefixes and letter case, how unknown letters are skipped, and the byte range
 * checks on numbers. They also cover names that are refused or cut to their field, and how
 * parse_decimal clamps values that do not fit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/session/replay.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/shell/startup.h"

namespace {

struct OptionsTest : ::testing::Test {
    void SetUp() override
    {
        shell_options_reset();
        player_details_reset();
        install_settings_reset();
    }

    void parse(std::vector<std::string> args)
    {
        // A program name goes first, as in a real argv, so the listed arguments sit after argv[0].
        args.insert(args.begin(), "hospital");
        // The pointers point into args, which lives until parse returns, so they stay valid for
        // the whole parse_options call.
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        parse_options(static_cast<int>(argv.size()), argv.data());
    }
};

TEST_F(OptionsTest, LevelOptionEitherPrefixEitherCase)
{
    for (const char* arg : {"/l5", "-L5", "-l5", "/L5"}) {
        // Options persist between parses, so each spelling is tested from a cleared state.
        shell_options_reset();
        parse({arg});
        const ShellOptions& o = shell_options();
        EXPECT_EQ(o.level_number, 5) << arg;
        // Besides the number, -L also turns on start_at_level and direct_start.
        EXPECT_EQ(o.start_at_level, 1) << arg;
        EXPECT_EQ(o.direct_start, 1) << arg;
    }
}

TEST_F(OptionsTest, UnknownLettersAreSkippedWithinTheArgument)
{
    parse({"-xq"});
    EXPECT_EQ(shell_options().no_banner, 1);

    // The option letter ends the argument: what follows Q is ignored.
    shell_options_reset();
    // Q sets no_banner, and the z after it is never read.
    parse({"-qz"});
    EXPECT_EQ(shell_options().no_banner, 1);

    // -x then -y then L7.
    shell_options_reset();
    // x and y are unknown and skipped, so the L that follows them reads 7.
    parse({"-xyL7"});
    EXPECT_EQ(shell_options().level_number, 7);

    // Only unknown letters: nothing is set.
    shell_options_reset();
    parse({"-xyz", "-", "/"});
    // Comparing bytewise against a value-initialised ShellOptions shows that no field at all was
    // touched by the unknown letters or by the bare prefixes.
    const ShellOptions none{};
    EXPECT_EQ(std::memcmp(&shell_options(), &none, sizeof none), 0);
}

TEST_F(OptionsTest, ArgumentsWithoutPrefixAreSkipped)
{
    // None of these starts with - or /, so each is ignored whole.
    parse({"L5", "q", "+S"});
    EXPECT_EQ(shell_options().level_number, 0);
    EXPECT_EQ(shell_options().no_banner, 0);
    EXPECT_EQ(shell_options().direct_start, 0);
}

TEST_F(OptionsTest, RecordAndPlaybackShareOneReplayNumberAndRecordingWins)
{
    // There is only one replay_number, so -R4 overwrites the 3 from -P3. With both flags set,
    // replay_mode_from_options picks recording.
    parse({"-P3", "-R4"});
    const ShellOptions& o = shell_options();
    EXPECT_EQ(o.playback_flag, 1);
    EXPECT_EQ(o.record_flag, 1);
    EXPECT_EQ(o.replay_number, 4);
    EXPECT_EQ(replay_mode_from_options(), REPLAY_RECORD);

    shell_options_reset();
    // The lowercase letter works the same way.
    parse({"-p2"});
    EXPECT_EQ(replay_mode_from_options(), REPLAY_PLAYBACK);
    EXPECT_EQ(shell_options().replay_number, 2);
}

TEST_F(OptionsTest, DirectStartSlotAndLevel)
{
    // -S gives a direct start at level 1 without start_at_level, and -G3 chooses quick slot 3.
    parse({"-S", "-G3"});
    const ShellOptions& o = shell_options();
    EXPECT_EQ(o.direct_start, 1);
    EXPECT_EQ(o.level_number, 1);
    EXPECT_EQ(o.start_at_level, 0);
    EXPECT_EQ(o.quick_slot, 3);
}

TEST_F(OptionsTest, PlayerNameInCapitals)
{
    parse({"-Nmarie"});
    EXPECT_STREQ(player_details().name, "MARIE");

    // The field holds eight letters and the terminator.
    parse({"-Nabcdefghijk"});
    EXPECT_STREQ(player_details().name, "ABCDEFGH");
}

TEST_F(OptionsTest, NamesThatWouldLeaveTheSaveFolderAreRefused)
{
    // These presets show that every refused value leaves the field as it was.
    std::strcpy(player_details().name, "KEPT");
    std::strcpy(shell_options().level_set_name, "FULL");
    // The cases are a parent-folder name, the separators / and :, an empty name, and the control
    // characters tab and DEL.
    for (const char* arg : {"-N..", "-Na/b", "-Nc:x", "-N", "-Na\tb", "-Na\x7F"})
        parse({arg});
    EXPECT_STREQ(player_details().name, "KEPT");
    // A name the saves cannot take is ignored; a level set that cannot be
    // there ends the program.
    EXPECT_EQ(shell_options().refused, 0);
    for (const char* arg : {"-Bx\\y", "-B..", "-B", "-Ba\nb"}) {
        // Cleared for each case, so every argument has to set refused on its own.
        shell_options().refused = 0;
        parse({arg});
        EXPECT_EQ(shell_options().refused, 1) << arg;
    }
    EXPECT_STREQ(shell_options().level_set_name, "FULL");
}

TEST_F(OptionsTest, NumbersPastAByteNameNoLevelSlotOrReplay)
{
    // A level that no byte holds ends the program; 0 and 255 are looked for
    // in the level set.
    for (const char* arg : {"-L256", "-L-1", "-L99999999999"}) {
        // 256 is one past a byte, -1 is below it, and the eleven digits clamp to INT32_MAX, which
        // is still past a byte.
        shell_options_reset();
        parse({arg});
        EXPECT_EQ(shell_options().refused, 1) << arg;
    }
    // The two ends of the byte range are accepted.
    for (const char* arg : {"-L0", "-L255"}) {
        shell_options_reset();
        parse({arg});
        EXPECT_EQ(shell_options().refused, 0) << arg;
        EXPECT_EQ(shell_options().start_at_level, 1) << arg;
    }
    // A slot or replay past a byte is ignored, not taken modulo 256.
    shell_options_reset();
    // -G258 is ignored and slot 2 from -G2 stays. -P300 and -R-1 leave both flags unset, and none
    // of these arguments refuses.
    parse({"-G2", "-G258", "-P300", "-R-1"});
    const ShellOptions& o = shell_options();
    EXPECT_EQ(o.quick_slot, 2);
    EXPECT_EQ(o.playback_flag, 0);
    EXPECT_EQ(o.record_flag, 0);
    EXPECT_EQ(o.refused, 0);
}

TEST_F(OptionsTest, LevelSetNameIsCutToItsField)
{
    parse({"-Bdemo"});
    EXPECT_STREQ(shell_options().level_set_name, "demo");
    // Fifteen letters are cut to their first nine.
    parse({"-BVERYLONGSETNAME"});
    EXPECT_STREQ(shell_options().level_set_name, "VERYLONGS");
}

TEST_F(OptionsTest, LanguageOutsideTheTableIsRefused)
{
    player_details().language = 2;
    install_settings().language = 2;
    // The cases are the first value past the table, a negative, a value that fits a byte but not
    // the table, and one that clamps to INT32_MAX. Both language copies stay at 2.
    for (const char* arg : {"-C6", "-C-1", "-C255", "-C99999999999"}) {
        parse({arg});
        EXPECT_EQ(player_details().language, 2) << arg;
        EXPECT_EQ(install_settings().language, 2) << arg;
    }
    // The lowercase letter works, and index 5 is inside the table.
    parse({"-c5"});
    EXPECT_EQ(player_details().language, 5);
    parse({"-C"}); // no digits: 0
    EXPECT_EQ(player_details().language, 0);
}

TEST(ParseDecimal, LeadingDigits)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    // Digits are read until the first non-digit. An empty string or a leading non-digit gives 0. A
    // sign and a leading space are accepted, and values past the int32 range clamp to its limits.
    const Case cases[] = {{"12", 12},          {"12ab", 12},         {"", 0},     {"x3", 0},
                          {"-7", -7},          {"+9", 9},            {" 4", 4},   {"2147483647", 2147483647},
                          {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(parse_decimal(c.text), c.value) << c.text;
}

} // namespace
