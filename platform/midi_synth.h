// A General MIDI synthesizer that the music player sends channel messages
// to and that renders its voices into the output mix. The real back end is
// FluidSynth with a Debian soundfont; the null one renders silence and
// records what it was sent, for tests and headless runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MidiSynth {
public:
    virtual ~MidiSynth() = default;
    // One channel message (status 0x80 to 0xEF; data2 is 0 for messages
    // with one data byte).
    virtual void send(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // Renders the next `frames` frames and adds them to `stereo` (interleaved
    // left and right, full scale 1.0).
    virtual void render(float* stereo, int frames) = 0;
    // The value a channel's controller holds now, as the synthesizer sees it.
    virtual int controller(int channel, int number) const = 0;
};

// What the null synthesizer was sent, with the output frame it arrived at.
struct RecordedMidiEvent {
    uint64_t frame;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

class NullMidiSynth : public MidiSynth {
public:
    // Long headless runs keep only the most recent events.
    static constexpr size_t MAX_RECORDED = 1 << 16;

    void send(uint8_t status, uint8_t data1, uint8_t data2) override;
    void render(float* stereo, int frames) override;
    int controller(int channel, int number) const override;

    const std::vector<RecordedMidiEvent>& events() const { return events_; }
    void clear_events() { events_.clear(); }
    // Notes sounding now (note-ons without their note-off yet).
    int notes_on() const;

private:
    std::vector<RecordedMidiEvent> events_;
    uint64_t frame_ = 0;
    uint8_t controllers_[16][128] = {};
    uint8_t keys_[16][128] = {};
};

// The FluidSynth synthesizer at `rate` Hz with the first General MIDI
// soundfont found among `soundfonts`. Null, with the reason in `error`,
// when none can be loaded.
std::unique_ptr<MidiSynth> make_fluid_synth(int rate, const std::vector<std::string>& soundfonts, std::string& error);

// Where Debian's General MIDI soundfont packages put their files: the
// system's chosen default first, then timgm6mb-soundfont (small), then
// fluid-soundfont-gm.
std::vector<std::string> debian_soundfont_paths();

} // namespace platform
