/*
 * Builds the bank files' bytes. For each bank row and each format or type slot, append_part stores
 * the part's data and then its table, each plain or RNC-packed, and records their offsets and
 * unpacked sizes in a Stored entry. write_banks then appends the directory, the size trailer in
 * the caller's slot order, and the directory's offset. sound_bank_table and sound_bank_data lay a
 * part out unpacked, padding each image to four bytes so the table's offsets land on the data. A
 * packing failure anywhere gives an empty result.
 */
#include "tools/datakit/sound_bank_writer.h"

#include <cstring>

#include "platform/byte_order.h"
#include "tools/datakit/rnc_pack.h"

namespace datakit {

namespace {

constexpr uint32_t ROW = 32;
// Offsets left at this value are written as the directory's -1 for slots with no part, while their
// sizes stay 0.
constexpr uint32_t ABSENT = 0xFFFFFFFF;

// Writes little-endian into bytes that already exist; the caller must leave four bytes of room at
// p.
void set32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Stored {
    uint32_t table_offset = ABSENT;
    uint32_t data_offset = ABSENT;
    uint32_t table_size = 0;
    uint32_t data_size = 0;
};

// Appends a part's table and data; false when packing fails.
bool append_part(std::vector<uint8_t>& out, const SoundBankPart& part, Stored& s)
{
    // The offset is taken before appending, so the directory points at the stored (possibly
    // packed) bytes, while the sizes recorded below stay unpacked.
    const auto add = [&out](const std::vector<uint8_t>& bytes, bool pack, uint32_t& offset) {
        offset = static_cast<uint32_t>(out.size());
        if (!pack) {
            for (uint8_t b : bytes)
                out.push_back(b);
            return true;
        }
        const auto packed = rnc_pack(bytes);
        if (!packed)
            return false;
        for (uint8_t b : *packed)
            out.push_back(b);
        return true;
    };
    const std::vector<uint8_t> table = sound_bank_table(part);
    const std::vector<uint8_t> data = sound_bank_data(part);
    s.table_size = static_cast<uint32_t>(table.size());
    s.data_size = static_cast<uint32_t>(data.size());
    // Data is stored before the table; when the data cannot be packed, && skips the table and the
    // whole file is dropped.
    return add(data, part.pack_data, s.data_offset) && add(table, part.pack_table, s.table_offset);
}

template <size_t N>
std::vector<uint8_t> write_banks(const std::vector<std::array<std::optional<SoundBankPart>, N>>& banks,
                                 const char* tag, const int (&trailer_order)[N])
{
    std::vector<uint8_t> out;
    for (int i = 0; i < 16; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
    // Defaults of ABSENT and 0 mean an empty slot is still written as a full 16-byte entry:
    // offsets -1, sizes 0.
    std::vector<std::array<Stored, N>> stored(banks.size());
    uint32_t largest_data[N] = {}, largest_table[N] = {};
    bool present[N] = {};
    for (size_t b = 0; b < banks.size(); ++b)
        for (size_t k = 0; k < N; ++k) {
            if (!banks[b][k])
                continue;
            if (!append_part(out, *banks[b][k], stored[b][k]))
                return {};
            present[k] = true;
            if (stored[b][k].data_size > largest_data[k])
                largest_data[k] = stored[b][k].data_size;
            if (stored[b][k].table_size > largest_table[k])
                largest_table[k] = stored[b][k].table_size;
        }
    const uint32_t directory = static_cast<uint32_t>(out.size());
    // A slot counts every row once any row has it. For example, three rows with a 1622 part only
    // in row 1 give 3 for that slot and 0 for the others, yet each bank still gets N entries.
    for (size_t k = 0; k < N; ++k)
        append_le16(out, present[k] ? static_cast<uint16_t>(banks.size()) : 0);
    for (size_t b = 0; b < banks.size(); ++b)
        for (size_t k = 0; k < N; ++k) {
            append_le32(out, stored[b][k].table_offset);
            append_le32(out, stored[b][k].data_offset);
            append_le32(out, stored[b][k].table_size);
            append_le32(out, stored[b][k].data_size);
        }
    // Trailer position t holds the slot trailer_order[t]; with the music order {2, 1, 0, 3}, the F
    // slot's sizes come first.
    for (size_t t = 0; t < N; ++t) {
        const int k = trailer_order[t];
        append_le32(out, largest_data[k]);
        append_le32(out, largest_table[k]);
    }
    append_le32(out, directory);
    return out;
}

} // namespace

int sound_bank_format_index(uint16_t code)
{
    static const uint16_t codes[SAMPLE_BANK_FORMATS] = {1644, 1640, 1622, 1620, 1611, 1610, 822, 811, 800};
    for (int i = 0; i < SAMPLE_BANK_FORMATS; ++i)
        if (codes[i] == code)
            return i;
    return -1;
}

std::vector<uint8_t> sound_bank_table(const SoundBankPart& part)
{
    // Row 0 stays blank, so image i uses row i + 1. Images of 5 and 8 bytes get offsets 0 and 8,
    // because 5 is rounded up to 8, which matches the padding in sound_bank_data. With no images,
    // the table is one blank row and the data is empty.
    std::vector<uint8_t> table((part.images.size() + 1) * ROW, 0);
    uint32_t offset = 0;
    for (size_t i = 0; i < part.images.size(); ++i) {
        uint8_t* row = table.data() + (i + 1) * ROW;
        const uint32_t size = static_cast<uint32_t>(part.images[i].size());
        set32(row + 18, offset);
        set32(row + 26, size);
        row[30] = i < part.priorities.size() ? part.priorities[i] : 0;
        offset += (size + 3) & ~3u;
    }
    return table;
}

std::vector<uint8_t> sound_bank_data(const SoundBankPart& part)
{
    std::vector<uint8_t> data;
    for (const auto& image : part.images) {
        for (uint8_t b : image)
            data.push_back(b);
        while (data.size() % 4)
            data.push_back(0);
    }
    return data;
}

std::vector<uint8_t> write_sound_dat(const std::vector<SoundBankRow>& banks)
{
    static const int order[SAMPLE_BANK_FORMATS] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    return write_banks(banks, "SOUND BANKS v1\0\0", order);
}

std::vector<uint8_t> write_game_sample_bank(const std::vector<std::vector<uint8_t>>& images)
{
    SoundBankRow bank;
    SoundBankPart part;
    part.images = images;
    // 1622 sits at index 2 of the code table; every other slot stays empty, so its count is 0.
    bank[static_cast<size_t>(sound_bank_format_index(1622))] = part;
    return write_sound_dat({bank});
}

std::vector<uint8_t> write_music_dat(const std::vector<MusicBankRow>& banks)
{
    // Directory order G, R, F, W; the trailer's F, R, G, W.
    static const int order[MUSIC_BANK_TYPES] = {2, 1, 0, 3};
    return write_banks(banks, "MUSIC BANKS v1\0\0", order);
}

} // namespace datakit
