#include "game/shell/sound.h"

#include "game/core/sound_calls.h"

// Silence: no sample is cached or played.
void relock_pool_blocks() {}
int play_sound_effect(int, int, int, int) { return -1; }
void stop_all_samples() {}

void play_world_sound(int effect) { play_sound_effect(SOUND_GENERAL, effect, -1, -1); }

// Says nothing: there is no announcer yet.
void queue_announcement(int) {}
