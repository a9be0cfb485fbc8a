#include "game/world/world_services.h"

namespace {

void nothing() {}
void nothing_for(uint16_t) {}
void nothing_for_two(uint16_t, uint16_t) {}
void nothing_with(uint16_t, int) {}
void nothing_with_int(int) {}
int no_change(uint16_t, int) { return 0; }
int nobody(uint16_t) { return 0; }
// The values a level has when its settings name none of them.
EffectLevelValues level_defaults() { return {2, 1, 50, 10, 260, 150}; }

// Until the layers above take their places: no census, needs, debris,
// hire list, rooms, research, tiredness, occupied cells or sound; no look
// changes, no staff counted in rooms, and a level's default values.
constexpr WorldServices LEAST = {
    .census_reset = nothing,
    .census_start = nothing,
    .census_patient = nothing_for,
    .census_staff = nothing_for,
    .census_object = nothing_for,
    .census_finish = nothing,
    .update_staff_needs = nothing_for,
    .update_debris = nothing_for,
    .count_hire_list_arrival = nothing_for,
    .free_hire_list_entry = nothing_for,
    .leave_current_room = nothing_for,
    .update_person_room = nothing_for_two,
    .release_room_staff_slot = nothing_for,
    .detach_staff_from_work = nothing_for,
    .send_patient_to_waiting_area = nothing_for,
    .start_paired_sequence = nothing_with,
    .change_person_model = no_change,
    .count_staff_in_room = nobody,
    .add_research_points = nothing_with,
    .perform_autopsy = nothing_for,
    .recover_tiredness = nothing_with,
    .count_drink_sold = nothing,
    .effect_level_values = level_defaults,
    .update_cell_occupied_flag = nothing_for,
    .play_sound_effect = nothing_with_int,
    .set_cursor_for_action = nothing_with_int,
};

WorldServices services = LEAST;

} // namespace

WorldServices& world_services() { return services; }

void world_services_reset() { services = LEAST; }
