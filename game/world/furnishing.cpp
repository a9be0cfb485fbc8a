#include "game/world/furnishing.h"

// Nothing is ordered or placed: these do nothing until rooms can be
// furnished.
void set_required_objects(int) {}
void list_room_objects(int) {}
void add_object_to_place(int, int) {}
void count_objects_to_place() {}
int first_object_to_place() { return 0; }
void begin_object_placement(int, int, uint16_t, uint16_t) {}
void place_next_object() {}
void start_room_furnishing(uint16_t) {}
void resume_furnishing() {}
void open_corridor_furnishing() {}
bool object_placement_pending() { return false; }
void restart_object_placement() {}
void clear_placement() {}
