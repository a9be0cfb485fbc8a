// Staff duty states: what staff do at work in their rooms.
#pragma once
#include <cstdint>

// He has come into a room: he joins its people and takes its duty state.
void room_entry_action(uint16_t person);
// A receptionist leaves his desk: a reception room no other desk serves
// sends its queue away.
void release_reception_room(uint16_t person);
// A tired doctor cracks up: his look and skill change once.
void staff_crack_up(uint16_t doctor);
// A nurse back from rest goes to the player's first ward; false without one.
bool send_doctor_to_gp_office(uint16_t nurse);
