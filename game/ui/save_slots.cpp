#include "game/ui/save_slots.h"

// Seams until the save screens are built: every slot is empty.
void scan_save_slots() {}
bool slot_holds_game(int) { return false; }
void mark_slot_used(int) {}
