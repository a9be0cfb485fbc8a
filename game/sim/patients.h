// Patients as the commands move them: home, to another hospital, back to
// planning; vaccination and epidemics.
#pragma once
#include <cstdint>

#include "game/world/simulation_hooks.h"

// A patient in this state is sent home at once.
constexpr uint8_t PATIENT_SEND_HOME = 12;

// Sets flag 0x80 of the flag byte that marks a patient sent home.
void mark_sent_home(uint16_t patient);
void transfer_patient(uint16_t patient, int player);
void reset_patient_plan(uint16_t patient);
void reset_patient_diagnosis(uint16_t patient);
void decide_patient_next_step(uint16_t patient, int flag);
bool is_marked_for_vaccination(uint16_t patient);
void mark_for_vaccination(uint16_t patient);
void unmark_for_vaccination(uint16_t patient);
// Mode 1 starts a cover-up, mode 2 is the inspection.
int count_epidemic_patients(int disease, int mode, int player);
// A quitting player's hospital: staff dismissed, explosive machines blown
// up, patients inside the buildings released.
void clear_out_hospital(int player);

// The patient counts once in its hospital's reputation statistics
// (reputation event 22 for its disease), and never again.
void count_patient_once(uint16_t patient);

// Out of its room, queue and calls, walking to the hospital's way out with
// icon 7.
void send_patient_home(uint16_t patient);
