// The end of a level and of a year: the way into the year end's screens
// (hall of fame, then the awards) and the end-of-level letter: a movie,
// then for a won level a letter from the board typed a character a frame
// over the movie's last picture, which the player accepts (on to the next
// town) or declines (playing on here); a lost level's movie with one line
// of text, then back to the front end.
#pragma once
#include <cstdint>

constexpr int LETTER_PANEL = 24;
constexpr int LETTER_TOOL_MODE = 41;
constexpr int LETTER_TEXT_SIZE = 1024;
constexpr int LETTER_LAST_LEVEL = 12;
constexpr int LETTER_TYPING_FONT = 23;
// Sprites of the sheet ("qdata/lettr02v"): the two buttons and their lit
// looks.
constexpr int LETTER_SPRITE_ACCEPT = 1;
constexpr int LETTER_SPRITE_ACCEPT_LIT = 2;
constexpr int LETTER_SPRITE_STAY = 3;
constexpr int LETTER_SPRITE_STAY_LIT = 4;
constexpr int LETTER_SPRITES = 5;
// The movies: the win's, the last level's and the losses' (0 to 5, never 2).
constexpr int LETTER_WIN_MOVIE = 6;
constexpr int LETTER_FINAL_MOVIE = 24;
constexpr int LETTER_LOSS_MOVIES = 6;

// The letter's step: 1 won, 2 lost, 4 waiting after a loss, 5 the letter
// typing, 6 the final letter of a network game; 0 and others do nothing.
enum LetterStep : uint8_t {
    LETTER_IDLE = 0,
    LETTER_WON = 1,
    LETTER_LOST = 2,
    LETTER_AFTER_LOSS = 4,
    LETTER_TYPING = 5,
    LETTER_NETWORK_WON = 6,
};
struct LetterState {
    uint8_t step;
    uint16_t continued;             // times the player stayed on a won level
    uint16_t shown;                 // characters of the letter shown
    uint16_t countdown;             // frames to the next character
    char text[LETTER_TEXT_SIZE];    // the letter, formatted and wrapped
    char caption[LETTER_TEXT_SIZE]; // a lost level's line
};
LetterState& letter_state();
void letter_state_reset();

void end_of_level_letter_step();
// Takes the level's outcome into the letter's step: a won level starts the
// letter, a lost one the loss's movie (only while the letter is idle).
void copy_level_end_state();
// The letter's state byte: 6 for a network game that the other players
// deserted.
void set_end_of_level_letter_state(int state);
// The year end's screens: the information box closed, the mode in play
// kept for the return, the game in the level-end mode at sub-state 0.
void enter_awards_screen();

// Word wrap in the current font: blanks between words are skipped, "/"
// ends the line at once, a word that would pass the width goes on a new
// line ('\n'); each word is followed by one blank. A word wider than the
// width stands alone on its line. `out` holds `size` bytes and is always
// ended.
void wrap_text_to_width(char* out, int size, const char* text, int width);
// Appends the strings of a list, up to its "." string (or a null), to `out`
// (`size` bytes, always ended).
void join_string_list(char* out, int size, const char* const* list);
// The letter's template: on the last level one of the four last-level
// ones (variant & 3), otherwise variant & 3, plus 4 after an odd number of
// stays; formatted with the name, the bonus and, but on the last level,
// the next town. Empty when the language file has no such template.
void compose_letter(char* out, int size, int level, int variant, uint16_t continued, const char* name, int32_t bonus,
                    const char* town);
// The loss movie a draw gives (0 to 5, a 2 becomes 1) and the line of its
// list that a second draw picks into `out`; an empty list, or a section
// with fewer lists, gives no line.
int loss_movie(uint16_t draw);
void loss_line(char* out, int size, int movie, uint16_t draw);
// The answers to a won level's letter, CMD_LETTER_CHOICE's argument: a
// click posts the command and its handler carries the answer out, so a
// replay repeats it.
constexpr uint16_t LETTER_CHOICE_ACCEPT = 1;
constexpr uint16_t LETTER_CHOICE_STAY = 2;
// Carries out an answer while the letter waits for one: accept moves on to
// the next level (or ends the game after the last), stay plays on here and
// skips the next quarterly win check. True when it accepted; anything else
// (another answer, no letter waiting) changes nothing.
bool answer_letter(int choice);
// The letter's accept and stay buttons: whether the point is on them.
bool letter_accept_at(int x, int y);
bool letter_stay_at(int x, int y);
