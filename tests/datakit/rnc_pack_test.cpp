// The data kit's RNC packer: what it writes unpacks to the same bytes, in
// place and out of place, with a header a loader can trust.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "library/rnc.h"
#include "tools/datakit/rnc_pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes random_bytes(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(gen());
    return b;
}

Bytes text_bytes(size_t n)
{
    const std::string words[] = {"the ", "ward ", "nurse ", "doctor ", "patient ", "queue ", "\r\n", "room ", "cure "};
    std::mt19937 gen(7);
    Bytes b;
    while (b.size() < n) {
        const std::string& w = words[gen() % std::size(words)];
        b.insert(b.end(), w.begin(), w.end());
    }
    b.resize(n);
    return b;
}

Bytes repeated(const Bytes& block, size_t times)
{
    Bytes b;
    for (size_t i = 0; i < times; ++i)
        b.insert(b.end(), block.begin(), block.end());
    return b;
}

struct Sample {
    const char* name;
    Bytes data;
};

std::vector<Sample> samples()
{
    Bytes mixed = text_bytes(20000);
    const Bytes noise = random_bytes(5000, 3);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), 70000, 0);
    const Bytes tail = text_bytes(3000);
    mixed.insert(mixed.end(), tail.begin(), tail.end());
    // In place, the incompressible tail is what the leeway is for.
    Bytes noisy_tail(50000, 0);
    const Bytes tail_noise = random_bytes(3000, 6);
    noisy_tail.insert(noisy_tail.end(), tail_noise.begin(), tail_noise.end());
    return {
        {"noisy tail", noisy_tail},
        {"empty", {}},
        {"one byte", {42}},
        {"two bytes", {1, 1}},
        {"short text", Bytes{'a', 'b', 'r', 'a', 'c', 'a', 'd', 'a', 'b', 'r', 'a'}},
        {"zeros beyond the longest reference", Bytes(200000, 0)},
        {"noise beyond the longest literal run", random_bytes(100000, 1)},
        {"text", text_bytes(150000)},
        {"block repeated inside the window", repeated(random_bytes(20000, 2), 3)},
        {"mixed", mixed},
    };
}

GaRncHeader header_of(const Bytes& packed)
{
    GaRncHeader h{};
    EXPECT_TRUE(GaRncReadHeader(packed.data(), static_cast<uint32_t>(packed.size()), &h));
    return h;
}

TEST(RncPack, UnpacksToTheSameBytesInAndOutOfPlace)
{
    for (const Sample& s : samples()) {
        std::string why;
        const auto packed = datakit::rnc_pack(s.data, &why);
        ASSERT_TRUE(packed) << s.name << ": " << why;
        const GaRncHeader h = header_of(*packed);

        Bytes out(s.data.size());
        const int32_t expected = static_cast<int32_t>(s.data.size());
        EXPECT_EQ(GaRncUnpackChecked(packed->data(), static_cast<uint32_t>(packed->size()), out.data(),
                                     static_cast<uint32_t>(out.size())),
                  expected)
            << s.name;
        EXPECT_EQ(out, s.data) << s.name;

        // In place in exactly the unpacked size + leeway, which the whole
        // file must fit as well.
        const size_t room = s.data.size() + h.leeway;
        ASSERT_LE(packed->size(), room) << s.name;
        Bytes buffer(room);
        std::memcpy(buffer.data(), packed->data(), packed->size());
        EXPECT_EQ(GaRncUnpackChecked(buffer.data(), static_cast<uint32_t>(packed->size()), buffer.data(),
                                     static_cast<uint32_t>(room)),
                  expected)
            << s.name;
        buffer.resize(s.data.size());
        EXPECT_EQ(buffer, s.data) << s.name;
    }
}

TEST(RncPack, HeaderHoldsSizesAndCheckValues)
{
    for (const Sample& s : samples()) {
        const auto packed = datakit::rnc_pack(s.data);
        ASSERT_TRUE(packed) << s.name;
        const GaRncHeader h = header_of(*packed);
        EXPECT_EQ(h.method, 1);
        EXPECT_EQ(h.unpacked_size, s.data.size()) << s.name;
        EXPECT_EQ(h.packed_size + RNC_HEADER_SIZE, packed->size()) << s.name;
        EXPECT_EQ(h.unpacked_check, GaRncCheckValue(s.data.data(), static_cast<uint32_t>(s.data.size()))) << s.name;
        EXPECT_EQ(h.packed_check, GaRncCheckValue(packed->data() + RNC_HEADER_SIZE, h.packed_size)) << s.name;
        EXPECT_GE(h.chunks, 1) << s.name;
    }
}

TEST(RncPack, LargeDataIsSplitIntoChunks)
{
    const Bytes data = text_bytes(300000);
    const auto packed = datakit::rnc_pack(data);
    ASSERT_TRUE(packed);
    EXPECT_GT(header_of(*packed).chunks, 1);
    Bytes out(data.size());
    ASSERT_EQ(GaRncUnpackChecked(packed->data(), static_cast<uint32_t>(packed->size()), out.data(),
                                 static_cast<uint32_t>(out.size())),
              static_cast<int32_t>(data.size()));
    EXPECT_EQ(out, data);
}

TEST(RncPack, BackReferencesReachAcrossTheWindow)
{
    // Noise cannot shrink by itself: only references 20,000 bytes back can
    // pack the second and third copies.
    const Bytes data = repeated(random_bytes(20000, 4), 3);
    const auto packed = datakit::rnc_pack(data);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), 20000u + 1000u);
    // Text packs well below half.
    const auto text = datakit::rnc_pack(text_bytes(100000));
    ASSERT_TRUE(text);
    EXPECT_LT(text->size(), 100000u / 2);
}

TEST(RncPack, RefusesDataThatNeedsTooMuchLeeway)
{
    std::string why;
    EXPECT_FALSE(datakit::rnc_pack(random_bytes(2000000, 5), &why));
    EXPECT_FALSE(why.empty());
}

// A loader that reads a file into a buffer of exactly its unpacked size
// gets a packing that needs no leeway, where one exists, and the packed
// bytes then unpack within that buffer; where none does, nothing.
TEST(RncPack, KeepsTheLeewayWithinWhatTheBufferAllows)
{
    const Bytes inputs[] = {text_bytes(65536), repeated(random_bytes(300, 3), 200), text_bytes(5000)};
    for (const Bytes& data : inputs) {
        const auto packed = datakit::rnc_pack(data, nullptr, 0);
        ASSERT_TRUE(packed) << data.size();
        EXPECT_EQ((*packed)[16], 0) << "leeway";
        Bytes buffer(data.size());
        ASSERT_LE(packed->size(), buffer.size());
        std::copy(packed->begin(), packed->end(), buffer.begin());
        ASSERT_EQ(GaRncUnpackChecked(buffer.data(), static_cast<uint32_t>(packed->size()), buffer.data(),
                                     static_cast<uint32_t>(buffer.size())),
                  static_cast<int32_t>(data.size()));
        EXPECT_EQ(buffer, data);
    }
    std::string why;
    EXPECT_FALSE(datakit::rnc_pack(random_bytes(3000, 9), &why, 0)) << "random bytes need room to unpack in place";
    EXPECT_FALSE(why.empty());
}

// Flipped bits in a packed file give the right size or an error, never a
// read or write outside the buffers.
TEST(RncPack, FlippedBitsNeverLeaveTheBuffers)
{
    const Bytes data = text_bytes(3000);
    const auto packed = datakit::rnc_pack(data);
    ASSERT_TRUE(packed);
    std::mt19937 gen(11);
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes corrupt = *packed;
        const int flips = 1 + static_cast<int>(gen() % 4);
        for (int i = 0; i < flips; ++i) {
            // Keep the signature, so the stream itself is read.
            const size_t at = 4 + gen() % (corrupt.size() - 4);
            corrupt[at] ^= static_cast<uint8_t>(1u << (gen() % 8));
        }
        GaRncHeader h{};
        GaRncReadHeader(corrupt.data(), static_cast<uint32_t>(corrupt.size()), &h);
        Bytes out(std::min<uint32_t>(h.unpacked_size, 10000));
        if (out.empty())
            out.resize(1);
        const int32_t r = GaRncUnpackChecked(corrupt.data(), static_cast<uint32_t>(corrupt.size()), out.data(),
                                             static_cast<uint32_t>(out.size()));
        EXPECT_TRUE(r < 0 || static_cast<uint32_t>(r) == h.unpacked_size);
        failures += r < 0;
    }
    EXPECT_GT(failures, 0);
}

} // namespace
