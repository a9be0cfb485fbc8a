/*
 * Checks the byte-order helpers against tables that pair each value with its little-endian and
 * big-endian bytes. Each read must rebuild the value from its bytes, and each write must produce
 * exactly those bytes, for both 32-bit and 16-bit widths. A last test checks that the append
 * helpers add bytes after whatever the vector already held.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/byte_order.h"

namespace {

// Each value with the bytes each order stores it as.
struct Word {
    // Wide enough for both tables; the 16-bit rows keep their values below 0x10000, so the casts
    // to uint16_t in the 16-bit test drop nothing.
    uint32_t value;
    std::vector<uint8_t> little;
    std::vector<uint8_t> big;
};

// Rows are zero, a value whose four distinct bytes show their order, and values with the top and
// lowest bits set.
const Word WORDS_32[] = {
    {0x00000000u, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
    {0x12345678u, {0x78, 0x56, 0x34, 0x12}, {0x12, 0x34, 0x56, 0x78}},
    {0x80000001u, {0x01, 0x00, 0x00, 0x80}, {0x80, 0x00, 0x00, 0x01}},
    {0xFFFFFFFEu, {0xFE, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFE}},
};

const Word WORDS_16[] = {
    {0x0000u, {0x00, 0x00}, {0x00, 0x00}},
    {0x1234u, {0x34, 0x12}, {0x12, 0x34}},
    {0x8001u, {0x01, 0x80}, {0x80, 0x01}},
    {0xFFFEu, {0xFE, 0xFF}, {0xFF, 0xFE}},
};

TEST(ByteOrder, ThirtyTwoBitValuesReadAndWriteInBothOrders)
{
    for (const Word& w : WORDS_32) {
        EXPECT_EQ(read_le32(w.little.data()), w.value);
        EXPECT_EQ(read_be32(w.big.data()), w.value);
        // Left uninitialised, so the comparisons pass only if each write fills every one of the
        // four bytes.
        uint8_t bytes[4];
        write_le32(bytes, w.value);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), w.little);
        write_be32(bytes, w.value);
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), w.big);
    }
}

TEST(ByteOrder, SixteenBitValuesReadAndWriteInBothOrders)
{
    for (const Word& w : WORDS_16) {
        EXPECT_EQ(read_le16(w.little.data()), w.value);
        EXPECT_EQ(read_be16(w.big.data()), w.value);
        uint8_t bytes[2];
        write_le16(bytes, static_cast<uint16_t>(w.value));
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 2), w.little);
        write_be16(bytes, static_cast<uint16_t>(w.value));
        EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 2), w.big);
    }
}

TEST(ByteOrder, AppendingKeepsWhatTheBufferHeld)
{
    std::vector<uint8_t> out = {0xAA};
    append_le16(out, 0x1234);
    append_be16(out, 0x1234);
    append_le32(out, 0x12345678u);
    append_be32(out, 0x12345678u);
    // 0xAA stays first, then each append in call order: 34 12 for little-endian 0x1234, 12 34 for
    // big, then 78 56 34 12 and 12 34 56 78.
    const std::vector<uint8_t> want = {0xAA, 0x34, 0x12, 0x12, 0x34, 0x78, 0x56, 0x34, 0x12, 0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(out, want);
}

} // namespace
