// The folders saves, the player details and replays go in: made when
// missing, under the data folder or SAVE_OVERRIDE, before the first file is
// written there; a save that still cannot be written says so.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/session/replay.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/save_folder.h"
#include "game/ui/panel/control_panel.h"
#include "library/files.h"
#include "shell_fixture.h"

namespace {

struct SaveFolderTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        // The temporary root has no save folder, as a fresh data set may not.
        ASSERT_EQ(GaDirExists("save"), 0);
        std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/ANN.h");
        std::snprintf(player_details().name, sizeof player_details().name, "ANN");
        // A save is of a level in play.
        shell_options().level_number = 1;
    }
    void TearDown() override
    {
        close_replay_file();
        ShellTest::TearDown();
    }
};

TEST_F(SaveFolderTest, MakesEveryMissingFolderOfAPath)
{
    struct Case {
        const char* path;
        const char* folder; // must exist afterwards; null: none named
    };
    const Case cases[] = {
        {"save/ANN.h1", "save"},
        {"games\\mine/save/ANN.h1", "games\\mine\\save"},
        {"C:\\GAMES\\SAVES\\save/ANN.hdt", "GAMES/SAVES/save"},
        {"\\top/file", "top"},
        {"SAVE/PLAY.R1", "SAVE"},
        {"plain.h1", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(make_folder_for_file(c.path)) << c.path;
        if (c.folder) {
            EXPECT_EQ(GaDirExists(c.folder), 1) << c.path;
        }
    }
    // A folder already there (in another letter case) is used, not made
    // again beside it.
    EXPECT_TRUE(make_folder_for_file("Save/ANN.h2"));
    int saves = 0;
    for (const auto& e : std::filesystem::directory_iterator(platform::files().root())) {
        std::string name = e.path().filename().string();
        for (char& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        saves += name == "save" ? 1 : 0;
    }
    EXPECT_EQ(saves, 1);
}

TEST_F(SaveFolderTest, AFileInTheWayIsNoFolder)
{
    ASSERT_EQ(GaFileSaveAt("save", "x", 1), 1);
    EXPECT_FALSE(make_folder_for_file("save/ANN.h1"));
}

TEST_F(SaveFolderTest, ASaveThePlayerDetailsAndAReplayMakeTheirFolder)
{
    ASSERT_TRUE(save_game(1, SAVE_FILE));
    EXPECT_EQ(GaFileLength("save/ANN.h1"), static_cast<int>(SAVED_GAME_SIZE));
    EXPECT_EQ(GaFileLength("save/ANN.hdt"), static_cast<int>(sizeof(PlayerDetails)));
    EXPECT_EQ(control_panel_state().message, MESSAGE_SAVED);

    GaFileDelete("save/ANN.h1");
    GaFileDelete("save/ANN.hdt");
    ASSERT_EQ(GaDirRemove("save"), 1);
    EXPECT_TRUE(save_player_details());
    EXPECT_EQ(GaFileLength("save/ANN.hdt"), static_cast<int>(sizeof(PlayerDetails)));

    shell_options().replay_number = 3;
    shell_options().record_flag = 1;
    EXPECT_TRUE(open_replay_file());
    EXPECT_EQ(replay_state().mode, REPLAY_RECORD);
    EXPECT_EQ(GaDirExists("SAVE"), 1);
    EXPECT_EQ(GaFileExists("save/PLAY.R3"), 1);
}

TEST_F(SaveFolderTest, SavesGoUnderSaveOverrideMadeAsNeeded)
{
    std::snprintf(install_settings().save_path, SAVE_PATH_SIZE, "elsewhere\\games\\");
    ASSERT_TRUE(save_game(2, SAVE_FILE));
    EXPECT_EQ(GaFileLength("elsewhere/games/save/ANN.h2"), static_cast<int>(SAVED_GAME_SIZE));
    EXPECT_EQ(GaFileLength("elsewhere/games/save/ANN.hdt"), static_cast<int>(sizeof(PlayerDetails)));
    EXPECT_EQ(GaDirExists("save"), 0);
}

TEST_F(SaveFolderTest, ASaveThatCannotBeWrittenSaysSo)
{
    ASSERT_EQ(GaFileSaveAt("save", "x", 1), 1); // a file where the folder should be
    testing::internal::CaptureStdout();
    EXPECT_FALSE(save_game(1, SAVE_FILE));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find("save/ANN.h1"), std::string::npos) << said;
    EXPECT_EQ(control_panel_state().message, MESSAGE_NOT_SAVED);

    shell_options().replay_number = 1;
    shell_options().record_flag = 1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(open_replay_file());
    const std::string replay = testing::internal::GetCapturedStdout();
    EXPECT_NE(replay.find("Replay 1 is not recorded"), std::string::npos) << replay;
}

} // namespace
