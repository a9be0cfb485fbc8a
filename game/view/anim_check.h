// The check of the loaded animation tables against each other and against
// the world sprite sheet. The tables are files from outside: every frame's
// element list must start inside the lists and end with its terminator,
// name elements that exist and sprites inside the sheet's table, and name
// a next frame inside the frame table; every start row must name a frame
// that passes. The check runs once for each loading of the tables (or of
// the sheet); a frame or start row that fails draws nothing, and the
// failures are noted once in the developer log.
#pragma once
#include <cstdint>

// Frames and start rows past these are never named by a record (their
// references are 16 bits wide).
constexpr uint32_t ANIM_CHECKED_FRAMES = 65536;
constexpr uint32_t ANIM_CHECKED_STARTS = 65536;

struct AnimCheckState {
    // What the last check saw: the tables' loading and the world sheet.
    uint32_t generation;
    const void* sheet;
    int32_t sheet_count;
    uint8_t checked;
    uint32_t bad_frames;
    uint32_t bad_starts;
    uint8_t frame_bad[ANIM_CHECKED_FRAMES / 8]; // a bit per frame
    uint8_t start_bad[ANIM_CHECKED_STARTS / 8];
};

AnimCheckState& anim_check_state();
void anim_check_state_reset();

// Checks the tables when they or the world sheet changed since the last
// check; cheap otherwise.
void check_anim_tables();
// Frame n (or start row r) is in the tables and all it references is.
bool anim_frame_drawable(uint32_t frame);
bool anim_start_drawable(uint32_t row);
