// The voice mixer with 16 voices playing at once, their rates and pans
// changed every block as the game's moving sounds do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/voice_mixer.h"
#include "tools/datakit/wave_writer.h"

namespace {

// The output rate sets each voice's step through mix_step and converts mixed frames into seconds
// of sound for the realtime_x counter.
constexpr uint32_t OUTPUT_RATE = 22050;
constexpr int VOICES = 16;
constexpr int BLOCK = 1024;

void BM_Mix16Voices(benchmark::State& state)
{
    // The benchmark is registered with the arguments 16 and 8, and any value other than 8 picks
    // 16-bit images.
    const bool eight_bit = state.range(0) == 8;
    // One second of noise-like sound a voice, 11,025 Hz like small effects.
    std::vector<std::vector<uint8_t>> images;
    uint32_t seed = 1;
    for (int v = 0; v < VOICES; ++v) {
        std::vector<int16_t> pcm16(11025);
        std::vector<uint8_t> pcm8(11025);
        for (size_t i = 0; i < pcm16.size(); ++i) {
            // This is a linear congruential step from seed 1. The first draw is 1103527590, which
            // gives a 16-bit sample of 16838 and an 8-bit sample of 65.
            seed = seed * 1103515245 + 12345;
            pcm16[i] = static_cast<int16_t>(seed >> 16);
            // The 8-bit sample is the top byte of the same draw as the 16-bit one, so both depths
            // carry the same noise.
            pcm8[i] = static_cast<uint8_t>(seed >> 24);
        }
        // Both buffers are filled, but only the one matching the chosen depth is written into the
        // voice's wave image.
        images.push_back(eight_bit ? datakit::write_wave8(pcm8, 1, 11025) : datakit::write_wave16(pcm16, 1, 11025));
    }
    std::vector<platform::MixVoice> voices(VOICES);
    for (int v = 0; v < VOICES; ++v) {
        platform::read_wave_image(images[v].data(), images[v].size(), voices[v].wave);
        voices[v].passes_left = 0; // endless
    }
    // The buffers hold interleaved left and right samples, hence 2 * BLOCK. The accumulator is
    // 32-bit so that sixteen voices can be summed before mix_clamp narrows them.
    std::vector<int32_t> acc(2 * BLOCK);
    std::vector<int16_t> out(2 * BLOCK);
    int block = 0;
    for (auto _ : state) {
        // Every voice is mixed into the same accumulator, so it is zeroed at the start of each
        // block.
        std::fill(acc.begin(), acc.end(), 0);
        for (int v = 0; v < VOICES; ++v) {
            // Pitch sweeps 50 % to 200 %, pans sweep across.
            const uint32_t rate = 5512 + static_cast<uint32_t>((block * 37 + v * 911) % 16538);
            voices[v].step = platform::mix_step(rate, OUTPUT_RATE);
            platform::mix_gains(100, (block * 3 + v * 8) % 128, 127, true, voices[v].gain_left,
                                voices[v].gain_right);
            platform::mix_voice(voices[v], acc.data(), BLOCK);
        }
        platform::mix_clamp(acc.data(), out.data(), 2 * BLOCK);
        benchmark::DoNotOptimize(out.data());
        ++block;
    }
    state.SetItemsProcessed(state.iterations() * BLOCK);
    // kIsRate divides this count by the elapsed time, so the counter reads as seconds of sound
    // mixed per second of running.
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * BLOCK / OUTPUT_RATE,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix16Voices)->Arg(16)->Arg(8);

} // namespace
