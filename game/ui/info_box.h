// The modal information boxes.
#pragma once
#include "game/core/interface_calls.h"

// show_info_box (core/interface_calls.h) opens the box of kind 0 to 3 with
// its value (1: level start, 2: network box with its text number, 3:
// network message).

// Closes the box and opens the next box of a sequence.
void close_info_box();
