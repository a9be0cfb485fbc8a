// The world's hooks into the hospital simulation above it: what the world
// asks of the simulation (game/sim/). The world never includes the
// simulation's headers; it calls these entries instead.
//
// The simulation points the entries at its functions
// (install_simulation_hooks, game/sim/install_hooks.cpp), which the shell
// runs at start-up; a test program installs the ones it needs. An entry
// nobody installed keeps its default: a do-nothing, or the value its
// comment names. A default marked LEAST BODY stands for a
// part of the simulation not built yet: it is what the game runs until the
// simulation's function exists and is installed.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as simulation_hooks().name(...), define the function in
// game/sim/ and install it in game/sim/install_hooks.cpp.
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"

// The player's research flag of an expertise row.
constexpr int EXPERTISE_RESEARCH_BENCH = 44; // enabled while the hospital has a research bench
// The expertise row of the ward, which some treatments need first.
constexpr int EXPERTISE_WARD = 42;

// The level's values that the scripts' effects give.
struct EffectLevelValues {
    int16_t drink_happy;   // gbv.DrinkHappy: happiness from a drink
    int16_t toilet_happy;  // gbv.ToiletHappy
    int16_t bowel_full;    // gbv.BowelFull
    uint16_t rest_sofa;    // gbv.RestSofa: tiredness a rest takes away
    uint16_t rest_snooker; // gbv.RestSnooker
    uint16_t rest_game;    // gbv.RestGame
};

struct SimulationHooks {
    // The books (game/sim/money.h): books a signed amount for a player and
    // returns the player's record. Default: nothing booked, null.
    Rodadezi* (*book_transaction)(uint8_t category, int32_t amount, uint16_t argument, uint16_t player) =
        [](uint8_t, int32_t, uint16_t, uint16_t) -> Rodadezi* { return nullptr; };

    // A machine blows up: debris, damage around it, the people in its room
    // killed, the room a wreck, the owner's explosion count and reputation.
    // Default: nothing happens.
    void (*explode_machine)(uint16_t object) = [](uint16_t) {};
    // Rings of debris particles with the animation around the cell.
    // Default: no debris.
    void (*spawn_explosion_debris)(uint16_t cell, int animation) = [](uint16_t, int) {};
    // The player's rat holes in columns x..x + width - 1, rows y..y + height
    // - 1 are removed, and the litter on those of the cells the player alone
    // owns. Default: nothing is removed.
    void (*clear_rat_holes_in_area)(int player, int x, int y, int width, int height) = [](int, int, int, int, int) {};
    // The player's rat hole at the cell, if any, is removed. Default:
    // nothing is removed.
    void (*remove_rat_holes_at)(int player, int cell) = [](int, int) {};
    // Takes a staff member off his current work (job lists, calls, his
    // room's repair state, the patient he dealt with).
    void (*detach_staff_from_work)(uint16_t staff) = [](uint16_t) {};
    // Sets the player's research flag of an expertise row (game/sim/
    // research.h). Default: no flag is kept.
    void (*set_expertise_research_flag)(int row, int player, bool on) = [](int, int, bool) {};

    // The level's weights for choosing a reception desk: points per person
    // in the queue (gbv.QPoints) and per cell of distance (gbv.DistPoints).
    // Default 0.
    int (*level_queue_points)() = [] { return 0; };
    int (*level_distance_points)() = [] { return 0; };
    // The price of a cell of land (gbv.LandCostPerTile). Default 0.
    int (*level_land_cost_per_tile)() = [] { return 0; };
    // The machine (object kind) a diagnosis or treatment row of the level's
    // expertise table needs; 0 none (the default).
    int (*expertise_object_kind)(int row) = [](int) { return 0; };
    // The rest of a row as the world reads it: the staff qualifications it
    // needs (StaffQualification bits), the room kind it is done in, and
    // whether it needs the ward's row (EXPERTISE_WARD) to be treatable
    // first. Defaults 0, 0, false.
    uint16_t (*expertise_staff_mask)(int row) = [](int) -> uint16_t { return 0; };
    int (*expertise_room_kind)(int row) = [](int) { return 0; };
    bool (*expertise_needs_ward)(int row) = [](int) { return false; };
    // gbv.LeaveMax: the waiting after which a patient goes home. Default 0.
    int (*level_leave_max)() = [] { return 0; };
    // gbv.NoStaffPoints: what a room without staff adds to its score when a
    // patient's room is chosen. Default 0.
    int (*level_no_staff_points)() = [] { return 0; };
    // The game's freeze flag: while it is set no player call is posted.
    // Nothing in the game raises it: default never frozen.
    bool (*game_frozen)() = [] { return false; };

    // The thing loop and the action scripts.
    //
    // Puts the simulation's per-state handlers into the thing loop's table;
    // every reset of the table runs it after the world's own handlers.
    // Default: the world's handlers alone.
    void (*install_state_handlers)() = [] {};
    // The census of the hospital statistics around and inside the thing
    // loop; they work only in census ticks. Default: nothing is counted.
    void (*census_reset)() = [] {};
    void (*census_start)() = [] {};
    void (*census_patient)(uint16_t patient) = [](uint16_t) {};
    void (*census_staff)(uint16_t staff) = [](uint16_t) {};
    void (*census_object)(uint16_t object) = [](uint16_t) {};
    void (*census_finish)() = [] {};
    // Every tick for every staff member, before its state handler.
    // Default: staff have no needs.
    void (*update_staff_needs)(uint16_t staff) = [](uint16_t) {};
    // 1 when the resignation rules acted for the staff member in this tick.
    // Default: nobody resigns (0).
    int (*check_staff_resignation)(uint16_t staff) = [](uint16_t) { return 0; };
    // 1 when the staff member set off for a staff room. Default: nobody
    // rests (0).
    int (*send_staff_to_staff_room)(uint16_t staff) = [](uint16_t) { return 0; };
    // 1 when the staff member took a staff call and set off for its room.
    // Default: no call is answered (0).
    int (*staff_answer_call)(uint16_t staff) = [](uint16_t) { return 0; };
    // 1 when the nurse took a vaccination job and set off. Default: no
    // vaccination (0).
    int (*assign_vaccination_job)(uint16_t nurse) = [](uint16_t) { return 0; };
    // The player's count of idle nurses rises by one. Default: not
    // counted.
    void (*count_idle_nurse)(int player) = [](int) {};
    // Moves a debris particle; deletes it when it has run out. Default:
    // debris stays where it is.
    void (*update_debris)(uint16_t particle) = [](uint16_t) {};
    // A new arrival joins the hire list: its kind's count and the total
    // rise. Default: not counted.
    void (*count_hire_list_arrival)(uint16_t applicant) = [](uint16_t) {};
    // An applicant leaves the hire list: the counts fall, the record is
    // cleared.
    void (*free_hire_list_entry)(uint16_t applicant) = [](uint16_t) {};
    // Out of its room and queue, with the leaving entries queued.
    void (*leave_current_room)(uint16_t person) = [](uint16_t) {};
    // Enters the room at the cell, or leaves the current one when none.
    void (*update_person_room)(uint16_t person, uint16_t cell) = [](uint16_t, uint16_t) {};
    // The room's place of the staff member is free again. Default: rooms
    // keep no staff places.
    void (*release_room_staff_slot)(uint16_t staff) = [](uint16_t) {};
    // The patient walks to the owner's reception desk, or to an entrance
    // without one.
    void (*send_patient_to_reception)(uint16_t patient) = [](uint16_t) {};
    // Out of its room, queue and calls, walking to the hospital's way out
    // with icon 7.
    void (*send_patient_home)(uint16_t patient) = [](uint16_t) {};
    // The patient's needs at a pause of its walk.
    void (*update_patient_needs)(uint16_t person) = [](uint16_t) {};
    // 1 when the person started an idle action (then it stops walking for
    // this tick). Default 0.
    int (*choose_nearby_object)(uint16_t person) = [](uint16_t) { return 0; };
    // A walk that cannot go on (no route, or walled in): the person may be
    // sent away from a room just built, take its return state, or be boxed
    // in. Default: nothing happens.
    void (*check_person_in_new_room)(uint16_t patient) = [](uint16_t) {};
    // The same for a staff member. Default: nothing happens.
    void (*check_staff_in_new_room)(uint16_t staff) = [](uint16_t) {};
    // Pager calls for the room's staff that the patient's current step
    // needs. Default: no call.
    void (*call_staff_for_patient)(uint16_t patient, uint16_t room) = [](uint16_t, uint16_t) {};
    // The patient's player counts one more patient who gave up waiting.
    void (*count_patient_gave_up)(int player) = [](int) {};
    // The death figure has reached its patient. Default: nothing happens.
    void (*death_figure_take_patient)(uint16_t figure) = [](uint16_t) {};
    // A VIP visitor or the inspector arrived: it turns and stays a while.
    // Default: nothing changes.
    void (*vip_walk_target)(uint16_t visitor) = [](uint16_t) {};
    // Starts a sequence of two people together. Default: nothing starts.
    void (*start_paired_sequence)(uint16_t person, int sequence) = [](uint16_t, int) {};
    // The person's look becomes the model row's; 1 when the look changed.
    // Default: no change (0).
    int (*change_person_model)(uint16_t person, int row) = [](uint16_t, int) { return 0; };
    // Staff members of kind 4 among the room's occupants. Default 0.
    int (*count_staff_in_room)(uint16_t room) = [](uint16_t) { return 0; };
    // The research points a staff member's work adds (game/sim/research.h).
    // Default: none.
    void (*add_research_points)(uint16_t staff, int amount) = [](uint16_t, int) {};
    // The autopsy of a patient (game/sim/research.h). Default: nothing is
    // learnt.
    void (*perform_autopsy)(uint16_t patient) = [](uint16_t) {};
    // A rest takes tiredness away. Default: staff do not tire.
    void (*recover_tiredness)(uint16_t staff, int amount) = [](uint16_t, int) {};
    // The year's count of drinks sold (game/sim/research.h). Default: not
    // counted.
    void (*count_drink_sold)() = [] {};
    // The level's values that the scripts' effects give. Default all 0.
    EffectLevelValues (*level_effect_values)() = [] { return EffectLevelValues{}; };
    // The state in which the staff member works in a room of the kind (room
    // kind 0: outside rooms). Default 0.
    uint16_t (*staff_work_cell)(int room_kind, uint16_t staff) = [](int, uint16_t) -> uint16_t { return 0; };
};

SimulationHooks& simulation_hooks();
// Every entry back to its default.
void simulation_hooks_reset();
