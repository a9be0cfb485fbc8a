// The real audio output: an SDL audio device. SDL calls the render function
// on its audio thread while holding the device lock, so lock() and unlock()
// are all the main thread needs around its changes.
#include <SDL2/SDL.h>

#include "platform/audio_device.h"
#include "platform/midi_synth.h"
#include "platform/quiet_stderr.h"
#include "platform/soundkit.h"

namespace platform {

namespace {

class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override
    {
        if (device_) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    bool open(int rate, int block_frames, Render render, void* user, uint64_t, std::string& error) override
    {
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio: ") + SDL_GetError();
            return false;
        }
        render_ = render;
        user_ = user;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(block_frames);
        want.callback = &SdlAudioDevice::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware wants.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = std::string("cannot open the audio device: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        rate_ = have.freq;
        block_frames_ = have.samples;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    int rate() const override { return rate_; }
    int block_frames() const override { return block_frames_; }
    void lock() override { SDL_LockAudioDevice(device_); }
    void unlock() override { SDL_UnlockAudioDevice(device_); }

private:
    static void callback(void* self, Uint8* stream, int bytes)
    {
        auto* d = static_cast<SdlAudioDevice*>(self);
        d->render_(d->user_, reinterpret_cast<int16_t*>(stream), bytes / 4);
    }

    SDL_AudioDeviceID device_ = 0;
    Render render_ = nullptr;
    void* user_ = nullptr;
    int rate_ = 0;
    int block_frames_ = 0;
};

} // namespace

std::unique_ptr<AudioDevice> make_sdl_audio_device() { return std::make_unique<SdlAudioDevice>(); }

void use_real_audio() { set_real_audio(RealAudio{make_sdl_audio_device, make_fluid_synth}); }

} // namespace platform
