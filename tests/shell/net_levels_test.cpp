// The network levels: the list files for a number of players, the host's
// button, and the level choice that every machine takes from the host,
// refused when it names files that cannot be played.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/files/level_sets.h"
#include "library/files.h"
#include "tests/shell/network_setup_fixture.h"

namespace {

// Each test starts from the network setup fixture and an empty "levels" folder, which every list
// file and level-set file below is written into.
struct NetLevelsTest : NetSetupTest {
    void SetUp() override
    {
        NetSetupTest::SetUp();
        ASSERT_EQ(GaDirCreate("levels"), 1);
    }
    // The ASSERT here, inside a helper, fails the current test but returns only from this helper,
    // so the calling test goes on.
    static void write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(startup_files::write("levels/" + name, std::vector<uint8_t>(text.begin(), text.end())));
    }
    // A plain copy of one list entry with a defaulted ==, so a whole list of entries can be
    // compared in one EXPECT and printed on a mismatch.
    struct Level {
        int level;
        std::string name;
        std::string caption;
        bool operator==(const Level&) const = default;
    };
    // Copies only the first shown_net_levels() entries, so whatever lies past the shown count in
    // the state is never compared.
    static std::vector<Level> levels()
    {
        std::vector<Level> out;
        const NetLevelState& s = net_level_state();
        for (int i = 0; i < shown_net_levels(); ++i)
            out.push_back({s.entries[i].level, s.entries[i].name, s.entries[i].caption});
        return out;
    }
};

TEST_F(NetLevelsTest, ListFilesAreReadToTheirLevelsNamesAndCaptions)
{
    // Built longer than the cuts, so the case below can check that names keep 31 characters and
    // captions 19.
    const std::string long_name(40, 'L');
    const std::string long_caption(30, 'C');
    const struct {
        const char* what;
        std::string text;
        int language;
        std::vector<Level> expected;
        // Compared with the state's count, which is NET_LEVELS_NONE rather than 0 when no "#" line
        // with two digits is found.
        uint8_t count;
    } cases[] = {
        {"no level line", "JUST TEXT\r\nMORE\r\n", 0, {}, NET_LEVELS_NONE},
        {"two levels",
         "#01\r\nFIRST\r\n&0ONE\r\n#12\r\nSECOND\r\n&1UNO\r\n&0TWO\r\n",
         0,
         {{1, "FIRST", "ONE"}, {12, "SECOND", "TWO"}},
         2},
        {"lines before the first level are skipped",
         "TITLE\r\n#03\r\nTHIRD\r\n&0THREE\r\n",
         0,
         {{3, "THIRD", "THREE"}},
         1},
        {"a caption for another language", "#01\r\nFIRST\r\n&1UNO\r\n&2EINS\r\n", 0, {{1, "FIRST", ""}}, 1},
        {"the caption of the player's language", "#01\r\nFIRST\r\n&1UNO\r\n&2EINS\r\n", 2, {{1, "FIRST", "EINS"}}, 1},
        {"no caption lines", "#04\r\nFOURTH\r\n", 0, {{4, "FOURTH", ""}}, 1},
        {"the line that ends a caption search is passed over",
         "#01\r\nFIRST\r\n#02\r\nSECOND\r\n&0TWO\r\n",
         0,
         {{1, "FIRST", ""}},
         1},
        {"a level line without two digits starts no level",
         "#A1\r\nBAD\r\n#1\r\nBAD\r\n#07\r\nSEVEN\r\n&0S\r\n",
         0,
         {{7, "SEVEN", "S"}},
         1},
        {"long names and captions are cut",
         "#05\r\n" + long_name + "\r\n&0" + long_caption + "\r\n",
         0,
         {{5, std::string(31, 'L'), std::string(19, 'C')}},
         1},
        {"six levels at most",
         "#01\r\nA\r\n&0A\r\n#02\r\nB\r\n&0B\r\n#03\r\nC\r\n&0C\r\n#04\r\nD\r\n&0D\r\n#05\r\nE\r\n&0E\r\n#06\r\nF\r\n&"
         "0F\r\n"
         "#07\r\nG\r\n&0G\r\n",
         0,
         {{1, "A", "A"}, {2, "B", "B"}, {3, "C", "C"}, {4, "D", "D"}, {5, "E", "E"}, {6, "F", "F"}},
         6},
    };
    for (const auto& c : cases) {
        // Cleared before every case because a read that finds nothing leaves the list as it was,
        // and an earlier case's entries would show through.
        net_level_state_reset();
        // Picks which "&N" caption line is taken. With language 0 the "&1UNO" and "&2EINS" lines
        // are skipped, so that case's caption stays empty.
        player_details().language = static_cast<uint8_t>(c.language);
        write("net2.dat", c.text);
        // The argument picks the file: 2 reads the net2.dat just written.
        read_net_levels(2);
        EXPECT_EQ(net_level_state().count, c.count) << c.what;
        EXPECT_EQ(levels(), c.expected) << c.what;
    }
}

TEST_F(NetLevelsTest, AMissingFileLeavesTheListAsItWas)
{
    // No net3.dat exists, so the fresh state stays empty.
    read_net_levels(3);
    EXPECT_EQ(net_level_state().count, 0);
    EXPECT_EQ(shown_net_levels(), 0);
    write("net2.dat", "#01\r\nFIRST\r\n&0ONE\r\n");
    read_net_levels(2);
    // net4.dat is missing, so the entry read from net2.dat just before is still what is shown.
    read_net_levels(4);
    EXPECT_EQ(levels(), (std::vector<Level>{{1, "FIRST", "ONE"}}));
}

TEST_F(NetLevelsTest, TheHostsButtonChoosesItsLevelAndStartsEveryMachine)
{
    write("net2.dat", "#01\r\nFIRST\r\n&0ONE\r\n#03\r\nTHIRD\r\n&0THREE\r\n");
    // Two players with this machine in slot 0, the host the test name speaks of.
    in_lobby(2, 0);
    open_net_level_panel(2);
    EXPECT_TRUE(open_setup_panels() & PANEL_NET_LEVEL);
    // Only two entries were read, so button 5 names none and no start is posted. Button 1 is the
    // second entry, whose level is 3.
    net_level_button(5);
    EXPECT_EQ(local_lobby_record().code, LOBBY_NONE) << "no such button";
    net_level_button(1);
    EXPECT_EQ(net_level_state().level, 3);
    EXPECT_EQ(local_lobby_record().code, LOBBY_START);
}

// Set "NET" has a description file and settings files for levels 1 and 2, but a map only for level
// 1. So level 1 is complete, level 2 lacks its level file and level 3 lacks its settings.
struct LevelChoiceTest : NetLevelsTest {
    void SetUp() override
    {
        NetLevelsTest::SetUp();
        write("NET00.SAM", "&0NETWORK\r\n");
        write("NET01.SAM", "#gbv.StartCash 1000\r\n");
        write("NET02.SAM", "#gbv.StartCash 1000\r\n"); // no level file 2
        write("level.l1", "map");
    }
    // Copies exactly size bytes, terminator included when size counts it, into a zero-filled
    // record. "NETNETNETN" with size 10 thus has no terminator within ten bytes. size must not
    // exceed the level_set field.
    static LevelChoiceRecord choice(const char* set, size_t size, uint8_t level)
    {
        LevelChoiceRecord r{};
        std::memcpy(r.level_set, set, size);
        r.level = level;
        return r;
    }
};

TEST_F(LevelChoiceTest, OnlyAPlainSetNameWithTheLevelsFilesIsPlayable)
{
    const struct {
        const char* what;
        LevelChoiceRecord choice;
        bool playable;
    } cases[] = {
        {"the network set", choice("NET", 4, 1), true}, {"a set name climbing out", choice("../x", 5, 1), false},
        {"a separator", choice("a/NET", 6, 1), false},  {"no end within ten bytes", choice("NETNETNETN", 10, 1), false},
        {"an empty name", choice("", 1, 1), false},     {"no level file", choice("NET", 4, 2), false},
        {"no settings", choice("NET", 4, 3), false},    {"another set", choice("OTHER", 6, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(level_choice_playable(c.choice), c.playable) << c.what;
}

TEST_F(LevelChoiceTest, EveryMachineTakesTheHostsChoiceOrRefusesIt)
{
    const struct {
        const char* what;
        LevelChoiceRecord host;
        bool taken;
    } cases[] = {
        {"playable", choice("NET", 4, 1), true},
        {"climbing", choice("../x", 5, 1), false},
        {"unterminated", choice("NETNETNETN", 10, 1), false},
        {"without its files", choice("NET", 4, 2), false},
    };
    for (const auto& c : cases) {
        in_lobby(2, 1);
        network_setup_state().phase = NET_PHASE_STARTING;
        std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "%s", "OWN");
        net_level_state().level = 9;
        shell_options().level_number = 9;
        // Static so the lambda below, which captures nothing, can still reach this case's record.
        static LevelChoiceRecord host;
        host = c.host;
        // The fake exchange fills slot 0 with the host's record and slot 1, this machine's slot
        // under in_lobby(2, 1), with the record the machine passes in. An ASSERT here returns only
        // from the lambda.
        network_seam().exchange = [](void* buffer, int size, const void* own) {
            ASSERT_EQ(size, static_cast<int>(sizeof(LevelChoiceRecord)));
            auto* records = static_cast<LevelChoiceRecord*>(buffer);
            records[0] = host;
            records[1] = *static_cast<const LevelChoiceRecord*>(own);
        };
        EXPECT_EQ(exchange_level_choice(), c.taken) << c.what;
        // Whether the host's choice is taken or refused, this machine's own slot holds what it
        // sent: set "OWN", level 9.
        EXPECT_EQ(std::string(net_level_state().choices[1].level_set), "OWN") << "the machine sent its own";
        EXPECT_EQ(net_level_state().choices[1].level, 9) << c.what;
        if (c.taken) {
            EXPECT_EQ(net_level_state().level, 1) << c.what;
            EXPECT_EQ(shell_options().level_number, 1) << c.what << ": the level the shell plays";
            EXPECT_STREQ(shell_options().level_set_name, "NET") << c.what;
            EXPECT_STREQ(level_set_state().description, "NETWORK") << c.what;
        } else {
            EXPECT_EQ(net_level_state().level, 9) << c.what;
            EXPECT_EQ(shell_options().level_number, 9) << c.what;
            EXPECT_STREQ(shell_options().level_set_name, "OWN") << c.what;
            // A refusal leaves the level, set and number untouched. It drops the setup back to
            // idle with the refused text and no players counted.
            EXPECT_EQ(network_setup_state().phase, NET_PHASE_IDLE) << c.what;
            EXPECT_EQ(std::string(network_setup_state().message), text(NET_TEXT_LEVEL_REFUSED)) << c.what;
            EXPECT_EQ(count_network_players(), 0) << c.what;
        }
    }
}

} // namespace
