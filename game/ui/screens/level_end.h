// The end of a level: high scores, hall of fame and the end-of-level letter.
#pragma once

void update_high_scores();
void hall_of_fame_screen();
void end_of_level_letter_step();
// Copies the 10 bytes of the end-of-level state the letter reads.
void copy_level_end_state();
// The letter's state byte: 6 for a network game that the other players
// deserted.
void set_end_of_level_letter_state(int state);
