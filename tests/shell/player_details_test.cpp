// The player-details file: 92 bytes beside the saved games, its round trip,
// the defaults when it is missing, short and damaged files, and what the
// stored speed does when the details are applied.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/frontend/new_game.h"
#include "game/session/game_clock.h"
#include "game/settings/diagnostics.h"
#include "game/settings/player_details.h"
#include "game/ui/menus.h"
#include "library/files.h"
#include "shell_fixture.h"

namespace {

// The file name is the save base name set below with "dt" appended.
constexpr const char* DETAILS_FILE = "save/ANN.hdt";

struct PlayerDetailsTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        // Makes the save folder, so that writes into it can succeed.
        ASSERT_EQ(GaDirCreate("save"), 1);
        std::strcpy(new_game_state().save_base_name, "save/ANN.h");
        std::strcpy(player_details().name, "ANN");
    }

    // True if any speed mark is set.
    static bool any_speed_mark()
    {
        for (uint8_t mark : menu_state().speed_marks)
            if (mark)
                return true;
        return false;
    }
};

TEST_F(PlayerDetailsTest, TheFileIs92BytesAndComesBackAsItWasWritten)
{
    PlayerDetails& d = player_details();
    d.music_volume = 40;
    d.game_speed = 5;
    d.autosave_on = 0;
    d.room_intro_shown[29] = 1;
    d.baud_index = 0x5A;
    const PlayerDetails written = d;
    ASSERT_TRUE(save_player_details());
    EXPECT_EQ(GaFileLength(DETAILS_FILE), 92);

    // Zeroed, so the load alone must restore every byte.
    std::memset(&d, 0, sizeof d);
    EXPECT_TRUE(load_player_details());
    EXPECT_EQ(std::memcmp(&d, &written, sizeof d), 0);
}

TEST_F(PlayerDetailsTest, AMissingFileGivesTheDefaultsWithTheNameAndLanguageKept)
{
    PlayerDetails& d = player_details();
    d.language = 3;
    d.music_volume = 5;
    d.game_speed = 1;
    d.advisor_on = 0;
    // No file exists yet, so the load fails and fills in the defaults.
    EXPECT_FALSE(load_player_details());
    EXPECT_STREQ(d.name, "ANN");
    EXPECT_EQ(d.language, 3);
    EXPECT_EQ(d.music_volume, 127);
    const int16_t speed = d.game_speed;
    EXPECT_EQ(speed, 25);
    EXPECT_EQ(d.advisor_on, 1);
    EXPECT_EQ(d.autosave_on, 1);
}

TEST_F(PlayerDetailsTest, AStoredSpeedIsAPresetOnlyWhenItIsOneOfTheFive)
{
    struct Case {
        int16_t stored;
        bool preset;
    };
    // The stored speeds 1, 5, 22, 25 and 32000 count as presets; 7, 0 and -3 do not.
    for (const Case c : {Case{1, true}, Case{5, true}, Case{22, true}, Case{25, true}, Case{32000, true},
                         Case{7, false}, Case{0, false}, Case{-3, false}}) {
        SCOPED_TRACE(c.stored);
        // A mark is set beforehand, so a speed that is not a preset has to clear it.
        menu_state().speed_marks[1] = 1;
        player_details().game_speed = c.stored;
        apply_player_details();
        const int16_t speed = player_details().game_speed;
        // The stored speed is kept as it is, whether or not it is a preset.
        EXPECT_EQ(speed, c.stored);
        EXPECT_EQ(any_speed_mark(), c.preset);
    }
}

TEST_F(PlayerDetailsTest, AShortFileFillsTheRecordAsFarAsItGoes)
{
    player_details().music_volume = 99;
    // The first nine bytes are the name field. The next two give level_start_count, 7, as a
    // little-endian word. The file ends before music_volume.
    const uint8_t bytes[] = {'B', 'O', 'B', 0, 0, 0, 0, 0, 0, 7, 0};
    ASSERT_EQ(GaFileSaveAt(DETAILS_FILE, bytes, sizeof bytes), static_cast<int>(sizeof bytes));
    EXPECT_TRUE(load_player_details());
    EXPECT_STREQ(player_details().name, "BOB");
    const uint16_t count = player_details().level_start_count;
    EXPECT_EQ(count, 7);
    EXPECT_EQ(player_details().music_volume, 99);
}

TEST_F(PlayerDetailsTest, ANameWithoutItsEndIsCutToItsField)
{
    // 92 'A's give a name with no terminator, and loading cuts it to eight letters.
    std::vector<uint8_t> bytes(sizeof(PlayerDetails), 'A');
    ASSERT_EQ(GaFileSaveAt(DETAILS_FILE, bytes.data(), 92), 92);
    EXPECT_TRUE(load_player_details());
    EXPECT_EQ(std::strlen(player_details().name), 8u);
}

TEST_F(PlayerDetailsTest, AFileThatCannotBeWrittenIsReportedOnScreen)
{
    // A file where the save folder should be: no folder can be made there.
    ASSERT_EQ(GaDirRemove("save"), 1);
    // The folder is replaced by a file of the same name.
    ASSERT_EQ(GaFileSaveAt("save", "x", 1), 1);
    EXPECT_FALSE(save_player_details());
    EXPECT_STREQ(screen_message().text, "Cannot open player details file for writing - save/ANN.hdt\n");
    EXPECT_EQ(screen_message().frames, SCREEN_MESSAGE_FRAMES);
}

TEST_F(PlayerDetailsTest, ANameThatWouldLeaveTheSaveFolderNamesNoFile)
{
    // The cases are a parent-folder step, an extra subfolder, a control character, an empty stem,
    // and a base outside the save folder. Each makes the path, the save and the load all fail.
    for (const char* base : {"save/../X.h", "save/A/B.h", "save/\x01.h", "save/.h", "../A.h"}) {
        SCOPED_TRACE(base);
        std::strcpy(new_game_state().save_base_name, base);
        char path[PLAYER_DETAILS_PATH_SIZE];
        EXPECT_FALSE(player_details_path(path, sizeof path));
        EXPECT_FALSE(save_player_details());
        EXPECT_FALSE(load_player_details());
    }
    // The parent-folder case must not have written a file beside the save folder.
    EXPECT_NE(GaFileExists("X.hdt"), 1);
}

} // namespace
