// Plays one decoded XMIDI sequence into a MidiSynth, one 120 Hz tick at a
// time: ends each note when its duration has run, follows the FOR/NEXT loop
// controllers, and scales every channel's volume by the sequence's volume
// (which can ramp over time) and the driver's master volume.
//
// No third-party code here: the fuzz harness drives it with a null synth.
#pragma once
#include <cstdint>

#include "platform/midi_synth.h"
#include "platform/xmidi.h"

namespace platform {

class Sequencer {
public:
    enum Status : uint32_t { DONE = 2, PLAYING = 4, STOPPED = 8 };

    static constexpr int LOOP_NEST = 4;
    static constexpr int MAX_NOTES = 256;
    // A song's channel volume before it sets one (General MIDI's default).
    static constexpr int DEFAULT_CHANNEL_VOLUME = 100;

    // Takes the sequence; the player stands done until started.
    void load(XmidiSequence sequence);
    bool loaded() const { return loaded_; }

    // From the beginning, after resetting every channel of the synthesizer.
    void start(MidiSynth& synth);
    // Pauses (notes sounding are ended); resume goes on from there.
    void stop(MidiSynth& synth);
    void resume();
    // Ends at once; the status becomes done.
    void end(MidiSynth& synth);

    // Moves the volume (0 to 127) to `volume` over `ms` milliseconds.
    void set_volume(MidiSynth& synth, int volume, int ms);
    int volume() const { return volume_; }
    void set_master_volume(MidiSynth& synth, int volume);
    // Semitones each channel's pitch wheel spans, sent when a song starts.
    void set_pitch_bend_range(int semitones) { bend_range_ = semitones; }
    // Volume a sequence starts at (before any set_volume).
    void set_default_volume(int volume) { default_volume_ = volume; }

    // One 120 Hz step; does nothing unless playing.
    void tick(MidiSynth& synth);

    Status status() const { return status_; }

private:
    struct Note {
        uint8_t channel;
        uint8_t key;
        uint32_t remaining;
    };
    struct Loop {
        size_t after_for; // event index behind the FOR controller
        uint32_t tick;    // its tick
        uint32_t passes;  // passes still to play; 0 = endless
    };

    void note_on(MidiSynth& synth, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration);
    void all_notes_off(MidiSynth& synth);
    void send_volumes(MidiSynth& synth, bool force);
    // The channel volume actually sent for a song's channel volume.
    int scaled(int channel_volume) const;
    void step_ramp(MidiSynth& synth);

    XmidiSequence seq_;
    bool loaded_ = false;
    Status status_ = DONE;
    size_t next_ = 0;      // next event to play
    uint32_t now_ = 0;     // current tick within the sequence
    bool fresh_ = false;   // the first tick plays tick 0 without moving on
    Note notes_[MAX_NOTES];
    int note_count_ = 0;
    Loop loops_[LOOP_NEST];
    int loop_depth_ = 0;

    int default_volume_ = 127;
    int volume_ = 127;
    int master_ = 127;
    int bend_range_ = 2;
    int ramp_from_ = 127;
    int ramp_to_ = 127;
    uint32_t ramp_ticks_ = 0;
    uint32_t ramp_done_ = 0;
    uint8_t song_volume_[16];
    int8_t sent_volume_[16];
};

} // namespace platform
