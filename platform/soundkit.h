// The sound kit: the audio library the sound layer sits on. It installs one
// digital driver and one music driver (from the driver records DIG.INI and
// MDI.INI, or by a driver file name), hands out sample voices and XMIDI
// sequence handles, keeps master volumes, preferences and timers, and
// reports its last error as text.
//
// Drivers of this kit:
//   MIXER.DIG    our voice mixer on the machine's audio device
//   GMSYNTH.MDI  a General MIDI synthesizer (type 0)
// The audio back end under them is chosen with platform::set_audio_backend:
// the real one is SDL audio with FluidSynth; the null one is silent but runs
// voices, sequences and timers on the program's clock.
//
// Threads: the real device mixes on its own thread; every operation here runs
// on the main thread and reaches the mixer under the device lock. Timer
// callbacks and end-of-sample callbacks never run on the audio thread: they
// are queued and run on the main thread by platform::audio_pump(), which the
// main loop calls from its waits (or installs as the clock's pump hook).
//
// Driver records (DIG.INI, MDI.INI) are text, one setting a line, a key and
// its value separated by blanks; lines starting with ';' are comments; keys
// are read without regard to case and unknown keys are skipped:
//   DEVICE_NAME   the device's name for people (the rest of the line)
//   DRIVER_NAME   the driver file, e.g. MIXER.DIG, or "None" for no driver
//   IO_ADDR       I/O base address, hexadecimal
//   IRQ           interrupt number, decimal (-1 none)
//   DMA_8_BIT     8-bit DMA channel, decimal (-1 none)
//   DMA_16_BIT    16-bit DMA channel, decimal (-1 none)
// A record without DRIVER_NAME is not a record. The kit looks for the files
// in the driver directory first, then in the current directory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AilSample;
struct AilSequence;
struct AilStream;
struct AilDriver; // a low-level driver, as AIL_call_driver reaches it

struct AilIoParameters {
    int16_t io;
    int16_t irq;
    int16_t dma_8_bit;
    int16_t dma_16_bit;
    int32_t reserved[4];
};

struct AilIniRecord {
    char device_name[128];
    char driver_name[128];
    AilIoParameters io;
};

struct AilDigitalDriver {
    AilIniRecord ini; // what it was installed as
    AilDriver* driver;
};

struct AilMidiDriver {
    AilIniRecord ini;
    AilDriver* driver; // the low-level driver (second field)
};

// Registers of a raw driver call: word 0 returns the status (0 success).
struct AilDriverRegisters {
    uint16_t words[6];
};

using AilTimer = int32_t; // -1: none
using AilTimerCallback = void (*)(AilTimer timer);
using AilEosCallback = void (*)(AilSample* sample);
using AilAllocFunction = void* (*)(uint32_t size);
using AilFreeFunction = int (*)(void* address); // result ignored

// Sample and sequence status.
constexpr uint32_t AIL_SAMPLE_DONE = 2;
constexpr uint32_t AIL_SAMPLE_PLAYING = 4;
constexpr uint32_t AIL_SEQUENCE_DONE = 2;
constexpr uint32_t AIL_SEQUENCE_PLAYING = 4;
constexpr uint32_t AIL_SEQUENCE_STOPPED = 8; // paused by AIL_stop_sequence

// Preferences (AIL_set_preference numbers). Those marked * act on this kit;
// the others are kept and read back but change nothing here.
enum AilPreference : uint32_t {
    AIL_PREF_DIG_SERVICE_RATE = 0,        //   buffer service rate, Hz
    AIL_PREF_DIG_HARDWARE_RATE = 1,       // * output rate, Hz (8,000 to 48,000)
    AIL_PREF_DIG_LATENCY = 3,             // * output latency, ms: picks the block size
    AIL_PREF_DIG_MIXER_CHANNELS = 4,      // * sample voices that can be allocated
    AIL_PREF_DIG_DEFAULT_VOLUME = 5,      // * volume a voice gets from AIL_init_sample
    AIL_PREF_DIG_RESAMPLING_TOLERANCE = 6,
    AIL_PREF_DIG_STEREO = 7,              // * 0: the pan of every voice is ignored
    AIL_PREF_DIG_16_BIT = 8,
    AIL_PREF_DIG_16_BIT_DMA = 9,
    AIL_PREF_MDI_SERVICE_RATE = 11,
    AIL_PREF_MDI_SEQUENCES = 12,          // * sequence handles that can be allocated
    AIL_PREF_MDI_DEFAULT_VOLUME = 13,     // * volume a sequence gets from AIL_init_sequence
    AIL_PREF_MDI_14 = 14,
    AIL_PREF_MDI_15 = 15,
    AIL_PREF_MDI_PITCH_BEND_RANGE = 16,   // * semitones, set on every channel at a song's start
    AIL_PREF_SCAN_FOR_HARDWARE = 17,
    AIL_PREF_COUNT = 32,
};

// Sample voices that can exist at once, whatever the preference says.
constexpr int AIL_MAX_SAMPLES = 64;
constexpr int AIL_MAX_TIMERS = 16;
constexpr int AIL_MAX_SEQUENCES = 8;
constexpr int AIL_SAMPLE_USER_WORDS = 8;

// The request number of AIL_call_driver that reaches a driver's extensions.
constexpr int32_t AIL_DRIVER_EXTENSION_CALL = 0x506;

// --- start-up, drivers, preferences ---------------------------------------

// Where the kit's own records come from (default: the C runtime).
void MilesSetAllocFunction(AilAllocFunction allocate);
void MilesSetFreeFunction(AilFreeFunction release);

int32_t AIL_startup();
// Removes every driver, voice, sequence and timer.
void AIL_shutdown();
void AIL_set_driver_directory(const char* directory);
// Returns the previous value; numbers outside the table are ignored (0).
int32_t AIL_set_preference(uint32_t number, int32_t value);
// Text of the last failure, "" when none.
const char* AIL_last_error();

// Reads a driver record file; non-zero when it was found and read.
int32_t AIL_API_read_INI(AilIniRecord* record, const char* filename);
// Install from DIG.INI / MDI.INI: 0 on success (the driver is stored through
// the pointer), else non-zero with AIL_last_error saying why.
int32_t AIL_install_DIG_INI(AilDigitalDriver** driver);
int32_t AIL_install_MDI_INI(AilMidiDriver** driver);
// Install a driver by its file name: the driver, or null.
AilDigitalDriver* AIL_install_DIG_driver_file(const char* filename, const AilIoParameters* io);
AilMidiDriver* AIL_install_MDI_driver_file(const char* filename, const AilIoParameters* io);
void AIL_uninstall_DIG_driver(AilDigitalDriver* driver);
void AIL_uninstall_MDI_driver(AilMidiDriver* driver);
// 0 General MIDI, 1 or 2 FM synthesis, other values other kinds.
int32_t AIL_MDI_driver_type(AilMidiDriver* driver);
// Prefix of timbre files (FM drivers only; kept, unused by this kit's drivers).
void AIL_set_GTL_filename_prefix(const char* prefix);
// 0 to 127.
void AIL_set_digital_master_volume(AilDigitalDriver* driver, int32_t volume);
void AIL_set_XMIDI_master_volume(AilMidiDriver* driver, int32_t volume);
// A raw request to a low-level driver. This kit's drivers have no
// extensions: every request answers with a non-zero status in word 0.
void AIL_call_driver(AilDriver* driver, int32_t function, const AilDriverRegisters* in, AilDriverRegisters* out);

// --- timers ----------------------------------------------------------------

// A timer calls back at its frequency once started; -1 when none is free.
AilTimer AIL_register_timer(AilTimerCallback callback);
void AIL_set_timer_frequency(AilTimer timer, uint32_t hz);
void AIL_start_timer(AilTimer timer);
// Safe from inside the timer's own callback.
void AIL_release_timer_handle(AilTimer timer);

// --- samples ---------------------------------------------------------------

// One voice of the digital driver, or null when none is left.
AilSample* AIL_allocate_sample_handle(AilDigitalDriver* driver);
// Ends what the voice plays (without its end-of-sample callback) and resets
// its volume, pan, rate and loop count. The callback and the user words stay.
void AIL_init_sample(AilSample* sample);
// Points the voice at a sample image (see platform/wave.h) of `image_size`
// bytes, which the caller keeps in place while it plays; `block` is kept
// for form (images hold one block). Takes the image's rate. 1 when the image
// was accepted, else 0.
int32_t AIL_set_sample_file(AilSample* sample, const void* image, int32_t block, uint32_t image_size);
void AIL_set_sample_volume(AilSample* sample, int32_t volume);       // 0 to 127
void AIL_set_sample_pan(AilSample* sample, int32_t pan);             // 0 left, 64 centre, 127 right
// 0 or less plays at the image's own rate.
void AIL_set_sample_playback_rate(AilSample* sample, int32_t hz);
int32_t AIL_sample_playback_rate(AilSample* sample);
// Passes to play: 0 endless. Set while playing, the pass in progress counts,
// so 1 lets the voice end at the end of its current pass.
void AIL_set_sample_loop_count(AilSample* sample, int32_t count);
void AIL_start_sample(AilSample* sample);
// Stops at once; the voice becomes done and its end-of-sample callback is
// queued.
void AIL_end_sample(AilSample* sample);
uint32_t AIL_sample_status(AilSample* sample);
// Called on the main thread (by audio_pump) once for each pass-out or end of
// the voice; dropped if the voice was given a new sample meanwhile. Returns
// the previous callback.
AilEosCallback AIL_register_EOS_callback(AilSample* sample, AilEosCallback callback);
void AIL_set_sample_user_data(AilSample* sample, uint32_t index, int32_t value);
int32_t AIL_sample_user_data(AilSample* sample, uint32_t index);

// --- streams -----------------------------------------------------------------

// A stream voice plays PCM that its owner hands in piece by piece (a movie's
// sound): 16-bit stereo frames at the driver's output rate, queued in a ring
// of AIL_STREAM_SECONDS and mixed with the sample voices. When the ring runs
// dry the stream is silent until more comes.
constexpr int AIL_MAX_STREAMS = 2;
constexpr int AIL_STREAM_SECONDS = 2;

// A stream voice of the digital driver, or null when none is left.
AilStream* AIL_allocate_stream_handle(AilDigitalDriver* driver);
void AIL_release_stream_handle(AilStream* stream);
// Frames a second the stream plays at (the output rate); 0 for no stream.
int32_t AIL_stream_rate(AilStream* stream);
// Queues up to `frames` interleaved left, right frames; returns how many
// were taken (fewer when the ring is full).
uint32_t AIL_write_stream(AilStream* stream, const int16_t* stereo, uint32_t frames);
// Frames queued and not yet played.
uint32_t AIL_stream_queued(AilStream* stream);
void AIL_set_stream_volume(AilStream* stream, int32_t volume); // 0 to 127
// Drops what is queued.
void AIL_clear_stream(AilStream* stream);

// --- XMIDI sequences -----------------------------------------------------------

AilSequence* AIL_allocate_sequence_handle(AilMidiDriver* driver);
// Loads sequence `sequence_num` (from 0) of an XMIDI image of `image_size`
// bytes (decoded at once; the image may go afterwards). Ends what the handle
// played and resets its volume. 1 on success, 0 for a malformed image.
int32_t AIL_init_sequence(AilSequence* sequence, const void* image, int32_t sequence_num, uint32_t image_size);
void AIL_start_sequence(AilSequence* sequence);
void AIL_stop_sequence(AilSequence* sequence);   // pause
void AIL_resume_sequence(AilSequence* sequence);
void AIL_end_sequence(AilSequence* sequence);
// Moves the sequence's volume (0 to 127) there over `ms` milliseconds.
void AIL_set_sequence_volume(AilSequence* sequence, int32_t volume, int32_t ms);
uint32_t AIL_sequence_status(AilSequence* sequence);

namespace platform {

class AudioDevice;
class MidiSynth;
class NullAudioDevice;
class NullMidiSynth;

enum class AudioBackend { real, null };
// Takes effect at the next driver installation.
void set_audio_backend(AudioBackend backend);
AudioBackend audio_backend();

// The real back end's device and synthesizer. They live in the library of
// the real back ends (hosp_platform_real), which only the programs that play
// sound link; such a program hands them over with use_real_audio() before
// the first driver installation. Without them the real back end has no
// device, and installing a driver on it fails with that reason.
struct RealAudio {
    std::unique_ptr<AudioDevice> (*device)();
    std::unique_ptr<MidiSynth> (*synth)(int rate, const std::vector<std::string>& soundfonts, std::string& error);
};
void set_real_audio(const RealAudio& real);
// SDL audio and FluidSynth; defined in the real back ends' library.
void use_real_audio();

// Runs on the main thread what the audio side has for it: renders the null
// device up to the clock, then delivers end-of-sample callbacks and timer
// ticks due by the clock, in time order. Does nothing when called from
// inside itself.
void audio_pump();

// Where the real music driver looks for a General MIDI soundfont, in order
// (default: Debian's paths, platform::debian_soundfont_paths()).
void set_soundfont_paths(const char* const* paths, size_t count);

// The null back end's device and synthesizer while a driver uses them, for
// tests; null otherwise.
NullAudioDevice* null_audio_device();
NullMidiSynth* null_midi_synth();
// The largest absolute sample of the last block the device rendered.
int audio_output_peak();
// The value a channel's controller holds in the music synthesizer now (0
// without a music driver).
int music_controller(int channel, int number);

// Shuts the kit down and forgets every setting: for tests.
void sound_kit_reset();

} // namespace platform
