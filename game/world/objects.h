// Objects: the object-kind table, placement and creation, removing and
// replacing them. Object kinds run below OBJECT_KIND_COUNT (core/rodadezi.h).
#pragma once
#include <cstdint>

// The kind's AvailableForLevel flag (1: it may be bought on this level).
int object_available_for_level(int kind);

// The new object's thing index; 0 when refused.
uint16_t place_object(uint16_t cell, int kind, int orientation, int player);
// Removes the object things on the cell.
void clear_cell_objects(uint16_t cell, int player);
// A worn machine replaced at its owner's current price.
void replace_worn_object(uint16_t thing);
