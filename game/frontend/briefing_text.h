// Typing text over a picture a character a frame (the level briefing), the
// caption hook the end-of-level movies use, and two text-fitting helpers
// shared with the fax texts. The lines come from the typing state
// (game/ui/typing.h).
#pragma once
#include <cstdint>

constexpr int BRIEFING_FONT = 39;
constexpr uint16_t TYPING_CHARACTER_DELAY = 1;
constexpr uint16_t TYPING_LINE_DELAY = 30;
// Section 53 of the language file: one entry of lines per level, each
// ending with a line ".".
constexpr int BRIEFING_TEXTS = 53;
constexpr int BRIEFING_TEXT_SIZE = 1024;

// The text of the level briefing when no letter prepared one: its lines
// point into this.
struct BriefingText {
    char text[BRIEFING_TEXT_SIZE];
};

BriefingText& briefing_text();
void briefing_text_reset();

// One typing step, in font 39 within the layout's briefing text box: the
// finished lines, then the line being typed up to its next character (or,
// at its end, whole, and the next line begins). Nothing without lines.
void type_briefing_text();
// Makes the level's briefing (entry `level` of section 53, each line fitted
// to the briefing box) the text to type, from its start.
void prepare_level_briefing(int level);

// After each frame of an end-of-level movie: once the movie's caption delay
// has passed, the caption centred at y 131 (a smaller font 4 pixels lower
// when it is wider than the screen) and the movie's interlace lines kept
// over its top half.
void reveal_text_step(uint8_t* buffer, int32_t width, int32_t height);

// Breaks the text into lines no wider than `width` pixels in the current
// font, turning the last blank before each overflow into a new line. A word
// wider than the width stays whole on a line of its own.
void fit_text_to_width(char* text, int32_t width);
// Every new line of the text becomes a blank.
void newlines_to_blanks(char* text);
