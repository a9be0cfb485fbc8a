// Sounds that follow things: a sample played under a thing's sound id is
// panned and faded as the view moves, and stopped when its thing leaves the
// screen or the thing table.
#pragma once

struct GaSampleSlot;

// Once a frame in most modes.
void update_thing_sounds();
// Moves a thing's playing sample to the screen point (x, y): its pan and
// volume from x, or stopped when the point is not strictly inside the
// screen.
void place_thing_sound(GaSampleSlot& slot, int x, int y);
