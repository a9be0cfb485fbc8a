#include "game/shell/sound.h"

// Silence: no sample is cached or played.
void relock_pool_blocks() {}
int play_sound_effect(int, int, int, int) { return -1; }
void stop_all_samples() {}
