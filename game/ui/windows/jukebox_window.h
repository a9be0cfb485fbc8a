// The jukebox (window kind 13): the music tracks with a switch per track
// that takes it in or out of the playlist, the current track's title, and
// play/pause, previous, next, stop, repeat and close. It changes the music
// state and calls the sound front end through the interface's hooks.
#pragma once
#include <cstdint>

struct Window;
struct Button;

enum JukeboxButton : uint8_t {
    JUKEBOX_PLAY = 3, // 1 and 2 the plate
    JUKEBOX_PREVIOUS = 4,
    JUKEBOX_NEXT = 5,
    JUKEBOX_STOP = 6,
    JUKEBOX_REPEAT = 7,
    JUKEBOX_CLOSE = 8,
};

// Sprites after the buttons', from the window's first: the row's left
// piece, its middle piece, the lit and the dark indicator, the bottom piece.
enum JukeboxSprite : uint8_t {
    JUKEBOX_ROW_LEFT = 21,
    JUKEBOX_ROW_MIDDLE = 22,
    JUKEBOX_LAMP_LIT = 23,
    JUKEBOX_LAMP_DARK = 24,
    JUKEBOX_BOTTOM = 25,
};
constexpr int JUKEBOX_ROW_MIDDLES = 7;

// A track's row: its indicator's square and its title's area, on the
// screen.
struct JukeboxRow {
    int x1, y1, x2, y2;
    int lamp_x2; // the indicator runs from x1 to here
};
JukeboxRow jukebox_row(const Window* window, int track);
// A track's indicator is lit: in the playlist, or while repeating, the
// current track only.
struct JukeboxMusic;
bool jukebox_lamp_lit(const JukeboxMusic& music, int track);

void jukebox_window_click(Window* window, Button* button);
void draw_jukebox_window(Window* window);
