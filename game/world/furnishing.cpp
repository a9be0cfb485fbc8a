#include "game/world/furnishing.h"

PlacementState& placement_state()
{
    static PlacementState state;
    return state;
}

void placement_state_reset()
{
    placement_state() = PlacementState{};
    placement_state().place_wall_mode = 255;
    placement_state().highlight_rect[0] = 255;
    placement_state().highlight_rect[1] = 255;
}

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
