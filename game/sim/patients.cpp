#include "game/sim/patients.h"

#include "game/core/simulation_calls.h"

// Do nothing: there are no patients yet.
void send_patient_home(uint16_t) {}
void mark_sent_home(uint16_t) {}
void transfer_patient(uint16_t, int) {}
void reset_patient_plan(uint16_t) {}
void reset_patient_diagnosis(uint16_t) {}
void decide_patient_next_step(uint16_t, int) {}
bool is_marked_for_vaccination(uint16_t) { return false; }
void mark_for_vaccination(uint16_t) {}
void unmark_for_vaccination(uint16_t) {}
int count_epidemic_patients(int, int, int) { return 0; }
void clear_out_hospital(int) {}

// Do nothing: people do not go into rooms, pair up or change their look
// yet.
void leave_current_room(uint16_t) {}
void update_person_room(uint16_t, uint16_t) {}
void send_patient_to_waiting_area(uint16_t) {}
void start_paired_sequence(uint16_t, int) {}
int change_person_model(uint16_t, int) { return 0; }
// No patient arrives.
void update_arrival_rate() {}

// Do nothing: patients have no needs, nearby objects, new-room checks,
// staff calls or give-up count yet, and the death figure and the visitors
// nothing to do on arrival.
void update_patient_needs(uint16_t) {}
int choose_nearby_object(uint16_t) { return 0; }
void check_person_in_new_room(uint16_t) {}
void check_staff_in_new_room(uint16_t) {}
void call_staff_for_patient(uint16_t, uint16_t) {}
void count_patient_gave_up(int) {}
void death_figure_take_patient(uint16_t) {}
void vip_walk_target(uint16_t) {}
