#include "tools/datakit/rnc_pack.h"

#include <algorithm>
#include <bit>

#include "library/rnc.h"
#include "platform/byte_order.h"
#include "tools/datakit/binary_file.h"

namespace datakit {

namespace {

constexpr uint32_t WINDOW = 32768;        // farthest distance a reference can code
constexpr uint32_t MIN_MATCH = 2;
constexpr uint32_t MAX_MATCH = 32767 + 2; // largest coded value + 2
constexpr uint32_t MAX_LITERALS = 32767;  // largest coded value
constexpr uint32_t MAX_COMMANDS = 65535;
constexpr int CHAIN_LIMIT = 128;
constexpr int SYMBOLS = 16;

// A literal run followed by a back reference (length 0: none, the chunk's
// last command).
struct Command {
    uint32_t literal_start;
    uint32_t literal_count;
    uint32_t distance;
    uint32_t length;
};

using Chunk = std::vector<Command>;

// ---------------------------------------------------------------- matching

class MatchFinder {
public:
    explicit MatchFinder(std::span<const uint8_t> data)
        : data_(data), head_(65536, NONE), previous_(WINDOW, NONE)
    {
    }

    void insert(uint32_t pos)
    {
        if (pos + 1 >= data_.size())
            return;
        const uint32_t key = key_at(pos);
        previous_[pos % WINDOW] = head_[key];
        head_[key] = pos;
    }

    // Longest match for pos among earlier positions (the closest of equal
    // length); length 0 when none is worth coding.
    void find(uint32_t pos, uint32_t& best_length, uint32_t& best_distance) const
    {
        best_length = 0;
        best_distance = 0;
        if (pos + MIN_MATCH > data_.size())
            return;
        const uint32_t limit = static_cast<uint32_t>(std::min<size_t>(MAX_MATCH, data_.size() - pos));
        uint32_t candidate = head_[key_at(pos)];
        for (int steps = 0; candidate != NONE && steps < CHAIN_LIMIT; ++steps) {
            if (candidate >= pos || pos - candidate > WINDOW)
                break;
            uint32_t n = 0;
            while (n < limit && data_[candidate + n] == data_[pos + n])
                ++n;
            if (n > best_length && worth_coding(n, pos - candidate)) {
                best_length = n;
                best_distance = pos - candidate;
                if (n == limit)
                    break;
            }
            const uint32_t next = previous_[candidate % WINDOW];
            if (next == NONE || next >= candidate)
                break;
            candidate = next;
        }
    }

private:
    static constexpr uint32_t NONE = UINT32_MAX;

    uint32_t key_at(uint32_t pos) const { return read_le16(data_.data() + pos); }

    // A reference is taken when it saves a few bits over its literals, by a
    // rough count: a literal-run code for the command it starts, a distance
    // and a length code, each about 3 bits plus its further bits.
    static bool worth_coding(uint32_t length, uint32_t distance)
    {
        auto further = [](uint32_t value) { return value < 2 ? 0 : std::bit_width(value) - 1; };
        const int cost = 4 + 3 + further(distance - 1) + 2 + further(length - 2);
        return 8 * static_cast<int>(length) - cost >= 4;
    }

    std::span<const uint8_t> data_;
    std::vector<uint32_t> head_;
    std::vector<uint32_t> previous_;
};

// Greedy parse with one step of lazy matching. Every command but the last
// has a back reference; the last holds the trailing literals.
std::vector<Command> parse(std::span<const uint8_t> data)
{
    std::vector<Command> commands;
    MatchFinder finder(data);
    const uint32_t size = static_cast<uint32_t>(data.size());
    uint32_t literal_start = 0;
    uint32_t pos = 0;
    while (pos < size) {
        uint32_t length, distance;
        finder.find(pos, length, distance);
        if (length) {
            uint32_t next_length, next_distance;
            finder.insert(pos);
            finder.find(pos + 1, next_length, next_distance);
            if (next_length > length + 1) {
                ++pos; // the literal at pos; the longer match starts next
                continue;
            }
            commands.push_back({literal_start, pos - literal_start, distance, length});
            for (uint32_t i = 1; i < length; ++i)
                finder.insert(pos + i);
            pos += length;
            literal_start = pos;
        } else {
            finder.insert(pos);
            ++pos;
        }
    }
    commands.push_back({literal_start, size - literal_start, 0, 0});
    return commands;
}

// Chunks of about `target` bytes of output each; a chunk ends with a
// command without a reference, and literal runs longer than one command
// can code end chunks of their own.
std::vector<Chunk> make_chunks(const std::vector<Command>& commands, uint32_t target)
{
    std::vector<Chunk> chunks;
    Chunk current;
    uint32_t covered = 0;
    auto close = [&](uint32_t literal_start, uint32_t literal_count) {
        current.push_back({literal_start, literal_count, 0, 0});
        chunks.push_back(std::move(current));
        current.clear();
        covered = 0;
    };
    for (const Command& c : commands) {
        uint32_t start = c.literal_start;
        uint32_t count = c.literal_count;
        while (count > MAX_LITERALS) {
            close(start, MAX_LITERALS);
            start += MAX_LITERALS;
            count -= MAX_LITERALS;
        }
        if (c.length == 0) {
            close(start, count);
            break;
        }
        current.push_back({start, count, c.distance, c.length});
        covered += count + c.length;
        if (current.size() + 1 >= MAX_COMMANDS || covered >= target)
            close(start + count + c.length, 0);
    }
    return chunks;
}

// ---------------------------------------------------------------- coding

// Symbol s codes 0 and 1 as themselves and 2^(s-1) .. 2^s - 1 with s - 1
// further bits.
int symbol_of(uint32_t value) { return value < 2 ? static_cast<int>(value) : std::bit_width(value); }

struct Code {
    uint8_t length[SYMBOLS] = {};
    uint16_t code[SYMBOLS] = {};
    int symbols = 0; // written table size: highest used symbol + 1
};

// Huffman code lengths; 16 symbols never need more than 15 bits, the most
// a 4-bit length can say.
Code make_code(const uint32_t (&frequency)[SYMBOLS])
{
    Code c;
    struct Node {
        uint64_t weight;
        int order;
        int left, right; // -1: a leaf
        int symbol;
    };
    std::vector<Node> nodes;
    std::vector<int> live;
    for (int s = 0; s < SYMBOLS; ++s) {
        if (frequency[s]) {
            nodes.push_back({frequency[s], s, -1, -1, s});
            live.push_back(static_cast<int>(nodes.size()) - 1);
            c.symbols = s + 1;
        }
    }
    if (live.empty())
        return c;
    if (live.size() == 1) {
        c.length[nodes[0].symbol] = 1;
    } else {
        int order = SYMBOLS;
        while (live.size() > 1) {
            std::sort(live.begin(), live.end(), [&](int a, int b) {
                return nodes[a].weight != nodes[b].weight ? nodes[a].weight < nodes[b].weight
                                                          : nodes[a].order < nodes[b].order;
            });
            const int a = live[0], b = live[1];
            nodes.push_back({nodes[a].weight + nodes[b].weight, order++, a, b, -1});
            live.erase(live.begin(), live.begin() + 2);
            live.push_back(static_cast<int>(nodes.size()) - 1);
        }
        struct Walk {
            int node, depth;
        };
        std::vector<Walk> stack{{live[0], 0}};
        while (!stack.empty()) {
            const Walk w = stack.back();
            stack.pop_back();
            const Node& n = nodes[w.node];
            if (n.left < 0) {
                c.length[n.symbol] = static_cast<uint8_t>(w.depth);
            } else {
                stack.push_back({n.left, w.depth + 1});
                stack.push_back({n.right, w.depth + 1});
            }
        }
    }
    // Canonical codes: rising length, then rising symbol.
    uint32_t next = 0;
    for (int length = 1; length <= 15; ++length) {
        for (int s = 0; s < SYMBOLS; ++s)
            if (c.length[s] == length)
                c.code[s] = static_cast<uint16_t>(next++);
        next <<= 1;
    }
    return c;
}

// Bits go into 16-bit little-endian words, lowest bit first. A word's place
// is taken when its first bit is written, so literal runs written meanwhile
// come before it: where the unpacker, one word ahead, looks for them.
class StreamWriter {
public:
    void bits(uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i)
            bit((value >> i) & 1);
    }

    // A code's first bit is its highest.
    void code(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bit((code >> i) & 1);
    }

    void literals(const uint8_t* p, uint32_t n) { out_.insert(out_.end(), p, p + n); }

    size_t size() const { return out_.size(); }
    std::vector<uint8_t>& bytes() { return out_; }

private:
    void bit(uint32_t b)
    {
        if (used_ == 16) {
            word_ = out_.size();
            out_.push_back(0);
            out_.push_back(0);
            used_ = 0;
        }
        if (b)
            out_[word_ + used_ / 8] |= static_cast<uint8_t>(1u << (used_ % 8));
        ++used_;
    }

    std::vector<uint8_t> out_;
    size_t word_ = 0;
    int used_ = 16;
};

void put_table(StreamWriter& w, const Code& c)
{
    w.bits(static_cast<uint32_t>(c.symbols), 5);
    for (int s = 0; s < c.symbols; ++s)
        w.bits(c.length[s], 4);
}

void put_value(StreamWriter& w, const Code& c, uint32_t value)
{
    const int s = symbol_of(value);
    w.code(c.code[s], c.length[s]);
    if (s >= 2)
        w.bits(value - (1u << (s - 1)), s - 1);
}

bool fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

// The stream of the chunks, and the leeway unpacking it in place needs.
std::vector<uint8_t> encode_chunks(const std::vector<Chunk>& chunks, std::span<const uint8_t> data, uint32_t size,
                                   int64_t& leeway)
{
    StreamWriter w;
    w.bits(0, 2); // lock and key flags: neither
    // In place the stream is read from its end at unpacked size + leeway:
    // after each step, the bytes written must stay below the first byte
    // still to be read (from the word the unpacker holds ahead, which is at
    // the stream's current end). Track the largest output - input excess.
    int64_t excess = 0;
    uint32_t done = 0;
    auto note = [&] { excess = std::max<int64_t>(excess, int64_t(done) - int64_t(w.size())); };
    for (const Chunk& chunk : chunks) {
        uint32_t literal_freq[SYMBOLS] = {}, distance_freq[SYMBOLS] = {}, length_freq[SYMBOLS] = {};
        for (size_t i = 0; i < chunk.size(); ++i) {
            ++literal_freq[symbol_of(chunk[i].literal_count)];
            if (i + 1 < chunk.size()) {
                ++distance_freq[symbol_of(chunk[i].distance - 1)];
                ++length_freq[symbol_of(chunk[i].length - 2)];
            }
        }
        const Code literal_code = make_code(literal_freq);
        const Code distance_code = make_code(distance_freq);
        const Code length_code = make_code(length_freq);
        put_table(w, literal_code);
        put_table(w, distance_code);
        put_table(w, length_code);
        w.bits(static_cast<uint32_t>(chunk.size()), 16);
        for (size_t i = 0; i < chunk.size(); ++i) {
            const Command& c = chunk[i];
            put_value(w, literal_code, c.literal_count);
            if (c.literal_count) {
                w.literals(data.data() + c.literal_start, c.literal_count);
                done += c.literal_count;
                note();
            }
            if (i + 1 < chunk.size()) {
                put_value(w, distance_code, c.distance - 1);
                put_value(w, length_code, c.length - 2);
                done += c.length;
                note();
            }
        }
    }

    const int64_t packed = static_cast<int64_t>(w.size());
    // The leeway also lets the whole file, header included, be read into
    // the unpacked size + leeway bytes that a loader provides.
    leeway = std::max<int64_t>({0, excess + packed - size, RNC_HEADER_SIZE + packed - int64_t(size)});
    return std::move(w.bytes());
}

} // namespace

std::optional<std::vector<uint8_t>> rnc_pack(std::span<const uint8_t> data, std::string* error, int max_leeway)
{
    if (data.size() > INT32_MAX) {
        fail(error, "data larger than 2 GB");
        return std::nullopt;
    }
    const uint32_t size = static_cast<uint32_t>(data.size());
    const std::vector<Command> commands = parse(data);

    // Grow the chunks until they fit the header's 8-bit count.
    uint32_t first_target = 32768;
    for (;; first_target *= 2) {
        if (make_chunks(commands, first_target).size() <= 255)
            break;
        if (first_target >= size) {
            fail(error, "more than 255 chunks needed");
            return std::nullopt;
        }
    }

    // Where the chunks end shapes how far the output runs ahead of the
    // stream: when the leeway is more than the loader's buffer allows,
    // other chunk sizes are tried.
    std::vector<Chunk> chunks;
    std::vector<uint8_t> stream;
    int64_t leeway = 0;
    bool fits = false;
    for (int attempt = 0; attempt < 24 && !fits; ++attempt) {
        const uint32_t target = attempt < 12 ? first_target >> attempt : first_target << (attempt - 11);
        if (target == 0)
            continue;
        std::vector<Chunk> tried = make_chunks(commands, target);
        if (tried.size() > 255)
            continue;
        int64_t tried_leeway = 0;
        std::vector<uint8_t> tried_stream = encode_chunks(tried, data, size, tried_leeway);
        if (chunks.empty() || tried_leeway < leeway) {
            chunks = std::move(tried);
            stream = std::move(tried_stream);
            leeway = tried_leeway;
        }
        fits = leeway <= max_leeway;
    }
    if (leeway > 255) {
        fail(error, "the data packs to more than its own size + 255 bytes");
        return std::nullopt;
    }
    if (!fits) {
        fail(error, "the data cannot be packed to unpack within its buffer");
        return std::nullopt;
    }
    const int64_t packed = static_cast<int64_t>(stream.size());

    std::vector<uint8_t> out;
    out.reserve(RNC_HEADER_SIZE + stream.size());
    out.insert(out.end(), {'R', 'N', 'C', 1});
    append_be32(out, size);
    append_be32(out, static_cast<uint32_t>(packed));
    append_be16(out, GaRncCheckValue(data.data(), size));
    append_be16(out, GaRncCheckValue(stream.data(), static_cast<uint32_t>(packed)));
    out.push_back(static_cast<uint8_t>(leeway));
    out.push_back(static_cast<uint8_t>(chunks.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

bool write_file_maybe_packed(const std::string& host_path, std::span<const uint8_t> bytes, bool packed)
{
    if (!packed)
        return write_binary_file(host_path, bytes);
    const auto packed_bytes = rnc_pack(bytes);
    return packed_bytes && write_binary_file(host_path, *packed_bytes);
}

} // namespace datakit
