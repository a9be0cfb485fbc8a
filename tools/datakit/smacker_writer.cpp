#include "tools/datakit/smacker_writer.h"

#include "platform/byte_order.h"

namespace datakit {

namespace {

constexpr uint8_t FRAME_PALETTE = 0x01;
constexpr uint8_t FRAME_TRACK_0 = 0x02;
constexpr uint8_t AUDIO_PRESENT = 0x40;
constexpr uint8_t AUDIO_16_BIT = 0x20;
constexpr uint8_t AUDIO_STEREO = 0x10;
// A block type: fill (3), one block a run (run index 0), the colour above.
constexpr uint8_t TYPE_FILL_ONE = 3;
constexpr int COLOUR_BITS = 4;
// Values no leaf of the type tree takes (every leaf's low byte is 3).
constexpr uint16_t ESCAPES[3] = {0x0100, 0x0200, 0x0400};
// Room the decoder is told to keep for the type tree, in bytes (four a
// value); the tree has 31 values.
constexpr uint32_t TYPE_TREE_SIZE = 256;
// Bytes after a frame's bits, so the decoder never reads past its data.
constexpr size_t VIDEO_SLACK = 4;

// Bits in the order the decoder reads them: from the lowest bit of each
// byte up.
class BitWriter {
public:
    void put(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1);
    }
    // A code whose first bit read is its highest.
    void put_code(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    std::vector<uint8_t> bytes() const { return bytes_; }

private:
    void bit(uint32_t b)
    {
        if (used_ % 8 == 0)
            bytes_.push_back(0);
        if (b)
            bytes_.back() = static_cast<uint8_t>(bytes_.back() | (1 << (used_ % 8)));
        ++used_;
    }
    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

// A complete tree of 2^depth leaves (node 1, its 0 branch, its 1 branch;
// leaf 0 and what `leaf` writes), in the order its codes count up.
template <typename Leaf>
void complete_tree(BitWriter& bits, int depth, int& next, Leaf leaf)
{
    if (depth == 0) {
        bits.put(0, 1);
        leaf(next++);
        return;
    }
    bits.put(1, 1);
    complete_tree(bits, depth - 1, next, leaf);
    complete_tree(bits, depth - 1, next, leaf);
}

// The four trees: block map, mono colours and full blocks left out, then the
// type tree: a low-byte tree {3, 0}, a high-byte tree of the sixteen fill
// colours, the three escapes and the sixteen fill types (code i: colour i).
std::vector<uint8_t> trees(const SmackerMovie& movie)
{
    BitWriter bits;
    bits.put(0, 3);
    bits.put(1, 1);
    bits.put(1, 1); // low bytes
    int next = 0;
    complete_tree(bits, 1, next, [&bits](int i) { bits.put(i == 0 ? TYPE_FILL_ONE : 0, 8); });
    bits.put(0, 1);
    bits.put(1, 1); // high bytes
    next = 0;
    complete_tree(bits, COLOUR_BITS, next, [&](int i) { bits.put(movie.fill_colours[static_cast<size_t>(i)], 8); });
    bits.put(0, 1);
    for (uint16_t e : ESCAPES)
        bits.put(e, 16);
    next = 0;
    complete_tree(bits, COLOUR_BITS, next, [&bits](int i) {
        bits.put_code(0, 1); // low byte 3
        bits.put_code(static_cast<uint32_t>(i), COLOUR_BITS);
    });
    bits.put(0, 1);
    return bits.bytes();
}

// A frame's chunks: a whole palette (a size byte in units of four, then one
// colour command per entry), track 0's sound, the blocks' codes; padded to a
// multiple of four, since the frame table keeps flags in the low two bits.
std::vector<uint8_t> frame_bytes(const SmackerMovie& movie, const SmackerFrame& f)
{
    std::vector<uint8_t> out;
    if (f.palette) {
        const size_t length = (1 + 768 + 3) / 4 * 4;
        out.push_back(static_cast<uint8_t>(length / 4));
        for (uint8_t v : *f.palette)
            out.push_back(v & 0x3F);
        out.resize(length, 0);
    }
    if (movie.audio_rate && !f.audio.empty()) {
        append_le32(out, static_cast<uint32_t>(f.audio.size() + 4));
        out.insert(out.end(), f.audio.begin(), f.audio.end());
    }
    BitWriter bits;
    const size_t blocks = size_t{movie.width / 4} * (movie.height / 4);
    for (size_t b = 0; b < blocks; ++b)
        bits.put_code(b < f.blocks.size() ? f.blocks[b] & 15 : 0, COLOUR_BITS);
    const std::vector<uint8_t> video = bits.bytes();
    out.insert(out.end(), video.begin(), video.end());
    out.resize(out.size() + VIDEO_SLACK, 0);
    out.resize((out.size() + 3) / 4 * 4, 0);
    return out;
}

} // namespace

std::vector<uint8_t> write_smacker(const SmackerMovie& movie)
{
    std::vector<std::vector<uint8_t>> frames;
    uint32_t largest_audio = 0;
    for (const SmackerFrame& f : movie.frames) {
        frames.push_back(frame_bytes(movie, f));
        if (f.audio.size() > largest_audio)
            largest_audio = static_cast<uint32_t>(f.audio.size());
    }
    const std::vector<uint8_t> tree_bytes = trees(movie);
    std::vector<uint8_t> out = {'S', 'M', 'K', '2'};
    append_le32(out, movie.width);
    append_le32(out, movie.height);
    append_le32(out, static_cast<uint32_t>(movie.frames.size()));
    append_le32(out, static_cast<uint32_t>(movie.frame_rate));
    append_le32(out, 0); // flags
    for (int t = 0; t < 7; ++t)
        append_le32(out, t == 0 && movie.audio_rate ? largest_audio : 0);
    append_le32(out, static_cast<uint32_t>(tree_bytes.size()));
    append_le32(out, 0); // block map, mono colours, full blocks
    append_le32(out, 0);
    append_le32(out, 0);
    append_le32(out, TYPE_TREE_SIZE);
    for (int t = 0; t < 7; ++t) {
        uint32_t rate = 0;
        if (t == 0 && movie.audio_rate) {
            const uint8_t flags = static_cast<uint8_t>(AUDIO_PRESENT | (movie.audio_16_bit ? AUDIO_16_BIT : 0) |
                                                       (movie.audio_stereo ? AUDIO_STEREO : 0));
            rate = (movie.audio_rate & 0xFFFFFF) | (uint32_t{flags} << 24);
        }
        append_le32(out, rate);
    }
    append_le32(out, 0);
    for (const auto& f : frames)
        append_le32(out, static_cast<uint32_t>(f.size()));
    for (const SmackerFrame& f : movie.frames)
        out.push_back(static_cast<uint8_t>((f.palette ? FRAME_PALETTE : 0) |
                                           (movie.audio_rate && !f.audio.empty() ? FRAME_TRACK_0 : 0)));
    out.insert(out.end(), tree_bytes.begin(), tree_bytes.end());
    for (const auto& f : frames)
        out.insert(out.end(), f.begin(), f.end());
    return out;
}

} // namespace datakit
