// The level sets offered by the game set-up: found on disk as
// "levels/<name>00.sam", "full" chosen first, the network set left out, and
// each set's description in the player's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/files/level_sets.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "library/files.h"
#include "tests/shell/front_end_fixture.h"

namespace {

// Each test gets the front end's set-up plus an empty "levels" folder to write set files into, and
// its scanned sets are freed before the front end is torn down.
struct LevelSetsTest : FrontEndTest {
    void SetUp() override
    {
        FrontEndTest::SetUp();
        // GaDirCreate gives 1 on success, and write_set writes under "levels/", so the folder must
        // exist before any set is written.
        ASSERT_EQ(GaDirCreate("levels"), 1);
    }
    void TearDown() override
    {
        // Frees what scan_level_sets built, so no part of this test's ring is left for the front
        // end's own tear-down.
        free_level_sets();
        FrontEndTest::TearDown();
    }
    static void write_set(const std::string& file, const std::string& text = "ANY SET\r\n")
    {
        // The default text is a single DOS line, which is enough for tests that only need the file
        // to exist.
        ASSERT_TRUE(startup_files::write("levels/" + file, std::vector<uint8_t>(text.begin(), text.end())));
    }
    // The ring's names from the current one on.
    static std::vector<std::string> ring()
    {
        std::vector<std::string> names;
        const LevelSetState& s = level_set_state();
        const LevelSetEntry* e = s.current;
        // The walk stops after count entries as well as on a null link, so a ring whose last entry
        // points back to the first still gives each name once: with three sets, three names.
        for (int i = 0; e && i < s.count; ++i, e = e->next)
            names.emplace_back(e->name);
        return names;
    }
};

TEST_F(LevelSetsTest, FullIsCurrentWhicheverOrderTheSetsAreFoundIn)
{
    // Both orders are tried, so the choice of FULL cannot come from whichever file is found first.
    for (const auto& files : std::vector<std::vector<std::string>>{{"ALPHA00.SAM", "FULL00.SAM"},
                                                                   {"FULL00.SAM", "ALPHA00.SAM"}}) {
        for (const std::string& f : files)
            write_set(f);
        // With false the scan looks for the ordinary sets, and it returns true when it found at
        // least one.
        ASSERT_TRUE(scan_level_sets(false));
        EXPECT_EQ(level_set_state().count, 2);
        ASSERT_NE(level_set_state().current, nullptr);
        EXPECT_STREQ(level_set_state().current->name, "FULL");
        EXPECT_STREQ(shell_options().level_set_name, "FULL");
        // Deleting the two files makes the second order start from an empty folder again.
        for (const std::string& f : files)
            GaFileDelete(("levels/" + f).c_str());
    }
}

TEST_F(LevelSetsTest, OnlyFilesEndingIn00AreSetsAndTheNetworkSetIsLeftOut)
{
    // Of these, only FULL00.SAM counts for the ordinary scan: FULL01 does not end in 00, 00.SAM
    // has no name, LEVEL.L1 is not a set file, and NET00, NETWORK00 and TOOLONGNAME00 are left out
    // too.
    for (const char* f : {"FULL00.SAM", "FULL01.SAM", "NET00.SAM", "NETWORK00.SAM", "00.SAM", "TOOLONGNAME00.SAM",
                          "LEVEL.L1"})
        write_set(f);
    ASSERT_TRUE(scan_level_sets(false));
    EXPECT_EQ(ring(), std::vector<std::string>{"FULL"});

    // The network scan looks for its one file only.
    ASSERT_TRUE(scan_level_sets(true));
    EXPECT_EQ(ring(), std::vector<std::string>{"NET"});
}

TEST_F(LevelSetsTest, WithoutSetsTheDescriptionSaysSoAndTheNameStays)
{
    // The name is set beforehand to show that a scan finding nothing leaves it as it was.
    std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "%s", "KEPT");
    EXPECT_FALSE(scan_level_sets(false));
    EXPECT_EQ(level_set_state().count, 0);
    EXPECT_EQ(level_set_state().current, nullptr);
    EXPECT_STREQ(level_set_state().description, "NO SETS");
    EXPECT_STREQ(shell_options().level_set_name, "KEPT");
    // Stepping through an empty ring does nothing.
    next_level_set();
    previous_level_set();
    EXPECT_STREQ(shell_options().level_set_name, "KEPT");
}

TEST_F(LevelSetsTest, NextAndPreviousGoRoundTheRingNamingAndDescribingEachSet)
{
    write_set("FULL00.SAM", "THE FULL SET\r\n");
    write_set("ALPHA00.SAM", "THE ALPHA SET\r\n");
    write_set("BETA00.SAM", "THE BETA SET\r\n");
    ASSERT_TRUE(scan_level_sets(false));
    ASSERT_EQ(level_set_state().count, 3);
    // The scan already loads the current set's description, which is its first line without the CR
    // LF.
    EXPECT_STREQ(level_set_state().description, "THE FULL SET");
    std::vector<std::string> forward;
    // The order of ALPHA and BETA is the scan's own, so each step is checked only against the
    // pattern: stepping to ALPHA must show "THE ALPHA SET".
    for (int i = 0; i < 3; ++i) {
        next_level_set();
        forward.emplace_back(shell_options().level_set_name);
        EXPECT_EQ(std::string(level_set_state().description), "THE " + forward.back() + " SET");
    }
    EXPECT_EQ(forward.back(), "FULL") << "three steps go round the ring";
    // Going back undoes the walk: with i at 2 the name must be forward[1], at 1 it must be
    // forward[0], and at 0 it must be FULL again.
    for (int i = 2; i >= 0; --i) {
        previous_level_set();
        EXPECT_EQ(std::string(shell_options().level_set_name), i == 0 ? "FULL" : forward[static_cast<size_t>(i - 1)]);
    }
}

TEST_F(LevelSetsTest, TheDescriptionIsThePlayersLanguageLineElseTheFirstLine)
{
    // A line that starts with "&" and a digit belongs to that language, and the shown text drops
    // those two characters.
    const std::string text = "&0ENGLISH\r\n&1FRANCAIS\r\nSETTINGS\r\n";
    const struct {
        uint8_t language;
        const char* shown;
    } cases[] = {{0, "ENGLISH"}, {1, "FRANCAIS"}, {2, "&0ENGLISH"}};
    write_set("FULL00.SAM", text);
    for (const auto& c : cases) {
        player_details().language = c.language;
        read_level_set_description("FULL");
        EXPECT_STREQ(level_set_state().description, c.shown) << int(c.language);
    }
    // A plain first line serves every language; a line of the player's own
    // within the first six wins over it.
    write_set("FULL00.SAM", "PLAIN\r\nA\r\nB\r\nC\r\nD\r\n&2LATE\r\n&2TOO LATE\r\n");
    player_details().language = 2;
    read_level_set_description("FULL");
    EXPECT_STREQ(level_set_state().description, "LATE");
    // Language 3 has no line anywhere, so the plain first line is shown.
    player_details().language = 3;
    read_level_set_description("FULL");
    EXPECT_STREQ(level_set_state().description, "PLAIN");
    // A missing file gives the fallback text.
    read_level_set_description("NONE");
    // The fallback is the same "NO SETS" text that an empty scan leaves.
    EXPECT_STREQ(level_set_state().description, "NO SETS");
}

} // namespace

// The sample set's own file describes it whole in every language: the
// description shown is one of the file's own lines, never a cut one.
TEST_F(LevelSetsTest, TheSampleSetDescribesItselfWholeInEveryLanguage)
{
    // HOSPITAL_BUILD_DIR is where the build puts its data, so this reads the set file the game
    // ships with.
    std::ifstream in(HOSPITAL_BUILD_DIR "/data/levels/FULL00.sam", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Each line loses its CR and any two-character language prefix, so it can be compared with
        // the shown text; a line of two characters or fewer is kept as it is.
        lines.push_back(line.size() > 2 && line[0] == '&' ? line.substr(2) : line);
    }
    write_set("FULL00.SAM", text);
    // Languages 0 to 5 are tried, and each must show a non-empty line equal to a whole line of the
    // file.
    for (uint8_t language = 0; language < 6; ++language) {
        player_details().language = language;
        read_level_set_description("FULL");
        const std::string shown = level_set_state().description;
        EXPECT_FALSE(shown.empty()) << int(language);
        EXPECT_NE(std::find(lines.begin(), lines.end(), shown), lines.end()) << int(language) << ": " << shown;
    }
}

