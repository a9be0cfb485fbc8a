/*
 * Adds one sample voice into an interleaved stereo 32-bit accumulator. mix_voice picks one of four
 * mix_run instantiations by bit depth and channel count. Each output frame reads the source frame
 * at the position's integer part and the next one, interpolates between them by the fraction,
 * scales by the gains and advances by the step, starting over or finishing at the end of a pass.
 * mix_step and mix_gains prepare a voice's step and gains, and mix_clamp turns the filled
 * accumulator into 16-bit output.
 */
#include "platform/voice_mixer.h"

#include "platform/byte_order.h"

namespace platform {

namespace {

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// 8-bit data is unsigned with 128 as silence. Subtracting 128 and multiplying by 256 brings it
// into the 16-bit range: 0 gives -32768 and 255 gives 32512.
template <int Bits>
inline int32_t sample_at(const uint8_t* data, uint32_t index)
{
    if constexpr (Bits == 8) {
        return (static_cast<int32_t>(data[index]) - 128) * 256;
    } else {
        return static_cast<int16_t>(read_le16(data + 2 * index));
    }
}

template <int Bits, int Channels>
bool mix_run(MixVoice& v, int32_t* acc, int frames)
{
    const uint8_t* data = v.wave.data;
    const uint32_t total = v.wave.frames;
    const uint64_t length = static_cast<uint64_t>(total) << 32;
    if (v.position >= length) // a looping voice whose step outruns its length
        v.position %= length;
    for (int i = 0; i < frames; ++i) {
        const uint32_t index = static_cast<uint32_t>(v.position >> 32);
        // Past the last frame a looping voice leans on its first one.
        uint32_t after = index + 1;
        if (after >= total)
            after = v.passes_left == 1 ? index : 0;
        // The top 15 of the 32 fraction bits, matching the 15-bit shift of the interpolation. A
        // position halfway between frames gives 0x4000.
        const int32_t frac = static_cast<int32_t>((v.position >> 17) & 0x7FFF);
        int32_t left;
        int32_t right;
        if constexpr (Channels == 1) {
            const int32_t s0 = sample_at<Bits>(data, index);
            const int32_t s1 = sample_at<Bits>(data, after);
            left = right = s0 + (((s1 - s0) * frac) >> 15);
        } else {
            const int32_t l0 = sample_at<Bits>(data, 2 * index);
            const int32_t l1 = sample_at<Bits>(data, 2 * after);
            const int32_t r0 = sample_at<Bits>(data, 2 * index + 1);
            const int32_t r1 = sample_at<Bits>(data, 2 * after + 1);
            left = l0 + (((l1 - l0) * frac) >> 15);
            right = r0 + (((r1 - r0) * frac) >> 15);
        }
        acc[2 * i] += (left * v.gain_left) >> 15;
        acc[2 * i + 1] += (right * v.gain_right) >> 15;
        v.position += v.step;
        if (v.position >= length) {
            // The end of a pass: the voice is done the moment its last frame
            // has been heard, or starts over.
            if (v.passes_left == 1)
                return true;
            if (v.passes_left > 1)
                --v.passes_left;
            v.position %= length;
        }
    }
    return false;
}

} // namespace

// A ratio with 32 fraction bits. An output rate of 0 gives step 0 instead of dividing by zero.
uint64_t mix_step(uint32_t rate, uint32_t output_rate)
{
    if (output_rate == 0)
        return 0;
    return (static_cast<uint64_t>(rate) << 32) / output_rate;
}

// Pan above 64 fades the left side linearly to 0 at 127, and pan below 64 fades the right side to
// 0 at 0. For example, volume and master 127 at pan 64 give exactly UNITY_GAIN on both sides. Pan
// 96 gives pan_left 31*128/63 = 62, so the left gain is about 62/128 of full.
void mix_gains(int volume, int pan, int master, bool stereo, int32_t& left, int32_t& right)
{
    volume = clamp(volume, 0, 127);
    master = clamp(master, 0, 127);
    pan = clamp(pan, 0, 127);
    int pan_left = 128;
    int pan_right = 128;
    if (stereo) {
        if (pan > 64)
            pan_left = (127 - pan) * 128 / 63;
        if (pan < 64)
            pan_right = pan * 128 / 64;
    }
    const int64_t scale = 127 * 127 * 128;
    left = static_cast<int32_t>(int64_t(volume) * master * pan_left * UNITY_GAIN / scale);
    right = static_cast<int32_t>(int64_t(volume) * master * pan_right * UNITY_GAIN / scale);
}

// A voice with no data or no frames counts as finished at once.
bool mix_voice(MixVoice& voice, int32_t* acc, int frames)
{
    if (!voice.wave.data || voice.wave.frames == 0)
        return true;
    if (voice.wave.bits == 8)
        return voice.wave.channels == 1 ? mix_run<8, 1>(voice, acc, frames) : mix_run<8, 2>(voice, acc, frames);
    return voice.wave.channels == 1 ? mix_run<16, 1>(voice, acc, frames) : mix_run<16, 2>(voice, acc, frames);
}

// samples counts int16 values, so it is twice the frame count for stereo.
void mix_clamp(const int32_t* acc, int16_t* out, int samples)
{
    for (int i = 0; i < samples; ++i)
        out[i] = static_cast<int16_t>(clamp(acc[i], -32768, 32767));
}

} // namespace platform
