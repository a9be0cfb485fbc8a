// Room queues.
#pragma once
#include <cstdint>

// 1 when the person was sent; 0 when refused.
int send_person_to_room(uint16_t room, uint16_t person);
void move_queue_entry_to_front(uint16_t room, int n);
void move_queue_entry_to_back(uint16_t room, int n);
void dismiss_queued_person(uint16_t room, int n);
void remove_queued_person(uint16_t room, int n);
// The room's queue limit moves by one within 0..30.
void raise_queue_limit(uint16_t room);
void lower_queue_limit(uint16_t room);
// A room is removed or closed: everybody in its queue leaves it for a
// waiting area.
void send_queue_away(uint16_t room);
