// The language file loader: sections, counts, the kept sections, and files
// whose counts promise more than they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/settings/language.h"
#include "game/settings/player_details.h"
#include "library/datatable.h"
#include "library/memory.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/language_file.h"

namespace {

struct LanguageTest : ::testing::Test {
    std::filesystem::path data;

    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        GaDataStateReset();
        player_details_reset();
        language_state_reset();
        data = std::filesystem::path(platform::files().root()) / "data";
        std::filesystem::create_directories(data);
    }

    void TearDown() override
    {
        free_language_file();
        language_state_reset();
        GaMemoryStateReset();
        platform::set_files(nullptr);
    }

    void write(int language, const datakit::LanguageSections& sections, bool packed = false)
    {
        ASSERT_TRUE(datakit::write_language_file((data / ("lang-" + std::to_string(language) + ".dat")).string(),
                                                 sections, packed));
    }

    void write_bytes(const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(datakit::write_binary_file((data / "lang-0.dat").string(), bytes));
    }

    static std::string text(int section, int index)
    {
        std::string t = "s";
        t += std::to_string(section);
        t += '.';
        t += std::to_string(index);
        return t;
    }

    // 70 sections; section i holds i % 4 strings.
    static datakit::LanguageSections seventy()
    {
        datakit::LanguageSections sections(70);
        for (int i = 0; i < 70; ++i)
            for (int j = 0; j < i % 4; ++j)
                sections[i].push_back(text(i, j));
        return sections;
    }
};

TEST_F(LanguageTest, SeventySectionsLoadAndTheKeptOnesAreAddressable)
{
    for (bool packed : {false, true}) {
        write(0, seventy(), packed);
        ASSERT_EQ(load_language_file(), 1) << packed;
        const LanguageState& s = language_state();
        uint32_t total = 0;
        for (int i = 0; i < 70; ++i)
            total += i % 4;
        EXPECT_EQ(s.string_count, total) << "sections 64, 65, 68 and 69 are walked too";
        for (int i = 0; i < 68; ++i) {
            if (i == 64 || i == 65) {
                EXPECT_EQ(s.sections[i], nullptr);
                EXPECT_EQ(language_section_count(i), 0);
                EXPECT_STREQ(language_text(i, 0), "");
                continue;
            }
            EXPECT_EQ(language_section_count(i), i % 4) << i;
            for (int j = 0; j < i % 4; ++j)
                EXPECT_EQ(language_text(i, j), text(i, j)) << i << "/" << j;
            EXPECT_STREQ(language_text(i, i % 4), "") << "past the section's end";
        }
        EXPECT_STREQ(language_text(68, 0), "");
        EXPECT_STREQ(language_text(-1, 0), "");
        EXPECT_STREQ(language_text(1, -1), "");
        // A section without strings still has an address: the next one's first entry.
        EXPECT_EQ(s.sections[4], s.sections[5]);
        EXPECT_EQ(s.sections[8], s.sections[9]);
        EXPECT_EQ(s.sections[67][0], s.strings[total - 1 - 1 - 2] + 0) << "67 holds three, then 68 and 69";
    }
}

TEST_F(LanguageTest, TheLanguageOfThePlayerDetailsPicksTheFile)
{
    write(0, {{"english"}});
    write(2, {{"deutsch"}});
    player_details().language = 2;
    ASSERT_EQ(load_language_file(), 1);
    EXPECT_STREQ(language_text(0, 0), "deutsch");
    player_details().language = 3;
    EXPECT_EQ(load_language_file(), 0) << "no such file";
    EXPECT_STREQ(language_text(0, 0), "");
    player_details().language = 6;
    EXPECT_EQ(load_language_file(), 0);
}

// A file with fewer sections than the game reads: it loads, and every
// section it lacks is empty.
TEST_F(LanguageTest, MissingSectionsAreEmpty)
{
    write(0, {{"a", "b"}, {}, {"c"}});
    ASSERT_EQ(load_language_file(), 1);
    EXPECT_STREQ(language_text(2, 0), "c");
    for (int section : {3, 10, 63, 66, 67}) {
        EXPECT_EQ(language_section_count(section), 0) << section;
        EXPECT_STREQ(language_text(section, 0), "") << section;
        EXPECT_NE(language_state().sections[section], nullptr) << section;
    }
    write(0, {});
    ASSERT_EQ(load_language_file(), 1);
    EXPECT_EQ(language_state().string_count, 0u);
    EXPECT_STREQ(language_text(0, 0), "");
}

// The loader reads only the file's loaded length: counts that promise
// more strings, or a last string without its terminator, refuse the file
// (the loader's buffer has room beyond the file, which must not be read).
TEST_F(LanguageTest, CountsPastTheEndRefuseTheFile)
{
    const std::vector<std::vector<uint8_t>> files = {
        {3},                                          // not even the section count
        {2, 0, 1},                                    // the count table cut short
        {1, 0, 3, 0, 'a', 0, 'b', 0},                 // three strings promised, two there
        {1, 0, 2, 0, 'a', 0, 'b', 'c'},               // the last one has no terminator
        {2, 0, 1, 0, 0xFF, 0xFF, 'a', 0},             // a huge second count
        {0xFF, 0xFF, 0, 0},                           // 65535 sections, no room for their counts
    };
    for (const auto& bytes : files) {
        write_bytes(bytes);
        EXPECT_EQ(load_language_file(), 0) << bytes.size();
        EXPECT_EQ(language_state().strings, nullptr);
        EXPECT_EQ(language_state().file, nullptr) << "the file is given back";
        EXPECT_STREQ(language_text(0, 0), "");
    }
    // The same bytes with the terminator are fine.
    write_bytes({1, 0, 2, 0, 'a', 0, 'b', 0});
    ASSERT_EQ(load_language_file(), 1);
    EXPECT_STREQ(language_text(0, 1), "b");
}

TEST_F(LanguageTest, FreeingGivesEverythingBack)
{
    const int free_before = ga_heap_free_count(ga_memory_state().heap);
    write(0, seventy());
    ASSERT_EQ(load_language_file(), 1);
    ASSERT_EQ(load_language_file(), 1) << "loading again replaces the first load";
    free_language_file();
    EXPECT_EQ(language_state().strings, nullptr);
    EXPECT_EQ(language_state().file, nullptr);
    GaMemoryRepack();
    EXPECT_EQ(ga_heap_free_count(ga_memory_state().heap), free_before);
}

} // namespace
