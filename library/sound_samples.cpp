// Sample slots, fades on a 20 Hz kit timer, and the sample chain.
//
// Slot searches run from the first slot to the last in use and take the
// first that matches. A slot is free when its voice is done; the sound id
// and sample number stay in a slot after its sample ended.
#include "library/sound_internal.h"

namespace {

constexpr uint32_t FADE_HZ = 20;
constexpr int CHAIN_LENGTH = 8;

GaSampleSlot* first_slot() { return GaSoundGetSampleSlots(); }
// GaSoundGetSampleSlotsEnd gives the last slot in use, so one past it ends every slot loop.
GaSampleSlot* end_slot() { return GaSoundGetSampleSlotsEnd() + 1; }

// `done` marks a free slot, while pan, volume, loop and fade changes all require `playing`.
bool done(const GaSampleSlot& s) { return AIL_sample_status(s.voice) == AIL_SAMPLE_DONE; }
bool playing(const GaSampleSlot& s) { return AIL_sample_status(s.voice) == AIL_SAMPLE_PLAYING; }

GaSampleSlot* find_free()
{
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s)
        if (done(*s))
            return s;
    return nullptr;
}

GaSampleSlot* find(int32_t id, int16_t number)
{
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s)
        if (s->sound_id == id && s->sample_number == number)
            return s;
    return nullptr;
}

GaSampleSlot* find_not_done(int32_t id, int16_t number)
{
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s)
        if (s->sound_id == id && s->sample_number == number && !done(*s))
            return s;
    return nullptr;
}

GaSampleSlot* choose_slot(int32_t id, int16_t number, uint8_t rule, int32_t priority)
{
    // Rule 1 takes any free slot. Rule 2 refuses while the same id and number still sound. Rule 3
    // reuses the slot holding that id and number even if it sounds, then a slot of that id with
    // the same nonzero priority, then a free slot. Any other rule gets no slot.
    switch (rule) {
    case 1:
        return find_free();
    case 2:
        return find_not_done(id, number) ? nullptr : find_free();
    case 3:
        if (GaSampleSlot* s = find(id, number))
            return s;
        if (priority != 0)
            for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s)
                if (s->sound_id == id && s->priority == priority)
                    return s;
        return find_free();
    default:
        return nullptr;
    }
}

// The playing slot that a pan or volume change is for: by voice when id and
// number are 0, else by id and number (0 included); `differs` says whether
// the slot's value is not the new one already.
template <typename Differs>
GaSampleSlot* find_for_change(int32_t id, int16_t number, AilSample* voice, Differs differs)
{
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s) {
        // Example: id 0 and number 0 match the slot using `voice`, while id 7 and number 0 match
        // only a slot that stored number 0 for id 7.
        const bool match = id == 0 && number == 0 ? s->voice == voice : s->sound_id == id && s->sample_number == number;
        if (match && playing(*s) && differs(*s))
            return s;
    }
    return nullptr;
}

void clear_fades()
{
    // Only the tick reads these fields, so every fade halts at its current volume and no sample is
    // ended.
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s) {
        s->fade_state = GA_FADE_NONE;
        s->end_at_target = 0;
    }
}

void release_fade_timer()
{
    GaSoundFades& f = ga_sound_state().fades;
    if (f.timer >= 0)
        AIL_release_timer_handle(f.timer);
    // -1 marks no handle, so a second call does nothing.
    f.timer = -1;
}

// One tick of a rising or falling fade: the volume moves by the step, never
// past the target or outside 0 to 127; at the target the fade ends (and the
// sample, when asked).
void step_rising(GaSampleSlot& s)
{
    if (s.fade_target > 127)
        s.fade_target = 127;
    // A fade that reaches its target ends on the following tick. Example: volume 60, target 70,
    // step 3 gives 63, 66, 69 and 70, and the fifth tick ends the fade and, when asked, the
    // sample.
    if (s.fade_target <= s.volume) {
        s.fade_state = GA_FADE_NONE;
        if (s.end_at_target) {
            AIL_end_sample(s.voice);
            s.end_at_target = 0;
        }
        return;
    }
    for (int i = 0; i < s.fade_step; ++i) {
        ++s.volume;
        // Reaching 127 returns with the fade still set, and the next tick finds the clamped target
        // at or below 127 and ends it.
        if (s.volume >= 127) {
            s.volume = 127;
            AIL_set_sample_volume(s.voice, s.volume);
            return;
        }
        if (s.fade_target <= s.volume) {
            s.volume = s.fade_target;
            break;
        }
    }
    AIL_set_sample_volume(s.voice, s.volume);
}

void step_falling(GaSampleSlot& s)
{
    if (s.fade_target >= s.volume) {
        s.fade_state = GA_FADE_NONE;
        if (s.end_at_target) {
            AIL_end_sample(s.voice);
            s.end_at_target = 0;
        }
        return;
    }
    for (int i = 0; i < s.fade_step; ++i) {
        --s.volume;
        // At 0 the fade stays set, and the next tick finds a target of at least 0 and ends it.
        if (s.volume <= 0) {
            s.volume = 0;
            AIL_set_sample_volume(s.voice, s.volume);
            return;
        }
        if (s.fade_target >= s.volume) {
            s.volume = s.fade_target;
            break;
        }
    }
    AIL_set_sample_volume(s.voice, s.volume);
}

} // namespace

GaSampleSlot* GaSoundPlaySample(int32_t id, int16_t number, int32_t volume, int32_t pan, uint16_t pitch, int8_t loops,
                                uint8_t rule, const void* image, uint32_t image_size, int32_t priority)
{
    if (!ga_sound_samples_ready())
        return nullptr;
    ga_sound_logf("PLAYSADD    id-%08d    num-%03d    vol-%03d    pan-%03d    ptch-%03d    type-%d    pri-%03d\n", id,
                  number, volume, pan, pitch, rule, priority);
    GaSampleSlot* slot = choose_slot(id, number, rule, priority);
    if (!slot)
        return nullptr;
    // The voice is reinitialised before the image is checked, so a null image returns null while
    // the slot keeps its old id and number.
    AIL_init_sample(slot->voice);
    if (!image)
        return nullptr;
    AIL_set_sample_file(slot->voice, image, 1, image_size);
    AIL_set_sample_volume(slot->voice, volume);
    // Pan goes to the voice only in stereo, but the slot stores it either way.
    if (ga_sound_state().stereo)
        AIL_set_sample_pan(slot->voice, pan);
    if (pitch != 100) {
        // Example: pitch 150 on a 22050 Hz sample gives 33075, computed in 64 bits and capped at
        // INT32_MAX.
        const int64_t rate = int64_t(pitch) * AIL_sample_playback_rate(slot->voice) / 100;
        AIL_set_sample_playback_rate(slot->voice, static_cast<int32_t>(rate > INT32_MAX ? INT32_MAX : rate));
    }
    // The kit's count includes the first play, so `loops` 0 gives a count of 1 and `loops` 2 gives
    // 3.
    AIL_set_sample_loop_count(slot->voice, loops + 1);
    AIL_start_sample(slot->voice);
    slot->sound_id = id;
    slot->sample_number = number;
    slot->volume = volume;
    slot->pan = static_cast<uint16_t>(pan);
    slot->pitch = pitch;
    // A reused slot drops any fade and user flags it held.
    slot->fade_state = GA_FADE_NONE;
    slot->end_at_target = 0;
    slot->user_flags = 0;
    slot->priority = priority;
    return slot;
}

void GaSoundStopSample(int32_t id, int16_t number)
{
    if (!ga_sound_samples_ready())
        return;
    if (GaSampleSlot* s = find_not_done(id, number))
        AIL_end_sample(s->voice);
}

void GaSoundStopSampleLooping(int32_t id, int16_t number)
{
    if (!ga_sound_samples_ready())
        return;
    // A loop count of 1 makes the current pass the last, and only the first playing match is
    // changed.
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s)
        if (s->sound_id == id && s->sample_number == number && playing(*s)) {
            AIL_set_sample_loop_count(s->voice, 1);
            return;
        }
}

uint8_t GaSoundIsSamplePlaying(int32_t id, int16_t number, AilSample* voice)
{
    if (!ga_sound_samples_ready())
        return 0;
    if (id == 0 && number == 0)
        return voice && AIL_sample_status(voice) == AIL_SAMPLE_PLAYING ? 1 : 0;
    // Here number 0 matches any sample of the id, unlike in `find_for_change`.
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s)
        if (s->sound_id == id && (number == 0 || s->sample_number == number) && playing(*s))
            return 1;
    return 0;
}

void GaSoundSetSamplePan(int32_t id, int16_t number, uint16_t pan, AilSample* voice)
{
    if (!ga_sound_samples_ready())
        return;
    GaSampleSlot* s = find_for_change(id, number, voice, [pan](const GaSampleSlot& x) { return x.pan != pan; });
    if (!s)
        return;
    AIL_set_sample_pan(s->voice, pan);
    s->pan = pan;
}

void GaSoundSetSampleVolume(int32_t id, int16_t number, int16_t volume, AilSample* voice)
{
    // Volume is range checked here, while pan is passed on as given.
    if (!ga_sound_samples_ready() || volume < 0 || volume > 127)
        return;
    GaSampleSlot* s =
        find_for_change(id, number, voice, [volume](const GaSampleSlot& x) { return x.volume != volume; });
    if (!s)
        return;
    AIL_set_sample_volume(s->voice, volume);
    s->volume = volume;
}

void GaSoundStopAllSamples()
{
    if (!ga_sound_samples_ready())
        return;
    // Fades stop first, so the tick no longer sets voices being ended.
    GaSoundStopFades();
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s) {
        AIL_end_sample(s->voice);
        // Clearing id and number keeps rule 3 and the searches from matching these slots again.
        s->sample_number = 0;
        s->sound_id = 0;
        s->fade_state = GA_FADE_NONE;
        s->end_at_target = 0;
    }
    GaSoundStopSampleChain();
}

void GaSoundFadeSample(int32_t id, int16_t number, uint16_t target, uint8_t type, uint8_t end_at_target)
{
    GaSoundState& st = ga_sound_state();
    // Sample numbers are compared against the loaded bank's row count.
    if (!ga_sound_samples_ready() || number > st.samples.count)
        return;
    GaSampleSlot* s = find_not_done(id, number);
    if (!s)
        return;
    if (target > 127)
        target = 127;
    if (target == s->volume)
        return;
    s->fade_target = target;
    s->end_at_target = end_at_target;
    // Example: volume 100, target 40, type 5 falls 5 per tick and reaches 40 on the twelfth tick,
    // about 0.6 s at 20 Hz.
    s->fade_state = target < s->volume ? GA_FADE_FALLING : GA_FADE_RISING;
    // Types 1 to 5 are volume steps per tick, and any other type steps 3.
    s->fade_step = type >= 1 && type <= 5 ? type : 3;
    GaSoundFades& f = st.fades;
    if (!f.running) {
        // A timer that ended its fades but has not been released yet goes
        // now, so that two never tick at once.
        release_fade_timer();
        f.running = 1;
        f.stop_request = 0;
        f.timer = AIL_register_timer(GaSoundFadeTimerTick);
        // If no timer can be had, every fade is cleared, the one just set included.
        if (f.timer < 0) {
            f.running = 0;
            clear_fades();
            return;
        }
        AIL_set_timer_frequency(f.timer, FADE_HZ);
        AIL_start_timer(f.timer);
    }
}

void GaSoundStopFades()
{
    GaSoundFades& f = ga_sound_state().fades;
    if (!f.running)
        return;
    // A tick that runs before the release sees the request and steps nothing.
    f.stop_request = 1;
    release_fade_timer();
    f.running = 0;
    clear_fades();
}

void GaSoundFadeTimerTick(AilTimer)
{
    GaSoundFades& f = ga_sound_state().fades;
    // The handle stays registered here, and a later tick that finds `stop_request` releases it, as
    // does the next FadeSample.
    if (!ga_sound_samples_ready()) {
        f.stop_request = 1;
        f.running = 0;
        clear_fades();
        return;
    }
    if (f.stop_request) {
        release_fade_timer();
        return;
    }
    f.any_fading = 0;
    for (GaSampleSlot* s = first_slot(); s != end_slot(); ++s) {
        if (s->fade_state != GA_FADE_RISING && s->fade_state != GA_FADE_FALLING)
            continue;
        // A fade that ends during this tick still counts.
        f.any_fading = 1;
        if (!playing(*s)) {
            s->fade_state = GA_FADE_NONE;
            s->end_at_target = 0;
            continue;
        }
        if (s->fade_state == GA_FADE_RISING)
            step_rising(*s);
        else
            step_falling(*s);
    }
    // This stops on the first tick that finds no fade, and the tick after that releases the handle
    // through `stop_request`.
    if (!f.any_fading) {
        f.stop_request = 1;
        f.running = 0;
    }
}

void GaSoundPlaySampleChain(int a, int b, int c, int d, int e, int f, int g, int h)
{
    GaSoundState& s = ga_sound_state();
    if (!ga_sound_samples_ready())
        return;
    GaSoundChain& chain = s.chain;
    if (!chain.allocated) {
        chain.voice = AIL_allocate_sample_handle(s.digital_driver);
        if (!chain.voice)
            return;
        chain.allocated = 1;
    }
    // `busy` makes an end-of-sample call, raised by ending the voice, return while the numbers are
    // rewritten.
    chain.busy = 1;
    AIL_end_sample(chain.voice);
    const int numbers[CHAIN_LENGTH] = {a, b, c, d, e, f, g, h};
    // The eight sample numbers are stored in the voice's user data 0 to 7, and a 0 ends the chain
    // early.
    for (int i = 0; i < CHAIN_LENGTH; ++i)
        AIL_set_sample_user_data(chain.voice, static_cast<uint32_t>(i), numbers[i]);
    chain.position = 0;
    chain.busy = 0;
    // GaSoundChainStep is also the end-of-sample callback it registers, so each sample's end
    // starts the next number until eight have played.
    GaSoundChainStep(chain.voice);
}

void GaSoundChainStep(AilSample*)
{
    GaSoundChain& chain = ga_sound_state().chain;
    if (chain.busy || !chain.allocated || !ga_sound_samples_ready())
        return;
    if (chain.position >= CHAIN_LENGTH)
        return;
    const int number = AIL_sample_user_data(chain.voice, chain.position);
    if (number == 0)
        return;
    // A number outside the loaded bank (or a row pointing outside its data)
    // ends the chain.
    uint32_t size;
    const uint8_t* image = GaSoundSampleImage(number, &size);
    if (!image) {
        chain.position = CHAIN_LENGTH;
        return;
    }
    AIL_init_sample(chain.voice);
    AIL_register_EOS_callback(chain.voice, GaSoundChainStep);
    AIL_set_sample_file(chain.voice, image, 1, size);
    // `position` moves before the start, so a callback raised from `AIL_start_sample` reads the
    // next number.
    ++chain.position;
    AIL_start_sample(chain.voice);
}

void GaSoundStopSampleChain()
{
    GaSoundChain& chain = ga_sound_state().chain;
    if (!chain.allocated)
        return;
    // Stays set until the next chain, so that a late end-of-sample call
    // does nothing.
    chain.busy = 1;
    // With the callback gone and every number zeroed, even a step that runs after `busy` clears
    // starts nothing.
    AIL_register_EOS_callback(chain.voice, nullptr);
    AIL_end_sample(chain.voice);
    for (uint32_t i = 0; i < CHAIN_LENGTH; ++i)
        AIL_set_sample_user_data(chain.voice, i, 0);
}
