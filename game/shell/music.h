// Music, the announcer and the sounds of things.
#pragma once

void next_music_track();
void update_thing_sounds();
void update_ambient_sounds();
void announcer_step();
// Stops the current track and clears the music-started flag.
void stop_music();
// Ends the music sequence (when the program leaves its loop).
void end_music_sequence();
// While the display is away in a network game, and back.
void pause_music();
void resume_music();
