// The game's sound effects and the sample cache in the shared pool.
#pragma once

constexpr int SOUND_GENERAL = 10; // the owner of general effects

// Once a frame: unlocks every pool block and locks those still in use.
void relock_pool_blocks();
// Plays a numbered effect; x, y a screen position, -1 for none. The sample
// slot, or -1 when nothing plays.
int play_sound_effect(int owner, int effect, int x, int y);
// Stops every sample that plays.
void stop_all_samples();
