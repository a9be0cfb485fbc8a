// The end of a level and of a year: the way into the year end's screens
// (hall of fame, then the awards) and the end-of-level letter.
#pragma once
#include <cstdint>

// The letter's step: 1 won, 2 lost, 4 waiting after a loss, 5 the letter
// typing, 6 the final letter of a network game; 0 and others do nothing.
struct LetterState {
    uint8_t step;
};
LetterState& letter_state();
void letter_state_reset();

void end_of_level_letter_step();
// Copies the 10 bytes of the end-of-level state the letter reads.
void copy_level_end_state();
// The letter's state byte: 6 for a network game that the other players
// deserted.
void set_end_of_level_letter_state(int state);
// The year end's screens: the information box closed, the mode in play
// kept for the return, the game in the level-end mode at sub-state 0.
void enter_awards_screen();
