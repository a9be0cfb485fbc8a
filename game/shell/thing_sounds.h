// Sounds that follow things: a sample played under a thing's sound id is
// panned and faded as the view moves, and stopped when its thing leaves the
// screen or the thing table.
#pragma once

// Once a frame in most modes.
void update_thing_sounds();
