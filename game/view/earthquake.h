// The earthquake's shaking of the main view: every tick of a quake the
// shake grows toward its strength and then dies down, each step drawing on
// the main random stream, and each shake nudges view 0's camera by one of
// sixteen offsets times the amplitude (a random walk that stays on the
// map). The shake state lives with the simulation, which starts quakes;
// only the phase, drawn from the presentation stream, is the view's own.
#pragma once
#include <cstdint>

// One tick of the quake in progress.
void earthquake_shake(int strength, int divisor);
// Moves view 0's scroll by (dx, dy) unless that leaves the map.
void nudge_main_view(int dx, int dy);
