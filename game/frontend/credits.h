// The closing credits: section 41 of the language file scrolling up the
// credits screen, three pixels a frame, one string a line. A line that
// begins with "." ends them; one that begins with "!" is left blank; a
// first character "," or ":" shows as a blank; any other line is drawn as
// it stands.
#pragma once
#include <cstdint>

constexpr int CREDITS_TEXTS = 41;
constexpr int CREDITS_STEP = 3; // pixels a frame

struct CreditsScroll {
    int32_t offset;     // pixels the first line has moved up
    int32_t first_line; // the string of section 41 at the top
};

// One frame of the credits, drawn centred in font 42 in the text window
// from its top; true when they are over: the end line has come up, the
// section has no more lines, a left or right button was released (the
// press and release latches and the key are then cleared), or there is no
// font to draw them in.
bool scroll_credits(CreditsScroll& scroll);
