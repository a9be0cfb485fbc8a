#include "game/shell/music.h"

// Silence: no track, announcer or thing sound plays yet.
void next_music_track() {}
void update_thing_sounds() {}
void update_ambient_sounds() {}
void announcer_step() {}
void stop_music() {}
void end_music_sequence() {}
void pause_music() {}
void resume_music() {}
