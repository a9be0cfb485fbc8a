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
