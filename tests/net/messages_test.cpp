// Library messages on the wire: encoders against bytes written by hand,
// decoders on every layout the format allows and on malformed messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net_fixture.h"
#include "net/service_provider.h"

namespace {

using SP = ServiceProvider;
using Bytes = std::vector<uint8_t>;

// Copies `n` raw bytes into a vector, so that gtest compares whole messages in one check and
// prints them when they differ.
Bytes bytes_of(const uint8_t* p, size_t n) { return Bytes(p, p + n); }

// Worked layout: the header word holds the type in its top byte and the length in its low 20 bits.
// Here the length is 4 (id) + 4 ("ANNA") + 1 (NUL) = 9, so the word is 0x01000009, written
// little-endian. The whole message is 4 + 9 = 13 bytes.
TEST(MessageWire, AddPlayerMessageForAnna)
{
    uint8_t m[32];
    // Pre-filling with 0xEE makes any write past byte 13 show up at m[13].
    std::memset(m, 0xEE, sizeof m);
    ASSERT_EQ(SP::AddPlayerMessageSize("ANNA"), 13u);
    ASSERT_EQ(SP::EncodeAddPlayerMessage(m, 0x01020304, "ANNA"), 0);
    // The header word 0x01000009 is followed by the id 0x01020304, both little-endian, then the
    // name and its terminating NUL.
    const Bytes expected = {0x09, 0x00, 0x00, 0x01, 0x04, 0x03, 0x02, 0x01, 'A', 'N', 'N', 'A', 0x00};
    EXPECT_EQ(bytes_of(m, 13), expected);
    EXPECT_EQ(m[13], 0xEE); // nothing past the message

    uint32_t id = 0;
    const char* name = nullptr;
    ASSERT_EQ(SP::DecodeAddPlayerMessage(m, 13, &id, &name), 0);
    EXPECT_EQ(id, 0x01020304u);
    EXPECT_STREQ(name, "ANNA");
}

TEST(MessageWire, DeleteAndRequestMessages)
{
    // Each case is a capture-free lambda, so it converts to the plain function pointer `encode`.
    // Every message is 8 bytes: the header, then one 32-bit word.
    struct Case {
        const char* what;
        int (*encode)(uint8_t* m);
        Bytes expected;
    };
    // Reading the headers: 0x02000004 is type 2 with length 4. 0x05E00004 is type 5, sequence 0xE
    // = 14, length 4. 0x06300004 is type 6, sequence 3, length 4.
    const Case cases[] = {
        {"delete player 7", [](uint8_t* m) { return SP::EncodeDeletePlayerMessage(m, 7); },
         {0x04, 0x00, 0x00, 0x02, 0x07, 0x00, 0x00, 0x00}},
        {"request exchange data, sequence 14",
         [](uint8_t* m) { return SP::EncodeRequestExchangeDataMessage(m, 0xAABBCCDD, 14); },
         {0x04, 0x00, 0xE0, 0x05, 0xDD, 0xCC, 0xBB, 0xAA}},
        {"request composite, sequence 3",
         [](uint8_t* m) { return SP::EncodeRequestCompositeExchangeDataMessage(m, 2, 3); },
         {0x04, 0x00, 0x30, 0x06, 0x02, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        uint8_t m[8] = {};
        ASSERT_EQ(c.encode(m), 0) << c.what;
        EXPECT_EQ(bytes_of(m, 8), c.expected) << c.what;
    }
    EXPECT_EQ(SP::DeletePlayerMessageSize(), 8u);

    uint32_t id = 0;
    uint8_t m[8];
    // An id with all high bits set checks that the decoder gives back the full 32 bits, unmasked.
    SP::EncodeDeletePlayerMessage(m, 0xFFFFFFF0);
    ASSERT_EQ(SP::DecodeDeletePlayerMessage(m, 8, &id), 0);
    EXPECT_EQ(id, 0xFFFFFFF0u);
    // The composite request (type 6) goes through the same request decoder. The refusal test below
    // shows that type 4 is not accepted.
    SP::EncodeRequestCompositeExchangeDataMessage(m, 9, 1);
    ASSERT_EQ(SP::DecodeRequestMessage(m, 8, &id), 0);
    EXPECT_EQ(id, 9u);
}

TEST(MessageWire, TheHeaderMasksLengthAndSequence)
{
    struct Case {
        uint32_t length, type, sequence;
        uint32_t word;
        uint32_t length_back, sequence_back;
    };
    // Each case gives what goes in and what comes back. The length keeps only its low 20 bits:
    // 0x123456 becomes 0x23456. The sequence keeps only its low 4 bits: 0x1E becomes 14, and
    // 0xFFFFFFFF becomes 15. The type keeps the top byte.
    const Case cases[] = {
        {0, 0, 0, 0x00000000, 0, 0},
        {0xFFFFF, 8, 15, 0x08FFFFFF, 0xFFFFF, 15},
        {0x123456, 1, 0, 0x01023456, 0x23456, 0},  // above 20 bits
        {4, 5, 0x1E, 0x05E00004, 4, 14},           // above 4 bits
        {1024, 0, 0xFFFFFFFF, 0x00F00400, 1024, 15},
    };
    for (const Case& c : cases) {
        uint8_t m[4];
        ASSERT_EQ(SP::EncodeMessageStub(m, c.length, c.type, c.sequence), 0);
        EXPECT_EQ(read_le32(m), c.word) << std::hex << c.word;
        // Presetting the outputs to 99 makes a decoder that never writes them fail the checks.
        uint32_t length = 99, type = 99, sequence = 99;
        ASSERT_EQ(SP::DecodeMessageStub(m, &length, &type, &sequence), 0);
        EXPECT_EQ(length, c.length_back);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(sequence, c.sequence_back);
        // Each out pointer may be left out.
        EXPECT_EQ(SP::DecodeMessageStub(m, nullptr, &type, nullptr), 0);
    }
}

// Uses the fixture because the warnings are captured debug texts. Each null message pointer
// returns -1. The test checks the warning text only for the two stub functions.
TEST_F(NetTest, NullMessagesAreRefusedWithTheirWarnings)
{
    EXPECT_EQ(SP::EncodeMessageStub(nullptr, 4, 1, 0), -1);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::EncodeMessageStub() NULL ptr\n"));
    EXPECT_EQ(SP::DecodeMessageStub(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: ServiceProvider::DecodeMessageStub() NULL ptr\n"));
    EXPECT_EQ(SP::EncodeDeletePlayerMessage(nullptr, 1), -1);
    uint32_t id = 0;
    EXPECT_EQ(SP::DecodeDeletePlayerMessage(nullptr, 8, &id), -1);
    EXPECT_EQ(SP::DecodeRequestMessage(nullptr, 8, &id), -1);
}

// Layouts that our encoder never writes but the format allows: bytes after
// the name's NUL, an empty name, a longer name, sequence bits on a message
// that does not use them.
TEST(MessageWire, AddPlayerDecoderTakesEveryLayoutTheFormatAllows)
{
    struct Case {
        const char* what;
        Bytes message;
        uint32_t id;
        std::string name;
    };
    // Each header length counts the 4-byte id plus every byte after it, NUL included. "BO\0xyz"
    // cut to 5 bytes gives 4 + 5 = 9. Forty letters plus their NUL give 45. The decoder reads the
    // name up to its first NUL.
    const Case cases[] = {
        {"empty name", wire({header(5, 1), 3}, std::string("\0", 1)), 3, ""},
        {"bytes after the NUL", wire({header(9, 1), 4}, std::string("BO\0xyz", 5)), 4, "BO"},
        {"sequence bits set", wire({header(7, 1, 9), 5}, std::string("ZE\0", 2) + '\0'), 5, "ZE"},
        {"a name of 40 letters", wire({header(45, 1), 6}, std::string(40, 'Q') + '\0'), 6, std::string(40, 'Q')},
    };
    for (const Case& c : cases) {
        uint32_t id = 0;
        const char* name = nullptr;
        ASSERT_EQ(SP::DecodeAddPlayerMessage(c.message.data(), static_cast<uint32_t>(c.message.size()), &id, &name),
                  0)
            << c.what;
        EXPECT_EQ(id, c.id) << c.what;
        EXPECT_EQ(std::string(name), c.name) << c.what;
        // The name is optional.
        EXPECT_EQ(SP::DecodeAddPlayerMessage(c.message.data(), static_cast<uint32_t>(c.message.size()), &id, nullptr),
                  0);
    }
}

TEST(MessageWire, DecodersRefuseMessagesShorterThanTheirTypeNeeds)
{
    struct Case {
        const char* what;
        Bytes message;
        int which; // 0 add, 1 delete, 2 request
    };
    // What each case lacks: the add cases have no name at all, a name with no NUL inside the
    // length, a length of 9 with only 7 bytes present, no body, or a header cut short. The delete
    // cases have a length of 3 instead of 4, or a length of 4 with only 2 id bytes present. The
    // remaining cases use a type that this decoder does not take.
    const Case cases[] = {
        {"add: id only", wire({header(4, 1), 3}), 0},
        {"add: name without its NUL", wire({header(7, 1), 3}, "ABC"), 0},
        {"add: header claims more than the bytes", wire({header(9, 1), 3}, std::string("AB\0", 3)), 0},
        {"add: the header alone", wire({header(0, 1)}), 0},
        {"add: not even a header", Bytes{0x05, 0x00}, 0},
        {"add: another type", wire({header(5, 2), 3}, std::string("\0", 1)), 0},
        {"delete: 3-byte id", Bytes{0x03, 0, 0, 0x02, 1, 2, 3}, 1},
        {"delete: length 4, 6 bytes there", Bytes{0x04, 0, 0, 0x02, 1, 2}, 1},
        {"delete: another type", wire({header(4, 1), 3}), 1},
        {"request: empty", wire({header(0, 5)}), 2},
        {"request: type 4", wire({header(4, 4), 1}), 2},
    };
    for (const Case& c : cases) {
        const auto size = static_cast<uint32_t>(c.message.size());
        // The id is preset to 77 so that every refused message is also shown to leave the caller's
        // id untouched.
        uint32_t id = 77;
        const char* name = nullptr;
        int result = 0;
        if (c.which == 0)
            result = SP::DecodeAddPlayerMessage(c.message.data(), size, &id, &name);
        else if (c.which == 1)
            result = SP::DecodeDeletePlayerMessage(c.message.data(), size, &id);
        else
            result = SP::DecodeRequestMessage(c.message.data(), size, &id);
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_EQ(id, 77u) << c.what;
    }
}

TEST(MessageWire, CopyNameCutsToTheFieldAndTerminates)
{
    struct Case {
        std::string source;
        uint32_t field;
        std::string expected;
    };
    // `field` is the size of the whole buffer, so at most field - 1 characters are kept before the
    // NUL. With 32, any longer source keeps 31 characters. "XYZ" keeps "X" with 2 and nothing with
    // 1.
    const Case cases[] = {
        {std::string(31, 'a'), 32, std::string(31, 'a')},
        {std::string(32, 'b'), 32, std::string(31, 'b')},
        {std::string(50, 'c'), 32, std::string(31, 'c')},
        {"", 32, ""},
        {"XYZ", 2, "X"},
        {"XYZ", 1, ""},
    };
    for (const Case& c : cases) {
        char field[40];
        // The '#' fill means a copy that drops its NUL would show trailing '#' in the resulting
        // string.
        std::memset(field, '#', sizeof field);
        SP::CopyName(field, c.source.c_str(), c.field);
        EXPECT_EQ(std::string(field), c.expected);
    }
    // A null source or a null destination copies nothing, and neither call crashes: the buffer
    // keeps "abc".
    char untouched[4] = "abc";
    SP::CopyName(untouched, nullptr, 4);
    SP::CopyName(nullptr, "x", 4);
    EXPECT_STREQ(untouched, "abc");
}

} // namespace
