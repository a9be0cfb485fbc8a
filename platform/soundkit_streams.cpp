// The sound kit's stream voices: PCM handed in piece by piece, played at the
// output rate from a ring.
#include <cstring>
#include <new>

#include "platform/soundkit_state.h"

namespace platform {

namespace {

// Valid only while a digital driver exists and the pointer is among the first stream_count entries
// of the stream table.
bool valid(AilStream* st)
{
    SoundKitState& k = sound_kit_state();
    if (!st || !k.digital)
        return false;
    for (int i = 0; i < k.stream_count; ++i)
        if (k.streams[i] == st)
            return true;
    return false;
}

// Streams have no pan and ignore the stereo preference. Pan 64 with stereo off gives both sides
// the same gain: volume times master, scaled to UNITY_GAIN.
void update_gains(AilStream* st)
{
    SoundKitState& k = sound_kit_state();
    const int master = k.digital ? static_cast<KitDigitalDriver*>(k.digital)->master : 127;
    mix_gains(st->volume, 64, master, false, st->gain_left, st->gain_right);
}

// The ring is released first because the record holds the only pointer to it.
void free_stream(AilStream* st)
{
    kit_release(st->ring);
    st->~AilStream();
    kit_release(st);
}

} // namespace

void kit_free_streams()
{
    SoundKitState& k = sound_kit_state();
    for (int i = 0; i < k.stream_count; ++i) {
        free_stream(k.streams[i]);
        k.streams[i] = nullptr;
    }
    k.stream_count = 0;
}

void kit_update_streams()
{
    SoundKitState& k = sound_kit_state();
    for (int i = 0; i < k.stream_count; ++i)
        update_gains(k.streams[i]);
}

// Each stream adds as many frames as it has queued, up to the number asked for, at the output rate
// without resampling. A stream that runs short simply adds nothing after its last frame. For
// example, capacity 8, read 6, queued 5 and 4 frames asked: frames 6, 7, 0 and 1 are added, read
// ends at 2 and queued at 1.
void kit_mix_streams(int32_t* acc, int frames)
{
    SoundKitState& k = sound_kit_state();
    for (int s = 0; s < k.stream_count; ++s) {
        AilStream* st = k.streams[s];
        const uint32_t n = st->queued < static_cast<uint32_t>(frames) ? st->queued : static_cast<uint32_t>(frames);
        for (uint32_t i = 0; i < n; ++i) {
            const int16_t* f = st->ring + 2 * static_cast<size_t>(st->read);
            acc[2 * i] += (f[0] * st->gain_left) >> 15;
            acc[2 * i + 1] += (f[1] * st->gain_right) >> 15;
            if (++st->read == st->capacity)
                st->read = 0;
        }
        st->queued -= n;
    }
}

} // namespace platform

using namespace platform;

// The ring holds AIL_STREAM_SECONDS of stereo frames at the output rate current now, two int16
// values per frame. Both blocks are requested before either is checked, and on failure whichever
// one succeeded is released. Volume starts at full, 127.
AilStream* AIL_allocate_stream_handle(AilDigitalDriver* driver)
{
    SoundKitState& k = sound_kit_state();
    if (!driver || driver != k.digital)
        return nullptr;
    if (k.stream_count >= AIL_MAX_STREAMS) {
        kit_set_error("no stream voice free");
        return nullptr;
    }
    const uint32_t capacity = static_cast<uint32_t>(k.output_rate) * AIL_STREAM_SECONDS;
    void* p = kit_allocate(sizeof(AilStream));
    auto* ring = static_cast<int16_t*>(kit_allocate(static_cast<size_t>(capacity) * 2 * sizeof(int16_t)));
    if (!p || !ring) {
        kit_release(p);
        kit_release(ring);
        kit_set_error("out of memory");
        return nullptr;
    }
    auto* st = new (p) AilStream();
    st->owner = driver;
    st->ring = ring;
    st->capacity = capacity;
    st->volume = 127;
    update_gains(st);
    KitLock lock;
    k.streams[k.stream_count++] = st;
    return st;
}

// The stream leaves the table under the lock, with later entries shifted down to keep the table
// dense. It is then freed outside the lock, where the render function can no longer reach it. The
// search cannot run past the end because valid found the pointer.
void AIL_release_stream_handle(AilStream* st)
{
    SoundKitState& k = sound_kit_state();
    if (!valid(st))
        return;
    {
        KitLock lock;
        int i = 0;
        while (k.streams[i] != st)
            ++i;
        for (; i + 1 < k.stream_count; ++i)
            k.streams[i] = k.streams[i + 1];
        k.streams[--k.stream_count] = nullptr;
    }
    free_stream(st);
}

int32_t AIL_stream_rate(AilStream* st) { return valid(st) ? sound_kit_state().output_rate : 0; }

// Takes only as many frames as the ring has room for and returns that count, so a caller with more
// must write again later. Writing starts at read + queued, wrapped once. For example, capacity 8,
// read 6, queued 1 and 4 frames: at is 7, one frame goes at the end and three at the start. The
// second copy is empty when nothing wraps.
uint32_t AIL_write_stream(AilStream* st, const int16_t* stereo, uint32_t frames)
{
    if (!valid(st) || !stereo)
        return 0;
    KitLock lock;
    const uint32_t room = st->capacity - st->queued;
    const uint32_t n = frames < room ? frames : room;
    uint32_t at = st->read + st->queued;
    if (at >= st->capacity)
        at -= st->capacity;
    // At most two pieces: up to the ring's end, then from its start.
    const uint32_t first = n < st->capacity - at ? n : st->capacity - at;
    std::memcpy(st->ring + 2 * static_cast<size_t>(at), stereo, static_cast<size_t>(first) * 2 * sizeof(int16_t));
    std::memcpy(st->ring, stereo + 2 * static_cast<size_t>(first),
                static_cast<size_t>(n - first) * 2 * sizeof(int16_t));
    st->queued += n;
    return n;
}

uint32_t AIL_stream_queued(AilStream* st)
{
    if (!valid(st))
        return 0;
    KitLock lock;
    return st->queued;
}

void AIL_set_stream_volume(AilStream* st, int32_t volume)
{
    if (!valid(st))
        return;
    KitLock lock;
    st->volume = volume < 0 ? 0 : volume > 127 ? 127 : volume;
    update_gains(st);
}

// Whatever is queued is dropped. The ring's bytes stay, but they are never played.
void AIL_clear_stream(AilStream* st)
{
    if (!valid(st))
        return;
    KitLock lock;
    st->read = 0;
    st->queued = 0;
}
