// The files room (game/files/) holds saved games, the save regions and their
// check, the autosave, level files, level settings and their keys, level sets.
// It may call the sound and every room below it; it calls the session and the
// front end through files_hooks.h.
//
// Saved games: the bytes of the save regions (game/files/save_regions.h) in
// a file of the save folder, named by the save base name and a slot; the
// monthly autosave; the restart of a level. A network game sends and takes
// the synchronised regions instead of a file.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SAVE_SLOT_AUTOSAVE = 8;
constexpr int SAVE_SLOT_LEAVE = 99; // the game saved when leaving to the front end

// The file of the slot, as a save's target or a load's source; 0..3 name a
// machine of a network game.
constexpr int SAVE_FILE = -1;

// The control panel's messages.
constexpr int MESSAGE_SAVED = 24;
constexpr int MESSAGE_NOT_SAVED = 25;
constexpr int MESSAGE_NOT_A_SAVED_GAME = 28;

constexpr int AUTOSAVE_DAY = 28;

struct AutosaveState {
    uint16_t saved_date; // month + day of the last autosave
    uint8_t retry;       // the last attempt was refused: try every frame
};

AutosaveState& autosave_state();
void autosave_state_reset();

// The slot's file: save path, save base name, slot.
bool save_file_path(int slot, char* out, size_t size);

// target -1 writes the slot's file; 0..3 sends the synchronised regions.
// True on success.
bool save_game(int slot, int target);
// source -1 reads the slot's file; another value receives the synchronised
// regions from the host. True on success; a refused file leaves the running
// game as it was.
bool load_game(int slot, int source);
// True when the slot's file is a saved game the world can take
// (saved_game_valid); it then takes over the file's level number and
// level-set name and reads that level's settings. Otherwise panel message
// 28, and nothing changes.
bool check_save_slot(int slot);
// The level number stored in a slot's file, or -1.
int read_save_level(int slot);
// False while a tool mode is active, a blueprint is being built or the
// local player has a room under edit; with report, a refusal shows panel
// message 25.
bool can_save_now(bool report);
// At the end of every process_commands: the monthly autosave.
void autosave_on_month_change();
// CMD_RESTART_LEVEL: the level starts again (single-player games).
void restart_level();
// Clears the earthquake's state.
void stop_earthquake();
