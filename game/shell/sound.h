// The game's sound effects and the sample cache in the shared pool.
#pragma once

constexpr int SOUND_GENERAL = 10; // the owner of general effects

// Effect numbers that the shell plays.
constexpr int SOUND_DROP = 7;
constexpr int SOUND_REFUSED = 8;
constexpr int SOUND_SHOT = 63;
constexpr int SOUND_HIT = 64;
constexpr int SOUND_ACCEPTED = 65;
constexpr int SOUND_CLOSE = 66;
constexpr int SOUND_PLACE = 70;
constexpr int SOUND_DISMISS = 170;
constexpr int SOUND_NET_MESSAGE = 175;
constexpr int SOUND_PICK_UP = 186;
constexpr int SOUND_COVER_UP = 205;
constexpr int SOUND_DECLARE = 206;
constexpr int SOUND_SHOT_1 = 211;
constexpr int SOUND_SHOT_2 = 212;
constexpr int SOUND_HOSPITAL_OPENS = 217;
constexpr int SOUND_VACCINATE = 222;
constexpr int SOUND_UNVACCINATE = 223;

// Once a frame: unlocks every pool block and locks those still in use.
void relock_pool_blocks();
// Plays a numbered effect; x, y a screen position, -1 for none. The sample
// slot, or -1 when nothing plays.
int play_sound_effect(int owner, int effect, int x, int y);
// Stops every sample that plays.
void stop_all_samples();
