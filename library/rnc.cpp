#include "library/rnc.h"

#include <cstring>

#include "platform/byte_order.h"

namespace {

// One decoding table: entries in the order they are tried (shortest codes
// first, then by symbol). Codes are stored bit-reversed, as the stream
// delivers their first bit lowest.
struct HuffTable {
    struct Entry {
        uint32_t code;
        uint32_t mask;
        uint8_t length;
        uint8_t symbol;
    };
    Entry entries[16];
    int count = 0;
};

// The decoder of one call. The bit buffer holds `held` unconsumed bits: those
// left of the word before (at `previous`) and all 16 of the last word loaded
// (at `word`); both are offsets into the stream. Bytes past the stream's end
// read as 0, since the format loads a word before it consumes any of its
// bits: a stream may end inside its last word, and only a consumed bit past
// the end is an error.
class Decoder {
public:
    Decoder(const uint8_t* stream, uint32_t stream_size, uint8_t* out, uint32_t out_size)
        : in_(stream), in_size_(stream_size), out_(out), out_size_(out_size)
    {
        bits_ = load(0);
        held_ = 16;
    }

    int32_t run(int chunks)
    {
        read_bits(2); // lock and key flags, not used
        HuffTable literal_table, distance_table, length_table;
        for (int chunk = 0; chunk < chunks && !error_; ++chunk) {
            read_table(literal_table);
            read_table(distance_table);
            read_table(length_table);
            const uint32_t commands = read_bits(16);
            for (uint32_t i = 0; i < commands && !error_; ++i) {
                const uint32_t literals = decode(literal_table);
                if (literals)
                    copy_literals(literals);
                if (i + 1 == commands || error_)
                    break;
                const uint32_t distance = decode(distance_table) + 1;
                const uint32_t length = decode(length_table) + 2;
                if (!error_)
                    copy_match(distance, length);
            }
        }
        if (error_)
            return error_;
        return done_ == out_size_ ? static_cast<int32_t>(out_size_) : GA_RNC_SHORT_OUTPUT;
    }

private:
    uint32_t load(uint32_t at) const
    {
        uint32_t w = 0;
        if (at < in_size_)
            w = in_[at];
        if (at + 1 < in_size_)
            w |= uint32_t(in_[at + 1]) << 8;
        return w;
    }

    void fail(int32_t code)
    {
        if (!error_)
            error_ = code;
    }

    // Consumes n (at most 16) bits; when that reaches into the last loaded
    // word, the next word is loaded above what remains.
    void consume(int n)
    {
        bits_ >>= n;
        held_ -= n;
        if (held_ >= 16) {
            check_consumed(previous_, 32 - held_);
            return;
        }
        check_consumed(word_, 16 - held_);
        previous_ = word_;
        word_ += 2;
        bits_ |= load(word_) << held_;
        held_ += 16;
    }

    // The first `bits` bits of the word at `at` are consumed: the bytes that
    // hold them must lie inside the stream.
    void check_consumed(uint64_t at, int bits)
    {
        if (at + static_cast<uint64_t>((bits + 7) / 8) > in_size_)
            fail(GA_RNC_INPUT_OVERRUN);
    }

    uint32_t read_bits(int n)
    {
        const uint32_t v = bits_ & ((1u << n) - 1);
        consume(n);
        return v;
    }

    // n symbols (5 bits), then n 4-bit code lengths; n = 0 keeps the table.
    void read_table(HuffTable& table)
    {
        const uint32_t n = read_bits(5);
        if (n == 0)
            return;
        if (n > 16) {
            fail(GA_RNC_BAD_TABLE);
            return;
        }
        uint8_t lengths[16];
        int longest = 0;
        for (uint32_t s = 0; s < n; ++s) {
            lengths[s] = static_cast<uint8_t>(read_bits(4));
            if (lengths[s] > longest)
                longest = lengths[s];
        }
        // Canonical codes: rising length, then rising symbol.
        table.count = 0;
        uint32_t code = 0;
        for (int length = 1; length <= longest; ++length) {
            for (uint32_t s = 0; s < n; ++s) {
                if (lengths[s] != length)
                    continue;
                uint32_t reversed = 0;
                for (int b = 0; b < length; ++b)
                    if (code & (1u << b))
                        reversed |= 1u << (length - 1 - b);
                table.entries[table.count++] = {reversed, (1u << length) - 1, static_cast<uint8_t>(length),
                                                static_cast<uint8_t>(s)};
                ++code;
            }
            code <<= 1;
        }
    }

    // Symbol s is the value s below 2, else 2^(s-1) plus s - 1 further bits.
    uint32_t decode(const HuffTable& table)
    {
        for (int i = 0; i < table.count; ++i) {
            const HuffTable::Entry& e = table.entries[i];
            if ((bits_ & e.mask) != e.code)
                continue;
            consume(e.length);
            if (e.symbol < 2)
                return e.symbol;
            const int extra = e.symbol - 1;
            return (1u << extra) | read_bits(extra);
        }
        fail(GA_RNC_BAD_CODE);
        return 0;
    }

    // The run starts at the last loaded word, whose bits are dropped; the
    // word after the run is loaded in their place, above the bits left of
    // the word before.
    void copy_literals(uint32_t n)
    {
        if (word_ > in_size_ || n > in_size_ - word_) {
            fail(GA_RNC_INPUT_OVERRUN);
            return;
        }
        if (n > out_size_ - done_) {
            fail(GA_RNC_OUTPUT_OVERRUN);
            return;
        }
        // In place the output may meet the input only where the leeway was
        // too small for the data; memmove keeps even that defined.
        std::memmove(out_ + done_, in_ + word_, n);
        done_ += n;
        held_ -= 16;
        bits_ &= (1u << held_) - 1;
        word_ += n;
        bits_ |= load(word_) << held_;
        held_ += 16;
    }

    void copy_match(uint32_t distance, uint32_t length)
    {
        if (distance > done_) {
            fail(GA_RNC_BAD_DISTANCE);
            return;
        }
        if (length > out_size_ - done_) {
            fail(GA_RNC_OUTPUT_OVERRUN);
            return;
        }
        // One byte at a time: a distance below the length repeats what was
        // just written.
        uint8_t* to = out_ + done_;
        const uint8_t* from = to - distance;
        for (uint32_t i = 0; i < length; ++i)
            to[i] = from[i];
        done_ += length;
    }

    const uint8_t* in_;
    uint32_t in_size_;
    uint8_t* out_;
    uint32_t out_size_;
    uint32_t done_ = 0;
    uint32_t word_ = 0;
    uint32_t previous_ = 0;
    uint32_t bits_ = 0;
    int held_ = 0;
    int32_t error_ = 0;
};

const uint16_t* check_table()
{
    static const auto table = [] {
        struct T {
            uint16_t v[256];
        } t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t v = i;
            for (int b = 0; b < 8; ++b)
                v = (v & 1) ? (v >> 1) ^ 0xA001 : v >> 1;
            t.v[i] = static_cast<uint16_t>(v);
        }
        return t;
    }();
    return table.v;
}

} // namespace

const char* GaRncErrorText(int32_t result)
{
    switch (result) {
    case GA_RNC_TOO_BIG:
        return "the sizes in the header do not fit the buffers";
    case GA_RNC_BAD_TABLE:
        return "a code table has more than 16 symbols";
    case GA_RNC_BAD_CODE:
        return "the stream holds bits that match no code";
    case GA_RNC_INPUT_OVERRUN:
        return "the packed stream is truncated";
    case GA_RNC_OUTPUT_OVERRUN:
        return "the data unpacks to more than its stated size";
    case GA_RNC_BAD_DISTANCE:
        return "a back reference points before the start of the data";
    case GA_RNC_SHORT_OUTPUT:
        return "the data unpacks to less than its stated size";
    default:
        return result < 0 ? "the packed data is corrupt" : "no error";
    }
}

bool GaRncIsPacked(const void* data, uint32_t length)
{
    const auto* b = static_cast<const uint8_t*>(data);
    return length >= 4 && std::memcmp(b, "RNC", 3) == 0 && b[3] == 1;
}

bool GaRncReadHeader(const void* data, uint32_t length, GaRncHeader* header)
{
    if (length < RNC_HEADER_SIZE || !GaRncIsPacked(data, length))
        return false;
    const auto* b = static_cast<const uint8_t*>(data);
    header->method = b[3];
    header->unpacked_size = read_be32(b + 4);
    header->packed_size = read_be32(b + 8);
    header->unpacked_check = read_be16(b + 12);
    header->packed_check = read_be16(b + 14);
    header->leeway = b[16];
    header->chunks = b[17];
    return true;
}

uint16_t GaRncCheckValue(const void* data, uint32_t n)
{
    const uint16_t* table = check_table();
    const auto* p = static_cast<const uint8_t*>(data);
    uint16_t v = 0;
    for (uint32_t i = 0; i < n; ++i) {
        v ^= p[i];
        v = static_cast<uint16_t>((v >> 8) ^ table[v & 0xFF]);
    }
    return v;
}

int32_t GaRncUnpack(const void* source, void* destination)
{
    if (!GaRncIsPacked(source, 4))
        return 0;
    GaRncHeader h;
    GaRncReadHeader(source, RNC_HEADER_SIZE, &h);
    const uint64_t source_size = uint64_t(RNC_HEADER_SIZE) + h.packed_size;
    const uint64_t destination_size = uint64_t(h.unpacked_size) + h.leeway;
    if (source_size > UINT32_MAX || destination_size > UINT32_MAX)
        return GA_RNC_TOO_BIG;
    return GaRncUnpackChecked(source, static_cast<uint32_t>(source_size), destination,
                              static_cast<uint32_t>(destination_size));
}

int32_t GaRncUnpackChecked(const void* source, uint32_t source_size, void* destination, uint32_t destination_size)
{
    if (!GaRncIsPacked(source, source_size))
        return 0;
    GaRncHeader h;
    if (!GaRncReadHeader(source, source_size, &h))
        return GA_RNC_INPUT_OVERRUN;
    if (h.packed_size > source_size - RNC_HEADER_SIZE)
        return GA_RNC_INPUT_OVERRUN;
    if (h.unpacked_size > INT32_MAX || h.unpacked_size > destination_size)
        return GA_RNC_TOO_BIG;

    const uint8_t* stream = static_cast<const uint8_t*>(source) + RNC_HEADER_SIZE;
    auto* out = static_cast<uint8_t*>(destination);

    // In place: when the stream would end inside the output's room, move it
    // up to end exactly at the room's end, so the output cannot overtake it.
    const uintptr_t stream_end = reinterpret_cast<uintptr_t>(stream) + h.packed_size;
    const uintptr_t out_start = reinterpret_cast<uintptr_t>(out);
    const uint64_t room = uint64_t(h.unpacked_size) + h.leeway;
    if (stream_end > out_start && stream_end - out_start < room) {
        if (room > destination_size || h.packed_size > room)
            return GA_RNC_TOO_BIG;
        uint8_t* moved = out + (room - h.packed_size);
        std::memmove(moved, stream, h.packed_size);
        stream = moved;
    }

    Decoder decoder(stream, h.packed_size, out, h.unpacked_size);
    return decoder.run(h.chunks);
}
