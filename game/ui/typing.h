// The typing state that the end-of-level letter prepares and the level
// start types from: the lines of text, typed a character a frame, and the
// caption shown over the movie of a level's end.
#pragma once
#include <cstdint>

constexpr int TYPING_LINES = 16;

struct TypingState {
    const char* lines[TYPING_LINES]; // zero-ended; the first null ends the text
    uint16_t index;                  // the next character of the line being typed
    uint16_t lines_done;
    uint16_t next_y;                 // where the next line goes
    uint16_t delay;                  // 1 after a character, 30 after a line
    const char* caption;             // over the end-of-level movie
    uint8_t caption_kind;            // 2: the second caption font
    uint8_t caption_movie;           // the movie the caption goes with
    uint32_t caption_frames;         // movie frames shown so far
};

TypingState& typing_state();
void typing_state_reset();
