#include "game/ui/screens/level_end.h"

// LEAST BODY: there are no end-of-level screens; these change nothing.
void update_high_scores() {}
void hall_of_fame_screen() {}
void end_of_level_letter_step() {}
void copy_level_end_state() {}

// LEAST BODY (the reports issue): the letter keeps no state to set.
void set_end_of_level_letter_state(int) {}
