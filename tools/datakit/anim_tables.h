// Writer of the animation tables: frames ("vfra-1.ani"), element lists
// ("vlist-1.ani"), elements ("vele-1.ani") and start rows ("vstart-1.ani").
// An author adds animations as cycles of frames, each frame a list of
// elements; the builder chains a cycle's frames into a loop, flags its first
// frame as the one at which the cycle is complete (the frame the chain comes
// back to: the world's rules stop before stepping onto it, so every frame of
// the cycle shows), and points start rows (an animation id
// plus a facing) at first frames. Frame 0 is an empty one-frame cycle that
// every start row not set shows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct AnimElementSpec {
    uint16_t sprite = 0; // byte offset of the GaSprite in the world sprite table; 0 none
    int x = 0;           // offset from the frame's origin, -141..114
    int y = 0;           // -202..53
    uint8_t draw_flags = 0;  // 1 mirror, 2 upside down, 4 and 8 translucent
    uint8_t layer_class = 0; // 0..31
    uint8_t layer_id = 0;    // 0..127
};

struct AnimFrameSpec {
    std::vector<AnimElementSpec> elements;
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t sound = 0;
};

struct AnimTableFiles {
    std::vector<uint8_t> frames;
    std::vector<uint8_t> lists;
    std::vector<uint8_t> elements;
    std::vector<uint8_t> starts;
};

class AnimTableBuilder {
public:
    AnimTableBuilder();

    // The frames play in order and start again after the last; the first,
    // where the chain comes back, is flagged. The first frame's number. Throws std::invalid_argument for
    // an empty cycle, an element outside its ranges or a table past 65,535
    // frames.
    uint16_t add_cycle(const std::vector<AnimFrameSpec>& frames);
    // Start row `row` shows `frame` (mirrored or not).
    void set_start(uint32_t row, uint16_t frame, bool mirrored = false);
    // Rows id .. id + 3, one per facing.
    void set_animation(uint32_t id, const uint16_t (&first_frames)[4], const bool (&mirrored)[4] = {});
    // The same cycle in every facing.
    void set_animation(uint32_t id, uint16_t first_frame);

    AnimTableFiles files() const;

private:
    struct Start {
        uint16_t frame = 0;
        bool mirrored = false;
    };
    AnimTableFiles tables_;
    uint32_t frame_count_ = 0;
    std::vector<Start> starts_;
};

// Writes the four files; `packed` RNC-packs them. False when one cannot be
// written or packed.
bool write_anim_tables(const std::string& frames_path, const std::string& lists_path,
                       const std::string& elements_path, const std::string& starts_path, const AnimTableFiles& files,
                       bool packed = false);

} // namespace datakit
