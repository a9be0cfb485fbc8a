/*
 * Keeps the single SoundHooks table, built on first use, and puts every entry back to its default
 * on reset.
 */
#include "game/world/sound_hooks.h"

SoundHooks& sound_hooks()
{
    static SoundHooks hooks;
    return hooks;
}

void sound_hooks_reset() { sound_hooks() = SoundHooks{}; }
