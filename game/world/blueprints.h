// Room blueprints.
#pragma once
#include <cstdint>

// Once a frame after the thing update: builds the blueprints that are ready.
void finish_pending_blueprints();

// Offset of the blueprint's `room` (the index of the Room being built or
// edited) in the blueprint bytes of the player's Rodadezi record.
constexpr int BLUEPRINT_ROOM = 8;
uint16_t blueprint_room(int player);
void set_blueprint_room(int player, uint16_t room);
