#include "game/shell/music.h"

// Seams until the game's music is built: silence.
void next_music_track() {}
void update_thing_sounds() {}
void update_ambient_sounds() {}
void announcer_step() {}
void stop_music() {}
void end_music_sequence() {}
void pause_music() {}
void resume_music() {}
