// The voice mixer: adds one playing sample into a 32-bit stereo accumulator
// at the output rate, resampling by linear interpolation, with its left and
// right gains, passing over its loops and noticing its end.
//
// No third-party code: the real and the null audio devices both mix here.
#pragma once
#include <cstdint>

#include "platform/wave.h"

namespace platform {

// Gains are fixed point with 15 fraction bits: UNITY_GAIN passes a sample
// unchanged.
constexpr int32_t UNITY_GAIN = 1 << 15;

struct MixVoice {
    WaveImage wave;
    uint64_t position = 0; // source frames, 32 fraction bits
    uint64_t step = 0;     // source frames per output frame, 32 fraction bits
    int32_t gain_left = 0;
    int32_t gain_right = 0;
    // Passes still to play, the one in progress included; 0 = endless.
    uint32_t passes_left = 1;
};

// The step for playing at `rate` frames a second on an output of
// `output_rate`.
uint64_t mix_step(uint32_t rate, uint32_t output_rate);

// Left and right gains for a volume (0 to 127), a pan (0 left, 64 centre,
// 127 right) and a master volume (0 to 127). Centre plays full on both
// sides; towards one side the other fades to nothing. Without stereo the pan
// is ignored. Values outside their ranges are clamped.
void mix_gains(int volume, int pan, int master, bool stereo, int32_t& left, int32_t& right);

// Adds up to `frames` output frames of the voice into `acc` (interleaved
// left, right). Returns true when the voice played its last pass out within
// these frames; it then adds nothing more.
bool mix_voice(MixVoice& voice, int32_t* acc, int frames);

// Clamps the accumulator into 16-bit output samples (`samples` values).
void mix_clamp(const int32_t* acc, int16_t* out, int samples);

} // namespace platform
