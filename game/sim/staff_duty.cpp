#include "game/sim/staff_duty.h"

// LEAST BODY (duty issue #43): the duty states are not built; nobody
// changes room, desk, look or skill here, and no nurse finds a ward.
void room_entry_action(uint16_t) {}
void release_reception_room(uint16_t) {}
void staff_crack_up(uint16_t) {}
bool send_doctor_to_gp_office(uint16_t) { return false; }
