/*
 * Implements the silent synthesizer for tests. It records each message with the frame count that
 * render has advanced to, and keeps per-channel key and controller state. It also lists the
 * soundfont paths to try, in order.
 */
#include "platform/midi_synth.h"

namespace platform {

void NullMidiSynth::send(uint8_t status, uint8_t data1, uint8_t data2)
{
    if (events_.size() >= MAX_RECORDED)
        events_.erase(events_.begin(), events_.begin() + MAX_RECORDED / 2);
    events_.push_back({frame_, status, data1, data2});
    const int channel = status & 0x0F;
    const int number = data1 & 0x7F;
    switch (status >> 4) {
    case 0x8:
        keys_[channel][number] = 0;
        break;
    case 0x9:
        // A note-on with velocity 0 clears the key, as a note-off does.
        keys_[channel][number] = data2 != 0;
        break;
    case 0xB:
        controllers_[channel][number] = data2 & 0x7F;
        if (number == 123) // all notes off
            for (uint8_t& k : keys_[channel])
                k = 0;
        break;
    default:
        break;
    }
}

// Only the frame count advances; nothing is added to the buffer, so the output stays silent.
void NullMidiSynth::render(float*, int frames) { frame_ += static_cast<uint64_t>(frames); }

int NullMidiSynth::controller(int channel, int number) const
{
    if (channel < 0 || channel > 15 || number < 0 || number > 127)
        return 0;
    return controllers_[channel][number];
}

int NullMidiSynth::notes_on() const
{
    int n = 0;
    for (const auto& channel : keys_)
        for (uint8_t k : channel)
            n += k;
    return n;
}

std::vector<std::string> debian_soundfont_paths()
{
    return {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf3/FluidR3_GM.sf3",
    };
}

} // namespace platform
