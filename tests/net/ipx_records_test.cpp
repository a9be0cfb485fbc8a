// The IPX provider's records: the packet check, the advertised name and the
// key's hexadecimal groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/net/ipx_peer.h"

namespace {

const std::vector<uint8_t> KEY = key_bytes(IPX_TEST_APP);

// A packet of `size` bytes with the tag and, unless told otherwise, the key.
std::vector<uint8_t> packet(const char* tag, uint32_t size, bool with_key = true)
{
    std::vector<uint8_t> p(size, 0);
    std::memcpy(p.data(), tag, std::min<size_t>(4, size));
    if (with_key && size >= 28)
        std::memcpy(p.data() + 12, KEY.data(), 16);
    return p;
}

TEST(IpxPacketCheck, TheFourteenTagsPassWithTheKeyAndTheSizeTheyNeed)
{
    const struct {
        const char* tag;
        uint32_t size;
    } tags[] = {{"GNCJ", 140}, {"GNDN", 542}, {"GNNP", 136}, {"GNQP", 84}, {"GNHP", 416}, {"GNCL", 28}, {"GNHL", 28},
                {"GNSK", 84},  {"GNDG", 542}, {"GNCI", 28},  {"GNHI", 80}, {"GNQH", 84},  {"GNSA", 84}, {"GNSD", 84}};
    for (const auto& t : tags) {
        std::vector<uint8_t> p = packet(t.tag, t.size);
        const bool data = std::string(t.tag) == "GNDG" || std::string(t.tag) == "GNDN";
        EXPECT_TRUE(IPXServiceProvider::ValidatePacket(p.data(), t.size, KEY.data())) << t.tag;
        // One byte short is not read; a data packet's length is its message's.
        EXPECT_EQ(IPXServiceProvider::ValidatePacket(p.data(), t.size - 1, KEY.data()), data) << t.tag;
        // Another key: only the data packets carry none.
        p[20] ^= 1;
        EXPECT_EQ(IPXServiceProvider::ValidatePacket(p.data(), t.size, KEY.data()), data) << t.tag;
    }
}

TEST(IpxPacketCheck, OtherTagsAndShortPacketsFail)
{
    const struct {
        const char* tag;
        uint32_t size;
    } cases[] = {
        {"GNDA", 84},  // an acknowledgement is looked for only while a send waits
        {"GNXX", 84},  // no such tag
        {"gnqh", 84},  // case counts
        {"GNQH", 83},  // shorter than a query
        {"GNHP", 415}, // a page cut short
        {"GNDG", 15},  // no room for the message header
        {"GN", 2},     // shorter than a tag
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> p = packet(c.tag, c.size);
        EXPECT_FALSE(IPXServiceProvider::ValidatePacket(p.data(), c.size, KEY.data())) << c.tag << " " << c.size;
    }
    EXPECT_FALSE(IPXServiceProvider::ValidatePacket(nullptr, 84, KEY.data()));
}

TEST(IpxAddressText, FourLowerCaseGroupsWithoutLeadingZeros)
{
    uint8_t key[16];
    for (int i = 0; i < 4; ++i)
        write_le32(key + 4 * i, IPX_TEST_APP.words[i]);
    char text[40];
    IPXServiceProvider::FormatAddress(key, text);
    EXPECT_STREQ(text, "1234.beef.0.ffffffff.");
    uint8_t back[16];
    ASSERT_EQ(IPXServiceProvider::ParseAddress(text, back), 0);
    EXPECT_EQ(std::memcmp(back, key, 16), 0);
}

TEST(IpxAddressText, ParsingTakesOtherSpellingsOfTheSameGroupsOnly)
{
    const struct {
        const char* text;
        int result;
        uint32_t first;
    } cases[] = {
        {"1234.beef.0.ffffffff.", 0, 0x1234},
        {"1234.beef.0.ffffffff", 0, 0x1234},        // the last "." may be left out
        {"00001234.BEEF.000.FFFFFFFF.", 0, 0x1234}, // leading zeros and capitals are the same numbers
        {"1234.beef.0.", -1, 0},                    // three groups
        {"1234.beef.0.ffffffff.1.", -1, 0},         // five
        {"1234..0.ffffffff.", -1, 0},               // an empty group
        {"123456789.beef.0.1.", -1, 0},             // nine digits
        {"12g4.beef.0.1.", -1, 0},                  // not hexadecimal
        {"1234.beef.0.ffffffff.x", -1, 0},          // something after
        {"", -1, 0},
    };
    for (const auto& c : cases) {
        uint8_t out[16] = {};
        EXPECT_EQ(IPXServiceProvider::ParseAddress(c.text, out), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(read_le32(out), c.first) << c.text;
        }
    }
    uint8_t out[16];
    EXPECT_EQ(IPXServiceProvider::ParseAddress(nullptr, out), -1);
}

struct IpxNameTest : IpxProviderTest {};

TEST_F(IpxNameTest, TheAdvertisedNameIsTheKeysGroupsAfterThePrefix)
{
    IPXServiceProvider& p = host();
    EXPECT_STREQ(p.advertised_name, "GN.GI.1234.beef.0.ffffffff.");
    const struct {
        const char* name;
        int result;
    } cases[] = {
        {"GN.GI.1234.beef.0.ffffffff.", 0},
        {"GN.GI.1234.BEEF.0.ffffffff", 0},
        {"GN.GI.1234.beef.0.fffffffe.", -1}, // another program's key
        {"GN.GJ.1234.beef.0.ffffffff.", -1},
        {"1234.beef.0.ffffffff.", -1},
        {"GN.GI.", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.ParseSessionName(c.name), c.result) << c.name;
    EXPECT_EQ(p.ParseSessionName(nullptr), -1);
}

} // namespace
