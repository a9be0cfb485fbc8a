/*
 * Drives one loaded XMIDI sequence into a MidiSynth. load resets the playback state, start resets
 * all sixteen channels and begins at tick 0, and each tick advances the clock, ends notes whose
 * duration has run out, steps any volume ramp and plays every event that is due. Sounding notes
 * are kept in notes_ so that stop, end and the end of the sequence can silence them, and FOR/NEXT
 * controllers push and pop loops_ to jump back. Each channel is sent the song's channel volume
 * scaled by the sequence and master volumes, and only channels whose result changed are resent.
 */
#include "platform/sequencer.h"

#include <utility>

namespace platform {

namespace {

constexpr uint8_t CC_DATA_ENTRY = 6;
constexpr uint8_t CC_VOLUME = 7;
constexpr uint8_t CC_PAN = 10;
constexpr uint8_t CC_DATA_ENTRY_LSB = 38;
constexpr uint8_t CC_SUSTAIN = 64;
constexpr uint8_t CC_RPN_LSB = 100;
constexpr uint8_t CC_RPN_MSB = 101;
constexpr uint8_t CC_RESET_CONTROLLERS = 121;
constexpr uint8_t CC_ALL_NOTES_OFF = 123;

int clamp127(int v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

} // namespace

void Sequencer::load(XmidiSequence sequence)
{
    seq_ = std::move(sequence);
    loaded_ = true;
    // Loading leaves the player done, so tick does nothing until start is called.
    status_ = DONE;
    next_ = 0;
    now_ = 0;
    note_count_ = 0;
    loop_depth_ = 0;
    // Clamped here so that a later ramp starts from the configured default rather than from the
    // previous song's volume.
    volume_ = clamp127(default_volume_);
    ramp_ticks_ = 0;
}

void Sequencer::start(MidiSynth& synth)
{
    if (!loaded_)
        return;
    all_notes_off(synth);
    for (uint8_t ch = 0; ch < 16; ++ch) {
        const uint8_t cc = static_cast<uint8_t>(0xB0 | ch);
        synth.send(cc, CC_RESET_CONTROLLERS, 0);
        synth.send(static_cast<uint8_t>(0xC0 | ch), 0, 0);
        synth.send(static_cast<uint8_t>(0xE0 | ch), 0, 64); // wheel centred
        synth.send(cc, CC_PAN, 64);
        // Registered parameter 0: the pitch wheel's range.
        synth.send(cc, CC_RPN_MSB, 0);
        synth.send(cc, CC_RPN_LSB, 0);
        synth.send(cc, CC_DATA_ENTRY, static_cast<uint8_t>(clamp127(bend_range_)));
        synth.send(cc, CC_DATA_ENTRY_LSB, 0);
        // Selecting the null parameter 127/127 afterwards stops later data-entry controllers in
        // the song from changing the bend range.
        synth.send(cc, CC_RPN_MSB, 127);
        synth.send(cc, CC_RPN_LSB, 127);
        song_volume_[ch] = DEFAULT_CHANNEL_VOLUME;
    }
    // force sends all sixteen channels whatever sent_volume_ holds, so the synth and sent_volume_
    // agree after the controller reset.
    send_volumes(synth, true);
    next_ = 0;
    now_ = 0;
    fresh_ = true;
    loop_depth_ = 0;
    status_ = PLAYING;
}

void Sequencer::stop(MidiSynth& synth)
{
    if (status_ != PLAYING)
        return;
    all_notes_off(synth);
    status_ = STOPPED;
}

void Sequencer::resume()
{
    // Only a stopped player resumes; notes that stop ended are not struck again.
    if (status_ == STOPPED)
        status_ = PLAYING;
}

void Sequencer::end(MidiSynth& synth)
{
    if (status_ == DONE)
        return;
    all_notes_off(synth);
    status_ = DONE;
}

void Sequencer::set_volume(MidiSynth& synth, int volume, int ms)
{
    volume = clamp127(volume);
    // A zero or negative time applies at once and cancels any running ramp; while done nothing is
    // sent, and start later sends the volume with force.
    if (ms <= 0) {
        volume_ = volume;
        ramp_ticks_ = 0;
        if (status_ != DONE)
            send_volumes(synth, false);
        return;
    }
    // The ramp starts from the current volume, which may itself be partway through an earlier
    // ramp.
    ramp_from_ = volume_;
    ramp_to_ = volume;
    // Rounded up and computed in 64 bits. At 120 ticks a second, 500 ms gives (60000+999)/1000 =
    // 60 ticks, and 10 ms gives 2.
    ramp_ticks_ = static_cast<uint32_t>((static_cast<uint64_t>(ms) * XMIDI_TICKS_PER_SECOND + 999) / 1000);
    ramp_done_ = 0;
}

void Sequencer::set_master_volume(MidiSynth& synth, int volume)
{
    master_ = clamp127(volume);
    if (status_ != DONE)
        send_volumes(synth, false);
}

// Gives a result from 0 to 127. For example, 100 at a volume of 64 and a master of 127 gives
// 812800/16129 = 50.
int Sequencer::scaled(int channel_volume) const { return channel_volume * volume_ * master_ / (127 * 127); }

void Sequencer::send_volumes(MidiSynth& synth, bool force)
{
    for (uint8_t ch = 0; ch < 16; ++ch) {
        const int v = scaled(song_volume_[ch]);
        if (force || v != sent_volume_[ch]) {
            synth.send(static_cast<uint8_t>(0xB0 | ch), CC_VOLUME, static_cast<uint8_t>(v));
            sent_volume_[ch] = static_cast<int8_t>(v);
        }
    }
}

void Sequencer::step_ramp(MidiSynth& synth)
{
    if (!ramp_ticks_)
        return;
    ++ramp_done_;
    // Linear and truncating. From 127 to 0 over 60 ticks, tick 30 gives 127 + (-3810/60) = 127 -
    // 63 = 64.
    volume_ = ramp_from_ + (ramp_to_ - ramp_from_) * static_cast<int>(ramp_done_) / static_cast<int>(ramp_ticks_);
    // The last step lands exactly on the target and ends the ramp.
    if (ramp_done_ >= ramp_ticks_) {
        volume_ = ramp_to_;
        ramp_ticks_ = 0;
    }
    send_volumes(synth, false);
}

void Sequencer::note_on(MidiSynth& synth, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration)
{
    // A key struck again ends its earlier note first, so none is left hanging.
    for (int i = 0; i < note_count_; ++i) {
        if (notes_[i].channel == channel && notes_[i].key == key) {
            synth.send(static_cast<uint8_t>(0x80 | channel), key, 0);
            // Swap-remove: the order of notes_ is not kept.
            notes_[i] = notes_[--note_count_];
            break;
        }
    }
    // With the table full, the note in slot 0 is ended to make room; because of the swap-removes
    // it need not be the oldest.
    if (note_count_ == MAX_NOTES) {
        synth.send(static_cast<uint8_t>(0x80 | notes_[0].channel), notes_[0].key, 0);
        notes_[0] = notes_[--note_count_];
    }
    synth.send(static_cast<uint8_t>(0x90 | channel), key, velocity);
    // A zero duration sounds the note and releases it at once, and it is never tracked.
    if (duration == 0)
        synth.send(static_cast<uint8_t>(0x80 | channel), key, 0);
    else
        notes_[note_count_++] = {channel, key, duration};
}

void Sequencer::all_notes_off(MidiSynth& synth)
{
    for (int i = 0; i < note_count_; ++i)
        synth.send(static_cast<uint8_t>(0x80 | notes_[i].channel), notes_[i].key, 0);
    note_count_ = 0;
    for (uint8_t ch = 0; ch < 16; ++ch) {
        synth.send(static_cast<uint8_t>(0xB0 | ch), CC_SUSTAIN, 0);
        synth.send(static_cast<uint8_t>(0xB0 | ch), CC_ALL_NOTES_OFF, 0);
    }
}

void Sequencer::tick(MidiSynth& synth)
{
    if (status_ != PLAYING)
        return;
    // The first tick after start plays tick 0's events without advancing now_ or counting down
    // notes.
    if (fresh_) {
        fresh_ = false;
    } else {
        ++now_;
        for (int i = 0; i < note_count_; ++i) {
            // A note of duration 3 struck at tick 10 is counted down at ticks 11, 12 and 13, and
            // ends at 13.
            if (--notes_[i].remaining == 0) {
                synth.send(static_cast<uint8_t>(0x80 | notes_[i].channel), notes_[i].key, 0);
                // i-- makes the loop examine the note swapped into this slot as well.
                notes_[i--] = notes_[--note_count_];
            }
        }
    }
    step_ramp(synth);

    bool jumped = false;
    while (next_ < seq_.events.size() && seq_.events[next_].tick <= now_) {
        const XmidiEvent& e = seq_.events[next_++];
        const uint8_t channel = e.status & 0x0F;
        const uint8_t kind = e.status >> 4;
        if (kind == 0x9) {
            // A note-on with velocity 0 is sent as a note-off straight away, without looking at
            // notes_.
            if (e.data2 == 0)
                synth.send(static_cast<uint8_t>(0x80 | channel), e.data1, 0);
            else
                note_on(synth, channel, e.data1, e.data2, e.duration);
            continue;
        }
        // Events that are neither notes nor controllers go to the synth unchanged.
        if (kind != 0xB) {
            synth.send(e.status, e.data1, e.data2);
            continue;
        }
        if (e.data1 == CC_VOLUME) {
            // Kept unscaled so that later changes to the sequence or master volume can rescale it.
            song_volume_[channel] = e.data2;
            send_volumes(synth, false);
        } else if (e.data1 == XMIDI_CONTROLLER_FOR_LOOP) {
            // FORs nested deeper than LOOP_NEST are ignored; next_ already points past the FOR.
            if (loop_depth_ < LOOP_NEST)
                loops_[loop_depth_++] = {next_, e.tick, e.data2};
        } else if (e.data1 == XMIDI_CONTROLLER_NEXT_LOOP) {
            if (loop_depth_ == 0)
                continue;
            Loop& loop = loops_[loop_depth_ - 1];
            // A value below 64 breaks out. Otherwise FOR 3 plays the body three times: the NEXTs
            // count passes down 2 (jump), 1 (jump), 0 (leave). A count of 0 loops without end.
            if (e.data2 < 64 || (loop.passes != 0 && --loop.passes == 0)) {
                --loop_depth_; // broken out of, or its last pass played
                continue;
            }
            next_ = loop.after_for;
            // Rewinding now_ to the FOR's tick makes the repeated events play again at their own
            // relative times.
            now_ = loop.tick;
            // A loop with no length would spin here for ever: at most one
            // jump a tick, the rest waits for the next tick.
            if (jumped)
                break;
            jumped = true;
        } else if (e.data1 < XMIDI_CONTROLLER_FIRST || e.data1 > XMIDI_CONTROLLER_LAST) {
            synth.send(e.status, e.data1, e.data2);
        }
    }
    // The sequence finishes only once every event has played and end_tick is reached, so trailing
    // notes sound until then.
    if (next_ >= seq_.events.size() && now_ >= seq_.end_tick) {
        all_notes_off(synth);
        status_ = DONE;
    }
}

} // namespace platform
