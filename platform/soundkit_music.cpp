// The sound kit's XMIDI sequences.
#include <new>
#include <utility>

#include "platform/soundkit_state.h"

namespace platform {

namespace {

// Hands out the music driver's sequence handles and runs each one's Sequencer against the shared
// synthesizer. Handles are built with placement new in memory from kit_allocate and listed in the
// kit state's sequences array, and kit_free_sequences tears them all down together. Each public
// call first checks the handle with valid, then changes the player under KitLock so the mixer
// never meets a half-changed player.
int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

bool valid(AilSequence* q)
{
    // A handle counts only while it is listed and a music driver and synthesizer exist; otherwise
    // every call on it does nothing.
    SoundKitState& k = sound_kit_state();
    if (!q || !k.music || !k.synth)
        return false;
    for (int i = 0; i < k.sequence_count; ++i)
        if (k.sequences[i] == q)
            return true;
    return false;
}

} // namespace

void kit_free_sequences()
{
    SoundKitState& k = sound_kit_state();
    for (int i = 0; i < k.sequence_count; ++i) {
        // Ends the player first so its notes stop, then runs the destructor by hand, since the
        // object was made with placement new.
        if (k.synth)
            k.sequences[i]->player.end(*k.synth);
        k.sequences[i]->~AilSequence();
        kit_release(k.sequences[i]);
        k.sequences[i] = nullptr;
    }
    k.sequence_count = 0;
}

} // namespace platform

using namespace platform;

AilSequence* AIL_allocate_sequence_handle(AilMidiDriver* driver)
{
    SoundKitState& k = sound_kit_state();
    if (!driver || driver != k.music)
        return nullptr;
    // Example: a preference of 20 allows 8 handles, and a negative one allows none.
    const int limit = clamp(k.preferences[AIL_PREF_MDI_SEQUENCES], 0, AIL_MAX_SEQUENCES);
    if (k.sequence_count >= limit) {
        kit_set_error("no sequence handle free");
        return nullptr;
    }
    void* p = kit_allocate(sizeof(AilSequence));
    if (!p) {
        kit_set_error("out of memory");
        return nullptr;
    }
    auto* q = new (p) AilSequence();
    q->owner = driver;
    // Set before the handle is listed, so no lock is needed yet.
    q->player.set_default_volume(clamp(k.preferences[AIL_PREF_MDI_DEFAULT_VOLUME], 0, 127));
    KitLock lock;
    q->player.set_master_volume(*k.synth, static_cast<KitMidiDriver*>(k.music)->master);
    k.sequences[k.sequence_count++] = q;
    return q;
}

int32_t AIL_init_sequence(AilSequence* q, const void* image, int32_t sequence_num, uint32_t image_size)
{
    SoundKitState& k = sound_kit_state();
    if (!valid(q))
        return 0;
    // Decoded before taking the lock: the mixer never waits on a parse.
    XmidiSequence decoded;
    std::string why;
    const bool ok = xmidi_read(static_cast<const uint8_t*>(image), image_size, sequence_num, decoded, &why);
    if (!ok)
        kit_set_error("XMIDI image refused: " + why);
    {
        KitLock lock;
        q->player.end(*k.synth);
        q->player.set_default_volume(clamp(k.preferences[AIL_PREF_MDI_DEFAULT_VOLUME], 0, 127));
        if (ok)
            q->player.load(std::move(decoded));
        else
            q->player = Sequencer();
        q->player.set_master_volume(*k.synth, static_cast<KitMidiDriver*>(k.music)->master);
    }
    return ok ? 1 : 0;
}

void AIL_start_sequence(AilSequence* q)
{
    SoundKitState& k = sound_kit_state();
    if (!valid(q))
        return;
    KitLock lock;
    // Read at every start, so a changed preference takes effect at the next start.
    q->player.set_pitch_bend_range(k.preferences[AIL_PREF_MDI_PITCH_BEND_RANGE]);
    q->player.start(*k.synth);
}

void AIL_stop_sequence(AilSequence* q)
{
    if (!valid(q))
        return;
    KitLock lock;
    q->player.stop(*sound_kit_state().synth);
}

void AIL_resume_sequence(AilSequence* q)
{
    if (!valid(q))
        return;
    KitLock lock;
    q->player.resume();
}

void AIL_end_sequence(AilSequence* q)
{
    if (!valid(q))
        return;
    KitLock lock;
    q->player.end(*sound_kit_state().synth);
}

void AIL_set_sequence_volume(AilSequence* q, int32_t volume, int32_t ms)
{
    if (!valid(q))
        return;
    KitLock lock;
    q->player.set_volume(*sound_kit_state().synth, volume, ms);
}

uint32_t AIL_sequence_status(AilSequence* q)
{
    // An unlisted handle reads as done.
    if (!valid(q))
        return AIL_SEQUENCE_DONE;
    KitLock lock;
    return q->player.status();
}
