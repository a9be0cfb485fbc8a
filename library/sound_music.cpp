// The one music sequence: playing a song, ending it, its volume.
#include "library/sound_internal.h"

// Plays, ends and sets the volume of the single kit sequence in the state, and `song_started` is
// the flag all three read. Playing stops and ends a sequence still running before it reinitialises
// the sequence on the new image. Ending and volume changes act only on a started song that is not
// done, and each call does nothing while the music guard fails.
void GaSoundEndSong()
{
    GaSoundState& s = ga_sound_state();
    if (!ga_sound_music_ready() || !s.song_started)
        return;
    if (AIL_sequence_status(s.sequence) != AIL_SEQUENCE_DONE) {
        AIL_stop_sequence(s.sequence);
        AIL_end_sequence(s.sequence);
    }
    s.song_started = 0;
}

void GaSoundPlayMusic(uint8_t volume, const void* image, uint32_t image_size)
{
    GaSoundState& s = ga_sound_state();
    if (!ga_sound_music_ready())
        return;
    if (s.song_started && AIL_sequence_status(s.sequence) != AIL_SEQUENCE_DONE) {
        AIL_stop_sequence(s.sequence);
        AIL_end_sequence(s.sequence);
    }
    s.song_started = 0;
    // A null image is initialised with size 0 instead of the given size.
    AIL_init_sequence(s.sequence, image, 0, image ? image_size : 0);
    // Only volumes below 127 are passed on, with a fade time of 0.
    if (volume < 127)
        AIL_set_sequence_volume(s.sequence, volume, 0);
    AIL_start_sequence(s.sequence);
    s.song_started = 1;
}

void GaSoundSetMusicVolume(uint16_t ms, uint8_t volume)
{
    GaSoundState& s = ga_sound_state();
    // A volume above 127 is ignored, not clamped, and `ms` is passed to the kit as the fade time.
    if (!ga_sound_music_ready() || !s.song_started || volume > 127)
        return;
    if (AIL_sequence_status(s.sequence) == AIL_SEQUENCE_DONE)
        return;
    AIL_set_sequence_volume(s.sequence, volume, ms);
}
