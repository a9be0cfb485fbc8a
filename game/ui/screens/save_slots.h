// The save slots as the load and save menus show them: which slots' files
// exist, looked at again at level start, after each save and when the
// player's details are loaded.
#pragma once
#include <cstdint>

constexpr int SAVE_SLOT_COUNT = 10;

struct SaveSlotState {
    uint8_t used[SAVE_SLOT_COUNT]; // 1: the slot's file exists
};
SaveSlotState& save_slot_state();
void save_slot_state_reset();

// Looks at every slot's file again (0 to 9).
void scan_save_slots();
// False for a slot outside 0 to 9.
bool slot_holds_game(int slot);
// The slot counts as holding a game.
void mark_slot_used(int slot);
