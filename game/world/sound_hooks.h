// The world's hooks into the game's sound above it (game/sound/): the
// sounds the world, the simulation and the interface start.
//
// The shell points the entries at the sound's functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); a test program installs the
// ones it needs. An entry nobody installed keeps its default, a do-nothing.
//
// To add an entry: declare it here with a line on what it does, call it as
// sound_hooks().name(...), define the function in game/sound/ and install it
// in game/shell/hooks.cpp.
#pragma once
#include "game/world/sounds.h"

struct SoundHooks {
    // A general sound effect, without a screen position
    // (game/sound/sound.h).
    void (*play_world_sound)(Sound effect) = [](Sound) {};
    // Queues announcement n for the local player (game/sound/announcer.h).
    void (*queue_announcement)(int n) = [](int) {};
    // Sound effect n of an owner (a thing for its own sounds), panned and
    // attenuated by the screen position (x, y); (-1, -1) is the centre
    // (game/sound/sound.h).
    void (*play_sound_effect)(int owner, Sound effect, int x, int y) = [](int, Sound, int, int) {};
    // The music stops (game/sound/music.h).
    void (*stop_music)() = [] {};
    // The emergency's loop stops (game/sound/ambient_sound.h).
    void (*stop_emergency_loop)() = [] {};
};

SoundHooks& sound_hooks();
// Every entry back to its default.
void sound_hooks_reset();
