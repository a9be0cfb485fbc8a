// The sound kit's sample voices.
#include <cstring>
#include <new>

#include "platform/soundkit_state.h"

namespace platform {

namespace {

// Returns v kept within lo..hi. For example, clamp(200, 0, 127) gives 127 and clamp(-5, 0, 127)
// gives 0.
int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A handle counts only while a digital driver exists and the pointer is among the first
// sample_count entries of the kit's table. A released or foreign pointer is therefore refused by a
// linear search before anything reads through it.
bool valid(AilSample* s)
{
    SoundKitState& k = sound_kit_state();
    if (!s || !k.digital)
        return false;
    for (int i = 0; i < k.sample_count; ++i)
        if (k.samples[i] == s)
            return true;
    return false;
}

// Puts a voice back to its fresh state: done, no image, the default volume from the preferences,
// centred pan 64, rate 0 and one pass. Moving generation on drops any end-of-sample callback still
// queued for earlier work. The final kit_update_voice recomputes the gains, and a zero step from
// the zero rate.
void reset_voice(AilSample* s)
{
    SoundKitState& k = sound_kit_state();
    s->status = AIL_SAMPLE_DONE;
    s->has_image = false;
    s->voice = MixVoice{};
    s->volume = clamp(k.preferences[AIL_PREF_DIG_DEFAULT_VOLUME], 0, 127);
    s->pan = 64;
    s->rate = 0;
    s->loop_count = 1;
    ++s->generation;
    kit_update_voice(s);
}

} // namespace

// The gains come from volume, pan, the digital driver's master volume (127 without a driver) and
// the stereo preference. The step comes from the rate and the output rate, and a rate of 0 or
// below gives step 0. For example, rate 11025 on a 22050 output gives step 2^31, half a source
// frame per output frame.
void kit_update_voice(AilSample* s)
{
    SoundKitState& k = sound_kit_state();
    const int master = k.digital ? static_cast<KitDigitalDriver*>(k.digital)->master : 127;
    mix_gains(s->volume, s->pan, master, k.preferences[AIL_PREF_DIG_STEREO] != 0, s->voice.gain_left,
              s->voice.gain_right);
    s->voice.step = mix_step(static_cast<uint32_t>(s->rate > 0 ? s->rate : 0), static_cast<uint32_t>(k.output_rate));
}

// Runs each voice's destructor, hands its memory back to the kit's allocator and nulls its slot,
// so no stale pointer stays in the table.
void kit_free_samples()
{
    SoundKitState& k = sound_kit_state();
    for (int i = 0; i < k.sample_count; ++i) {
        k.samples[i]->~AilSample();
        kit_release(k.samples[i]);
        k.samples[i] = nullptr;
    }
    k.sample_count = 0;
}

} // namespace platform

using namespace platform;

// Only the kit's current digital driver is accepted. The voice count is capped by the
// mixer-channels preference clamped to 0..AIL_MAX_SAMPLES, so a preference of 0 refuses every
// allocation. The record is built in place and fully set up before the lock is taken and it joins
// the table, so the render function never sees a half-made voice.
AilSample* AIL_allocate_sample_handle(AilDigitalDriver* driver)
{
    SoundKitState& k = sound_kit_state();
    if (!driver || driver != k.digital)
        return nullptr;
    const int limit = clamp(k.preferences[AIL_PREF_DIG_MIXER_CHANNELS], 0, AIL_MAX_SAMPLES);
    if (k.sample_count >= limit) {
        kit_set_error("no sample voice free");
        return nullptr;
    }
    void* p = kit_allocate(sizeof(AilSample));
    if (!p) {
        kit_set_error("out of memory");
        return nullptr;
    }
    auto* s = new (p) AilSample();
    s->owner = driver;
    s->eos = nullptr;
    s->generation = 0;
    std::memset(s->user, 0, sizeof s->user);
    reset_voice(s);
    KitLock lock;
    k.samples[k.sample_count++] = s;
    return s;
}

void AIL_init_sample(AilSample* s)
{
    if (!valid(s))
        return;
    KitLock lock;
    reset_voice(s);
}

// The image is parsed before the lock, and on refusal the voice is left as it was. The third
// argument is ignored. A playing voice is stopped and its generation moved on, so an end callback
// queued for the old image is dropped. The rate becomes the image's own, and the wave's data
// points into the caller's image.
int32_t AIL_set_sample_file(AilSample* s, const void* image, int32_t, uint32_t image_size)
{
    if (!valid(s))
        return 0;
    WaveImage wave;
    std::string why;
    if (!read_wave_image(static_cast<const uint8_t*>(image), image_size, wave, &why)) {
        kit_set_error("sample image refused: " + why);
        return 0;
    }
    KitLock lock;
    if (s->status == AIL_SAMPLE_PLAYING) {
        s->status = AIL_SAMPLE_DONE;
        ++s->generation;
    }
    s->voice.wave = wave;
    s->voice.position = 0;
    s->rate = static_cast<int32_t>(wave.rate);
    s->has_image = true;
    kit_update_voice(s);
    return 1;
}

void AIL_set_sample_volume(AilSample* s, int32_t volume)
{
    if (!valid(s))
        return;
    KitLock lock;
    s->volume = clamp(volume, 0, 127);
    kit_update_voice(s);
}

void AIL_set_sample_pan(AilSample* s, int32_t pan)
{
    if (!valid(s))
        return;
    KitLock lock;
    s->pan = clamp(pan, 0, 127);
    kit_update_voice(s);
}

void AIL_set_sample_playback_rate(AilSample* s, int32_t hz)
{
    if (!valid(s))
        return;
    KitLock lock;
    // No rate at all would hold the voice on one frame for ever: it plays at
    // the image's own. The top is far above anything heard and keeps the
    // step's arithmetic small.
    s->rate = hz > 0 ? clamp(hz, 1, 1000000) : static_cast<int32_t>(s->voice.wave.rate);
    kit_update_voice(s);
}

int32_t AIL_sample_playback_rate(AilSample* s) { return valid(s) ? s->rate : 0; }

// A negative count becomes 1, and 0 passes through as endless play. Only a playing voice has its
// remaining passes replaced, counted from the pass in progress.
void AIL_set_sample_loop_count(AilSample* s, int32_t count)
{
    if (!valid(s))
        return;
    KitLock lock;
    s->loop_count = count < 0 ? 1 : count;
    if (s->status == AIL_SAMPLE_PLAYING)
        s->voice.passes_left = static_cast<uint32_t>(s->loop_count);
}

// Position, passes, generation and the gains and step are all set before status becomes playing,
// under one lock. The render function therefore sees either the old voice or one fully ready.
void AIL_start_sample(AilSample* s)
{
    if (!valid(s) || !s->has_image)
        return;
    KitLock lock;
    s->voice.position = 0;
    s->voice.passes_left = static_cast<uint32_t>(s->loop_count);
    ++s->generation;
    kit_update_voice(s);
    s->status = AIL_SAMPLE_PLAYING;
}

// Only a playing voice is stopped, and its end-of-sample callback is queued as if it had run out.
// A second call queues nothing.
void AIL_end_sample(AilSample* s)
{
    if (!valid(s))
        return;
    KitLock lock;
    if (s->status != AIL_SAMPLE_PLAYING)
        return;
    s->status = AIL_SAMPLE_DONE;
    kit_queue_eos(s);
}

// An unknown handle reports done rather than failing.
uint32_t AIL_sample_status(AilSample* s)
{
    if (!valid(s))
        return AIL_SAMPLE_DONE;
    KitLock lock;
    return s->status;
}

// The previous callback is returned so the caller can restore it. An unknown handle stores nothing
// and returns null.
AilEosCallback AIL_register_EOS_callback(AilSample* s, AilEosCallback callback)
{
    if (!valid(s))
        return nullptr;
    const AilEosCallback old = s->eos;
    s->eos = callback;
    return old;
}

// An index at or above AIL_SAMPLE_USER_WORDS is ignored here and reads back as 0.
void AIL_set_sample_user_data(AilSample* s, uint32_t index, int32_t value)
{
    if (valid(s) && index < AIL_SAMPLE_USER_WORDS)
        s->user[index] = value;
}

int32_t AIL_sample_user_data(AilSample* s, uint32_t index)
{
    if (valid(s) && index < AIL_SAMPLE_USER_WORDS)
        return s->user[index];
    return 0;
}
