// Saved games.
#pragma once
#include <cstddef>

constexpr int SAVE_SLOT_AUTOSAVE = 8;
constexpr int SAVE_SLOT_LEAVE = 99; // the game saved when leaving to the front end

// The file of the slot, as a save's target or a load's source; 0..3 name a
// machine of a network game.
constexpr int SAVE_FILE = -1;

// target -1 writes the slot's file; 0..3 sends the synchronised regions.
bool save_game(int slot, int target);
// source -1 reads the slot's file; another value receives the synchronised
// regions from the host.
bool load_game(int slot, int source);
// The slot's file: save path, save base name, slot. False when there is no
// safe name to form it with.
bool save_file_path(int slot, char* out, size_t size);
// The level number stored in a slot's file, or -1.
int read_save_level(int slot);
// At the end of every process_commands: the monthly autosave.
void autosave_on_month_change();
// CMD_RESTART_LEVEL: the level starts again.
void restart_level();
