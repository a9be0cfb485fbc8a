// Objects in play: the state handlers the thing loop calls for objects
// (kind 6) and doors (kind 8), the automatic doors, the object that burns
// down in stages, and the litter it leaves. Sounds and random numbers
// follow the written order, as every machine runs the same handlers.
#pragma once
#include <cstdint>

// Object states with handlers here.
enum ObjectStateNumber : uint8_t {
    STATE_OBJECT_IDLE = 2,
    STATE_OBJECT_IN_USE = 4,
    STATE_OBJECT_PLAY_ONCE = 6,
    STATE_OBJECT_PLANT = 10,
    STATE_DOOR_SWING = 16,
    STATE_OBJECT_OFF_MAP = 18,
    STATE_AUTO_DOOR_CLOSED = 20,
    STATE_AUTO_DOOR_OPENING = 22,
    STATE_AUTO_DOOR_OPEN = 24,
    STATE_AUTO_DOOR_CLOSING = 26,
    STATE_BURNING = 28,
};

// Ticks an automatic door stays open after the last person has gone.
constexpr int16_t AUTO_DOOR_OPEN_TICKS = 50;
// The litter a burnt-out object leaves: that many cells at most, in rings
// up to this radius around it, each tried when a draw modulo 100 is at most
// the threshold.
constexpr int LITTER_CELLS = 10;
constexpr int LITTER_RINGS = 10;
constexpr uint32_t LITTER_THRESHOLD = 33;

using ObjectHandler = void (*)(uint16_t thing);
// The handler of an object (kind 6) or door (kind 8) in a state; null when
// the state has none here.
ObjectHandler object_state_handler(int kind, int state);

void object_idle_state(uint16_t thing);
void object_play_once_state(uint16_t thing);
void door_swing_state(uint16_t thing);
void auto_door_closed_state(uint16_t thing);
void auto_door_opening_state(uint16_t thing);
void auto_door_open_state(uint16_t thing);
void auto_door_closing_state(uint16_t thing);
void burning_state(uint16_t thing);

// 1 when a patient, staff member, VIP or inspector stands on either cell
// the automatic door watches.
int person_at_auto_door(uint16_t thing);
// Litter of the owner on up to ten cells in rings around the cell, outside
// rooms and objects.
void scatter_litter(uint16_t cell, int owner);
