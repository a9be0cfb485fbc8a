#include "game/ui/screens/save_slots.h"

// LEAST BODY: every slot counts as empty; these change nothing.
void scan_save_slots() {}
bool slot_holds_game(int) { return false; }
void mark_slot_used(int) {}
