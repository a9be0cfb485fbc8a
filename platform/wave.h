// Sample images the sound kit plays: RIFF WAVE files of plain PCM, 8-bit
// unsigned or 16-bit signed, mono or stereo, at any rate. The sample data is
// used where it lies in the image; nothing is copied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct WaveImage {
    const uint8_t* data = nullptr; // first frame
    uint32_t frames = 0;
    uint32_t rate = 0;             // frames per second the image declares
    uint8_t channels = 0;          // 1 or 2
    uint8_t bits = 0;              // 8 or 16
};

// Reads the image's header within its `size` bytes. A data chunk that claims
// more bytes than the image holds is cut to what is there; anything else
// malformed is refused (false, with the reason in `error` when given).
bool read_wave_image(const uint8_t* image, size_t size, WaveImage& out, std::string* error = nullptr);

} // namespace platform
