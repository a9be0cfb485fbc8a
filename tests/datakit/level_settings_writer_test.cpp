// The level settings writer: DOS lines, and sources the reader cannot take.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datakit/level_settings_writer.h"

namespace {

TEST(LevelSettingsWriter, TheSourceBecomesDosLinesAndRefusesWhatTheReaderCannotTake)
{
    // Lines split on LF or CRLF, and a final line with no newline is still kept. Lines starting
    // with '#' are settings here, not comments.
    EXPECT_EQ(datakit::parse_level_settings_source("a\n#b 1\r\nc"), (std::vector<std::string>{"a", "#b 1", "c"}));
    const auto bytes = datakit::make_level_settings({"a", "", "#b 1"});
    // Every line, an empty one too, is ended with CRLF.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a\r\n\r\n#b 1\r\n");
    // A line may hold at most 255 characters, not counting its line ending.
    EXPECT_THROW(datakit::parse_level_settings_source(std::string(256, 'x')), std::invalid_argument);
    EXPECT_NO_THROW(datakit::parse_level_settings_source(std::string(255, 'x') + "\r\n"));
    EXPECT_THROW(datakit::parse_level_settings_source("#gbv.VacCost 1\xFF"), std::invalid_argument);
}

TEST(LevelSettingsWriter, ASettingIsWrittenAsTheReaderParsesIt)
{
    // Format: '#', the table name, then [index] unless the index is -1, then '.' before each
    // field, then the values separated by spaces.
    EXPECT_EQ(datakit::level_setting("towns", 2, {"StartCash", "IllRate"}, {40000, 5}), "#towns[2].StartCash.IllRate 40000 5");
    EXPECT_EQ(datakit::level_setting("gbv", -1, {"SalaryTooLow"}, {-2}), "#gbv.SalaryTooLow -2");
    EXPECT_EQ(datakit::level_setting("visuals", 13, {}, {7}), "#visuals[13] 7");
}

} // namespace
