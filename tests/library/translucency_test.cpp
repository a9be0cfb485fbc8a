/*
 * Tests the loading of the 256 × 256 translucency table, where entry [a][b] sits at a × 256 + b,
 * in a temporary file tree with a qdata folder. GaGhostTableLoad takes a palette, a percent and a
 * file name. It reads a file of exactly 65536 bytes, or unpacks a packed one. Otherwise it builds
 * the table and tries to write it back. Whichever way it gets the table, it installs it as the
 * screen's translucency table. Each test starts from reset screen and ghost state, so no earlier
 * table is left installed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/files.h"
#include "library/palette.h"
#include "library/rnc.h"
#include "library/screen.h"
#include "library/translucency.h"
#include "platform/files.h"
#include "tools/datakit/rnc_pack.h"

namespace {

namespace fs = std::filesystem;

// Entry i is the grey i / 4: each level four times, lowest index first.
std::vector<uint8_t> grey_palette()
{
    // 768 bytes are 256 RGB triples, each component 0 to 63, so index 252 is the first entry of
    // the brightest grey.
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i)
        p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = static_cast<uint8_t>(i / 4);
    return p;
}

std::vector<uint8_t> mixed_palette()
{
    std::vector<uint8_t> p(768);
    // The % 64 keeps every component in 0..63; the mix of i and i / 3 scatters colours with no
    // grey ladder.
    for (int i = 0; i < 768; ++i)
        p[i] = static_cast<uint8_t>((i * 37 + i / 3 * 11) % 64);
    return p;
}

struct GhostTest : ::testing::Test {
    fs::path root;

    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        root = platform::files().root();
        fs::create_directories(root / "qdata");
        GaScreenStateReset();
        GaGhostStateReset();
    }
    void TearDown() override { platform::set_files(nullptr); }

    std::vector<uint8_t> read(const std::string& rel)
    {
        std::ifstream f(root / rel, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }
    void write(const std::string& rel, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(root / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }
    const uint8_t* table() const { return ga_ghost_state().table; }
    // Row a, column b of the installed table; the build tests below show which argument is the
    // first colour.
    uint8_t entry(int a, int b) const { return table()[a * 256 + b]; }
};

TEST_F(GhostTest, MissingFileIsBuiltWrittenAndInstalled)
{
    const std::vector<uint8_t> pal = grey_palette();
    EXPECT_EQ(GaGhostTableLoad(pal.data(), 66, "qdata/ghost66.dat"), 1);
    EXPECT_EQ(ga_screen().translucency_table, table());
    // 66 % of the way from grey 63 (entry 252) to black is 63 - 41 = 22, and
    // from black to grey 63 is 41; the first entries of those greys.
    EXPECT_EQ(entry(252, 0), 88);
    EXPECT_EQ(entry(0, 252), 164);
    // [a][a] is a's first match.
    for (int a = 0; a < 256; ++a)
        ASSERT_EQ(entry(a, a), a / 4 * 4);
    const std::vector<uint8_t> file = read("qdata/ghost66.dat");
    ASSERT_EQ(file.size(), 65536u);
    EXPECT_EQ(0, std::memcmp(file.data(), table(), 65536));
}

TEST_F(GhostTest, ExistingFileIsReadNotRebuilt)
{
    // A pattern unrelated to the palette, so matching it proves the file was read rather than
    // built.
    std::vector<uint8_t> stored(65536);
    for (size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<uint8_t>(i * 13 + 1);
    write("qdata/ghost1.dat", stored);
    const std::vector<uint8_t> pal = mixed_palette();
    // An upper-case, backslashed name still finds the lower-case file.
    EXPECT_EQ(GaGhostTableLoad(pal.data(), 30, "QDATA\\GHOST1.DAT"), 1);
    EXPECT_EQ(0, std::memcmp(table(), stored.data(), 65536));
    EXPECT_EQ(ga_screen().translucency_table, table());
    // Reading leaves the file as it was.
    EXPECT_EQ(read("qdata/ghost1.dat"), stored);
}

// A packed table is unpacked and used as it stands, whatever room its
// unpacking in place needs beyond the table; the file is left packed.
TEST_F(GhostTest, PackedFileIsUnpackedNotRebuilt)
{
    // Runs that pack well, then bytes that do not: the packed stream ends
    // behind the unpacked data, so unpacking in place needs room beyond it.
    std::vector<uint8_t> stored(65536);
    uint32_t seed = 12345;
    for (size_t i = 0; i < stored.size(); ++i) {
        // A fixed-seed linear congruential step, so the incompressible tail is the same on every
        // run.
        seed = seed * 1103515245 + 12345;
        // The first 60000 bytes are runs of 500 equal values; the last 5536 take high bits of the
        // seed.
        stored[i] = i < 60000 ? static_cast<uint8_t>(i / 500) : static_cast<uint8_t>(seed >> 16);
    }
    const std::optional<std::vector<uint8_t>> packed = datakit::rnc_pack(stored);
    ASSERT_TRUE(packed.has_value());
    GaRncHeader h{};
    ASSERT_TRUE(GaRncReadHeader(packed->data(), static_cast<uint32_t>(packed->size()), &h));
    ASSERT_GT(h.leeway, 0) << "the case that needs room beyond the table";
    write("qdata/ghost66.dat", *packed);
    const std::vector<uint8_t> pal = grey_palette();
    EXPECT_EQ(GaGhostTableLoad(pal.data(), 66, "qdata/ghost66.dat"), 1);
    EXPECT_EQ(0, std::memcmp(table(), stored.data(), 65536));
    EXPECT_EQ(ga_screen().translucency_table, table());
    // The unpacked table is not written back over the packed file.
    EXPECT_EQ(read("qdata/ghost66.dat"), *packed);
}

TEST_F(GhostTest, TheNameIsTheOnlyKey)
{
    const std::vector<uint8_t> pal = mixed_palette();
    ASSERT_EQ(GaGhostTableLoad(pal.data(), 25, "qdata/ghost2.dat"), 1);
    const std::vector<uint8_t> first(table(), table() + 65536);
    GaGhostStateReset();
    // The file written with 25 % is reused though 30 % is asked for; the percent plays no part in
    // finding it.
    ASSERT_EQ(GaGhostTableLoad(pal.data(), 30, "qdata/ghost2.dat"), 1);
    EXPECT_EQ(0, std::memcmp(table(), first.data(), 65536));

    std::vector<uint8_t> built(65536);
    GaGhostTableBuild(built.data(), pal.data(), 30);
    EXPECT_NE(built, first) << "30 % would have given another table";
}

TEST_F(GhostTest, FileOfAnotherLengthIsRebuiltAndReplaced)
{
    // Empty, short and one byte either side of 65536: none is taken as a table.
    for (size_t length : {size_t{0}, size_t{100}, size_t{65535}, size_t{65537}}) {
        write("qdata/ghost66.dat", std::vector<uint8_t>(length, 7));
        const std::vector<uint8_t> pal = grey_palette();
        EXPECT_EQ(GaGhostTableLoad(pal.data(), 66, "qdata/ghost66.dat"), 1) << length;
        EXPECT_EQ(entry(252, 0), 88) << length;
        EXPECT_EQ(read("qdata/ghost66.dat").size(), 65536u) << length;
    }
}

TEST_F(GhostTest, TableThatCannotBeWrittenIsStillInstalled)
{
    const std::vector<uint8_t> pal = grey_palette();
    // The folder does not exist, so the write fails and the call gives -1, yet the table is still
    // built and installed.
    EXPECT_EQ(GaGhostTableLoad(pal.data(), 66, "nodir/ghost66.dat"), -1);
    EXPECT_EQ(ga_screen().translucency_table, table());
    EXPECT_EQ(entry(252, 0), 88);
    EXPECT_FALSE(fs::exists(root / "nodir"));
}

TEST(GhostTableBuild, PercentZeroGivesTheFirstColourAndHundredTheSecond)
{
    std::vector<uint8_t> pal = mixed_palette();
    // A duplicate: entry 200 equals entry 3, so it maps to 3.
    std::copy(pal.begin() + 9, pal.begin() + 12, pal.begin() + 600);
    std::vector<uint8_t> t(65536);
    GaGhostTableBuild(t.data(), pal.data(), 0);
    for (int a = 0; a < 256; ++a) {
        // At 0 % every cell of row a is the nearest match for colour a, whatever b is.
        const int nearest = GaPaletteFindColour(pal.data(), pal[a * 3], pal[a * 3 + 1], pal[a * 3 + 2]);
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(t[a * 256 + b], nearest) << a << "," << b;
    }
    // The search keeps the first of equal colours, so entry 200 becomes 3.
    EXPECT_EQ(t[200 * 256 + 17], 3);
    GaGhostTableBuild(t.data(), pal.data(), 100);
    for (int b = 0; b < 256; ++b) {
        // At 100 % every cell of column b is the nearest match for colour b.
        const int nearest = GaPaletteFindColour(pal.data(), pal[b * 3], pal[b * 3 + 1], pal[b * 3 + 2]);
        for (int a = 0; a < 256; ++a)
            ASSERT_EQ(t[a * 256 + b], nearest) << a << "," << b;
    }
}

} // namespace
