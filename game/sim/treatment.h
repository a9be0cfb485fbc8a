// Treatment, health and death of patients.
#pragma once
#include <cstdint>

// The look the patient's disease gives it.
void set_disease_appearance(uint16_t patient);
// Health moves by the amount (negative: worse); inside a room the change is
// held back.
void change_patient_health(uint16_t patient, int amount);
// After waiting in a room: the patient's next step is decided.
void choose_next_patient_step(uint16_t patient);
// The next diagnosis room for a patient whose diagnosis stopped short; 0
// when none is to be had.
uint16_t choose_diagnosis_room(uint16_t patient);

// The end of an examination or treatment step (the procedures call it):
// the diagnosis progress, the room remembered, the patient's next step.
void finish_diagnosis_step(uint16_t staff, uint16_t patient);
// The cure a drug or machine treatment attempts.
void attempt_cure(uint16_t staff, uint16_t patient);
// The hospital's cure chance for the patient's disease is not 0.
bool has_cure_chance(uint16_t patient);
// Mode 0 gives the patient the disease and its look; mode 1 undoes the look
// after a cure and counts the cure.
void set_disease_appearance(uint16_t patient, int disease, int mode);
