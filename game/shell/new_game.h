// A new game and the start of a level.
#pragma once

// Before the main loop; posts the first command of the local player.
void start_new_game();
