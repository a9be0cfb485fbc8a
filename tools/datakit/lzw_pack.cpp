#include "tools/datakit/lzw_pack.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "upgrader/patch_block.h"

namespace datakit {

namespace {

// Codes from the top bit of each byte down.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

    void put(uint32_t code, int width)
    {
        bits_ = (bits_ << width) | code;
        count_ += width;
        while (count_ >= 8) {
            count_ -= 8;
            out_.push_back(static_cast<uint8_t>(bits_ >> count_));
        }
        bits_ &= (1u << count_) - 1;
    }

    void flush()
    {
        if (count_ > 0)
            out_.push_back(static_cast<uint8_t>(bits_ << (8 - count_)));
        bits_ = 0;
        count_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// The dictionary as a trie: the code of a string followed by a byte, kept
// in a hash table keyed by the string's code and the byte. It never holds
// more than 4096 codes, so a table of twice that stays sparse, and a reset
// clears a few kilobytes.
class Trie {
public:
    Trie() : keys_(SLOTS, EMPTY), codes_(SLOTS, 0) {}

    // The longer string's code plus one; 0 when it is not in the dictionary.
    uint32_t find(uint32_t code, uint8_t byte) const
    {
        const uint32_t key = code << 8 | byte;
        for (size_t slot = first_slot(key);; slot = (slot + 1) % SLOTS) {
            if (keys_[slot] == key)
                return codes_[slot] + 1u;
            if (keys_[slot] == EMPTY)
                return 0;
        }
    }

    void add(uint32_t code, uint8_t byte, uint32_t new_code)
    {
        const uint32_t key = code << 8 | byte;
        size_t slot = first_slot(key);
        while (keys_[slot] != EMPTY)
            slot = (slot + 1) % SLOTS;
        keys_[slot] = key;
        codes_[slot] = static_cast<uint16_t>(new_code);
    }

    void reset() { std::fill(keys_.begin(), keys_.end(), EMPTY); }

private:
    static constexpr size_t SLOTS = 2 * LZW_ENTRIES;
    static constexpr uint32_t EMPTY = 0xFFFFFFFF; // no code and byte make it

    static size_t first_slot(uint32_t key) { return (key * 2654435761u) >> 19; } // 13 bits: SLOTS

    std::vector<uint32_t> keys_;
    std::vector<uint16_t> codes_;
};
static_assert(2 * LZW_ENTRIES == 1u << 13);

} // namespace

std::vector<uint8_t> lzw_pack(std::span<const uint8_t> data)
{
    std::vector<uint8_t> out(sizeof(PatchBlockHeader));
    write_le32(out.data(), PATCH_BLOCK_MAGIC);
    write_le32(out.data() + 4, static_cast<uint32_t>(data.size()));

    CodeWriter writer(out);
    Trie trie;
    uint32_t next_code = LZW_FIRST_FREE_CODE;
    int width = LZW_FIRST_WIDTH;
    uint32_t limit = 1u << width;
    size_t at = 0;
    while (at < data.size()) {
        uint32_t code = data[at++];
        while (at < data.size()) {
            const uint32_t longer = trie.find(code, data[at]);
            if (!longer)
                break;
            code = longer - 1;
            ++at;
        }
        writer.put(code, width);
        if (at == data.size())
            break;
        trie.add(code, data[at], next_code++);
        if (next_code > limit) {
            if (width < LZW_LAST_WIDTH) {
                ++width;
                limit = width == LZW_LAST_WIDTH ? LZW_LAST_LIMIT : 1u << width;
            } else {
                trie.reset();
                next_code = LZW_FIRST_FREE_CODE;
                width = LZW_FIRST_WIDTH;
                limit = 1u << width;
            }
        }
    }
    writer.flush();
    return out;
}

} // namespace datakit
