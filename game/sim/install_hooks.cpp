/*
 * Points each entry of the world's shared simulation hook table at the simulation function that
 * serves it, then puts the simulation's state handlers in place. Every entry is written before
 * install_state_handlers runs, so the handlers go in only after the whole table is filled. Running
 * it again writes the same pointers over the same entries and calls install_state_handlers again.
 */
#include "game/sim/install_hooks.h"

#include "game/sim/census.h"
#include "game/sim/death.h"
#include "game/sim/diagnosis.h"
#include "game/sim/epidemics.h"
#include "game/sim/explosions.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/needs.h"
#include "game/sim/paired_sequences.h"
#include "game/sim/patients.h"
#include "game/sim/rats.h"
#include "game/sim/research.h"
#include "game/sim/staff.h"
#include "game/sim/state_handlers.h"
#include "game/sim/visitors.h"
#include "game/world/simulation_hooks.h"

void install_simulation_hooks()
{
    // h is a reference, so each assignment below writes straight into the table that
    // simulation_hooks() returns and that the world reads, not into a copy.
    SimulationHooks& h = simulation_hooks();
    h.book_transaction = book_transaction;
    h.assign_vaccination_job = assign_vaccination_job;
    h.count_idle_nurse = count_idle_nurse;
    h.detach_staff_from_work = detach_staff_from_work;
    h.level_queue_points = level_queue_points;
    h.level_distance_points = level_distance_points;
    h.level_land_cost_per_tile = level_land_cost_per_tile;
    h.expertise_object_kind = expertise_object_kind;
    h.expertise_staff_mask = expertise_staff_mask;
    h.expertise_room_kind = expertise_room_kind;
    h.expertise_needs_ward = expertise_needs_ward;
    h.level_leave_max = level_leave_max;
    h.level_no_staff_points = level_no_staff_points;
    h.free_hire_list_entry = free_hire_list_entry;
    h.count_hire_list_arrival = count_hire_list_arrival;
    h.update_staff_needs = update_staff_needs;
    h.check_staff_resignation = check_staff_resignation;
    h.send_staff_to_staff_room = send_staff_to_staff_room;
    h.staff_answer_call = staff_answer_call;
    h.release_room_staff_slot = release_room_staff_slot;
    h.check_staff_in_new_room = check_staff_in_new_room;
    h.recover_tiredness = recover_tiredness;
    h.send_patient_home = send_patient_home;
    h.send_patient_to_reception = send_patient_to_reception;
    h.leave_current_room = leave_current_room;
    h.update_person_room = update_person_room;
    h.update_patient_needs = update_patient_needs;
    // The entry named choose_nearby_object is served by try_idle_action; the two names differ, so
    // searching for one will not find the other.
    h.choose_nearby_object = try_idle_action;
    h.check_person_in_new_room = check_person_in_new_room;
    h.count_patient_gave_up = count_patient_gave_up;
    h.call_staff_for_patient = call_staff_for_patient;
    h.death_figure_take_patient = death_figure_take_patient;
    h.vip_walk_target = vip_walk_target;
    h.change_person_model = change_person_model;
    h.start_paired_sequence = start_paired_sequence;
    h.count_staff_in_room = count_staff_in_room;
    h.level_effect_values = level_effect_values;
    h.staff_work_cell = staff_work_cell;
    // install_state_handlers is stored here as a hook entry as well as being called directly at
    // the end of this function, so it can be reached both ways.
    h.install_state_handlers = install_state_handlers;
    h.census_reset = census_reset;
    h.census_start = census_start;
    h.census_patient = census_patient;
    h.census_staff = census_staff;
    h.census_object = census_object;
    h.census_finish = census_finish;
    h.add_research_points = add_research_points;
    h.perform_autopsy = perform_autopsy;
    h.set_expertise_research_flag = set_expertise_research_flag;
    h.count_drink_sold = count_drink_sold;
    // The three explosion entries share one set of routines: explode_machine starts the blast, and
    // the debris it spawns is later moved by update_debris.
    h.explode_machine = explode_machine;
    h.spawn_explosion_debris = spawn_explosion_debris;
    h.update_debris = update_debris;
    h.clear_rat_holes_in_area = clear_rat_holes_in_area;
    h.remove_rat_holes_at = remove_rat_holes_at;
    // Runs last, after every hook pointer above is set.
    install_state_handlers();
}
