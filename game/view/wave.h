// The wave that one disease puts over a patient: a block of the pixel
// buffer copied to the screen with every row shifted sideways and every
// column up or down by a sine wave that moves with a phase. Its two tables
// are built at level start from the sine table.
#pragma once
#include <cstdint>

constexpr int WAVE_ENTRIES = 212;
constexpr int WAVE_PITCH = 180;
constexpr int WAVE_DIVISOR = 17;
constexpr int WAVE_AMPLITUDE = 2;

struct WaveState {
    int32_t column_steps[WAVE_ENTRIES]; // source step from one column to the next
    int32_t row_shifts[WAVE_ENTRIES];   // bytes into its source row each row starts
    int32_t pitch;                      // of the source
    int32_t amplitude;
    int32_t divisor;
    int32_t count; // entries of each table that are built
};

WaveState& wave_state();
void wave_state_reset();

// Builds `n` row shifts and `count` column steps over a source of the pitch
// (level start: the wave state's tables, 212 entries, pitch 180, divisor
// 17, amplitude 2) and keeps the parameters for wavy_row_copy. The tables
// must hold that many entries. Nothing for a divisor below 1.
void build_wave_tables(int32_t* column_steps, int32_t* row_shifts, int count, int n, int pitch, int divisor,
                       int amplitude);
// Copies a w x h block of the pixel buffer from `source` to (x, y) in the
// graphics window through the wave, skipping colour 254. The source must
// lie in the pixel buffer: what the wave reaches beyond it counts as
// transparent.
void wavy_row_copy(int x, int y, const uint8_t* source, int width, int height, int phase);
