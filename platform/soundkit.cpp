// The sound kit's start-up, drivers, preferences, timers, the main-thread
// pump and the render function.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/clock.h"
#include "platform/driver_ini.h"
#include "platform/files.h"
#include "platform/soundkit_state.h"

namespace platform {

namespace {

// Driver file names are compared with same_name on the base name only, so any directory and any
// letter case are accepted.
constexpr const char* DIGITAL_DRIVER_FILE = "MIXER.DIG";
constexpr const char* MUSIC_DRIVER_FILE = "GMSYNTH.MDI";
// Device names are written into each installed driver's ini record; the INI installers then
// overwrite them with the record's own name.
constexpr const char* DIGITAL_DEVICE_NAME = "Voice mixer on the audio device";
constexpr const char* MUSIC_DEVICE_NAME = "General MIDI synthesizer";

// Restored by set_defaults and indexed by the AIL_PREF_* numbers.
constexpr int32_t DEFAULT_PREFERENCES[AIL_PREF_COUNT] = {
    200, 22050, 0, 100, 16, 127, 655, 1, 1, 1, 0, 120, 8, 127, 0, 0, 2, 1,
};

// Resets only settings. Drivers, timers and the device are left to AIL_shutdown, and the told_*
// flags to sound_kit_reset. The back end returns to real.
void set_defaults(SoundKitState& s)
{
    s.allocate = nullptr;
    s.release = nullptr;
    s.driver_directory.clear();
    s.gtl_prefix.clear();
    std::memcpy(s.preferences, DEFAULT_PREFERENCES, sizeof s.preferences);
    s.last_error.clear();
    s.backend = AudioBackend::real;
    s.soundfonts = debian_soundfont_paths();
}

// What the program links for the real back end; set once, kept by the
// kit's reset.
RealAudio& real_audio()
{
    static RealAudio real{};
    return real;
}

// Runs once, through the static initialiser in sound_kit_state.
SoundKitState& make_state()
{
    static SoundKitState s;
    set_defaults(s);
    return s;
}

// The clock in milliseconds. Reading it runs the clock's pump hook, which may
// be audio_pump: that must not run in the middle of a kit operation.
uint64_t now_ms()
{
    SoundKitState& s = sound_kit_state();
    const bool was = s.in_pump;
    s.in_pump = true;
    const uint64_t ms = static_cast<uint64_t>(clock().hundredths()) * 10;
    s.in_pump = was;
    return ms;
}

// ASCII-only, case-insensitive equality: "mixer.dig" matches "MIXER.DIG", and a string that is a
// prefix of the other does not match.
bool same_name(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return *a == *b;
}

// The file name without any directory.
const char* base_name(const char* path)
{
    // Slash, backslash and a drive colon all end a directory part: "C:\SOUND\MIXER.DIG" gives
    // "MIXER.DIG".
    const char* b = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            b = p + 1;
    return b;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The output block: about half the latency, a power of two.
int block_frames_for(int rate, int latency_ms)
{
    // Latency is clamped to 10..1000 ms and the block to 256..4096 frames. Example: 22050 Hz at
    // 100 ms wants 1102 frames, and doubling from 256 stops at 1024 because 2048 exceeds 1102.
    const int64_t want = int64_t(rate) * clamp(latency_ms, 10, 1000) / 2000;
    int block = 256;
    while (block * 2 <= want && block < 4096)
        block *= 2;
    return block;
}

// The output is shared by count: a second driver reuses the open device and adds one user. The mix
// buffers hold interleaved stereo, two values per frame, and are sized before open because
// rendering may start at once. If the device picks another rate or a larger block, that is taken
// up under its lock; the buffers grow but never shrink. On failure the device is destroyed and the
// message prints once.
bool acquire_output(std::string& error)
{
    SoundKitState& s = sound_kit_state();
    if (s.device) {
        ++s.device_users;
        return true;
    }
    std::unique_ptr<AudioDevice> device;
    NullAudioDevice* null_device = nullptr;
    if (s.backend == AudioBackend::null) {
        auto d = std::make_unique<NullAudioDevice>();
        null_device = d.get();
        device = std::move(d);
    } else if (real_audio().device) {
        device = real_audio().device();
    }
    if (!device) {
        error = "no audio device in this program";
        return false;
    }
    const int rate = clamp(s.preferences[AIL_PREF_DIG_HARDWARE_RATE], 8000, 48000);
    const int block = block_frames_for(rate, s.preferences[AIL_PREF_DIG_LATENCY]);
    s.mix.assign(static_cast<size_t>(block) * 2, 0);
    s.music_mix.assign(static_cast<size_t>(block) * 2, 0.0f);
    s.tick_phase = 0;
    s.output_rate = rate;
    // The render function may run as soon as the device opens; it finds no
    // driver yet.
    if (!device->open(rate, block, kit_render, nullptr, now_ms(), error)) {
        // Both drivers ask for the output; the game goes on without either.
        if (!s.told_silent) {
            std::fprintf(stderr, "The game runs silent: %s\n", error.c_str());
            s.told_silent = true;
        }
        return false;
    }
    device->lock();
    s.output_rate = device->rate();
    if (static_cast<size_t>(device->block_frames()) * 2 > s.mix.size()) {
        s.mix.assign(static_cast<size_t>(device->block_frames()) * 2, 0);
        s.music_mix.assign(static_cast<size_t>(device->block_frames()) * 2, 0.0f);
    }
    device->unlock();
    s.device = std::move(device);
    s.null_device = null_device;
    s.device_users = 1;
    return true;
}

// Each successful acquire_output must be matched by one call. The last user destroys the device.
void release_output()
{
    SoundKitState& s = sound_kit_state();
    if (--s.device_users > 0)
        return;
    s.device.reset(); // stops the render thread
    s.null_device = nullptr;
    s.device_users = 0;
    s.peak = 0;
}

// Records come from kit_allocate, so they use the game's allocator when one is set; free_record
// runs the destructor before giving the memory back.
template <typename T>
T* make_record()
{
    void* p = kit_allocate(sizeof(T));
    return p ? new (p) T() : nullptr;
}

template <typename T>
void free_record(T* r)
{
    if (!r)
        return;
    r->~T();
    kit_release(r);
}

// The record is zeroed first, and snprintf truncates each name to its field with a terminator.
// Without io parameters, every port, IRQ and DMA value is -1.
void fill_ini(AilIniRecord& ini, const char* device, const char* file, const AilIoParameters* io)
{
    std::memset(&ini, 0, sizeof ini);
    std::snprintf(ini.device_name, sizeof ini.device_name, "%s", device);
    std::snprintf(ini.driver_name, sizeof ini.driver_name, "%s", file);
    if (io)
        ini.io = *io;
    else
        ini.io.io = ini.io.irq = ini.io.dma_8_bit = ini.io.dma_16_bit = -1;
}

bool check_started()
{
    if (sound_kit_state().started)
        return true;
    kit_set_error("the sound kit is not started");
    return false;
}

// Reads a driver record from the driver directory or the current directory.
bool read_ini(const char* filename, AilIniRecord& record)
{
    // Looks in the driver directory, joined with a backslash, first, then in the current
    // directory. Directories and unreadable files are skipped. A file that is found but does not
    // parse ends the search with an error, without trying the next place.
    SoundKitState& s = sound_kit_state();
    std::vector<std::string> places;
    if (!s.driver_directory.empty())
        places.push_back(s.driver_directory + "\\" + filename);
    places.push_back(filename);
    Files& fs = files();
    for (const std::string& place : places) {
        auto st = fs.stat(place);
        if (!st || (st->attributes & DOS_ATTR_DIRECTORY))
            continue;
        const int h = fs.open(place, OpenMode::read_only);
        if (h < 0)
            continue;
        std::vector<char> text(DRIVER_INI_MAX_BYTES + 1);
        const int64_t n = fs.read(h, text.data(), text.size());
        fs.close(h);
        if (n < 0)
            continue;
        if (parse_driver_ini(text.data(), static_cast<size_t>(n), record))
            return true;
        kit_set_error(std::string(filename) + " is not a driver record");
        return false;
    }
    kit_set_error(std::string(filename) + " not found");
    return false;
}

// The queue is copied under the lock and the callbacks run without it, so they may call back into
// the kit while the render thread keeps queueing. A callback that uninstalls or shuts down raises
// the epoch, which drops the remaining events whose samples were freed. The generation check skips
// a sample that was reused after its event was queued.
void deliver_eos()
{
    SoundKitState& s = sound_kit_state();
    EosEvent events[EOS_QUEUE_SIZE];
    int count = 0;
    {
        KitLock lock;
        count = s.eos_count;
        std::memcpy(events, s.eos_queue, sizeof(EosEvent) * static_cast<size_t>(count));
        s.eos_count = 0;
    }
    const uint32_t epoch = s.epoch;
    for (int i = 0; i < count && s.epoch == epoch; ++i) {
        AilSample* sample = events[i].sample;
        if (sample->generation == events[i].generation && sample->eos)
            sample->eos(sample);
    }
}

// When the timer's next tick is due, in clock milliseconds.
uint64_t next_due(const KitTimer& t)
{
    // Ceiling of (ticks+1)*1000/hz, so ticks never come early. At 60 Hz, tick 0 is due at start+17
    // ms and tick 1 at start+34 ms. Callers check that hz is nonzero.
    return t.start_ms + ((t.ticks + 1) * 1000 + t.hz - 1) / t.hz;
}

} // namespace

SoundKitState& sound_kit_state()
{
    // A function-local static, initialised once even with the render thread running.
    static SoundKitState& s = make_state();
    return s;
}

void kit_set_error(const std::string& text) { sound_kit_state().last_error = text; }

// An allocator given to the kit need not align what it hands out (the
// library heap packs blocks end to end), so every record is placed at the
// next aligned address inside a larger block, with the block's own address
// kept just in front of the record.
namespace {
constexpr size_t RECORD_ALIGNMENT = alignof(std::max_align_t);
constexpr size_t RECORD_OVERHEAD = RECORD_ALIGNMENT + sizeof(void*);
} // namespace

// The allocator takes a uint32_t, so sizes that would overflow it with the overhead are refused.
// Example, with 8-byte pointers and 16-byte alignment: a block at 1003 gives first 1011 and
// aligned 1024, with the block's address stored at 1016. The overhead covers the worst gap.
void* kit_allocate(size_t size)
{
    SoundKitState& s = sound_kit_state();
    if (size > UINT32_MAX - RECORD_OVERHEAD)
        return nullptr;
    const size_t total = size + RECORD_OVERHEAD;
    void* block = s.allocate ? s.allocate(static_cast<uint32_t>(total)) : std::malloc(total);
    if (!block)
        return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(block) + sizeof(void*);
    const uintptr_t aligned = (first + RECORD_ALIGNMENT - 1) & ~uintptr_t(RECORD_ALIGNMENT - 1);
    std::memcpy(reinterpret_cast<void*>(aligned - sizeof(void*)), &block, sizeof block);
    return reinterpret_cast<void*>(aligned);
}

// Takes only pointers from kit_allocate: the block's address is read from just in front of the
// record and handed to the matching release.
void kit_release(void* p)
{
    if (!p)
        return;
    SoundKitState& s = sound_kit_state();
    void* block;
    std::memcpy(&block, static_cast<uint8_t*>(p) - sizeof(void*), sizeof block);
    if (s.release)
        s.release(block);
    else
        std::free(block);
}

// Holds the device's lock for its scope; with no device open it does nothing.
KitLock::KitLock()
{
    if (AudioDevice* d = sound_kit_state().device.get())
        d->lock();
}

KitLock::~KitLock()
{
    if (AudioDevice* d = sound_kit_state().device.get())
        d->unlock();
}

// Fills frames of interleaved stereo in chunks no larger than the mix buffer. With music on, each
// chunk also stops at the next tick, so the sequences advance exactly at tick boundaries.
// tick_phase counts frames times 120: at 22050 Hz it first allows ceil(22050/120) = 184 frames,
// then the phase reaches 22080, one tick fires, and 30 carries over. peak is the largest absolute
// output over the whole call.
void kit_render(void*, int16_t* out, int frames)
{
    SoundKitState& s = sound_kit_state();
    const int capacity = static_cast<int>(s.mix.size() / 2);
    const uint32_t rate = static_cast<uint32_t>(s.output_rate);
    int peak = 0;
    while (frames > 0) {
        int n = frames < capacity ? frames : capacity;
        // Music moves in 120 Hz ticks: render up to the next one.
        const bool music = s.music && s.synth;
        if (music) {
            const uint32_t until = (rate - s.tick_phase + XMIDI_TICKS_PER_SECOND - 1) / XMIDI_TICKS_PER_SECOND;
            if (static_cast<uint32_t>(n) > until)
                n = static_cast<int>(until);
        }
        int32_t* acc = s.mix.data();
        std::memset(acc, 0, sizeof(int32_t) * 2 * static_cast<size_t>(n));
        if (s.digital) {
            for (int i = 0; i < s.sample_count; ++i) {
                AilSample* v = s.samples[i];
                if (v->status != AIL_SAMPLE_PLAYING)
                    continue;
                // A voice that finishes here is marked done and queued for its end callback, which
                // runs later on the main thread in audio_pump.
                if (mix_voice(v->voice, acc, n)) {
                    v->status = AIL_SAMPLE_DONE;
                    kit_queue_eos(v);
                }
            }
            kit_mix_streams(acc, n);
        }
        if (music) {
            float* m = s.music_mix.data();
            std::fill(m, m + 2 * n, 0.0f);
            s.synth->render(m, n);
            for (int i = 0; i < 2 * n; ++i)
                acc[i] += static_cast<int32_t>(m[i] * 32767.0f);
            s.tick_phase += static_cast<uint32_t>(n) * XMIDI_TICKS_PER_SECOND;
            while (s.tick_phase >= rate) {
                s.tick_phase -= rate;
                for (int i = 0; i < s.sequence_count; ++i)
                    s.sequences[i]->player.tick(*s.synth);
            }
        }
        mix_clamp(acc, out, 2 * n);
        for (int i = 0; i < 2 * n; ++i) {
            const int a = out[i] < 0 ? -out[i] : out[i];
            if (a > peak)
                peak = a;
        }
        out += 2 * n;
        frames -= n;
    }
    s.peak = peak;
}

// The event keeps the sample's generation at this moment; when the queue is full, the event is
// dropped.
void kit_queue_eos(AilSample* sample)
{
    SoundKitState& s = sound_kit_state();
    if (s.eos_count < EOS_QUEUE_SIZE)
        s.eos_queue[s.eos_count++] = {sample, sample->generation};
}

void set_audio_backend(AudioBackend backend) { sound_kit_state().backend = backend; }

void set_real_audio(const RealAudio& real) { real_audio() = real; }
AudioBackend audio_backend() { return sound_kit_state().backend; }

void set_soundfont_paths(const char* const* paths, size_t count)
{
    auto& list = sound_kit_state().soundfonts;
    list.clear();
    for (size_t i = 0; i < count; ++i)
        list.emplace_back(paths[i]);
}

NullAudioDevice* null_audio_device() { return sound_kit_state().null_device; }
NullMidiSynth* null_midi_synth() { return sound_kit_state().null_synth; }
int audio_output_peak() { return sound_kit_state().peak; }

// The lock keeps the render thread from using the synthesizer during the query.
int music_controller(int channel, int number)
{
    SoundKitState& s = sound_kit_state();
    KitLock lock;
    return s.synth ? s.synth->controller(channel, number) : 0;
}

// in_pump makes reentry, from a timer callback or the clock hook, return at once. Each pass finds
// the earliest due tick no later than now, advances the device to it, delivers end events and
// fires every tick due by then, so late ticks catch up in time order. Example: 100 Hz started at 0
// with now 35 fires at 10, 20 and 30, then advances to 35 and stops.
void audio_pump()
{
    SoundKitState& s = sound_kit_state();
    if (s.in_pump)
        return;
    const uint64_t now = now_ms();
    s.in_pump = true;
    for (;;) {
        uint64_t next = now;
        for (const KitTimer& t : s.timers)
            if (t.used && t.running && t.hz && next_due(t) < next)
                next = next_due(t);
        if (s.device)
            s.device->advance_to(next);
        deliver_eos();
        bool fired = false;
        for (int i = 0; i < AIL_MAX_TIMERS; ++i) {
            KitTimer& t = s.timers[i];
            if (t.used && t.running && t.hz && next_due(t) <= next) {
                ++t.ticks;
                fired = true;
                t.callback(i);
            }
        }
        if (next >= now && !fired)
            break;
    }
    s.in_pump = false;
}

void sound_kit_reset()
{
    // The drivers and timers go first, then the settings. The once-only messages may print again
    // after this; the linked real back end is kept.
    AIL_shutdown();
    SoundKitState& s = sound_kit_state();
    set_defaults(s);
    s.told_no_music = false;
    s.told_silent = false;
}

} // namespace platform

using namespace platform;

void MilesSetAllocFunction(AilAllocFunction allocate) { sound_kit_state().allocate = allocate; }
void MilesSetFreeFunction(AilFreeFunction release) { sound_kit_state().release = release; }

int32_t AIL_startup()
{
    // Only sets the flag, and always reports success.
    sound_kit_state().started = true;
    return 1;
}

void AIL_shutdown()
{
    // Uninstalling the drivers frees their samples, streams and sequences and releases the output.
    // Every timer slot is cleared, and the epoch stops a deliver_eos loop that is in progress.
    SoundKitState& s = sound_kit_state();
    if (s.music)
        AIL_uninstall_MDI_driver(s.music);
    if (s.digital)
        AIL_uninstall_DIG_driver(s.digital);
    for (KitTimer& t : s.timers)
        t = KitTimer{};
    s.started = false;
    ++s.epoch;
}

void AIL_set_driver_directory(const char* directory) { sound_kit_state().driver_directory = directory ? directory : ""; }

// Returns the earlier value, or 0 for an unknown number, which changes nothing. The output rate
// and latency are read only when the device opens, so later changes to them apply at the next
// open.
int32_t AIL_set_preference(uint32_t number, int32_t value)
{
    SoundKitState& s = sound_kit_state();
    if (number >= AIL_PREF_COUNT)
        return 0;
    const int32_t old = s.preferences[number];
    s.preferences[number] = value;
    return old;
}

// The pointer stays valid until the next error is set or the kit is reset.
const char* AIL_last_error() { return sound_kit_state().last_error.c_str(); }

int32_t AIL_API_read_INI(AilIniRecord* record, const char* filename)
{
    if (!record || !filename)
        return 0;
    return read_ini(filename, *record) ? 1 : 0;
}

// Returns 0 on success, 1 when there is no record, and 2 when the driver the record names fails to
// install. The record's device name replaces the kit's default one.
int32_t AIL_install_DIG_INI(AilDigitalDriver** driver)
{
    if (driver)
        *driver = nullptr;
    AilIniRecord ini;
    if (!driver || !read_ini("DIG.INI", ini))
        return 1;
    AilDigitalDriver* d = AIL_install_DIG_driver_file(ini.driver_name, &ini.io);
    if (!d)
        return 2;
    std::memcpy(d->ini.device_name, ini.device_name, sizeof ini.device_name);
    *driver = d;
    return 0;
}

int32_t AIL_install_MDI_INI(AilMidiDriver** driver)
{
    if (driver)
        *driver = nullptr;
    AilIniRecord ini;
    if (!driver || !read_ini("MDI.INI", ini))
        return 1;
    AilMidiDriver* d = AIL_install_MDI_driver_file(ini.driver_name, &ini.io);
    if (!d)
        return 2;
    std::memcpy(d->ini.device_name, ini.device_name, sizeof ini.device_name);
    *driver = d;
    return 0;
}

AilDigitalDriver* AIL_install_DIG_driver_file(const char* filename, const AilIoParameters* io)
{
    SoundKitState& s = sound_kit_state();
    // Checks run in order: started, file name, no driver already installed, memory, output. The
    // record is freed if the output cannot be had.
    if (!check_started())
        return nullptr;
    if (!filename || !same_name(base_name(filename), DIGITAL_DRIVER_FILE)) {
        kit_set_error(std::string("digital driver ") + (filename ? filename : "(none)") +
                      " is not one of this kit's (" + DIGITAL_DRIVER_FILE + ")");
        return nullptr;
    }
    if (s.digital) {
        kit_set_error("a digital driver is already installed");
        return nullptr;
    }
    auto* d = make_record<KitDigitalDriver>();
    if (!d) {
        kit_set_error("out of memory");
        return nullptr;
    }
    fill_ini(d->ini, DIGITAL_DEVICE_NAME, base_name(filename), io);
    d->low.kind = 1;
    d->driver = &d->low;
    d->master = 127;
    std::string error;
    if (!acquire_output(error)) {
        free_record(d);
        kit_set_error(error);
        return nullptr;
    }
    // The driver is published under the lock, so rendering sees it only when it is complete.
    KitLock lock;
    s.digital = d;
    return d;
}

AilMidiDriver* AIL_install_MDI_driver_file(const char* filename, const AilIoParameters* io)
{
    SoundKitState& s = sound_kit_state();
    if (!check_started())
        return nullptr;
    if (!filename || !same_name(base_name(filename), MUSIC_DRIVER_FILE)) {
        kit_set_error(std::string("music driver ") + (filename ? filename : "(none)") +
                      " is not one of this kit's (" + MUSIC_DRIVER_FILE + ")");
        return nullptr;
    }
    if (s.music) {
        kit_set_error("a music driver is already installed");
        return nullptr;
    }
    std::string error;
    // The output comes before the synthesizer, which needs the device's rate. The output is
    // released again if the synthesizer or the record cannot be made.
    if (!acquire_output(error)) {
        kit_set_error(error);
        return nullptr;
    }
    std::unique_ptr<MidiSynth> synth;
    NullMidiSynth* null_synth = nullptr;
    if (s.backend == AudioBackend::null) {
        auto n = std::make_unique<NullMidiSynth>();
        null_synth = n.get();
        synth = std::move(n);
    } else if (real_audio().synth) {
        synth = real_audio().synth(s.device->rate(), s.soundfonts, error);
    } else {
        error = "no synthesizer in this program";
    }
    // No record is made without a synthesizer; d is then null and both failures go through the
    // same release.
    auto* d = synth ? make_record<KitMidiDriver>() : nullptr;
    if (!d) {
        release_output();
        if (!synth) {
            kit_set_error(error);
            if (!s.told_no_music) {
                std::fprintf(stderr, "Music is off: %s\n", error.c_str());
                s.told_no_music = true;
            }
        } else {
            kit_set_error("out of memory");
        }
        return nullptr;
    }
    fill_ini(d->ini, MUSIC_DEVICE_NAME, base_name(filename), io);
    d->low.kind = 2;
    d->driver = &d->low;
    d->master = 127;
    KitLock lock;
    s.synth = std::move(synth);
    s.null_synth = null_synth;
    s.tick_phase = 0;
    s.music = d;
    return d;
}

void AIL_uninstall_DIG_driver(AilDigitalDriver* driver)
{
    SoundKitState& s = sound_kit_state();
    // Only the installed driver is removed; any other pointer is ignored.
    if (!driver || driver != s.digital)
        return;
    {
        KitLock lock;
        kit_free_samples();
        kit_free_streams();
        // Queued end events are dropped with their freed samples, and the epoch stops a delivery
        // loop in progress.
        s.eos_count = 0;
        s.digital = nullptr;
    }
    ++s.epoch;
    // Freeing and releasing come after the lock's scope ends, because release_output may destroy
    // the device that the lock is held on.
    free_record(static_cast<KitDigitalDriver*>(driver));
    release_output();
}

void AIL_uninstall_MDI_driver(AilMidiDriver* driver)
{
    SoundKitState& s = sound_kit_state();
    if (!driver || driver != s.music)
        return;
    std::unique_ptr<MidiSynth> synth;
    {
        KitLock lock;
        kit_free_sequences();
        s.music = nullptr;
        // The synthesizer is moved out under the lock and destroyed after it, so rendering never
        // sees it half destroyed.
        synth = std::move(s.synth);
        s.null_synth = nullptr;
    }
    synth.reset();
    free_record(static_cast<KitMidiDriver*>(driver));
    release_output();
}

// Any non-null driver gives 0.
int32_t AIL_MDI_driver_type(AilMidiDriver* driver) { return driver ? 0 : -1; }

void AIL_set_GTL_filename_prefix(const char* prefix) { sound_kit_state().gtl_prefix = prefix ? prefix : ""; }

void AIL_set_digital_master_volume(AilDigitalDriver* driver, int32_t volume)
{
    SoundKitState& s = sound_kit_state();
    if (!driver || driver != s.digital)
        return;
    KitLock lock;
    // Volume is clamped to 0..127, and every sample voice and stream is recomputed with it.
    s.digital->master = clamp(volume, 0, 127);
    for (int i = 0; i < s.sample_count; ++i)
        kit_update_voice(s.samples[i]);
    kit_update_streams();
}

void AIL_set_XMIDI_master_volume(AilMidiDriver* driver, int32_t volume)
{
    SoundKitState& s = sound_kit_state();
    if (!driver || driver != s.music)
        return;
    KitLock lock;
    s.music->master = clamp(volume, 0, 127);
    for (int i = 0; i < s.sequence_count; ++i)
        s.sequences[i]->player.set_master_volume(*s.synth, s.music->master);
}

void AIL_call_driver(AilDriver*, int32_t, const AilDriverRegisters* in, AilDriverRegisters* out)
{
    if (!out)
        return;
    // out gets in's registers when in is given, then its first word is overwritten.
    if (in)
        *out = *in;
    out->words[0] = 0xFFFF; // no extensions here
}

AilTimer AIL_register_timer(AilTimerCallback callback)
{
    SoundKitState& s = sound_kit_state();
    if (!check_started() || !callback)
        return -1;
    // Takes the first unused slot; the handle is the slot's index.
    for (int i = 0; i < AIL_MAX_TIMERS; ++i) {
        if (!s.timers[i].used) {
            s.timers[i] = KitTimer{true, false, callback, 0, 0, 0};
            return i;
        }
    }
    kit_set_error("no timer free");
    return -1;
}

void AIL_set_timer_frequency(AilTimer timer, uint32_t hz)
{
    SoundKitState& s = sound_kit_state();
    if (timer < 0 || timer >= AIL_MAX_TIMERS || !s.timers[timer].used)
        return;
    KitTimer& t = s.timers[timer];
    // Capped at 1000 Hz; a zero rate keeps the timer from firing, since audio_pump skips it. A
    // running timer counts afresh from now so its next tick does not jump.
    t.hz = hz > 1000 ? 1000 : hz;
    if (t.running) {
        t.start_ms = now_ms();
        t.ticks = 0;
    }
}

void AIL_start_timer(AilTimer timer)
{
    SoundKitState& s = sound_kit_state();
    // A timer that is already running is left alone, so its schedule is not reset.
    if (timer < 0 || timer >= AIL_MAX_TIMERS || !s.timers[timer].used || s.timers[timer].running)
        return;
    KitTimer& t = s.timers[timer];
    t.running = true;
    t.start_ms = now_ms();
    t.ticks = 0;
}

void AIL_release_timer_handle(AilTimer timer)
{
    SoundKitState& s = sound_kit_state();
    if (timer < 0 || timer >= AIL_MAX_TIMERS)
        return;
    // Clearing the slot stops the timer and frees it for AIL_register_timer.
    s.timers[timer] = KitTimer{};
}
