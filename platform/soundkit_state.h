// The sound kit's records and its one state, shared by soundkit*.cpp. Only
// the kit includes this; everyone else goes through platform/soundkit.h.
//
// Everything the render function reads (drivers, voices, sequences, the
// synthesizer, the end-of-sample queue) is changed only under the device
// lock; timers and the settings belong to the main thread alone.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/midi_synth.h"
#include "platform/sequencer.h"
#include "platform/soundkit.h"
#include "platform/voice_mixer.h"

struct AilDriver {
    int kind; // 1 digital, 2 music
};

struct AilSample {
    AilDigitalDriver* owner;
    platform::MixVoice voice;
    uint32_t status;
    bool has_image;
    int32_t volume;
    int32_t pan;
    int32_t rate;
    int32_t loop_count;
    AilEosCallback eos;
    // Moves on whenever the voice is given new work, so an end-of-sample
    // callback still queued for the old work is dropped.
    uint32_t generation;
    int32_t user[AIL_SAMPLE_USER_WORDS];
};

struct AilStream {
    AilDigitalDriver* owner;
    int16_t* ring; // capacity stereo frames
    uint32_t capacity;
    uint32_t read; // next frame to play
    uint32_t queued;
    int32_t volume;
    int32_t gain_left;
    int32_t gain_right;
};

struct AilSequence {
    AilMidiDriver* owner;
    platform::Sequencer player;
};

namespace platform {

struct KitDigitalDriver : AilDigitalDriver {
    AilDriver low;
    int32_t master;
};

struct KitMidiDriver : AilMidiDriver {
    AilDriver low;
    int32_t master;
};

struct EosEvent {
    AilSample* sample;
    uint32_t generation;
};

struct KitTimer {
    bool used;
    bool running;
    AilTimerCallback callback;
    uint32_t hz;
    uint64_t start_ms;
    uint64_t ticks; // delivered since start_ms
};

constexpr int EOS_QUEUE_SIZE = 256;

struct SoundKitState {
    AilAllocFunction allocate = nullptr;
    AilFreeFunction release = nullptr;
    bool started = false;
    std::string driver_directory;
    std::string gtl_prefix;
    int32_t preferences[AIL_PREF_COUNT] = {};
    std::string last_error;
    AudioBackend backend = AudioBackend::real;
    std::vector<std::string> soundfonts;
    bool told_no_music = false;
    bool told_silent = false;

    // The output, shared by both drivers.
    std::unique_ptr<AudioDevice> device;
    int device_users = 0;
    NullAudioDevice* null_device = nullptr;
    std::unique_ptr<MidiSynth> synth;
    NullMidiSynth* null_synth = nullptr;

    KitDigitalDriver* digital = nullptr;
    KitMidiDriver* music = nullptr;
    AilSample* samples[AIL_MAX_SAMPLES] = {};
    int sample_count = 0;
    AilStream* streams[AIL_MAX_STREAMS] = {};
    int stream_count = 0;
    AilSequence* sequences[AIL_MAX_SEQUENCES] = {};
    int sequence_count = 0;

    // Render scratch, sized when the device opens.
    std::vector<int32_t> mix;
    std::vector<float> music_mix;
    int output_rate = 22050;
    uint32_t tick_phase = 0; // output frames × 120, modulo the rate
    std::atomic<int> peak{0};

    EosEvent eos_queue[EOS_QUEUE_SIZE] = {};
    int eos_count = 0;

    KitTimer timers[AIL_MAX_TIMERS] = {};
    bool in_pump = false;
    // Moves on when drivers go, so callbacks queued before are dropped.
    uint32_t epoch = 0;
};

SoundKitState& sound_kit_state();

// Shared helpers of the kit's files.
void kit_set_error(const std::string& text);
void* kit_allocate(size_t size);
void kit_release(void* p);
// Locks the output while alive (nothing when there is no device).
class KitLock {
public:
    KitLock();
    ~KitLock();
    KitLock(const KitLock&) = delete;
    KitLock& operator=(const KitLock&) = delete;
};
// Recomputes a voice's gains and step from its settings.
void kit_update_voice(AilSample* s);
// Queues an end-of-sample callback (under the lock).
void kit_queue_eos(AilSample* s);
// Frees every voice / sequence (under the lock).
void kit_free_samples();
void kit_free_sequences();
void kit_free_streams();
// Adds what the streams have queued into the accumulator (under the lock).
void kit_mix_streams(int32_t* acc, int frames);
// Recomputes every stream's gains (master volume or stereo changed).
void kit_update_streams();
// Renders the output: the device's render function.
void kit_render(void* user, int16_t* out, int frames);

} // namespace platform
