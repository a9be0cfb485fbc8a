/*
 * Keeps one used flag per save slot. scan_save_slots sets every flag from the UI hooks' file
 * check, mark_slot_used sets one, and slot_holds_game reads them, treating slots outside 0 to 9 as
 * empty.
 */
#include "game/ui/screens/save_slots.h"

#include "game/ui/ui_hooks.h"

SaveSlotState& save_slot_state()
{
    static SaveSlotState state;
    return state;
}

void save_slot_state_reset() { save_slot_state() = SaveSlotState{}; }

void scan_save_slots()
{
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        save_slot_state().used[slot] = ui_hooks().save_slot_exists(slot) ? 1 : 0;
}

bool slot_holds_game(int slot) { return slot >= 0 && slot < SAVE_SLOT_COUNT && save_slot_state().used[slot] != 0; }

void mark_slot_used(int slot)
{
    if (slot >= 0 && slot < SAVE_SLOT_COUNT)
        save_slot_state().used[slot] = 1;
}
