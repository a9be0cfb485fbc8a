// The held list: up to HELD_OBJECTS objects a player has lifted out of the
// room it edits (or one object outside rooms it moves). They stay off the
// map, their records kept, in the `held` entries of the player's blueprint
// (which the network games' sync value sums), until they are placed again
// free of charge or refunded at their list price.
#pragma once
#include <cstdint>

#include "game/world/blueprint_record.h"
// Held objects are refunded this percentage of their kind's StartCost.
constexpr int HELD_REFUND_PERCENT = 100;

// Entry i of the player's list; 0 for none (and for a player or entry past
// the tables).
uint16_t held_entry(int player, int i);
void set_held_entry(int player, int i, uint16_t thing);
// How many entries are free.
int free_held_entries(int player);
// The thing goes into the first free entry; false when none is free.
bool hold_object(int player, uint16_t thing);
// The first entry holding an object of the kind that the player owns, off
// the map; -1 when none.
int held_object_of_kind(int player, int kind);
// The held object's StartCost is booked back to the player and its record
// cleared.
void refund_held_object(uint16_t thing, int player);
