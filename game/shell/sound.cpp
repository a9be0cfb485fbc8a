#include "game/shell/sound.h"

// Seams until the game's sound is built: silence.
void relock_pool_blocks() {}
int play_sound_effect(int, int, int, int) { return -1; }
void stop_all_samples() {}
