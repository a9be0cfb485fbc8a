// The palette's ramp source: every entry given once, ramps shaded through
// their three anchors.
#include <gtest/gtest.h>

#include <string>

#include "tools/datakit/game_palette.h"

namespace {

// All 256 entries from a ramp of 254 and two fixed ones, with `extra`
// lines added.
std::string source(const std::string& extra)
{
    return "fix 0 0,0,0\nramp body 1 254 0,0,0 10,20,30 63,63,63\nfix 255 1,2,3\n" + extra;
}

TEST(GamePalette, RampsRunThroughTheirAnchors)
{
    datakit::GamePalette p;
    std::string why;
    ASSERT_TRUE(datakit::parse_game_palette(source(""), p, &why)) << why;
    EXPECT_EQ(p.rgb[3 * 1], 0) << "first anchor at the first entry";
    EXPECT_EQ(p.rgb[3 * 254], 63) << "last anchor at the last entry";
    EXPECT_EQ(p.rgb[3 * 255 + 2], 3);
    EXPECT_EQ(p.shade("body", 0), 1);
    EXPECT_EQ(p.shade("body", 999), 254) << "clamped to the ramp";
    // Shades never fall along a ramp whose anchors rise.
    for (int i = 2; i <= 254; ++i)
        EXPECT_GE(p.rgb[3 * i + 1], p.rgb[3 * (i - 1) + 1]) << i;
    EXPECT_THROW(p.shade("nothing", 0), std::invalid_argument);
}

TEST(GamePalette, RefusesSourcesThatDoNotGiveEveryEntryOnce)
{
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"fix 0 0,0,0\n", "entry 1 is not given"},
        {source("fix 7 1,1,1\n"), "given twice"},
        {source("ramp body 0 1 0,0,0 0,0,0 0,0,0\n"), "ramp NAME"},
        {source("fix 256 0,0,0\n"), "fix INDEX"},
        {source("fix 3 0,64,0\n"), "fix INDEX"},
        {source("colour 3 0,0,0\n"), "unknown word"},
    };
    for (const auto& c : cases) {
        datakit::GamePalette p;
        std::string why;
        EXPECT_FALSE(datakit::parse_game_palette(c.text, p, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

} // namespace
