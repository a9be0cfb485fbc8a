#include "game/ui/screens/save_slots.h"

// Every slot is empty: these do nothing.
void scan_save_slots() {}
bool slot_holds_game(int) { return false; }
void mark_slot_used(int) {}
