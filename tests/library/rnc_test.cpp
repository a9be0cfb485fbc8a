// The unpacker on streams built by hand, bit by bit, in the method-1 layout
// (so not only on what our own packer makes), and on corrupt streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "library/rnc.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a method-1 stream by the layout's rules: bits fill 16-bit
// little-endian words from the low bit; a word's place is taken when its
// first bit is written; literal bytes go at the end of what is written.
struct HandStream {
    Bytes out;
    size_t word = 0;
    int used = 16;
    size_t end = 0; // one past the last byte holding a written bit or literal

    void bit(int b)
    {
        if (used == 16) {
            word = out.size();
            out.push_back(0);
            out.push_back(0);
            used = 0;
        }
        if (b)
            out[word + used / 8] |= static_cast<uint8_t>(1 << (used % 8));
        end = std::max(end, word + used / 8 + 1);
        ++used;
    }
    void bits(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bit((v >> i) & 1);
    }
    // A code's first bit is its highest, as written in the tables below.
    void code(const char* binary)
    {
        for (const char* p = binary; *p; ++p)
            bit(*p == '1');
    }
    void literals(const std::string& s)
    {
        out.insert(out.end(), s.begin(), s.end());
        end = out.size();
    }
    // The stream cut after its last written bit or literal byte, as a packer
    // that writes only the bytes it filled leaves it: the last word may then
    // be a single byte.
    Bytes trimmed() const { return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(end)); }
    void table(std::vector<int> lengths)
    {
        bits(static_cast<uint32_t>(lengths.size()), 5);
        for (int l : lengths)
            bits(static_cast<uint32_t>(l), 4);
    }
};

Bytes header(uint32_t unpacked, uint32_t packed, uint8_t leeway, uint8_t chunks, uint16_t unpacked_check = 0,
             uint16_t packed_check = 0, uint8_t method = 1)
{
    Bytes h = {'R', 'N', 'C', method};
    for (uint32_t v : {unpacked, packed})
        for (int s = 24; s >= 0; s -= 8)
            h.push_back(static_cast<uint8_t>(v >> s));
    for (uint16_t v : {unpacked_check, packed_check}) {
        h.push_back(static_cast<uint8_t>(v >> 8));
        h.push_back(static_cast<uint8_t>(v));
    }
    h.push_back(leeway);
    h.push_back(chunks);
    return h;
}

Bytes file(const Bytes& stream, uint32_t unpacked, uint8_t chunks, uint8_t leeway = 0)
{
    Bytes f = header(unpacked, static_cast<uint32_t>(stream.size()), leeway, chunks);
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
}

// Unpacks into a buffer of exactly `room` bytes (the unpacked size when 0),
// so that any write past it is caught.
struct Unpacked {
    int32_t result;
    std::string bytes;
};
Unpacked unpack(const Bytes& packed, uint32_t room = 0)
{
    GaRncHeader h{};
    GaRncReadHeader(packed.data(), static_cast<uint32_t>(packed.size()), &h);
    Bytes out(room ? room : std::max<uint32_t>(h.unpacked_size, 1));
    const int32_t r = GaRncUnpackChecked(packed.data(), static_cast<uint32_t>(packed.size()), out.data(),
                                         static_cast<uint32_t>(out.size()));
    return {r, r > 0 ? std::string(out.begin(), out.begin() + r) : std::string()};
}

// In place: the packed file at the start of a buffer that also holds the
// unpacked size + leeway.
Unpacked unpack_in_place(const Bytes& packed)
{
    GaRncHeader h{};
    GaRncReadHeader(packed.data(), static_cast<uint32_t>(packed.size()), &h);
    Bytes buffer(std::max<size_t>(packed.size(), size_t(h.unpacked_size) + h.leeway));
    std::memcpy(buffer.data(), packed.data(), packed.size());
    const int32_t r = GaRncUnpackChecked(buffer.data(), static_cast<uint32_t>(packed.size()), buffer.data(),
                                         static_cast<uint32_t>(buffer.size()));
    return {r, r > 0 ? std::string(buffer.begin(), buffer.begin() + r) : std::string()};
}

// "x" then a reference of distance 1 and length 10, worked out bit by bit:
// flags 00; literal table n=2, lengths 1 1 (symbol 0 = "0", symbol 1 = "1");
// distance table n=1, length 1; length table n=5, lengths 0 0 0 0 1
// (symbol 4 = "0": 8 plus 3 further bits); 2 commands; "1" (one literal),
// which falls in the fifth word, so the literal byte follows that word;
// then in the same word: distance "0", length "0" + 000, and "0" (no
// literals in the last command).
const Bytes KNOWN_STREAM = {0x88, 0x88, 0x10, 0x05, 0x00, 0x20, 0x04, 0x00, 0x02, 0x00, 'x'};

TEST(RncUnpack, HandWorkedStreamRepeatsThePreviousByte)
{
    const Bytes packed = file(KNOWN_STREAM, 11, 1);
    EXPECT_EQ(unpack(packed).bytes, std::string(11, 'x'));
    EXPECT_EQ(GaRncUnpack(packed.data(), Bytes(11).data()), 11);

    // The same stream from the test writer: the writer follows the layout.
    HandStream s;
    s.bits(0, 2);
    s.table({1, 1});
    s.table({1});
    s.table({0, 0, 0, 0, 1});
    s.bits(2, 16);
    s.code("1");
    s.literals("x");
    s.code("0");
    s.code("0");
    s.bits(0, 3);
    s.code("0");
    EXPECT_EQ(s.out, KNOWN_STREAM);
}

TEST(RncUnpack, CheckValuesAreNotVerified)
{
    Bytes packed = header(11, static_cast<uint32_t>(KNOWN_STREAM.size()), 0, 1, 0xDEAD, 0xBEEF);
    packed.insert(packed.end(), KNOWN_STREAM.begin(), KNOWN_STREAM.end());
    EXPECT_EQ(unpack(packed).bytes, std::string(11, 'x'));
}

TEST(RncUnpack, CheckValueIsCrc16WithPolynomialA001)
{
    EXPECT_EQ(GaRncCheckValue("123456789", 9), 0xBB3D);
    EXPECT_EQ(GaRncCheckValue("", 0), 0);
}

TEST(RncUnpack, OtherMethodsAreNotPackedAndWriteNothing)
{
    Bytes packed = file(KNOWN_STREAM, 11, 1);
    packed[3] = 2;
    Bytes out(11, 0xAA);
    EXPECT_EQ(GaRncUnpack(packed.data(), out.data()), 0);
    EXPECT_EQ(GaRncUnpackChecked(packed.data(), static_cast<uint32_t>(packed.size()), out.data(), 11), 0);
    EXPECT_EQ(out, Bytes(11, 0xAA));
    EXPECT_EQ(GaRncUnpackChecked("RN", 2, out.data(), 11), 0);
}

// Literal table: symbol 2 (values 2-3) "0", symbol 0 "10", symbol 1 "11".
// Distances and lengths: symbol 0 "0", symbol 1 "1".
void abab_tables(HandStream& s)
{
    s.table({2, 2, 1});
    s.table({1, 1});
    s.table({1, 1});
}

TEST(RncUnpack, LiteralCountZeroLeavesTheBitsAlone)
{
    HandStream s;
    s.bits(0, 2);
    abab_tables(s);
    s.bits(3, 16);
    s.code("0"); // 2 literals (2 + further bit 0)
    s.bits(0, 1);
    s.literals("ab");
    s.code("1"); // distance 2
    s.code("0"); // length 2
    s.code("10"); // no literals: the word read ahead must stay in place
    s.code("0"); // distance 1
    s.code("1"); // length 3
    s.code("11"); // 1 literal
    s.literals("z");
    const Bytes packed = file(s.out, 8, 1);
    EXPECT_EQ(unpack(packed).bytes, "ababbbbz");
    EXPECT_EQ(unpack_in_place(packed).bytes, "ababbbbz");
}

TEST(RncUnpack, LaterChunksKeepTablesOfZeroSymbols)
{
    HandStream s;
    s.bits(0, 2);
    abab_tables(s);
    s.bits(2, 16);
    s.code("0");
    s.bits(1, 1); // 3 literals
    s.literals("abc");
    s.code("1"); // distance 2
    s.code("1"); // length 3
    s.code("10"); // last command, no literals
    // Second chunk: n = 0 for all three tables keeps the first chunk's codes.
    s.table({});
    s.table({});
    s.table({});
    s.bits(2, 16);
    s.code("11"); // 1 literal
    s.literals("d");
    s.code("0"); // distance 1
    s.code("0"); // length 2
    s.code("0");
    s.bits(0, 1); // 2 literals
    s.literals("ef");
    const Bytes packed = file(s.out, 12, 2);
    EXPECT_EQ(unpack(packed).result, GA_RNC_SHORT_OUTPUT) << "11 bytes come out, not 12";
    const Bytes exact = file(s.out, 11, 2);
    EXPECT_EQ(unpack(exact).bytes, "abcbcbdddef");
    EXPECT_EQ(unpack_in_place(exact).bytes, "abcbcbdddef");
}

// A stream of one chunk: the given tables, then `body` writes the commands.
template <class Body>
HandStream one_chunk_stream(std::vector<int> literal, std::vector<int> distance, std::vector<int> length,
                            uint32_t commands, Body body)
{
    HandStream s;
    s.bits(0, 2);
    s.table(literal);
    s.table(distance);
    s.table(length);
    s.bits(commands, 16);
    body(s);
    return s;
}

template <class Body>
Bytes one_chunk(std::vector<int> literal, std::vector<int> distance, std::vector<int> length, uint32_t commands,
                Body body)
{
    return one_chunk_stream(literal, distance, length, commands, body).out;
}

TEST(RncUnpack, CorruptStreamsFailWithoutLeavingTheirBuffers)
{
    const Bytes too_many_symbols = one_chunk(std::vector<int>(17, 4), {}, {}, 1, [](HandStream&) {});
    // Only symbol 1 has a code ("0"); the stream says "1".
    const Bytes no_matching_code = one_chunk({0, 1}, {}, {}, 1, [](HandStream& s) { s.code("1"); });
    // No output yet, then a reference of distance 3.
    const Bytes distance_before_start = one_chunk({1, 1}, {0, 0, 1}, {1}, 2, [](HandStream& s) {
        s.code("0");
        s.code("0");
        s.bits(0, 1); // distance value 2 + 0: distance 3
        s.code("0");
        s.code("0");
    });
    // 3 literals announced, 1 present.
    const Bytes literals_past_end = one_chunk({0, 0, 1}, {}, {}, 1, [](HandStream& s) {
        s.code("0");
        s.bits(1, 1);
        s.literals("a");
    });

    struct Case {
        const char* what;
        Bytes packed;
        int32_t result;
        uint32_t room = 0;
    };
    Bytes known = file(KNOWN_STREAM, 11, 1);
    Bytes truncated = known;
    truncated.pop_back();
    Bytes cut_short = known; // the header claims fewer stream bytes than the stream uses
    cut_short[11] = 9;
    const Case cases[] = {
        {"table of 17 symbols", file(too_many_symbols, 1, 1), GA_RNC_BAD_TABLE},
        {"no code matches", file(no_matching_code, 1, 1), GA_RNC_BAD_CODE},
        {"distance before the start", file(distance_before_start, 2, 1), GA_RNC_BAD_DISTANCE},
        {"literals past the stream", file(literals_past_end, 3, 1), GA_RNC_INPUT_OVERRUN},
        {"file shorter than the packed size", truncated, GA_RNC_INPUT_OVERRUN},
        {"packed size shorter than the stream", cut_short, GA_RNC_INPUT_OVERRUN},
        {"more output than the unpacked size", file(KNOWN_STREAM, 10, 1), GA_RNC_OUTPUT_OVERRUN},
        {"less output than the unpacked size", file(KNOWN_STREAM, 12, 1), GA_RNC_SHORT_OUTPUT},
        {"unpacked size larger than the buffer", known, GA_RNC_TOO_BIG, 10},
        {"unpacked size above 2^31", file(KNOWN_STREAM, 0x80000000u, 1), GA_RNC_TOO_BIG, 16},
        {"header only", header(11, 0, 0, 1), GA_RNC_INPUT_OVERRUN},
        {"header cut short", Bytes(known.begin(), known.begin() + 10), GA_RNC_INPUT_OVERRUN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unpack(c.packed, c.room).result, c.result) << c.what;
        if (!c.room) {
            EXPECT_LT(unpack_in_place(c.packed).result, 0) << c.what;
        }
    }
}

// Streams whose last word lies partly past the packed size: the format loads
// a word before it consumes any of its bits, so a packer may leave off the
// bytes of the last word that hold no bits. Each case says how many bits
// its last word holds, and checks it.
struct ShortEndCase {
    const char* what;
    HandStream stream;
    std::string output;
    int last_word_bits; // bits written into the stream's last word
};

std::vector<ShortEndCase> short_end_cases()
{
    std::vector<ShortEndCase> cases;
    // The tables and count take 61 bits (13 of word 3). Literals "ab" keep
    // the words even; the last word holds 3 bits, so the stream is cut to an
    // odd length.
    cases.push_back({"odd length after an even literal run",
                     one_chunk_stream({2, 2, 1}, {1, 1}, {1, 1}, 2,
                                      [](HandStream& s) {
                                          s.code("0");
                                          s.bits(0, 1); // 2 literals
                                          s.literals("ab");
                                          s.code("1");  // distance 2
                                          s.code("1");  // length 3 (word 4 begins)
                                          s.code("10"); // last command: no literals
                                      }),
                     "ababa", 3});
    // Literals "abc" move the later words to odd offsets. Distances: symbol
    // 0 "0" (1), symbol 1 "10" (2), symbol 2 "11" and one more bit (3-4).
    // These tables and the count take 65 bits; two commands give "abcabcbc"
    // and leave 4 bits of word 4.
    const auto abc_start = [](HandStream& s) {
        s.code("0");
        s.bits(1, 1); // 3 literals
        s.literals("abc");
        s.code("11");
        s.bits(0, 1); // distance 3
        s.code("1");  // length 3
        s.code("10"); // no literals
        s.code("10"); // distance 2
        s.code("0");  // length 2
    };
    // The last code ends on bit 7 of the last word, which is cut to that byte.
    cases.push_back({"last code ends on the last byte after an odd literal run",
                     one_chunk_stream({2, 2, 1}, {1, 2, 2}, {1, 1}, 5,
                                      [&](HandStream& s) {
                                          abc_start(s);
                                          s.code("10");
                                          s.code("0"); // distance 1
                                          s.code("0"); // length 2 (word 4 is full)
                                          s.code("10");
                                          s.code("11");
                                          s.bits(1, 1); // distance 4
                                          s.code("1");  // length 3
                                          s.code("10"); // last command: no literals
                                      }),
                     "abcabcbcccbcc", 8});
    // The last code ends on bit 8 of the last word, which keeps both bytes.
    cases.push_back({"last code ends on the first bit of the last word's second byte",
                     one_chunk_stream({2, 2, 1}, {1, 2, 2}, {1, 1}, 5,
                                      [&](HandStream& s) {
                                          abc_start(s);
                                          s.code("10");
                                          s.code("11");
                                          s.bits(0, 1); // distance 3, its extra bit in word 5
                                          s.code("0");
                                          s.code("10");
                                          s.code("10"); // distance 2
                                          s.code("1");  // length 3
                                          s.code("10");
                                      }),
                     "abcabcbccbcbc", 9});
    // The last command's literals are the stream's last bytes: three of
    // them leave the stream at an odd length.
    cases.push_back({"odd literal run at the end",
                     one_chunk_stream({2, 2, 1}, {1, 1}, {1, 1}, 2,
                                      [](HandStream& s) {
                                          s.code("0");
                                          s.bits(0, 1);
                                          s.literals("ab");
                                          s.code("1"); // distance 2
                                          s.code("0"); // length 2
                                          s.code("0");
                                          s.bits(1, 1); // 3 literals
                                          s.literals("xyz");
                                      }),
                     "ababxyz", 3});
    return cases;
}

TEST(RncUnpack, StreamsCutAfterTheirLastConsumedBitUnpack)
{
    for (const ShortEndCase& c : short_end_cases()) {
        ASSERT_EQ(c.stream.used, c.last_word_bits) << c.what;
        const Bytes stream = c.stream.trimmed();
        const auto unpacked = static_cast<uint32_t>(c.output.size());
        // Leeway 40: in place, the stream is first moved up to the room's end.
        for (uint8_t leeway : {0, 40}) {
            const Bytes packed = file(stream, unpacked, 1, leeway);
            EXPECT_EQ(unpack(packed).bytes, c.output) << c.what << ", leeway " << +leeway;
            EXPECT_EQ(unpack_in_place(packed).bytes, c.output) << c.what << ", leeway " << +leeway;
        }
        // Any further byte in the stream is left unread.
        Bytes longer = stream;
        longer.push_back(0xFF);
        EXPECT_EQ(unpack(file(longer, unpacked, 1)).bytes, c.output) << c.what;
    }
}

// One byte fewer: a consumed bit (in the third case only the last code's
// last bit) or a literal lies past the end.
TEST(RncUnpack, StreamsCutInsideTheirLastConsumedByteAreTruncated)
{
    for (const ShortEndCase& c : short_end_cases()) {
        Bytes stream = c.stream.trimmed();
        stream.pop_back();
        const Bytes packed = file(stream, static_cast<uint32_t>(c.output.size()), 1);
        EXPECT_EQ(unpack(packed).result, GA_RNC_INPUT_OVERRUN) << c.what;
        EXPECT_EQ(unpack_in_place(packed).result, GA_RNC_INPUT_OVERRUN) << c.what;
    }
}

TEST(RncUnpack, InPlaceNeedsRoomForTheLeeway)
{
    // Stream end inside the output's room: the stream must be moved up to
    // unpacked size + leeway, which a smaller buffer cannot hold.
    const Bytes packed = file(KNOWN_STREAM, 11, 1, 20);
    Bytes buffer(30);
    std::memcpy(buffer.data(), packed.data(), packed.size());
    EXPECT_EQ(GaRncUnpackChecked(buffer.data(), static_cast<uint32_t>(packed.size()), buffer.data(), 30),
              GA_RNC_TOO_BIG);
    buffer.resize(31);
    EXPECT_EQ(GaRncUnpackChecked(buffer.data(), static_cast<uint32_t>(packed.size()), buffer.data(), 31), 11);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 11), std::string(11, 'x'));
}

} // namespace
