// The modal information boxes.
#pragma once

// Opens the box of kind 0 to 3 with its value (1: level start, 2: network
// box with its text number, 3: network message).
void show_info_box(int kind, int value);
// Closes the box and opens the next box of a sequence.
void close_info_box();
