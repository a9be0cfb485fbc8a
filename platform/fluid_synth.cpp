// The real General MIDI synthesizer: FluidSynth rendering straight into the
// output mix (no audio driver of its own).
#include <fluidsynth.h>

#include <sys/stat.h>

#include "platform/midi_synth.h"

namespace platform {

namespace {

// Owns the settings and synth it is given and deletes both.
class FluidMidiSynth : public MidiSynth {
public:
    FluidMidiSynth(fluid_settings_t* settings, fluid_synth_t* synth) : settings_(settings), synth_(synth) {}

    ~FluidMidiSynth() override
    {
        // The synth is deleted first because it was made from the settings.
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }

    void send(uint8_t status, uint8_t data1, uint8_t data2) override
    {
        // The high nibble picks the message kind and the low nibble the channel: 0x93 is note on,
        // channel 3. Bytes below 0x80 and system messages 0xF0 and above fall to the default and
        // are ignored.
        const int channel = status & 0x0F;
        switch (status >> 4) {
        case 0x8:
            fluid_synth_noteoff(synth_, channel, data1);
            break;
        case 0x9:
            fluid_synth_noteon(synth_, channel, data1, data2);
            break;
        case 0xA:
            fluid_synth_key_pressure(synth_, channel, data1, data2);
            break;
        case 0xB:
            fluid_synth_cc(synth_, channel, data1, data2);
            break;
        case 0xC:
            fluid_synth_program_change(synth_, channel, data1);
            break;
        case 0xD:
            fluid_synth_channel_pressure(synth_, channel, data1);
            break;
        case 0xE:
            // Pitch bend is 14 bits, with data1 the low 7 and data2 the high 7: data1 0 and data2
            // 0x40 give 8192, the centre.
            fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7));
            break;
        default:
            break;
        }
    }

    void render(float* stereo, int frames) override
    {
        // FluidSynth overwrites what it writes, so render aside and add.
        while (frames > 0) {
            // Chunks fit `scratch_`. 5000 frames render as 4096, then 904.
            const int n = frames < 4096 ? frames : 4096;
            // Left samples go to the even slots and right samples to the odd ones, so `scratch_`
            // ends up interleaved like `stereo`.
            fluid_synth_write_float(synth_, n, scratch_, 0, 2, scratch_, 1, 2);
            for (int i = 0; i < 2 * n; ++i)
                stereo[i] += scratch_[i];
            stereo += 2 * n;
            frames -= n;
        }
    }

    int controller(int channel, int number) const override
    {
        int value = 0;
        // A failed query reads as 0.
        if (fluid_synth_get_cc(synth_, channel, number, &value) != FLUID_OK)
            return 0;
        return value;
    }

private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    // 4096 interleaved stereo frames, 32 KB held inside the object.
    float scratch_[2 * 4096];
};

bool is_file(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::unique_ptr<MidiSynth> make_fluid_synth(int rate, const std::vector<std::string>& soundfonts, std::string& error)
{
    // The full list of paths goes into the error message when none is found.
    std::string tried;
    for (const std::string& path : soundfonts) {
        if (!tried.empty())
            tried += ", ";
        tried += path;
    }
    std::string found;
    // Only the first existing regular file is used. If loading it fails, the later paths are not
    // tried.
    for (const std::string& path : soundfonts) {
        if (is_file(path)) {
            found = path;
            break;
        }
    }
    if (found.empty()) {
        error = "no General MIDI soundfont found (looked for " + tried +
                "; install timgm6mb-soundfont or fluid-soundfont-gm)";
        return nullptr;
    }
    // Warnings and chatter stay out of the game's output; errors still show.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) {
        error = "FluidSynth could not make its settings";
        return nullptr;
    }
    // Rendering runs at the output mix's rate, with chorus off and the gain at 0.5.
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        error = "FluidSynth could not start";
        return nullptr;
    }
    if (fluid_synth_sfload(synth, found.c_str(), 1) == FLUID_FAILED) {
        // Each failure deletes what was made so far, in reverse order of making.
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        error = "FluidSynth could not load the soundfont " + found;
        return nullptr;
    }
    return std::make_unique<FluidMidiSynth>(settings, synth);
}

} // namespace platform
