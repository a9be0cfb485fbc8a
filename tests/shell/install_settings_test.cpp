/*
 * Tests read_rodadezi_cfg, which reads up to four KEY=VALUE lines of rodadezi.cfg into the install
 * settings, and resolve_data_path, which uses those settings. Each test gets a temporary file
 * root, a freshly set-up memory manager and reset settings, and write_cfg puts the file's raw
 * bytes in that root before the read. The reader returns 1 when it gets through its lines and -1
 * for a missing file or a bad line, keeping whatever earlier lines set. The language it reads is
 * also stored in the player details.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>

#include "game/settings/install_settings.h"
#include "game/settings/player_details.h"
#include "library/memory.h"
#include "platform/files.h"
#include "tools/datakit/install_settings.h"

namespace {

struct RodadeziCfgTest : ::testing::Test {
    // Resetting the memory manager before every test lets heap block counts be compared within a
    // test.
    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        install_settings_reset();
        player_details_reset();
    }
    void TearDown() override
    {
        GaMemoryStateReset();
        platform::set_files(nullptr);
    }

    void write_cfg(const std::string& bytes)
    {
        std::ofstream(std::filesystem::path(platform::files().root()) / "rodadezi.cfg", std::ios::binary) << bytes;
    }
    int heap_blocks() { return ga_memory_state().heap.allocated_count; }
};

TEST_F(RodadeziCfgTest, ReadsTheFileTheDataKitWrites)
{
    datakit::InstallSettingsFile f;
    f.install_path = "D:\\HOSP\\";
    f.install_type = "MEDIUM";
    f.language = "FRENCH";
    f.save_override = "C:\\SAVES\\";
    write_cfg(datakit::format_rodadezi_cfg(f));
    // Equal block counts before and after the read show that the reader leaves no heap block of
    // its own allocated.
    const int before = heap_blocks();
    EXPECT_EQ(read_rodadezi_cfg(), 1);
    EXPECT_EQ(heap_blocks(), before); // the buffer is freed
    const InstallSettings& s = install_settings();
    EXPECT_STREQ(s.install_path, "D:\\HOSP\\");
    EXPECT_EQ(s.install_type, 2);
    EXPECT_EQ(s.language, 1);
    EXPECT_EQ(player_details().language, 1);
    EXPECT_STREQ(s.save_path, "C:\\SAVES\\");
    EXPECT_EQ(s.data_path_hook_installed, 1);
}

TEST_F(RodadeziCfgTest, MissingFileLeavesTheDefaults)
{
    EXPECT_EQ(read_rodadezi_cfg(), -1);
    const InstallSettings none{};
    EXPECT_EQ(std::memcmp(&install_settings(), &none, sizeof none), 0);
}

TEST_F(RodadeziCfgTest, FifthLineIsNotRead)
{
    write_cfg("LANGUAGE=GERMAN\r\nINSTALL_TYPE=MINIMUM\r\nSAVE_OVERRIDE=S\\\r\nINSTALL_PATH=P\\\r\n"
              "LANGUAGE=ITALIAN\r\n");
    // Only four lines are read: the fifth would set Italian, yet the language stays 2, from
    // GERMAN.
    EXPECT_EQ(read_rodadezi_cfg(), 1);
    EXPECT_EQ(install_settings().language, 2);
    EXPECT_EQ(install_settings().install_type, 1);
    // A fifth line with an unknown key does not fail the read either.
    install_settings_reset();
    write_cfg("LANGUAGE=GERMAN\r\nLANGUAGE=GERMAN\r\nLANGUAGE=GERMAN\r\nLANGUAGE=GERMAN\r\nBOGUS=1\r\n");
    EXPECT_EQ(read_rodadezi_cfg(), 1);
}

TEST_F(RodadeziCfgTest, InstallTypeBySecondLetter)
{
    struct Case {
        const char* value;
        uint8_t type;
    };
    // 9 stands for "left as it was".
    const Case cases[] = {{"MAXIMUM", 3}, {"maximum", 3}, {"MEDIUM", 2}, {"mEdium", 2}, {"MINIMUM", 1},
                          {"xi", 1},      {"FULL", 9},    {"M", 9},      {"", 9}};
    for (const Case& c : cases) {
        install_settings().install_type = 9;
        write_cfg(std::string("INSTALL_TYPE=") + c.value + "\r\n");
        EXPECT_EQ(read_rodadezi_cfg(), 1) << c.value;
        EXPECT_EQ(install_settings().install_type, c.type) << c.value;
    }
}

TEST_F(RodadeziCfgTest, LanguageByFirstLetters)
{
    struct Case {
        const char* value;
        uint8_t language;
    };
    const Case cases[] = {{"ENGLISH", 0}, {"French", 1}, {"german", 2}, {"ITALIAN", 3}, {"SPANISH", 4},
                          {"sp", 4},      {"SWEDISH", 5}, {"S", 5},     {"DUTCH", 0},  {"", 0}};
    for (const Case& c : cases) {
        // Unlike the install type, an unknown or empty language is not left alone: the sentinel 7
        // becomes 0. S followed by P reads as Spanish, and any other S reads as Swedish.
        install_settings().language = 7;
        player_details().language = 7;
        write_cfg(std::string("LANGUAGE=") + c.value + "\r\n");
        EXPECT_EQ(read_rodadezi_cfg(), 1) << c.value;
        EXPECT_EQ(install_settings().language, c.language) << c.value;
        EXPECT_EQ(player_details().language, c.language) << c.value;
    }
}

TEST_F(RodadeziCfgTest, LineWithoutCrLosesItsLastCharacter)
{
    // The character before each LF is dropped as if it were a CR, so "ABC\n" keeps only "AB", and
    // the next line still parses.
    write_cfg("SAVE_OVERRIDE=ABC\nLANGUAGE=FRENCH\r\n");
    EXPECT_EQ(read_rodadezi_cfg(), 1);
    EXPECT_STREQ(install_settings().save_path, "AB");
    EXPECT_EQ(install_settings().language, 1);
}

TEST_F(RodadeziCfgTest, BadLinesEndTheReadingButKeepWhatCameBefore)
{
    // The line without '=' stops the read with -1. French, from the first line, stays, and the
    // MAXIMUM after the bad line never reaches the settings.
    write_cfg("LANGUAGE=FRENCH\r\nNO EQUALS SIGN\r\nINSTALL_TYPE=MAXIMUM\r\n");
    EXPECT_EQ(read_rodadezi_cfg(), -1);
    EXPECT_EQ(install_settings().language, 1);
    EXPECT_EQ(install_settings().install_type, 0);

    install_settings_reset();
    write_cfg("language=FRENCH\r\n"); // keys are compared exactly
    EXPECT_EQ(read_rodadezi_cfg(), -1);
    EXPECT_EQ(install_settings().language, 0);
}

TEST_F(RodadeziCfgTest, OverlongValuesAreCutAndALastLineWithoutLfIsRead)
{
    const std::string path(300, 'p');
    // The last line has neither CR nor LF and keeps all of its value, unlike a line that ends in a
    // bare LF.
    write_cfg("INSTALL_PATH=" + path + "\r\nSAVE_OVERRIDE=S");
    EXPECT_EQ(read_rodadezi_cfg(), 1);
    EXPECT_EQ(std::string(install_settings().install_path), path.substr(0, INSTALL_PATH_SIZE - 1));
    EXPECT_STREQ(install_settings().save_path, "S");
}

TEST_F(RodadeziCfgTest, EmptyFileIsReadToItsEnd)
{
    write_cfg("");
    EXPECT_EQ(read_rodadezi_cfg(), 1);
}

TEST_F(RodadeziCfgTest, DataPathByInstallLevel)
{
    std::strcpy(install_settings().install_path, "D:\\HOSP\\");
    // The level sits in the upper 16 bits of the second argument. In every case here the install
    // path is put in front exactly when that level is above the install type. Level 2 over type 1
    // is prefixed; level 1 over type 1 and level 2 over type 3 are not.
    install_settings().install_type = 1;
    // Sprite-sheet rows carry install level 2: read from the installation
    // source on a minimum installation, from the current folder on a full one.
    EXPECT_STREQ(resolve_data_path("DATA\\VSPR-0.TAB", 2u << 16), "D:\\HOSP\\DATA\\VSPR-0.TAB");
    EXPECT_STREQ(resolve_data_path("DATA\\LANG-0.DAT", (1u << 16) | 1u), "DATA\\LANG-0.DAT");
    install_settings().install_type = 3;
    EXPECT_STREQ(resolve_data_path("DATA\\VSPR-0.TAB", 2u << 16), "DATA\\VSPR-0.TAB");
    // Without rodadezi.cfg the type is 0: rows above level 0 go under the
    // empty install path, which is the current folder.
    install_settings_reset();
    EXPECT_STREQ(resolve_data_path("DATA\\X.DAT", 2u << 16), "DATA\\X.DAT");
}

} // namespace
