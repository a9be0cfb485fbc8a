// The music: the list of tracks in the sound directory's midi folder, the
// playlist the jukebox edits, and the stepping from one track to the next
// enabled one when a track ends. Track files are XMIDI images, loaded whole
// into the music buffer.
//
// The list, "midi/midi.txt": plain text, lines ended by CR LF or LF, pairs
// of lines: a track's file name in the midi folder, then its title. At most
// ten pairs are taken; a name that is no file that opens (missing, or a
// folder) is passed over (and the line after it read as a name). An empty
// line or a byte 0xFF ends the list (a title ended by it is the last one
// taken). Each line is cut at its first character that is not printable,
// names to 29 characters, titles to 25.
#pragma once
#include <cstdint>

constexpr int MUSIC_TRACKS = 10;
constexpr int MUSIC_NAME_SIZE = 30;
constexpr int MUSIC_TITLE_SIZE = 26;
constexpr int MUSIC_FIRST_CURRENT = 8; // a new game's current track: the first step plays 9

#pragma pack(push, 1)
struct MusicTrack {
    char file[MUSIC_NAME_SIZE];   // zero-ended, at most 29 characters
    char title[MUSIC_TITLE_SIZE]; // zero-ended, at most 25 characters
};
#pragma pack(pop)
static_assert(sizeof(MusicTrack) == 56);

struct MusicState {
    MusicTrack tracks[MUSIC_TRACKS];
    uint8_t track_count;
    uint8_t current;
    uint8_t enabled[MUSIC_TRACKS]; // in the playlist (the jukebox's switches)
    uint8_t music_repeat;          // the current track plays again
    uint8_t music_wanted;
    uint8_t music_playing; // a track has been started; cleared by stop
};

MusicState& music_state();
void music_state_reset();

// A new game: every track enabled, music wanted, the current track 8, and
// the list read.
void init_music();
// Reads the list; a list that cannot be read leaves no tracks and the music
// unwanted (sound effects go on).
void read_music_list();
// True when no new track may start now: paused, music switched off or not
// available, not wanted, none started yet, or the current one still plays.
bool music_unavailable();
// Once a frame in the world view: when the current track has ended, the
// next enabled one (or the same one again when repeating).
void next_music_track();
void previous_music_track();
// Ends what plays and starts track n when it is enabled and loads, else
// steps to the next.
void play_music_track(int n);
// A level starts its music: with tracks on the list music is wanted, and
// with music on a track chosen by the millisecond clock (modulo the number
// of tracks) starts, the next ones following as each ends.
void start_level_music();
// Ends the current track; no track follows until one is chosen.
void stop_music();
// Ends the music sequence (when the program leaves its loop).
void end_music_sequence();
// While the game is paused or the display away, and back.
void pause_music();
void resume_music();
