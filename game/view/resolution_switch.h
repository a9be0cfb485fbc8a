// The in-game switch between 640 x 480 and 320 x 200, which keeps the
// camera on the same tile (not the same pixel), and the menu's question
// whether to restart the level.
#pragma once

// The menu's switch to resolution 13 or 1. When the display refuses the
// mode the program ends (exit reason 10, the current resolution as its
// code).
void switch_resolution(int resolution);
// In a game of one player, asks through the confirmation box whether to
// restart the level; nothing in a network game.
void confirm_restart_level();
