// Writer of the sound layer's bank files: SOUND.DAT (sample banks, one part
// per output format) and MUSIC.DAT (song banks, one part per music type).
//
// Layout of both, little-endian: a 16-byte tag, the parts (each a table of
// 32-byte rows and a data block, plain or RNC-packed), the directory (one
// u16 bank count per format or type, then per bank one 16-byte entry per
// format or type: table offset, data offset or -1 when absent, table size,
// data size, sizes unpacked), the size trailer (per format or type the
// largest data and table sizes) and the directory's offset in the last four
// bytes. A table row keeps its image's offset into the data block at byte
// 18, its size at byte 26 and a priority byte at 30; row 0 is blank.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datakit {

// One part: the images of samples (or songs) 1 to n.
struct SoundBankPart {
    std::vector<std::vector<uint8_t>> images;
    std::vector<uint8_t> priorities; // per image; 0 when missing
    bool pack_table = false;
    bool pack_data = false;
};

constexpr int SAMPLE_BANK_FORMATS = 9; // 1644, 1640, 1622, 1620, 1611, 1610, 822, 811, 800
constexpr int MUSIC_BANK_TYPES = 4;   // G, R, F, W (the trailer orders them F, R, G, W)

using SoundBankRow = std::array<std::optional<SoundBankPart>, SAMPLE_BANK_FORMATS>;
using MusicBankRow = std::array<std::optional<SoundBankPart>, MUSIC_BANK_TYPES>;

// Index of an output format code in bank order, -1 for others.
int sound_bank_format_index(uint16_t code);

// A part's table and data as they are stored unpacked.
std::vector<uint8_t> sound_bank_table(const SoundBankPart& part);
std::vector<uint8_t> sound_bank_data(const SoundBankPart& part);

// The files' bytes; bank b is row b. A format (type) counts every row when
// any row has a part for it, else 0. Empty when a part cannot be packed.
std::vector<uint8_t> write_sound_dat(const std::vector<SoundBankRow>& banks);
std::vector<uint8_t> write_music_dat(const std::vector<MusicBankRow>& banks);

// The game's own sample bank ("sound-N.dat", "minheap.dat"): this layout
// with one bank holding only the part of format 1622, plain; image n - 1 is
// sample n.
std::vector<uint8_t> write_game_sample_bank(const std::vector<std::vector<uint8_t>>& images);

} // namespace datakit
