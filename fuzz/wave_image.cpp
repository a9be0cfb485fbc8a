// Sample images on arbitrary bytes: the reader, then a few blocks of mixing
// at several rates, so every frame the reader lets through is touched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/voice_mixer.h"
#include "platform/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The image in a buffer of its own size, so reading past it is caught.
    std::vector<uint8_t> image(data, data + size);
    platform::WaveImage wave;
    if (!platform::read_wave_image(image.data(), image.size(), wave))
        return 0;
    std::vector<int32_t> acc(2 * 512);
    for (uint32_t out_rate : {8000u, 22050u, 48000u}) {
        platform::MixVoice v;
        v.wave = wave;
        v.step = platform::mix_step(wave.rate, out_rate);
        platform::mix_gains(127, 30, 127, true, v.gain_left, v.gain_right);
        v.passes_left = 2;
        for (int block = 0; block < 64; ++block)
            if (platform::mix_voice(v, acc.data(), 512))
                break;
    }
    return 0;
}
