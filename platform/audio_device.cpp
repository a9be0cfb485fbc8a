/*
 * Drives the silent device from the caller's clock. open records the render function and the start
 * time. Each advance_to then renders, in blocks, every frame due since that start, and keeps a
 * capped copy of the samples when a capture was asked for.
 */
#include "platform/audio_device.h"

namespace platform {

bool NullAudioDevice::open(int rate, int block_frames, Render render, void* user, uint64_t now_ms, std::string&)
{
    rate_ = rate;
    // A block size of zero or less falls back to 512 frames.
    block_frames_ = block_frames > 0 ? block_frames : 512;
    render_ = render;
    user_ = user;
    origin_ms_ = now_ms;
    rendered_ = 0;
    block_.assign(static_cast<size_t>(block_frames_) * 2, 0);
    return true;
}

void NullAudioDevice::advance_to(uint64_t now_ms)
{
    if (!render_ || now_ms <= origin_ms_)
        return;
    // At a rate of 44100 and 250 ms after opening, 11025 frames are due.
    const uint64_t due = (now_ms - origin_ms_) * static_cast<uint64_t>(rate_) / 1000;
    while (rendered_ < due) {
        const uint64_t left = due - rendered_;
        const int n = left < static_cast<uint64_t>(block_frames_) ? static_cast<int>(left) : block_frames_;
        render_(user_, block_.data(), n);
        rendered_ += static_cast<uint64_t>(n);
        // The capture limit counts frames, but the captured buffer holds two samples per frame.
        if (captured_.size() < capture_limit_ * 2) {
            const size_t room = capture_limit_ * 2 - captured_.size();
            const size_t take = static_cast<size_t>(n) * 2 < room ? static_cast<size_t>(n) * 2 : room;
            captured_.insert(captured_.end(), block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(take));
        }
    }
}

void NullAudioDevice::capture(size_t max_frames)
{
    captured_.clear();
    capture_limit_ = max_frames;
}

} // namespace platform
