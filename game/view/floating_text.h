// Floating text over the world: the numbers and words that rise over a
// thing (a floating-text thing, kind 18), drawn in a font, and the money
// figure over a charged patient, drawn from the money sprite sheet with its
// digits.
#pragma once
#include <cstdint>

struct Thing;

// The type word of a floating-text thing.
enum FloatingTextType : int32_t {
    FLOATING_NUMBER = 0, // the value in decimal
    FLOATING_WORDS = 1,  // the thing's own text
    FLOATING_FORMAT = 2, // the thing's text with the value put into it
    FLOATING_MONEY = 3,  // the money figure
};
// The thing's own text: the bytes from here to the record's end.
constexpr int FLOATING_TEXT_OFFSET = 63;
constexpr int FLOATING_TEXT_SIZE = 175 - FLOATING_TEXT_OFFSET;
// The money sheet's figure and its digits (2 + digit).
constexpr int MONEY_SPRITE = 1;
constexpr int MONEY_FIRST_DIGIT = 2;
constexpr int MONEY_FIGURE_LEFT = 2; // the figure is drawn this far left of the point

// In font 0, one colour; the text's box is the last frame's box and joins
// the running box.
void draw_floating_text(const char* text, uint8_t colour, int x, int y);
// The money figure at (x - 2, y) and, at 640 x 480 while the game option
// shows them, the value's digits centred in the figure's field.
void draw_money_number(int x, int y, int32_t value);
// A floating-text thing by its type, risen by its rise.
void draw_floating_thing(const Thing& t, int x, int y);

// The thing's text as a format: the first "%d" becomes the value and "%%"
// a percent sign; nothing else is read as a conversion (the text comes from
// a saved game).
void format_floating_text(const char* format, int32_t value, char* out, int size);
