// What the world asks of the layers above it: the hospital simulation's
// operations that the thing loop and the action scripts call, the view's
// bookkeeping of occupied cells, and the interface's sound and pointer. The world cannot include their headers,
// so they fill this table when the program starts. Until they do, each
// entry does the least the world can go on with: nothing, or "no change".
#pragma once
#include <cstdint>

// The level's values that the action scripts' effects give.
struct EffectLevelValues {
    int16_t drink_happy;   // gbv.DrinkHappy: happiness from a drink
    int16_t toilet_happy;  // gbv.ToiletHappy
    int16_t bowel_full;    // gbv.BowelFull
    uint16_t rest_sofa;    // gbv.RestSofa: tiredness a rest takes away
    uint16_t rest_snooker; // gbv.RestSnooker
    uint16_t rest_game;    // gbv.RestGame
};

struct WorldServices {
    // The census of the hospital statistics, around and inside the thing
    // loop; they work only in census ticks.
    void (*census_reset)();
    void (*census_start)();
    void (*census_patient)(uint16_t patient);
    void (*census_staff)(uint16_t staff);
    void (*census_object)(uint16_t object);
    void (*census_finish)();
    // Every tick for every staff member, before its state handler.
    void (*update_staff_needs)(uint16_t staff);
    // Moves a debris particle; deletes it when it has run out.
    void (*update_debris)(uint16_t particle);
    // A new arrival joins the hire list: its kind's count and the total rise.
    void (*count_hire_list_arrival)(uint16_t applicant);
    // An applicant leaves the hire list: the counts fall, the record is cleared.
    void (*free_hire_list_entry)(uint16_t applicant);
    // Out of the room and queue, with the leaving entries queued.
    void (*leave_current_room)(uint16_t person);
    // Enters the room at the cell, or leaves the current one when none.
    void (*update_person_room)(uint16_t person, uint16_t cell);
    void (*release_room_staff_slot)(uint16_t staff);
    void (*detach_staff_from_work)(uint16_t staff);
    void (*send_patient_to_waiting_area)(uint16_t patient);
    void (*start_paired_sequence)(uint16_t person, int sequence);
    // 1 when the look changed.
    int (*change_person_model)(uint16_t person, int row);
    // Staff members of kind 4 among the room's occupants.
    int (*count_staff_in_room)(uint16_t room);
    void (*add_research_points)(uint16_t staff, int amount);
    void (*perform_autopsy)(uint16_t patient);
    void (*recover_tiredness)(uint16_t staff, int amount);
    // The year's count of drinks sold.
    void (*count_drink_sold)();
    // The current level's values.
    EffectLevelValues (*effect_level_values)();

    // Recomputes the cell's occupied bit (0x20 of its flags) from what
    // stands on it.
    void (*update_cell_occupied_flag)(uint16_t cell);

    // A general sound effect at the screen centre.
    void (*play_sound_effect)(int effect);
    // The pointer's tool and look for an action (0: the plain pointer).
    void (*set_cursor_for_action)(int action);
};

WorldServices& world_services();
// Every entry back to its least body.
void world_services_reset();
