// Saved games.
#pragma once

constexpr int SAVE_SLOT_LEAVE = 99; // the game saved when leaving to the front end

// target -1 writes the slot's file; 0..3 sends the synchronised regions.
bool save_game(int slot, int target);
