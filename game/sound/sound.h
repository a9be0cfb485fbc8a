// The sound room (game/sound/) holds sound effects, the sample bank and the
// shared memory pool, the announcer, ambience, the sounds of things, music and
// movies. It may call the display and every room below it.
//
// The game's sound: its start-up over the sound layer (library/sound.h), the
// sound heap with the sample bank and the shared pool in it (see
// game/sound/sample_bank.h), and the numbered sound effects, played with a
// pan and a volume from their place on the screen. Every sample plays under
// a sound id: 0 to 14 are fixed channels, larger ids are things.
//
// Presentation only: nothing here draws from the world's random stream.
#pragma once
#include <cstdint>

#include "game/sound/sample_bank.h"
#include "game/world/sounds.h"
#include "library/sound.h"

constexpr uint32_t FALLBACK_SOUND_HEAP = 204800;
constexpr uint32_t MUSIC_BUFFER_SIZE = 49152;

struct SoundState {
    char directory[8];       // every sound path begins with it
    uint8_t music_available; // a music driver is installed and music allowed
    uint8_t* heap;           // the sound heap: the bank's directory and the pool
    uint32_t heap_size;
    uint8_t* music_buffer; // *MIDIBUFFER, where a track is loaded
};

SoundState& sound_state();
// Nothing started (tests; start-up's shut-down frees what start-up took).
void sound_state_reset();

// The game's sound start-up; 0, or the exit reason (5 no fallback heap, 6
// the language's bank, 7 the fallback bank) with the bank's reason code in
// the start-up state.
int init_sound();
// Stops the sound layer, closes the bank and frees the sound heap and the
// music buffer.
void shutdown_sound();

// The sound id of a thing's sounds.
inline int32_t thing_sound_id(int thing) { return SOUND_THING_BASE + thing; }

// Plays numbered effect n (0 to 241) under `owner` at a screen position (x
// or y -1: no place, full volume in the middle); the slot, or null when
// nothing plays.
GaSampleSlot* play_sound_effect(int32_t owner, Sound effect, int x, int y);
// Stops the sample of effect n that plays under `owner`.
void stop_sound_effect(int32_t owner, Sound effect);
// The volume and pan of a sound at screen column x on a screen `width`
// wide: full volume at the middle, none at the edges.
int sound_volume_at(int x, int width, int volume);
int sound_pan_at(int x, int width);
// Stops every sample that plays.
void stop_all_samples();

// A general sound effect, without a screen position.
void play_world_sound(Sound effect);
