// Panel screens and the return from them.
#pragma once

// Back to the interface mode saved before a panel screen.
void restore_ui_mode();
// Fades the display to black in 10 steps.
void fade_out_palette();
