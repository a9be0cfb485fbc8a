// The game's 242 numbered sound effects: for each, what it plays (a sample
// of the bank, one drawn from a sample set, at a pitch drawn from a pitch
// set) or stops, whether it loops and how the sound layer picks its slot;
// and the pitch and sample sets they draw from.
#pragma once
#include <cstdint>

#include "game/world/sounds.h"

enum SoundEffectKind : uint8_t {
    EFFECT_NONE = 0,
    EFFECT_PLAY = 1,        // the row's sample at normal pitch
    EFFECT_STOP = 2,        // stops the row's sample
    EFFECT_PITCH_SET = 3,   // the row's sample at a pitch drawn from a pitch set
    EFFECT_SAMPLE_SET = 4,  // a sample drawn from a sample set, normal pitch
    EFFECT_PITCH_RANGE = 5, // the row's sample at a pitch between a pitch set's first two values
};

struct SoundEffect {
    int32_t weight; // not read by the sound layer
    int32_t loop;   // 0 once, -1 until stopped; its low byte is passed on
    uint8_t kind;   // SoundEffectKind
    uint8_t sample;
    uint8_t set;           // the pitch or sample set
    uint8_t slot_rule;     // the sound layer's rule: 1 any free slot, 2 not while playing, 3 the same slot again
    uint16_t frame_repeat; // the renderer plays a frame's sound on every frame when set
};

// Rows of sets: a count, then up to five values.
struct SoundSet {
    uint8_t count;
    uint8_t values[5];
};

constexpr int PITCH_SET_COUNT = 5;
constexpr int SAMPLE_SET_COUNT = 7;

// Row n of the table; n must be below SOUND_EFFECTS.
const SoundEffect& sound_effect(int n);
const SoundSet& pitch_set(int n);
const SoundSet& sample_set(int n);
