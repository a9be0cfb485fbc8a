#include "game/sim/patients.h"

#include "game/world/simulation_hooks.h"

// LEAST BODY: the patients' simulation is not built; these change nothing
// (and return 0 or false).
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
