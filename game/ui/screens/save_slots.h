// The save slots as the load and save screens show them.
#pragma once

// Looks at every slot's file again.
void scan_save_slots();
bool slot_holds_game(int slot);
// The slot counts as holding a game.
void mark_slot_used(int slot);
