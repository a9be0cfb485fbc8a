// Writer of sample images: RIFF WAVE files of plain PCM.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

// 16-bit signed samples, interleaved when stereo.
std::vector<uint8_t> write_wave16(const std::vector<int16_t>& samples, int channels, uint32_t rate);
// 8-bit unsigned samples (128 is silence), interleaved when stereo.
std::vector<uint8_t> write_wave8(const std::vector<uint8_t>& samples, int channels, uint32_t rate);

} // namespace datakit
