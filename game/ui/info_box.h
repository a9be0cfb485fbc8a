// The modal information boxes.
#pragma once
#include "game/world/interface_hooks.h"

// show_info_box (game/world/interface_hooks.h) opens the box of kind 0 to 3 with
// its value (1: level start, 2: network box with its text number, 3:
// network message).

// Closes the box and opens the next box of a sequence.
void close_info_box();

// The modal information box of kind 0..3 with its value (kind 0: the room
// kind's information, shown when the first room of the kind is finished).
void show_info_box(int kind, int value);
