// Patch blocks: the decoder on code streams written here by hand to the
// format (widths, the code that names the entry being defined, the growth
// of the width and the reset with its plain byte), on corrupt blocks, and
// on the data kit's encoder, which must write the same streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/upgrader/releases.h"
#include "tools/datakit/lzw_pack.h"
#include "upgrader/patch_block.h"
#include "upgrader/smemory.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A block written code by code: each code's bits from the top down, the
// last byte padded with zeros.
class HandBlock {
public:
    HandBlock& code(uint32_t c, int width)
    {
        for (int bit = width - 1; bit >= 0; --bit) {
            if (count_ % 8 == 0)
                stream_.push_back(0);
            if ((c >> bit) & 1)
                stream_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
            ++count_;
        }
        return *this;
    }

    Bytes block(uint32_t size, uint32_t magic = PATCH_BLOCK_MAGIC) const
    {
        Bytes b(8 + stream_.size());
        std::memcpy(b.data(), &magic, 4);
        std::memcpy(b.data() + 4, &size, 4);
        std::copy(stream_.begin(), stream_.end(), b.begin() + 8);
        return b;
    }

private:
    Bytes stream_;
    size_t count_ = 0;
};

constexpr uint8_t GUARD = 0xEE;

struct Decoded {
    uint32_t result;
    Bytes out;      // the bytes up to `out_size`
    bool guard_kept; // nothing written past `out_size`
};

Decoded decode(const Bytes& block, uint32_t out_size, void* workspace = nullptr)
{
    Bytes buffer(out_size + 64, GUARD);
    Bytes own(workspace ? 0 : lzw_decode_workspace_size());
    const uint32_t result = lzw_decode({block.data(), static_cast<uint32_t>(block.size())}, buffer.data(), out_size,
                                       workspace ? workspace : own.data());
    bool kept = true;
    for (size_t i = out_size; i < buffer.size(); ++i)
        kept = kept && buffer[i] == GUARD;
    buffer.resize(out_size);
    return {result, buffer, kept};
}

// Bytes in which no two neighbours come twice (the start of a de Bruijn
// sequence of pairs): the longest string in the dictionary is always a
// single byte, so every code is a plain byte.
Bytes distinct_pairs(size_t n)
{
    Bytes out;
    for (int a = 0; a < 256 && out.size() < n; ++a) {
        out.push_back(static_cast<uint8_t>(a));
        for (int b = a + 1; b < 256 && out.size() < n; ++b) {
            out.push_back(static_cast<uint8_t>(a));
            out.push_back(static_cast<uint8_t>(b));
        }
    }
    out.resize(n);
    return out;
}

// How many codes each width takes from the start of a dictionary: the
// first code and 256 more at 9 bits, then 512 at 10, 1024 at 11, and 2047
// at 12, the last of which fills code 4094 and resets the dictionary.
const std::pair<int, int> WIDTH_RUNS[] = {{9, 257}, {10, 512}, {11, 1024}, {12, 2047}};

// `data` as plain byte codes, widths by the runs above, up to the end of
// the data or, with `one_round`, up to the first reset.
HandBlock plain_byte_codes(const Bytes& data, bool one_round = false)
{
    HandBlock h;
    size_t at = 0;
    do {
        for (const auto& [width, codes] : WIDTH_RUNS)
            for (int i = 0; i < codes && at < data.size(); ++i)
                h.code(data[at++], width);
    } while (at < data.size() && !one_round);
    return h;
}

// The block of `data` as plain bytes only.
Bytes plain_byte_block(const Bytes& data) { return plain_byte_codes(data).block(static_cast<uint32_t>(data.size())); }

struct PatchBlockTest : ::testing::Test {
    void SetUp() override { smemory::GaMemoryInit(); }
    void TearDown() override
    {
        while (smemory::smemory_state().used_head)
            smemory::GaMemoryFree(smemory::smemory_state().used_head->address);
        platform::set_console(nullptr);
    }
};

TEST_F(PatchBlockTest, TheTwelveByteVersionFileDecodesAtWidth9Throughout)
{
    const Bytes file = {'V', 'E', 'R', '0', '0', 'V', 5, 0, 'K', 0, 0, 0};
    // Code 265 is the pair 00 00, defined by the plain 00 before it.
    HandBlock h;
    for (uint32_t c : std::initializer_list<uint32_t>{'V', 'E', 'R', '0', '0', 'V', 5, 0, 'K', 0})
        h.code(c, 9);
    h.code(265, 9);
    const Bytes block = h.block(12);
    EXPECT_EQ(block.size(), 8u + (11 * 9 + 7) / 8);
    const Decoded d = decode(block, 12);
    EXPECT_EQ(d.result, 12u);
    EXPECT_EQ(d.out, file);
    EXPECT_EQ(datakit::lzw_pack(file), block);
}

TEST_F(PatchBlockTest, ACodeNamingTheEntryBeingDefinedRepeatsTheFirstByte)
{
    // a, 256 = "a"+"a"; b, 258 = "b"+"b"; 256; 260 = "aa"+"a".
    HandBlock h;
    for (uint32_t c : std::initializer_list<uint32_t>{'a', 256, 'b', 258, 256, 260})
        h.code(c, 9);
    const Decoded d = decode(h.block(11), 11);
    EXPECT_EQ(d.result, 11u);
    EXPECT_EQ(d.out, bytes_of("aaabbbaaaaa"));
    EXPECT_EQ(datakit::lzw_pack(bytes_of("aaabbbaaaaa")), h.block(11));
}

TEST_F(PatchBlockTest, TheWidthGrowsAfterTheCodeThatFillsItAndTheDictionaryResets)
{
    // 3840 plain bytes fill codes 256 to 4094; after the reset a plain
    // byte defines nothing, so the next code 256 is that byte twice.
    const Bytes data = distinct_pairs(3840);
    HandBlock h = plain_byte_codes(data, true);
    h.code('A', 9).code(256, 9);
    Bytes expected = data;
    expected.insert(expected.end(), {'A', 'A', 'A'});
    const Decoded d = decode(h.block(3843), 3843);
    EXPECT_EQ(d.result, 3843u);
    EXPECT_EQ(d.out, expected);
}

TEST_F(PatchBlockTest, TheEncoderChangesWidthAndResetsAtTheSameCodes)
{
    for (size_t n : {256u, 257u, 258u, 769u, 1793u, 3839u, 3840u, 3841u, 4097u, 8000u}) {
        const Bytes data = distinct_pairs(n);
        const Bytes block = plain_byte_block(data);
        EXPECT_EQ(datakit::lzw_pack(data), block) << n;
        const Decoded d = decode(block, static_cast<uint32_t>(n));
        EXPECT_EQ(d.result, n);
        EXPECT_EQ(d.out, data) << n;
    }
}

TEST_F(PatchBlockTest, CorruptBlocksGiveZeroAndWriteNothingPastTheOutput)
{
    const auto stream = [](std::initializer_list<uint32_t> codes) {
        HandBlock h;
        for (uint32_t c : codes)
            h.code(c, 9);
        return h;
    };
    const struct {
        const char* what;
        Bytes block;
        uint32_t out_size;
        bool writes_nothing;
    } cases[] = {
        {"another first word", stream({'a', 'b'}).block(2, 0x019EC6E3), 16, true},
        {"a block shorter than its header", Bytes{0xE2, 0xC6, 0x9E, 0x01, 2, 0}, 16, true},
        {"a decoded size of 0", stream({'a'}).block(0), 16, true},
        {"a decoded size above the output", stream({'a', 'b'}).block(17), 16, true},
        {"a first code that is not a byte", stream({300, 'a'}).block(2), 16, true},
        {"a code above the next free one", stream({'a', 'b', 259}).block(5), 16, false},
        {"a string passing the decoded size", stream({'a', 256}).block(2), 2, false},
        {"a stream ending before the size", stream({'a', 'b', 'c'}).block(5), 16, false},
        {"no code at all", stream({}).block(1), 16, true},
    };
    for (const auto& c : cases) {
        const Decoded d = decode(c.block, c.out_size);
        EXPECT_EQ(d.result, 0u) << c.what;
        EXPECT_TRUE(d.guard_kept) << c.what;
        if (c.writes_nothing) {
            EXPECT_EQ(d.out, Bytes(c.out_size, GUARD)) << c.what;
        }
    }
}

TEST_F(PatchBlockTest, AByteAfterTheResetMustBeAByte)
{
    HandBlock h = plain_byte_codes(distinct_pairs(3840), true);
    h.code(256, 9);
    const Decoded d = decode(h.block(3841), 3841);
    EXPECT_EQ(d.result, 0u);
    EXPECT_TRUE(d.guard_kept);
}

TEST_F(PatchBlockTest, WithoutAWorkspaceTheDecoderBorrowsOneAndGivesItBack)
{
    const Bytes data = bytes_of("a workspace of its own");
    const Bytes block = datakit::lzw_pack(data);
    Bytes out(data.size());
    EXPECT_EQ(lzw_decode({block.data(), static_cast<uint32_t>(block.size())}, out.data(), 64, nullptr), data.size());
    EXPECT_EQ(out, data);
    EXPECT_EQ(smemory::smemory_state().used_head, nullptr);

    Bytes wrong = block;
    wrong[0] ^= 1;
    EXPECT_EQ(lzw_decode({wrong.data(), static_cast<uint32_t>(wrong.size())}, out.data(), 64, nullptr), 0u);
    EXPECT_EQ(smemory::smemory_state().used_head, nullptr) << "given back after a wrong magic too";

    // With the allocator's table full there is none to borrow.
    std::vector<void*> all;
    for (int i = 0; i < smemory::RECORDS; ++i)
        all.push_back(smemory::GaMemoryAlloc(8));
    platform::set_console(platform::make_scripted_console("C"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(lzw_decode({block.data(), static_cast<uint32_t>(block.size())}, out.data(), 64, nullptr), 0u);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Too many allocations."), std::string::npos);
    for (void* b : all)
        smemory::GaMemoryFree(b);
}

TEST_F(PatchBlockTest, EncodingAndDecodingGiveTheBytesBack)
{
    std::mt19937 gen(7);
    const auto random_bytes = [&gen](size_t n) {
        Bytes b(n);
        for (uint8_t& x : b)
            x = static_cast<uint8_t>(gen());
        return b;
    };
    Bytes text;
    while (text.size() < 300000) {
        const std::string line = "ward " + std::to_string(gen() % 40) + " bed " + std::to_string(gen() % 9) + "\r\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    Bytes every_byte;
    for (int i = 0; i < 4096; ++i)
        every_byte.push_back(static_cast<uint8_t>(i * 7));
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"one byte", {0x42}},
        {"two equal bytes", {9, 9}},
        {"a long run", Bytes(200000, 'x')},
        {"random bytes, many resets", random_bytes(100000)},
        {"text, many resets", text},
        {"every byte value", every_byte},
    };
    for (const auto& c : cases) {
        const Bytes block = datakit::lzw_pack(c.data);
        const Decoded d = decode(block, static_cast<uint32_t>(c.data.size()));
        EXPECT_EQ(d.result, c.data.size()) << c.what;
        EXPECT_TRUE(d.out == c.data) << c.what;
        EXPECT_TRUE(d.guard_kept) << c.what;
    }
}

} // namespace
