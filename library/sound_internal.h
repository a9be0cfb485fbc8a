// Helpers shared by the sound layer's files; only they include this.
#pragma once
#include <cstdint>

#include "library/sound.h"

// Formats one line into the state's log buffer and hands it to GaSoundLog
// (the formatting happens whether the log is on or not).
void ga_sound_logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The guards: installed, allowed and on.
bool ga_sound_samples_ready();
bool ga_sound_music_ready();

// AIL_shutdown, then forget every handle the kit gave (drivers, voices, the
// sequence, the chain voice, timers): the kit has freed them.
void ga_sound_kit_shutdown();

// Index of an output format code in bank order, -1 for a code not in it.
int ga_sound_format_index(uint16_t code);
// Music type letter (either case) as the bank directory orders the types
// (G, R, F, W) and as the size trailer orders them (F, R, G, W); -1 other.
int ga_music_directory_index(char type);
int ga_music_trailer_index(char type);

// Case-insensitive text comparison.
bool ga_sound_same_name(const char* a, const char* b);

// Gives a loaded sound font back to the card, whatever the music type says
// now (start-up failures and shut-down).
void ga_sound_font_release_loaded();
