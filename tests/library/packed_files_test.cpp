// Packed-aware loading: a packed file loads as its unpacked bytes, and only
// into a buffer its header's sizes fit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "library/files.h"
#include "library/rnc.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture: 32000 bytes of data, their packed form and its parsed header. The packed form is saved
// as PACKED.DAT in a temporary file tree for each test.
struct PackedFilesTest : ::testing::Test {
    Bytes data;
    Bytes packed;
    GaRncHeader header{};

    void SetUp() override
    {
        platform::set_files(platform::make_temp_files());
        // Runs of 7 equal values cycle through 13 steps, and every fifth byte is raised by i, all
        // cut to 8 bits. The pattern repeats, so it packs well.
        for (int i = 0; i < 30000; ++i)
            data.push_back(static_cast<uint8_t>((i / 7) % 13 + (i % 5 == 0 ? i : 0)));
        // A noisy tail gives the file a leeway.
        std::mt19937 noise(5);
        // Seed 5 makes the noise, and so the packed bytes and leeway, the same on every run.
        for (int i = 0; i < 2000; ++i)
            data.push_back(static_cast<uint8_t>(noise()));
        packed = *datakit::rnc_pack(data);
        ASSERT_TRUE(GaRncReadHeader(packed.data(), static_cast<uint32_t>(packed.size()), &header));
        ASSERT_GT(header.leeway, 0);
        put("PACKED.DAT", packed);
    }
    void TearDown() override { platform::set_files(nullptr); }

    void put(const char* name, const Bytes& bytes)
    {
        ASSERT_TRUE(datakit::write_binary_file(platform::files().root() + "/" + name, bytes));
    }
};

TEST_F(PackedFilesTest, LoadsUnpackedIntoUnpackedSizePlusLeeway)
{
    EXPECT_EQ(GaFileLengthRnc("PACKED.DAT"), static_cast<int>(data.size()));
    // The buffer gets exactly the unpacked size plus the leeway, 32000 + leeway bytes. The load
    // returns the unpacked length, 32000, not the room.
    const size_t room = data.size() + header.leeway;
    Bytes buffer(room);
    EXPECT_EQ(GaFileLoadAt("PACKED.DAT", buffer.data(), static_cast<uint32_t>(room)),
              static_cast<int>(data.size()));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));

    Bytes again(room);
    // The form without a size loads the same bytes as the form with one.
    EXPECT_EQ(GaFileLoadAt("PACKED.DAT", again.data()), static_cast<int>(data.size()));
    EXPECT_EQ(again, buffer);
}

TEST_F(PackedFilesTest, RefusesABufferWithoutTheLeeway)
{
    // One byte short of the unpacked size plus the leeway.
    const size_t room = data.size() + header.leeway - 1;
    Bytes buffer(room, 0x5A);
    EXPECT_EQ(GaFileLoadAt("PACKED.DAT", buffer.data(), static_cast<uint32_t>(room)), -1);
    EXPECT_EQ(buffer, Bytes(room, 0x5A)) << "nothing is read into a buffer the file does not fit";
}

TEST_F(PackedFilesTest, HeaderSizesThatDoNotFitAreRefused)
{
    // A header claiming 1 GB unpacked, a small buffer.
    Bytes lying = packed;
    // Byte 4 is the top byte of the header's unpacked size, which for 32000 bytes is 0. Setting it
    // to 0x40 makes the length 0x40000000 | 32000, as the next check expects.
    lying[4] = 0x40;
    put("LYING.DAT", lying);
    EXPECT_EQ(GaFileLengthRnc("LYING.DAT"), 0x40000000 | static_cast<int>(data.size()));
    Bytes buffer(data.size() + 512);
    EXPECT_EQ(GaFileLoadAt("LYING.DAT", buffer.data(), static_cast<uint32_t>(buffer.size())), -1);

    // A packed size beyond the file's end: truncated.
    Bytes truncated(packed.begin(), packed.end() - 10);
    // Dropping the last 10 bytes leaves the header's packed size past the file's end. Both the
    // sized and the unsized load fail.
    put("CUT.DAT", truncated);
    EXPECT_EQ(GaFileLoadAt("CUT.DAT", buffer.data(), static_cast<uint32_t>(buffer.size())), -1);
    EXPECT_EQ(GaFileLoadAt("CUT.DAT", buffer.data()), -1);

    // Cut inside the header.
    put("HEAD.DAT", Bytes(packed.begin(), packed.begin() + 10));
    EXPECT_EQ(GaFileLoadAt("HEAD.DAT", buffer.data(), static_cast<uint32_t>(buffer.size())), -1);
}

TEST_F(PackedFilesTest, CorruptStreamsFailToLoad)
{
    Bytes corrupt = packed;
    corrupt[RNC_HEADER_SIZE] = 0xFF; // 31 symbols in the first table
    // The header itself is left intact; only the first byte after it changes.
    put("BAD.DAT", corrupt);
    Bytes buffer(data.size() + 512);
    EXPECT_EQ(GaFileLoadAt("BAD.DAT", buffer.data(), static_cast<uint32_t>(buffer.size())), -1);
}

TEST_F(PackedFilesTest, OtherMethodsAndPlainFilesLoadAsTheyAre)
{
    // Method byte 2 instead of 1: the file's length is its raw 11 bytes, and loading copies them
    // unchanged.
    const Bytes method2 = {'R', 'N', 'C', 2, 0, 0, 0, 99, 1, 2, 3};
    put("M2.DAT", method2);
    EXPECT_EQ(GaFileLengthRnc("M2.DAT"), static_cast<int>(method2.size()));
    Bytes buffer(method2.size());
    EXPECT_EQ(GaFileLoadAt("M2.DAT", buffer.data(), static_cast<uint32_t>(buffer.size())), 11);
    EXPECT_EQ(buffer, method2);
    // Loaded as a plain file, 11 bytes do not fit in 10, so the load is refused.
    EXPECT_EQ(GaFileLoadAt("M2.DAT", buffer.data(), 10), -1) << "a plain file larger than the buffer";

    // An empty file loads 0 bytes, both without a size and with a size of 0.
    put("EMPTY.DAT", {});
    EXPECT_EQ(GaFileLoadAt("EMPTY.DAT", buffer.data()), 0);
    EXPECT_EQ(GaFileLoadAt("EMPTY.DAT", buffer.data(), 0), 0);
}

} // namespace
