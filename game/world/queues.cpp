#include "game/world/queues.h"

// No queue exists: these do nothing.
int send_person_to_room(uint16_t, uint16_t) { return 0; }
void move_queue_entry_to_front(uint16_t, int) {}
void move_queue_entry_to_back(uint16_t, int) {}
void dismiss_queued_person(uint16_t, int) {}
void remove_queued_person(uint16_t, int) {}
void raise_queue_limit(uint16_t) {}
void lower_queue_limit(uint16_t) {}
void send_queue_away(uint16_t) {}
