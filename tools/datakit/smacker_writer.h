// Writer of small Smacker movies, for tests of the real movie decoder. Each
// picture is made of 4 x 4 blocks, each filled with one of sixteen colours
// that the movie names once (one Huffman tree of block types, four bits a
// block; the other three trees are left out); each frame may bring a whole
// palette and plain PCM sound on track 0.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datakit {

struct SmackerFrame {
    // 6-bit red, green, blue (0 to 63) of all 256 entries; none keeps the last.
    std::optional<std::array<uint8_t, 768>> palette;
    // Per 4 x 4 block, row by row, an index into the movie's fill colours;
    // missing blocks take index 0.
    std::vector<uint8_t> blocks;
    std::vector<uint8_t> audio; // track 0's bytes for this frame
};

struct SmackerMovie {
    uint32_t width = 0; // multiples of 4
    uint32_t height = 0;
    // As the header keeps it: above 0 milliseconds a frame, below 0 in units
    // of 10 microseconds, 0 ten frames a second.
    int32_t frame_rate = 0;
    std::array<uint8_t, 16> fill_colours{};
    // Track 0: plain PCM, 8-bit unsigned or 16-bit signed; rate 0: no sound.
    uint32_t audio_rate = 0;
    bool audio_16_bit = false;
    bool audio_stereo = false;
    std::vector<SmackerFrame> frames;
};

std::vector<uint8_t> write_smacker(const SmackerMovie& movie);

} // namespace datakit
