// The level settings reader: the key table, the store's bounds, the line
// syntax, the stop after a refused value, and a level's two files with its
// disease lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/core/rodadezi.h"
#include "game/files/level_settings.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/text.h"
#include "game/sim/level_tables.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "library/memory.h"
#include "platform/files.h"
#include "tests/packed_value.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/level_settings_writer.h"
#include "tools/datakit/rnc_pack.h"

namespace {

namespace fs = std::filesystem;
using datakit::level_setting;

// Each test runs over a fresh temporary file root, with the memory system set up and every table
// the settings reader writes put back to its reset values, so values seen after a read come from
// that read alone.
struct LevelSettingsTest : ::testing::Test {
    fs::path levels;

    void SetUp() override
    {
        // Paths given to the reader, such as "levels/SET00.sam", resolve under this temporary
        // root.
        platform::set_files(platform::make_temp_files());
        GaMemoryStateReset();
        // GaMemorySetup gives 1 on success; the state is reset just before it so an earlier test's
        // set-up does not carry over.
        ASSERT_EQ(GaMemorySetup(), 1);
        install_settings_reset();
        shell_options_reset();
        text_reader_state_reset();
        level_tables_reset();
        object_types_reset();
        room_types_reset();
        levels = fs::path(platform::files().root()) / "levels";
        fs::create_directories(levels);
    }

    void TearDown() override
    {
        level_tables_reset();
        object_types_reset();
        room_types_reset();
        GaMemoryStateReset();
        platform::set_files(nullptr);
    }

    void write(const char* name, const std::vector<std::string>& lines, bool packed = false)
    {
        // With packed set, the writer stores the file in its packed form, which the reader must
        // take like a plain one.
        ASSERT_TRUE(datakit::write_level_settings((levels / name).string(), lines, packed));
    }

    void write_bytes(const char* name, const std::string& bytes)
    {
        // Writes the bytes exactly as given, so the test itself controls line endings, blank lines
        // and line lengths.
        ASSERT_TRUE(datakit::write_binary_file((levels / name).string(),
                                               std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }

    static const LevelConfigKey& key(const char* name)
    {
        const int row = find_level_config_key(name);
        // A name that is not in the table records a failure and falls back to row 0, so the
        // returned reference stays valid.
        EXPECT_GE(row, 0) << name;
        return level_config_keys()[row < 0 ? 0 : row];
    }

    // The value that element `index` of the key holds, read from its table.
    static int64_t stored(const LevelConfigKey& k, int index)
    {
        uint32_t size = 0;
        const uint8_t* base = level_config_section(k.section, &size);
        uint32_t bits = 0;
        // The low three bits of the type give the field's width in bytes. Only that many bytes are
        // copied into the low end of bits, and the rest stay zero.
        std::memcpy(&bits, base + k.offset + index * k.stride, k.type & 7);
        const int width = k.type & 7;
        // A signed field narrower than four bytes is sign-extended by hand: a one-byte 0xFF reads
        // as 255, its top bit is set, and 255 - 256 gives -1.
        if ((k.type & KEY_SIGNED) && width < 4 && (bits >> (8 * width - 1)) & 1)
            return static_cast<int64_t>(bits) - (int64_t(1) << (8 * width));
        // The cast to int32_t sign-extends a four-byte signed field; unsigned fields are returned
        // as read.
        return (k.type & KEY_SIGNED) ? static_cast<int32_t>(bits) : static_cast<int64_t>(bits);
    }

    static int store(const char* name, int64_t value, int index = 0)
    {
        // Values are narrowed to int32_t, the reader's value type, so callers keep them within
        // that range.
        return store_level_config_value(name, static_cast<int32_t>(value), index);
    }
};

TEST_F(LevelSettingsTest, TheKeyTableHasItsKeysOnceEachWithinTheirTables)
{
    std::set<std::string> names;
    for (int i = 0; i < LEVEL_CONFIG_KEY_COUNT; ++i) {
        const LevelConfigKey& k = level_config_keys()[i];
        SCOPED_TRACE(k.name);
        names.insert(k.name);
        EXPECT_LT(std::strlen(k.name), 48u);
        // Each name is found at its own row, so no two rows share a name.
        EXPECT_EQ(find_level_config_key(k.name), i);
        uint32_t size = 0;
        ASSERT_NE(level_config_section(k.section, &size), nullptr);
        // The last element must end inside its section. For example, an offset of 10, four
        // elements 6 bytes apart and a width of 2 end at 10 + 18 + 2 = 30, which must not exceed
        // the section size.
        EXPECT_LE(k.offset + (k.elements - 1u) * k.stride + (k.type & 7u), size);
        if (k.type & KEY_SIGNED) {
            // Signed keys compare their bounds as signed values. Unsigned keys need a minimum of
            // zero or more that does not exceed their maximum.
            EXPECT_LE(k.min, static_cast<int32_t>(k.max));
        } else {
            EXPECT_GE(k.min, 0);
            EXPECT_LE(static_cast<uint32_t>(k.min), k.max);
        }
    }
    // Since no two rows share a name, this also fixes the number of rows at 203.
    EXPECT_EQ(names.size(), 203u);
    // Lookups match the whole name exactly: a real key in a different case is not a key, and
    // neither is a bare section name.
    EXPECT_EQ(find_level_config_key("gbv.Nothing"), -1);
    EXPECT_EQ(find_level_config_key("gbv.landcostpertile"), -1);
    EXPECT_EQ(find_level_config_key("gbv"), -1);
}

TEST_F(LevelSettingsTest, EveryKeyTakesBothBoundsInItsLastElementAndRefusesBeyondThem)
{
    for (int i = 0; i < LEVEL_CONFIG_KEY_COUNT; ++i) {
        const LevelConfigKey& k = level_config_keys()[i];
        SCOPED_TRACE(k.name);
        // Storing at the last element checks that the key's whole element count is reachable in
        // its table.
        const int last = k.elements - 1;
        // This is the largest value the field's own bytes hold: 32767 for a signed two-byte field,
        // 65535 for an unsigned one.
        const int64_t width_max = (k.type & KEY_SIGNED) ? (int64_t(1) << (8 * (k.type & 7) - 1)) - 1
                                                        : (int64_t(1) << (8 * (k.type & 7))) - 1;
        EXPECT_EQ(store(k.name, k.min, last), 1);
        EXPECT_EQ(stored(k, last), k.min);
        EXPECT_EQ(store(k.name, int64_t(k.max), last), 1);
        // A maximum beyond what the field holds is accepted but held at the field's largest value,
        // as the start price test shows.
        EXPECT_EQ(stored(k, last), std::min<int64_t>(k.max, width_max));
        // Index elements is one past the end and -1 is before the start, so both are refused.
        EXPECT_EQ(store(k.name, k.min, k.elements), LEVEL_CONFIG_REFUSED);
        EXPECT_EQ(store(k.name, k.min, -1), LEVEL_CONFIG_REFUSED);
        // min - 1 and max + 1 are tried only where they stay inside int32_t, the range store can
        // pass.
        if (k.min > INT32_MIN) {
            EXPECT_EQ(store(k.name, int64_t(k.min) - 1, last), LEVEL_CONFIG_REFUSED);
        }
        if (int64_t(k.max) < INT32_MAX) {
            EXPECT_EQ(store(k.name, int64_t(k.max) + 1, last), LEVEL_CONFIG_REFUSED);
        }
        // A refused store leaves the table as it was.
        EXPECT_EQ(stored(k, last), std::min<int64_t>(k.max, width_max));
    }
}

TEST_F(LevelSettingsTest, KeysWriteTheFieldsTheirNamesSay)
{
    EXPECT_EQ(store("towns.StartCash", 75000, 11), 1);
    EXPECT_EQ(val(level_tables().towns[11].StartCash), 75000u);
    // The key covers towns 0 to 11, so a store at 12 is refused and towns[12] keeps its reset
    // 50110.
    EXPECT_EQ(store("towns.StartCash", 75000, 12), LEVEL_CONFIG_REFUSED);
    EXPECT_EQ(val(level_tables().towns[12].StartCash), 50110u);
    EXPECT_EQ(store("rooms.Cost", 4321, 30), 1);
    EXPECT_EQ(val(room_types()[30].Cost), 4321);
    EXPECT_EQ(store("objects.StartCost", 999999, 61), 1);
    EXPECT_EQ(val(object_types()[61].StartCost), 999999);
    EXPECT_EQ(store("objects.StartStrength", 7, 5), 1);
    EXPECT_EQ(val(object_types()[5].StartStrength), 7);
    // A signed field takes the negative salary step as given.
    EXPECT_EQ(store("gbv.SalaryAdd", -1000, 8), 1);
    EXPECT_EQ(val(level_tables().gbv.SalaryAdd[8]), -1000);
    EXPECT_EQ(store("gbv.RemoveRatHoleChance", 10000), 1);
    EXPECT_EQ(val(level_tables().gbv.RemoveRatHoleChance), 10000u);
    EXPECT_EQ(store("staff_levels.Seed", 9999999, 29), 1);
    EXPECT_EQ(val(level_tables().staff_levels[29].Seed), 9999999u);
    EXPECT_EQ(store("awards_trophies.ResearchPenalty", -127), 1);
    EXPECT_EQ(val(level_tables().awards_trophies.ResearchPenalty), -127);
    EXPECT_EQ(store("visuals_available", 1000, 13), 1);
    EXPECT_EQ(val(level_tables().visuals_available[13]), 1000);
    EXPECT_EQ(store("lose_criteria.Bound", -5000000, 9), 1);
    EXPECT_EQ(val(level_tables().lose_criteria[9].Bound), -5000000);
    // The neighbours of what was written are untouched.
    EXPECT_EQ(val(level_tables().lose_criteria[9].Group), 0);
    EXPECT_EQ(val(level_tables().lose_criteria[8].Bound), 0);
}

TEST_F(LevelSettingsTest, AStartPriceAboveWhatItsFieldHoldsIsHeldAtTheFieldsLargest)
{
    struct Case {
        int32_t value;
        uint16_t held;
    };
    // StartPrice is a 16-bit field whose key allows values up to 1000000. So 65536, 70000 and
    // 1000000 are accepted and each is held at 65535, while 1000001 is past the key's bound and
    // refused.
    for (const Case c : {Case{65535, 65535}, Case{65536, 65535}, Case{70000, 65535}, Case{1000000, 65535}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(store("expertise.StartPrice", c.value, 3), 1);
        EXPECT_EQ(val(level_tables().expertise[3].StartPrice), c.held);
    }
    EXPECT_EQ(store("expertise.StartPrice", 1000001, 3), LEVEL_CONFIG_REFUSED);
}

TEST_F(LevelSettingsTest, KeyIndexAndFieldsAreTakenApart)
{
    struct Case {
        const char* text;
        const char* key;
        int32_t index;
        int fields;
    };
    for (const Case c : {
             // parse_key_index cuts "[n]" out of the text and returns n, or 0 when there is none.
             // count_key_fields counts the dots that are left, so "towns.StartCash.IllRate" has 2.
             Case{"staff[3].MinSalary", "staff.MinSalary", 3, 1},
             Case{"gbv.LandCostPerTile", "gbv.LandCostPerTile", 0, 1},
             Case{"towns[2].StartCash.IllRate", "towns.StartCash.IllRate", 2, 2},
             Case{"visuals[13]", "visuals", 13, 0},
             Case{"popn[-4].Month", "popn.Month", -4, 1},
             Case{"popn[x].Month", "popn.Month", 0, 1},
             Case{"popn[2.Month", "popn[2.Month", 0, 1},
             Case{"a.b.c.d", "a.b.c.d", 0, 3},
         }) {
        SCOPED_TRACE(c.text);
        // The key is rewritten in place, so it is first copied into a buffer of the reader's key
        // size.
        char key[LEVEL_CONFIG_KEY_SIZE];
        std::snprintf(key, sizeof key, "%s", c.text);
        EXPECT_EQ(parse_key_index(key), c.index);
        EXPECT_STREQ(key, c.key);
        EXPECT_EQ(count_key_fields(key), c.fields);
    }
}

TEST_F(LevelSettingsTest, LinesStoreTheirValuesInFieldOrder)
{
    struct Case {
        const char* line;
        bool accepted;
    };
    // The cases show the line rules. Text before '#' is ignored, and spaces and tabs separate
    // values. Fields take values in order, and a missing value reads as 0. "+3" reads as 3 and
    // "-7xyz" as -7. A line without '#' is accepted and stores nothing. An unknown key, or a value
    // below its bound, is refused.
    const Case cases[] = {
        {"#gbv.LandCostPerTile 25", true},
        {"#staff_levels[2].Month.Nurses.Doctors 6 3 2", true},
        {"Words first, then #gbv.StartCost 500 and more words", true},
        {"#towns[2].StartCash.IllRate\t40000\t\t5", true},
        {"#staff_levels[3].Handymen.Receptionists 4", true}, // a missing value reads as 0
        {"#popn[1].Month.Change +3 -7xyz", true},
        {"#visuals[4] 12", true},
        {"no setting on this line 12 34", true},
        {"#gbv.NoSuchKey 1", false},
        {"#staff.MinSalary -1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(read_level_config_line(c.line), c.accepted);
        // Each case starts from a reset text reader, so no state from one line reaches the next.
        text_reader_state_reset();
    }
    const LevelTables& t = level_tables();
    EXPECT_EQ(val(t.gbv.LandCostPerTile), 25);
    EXPECT_EQ(val(t.staff_levels[2].Month), 6);
    EXPECT_EQ(val(t.staff_levels[2].Nurses), 3);
    EXPECT_EQ(val(t.staff_levels[2].Doctors), 2);
    EXPECT_EQ(val(t.gbv.StartCost), 500);
    EXPECT_EQ(val(t.towns[2].StartCash), 40000u);
    EXPECT_EQ(val(t.towns[2].IllRate), 5u);
    EXPECT_EQ(val(t.staff_levels[3].Handymen), 4);
    // Receptionists had no value on its line, so it was stored as 0.
    EXPECT_EQ(val(t.staff_levels[3].Receptionists), 0);
    EXPECT_EQ(val(t.popn[1].Month), 3);
    EXPECT_EQ(val(t.popn[1].Change), -7);
    EXPECT_EQ(val(t.visuals[4]), 12);
    // The refused -1 left MinSalary at its reset 150.
    EXPECT_EQ(val(t.staff[0].MinSalary), 150);
}

TEST_F(LevelSettingsTest, AKeyLongerThanAnyKeyIsRefused)
{
    // The name is 140 characters long, past any key. It is refused outright rather than cut down
    // to gbv.LandCostPerTile, which keeps its reset 100.
    const std::string line = "#gbv.LandCostPerTile" + std::string(120, 'x') + " 5";
    EXPECT_FALSE(read_level_config_line(line.c_str()));
    EXPECT_EQ(val(level_tables().gbv.LandCostPerTile), 100);
}

TEST_F(LevelSettingsTest, ARefusedValueEndsTheFileButTheRestOfItsLineIsStored)
{
    // level_setting builds a "#" line from a section, an index (-1 where the section has none),
    // field names and values. The first line has no '#' and stores nothing.
    write("SET00.sam", {
                           "A comment line",
                           level_setting("gbv", -1, {"LandCostPerTile"}, {25}),
                           level_setting("towns", 1, {"StartCash", "IllRate"}, {200000, 7}),
                           level_setting("gbv", -1, {"StartCost"}, {500}),
                       });
    // rvf reads the file at that path and applies its lines one after another.
    rvf("levels/SET00.sam");
    const LevelTables& t = level_tables();
    EXPECT_EQ(val(t.gbv.LandCostPerTile), 25);
    // 200000 is past towns.StartCash's bound, so that value is refused and the reset 50000 stays.
    EXPECT_EQ(val(t.towns[1].StartCash), 50000u); // refused
    EXPECT_EQ(val(t.towns[1].IllRate), 7u);       // stored after the refusal
    EXPECT_EQ(val(t.gbv.StartCost), 100);         // the next line is not read
}

TEST_F(LevelSettingsTest, TheLandCostIsStoredUpToItsBoundAndOneMoreStopsTheFile)
{
    struct Case {
        int64_t cost;
        uint16_t held;
        uint16_t start_cost;
    };
    // 10000 is the land cost's bound and is stored. 10001 is refused, so the land cost keeps its
    // reset 100, and the StartCost line after it is never read, which leaves StartCost at 100
    // rather than 777.
    for (const Case c : {Case{25, 25, 777}, Case{0, 0, 777}, Case{10000, 10000, 777}, Case{10001, 100, 100}}) {
        SCOPED_TRACE(c.cost);
        // Each case starts from reset tables, so a refused case shows the reset values and not
        // those of the case before.
        level_tables_reset();
        write("SET00.sam", {level_setting("gbv", -1, {"LandCostPerTile"}, {c.cost}),
                            level_setting("gbv", -1, {"StartCost"}, {777})});
        rvf("levels/SET00.sam");
        EXPECT_EQ(val(level_tables().gbv.LandCostPerTile), c.held);
        EXPECT_EQ(val(level_tables().gbv.StartCost), c.start_cost);
    }
}

TEST_F(LevelSettingsTest, FilesInOtherValidShapesReadAlike)
{
    // A packed file; DOS lines of the longest length; blank DOS lines; tabs.
    const std::string longest = "#gbv.VacCost 77" + std::string(240, ' ');
    // 255 characters is the longest line the reader takes whole.
    ASSERT_EQ(longest.size(), 255u);
    write("PACK00.sam", {level_setting("gbv", -1, {"VacCost"}, {66})}, true);
    rvf("levels/PACK00.sam");
    EXPECT_EQ(val(level_tables().gbv.VacCost), 66);
    // The raw file opens with a blank DOS line, then the longest line, two blank lines, and a line
    // led and split by tabs. VacCost 77 here replaces the packed file's 66.
    write_bytes("RAW00.sam", "\r\n" + longest + "\r\n\r\n\t#gbv.Happy\t\t55\r\n");
    rvf("levels/RAW00.sam");
    EXPECT_EQ(val(level_tables().gbv.VacCost), 77);
    EXPECT_EQ(val(level_tables().gbv.Happy), 55);
}

TEST_F(LevelSettingsTest, ALineLongerThanTheReaderTakesIsCut)
{
    // 300 characters: the reader takes 255 of them, loses the next two and
    // reads the rest as the next line.
    std::string line = "#gbv.VacCost 12" + std::string(242, ' ') + "#gbv.Happy 44" + std::string(30, ' ');
    // The 15 + 242 characters before the second '#' put it at character 257. The reader's 255
    // characters end inside the spaces, characters 255 and 256 are lost, and the next line begins
    // exactly at "#gbv.Happy".
    ASSERT_EQ(line.size(), 300u);
    write_bytes("LONG00.sam", line + "\r\n");
    rvf("levels/LONG00.sam");
    EXPECT_EQ(val(level_tables().gbv.VacCost), 12);
    EXPECT_EQ(val(level_tables().gbv.Happy), 44);
}

TEST_F(LevelSettingsTest, AMissingFileIsReportedAndChangesNothing)
{
    testing::internal::CaptureStdout();
    rvf("levels/NONE00.sam");
    // The message names the path as it was given, and the tables keep their reset values, such as
    // the land cost's 100.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "rvf failed to read levels/NONE00.sam\n");
    EXPECT_EQ(val(level_tables().gbv.LandCostPerTile), 100);
}

// Every settings file the data set holds, the network set's among them: a
// refused line would stop the reader, and the rest of the file (a network
// level's applicants and goals) would never be read.
TEST_F(LevelSettingsTest, EverySettingOfTheSampleSetIsAccepted)
{
    // This reads the data set the build writes, not the temporary root.
    const std::filesystem::path levels = std::filesystem::path(HOSPITAL_BUILD_DIR) / "data" / "levels";
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(levels))
        if (e.path().extension() == ".sam")
            names.insert(e.path().filename().string());
    // The files with settings: the common ones and every campaign level's
    // (the bonus rounds' hold only their texts).
    std::set<std::string> with_settings = {"FULL00.sam", "NET00.sam", "NET15.sam"};
    for (int level = 1; level <= 12; ++level) {
        char name[32];
        // "%2.2d" gives two digits, so the level files are FULL01.sam to FULL12.sam.
        std::snprintf(name, sizeof name, "FULL%2.2d.sam", level);
        with_settings.insert(name);
    }
    for (const std::string& name : with_settings)
        EXPECT_TRUE(names.count(name)) << name << ": makedata all writes it";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto bytes = datakit::read_binary_file((levels / name).string());
        ASSERT_TRUE(bytes) << "makedata all writes it";
        std::string text(bytes->begin(), bytes->end());
        // TEXT_END is appended as the end mark that read_text_line stops at.
        text += static_cast<char>(TEXT_END);
        // A call with a null line and the text hands the text to the reader; the later calls, with
        // a null text, take one line at a time.
        read_text_line(nullptr, 0, text.c_str());
        // The buffer has one byte more than the line size, to hold the terminator.
        char line[LEVEL_CONFIG_LINE_SIZE + 1];
        int settings = 0;
        while (read_text_line(line, LEVEL_CONFIG_LINE_SIZE, nullptr)) {
            EXPECT_TRUE(read_level_config_line(line)) << line;
            // Lines holding '#' are counted as settings, and a file expected to hold settings must
            // have more than 10 of them.
            settings += std::strchr(line, '#') != nullptr;
        }
        if (with_settings.count(name)) {
            EXPECT_GT(settings, 10);
        }
    }
}

struct LevelConfigTest : LevelSettingsTest {
    void SetUp() override
    {
        LevelSettingsTest::SetUp();
        // Install type 3 makes the reader look in "levels/" under the root, as the failure message
        // in AMissingLevelFileLeavesTheCommonValues shows.
        install_settings().install_type = 3;
    }
};

TEST_F(LevelConfigTest, TheLevelsOwnFileOverridesTheCommonOne)
{
    write("FULL00.sam", {level_setting("gbv", -1, {"LandCostPerTile"}, {30}),
                         level_setting("gbv", -1, {"VacCost"}, {60}), level_setting("visuals", 0, {}, {5})});
    write("FULL03.sam", {level_setting("gbv", -1, {"VacCost"}, {70})});
    // read_level_config reads the set's 00 file and then the level's own file. A key found in both
    // ends with the level's value, while keys found only in the common file keep theirs.
    read_level_config(3);
    EXPECT_EQ(val(level_tables().gbv.LandCostPerTile), 30);
    EXPECT_EQ(val(level_tables().gbv.VacCost), 70);
}

TEST_F(LevelConfigTest, AMissingLevelFileLeavesTheCommonValues)
{
    write("FULL00.sam", {level_setting("gbv", -1, {"VacCost"}, {60})});
    testing::internal::CaptureStdout();
    read_level_config(7);
    // After shell_options_reset the set name is FULL, and the level number is written with two
    // digits.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "rvf failed to read levels/FULL07.sam\n");
    EXPECT_EQ(val(level_tables().gbv.VacCost), 60);
}

TEST_F(LevelConfigTest, TheSetNameComesFromTheOptionsAndTheInstallPathPrecedesBelowAFullInstall)
{
    std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "%s", "DEMO");
    // Type 2 puts install_path in front of "levels/", so both files are written under cd/levels.
    install_settings().install_type = 2;
    std::snprintf(install_settings().install_path, INSTALL_PATH_SIZE, "%s", "cd/");
    fs::create_directories(fs::path(platform::files().root()) / "cd" / "levels");
    ASSERT_TRUE(datakit::write_level_settings(
        (fs::path(platform::files().root()) / "cd" / "levels" / "DEMO00.sam").string(),
        {level_setting("gbv", -1, {"VacCost"}, {61})}));
    ASSERT_TRUE(datakit::write_level_settings(
        (fs::path(platform::files().root()) / "cd" / "levels" / "DEMO12.sam").string(),
        {level_setting("gbv", -1, {"Tired", "VeryTired"}, {900, 1300})}));
    // Level 12 reads DEMO12.sam, the two-digit name, after DEMO00.sam.
    read_level_config(12);
    EXPECT_EQ(val(level_tables().gbv.VacCost), 61);
    EXPECT_EQ(val(level_tables().gbv.Tired), 900);
    EXPECT_EQ(val(level_tables().gbv.VeryTired), 1300);
}

TEST_F(LevelConfigTest, TheDiseaseListHoldsTheWeightedVisualsAndEveryNonVisual)
{
    // Visual j is condition j + 2; condition 2's cure machine is kind 9.
    object_types()[9].AvailableForLevel = 0;
    // Both machines are made unavailable first, so any that shows 1 afterwards was set by the
    // read.
    object_types()[46].AvailableForLevel = 0;
    // Visual 0 weighs 3, visual 5 weighs 4 and non-visual 2 weighs 6; every other weight is 0.
    write("FULL00.sam", {level_setting("visuals", 0, {}, {3}), level_setting("visuals", 5, {}, {4}),
                         level_setting("non_visuals", 2, {}, {6})});
    read_level_config(1);
    const LevelTables& t = level_tables();
    // The 22 entries are the two weighted visuals, conditions 2 and 7, plus every non-visual
    // condition from 16 on, whatever its weight.
    ASSERT_EQ(t.disease_count, 22);
    EXPECT_EQ(val(t.disease_list[0]), 2);
    EXPECT_EQ(val(t.disease_list[1]), 7);
    for (int k = 0; k < NON_VISUAL_DISEASES; ++k)
        EXPECT_EQ(val(t.disease_list[2 + k]), 16 + k);
    EXPECT_EQ(val(object_types()[9].AvailableForLevel), 1);  // condition 2's machine
    EXPECT_EQ(val(object_types()[46].AvailableForLevel), 0); // condition 3 has no weight
    // The sums run over the weights: visuals 0 to 4 sum to 3, and from visual 5 on the sum is 3 +
    // 4 = 7.
    EXPECT_EQ(val(t.visual_sums[0]), 3);
    EXPECT_EQ(val(t.visual_sums[4]), 3);
    EXPECT_EQ(val(t.visual_sums[5]), 7);
    EXPECT_EQ(val(t.visual_sums[13]), 7);
    // Once a non-visual weight is given, the others stay 0. So the sum is 0 before index 2, and 6
    // from there to the last index, 19.
    EXPECT_EQ(val(t.non_visual_sums[1]), 0);
    EXPECT_EQ(val(t.non_visual_sums[2]), 6);
    EXPECT_EQ(val(t.non_visual_sums[19]), 6);
    EXPECT_EQ(val(t.expertise[1].Known), 1);
}

TEST_F(LevelConfigTest, WithoutNonVisualWeightsEachWeighsOne)
{
    // A file with no settings at all gives no non-visual a weight.
    write("FULL00.sam", {"nothing set"});
    read_level_config(1);
    for (int k = 0; k < NON_VISUAL_DISEASES; ++k) {
        EXPECT_EQ(val(level_tables().non_visuals[k]), 1);
        // Each weighs 1, so the running sum at k is k + 1.
        EXPECT_EQ(val(level_tables().non_visual_sums[k]), k + 1);
    }
    EXPECT_EQ(val(level_tables().disease_count), NON_VISUAL_DISEASES);
}

TEST_F(LevelConfigTest, ReadingTheSettingsAgainGivesTheSameSums)
{
    write("FULL00.sam", {level_setting("visuals", 1, {}, {2}), level_setting("visuals", 2, {}, {3})});
    read_level_config(1);
    const uint16_t first = level_tables().visual_sums[13];
    read_level_config(1);
    EXPECT_EQ(val(level_tables().visual_sums[13]), first);
    // The sum is 2 + 3 = 5 both times; sums built on top of the earlier ones would give 10 after
    // the second read.
    EXPECT_EQ(first, 5);
}

TEST_F(LevelConfigTest, RunningSumsAreHeldAtTheLargest16BitValue)
{
    std::vector<std::string> lines;
    for (int j = 0; j < VISUAL_DISEASES; ++j)
        lines.push_back(level_setting("visuals", j, {}, {10000}));
    write("FULL00.sam", lines);
    read_level_config(1);
    const LevelTables& t = level_tables();
    // Six visuals of 10000 sum to 60000. The seventh would make 70000, which is beyond 16 bits, so
    // from index 6 on the sum stays at 65535.
    EXPECT_EQ(val(t.visual_sums[5]), 60000);
    EXPECT_EQ(val(t.visual_sums[6]), 65535);
    EXPECT_EQ(val(t.visual_sums[13]), 65535);
}

TEST_F(LevelConfigTest, ASetNameThatCouldLeaveTheLevelsFolderIsNotUsed)
{
    // This name would step out of the levels folder. The values still come from FULL00.sam, so the
    // FULL set is read in its place.
    std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "%s", "../x");
    write("FULL00.sam", {level_setting("gbv", -1, {"VacCost"}, {61})});
    testing::internal::CaptureStdout();
    read_level_config(1);
    // The output is captured only to keep it out of the test log; it is not checked.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(val(level_tables().gbv.VacCost), 61);
}

// The reader keeps what it stored last, so the sample set's levels read one
// after another (the next level, a new game after a later level, a saved
// game of another level loaded, a network game after a single-player one)
// must each come out as that level read alone: a goal, an illness or an
// emergency of the level before must not stay.
struct SampleLevelOrderTest : LevelConfigTest {
    struct Level {
        const char* set;
        int number;
    };
    static std::vector<Level> sample_levels()
    {
        std::vector<Level> all;
        // The list holds fourteen FULL levels and the NET set's level 15.
        for (int n = 1; n <= 14; ++n)
            all.push_back({"FULL", n});
        all.push_back({"NET", 15});
        return all;
    }
    void SetUp() override
    {
        LevelConfigTest::SetUp();
        const fs::path sample = fs::path(HOSPITAL_BUILD_DIR) / "data" / "levels";
        // The shipped .sam files are copied into the temporary levels folder, so read_level_config
        // finds them under its usual path.
        for (const fs::directory_entry& e : fs::directory_iterator(sample))
            if (e.path().extension() == ".sam")
                fs::copy_file(e.path(), levels / e.path().filename());
    }
    static void read(const Level& l)
    {
        std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "%s", l.set);
        read_level_config(l.number);
    }
    static std::vector<uint8_t> bytes_of(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        // This takes the raw bytes of a table, so whole tables compare byte for byte, padding
        // included.
        return {b, b + n};
    }
    // The tables a level's play reads, by name.
    static std::vector<std::pair<std::string, std::vector<uint8_t>>> tables(bool bonus_round)
    {
        const LevelTables& t = level_tables();
        std::vector<std::pair<std::string, std::vector<uint8_t>>> out = {
            {"expertise", bytes_of(t.expertise, sizeof t.expertise)},
            {"towns", bytes_of(t.towns, sizeof t.towns)},
            {"staff", bytes_of(t.staff, sizeof t.staff)},
            {"gbv", bytes_of(&t.gbv, sizeof t.gbv)},
            {"win_criteria", bytes_of(t.win_criteria, sizeof t.win_criteria)},
            {"lose_criteria", bytes_of(t.lose_criteria, sizeof t.lose_criteria)},
            {"net_criteria", bytes_of(t.net_criteria, sizeof t.net_criteria)},
            {"popn", bytes_of(t.popn, sizeof t.popn)},
            {"emergency_control", bytes_of(t.emergency_control, sizeof t.emergency_control)},
            {"quake_control", bytes_of(t.quake_control, sizeof t.quake_control)},
            {"computer", bytes_of(t.computer, sizeof t.computer)},
            {"awards_trophies", bytes_of(&t.awards_trophies, sizeof t.awards_trophies)},
            {"visuals", bytes_of(t.visuals, sizeof t.visuals)},
            {"non_visuals", bytes_of(t.non_visuals, sizeof t.non_visuals)},
            {"visuals_available", bytes_of(t.visuals_available, sizeof t.visuals_available)},
            // The list's entries beyond its count are not read.
            {"disease_list", bytes_of(t.disease_list, sizeof t.disease_list[0] * t.disease_count)},
        };
        // The bonus rounds bring no patients and put their own handymen
        // down: the applicants' rows of the level before do not play there.
        if (!bonus_round)
            out.push_back({"staff_levels", bytes_of(t.staff_levels, sizeof t.staff_levels)});
        return out;
    }
};

TEST_F(SampleLevelOrderTest, EveryLevelReadsAsAloneWhicheverLevelWasReadBefore)
{
    for (const Level& level : sample_levels()) {
        // Levels 13 and 14 are the bonus rounds, whose applicants' rows are left out of the
        // comparison.
        const bool bonus_round = level.number >= 13 && level.number <= 14;
        level_tables_reset();
        read(level);
        // This is the snapshot of the level read alone after a reset.
        const auto alone = tables(bonus_round);
        ASSERT_GT(level_tables().disease_count, 0) << level.set << level.number;
        for (const Level& before : sample_levels()) {
            // The level numbers in the list are all different, so this skips only the level
            // itself.
            if (before.number == level.number)
                continue;
            level_tables_reset();
            // The other level is read over reset tables, and the level under test is read over
            // what it left, as happens when one level follows another.
            read(before);
            read(level);
            const auto after = tables(bonus_round);
            // tables lists its entries in the same order each time, so the i-th entries name the
            // same table.
            for (size_t i = 0; i < alone.size(); ++i)
                EXPECT_TRUE(after[i].second == alone[i].second)
                    << alone[i].first << " of " << level.set << level.number << " read after " << before.set
                    << before.number;
        }
    }
}

} // namespace
