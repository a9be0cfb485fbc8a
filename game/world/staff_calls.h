// Staff calls, list heads and treatable diseases.
#pragma once
#include <cstdint>

// The per-player list heads in *LISTHEAD: 117 16-bit entries a player.
constexpr int LIST_HEADS = 117;
constexpr int LIST_FIRST_OBJECT = 0; // + object kind: the first object of the kind
constexpr int LIST_FIRST_ROOM = 78;  // + room kind: the first room of the kind
// An entry, 0 for a player or entry past the table.
uint16_t list_head(int player, int entry);
void set_list_head(int player, int entry, uint16_t value);

// A room was added: the diseases its kind treats may become treatable.
void note_diseases_for_room(uint16_t room);
// The staff member has arrived in a room: a staff call of the room that
// it can answer is answered.
void find_staff_call_for(uint16_t staff);
// A finished room calls again: its staff calls are neither reserved nor
// assigned any more.
void clear_room_staff_calls(uint16_t room);
// The room goes: its owner's first room of its kind becomes the next other
// room of that kind, or none.
void update_first_room_of_kind(uint16_t room);
// A room was removed: unless its owner has another room of the kind, the
// diseases that needed the kind are no longer treatable.
void forget_diseases_for_room(uint16_t room);
