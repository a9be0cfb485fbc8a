// The 256-colour palette: the VGA DAC read and written through its ports,
// fades from the DAC's contents toward a target (at once or a step per
// call), and the nearest-colour search. A palette is 768 bytes, entry i at
// 3i (red, green, blue, each 0-63).
#pragma once
#include <cstdint>

constexpr int GA_PALETTE_SIZE = 768;

struct GaPaletteFadeState {
    uint8_t start[GA_PALETTE_SIZE]; // the DAC when the fade began
    uint8_t black[GA_PALETTE_SIZE]; // the target when none is given
    int32_t step;
    uint8_t in_progress;
};

GaPaletteFadeState& ga_palette_fade_state();
void GaPaletteStateReset();

// A palette file is one palette, 768 bytes: 1 when `length` (its loaded
// length) is that; otherwise the refusal (GaDataFileRefused, naming the
// file) and 0 when the user continued.
int GaPaletteFileCheck(const char* name, int length);
int GaPaletteGet(uint8_t* palette);
int GaPaletteSet(const uint8_t* palette);
int GaPaletteGetRange(uint8_t* buffer, int first, int count);
int GaPaletteSetRange(const uint8_t* palette, int first, int count);
// Mode 1: the whole fade at once, returning steps + 1; otherwise one step
// per call, returning the step reached.
int GaPaletteFade(const uint8_t* target, int steps, int mode);
int GaPaletteStopFade();
int GaPaletteFindColour(const uint8_t* palette, int red, int green, int blue);
