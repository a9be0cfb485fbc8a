// The game set-up dialog.
#pragma once

void run_game_setup();
