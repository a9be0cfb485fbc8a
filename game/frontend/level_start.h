// The level start (MODE_LEVEL_START), between the front end (or the end of
// a level) and play: the level's briefing movie, then the briefing typed
// over its last picture a character a frame; a click, or the pointer
// resting for 600 frames, starts the level (the loading picture, the game's
// resolution, start_level, the view on the player's start cell, MODE_GAME).
// Key C lets the player pick another level from 21 areas of the picture.
#pragma once
#include <cstdint>

enum LevelStartStep : uint8_t {
    LEVEL_START_ENTER = 0, // from the front end: leave its panel screen first
    LEVEL_START_OPENING = 1,
    LEVEL_START_BEGIN = 2,
    LEVEL_START_BRIEFING = 3,
    LEVEL_START_CHOOSE = 5,
    LEVEL_START_BRIEF = 6, // play the briefing
};

constexpr int LEVEL_CHOICES = 21;
constexpr uint16_t REST_FRAMES = 600;

struct LevelStartState {
    uint8_t state;
    uint8_t key;             // this frame's key, remapped for the layout
    uint16_t pointer_sum;    // pointer x + y when it last moved
    uint16_t rest_countdown; // frames until a resting pointer starts the level
};

LevelStartState& level_start_state();
// State 0 and a full rest countdown (the pair is not reset on entering).
void level_start_state_reset();

// Once a frame in MODE_LEVEL_START: the state's step, then the keys and
// the clicks. False only when the loading picture cannot be shown as the
// level starts (the main loop then ends).
bool run_level_start();
// Esc goes back to the main menu (front-end state 31); C lets the player
// choose a level. The key is cleared.
void level_start_key();
// A press starts the level (while the level data's parcel table is there),
// or in the level choice picks the level of the area pressed; a pointer at
// rest for 600 frames starts it as well.
void level_start_click();
// The level's briefing movie (row level + 7 of the movie table) over the
// whole screen; its last picture becomes the background the text is typed
// over, or a clear screen when there is no movie.
void play_briefing_movie(int level);
// The level of the choice area at (x, y), 1 to 21; 0 for none.
int level_choice_at(int x, int y);
// A bonus level is over: the local player's command ends any building, the
// level number (the game's and the local hospital's) becomes `level`, and
// the level start briefs it.
void end_bonus_level(int level);
