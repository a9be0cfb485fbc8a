// The machine's audio output: 16-bit stereo blocks pulled from a render
// function. The real back end is an SDL audio device, which calls the render
// function on its own thread with the device locked; the null back end is
// silent and renders on the main thread, as much as the clock says is due.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioDevice {
public:
    // Fills `frames` frames of interleaved left and right samples.
    using Render = void (*)(void* user, int16_t* stereo, int frames);

    virtual ~AudioDevice() = default;
    // Starts output at about `rate` frames a second in blocks of about
    // `block_frames`; `now_ms` is the clock's time (the null device counts
    // from it). False with the reason in `error` when there is no output.
    virtual bool open(int rate, int block_frames, Render render, void* user, uint64_t now_ms, std::string& error) = 0;
    // The rate and block size the device actually runs at.
    virtual int rate() const = 0;
    virtual int block_frames() const = 0;
    // Keeps the render function out while the main thread changes what it
    // reads.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Null device: renders everything due up to `now_ms`. Real device:
    // nothing (it renders by itself).
    virtual void advance_to(uint64_t now_ms) { (void)now_ms; }
};

class NullAudioDevice : public AudioDevice {
public:
    bool open(int rate, int block_frames, Render render, void* user, uint64_t now_ms, std::string& error) override;
    int rate() const override { return rate_; }
    int block_frames() const override { return block_frames_; }
    void lock() override {}
    void unlock() override {}
    void advance_to(uint64_t now_ms) override;

    // Frames rendered since opening.
    uint64_t frames_rendered() const { return rendered_; }
    // Keeps up to `max_frames` of what is rendered from now on, for tests.
    void capture(size_t max_frames);
    const std::vector<int16_t>& captured() const { return captured_; }

private:
    Render render_ = nullptr;
    void* user_ = nullptr;
    int rate_ = 0;
    int block_frames_ = 0;
    uint64_t origin_ms_ = 0;
    uint64_t rendered_ = 0;
    std::vector<int16_t> block_;
    std::vector<int16_t> captured_;
    size_t capture_limit_ = 0;
};

// SDL audio, 16-bit stereo; the driver is SDL's choice (SDL_AUDIODRIVER=dummy
// for headless runs).
std::unique_ptr<AudioDevice> make_sdl_audio_device();

} // namespace platform
