#include "game/ui/level_end.h"

// Seams until the end-of-level screens are built.
void update_high_scores() {}
void hall_of_fame_screen() {}
void end_of_level_letter_step() {}
void copy_level_end_state() {}
